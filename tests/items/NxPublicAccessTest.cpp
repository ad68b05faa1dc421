// Public tag names, public-access representations (record, archive, list, export columns) and
// their numbering.

#include "ItemsTestSupport.h"

#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPublicAccessNumbering.h"
#include "items/NxPublicAccessRepresentation.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "items/NxPublicTagNames.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"

#include <gtest/gtest.h>

using namespace items_test;

namespace {

// Builds one heap-allocated entry for the cases below. The owner kind is given only as the fourth
// word of the type mask, so 0x8 here appears in the golden bytes as Mask(0, 0, 0, 0x8, 0). Bit and
// index range default to 0, so cases that don't use them can leave them out. The result is a
// unique_ptr because list.AddTail takes it over.
std::unique_ptr<NxPublicAccessRepresentation> Representation(int32_t number, uint32_t ownerWord3,
                                                             int32_t owner, int32_t writable, uint32_t view,
                                                             uint32_t bit = 0, uint32_t start = 0,
                                                             uint32_t end = 0) {
    auto representation = std::make_unique<NxPublicAccessRepresentation>();
    representation->m_nRepresentationNumber = number;
    representation->m_OwnerTypeMask = W3(ownerWord3);
    representation->m_IdOfOwner = owner;
    representation->m_bWriteCapability = writable;
    representation->m_dwRepresentAsSetting = view;
    representation->m_dwBitPosition = bit;
    representation->m_dwStartIndex = start;
    representation->m_dwEndIndex = end;
    return representation;
}

// Copies the application's names into a vector, so that one EXPECT_EQ checks content, count and
// order together.
std::vector<std::string> Tags(const NxLumenApp& app) {
    return {app.GetPublicTags().begin(), app.GetPublicTags().end()};
}

// ---- Grammar ----

TEST(PublicTagNames, GrammarOfEveryForm) {
    using F = NxPublicTagForm;
    // The same three numbers go to every form, and the form decides which are used: range forms
    // take first and last, element forms take first alone as the index, and bit forms put bit
    // after the last dot. For example Integer32TableElementBit with first 2 and bit 4 gives
    // "i32tebp.V[2].4". Zeros mark numbers that the form ignores, except where 0 is the start of a
    // range.
    const struct {
        F form;
        int first, last, bit;
        const char* readOnly;
        const char* writable;
    } cases[] = {
        {F::FloatVariable, 0, 0, 0, "f32.V", "f32.V.rw"},
        {F::Integer32Variable, 0, 0, 0, "i32.V", "i32.V.rw"},
        {F::Integer32Boolean, 0, 0, 0, "i32b.V", "i32b.V.rw"},
        {F::Integer32Bit, 0, 0, 31, "i32bp.V.31", "i32bp.V.31.rw"},
        {F::Integer64Variable, 0, 0, 0, "i64.V", "i64.V.rw"},
        {F::Integer64Bit, 0, 0, 63, "i64bp.V.63", "i64bp.V.63.rw"},
        {F::StringVariable, 0, 0, 0, "s.V", "s.V.rw"},
        {F::Timer, 0, 0, 0, "t.V", "t.V"},
        {F::FloatTableRange, 0, 9, 0, "f32t.V[0-9]", "f32t.V[0-9].rw"},
        {F::FloatTableElement, 4, 0, 0, "f32te.V[4]", "f32te.V[4].rw"},
        {F::Integer32TableRange, 2, 5, 0, "i32t.V[2-5]", "i32t.V[2-5].rw"},
        {F::Integer32TableElement, 2, 0, 0, "i32te.V[2]", "i32te.V[2].rw"},
        {F::Integer32TableBooleanElement, 2, 0, 0, "i32tbe.V[2]", "i32tbe.V[2].rw"},
        {F::Integer32TableElementBit, 2, 0, 4, "i32tebp.V[2].4", "i32tebp.V[2].4.rw"},
        {F::Integer64TableRange, 0, 7, 0, "i64t.V[0-7]", "i64t.V[0-7].rw"},
        {F::Integer64TableElement, 7, 0, 0, "i64te.V[7]", "i64te.V[7].rw"},
        {F::Integer64TableElementBit, 7, 0, 40, "i64tebp.V[7].40", "i64tebp.V[7].40.rw"},
        {F::StringTableRange, 0, 3, 0, "st.V[0-3]", "st.V[0-3].rw"},
        {F::StringTableElement, 3, 0, 0, "stte.V[3]", "stte.V[3].rw"},
        {F::AnalogPoint, 0, 0, 0, "aio.V", "aio.V.rw"},
        {F::DigitalPoint, 0, 0, 0, "dio.V", "dio.V.rw"},
    };
    for (const auto& c : cases) {
        // The flag after the name selects the writable variant, which appends ".rw". The timer row
        // expects "t.V" from both calls, because that form ignores the flag.
        EXPECT_EQ(NxFormatPublicTagName(c.form, "V", false, c.first, c.last, c.bit), c.readOnly);
        EXPECT_EQ(NxFormatPublicTagName(c.form, "V", true, c.first, c.last, c.bit), c.writable);
    }
}

TEST(PublicTagNames, ListKeepsOrderAndTheLongestLength) {
    // NxAddPublicTagName takes no application argument, yet its names land in this object, so the
    // TestApp has to exist before the first name is added.
    TestApp app;
    EXPECT_EQ(app.IsPublicAccessEnabled(), 1);
    NxAddPublicTagName("f32.LongerName.rw");
    NxAddPublicTagName("t.T");
    EXPECT_EQ(Tags(app), (std::vector<std::string>{"f32.LongerName.rw", "t.T"}));
    // "f32.LongerName.rw" has 4 + 10 + 3 = 17 characters. The shorter "t.T" added after it must
    // not lower the maximum.
    EXPECT_EQ(app.GetLongestPublicTag(), 17);
    // Clearing resets the longest length along with the names; a stale 17 would otherwise outlive
    // the name it was measured from.
    app.ClearPublicTags();
    EXPECT_TRUE(app.GetPublicTags().empty());
    EXPECT_EQ(app.GetLongestPublicTag(), 0);
}

// ---- Pass 8 of the kinds that publish through their own flags ----

TEST(PublicTagNames, OwnFlagsOfFloatsTimersAndStrings) {
    // One row: the item, the two access flags to set on it, and the names expected from pass 8. An
    // empty tag list means that the item publishes nothing.
    struct Case {
        const char* what;
        std::unique_ptr<NxLumenVariable> item;
        int read, write;
        std::vector<std::string> tags;
    };
    // Rows are pushed one at a time because a braced initializer list would have to copy them, and
    // the unique_ptr member makes Case move-only.
    std::vector<Case> cases;
    cases.push_back({"float read", std::make_unique<NxFloatVariable>(), 1, 0, {"f32.V"}});
    cases.push_back({"float read write", std::make_unique<NxFloatVariable>(), 1, 1, {"f32.V.rw"}});
    // Write access alone publishes nothing. The read flag decides whether there is a name at all,
    // and the write flag only adds ".rw" to it.
    cases.push_back({"float write only", std::make_unique<NxFloatVariable>(), 0, 1, {}});
    cases.push_back({"timer never writable", std::make_unique<NxTimerVariable>(), 1, 1, {"t.V"}});
    cases.push_back({"timer not published", std::make_unique<NxTimerVariable>(), 0, 1, {}});
    cases.push_back({"string read write", std::make_unique<NxStringVariable>(), 1, 1, {"s.V.rw"}});
    cases.push_back({"string read", std::make_unique<NxStringVariable>(), 1, 0, {"s.V"}});
    cases.push_back({"string write only", std::make_unique<NxStringVariable>(), 0, 1, {}});
    // Even with both flags set this kind yields no name, so the flags are not enough by
    // themselves: the kind must also support publishing through them.
    cases.push_back({"communication handle never published", std::make_unique<NxStreamVariable>(), 1, 1, {}});
    cases.push_back(
        {"integer publishes through representations", std::make_unique<NxIntegerVariable>(), 1, 1, {}});
    cases.push_back({"64-bit likewise", std::make_unique<NxInteger64Variable>(), 1, 1, {}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new application per row starts with an empty tag list, so names from an earlier row
        // can't leak into this comparison.
        TestApp app;
        c.item->SetName("V");
        if (c.read)
            c.item->SetPublicAccessRead();
        if (c.write)
            c.item->SetPublicAccessWrite();
        // Pass 8 reports success and writes no text, including for items that publish nothing. Its
        // visible effect is confined to the application's tag list, which is why that is compared
        // separately.
        const PassOutput output = RunPass(*c.item, 8);
        EXPECT_EQ(output.result, 1);
        EXPECT_EQ(output.text, "");
        EXPECT_EQ(Tags(app), c.tags);
    }
}

// ---- Integer variables: one name per representation ----

TEST(PublicTagNames, IntegerVariableNamesFollowItsRepresentationsInListOrder) {
    TestApp app;
    // An entry belongs to the variable only if both the owner id and the type mask match. With id
    // 4 and mask 0x8, entries 1, 3, 5 and 6 qualify; entry 6 still gives no name because view 3
    // doesn't exist for this kind. That leaves three names, in list order.
    NxPublicAccessRepresentationList list;
    list.AddTail(Representation(1, 0x8, 4, /*writable=*/0, 0));
    list.AddTail(Representation(2, 0x8, 9, /*writable=*/0, 0)); // another owner
    list.AddTail(Representation(3, 0x8, 4, /*writable=*/1, 1));
    list.AddTail(Representation(4, 0x4000, 4, /*writable=*/0, 0)); // another kind with the same id
    list.AddTail(Representation(5, 0x8, 4, /*writable=*/0, 2, 3));
    list.AddTail(Representation(6, 0x8, 4, /*writable=*/0, 3)); // no such view
    NxIntegerVariable count;
    count.SetName("Count");
    count.SetId(4);
    std::string sink;
    NxTextFileWriter file(&sink);
    EXPECT_EQ(count.AddPublicTagNames(file, 8, list), 1);
    // Views 0, 1 and 2 map to the whole value, the boolean and a single bit. The entry's own write
    // capability adds ".rw", so one variable can have read-only and writable names side by side.
    EXPECT_EQ(Tags(app), (std::vector<std::string>{"i32.Count", "i32b.Count.rw", "i32bp.Count.3"}));
    // Both "i32b.Count.rw" and "i32bp.Count.3" are 13 characters long.
    EXPECT_EQ(app.GetLongestPublicTag(), 13);
    EXPECT_EQ(sink, "");

    // Emptied here so that the check for an empty list further down covers only the calls that
    // follow.
    app.ClearPublicTags();
    EXPECT_EQ(count.AddPublicTagNames(file, 2, list), 1) << "other passes add nothing";
    // Id -2 is what marks the variable as a parameter here. The call still returns 1, since having
    // nothing to add is not an error.
    count.SetId(-2);
    EXPECT_EQ(count.AddPublicTagName(file, 8, 0, 0, 0), 1) << "a subroutine parameter adds nothing";
    EXPECT_TRUE(app.GetPublicTags().empty());
    NxTextFileWriter closed;
    // The id is still -2, yet the result is now 0: a writer without a sink fails the call before
    // the parameter case can turn it into a success.
    EXPECT_EQ(count.AddPublicTagName(closed, 8, 0, 0, 0), 0);
}

// Views 0 and 1 both yield the plain "i64" name here, whereas view 1 of a 32-bit integer is its
// boolean. View 2 is a single bit, and view 3 yields no name, so four entries give three names.
TEST(PublicTagNames, SixtyFourBitViewsOneIsTheWholeValue) {
    TestApp app;
    NxPublicAccessRepresentationList list;
    list.AddTail(Representation(1, 0x4000, 8, /*writable=*/0, 1));
    list.AddTail(Representation(2, 0x4000, 8, /*writable=*/1, 2, 40));
    list.AddTail(Representation(3, 0x4000, 8, /*writable=*/1, 0));
    list.AddTail(Representation(4, 0x4000, 8, /*writable=*/0, 3));
    NxInteger64Variable big;
    big.SetName("Big");
    big.SetId(8);
    std::string sink;
    NxTextFileWriter file(&sink);
    EXPECT_EQ(big.AddPublicTagNames(file, 8, list), 1);
    EXPECT_EQ(Tags(app), (std::vector<std::string>{"i64.Big", "i64bp.Big.40.rw", "i64.Big.rw"}));
}

// ---- The representation object ----

TEST(PublicAccessRepresentation, DefaultObject) {
    // The owner id and the number start at -1 and the mask is empty, so a fresh object matches no
    // real owner and counts as unnumbered.
    const NxPublicAccessRepresentation representation;
    EXPECT_EQ(representation.m_nRepresentationNumber, -1);
    EXPECT_FALSE(representation.m_OwnerTypeMask.IsNonEmpty());
    EXPECT_EQ(representation.m_IdOfOwner, -1);
    EXPECT_EQ(representation.m_bWriteCapability, 0);
    EXPECT_EQ(representation.m_dwRepresentAsSetting, 0u);
    EXPECT_FALSE(representation.IsNumbered());
}

TEST(PublicAccessRepresentation, RecordGoldenBytesAndRoundTrip) {
    // The numeric fields all have different values, so two fields swapped in the record would show
    // up as a byte difference.
    const auto representation = Representation(7, 0x10000, 12, /*writable=*/1, 3, 5, 2, 9);
    const NxGoldenBytes golden =
        NxGoldenBytes().I32(7).Mask(0, 0, 0, 0x10000, 0).I32(12).I32(1).U32(3).U32(5).U32(2).U32(9);
    // The caller supplies the buffer at its full fixed size. Comparing the whole vector with the
    // golden bytes therefore checks kRecordSize as well as the content.
    std::vector<uint8_t> record(NxPublicAccessRepresentation::kRecordSize, 0);
    representation->ToRecord(record);
    EXPECT_EQ(record, golden.Get());
    // The braces matter: with parentheses this line would declare a function taking a span
    // parameter called record, not an object.
    const NxPublicAccessRepresentation loaded{std::span<const uint8_t>(record)};
    EXPECT_TRUE(loaded.IsEqual(*representation));
    EXPECT_TRUE(loaded.Clone()->IsEqual(*representation));
}

TEST(PublicAccessRepresentation, EqualityComparesAllEightFields) {
    const auto base = Representation(1, 0x8, 4, /*writable=*/0, 2, 3, 0, 0);
    std::vector<std::unique_ptr<NxPublicAccessRepresentation>> others;
    for (int field = 0; field < 8; ++field) {
        // Each round starts from a fresh clone, so the changed field is the only difference and a
        // field left out of the comparison is named by the failure message.
        auto other = base->Clone();
        switch (field) {
        case 0:
            other->m_nRepresentationNumber = 2;
            break;
        case 1:
            // Only the first mask word changes while the fourth keeps 0x8, so the comparison has
            // to cover more than the word that the other cases use.
            other->m_OwnerTypeMask = NxTypeMask(1, 0, 0, 0x8, 0);
            break;
        case 2:
            other->m_IdOfOwner = 5;
            break;
        case 3:
            other->m_bWriteCapability = 1;
            break;
        case 4:
            other->m_dwRepresentAsSetting = 1;
            break;
        case 5:
            other->m_dwBitPosition = 4;
            break;
        case 6:
            other->m_dwStartIndex = 1;
            break;
        case 7:
            other->m_dwEndIndex = 1;
            break;
        }
        EXPECT_TRUE(other->IsNotEqual(*base)) << "field " << field;
    }
    NxPublicAccessRepresentation copy;
    copy.CopyFrom(*base);
    EXPECT_TRUE(copy.IsEqual(*base));
}

// In the archive the number comes last, after the end index, while the fixed-size record puts it
// first. The two layouts must not be mixed up. Being last also lets schema 1 data simply stop
// before it.
TEST(PublicAccessRepresentation, ArchiveGoldenBytesAndTheNumberGate) {
    const auto representation = Representation(3, 0x100, 6, /*writable=*/1, 1, 0, 2, 5);
    NxArchive out;
    out.WriteObject(representation.get());
    const NxGoldenBytes golden = NxGoldenBytes()
                                     .NewClass(2, "NxPublicAccessRepresentation")
                                     .NewClass(3, "NxTypeMask")
                                     .Mask(0, 0, 0, 0x100, 0)
                                     .I32(6)
                                     .I32(1)
                                     .U32(1)
                                     .U32(0)
                                     .U32(2)
                                     .U32(5)
                                     .I32(3);
    EXPECT_EQ(out.GetBuffer(), golden.Get());
    NxArchive in(out.GetBuffer());
    // The reader hands back a raw pointer, and the unique_ptr takes ownership of it at once.
    std::unique_ptr<NxPublicAccessRepresentation> loaded(in.ReadObjectAs<NxPublicAccessRepresentation>());
    EXPECT_TRUE(loaded->IsEqual(*representation));

    // Schema 1 stored no number: the object keeps -1 (unnumbered).
    const NxGoldenBytes old = NxGoldenBytes()
                                  .NewClass(1, "NxPublicAccessRepresentation")
                                  .NewClass(3, "NxTypeMask")
                                  .Mask(0, 0, 0, 0x8, 0)
                                  .I32(6)
                                  .I32(0)
                                  .U32(2)
                                  .U32(7)
                                  .U32(0)
                                  .U32(0);
    NxArchive oldIn(old.Get());
    std::unique_ptr<NxPublicAccessRepresentation> oldLoaded(
        oldIn.ReadObjectAs<NxPublicAccessRepresentation>());
    // Being at the end shows that nothing was read past the end index, so the schema number of the
    // class, here 1, controls whether a number is expected.
    EXPECT_TRUE(oldIn.AtEnd());
    EXPECT_EQ(oldLoaded->m_nRepresentationNumber, -1);
    EXPECT_EQ(oldLoaded->m_dwBitPosition, 7u);
}

TEST(PublicAccessRepresentationList, ArchiveGoldenBytesCopyAndClear) {
    NxPublicAccessRepresentationList list;
    list.AddTail(Representation(1, 0x8, 4, /*writable=*/0, 0));
    list.AddTail(Representation(2, 0x8, 4, /*writable=*/1, 2, 6));
    NxArchive out;
    // The same Serialize call writes or reads depending on the archive: this one was made empty
    // and collects output, while the one built from a buffer below supplies input.
    list.Serialize(out);
    // Class records and objects share one index counter: the representation class is 1, the
    // first object 2, the mask class 3, the second object 4.
    const NxGoldenBytes golden = NxGoldenBytes()
                                     .I32(1)
                                     .U16(2)
                                     .NewClass(2, "NxPublicAccessRepresentation")
                                     .NewClass(3, "NxTypeMask")
                                     .Mask(0, 0, 0, 0x8, 0)
                                     .I32(4)
                                     .I32(0)
                                     .U32(0)
                                     .U32(0)
                                     .U32(0)
                                     .U32(0)
                                     .I32(1)
                                     .ClassRef(1)
                                     .ClassRef(3)
                                     .Mask(0, 0, 0, 0x8, 0)
                                     .I32(4)
                                     .I32(1)
                                     .U32(2)
                                     .U32(6)
                                     .U32(0)
                                     .U32(0)
                                     .I32(2);
    // The count of 2 is stored as 16 bits ahead of the entries. The second entry refers back to
    // both classes by index, 1 and 3, and does not repeat their names.
    EXPECT_EQ(out.GetBuffer(), golden.Get());

    NxPublicAccessRepresentationList loaded;
    NxArchive in(out.GetBuffer());
    loaded.Serialize(in);
    ASSERT_EQ(loaded.GetCount(), 2u);
    // The second entry is the telling one: it was read through class references, and its write
    // flag, view and bit are all non-zero.
    EXPECT_TRUE(loaded.GetAt(1)->IsEqual(*list.GetAt(1)));

    const auto copy = list.Copy();
    ASSERT_EQ(copy->GetCount(), 2u);
    // Different addresses with equal content: Copy clones the entries, so both lists can own and
    // delete their own.
    EXPECT_NE(copy->GetAt(0), list.GetAt(0));
    EXPECT_TRUE(copy->GetAt(0)->IsEqual(*list.GetAt(0)));
    // GetFirst and GetNext share a position kept in the list. GetFirst sets it, each GetNext moves
    // on by one, and a null pointer marks the end.
    EXPECT_EQ(copy->GetFirst(), copy->GetAt(0));
    EXPECT_EQ(copy->GetNext(), copy->GetAt(1));
    EXPECT_EQ(copy->GetNext(), nullptr);
    list.DeleteAll();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(PublicAccessRepresentationList, CountBeyondTheDataIsAnArchiveError) {
    // The header promises 500 entries but no bytes follow. Reading must end in an exception, not
    // in a partly filled list that looks valid.
    const NxGoldenBytes bytes = NxGoldenBytes().I32(1).U16(500);
    NxPublicAccessRepresentationList list;
    NxArchive in(bytes.Get());
    EXPECT_THROW(list.Serialize(in), NxArchiveException);
}

// ---- Export columns ----

TEST(PublicAccessRepresentation, ExportColumns) {
    // The first columns are the number, a 1, the write flag and the view. An integer owner then
    // has one column, the bit for view 2 and otherwise -1. A table owner has two: -1, -1 for view
    // 0, start and end for view 1, the start twice for view 2, and start then bit for view 3. So
    // start 6 and end 9 with view 2 export "6, 6", ignoring the 9.
    const struct {
        const char* what;
        std::unique_ptr<NxPublicAccessRepresentation> representation;
        const char* columns;
    } cases[] = {
        {"32-bit whole, read only", Representation(1, 0x8, 4, /*writable=*/0, 0), ", 1, 1, 0, 0, -1"},
        {"32-bit boolean, writable", Representation(2, 0x8, 4, /*writable=*/1, 1), ", 2, 1, 1, 1, -1"},
        {"32-bit bit 3", Representation(3, 0x8, 4, /*writable=*/0, 2, 3), ", 3, 1, 0, 2, 3"},
        {"64-bit bit 40", Representation(1, 0x4000, 4, /*writable=*/1, 2, 40), ", 1, 1, 1, 2, 40"},
        {"table, all elements", Representation(1, 0x200, 4, /*writable=*/0, 0), ", 1, 1, 0, 0, -1, -1"},
        {"table, range", Representation(1, 0x100, 4, /*writable=*/1, 1, 0, 2, 5), ", 1, 1, 1, 1, 2, 5"},
        {"table, one element", Representation(1, 0x800, 4, /*writable=*/0, 2, 0, 6, 9), ", 1, 1, 0, 2, 6, 6"},
        {"table, one bit of an element", Representation(1, 0x10000, 4, /*writable=*/0, 3, 7, 6, 0),
         ", 1, 1, 0, 3, 6, 7"},
    };
    for (const auto& c : cases) {
        // A new string per row, so the leading comma in the expected text comes from this call:
        // the columns are built to be attached to an existing line.
        NxLumenString out;
        c.representation->FormatExportFields(out);
        EXPECT_EQ(out, c.columns) << c.what;
    }
}

TEST(PublicAccessRepresentation, IntegerExportAppendsItsRepresentationsColumns) {
    TestApp app;
    NxIntegerVariable count(5, /*isGlobal=*/true, 0, 1);
    count.SetName("Count");
    count.SetId(4);
    NxLumenString out;
    count.FormatExportFields(out);
    EXPECT_EQ(out, "ON_RUN, 5") << "no strategy document";

    auto list = std::make_unique<NxPublicAccessRepresentationList>();
    list->AddTail(Representation(1, 0x8, 4, /*writable=*/0, 0));
    list->AddTail(Representation(2, 0x4000, 4, /*writable=*/0, 0)); // another kind
    list->AddTail(Representation(3, 0x8, 4, /*writable=*/1, 2, 7));
    // The document takes ownership of the list, so the local pointer is null from here on.
    app.OpenStrategy().SetPublicAccessList(std::move(list));
    count.FormatExportFields(out);
    // The string is reused but the result starts again at ON_RUN, so the variable's export
    // replaces the old text. Entries 1 and 3 add their columns; entry 2 has the same id but
    // another mask and is left out.
    EXPECT_EQ(out, "ON_RUN, 5, 1, 1, 0, 0, -1, 3, 1, 1, 2, 7");

    NxInteger64Variable big(-1);
    big.SetId(4);
    // This variable also has id 4, but its kind matches mask 0x4000, so it picks up exactly the
    // entry that the 32-bit variable skipped.
    big.FormatExportFields(out);
    EXPECT_EQ(out, "ON_DOWNLOAD, -1, 2, 1, 0, 0, -1");
}

// ---- Numbering ----

class Numbering : public ::testing::Test {
protected:
    // Installs item lists for the strategy scope with id -1 up front, because AddOwner and
    // LastNumberOf address that same scope and id.
    Numbering() {
        m_app.GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    }
    // Stores an owner with a given counter. A lastNumber of 0 means leaving the counter at its
    // initial value, since the setter refuses 0. The function must return void for ASSERT_EQ to
    // compile, and a failed assertion leaves only this helper, not the calling test.
    void AddOwner(NxLumenVariable& owner, int id, uint32_t lastNumber) {
        owner.SetName("V" + std::to_string(id));
        owner.SetId(id);
        if (lastNumber)
            owner.SetLastRepresentationNumber(lastNumber);
        ASSERT_EQ(m_app.GetDataDude().AddItem(owner, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }
    // Reads the counter back through the data store, not from the test's local variable, so it
    // shows what renumbering stored. An item that is not found or is no variable gives 0xDEAD,
    // which can't be mistaken for a counter of 0.
    uint32_t LastNumberOf(int id, uint32_t word3) {
        std::unique_ptr<NxLumenItem> copy;
        m_app.GetDataDude().FindItemById(copy, id, W3(word3), NxScopeStrategy, -1);
        const auto* variable = dynamic_cast<const NxLumenVariable*>(copy.get());
        return variable ? variable->GetLastRepresentationNumber() : 0xDEADu;
    }

    TestApp m_app;
};

// The counter holds the last number used, so the next one is 4 + 1 = 5. It is written to both
// objects; if the owner kept 4, the next entry would get 5 again.
TEST_F(Numbering, NewRepresentationTakesTheOwnersNextNumber) {
    NxIntegerVariable owner;
    owner.SetLastRepresentationNumber(4);
    NxPublicAccessRepresentation representation;
    EXPECT_EQ(NumberNewRepresentation(representation, owner), 5);
    EXPECT_EQ(representation.m_nRepresentationNumber, 5);
    EXPECT_EQ(owner.GetLastRepresentationNumber(), 5u);
}

// Entries are handled in list order against their owner's running counter. Owner 1 goes 4, 5, 7,
// 8: the numbered entry 7 lifts the counter, so the entry after it gets 8, not 6. Owner 2 counts
// separately and goes 0, 1, 3.
TEST_F(Numbering, RepairRaisesAndHandsOutNumbers) {
    NxIntegerVariable a;
    AddOwner(a, 1, 4);
    NxInteger64Variable b;
    AddOwner(b, 2, 0);
    NxPublicAccessRepresentationList list;
    list.AddTail(Representation(0, 0x8, 1, /*writable=*/0, 0));     // gets 5
    list.AddTail(Representation(7, 0x8, 1, /*writable=*/0, 1));     // raises the owner to 7
    list.AddTail(Representation(0, 0x8, 1, /*writable=*/0, 2));     // gets 8
    list.AddTail(Representation(-1, 0x4000, 2, /*writable=*/0, 0)); // default number: unnumbered, gets 1
    list.AddTail(Representation(3, 0x4000, 2, /*writable=*/0, 0));  // raises b to 3
    list.AddTail(Representation(0, 0x8, 99, /*writable=*/0, 0));    // no owner: skipped
    CStrategyDoc& document = m_app.OpenStrategy();

    // The result counts only the numbers handed out, here 5, 8 and 1. The two raised counters and
    // the entry without an owner don't add to it.
    EXPECT_EQ(RenumberPublicAccessRepresentations(list, m_app.GetDataDude(), &document), 3);
    std::vector<int32_t> numbers;
    for (size_t i = 0; i < list.GetCount(); ++i)
        numbers.push_back(list.GetAt(i)->m_nRepresentationNumber);
    // The last entry stays at 0, because without an owner there is no counter to take a number
    // from.
    EXPECT_EQ(numbers, (std::vector<int32_t>{5, 7, 8, 1, 3, 0}));
    EXPECT_EQ(LastNumberOf(1, 0x8), 8u);
    EXPECT_EQ(LastNumberOf(2, 0x4000), 3u);
    // Handing out numbers changes the list, so the document is marked as modified and as needing a
    // compile.
    EXPECT_EQ(document.IsModified(), 1);
    EXPECT_EQ(document.GetNeedsCompile(), 1);
}

// Shows that there is no first sweep for the highest number: the open entries get 3 and 4 from the
// counter 2, and only then does the 5 raise it. Taking the maximum first would have given 6 and 7.
TEST_F(Numbering, TwoUnnumberedAndOneNumberedEntry) {
    NxIntegerVariable owner;
    AddOwner(owner, 1, 2);
    NxPublicAccessRepresentationList list;
    list.AddTail(Representation(0, 0x8, 1, /*writable=*/0, 0));
    list.AddTail(Representation(0, 0x8, 1, /*writable=*/0, 1));
    list.AddTail(Representation(5, 0x8, 1, /*writable=*/0, 2, 1));
    CStrategyDoc& document = m_app.OpenStrategy();
    EXPECT_EQ(RenumberPublicAccessRepresentations(list, m_app.GetDataDude(), &document), 2);
    EXPECT_EQ(list.GetAt(0)->m_nRepresentationNumber, 3);
    EXPECT_EQ(list.GetAt(1)->m_nRepresentationNumber, 4);
    EXPECT_EQ(list.GetAt(2)->m_nRepresentationNumber, 5);
    EXPECT_EQ(LastNumberOf(1, 0x8), 5u);
}

// The stored counter does rise from 0 to 7, but no entry gets a new number. The result is
// therefore 0 and both document flags stay clear.
TEST_F(Numbering, RaisingAloneDoesNotMarkTheDocument) {
    NxIntegerVariable owner;
    AddOwner(owner, 1, 0);
    NxPublicAccessRepresentationList list;
    list.AddTail(Representation(7, 0x8, 1, /*writable=*/0, 0));
    list.AddTail(Representation(2, 0x8, 1, /*writable=*/0, 1)); // below the last number: nothing changes
    CStrategyDoc& document = m_app.OpenStrategy();
    EXPECT_EQ(RenumberPublicAccessRepresentations(list, m_app.GetDataDude(), &document), 0);
    EXPECT_EQ(list.GetAt(0)->m_nRepresentationNumber, 7);
    EXPECT_EQ(list.GetAt(1)->m_nRepresentationNumber, 2);
    EXPECT_EQ(LastNumberOf(1, 0x8), 7u);
    EXPECT_EQ(document.IsModified(), 0);
    EXPECT_EQ(document.GetNeedsCompile(), 0);
}

// A refused 0 returns false and leaves the counter alone, on a fresh variable as well as after 3
// was set, so numbering can't be restarted this way and hand out used numbers again.
TEST(RepresentationCounter, ZeroIsRefused) {
    NxIntegerVariable variable;
    EXPECT_FALSE(variable.SetLastRepresentationNumber(0));
    EXPECT_TRUE(variable.SetLastRepresentationNumber(3));
    EXPECT_FALSE(variable.SetLastRepresentationNumber(0));
    EXPECT_EQ(variable.GetLastRepresentationNumber(), 3u);
    // The copy constructor has to carry the counter along; a copy starting afresh would give out
    // numbers already in use.
    const NxIntegerVariable copy(variable);
    EXPECT_EQ(copy.GetLastRepresentationNumber(), 3u);
}

} // namespace
