/*
 * Pins down how a single item is stored, counted, copied, printed and named. Most tests start from
 * MakePump(), whose archive form PumpBytes() spells out by hand, so the two have to change
 * together. The storage tests write an item, compare it with golden bytes and read it back, once
 * as a fixed-size record and once as a tagged archive that also accepts older schemas. The naming
 * and inspection tests depend on an application object being set up first, because the item gets
 * its answers from there and not from an argument.
 */
#include "core/NxLumenItem.h"
#include "NxGoldenBytes.h"
#include "application/NxLumenApp.h"
#include "core/NxItemRecordHead.h"
#include "core/NxLumenObjectList.h"
#include "core/NxNameUsage.h"
#include "core/NxSubroutineParameters.h"
#include "core/NxXmlDump.h"
#include "fakes/NxFakeArchiveDocument.h"
#include "fakes/NxRecordingReport.h"
#include "platform/archive/NxArchive.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using DocKind = NxArchiveDocument::Kind;

// Most kinds used here live in word 3 of the five-word mask; the other words stay zero.
NxTypeMask W3(uint32_t v) {
    return NxTypeMask(0, 0, 0, v, 0);
}

// Id 12, count 5 and security 2 differ from a new item's -1, 0 and 0, so a field that is dropped
// on the way shows up.
NxLumenItem MakePump() {
    NxLumenItem item(/*isGlobal=*/1);
    item.SetName("Pump");
    item.SetId(12);
    item.SetRefCount(5);
    item.SetDescription("Main pump");
    item.SetTypeMask(W3(0x8));
    item.SetSecurity(2);
    return item;
}

// The archive of MakePump() written as the first object: class records 1, 3 and 4, object 2.
NxGoldenBytes PumpBytes() {
    // The derived part comes first and the base part last. Classes and objects share one
    // numbering: the item's class is 1 and the item 2, while the embedded mask and base part take
    // only class numbers, 3 and 4. The first argument of each NewClass is the schema.
    return NxGoldenBytes()
        .NewClass(4, "NxLumenItem")
        .Str("Main pump")
        .U8(2)
        .I32(1)
        .NewClass(3, "NxTypeMask")
        .Mask(0, 0, 0, 0x8, 0)
        .I32(-1)
        .NewClass(2, "NxLumenObject")
        .Str("Pump")
        .I32(12)
        .I32(5);
}

// The document has to be set before the read, because loading may take the owner from it. The
// AtEnd check catches a field that was left unread.
std::unique_ptr<NxLumenItem> ReadItem(const std::vector<uint8_t>& bytes,
                                      NxArchiveDocument* document = nullptr) {
    NxArchive in(bytes);
    in.SetDocument(document);
    std::unique_ptr<NxLumenItem> item(in.ReadObjectAs<NxLumenItem>());
    EXPECT_TRUE(in.AtEnd());
    return item;
}

// The names used in the scope the test asks about; records every question.
class FakeNameUsage : public NxNameUsage {
public:
    // Notes the name as it was spelled but compares it in upper case, so a taken name is found
    // whatever its case.
    int IsNameUsedInScope(const NxLumenString& name, int scopeKind, int scopeId) override {
        asked.push_back(name);
        lastScope = {scopeKind, scopeId};
        NxLumenString upper = name;
        upper.MakeUpper();
        return used.count(upper) ? 1 : 0;
    }
    std::set<std::string> used; // upper case
    std::vector<std::string> asked;
    std::pair<int, int> lastScope;
};

// An application with one open subroutine (flowchart id -9) and its parameter kinds.
class AppWithSubroutine : public NxLumenApp, public NxSubroutineParameters {
public:
    // The application hands itself out as the parameter list, and for any id but -9 it reports
    // that no such subroutine is open.
    const NxSubroutineParameters* FindSubroutineParameters(int flowchartId) const override {
        return flowchartId == -9 ? this : nullptr;
    }
    int GetParameterCount() const override { return static_cast<int>(masks.size()); }
    // An index outside the list gives an empty mask instead of reading past the vector.
    NxTypeMask GetParameterMask(int index) const override {
        return index >= 0 && index < GetParameterCount() ? masks[static_cast<size_t>(index)] : NxTypeMask();
    }
    std::vector<NxTypeMask> masks;
};

} // namespace

TEST(NxLumenItem, NewItemDefaults) {
    const NxLumenItem local(/*isGlobal=*/0);
    // The default is one space, not an empty text; the archive test below stores it as such.
    EXPECT_EQ(local.GetDescription(), " ");
    EXPECT_EQ(local.GetId(), -1);
    EXPECT_EQ(local.GetOwningDocumentId(), -1);
    EXPECT_FALSE(local.GetTypeMask().IsNonEmpty());
    EXPECT_EQ(local.GetSecurity(), 0);
    EXPECT_EQ(local.IsGlobal(), 0);
    EXPECT_EQ(local.GetCrossReferences(), nullptr);
    EXPECT_EQ(local.GetDocumentReferences().GetCount(), 0u);
    EXPECT_EQ(NxLumenItem().IsGlobal(), 1) << "dynamic creation makes a global item";
}

TEST(NxLumenItem, OwningDocumentOfALocalItemCannotBeCleared) {
    NxLumenItem local(/*isGlobal=*/0);
    // Refused even though the owner already is -1: for a local item the value itself is not
    // allowed.
    EXPECT_EQ(local.SetOwningDocumentId(-1), 0);
    EXPECT_EQ(local.SetOwningDocumentId(3), 1);
    EXPECT_EQ(local.SetOwningDocumentId(-1), 0);
    // The refused call left the earlier owner in place.
    EXPECT_EQ(local.GetOwningDocumentId(), 3);
    NxLumenItem global(/*isGlobal=*/1);
    global.SetOwningDocumentId(3);
    EXPECT_EQ(global.SetOwningDocumentId(-1), 1);
    EXPECT_EQ(global.GetOwningDocumentId(), -1);
}

TEST(NxLumenItem, RecordGoldenBytesAndRoundTrip) {
    NxLumenItem item = MakePump();
    // Five different words, one of them with the top bit set, show a swapped word or a lost sign
    // bit.
    item.SetTypeMask(NxTypeMask(0x1, 0x2, 0x3, 0x80000008, 0x7));
    item.SetOwningDocumentId(9);
    NxItemRecordHead::Bytes record{};
    item.ToRecord(record);

    // Offsets: name 0 to 50, id 51, count 55, description 59 to 186, mask 187, security 207,
    // global flag 208. That makes 212 bytes. The texts are filled up with zeros, so nothing left
    // over in the buffer gets into the record.
    const auto golden = NxGoldenBytes()
                            .Raw("Pump")
                            .Raw(std::string(47, '\0'))
                            .I32(12)
                            .I32(5)
                            .Raw("Main pump")
                            .Raw(std::string(128 - 9, '\0'))
                            .Mask(0x1, 0x2, 0x3, 0x80000008, 0x7)
                            .U8(2)
                            .I32(1);
    ASSERT_EQ(golden.Get().size(), NxItemRecordHead::kSize);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), golden.Get().begin()));

    const NxLumenItem read{std::span<const uint8_t>(record)};
    EXPECT_EQ(read.GetName(), "Pump");
    EXPECT_EQ(read.GetId(), 12);
    EXPECT_EQ(read.GetRefCount(), 5);
    EXPECT_EQ(read.GetDescription(), "Main pump");
    EXPECT_EQ(read.GetTypeMask(), item.GetTypeMask());
    EXPECT_EQ(read.GetSecurity(), 2);
    EXPECT_EQ(read.IsGlobal(), 1);
    EXPECT_EQ(read.GetOwningDocumentId(), -1) << "the record holds no owning document";
}

TEST(NxLumenItem, RecordTextsAreCutToFit) {
    NxLumenItem item;
    item.SetName(std::string(51, 'n'));
    item.SetDescription(std::string(200, 'd'));
    std::vector<uint8_t> record(266, 0xEE); // a numeric variable's record; the kind's part stays untouched
    item.ToRecord(record);
    // 51 characters are cut to 50, and the last byte of the field, index 50, stays the terminator.
    // Likewise the description keeps 127 of its 200 characters, with the terminator at 59 + 127.
    EXPECT_EQ(record[50], 0);
    EXPECT_EQ(record[59 + 126], 'd');
    EXPECT_EQ(record[59 + 127], 0);
    // 212 is the first byte behind the common head; writing it would damage what a derived kind
    // keeps there.
    EXPECT_EQ(record[212], 0xEE);
    const NxLumenItem read{std::span<const uint8_t>(record)};
    EXPECT_EQ(read.GetName(), std::string(50, 'n'));
    EXPECT_EQ(read.GetDescription(), std::string(127, 'd'));
}

TEST(NxLumenItem, ArchiveGoldenBytesWithClassBackReferences) {
    const NxLumenItem first = MakePump();
    NxLumenItem second(/*isGlobal=*/0);
    second.SetName("Lit");
    second.SetTypeMask(W3(0x4));
    second.SetOwningDocumentId(3);

    NxArchive out;
    out.WriteObject(&first);
    out.WriteObject(&second);
    // The pump has used up the numbers 1 to 4, so the second item is object 5. Its three classes
    // are known by then and are written as references, without schema and name.
    const auto expected = PumpBytes()
                              .ClassRef(1) // object 5
                              .Str(" ")
                              .U8(0)
                              .I32(0)
                              .ClassRef(3)
                              .Mask(0, 0, 0, 0x4, 0)
                              .I32(3)
                              .ClassRef(4)
                              .Str("Lit")
                              .I32(-1)
                              .I32(0);
    EXPECT_EQ(out.GetBuffer(), expected.Get());

    NxArchive in(out.GetBuffer());
    std::unique_ptr<NxLumenItem> a(in.ReadObjectAs<NxLumenItem>());
    std::unique_ptr<NxLumenItem> b(in.ReadObjectAs<NxLumenItem>());
    EXPECT_EQ(a->GetName(), "Pump");
    EXPECT_EQ(a->GetDescription(), "Main pump");
    EXPECT_EQ(a->GetSecurity(), 2);
    EXPECT_EQ(a->GetRefCount(), 5);
    EXPECT_EQ(a->GetTypeMask(), W3(0x8));
    EXPECT_EQ(b->IsGlobal(), 0);
    EXPECT_EQ(b->GetOwningDocumentId(), 3);
    EXPECT_EQ(b->GetTypeMask(), W3(0x4));
}

TEST(NxLumenItem, OlderSchemasAndTheArchiveDocument) {
    // The ids 4, -7 and 11 differ from the stored owner 5 and the default -1, so the owner found
    // tells where it was taken from.
    NxFakeArchiveDocument chart(DocKind::Chart, 4);
    NxFakeArchiveDocument subroutine(DocKind::Subroutine, -7);
    NxFakeArchiveDocument other(DocKind::Other, 11);
    const struct {
        uint16_t schema;
        uint32_t w3;
        NxArchiveDocument* document;
        int expectedGlobal;
        int expectedOwner;
    } cases[] = {
        // Schema 2: no global flag stored, the constructor's value (1) stays.
        {2, 0x8, nullptr, 1, -1},
        {2, 0x4, &chart, 1, 4},
        // Schema 3: the owner is derived; literals take a chart's id, others get -1.
        {3, 0x4, &chart, 0, 4},
        {3, 0x1, &chart, 0, 4},
        {3, 0x2, &chart, 0, 4},
        {3, 0x40, &chart, 0, -1},
        {3, 0x8003, &chart, 0, -1}, // not exactly one literal kind
        {3, 0x4, nullptr, 0, -1},   // keeps the constructor's -1
        {3, 0x4, &other, 0, -1},
        {3, 0x40, &subroutine, 0, -7},
        // Schema 4 stores the owner (here 5), except that a subroutine always claims its items.
        {4, 0x40, &chart, 0, 5},
        {4, 0x40, nullptr, 0, 5},
        {4, 0x40, &subroutine, 0, -7},
    };
    for (const auto& c : cases) {
        NxGoldenBytes bytes;
        bytes.NewClass(c.schema, "NxLumenItem").Str("desc").U8(1);
        // The global flag is in the data from schema 3 on. Writing it for schema 2 would shift
        // every field behind it.
        if (c.schema > 2)
            bytes.I32(0);
        bytes.NewClass(3, "NxTypeMask").Mask(0, 0, 0, c.w3, 0);
        // The owner is in the data from schema 4 on, between the mask and the base part.
        if (c.schema > 3)
            bytes.I32(5);
        bytes.NewClass(2, "NxLumenObject").Str("Item").I32(3).I32(0);
        const auto item = ReadItem(bytes, c.document);
        EXPECT_EQ(item->IsGlobal(), c.expectedGlobal) << c.schema << " " << std::hex << c.w3;
        EXPECT_EQ(item->GetOwningDocumentId(), c.expectedOwner) << c.schema << " " << std::hex << c.w3;
        EXPECT_EQ(item->GetName(), "Item");
    }
}

TEST(NxLumenItem, TruncatedArchivesRaiseArchiveErrors) {
    const std::vector<uint8_t> bytes = PumpBytes();
    // Tries every proper prefix, so the data ends once inside or between each of the fields. The
    // full length is left out because it loads.
    for (size_t length = 0; length < bytes.size(); ++length) {
        NxArchive in(
            std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        // The delete runs only if a read unexpectedly succeeds, and then frees the object.
        EXPECT_THROW(delete in.ReadObjectAs<NxLumenItem>(), NxArchiveException) << length;
    }
}

TEST(NxLumenItem, XmlDumpNestsTheMaskAndTheBasePart) {
    const NxLumenItem item = MakePump();
    std::ostringstream out;
    {
        // Declared before the archive so that it is active while the item is written; the block
        // closes before the text is compared.
        NxXmlDumpScope scope(out);
        NxArchive ar;
        ar.WriteObject(&item);
    }
    EXPECT_EQ(out.str(), "<NxLumenItem>\n"
                         "\t<m_strDescription>\n"
                         "\t\tMain pump\n"
                         "\t</m_strDescription>\n"
                         "\t<m_bySecurity>2</m_bySecurity>\n"
                         "\t<m_bIsGlobal>1</m_bIsGlobal>\n"
                         "\t<NxTypeMask>\n"
                         "\t\t<Mask>\n"
                         "\t\t\t0x00000000 0x00000000 0x00000000 0x00000008 0x00000000\n"
                         "\t\t</Mask>\n"
                         "\t</NxTypeMask>\n"
                         "\t<m_IdOfOwningDocument>-1</m_IdOfOwningDocument>\n"
                         "\t<NxLumenObject>\n"
                         "\t\t<m_strName>\n"
                         "\t\t\tPump\n"
                         "\t\t</m_strName>\n"
                         "\t\t<m_Id>12</m_Id>\n"
                         "\t\t<m_nRefCount>5</m_nRefCount>\n"
                         "\t</NxLumenObject>\n"
                         "</NxLumenItem>\n");
}

TEST(NxLumenItem, ReferencesOfAGlobalItemAreCountedPerDocument) {
    NxLumenItem item(/*isGlobal=*/1);
    EXPECT_EQ(item.AddReference(7), 1);
    EXPECT_EQ(item.AddReference(7), 2);
    // Document -1 stands for no document: the reference goes to the item's own count, which is 1
    // afterwards, while the two for document 7 are kept in an entry. The total is 1 + 2 = 3.
    EXPECT_EQ(item.AddReference(-1), 3);
    EXPECT_EQ(item.GetReferenceCount(), 3);
    EXPECT_EQ(item.GetRefCount(), 1);
    ASSERT_EQ(item.GetDocumentReferences().GetCount(), 1u);
    EXPECT_EQ(item.GetDocumentReferences().GetHead()->GetId(), 7);
    EXPECT_EQ(item.GetDocumentReferences().GetHead()->GetRefCount(), 2);

    EXPECT_EQ(item.RemoveReference(5), 2) << "a removal without an entry creates one at -1";
    ASSERT_EQ(item.GetDocumentReferences().GetCount(), 2u);
    EXPECT_EQ(item.GetDocumentReferences().GetTail()->GetId(), 5);
    EXPECT_EQ(item.GetDocumentReferences().GetTail()->GetRefCount(), -1);

    // Works on the item's own count: 1 plus the 2 of document 7 gives 3, and subtracting them
    // again gives 1. The entry itself keeps its 2.
    EXPECT_EQ(item.AddDocumentRefCount(7), 3);
    EXPECT_EQ(item.SubtractDocumentRefCount(7), 1);
    EXPECT_EQ(item.AddDocumentRefCount(99), 1) << "no entry, no change";

    item.RemoveDocumentReferences(7);
    // What remains is the own count 1 and the entry of document 5 at -1, together 0.
    EXPECT_EQ(item.GetReferenceCount(), 0);
    // Here -1 means every document: the last entry goes and the own count 1 is left.
    item.RemoveDocumentReferences(-1);
    EXPECT_EQ(item.GetDocumentReferences().GetCount(), 0u);
    EXPECT_EQ(item.GetReferenceCount(), 1);
}

TEST(NxLumenItem, ALocalItemCountsEveryReferenceItself) {
    NxLumenItem item(/*isGlobal=*/0);
    item.SetOwningDocumentId(7);
    // The reference of the owner 7 and that of the foreign document 3 land in the same count, with
    // no entry for either.
    EXPECT_EQ(item.AddReference(7), 1);
    EXPECT_EQ(item.AddReference(3), 2);
    EXPECT_EQ(item.RemoveReference(7), 1);
    EXPECT_EQ(item.GetRefCount(), 1);
    EXPECT_EQ(item.GetDocumentReferences().GetCount(), 0u);
}

TEST(NxLumenItem, ResetReferencesKeepsThePreviousTotal) {
    NxLumenItem item(/*isGlobal=*/1);
    item.AddReference(7);
    item.AddReference(8);
    item.AddReference(-1);
    item.ResetReferences();
    // The total of one reference each from documents 7 and 8 and one without a document, saved
    // before the counts are cleared.
    EXPECT_EQ(item.GetPreviousRefCount(), 3);
    EXPECT_EQ(item.GetReferenceCount(), 0);
    EXPECT_EQ(item.GetDocumentReferences().GetCount(), 0u);
}

TEST(NxLumenItem, CopiesAreDeep) {
    NxLumenItem item = MakePump();
    item.AddReference(7);
    item.AddCrossReference("Powerup", "Block 1", "Move");

    const auto clone = item.Clone();
    EXPECT_EQ(clone->GetRuntimeClass(), NX_RUNTIME_CLASS(NxLumenItem));
    EXPECT_EQ(clone->GetDescription(), "Main pump");
    // The pump's own count 5 plus the one reference of document 7.
    EXPECT_EQ(clone->GetReferenceCount(), 6);
    ASSERT_NE(clone->GetCrossReferences(), nullptr);
    EXPECT_EQ(clone->GetCrossReferences()->size(), 1u);

    // Changing the original leaves the copy as it was.
    item.AddReference(7);
    item.AddCrossReference("Powerup", "Block 2", "Move");
    EXPECT_EQ(clone->GetReferenceCount(), 6);
    EXPECT_EQ(clone->GetCrossReferences()->size(), 1u);

    NxLumenItem assigned(/*isGlobal=*/0);
    // Gives the target a record of its own, which the assignment must replace; appending would
    // make the size 2 below.
    assigned.AddCrossReference("a", "b", "c");
    assigned = *clone;
    EXPECT_EQ(assigned.IsGlobal(), 1);
    EXPECT_EQ(assigned.GetName(), "Pump");
    EXPECT_EQ(assigned.GetReferenceCount(), 6);
    EXPECT_EQ(assigned.GetCrossReferences()->size(), 1u);
    assigned = NxLumenItem(/*isGlobal=*/1);
    EXPECT_EQ(assigned.GetCrossReferences(), nullptr);

    // The object's own clone makes a plain object, even of an item.
    const NxLumenObject& asObject = item;
    const auto plain = asObject.Clone();
    EXPECT_EQ(plain->GetRuntimeClass(), NX_RUNTIME_CLASS(NxLumenObject));
    EXPECT_EQ(plain->GetName(), "Pump");
    // Only the own count 5 comes along; a plain object has no entries for the two references of
    // document 7.
    EXPECT_EQ(plain->GetRefCount(), 5);
}

TEST(NxLumenItem, BaseVirtualsDoNothing) {
    NxLumenItem item;
    std::vector<NxWatchType> types;
    // The base item adds no types and leaves the vector as it was; derived kinds are what give
    // these calls a result.
    EXPECT_EQ(item.GetWatchTypes(types), 0);
    EXPECT_TRUE(types.empty());
    EXPECT_EQ(item.GetInstructionDefinition(), nullptr);
    EXPECT_EQ(item.Inspect(), nullptr);
    EXPECT_EQ(item.QueryOwningUnit(1, 2), 0);
}

TEST(NxLumenItem, PrintCrossReferenceWithoutReferences) {
    NxLumenItem item = MakePump();
    NxRecordingReport report;
    EXPECT_EQ(item.PrintCrossReference(report, 0), 1);
    using Run = NxRecordingReport::Run;
    // The line is put together from five runs, so a test of the runs also sees where one style
    // ends; the tests below mostly compare the joined text.
    EXPECT_EQ(report.Runs(),
              (std::vector<Run>{
                  {"Pump", 1}, {" - ", 1}, {"Integer 32", 1}, {" - Not referenced.", 0}, {"\r\n", 0}}));
}

TEST(NxLumenItem, PrintCrossReferenceKindTexts) {
    // Several masks share one text, such as 0x4008 and 0x100 for Integer 32. A mask without a
    // text, here 0x40, leaves out the dash as well as the kind.
    const struct {
        uint32_t w3;
        const char* line;
    } cases[] = {
        {0x4008, "T - Integer 32"},  {0x4010, "T - Integer 64"}, {0x10, "T - Float"},
        {0x20, "T - Down Timer"},    {0x2000, "T - Up Timer"},   {0x100, "T - Integer 32"},
        {0x10000, "T - Integer 64"}, {0x200, "T - Float"},       {0x40, "T"},
    };
    for (const auto& c : cases) {
        NxLumenItem item;
        item.SetName("T");
        item.SetTypeMask(W3(c.w3));
        NxRecordingReport report;
        item.PrintCrossReference(report, /*abandon=*/0);
        EXPECT_EQ(report.Text(), std::string(c.line) + " - Not referenced.\r\n") << std::hex << c.w3;
    }
}

TEST(NxLumenItem, PrintCrossReferenceConsumesTheRecords) {
    NxLumenItem item = MakePump();
    // 0x40 has no kind text, so the heading line holds the name alone.
    item.SetTypeMask(W3(0x40));
    // The line break inside the block name has to come out as one space, or the row would fall
    // apart into two lines.
    item.AddCrossReference("Powerup", "Fill\r\nTank", "Move");
    item.AddCrossReference("Loop", "B", "Add");
    NxRecordingReport report;
    EXPECT_EQ(item.PrintCrossReference(report, 0), 1);
    const std::string pad41 = std::string(41, ' ');
    EXPECT_EQ(report.Text(), "Pump\r\n"
                             "Chart Referenced                         "
                             "Block Referenced                         "
                             "Instruction\r\n"
                             "Powerup                                  "
                             "Fill Tank                                "
                             "Move\r\n"
                             "Loop                                     "
                             "B                                        "
                             "Add\r\n");
    EXPECT_EQ(report.Runs()[1], (NxRecordingReport::Run{"\r\n", 4}));
    EXPECT_EQ(item.GetCrossReferences(), nullptr);

    // Printing used up the records, so a second print of the same item finds none. To print twice,
    // the references have to be added again.
    NxRecordingReport again;
    item.PrintCrossReference(again, /*abandon=*/0);
    EXPECT_EQ(again.Text(), "Pump - Not referenced.\r\n");
}

TEST(NxLumenItem, AbandonedCrossReferencesLeaveOnlyLineBreaks) {
    NxLumenItem item = MakePump();
    item.AddCrossReference("a", "b", "c");
    item.AddCrossReference("d", "e", "f");
    NxRecordingReport report;
    EXPECT_EQ(item.PrintCrossReference(report, 1), 1);
    EXPECT_EQ(report.Text(), "\r\n\r\n");
    // Abandoning still consumes the records; only their text is left out.
    EXPECT_EQ(item.GetCrossReferences(), nullptr);
}

// The tests never pass app to the item, so SetUp has to register the fake names before the first
// MakeUniqueName. Each test starts with an empty set of used names.
class NxLumenItemNames : public ::testing::Test {
protected:
    void SetUp() override { app.SetNameUsage(&usage); }
    NxLumenApp app;
    FakeNameUsage usage;
};

TEST_F(NxLumenItemNames, UniqueNameCountsUpFromZero) {
    NxLumenItem item;
    item.SetTypeMask(W3(0x8));
    // An item without a name falls back on a base text for its kind, followed by an underscore and
    // the first free number.
    EXPECT_EQ(item.MakeUniqueName(1, 4), "VelkControlItem_0");
    EXPECT_EQ(usage.lastScope, std::make_pair(1, 4));

    usage.used = {"VELKCONTROLITEM_0", "VELKCONTROLITEM_1"};
    // 0 and 1 are taken, so the count goes on to 2. The fake holds upper case names, so this also
    // relies on the search ignoring case.
    EXPECT_EQ(item.MakeUniqueName(0, -1), "VelkControlItem_2");

    item.SetName("Pump");
    usage.used = {"PUMP_0"};
    EXPECT_EQ(item.MakeUniqueName(0, -1), "Pump_1");
}

TEST_F(NxLumenItemNames, UniqueNameShortensTheBaseWithoutResettingTheCounter) {
    NxLumenItem item;
    const std::string base49(49, 'a');
    item.SetName(base49);
    // A name may have 50 characters. 49 plus "_0" would be 51, so the base loses one character;
    // the number 0 is spent by then, and 48 plus "_1" just fits.
    EXPECT_EQ(item.MakeUniqueName(0, -1), std::string(48, 'a') + "_1");
    EXPECT_EQ(usage.asked, (std::vector<std::string>{std::string(48, 'a') + "_1"}))
        << "too long is never asked";

    // Counting on past 9 shortens the base again; the too-long "_10" used up its number.
    usage.asked.clear();
    item.SetName(std::string(48, 'b'));
    for (int n = 0; n < 10; ++n)
        usage.used.insert(std::string(48, 'B') + "_" + std::to_string(n));
    EXPECT_EQ(item.MakeUniqueName(0, -1), std::string(47, 'b') + "_11");
}

TEST(NxLumenItem, InspectionNameOfSubroutineParameters) {
    AppWithSubroutine app;
    // Parameters 0, 1, 2: an integer 32 literal, an integer 32 variable, a string literal.
    app.masks = {W3(0x1), W3(0x8), W3(0x4)};
    // The negative ids count back from the end of the list: index = id + count + 1, so with three
    // parameters -4 is index 0 and -2 is index 2. The name gets a trailing space when the
    // parameter found there is not a literal of the item's kind. For id -3 that is index 1, a
    // variable, hence "P ". Whenever no parameter can be looked up, the name stays "P".
    const struct {
        int mode;
        int id;
        int owner;
        uint32_t w3;
        const char* name;
    } cases[] = {
        {1, -3, -9, 0x8, "P "},                          // index 1 holds an integer 32 variable
        {1, -4, -9, 0x8, "P"},                           // index 0: the integer 32 literal
        {1, -2, -9, 0x40, "P"},                          // index 2: the string literal
        {1, -2, -9, 0x8, "P "},                          // index 2 holds a string literal, not an integer one
        {1, -3, -9, 0x10, "P "},                         // float: index 1 is not a float literal
        {1, -3, -9, 0x20, "P "},                         // a timer has no literal kind
        {1, -10, -9, 0x8, "P"},                          // index outside the list
        {1, -1, -9, 0x8, "P"},                           // index 3 = count: outside
        {1, 5, -9, 0x20, "P"},                           // a stored item
        {0, -3, -9, 0x20, "P"},                          // not debugging
        {2, -3, -9, 0x20, "P"},  {1, -3, -8, 0x20, "P"}, // no such subroutine open
    };
    for (const auto& c : cases) {
        app.SetMode(c.mode);
        NxLumenItem item(/*isGlobal=*/0);
        item.SetName("P");
        item.SetId(c.id);
        item.SetOwningDocumentId(c.owner);
        item.SetTypeMask(W3(c.w3));
        EXPECT_EQ(item.GetInspectionName(), c.name) << c.mode << " " << c.id << " " << std::hex << c.w3;
    }
}
