// What the tables and pointers show outside the controller code: public tag names, the
// variables CSV columns, database report rows, detail blocks, equality, the setters' rules and
// the invalid-initializer messages.

#include "definitions/NxTypeMaskNames.h"
#include "TableTestSupport.h"

#include "core/BatchMessageService.h"
#include "core/NxPlainTextReport.h"
#include "database/NxDataDude.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Table.h"
#include "items/NxIntegerTable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "items/NxStringTable.h"

#include <gtest/gtest.h>

#include <functional>

using namespace items_test;

namespace {

// An application with a strategy scope holding the float variable "F", and a strategy
// document.
class TableTexts : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture. The target must be present for pointers with
    // kFloatVariableId to resolve to "F", and the open strategy document holds the public access
    // list that the export test fills.
    void SetUp() override {
        AddPointerTarget(m_app);
        m_app.OpenStrategy();
    }

    // Formats one row into a plain text report of its own, so rows of different items cannot run
    // together.
    std::string Report(const NxLumenVariable& item, int withDescription) {
        NxPlainTextReport report;
        item.FormatDatabaseReportLine(report, withDescription);
        return report.GetText();
    }

    // Collects what the items emit besides their return values: public tag names and messages.
    // GoogleTest builds a new fixture for each test, so counts start from zero.
    TestApp m_app;
};

// ---- Public tag names ----

TEST_F(TableTexts, PublicTagNamesFollowTheTableForms) {
    std::string sink;
    // A writer over a string counts as open, in contrast to the default-constructed one used at
    // the end. The names are checked through the application, not through this string.
    NxTextFileWriter file(&sink);
    auto floats = Named(std::make_unique<NxFloatTable>(), "T", 8);
    auto integers = Named(std::make_unique<NxIntegerTable>(), "T", 8);
    auto wide = Named(std::make_unique<NxInteger64Table>(), "W", 8);
    auto strings = Named(std::make_unique<NxStringTable>(), "S", 4);
    auto parameter = Named(std::make_unique<NxFloatTable>(false, 3, 3, -5), "P", 8);
    parameter->SetId(-2);

    // The arguments after the pass number 8 decide the name. An end index of -1 means one element
    // and adds "e" to the prefix; a bit number of 0 or more adds "bp" and the bit at the end;
    // writable adds ".rw". So start 2, end -1, bit 4, not writable on an integer table gives
    // "i32tebp.T[2].4", and start 0, end 7, writable on a float table gives "f32t.T[0-7].rw".
    const std::pair<std::function<int()>, const char*> cases[] = {
        {[&] { return floats->AddPublicTagName(file, 8, /*writable=*/1, 0, 7); }, "f32t.T[0-7].rw"},
        {[&] { return floats->AddPublicTagName(file, 8, /*writable=*/0, 3, -1); }, "f32te.T[3]"},
        {[&] { return integers->AddPublicTagName(file, 8, /*writable=*/0, 2, -1, 4); }, "i32tebp.T[2].4"},
        {[&] { return integers->AddPublicTagName(file, 8, /*writable=*/1, 5, -1, -1); }, "i32te.T[5].rw"},
        {[&] { return wide->AddPublicTagName(file, 8, /*writable=*/1, 1, 2, -1); }, "i64t.W[1-2].rw"},
        {[&] { return wide->AddPublicTagName(file, 8, /*writable=*/0, 0, -1, 63); }, "i64tebp.W[0].63"},
        {[&] { return strings->AddPublicTagName(file, 8, /*writable=*/1, 0, 3); }, "st.S[0-3].rw"},
        {[&] { return strings->AddPublicTagName(file, 8, /*writable=*/0, 2, -1); }, "stte.S[2]"},
        // Another pass, or a subroutine parameter, adds nothing.
        {[&] { return floats->AddPublicTagName(file, 7, /*writable=*/1, 0, 7); }, nullptr},
        {[&] { return parameter->AddPublicTagName(file, 8, /*writable=*/1, 0, 7); }, nullptr},
    };
    std::vector<NxLumenString> expected;
    for (const auto& [add, name] : cases) {
        // The answer 1 is also expected from the two rows that add nothing, so it means that the
        // file was usable and not that a name was added.
        EXPECT_EQ(add(), 1);
        if (name)
            expected.emplace_back(name);
    }
    // Compares the whole list in order, which also proves that the two rows without a name left
    // nothing behind.
    EXPECT_EQ(m_app.GetPublicTags(), expected);
    EXPECT_EQ(m_app.GetLongestPublicTag(), 15); // "i64tebp.W[0].63"

    // A file that is not open answers 0 and adds nothing, even for a subroutine parameter.
    NxTextFileWriter closed;
    EXPECT_EQ(floats->AddPublicTagName(closed, 8, 1, 0, 7), 0);
    EXPECT_EQ(integers->AddPublicTagName(closed, 8, 0, 2, -1, 4), 0);
    EXPECT_EQ(wide->AddPublicTagName(closed, 8, 0, 2, -1, -1), 0);
    EXPECT_EQ(strings->AddPublicTagName(closed, 8, 0, 2, -1), 0);
    EXPECT_EQ(parameter->AddPublicTagName(closed, 8, 1, 0, 7), 0);
    EXPECT_EQ(m_app.GetPublicTags(), expected);
}

TEST_F(TableTexts, RepresentationsOfTheListGiveTheViewsArguments) {
    struct View {
        uint32_t word3;
        int ownerId;
        int writable;
        uint32_t view;
        uint32_t start;
        uint32_t end;
        uint32_t bit;
    };
    // The fourth number picks the form: 0 the whole table, 1 a range, 2 one element, 3 a bit.
    // Numbers a form does not need are ignored: the whole table of 10 elements gives [0-9]
    // although start and end are 0, and the element view with end 99 gives just [6].
    const View views[] = {
        {0x200, 1, 1, 0, 0, 0, 0},  // the whole float table
        {0x200, 1, 0, 3, 2, 0, 5},  // a bit view of a float table publishes nothing
        {0x200, 2, 0, 2, 1, 0, 0},  // another owner
        {0x100, 1, 0, 2, 1, 0, 0},  // another kind
        {0x200, 1, 0, 1, 2, 4, 0},  // a range
        {0x200, 1, 1, 2, 6, 99, 0}, // one element
        {0x100, 1, 0, 3, 6, 0, 9},  // a bit of an integer table's element
    };
    NxPublicAccessRepresentationList list;
    for (const View& v : views) {
        auto entry = std::make_unique<NxPublicAccessRepresentation>();
        // An entry belongs to a table when both the mask and the owner id match. Ids alone are not
        // enough, because tables of different kinds can share one.
        entry->m_OwnerTypeMask = W3(v.word3);
        entry->m_IdOfOwner = v.ownerId;
        entry->m_bWriteCapability = v.writable;
        entry->m_dwRepresentAsSetting = v.view;
        entry->m_dwStartIndex = v.start;
        entry->m_dwEndIndex = v.end;
        entry->m_dwBitPosition = v.bit;
        list.AddTail(std::move(entry));
    }
    std::string sink;
    NxTextFileWriter file(&sink);
    // Both tables have id 1 and get the same list, so the mask alone separates their entries.
    // Names come out in list order, first for the float table and then for the integer table.
    EXPECT_EQ(Named(std::make_unique<NxFloatTable>(), "T", 10)->AddPublicTagNames(file, 8, list), 1);
    EXPECT_EQ(Named(std::make_unique<NxIntegerTable>(), "I", 10)->AddPublicTagNames(file, 8, list), 1);
    const std::vector<NxLumenString> expected = {"f32t.T[0-9].rw", "f32t.T[2-4]", "f32te.T[6].rw",
                                                 "i32te.I[1]", "i32tebp.I[6].9"};
    EXPECT_EQ(m_app.GetPublicTags(), expected);
}

// ---- Export columns ----

TEST_F(TableTexts, ExportColumnsOfEachKind) {
    auto list = std::make_unique<NxPublicAccessRepresentationList>();
    auto entry = std::make_unique<NxPublicAccessRepresentation>();
    entry->m_nRepresentationNumber = 1;
    // Matches a float table with id 1. The other tables in this test carry the same id with
    // different masks, so only the float row is expected to have further columns behind its
    // length.
    entry->m_OwnerTypeMask = W3(0x200);
    entry->m_IdOfOwner = 1;
    entry->m_bWriteCapability = 1;
    list->AddTail(std::move(entry));
    // The export takes no list as an argument; it finds this one through the strategy document.
    // The document now owns the list, and the local pointer is empty.
    m_app.GetStrategyDoc()->SetPublicAccessList(std::move(list));

    const std::pair<std::function<std::unique_ptr<NxLumenVariable>()>, const char*> cases[] = {
        {[] {
             auto table = Named(std::make_unique<NxFloatTable>(), "T", 10);
             table->SetInitializeValue(1.5f);
             return table;
         },
         "ON_DOWNLOAD, 1.5, 10, 1, 1, 1, 0, -1, -1"},
        {[] {
             // The constructor flags choose the first column: (true, 0, 1) gives ON_RUN, (true, 1,
             // 4) gives PERSISTENT, and a default table gives ON_DOWNLOAD. The value column shows
             // the typed "0xFF", not 255.
             auto table = Named(std::make_unique<NxIntegerTable>(true, 0, 1), "T", 5);
             table->SetInitializeValue(255, "0xFF");
             return table;
         },
         "ON_RUN, 0xFF, 5"},
        {[] {
             auto table = Named(std::make_unique<NxInteger64Table>(true, 1, 4), "T", 2);
             table->SetInitializeValue(-1);
             return table;
         },
         "PERSISTENT, -1, 2"},
        {[] {
             auto table = Named(std::make_unique<NxStringTable>(), "S", 4);
             // The width is a column of its own, between the quoted text and the number of
             // elements.
             table->SetMaxStringLength(16);
             table->SetInitializeValue(Bytes("abc"));
             return table;
         },
         "ON_DOWNLOAD, \"abc\", 16, 4"},
        {[] { return Named(std::make_unique<NxPointerTable>(-1, 0, -1, W3(0x10), true, 1, 4), "T", 5); },
         "PERSISTENT, 5"},
    };
    for (const auto& [make, expected] : cases) {
        NxLumenString out;
        make()->FormatExportFields(out);
        EXPECT_EQ(out, expected);
    }

    // The pointer names its target, or NULL for one that is missing (without a message).
    const NxPointerVariable pointer(kFloatVariableId, 0, -1, W3(0x80000010));
    // The pointed-to kind is the pointer's mask without its top bit, 0x10 out of 0x80000010. The
    // expected text comes from the shared name function, so renaming a kind does not break this
    // test.
    const NxLumenString kinds = GetTypeName(W3(0x10), /*pointerPrefix=*/0);
    NxLumenString out;
    pointer.FormatExportFields(out);
    EXPECT_EQ(out, "ON_DOWNLOAD, " + kinds + ", F");
    // The same string is used again without clearing, so the call must replace its content and not
    // append to it.
    NxPointerVariable(99, 0, -1, W3(0x80000010)).FormatExportFields(out);
    EXPECT_EQ(out, "ON_DOWNLOAD, " + kinds + ", NULL");
    // A missing target is silent in the export, unlike in GetInitializeValueText and the report
    // row, which raise a message for it.
    EXPECT_EQ(m_app.Messages().Count(), 0u);
}

// ---- Database report rows ----

TEST_F(TableTexts, ReportRowsKeepTheirColumns) {
    // The name column is 50 characters wide: "T" and 49 spaces.
    const std::string name50 = "T" + std::string(49, ' ');
    auto floats = Named(std::make_unique<NxFloatTable>(), "T", 10);
    // The reference count is the last column. This row has 2 and the others 0, so a fixed 0 in the
    // formatter would be noticed.
    floats->SetRefCount(2);
    auto integers = Named(std::make_unique<NxIntegerTable>(true, 0, 1), "T", 10);
    auto wide = Named(std::make_unique<NxInteger64Table>(true, 1, 4), "T", 10);
    // Flags that match none of the three initialization forms leave that column blank, but its
    // width stays, so the count keeps its position.
    auto other = Named(std::make_unique<NxFloatTable>(false, 2, 2), "T", 10);
    auto strings = Named(std::make_unique<NxStringTable>(), "T", 4);
    // String rows have no type word: the width 16 takes its place before the length 4.
    strings->SetMaxStringLength(16);
    auto pointers = Named(std::make_unique<NxPointerTable>(), "T", 5);
    auto pointer = Named(std::make_unique<NxPointerVariable>(kFloatVariableId, 0, -1, W3(0x80000010)), "T");

    // The spacing differs slightly from kind to kind and is part of what is checked, so the
    // expected rows must not be tidied to line up.
    const std::pair<const NxLumenVariable*, std::string> cases[] = {
        {floats.get(), name50 + " FLOAT       10 DWNLD      2\r\n"},
        {integers.get(), name50 + " INT         10 RUN        0\r\n"},
        {wide.get(), name50 + " INT 64      10 PERST      0\r\n"},
        {other.get(), name50 + " FLOAT       10            0\r\n"},
        {strings.get(), name50 + "    16       4  DWNLD      0\r\n"},
        {pointers.get(), name50 + " PTR          5 DWNLD       0\r\n"},
        {pointer.get(), name50 + " PTR    DWNLD          F      0\r\n"},
    };
    for (const auto& [item, expected] : cases)
        EXPECT_EQ(Report(*item, 0), expected);

    // The description block: a blank description gives one line break.
    floats->SetDescription(" ");
    EXPECT_EQ(Report(*floats, 1), name50 + " FLOAT       10 DWNLD      2\r\n\r\n");
    // A real description gets a line of its own behind a tab, followed by an empty line.
    floats->SetDescription("Pump speeds");
    EXPECT_EQ(Report(*floats, 1), name50 + " FLOAT       10 DWNLD      2\r\n\tPump speeds\r\n\r\n");
}

// ---- Detail blocks ----

TEST_F(TableTexts, DetailsShowTheLengthAndWidthAfterTheType) {
    const NxFloatTable empty;
    NxLumenString out;
    empty.PrintDetails(out, "");
    // The expected piece reaches from the length line into the scope line, so it also proves that
    // a float table prints no width line. A length of 0 is shown as "Unknown".
    EXPECT_NE(out.find("\nMAX LENGTH:      Unknown\nSCOPE:"), std::string::npos) << out;

    NxStringTable strings;
    strings.SetNumberOfElements(4);
    strings.SetMaxStringLength(16);
    strings.PrintDetails(out, "");
    EXPECT_NE(out.find("\nMAX LENGTH:      4\nMAX WIDTH:        16\nSCOPE:"), std::string::npos) << out;
    // A width of 0 is treated like a length of 0 and shown as "Unknown".
    strings.SetMaxStringLength(0);
    strings.PrintDetails(out, "");
    EXPECT_NE(out.find("\nMAX WIDTH:        Unknown\n"), std::string::npos) << out;
}

// ---- Equality ----

template <class T>
std::unique_ptr<T> WithRecordWord(const T& table, size_t recordSize, size_t offset, uint8_t value) {
    // Writes the table to a record, replaces a single byte at the given offset and loads a new
    // table from the result. This reaches the debugger index and the init-all flag by their record
    // offsets, with the other bytes unchanged.
    std::vector<uint8_t> record(recordSize, 0);
    table.ToRecord(record);
    record[offset] = value;
    return std::make_unique<T>(std::span<const uint8_t>(record));
}

TEST_F(TableTexts, EqualityComparesTheFieldsEachKindNames) {
    NxFloatTable floats;
    floats.SetNumberOfElements(4);
    // The variants start as copies and change one thing, so a difference in the result can come
    // only from that field.
    NxFloatTable longer = floats;
    longer.SetNumberOfElements(5);
    NxFloatTable otherValue = floats;
    otherValue.SetInitializeValue(2.0f);
    NxIntegerTable integers;
    integers.SetInitializeValue(255, "0xFF");
    NxIntegerTable lowerCase = integers;
    // The number is 255 in both tables; just the letter case of the typed text differs, and that
    // is enough to make them unequal.
    lowerCase.SetInitializeValue(255, "0xff");
    NxStringTable strings;
    strings.SetMaxStringLength(8);
    NxStringTable otherText = strings;
    otherText.SetInitializeValue(Bytes("zz"));
    NxStringTable wider = strings;
    wider.SetMaxStringLength(9);
    NxPointerTable pointers(-1, 0, -1, W3(0x10));
    // Differs from the other pointer table in all three initializer numbers and in the kinds, and
    // still counts as equal.
    NxPointerTable otherTarget(4, 2, 3, W3(0x8));
    NxPointerVariable pointer(1, 0, -1, W3(0x80000010));
    // Differs only in the second number, the scope. Pointer variables do compare it, in contrast
    // to pointer tables.
    NxPointerVariable otherScope(1, 2, -1, W3(0x80000010));
    const auto otherIndex =
        WithRecordWord(floats, NxFloatTable::kRecordSize, NxLumenTable::kRecordDebuggerIndexOffset, 9);
    const auto flagClear =
        WithRecordWord(floats, NxFloatTable::kRecordSize, NxLumenTable::kRecordInitAllOffset, 0);

    // The rows expecting true list fields that the comparison leaves out: debugger index, init-all
    // flag, a string table's initial text, and a pointer table's target and kinds. Two tables
    // reported as equal may therefore still write different records, so equality must not be taken
    // to mean identical data.
    const std::tuple<const char*, const NxLumenVariable*, const NxLumenVariable*, bool> cases[] = {
        {"debugger index", &floats, otherIndex.get(), true},
        {"init-all flag", &floats, flagClear.get(), true},
        {"length", &floats, &longer, false},
        {"float value", &floats, &otherValue, false},
        {"typed text, case-sensitive", &integers, &lowerCase, false},
        {"string initial values", &strings, &otherText, true},
        {"string widths", &strings, &wider, false},
        {"pointer table triple and kinds", &pointers, &otherTarget, true},
        {"pointer initializer scope", &pointer, &otherScope, false},
        {"kinds of one name", &floats, &integers, false},
    };
    for (const auto& [what, a, b, equal] : cases)
        EXPECT_EQ(a->IsEqualTo(*b), equal) << what;
}

// ---- Setters ----

TEST_F(TableTexts, StringTableValueFollowsTheWidthAndRefusesUnsafeText) {
    NxStringTable table;
    table.SetMaxStringLength(3);
    // Text longer than the width is cut and still accepted: "abcdef" with width 3 is stored as
    // "abc".
    EXPECT_TRUE(table.SetInitializeValue(Bytes("abcdef")));
    EXPECT_EQ(table.GetInitializeValueString(), "abc");

    table.SetMaxStringLength(2); // the value stays until it is set again
    EXPECT_EQ(table.GetInitializeValueString(), "abc");

    // The width is 2 here, and each bad character lies within it. A refusal returns false and
    // leaves the old value whole.
    for (std::string_view unsafe :
         {std::string_view("a\""), std::string_view("a\n"), std::string_view("\x7F")}) {
        EXPECT_FALSE(table.SetInitializeValue(Bytes(unsafe))) << unsafe;
        EXPECT_EQ(table.GetInitializeValueString(), "abc");
    }
    // A quote beyond the width is never stored, so it does not count.
    EXPECT_TRUE(table.SetInitializeValue(Bytes("xy\"")));
    EXPECT_EQ(table.GetInitializeValueString(), "xy");

    EXPECT_TRUE(table.SetInitializeValue(NxVintraString())); // empty: nothing changes
    EXPECT_EQ(table.GetInitializeValueString(), "xy");
    table.SetMaxStringLength(0);
    // With width 0 the call answers true but stores nothing, so true means "not refused" and not
    // "value changed".
    EXPECT_TRUE(table.SetInitializeValue(Bytes("new")));
    EXPECT_EQ(table.GetInitializeValueString(), "xy");
}

// The setter without a text argument must refresh the text as well, or an older typed text would
// stay beside a new number.
TEST_F(TableTexts, IntegerTablesTextFollowsTheValueWhenNoneIsTyped) {
    NxIntegerTable integers;
    integers.SetInitializeValue(-7);
    EXPECT_EQ(integers.GetInitializeValueText(), "-7");
    NxInteger64Table wide;
    // The lowest 64-bit value cannot be written directly, because the minus sign is applied to a
    // literal that is itself too large; hence the subtraction of 1. Its text shows that the
    // conversion does not negate the number first.
    wide.SetInitializeValue(-9223372036854775807LL - 1);
    EXPECT_EQ(wide.GetInitializeValueText(), "-9223372036854775808");
}

// ---- Invalid initializers ----

TEST_F(TableTexts, InitialValueTextOfPointersNamesTheTarget) {
    // The preset word shows whether a call wrote to the string. Here it must be replaced at the
    // first call.
    NxLumenString text = "unchanged";
    NxPointerVariable(kFloatVariableId, 0, -1, W3(0x80000010)).GetInitializeValueText(text);
    EXPECT_EQ(text, "F");
    // Id -1 means that no target was chosen, which is valid and reads "NULL". An id that is set
    // but not found is an error and is handled in the next test.
    NxPointerVariable(-1, 0, -1, W3(0x80000010)).GetInitializeValueText(text);
    EXPECT_EQ(text, "NULL");
    NxPointerTable(kFloatVariableId, 0, -1, W3(0x10)).GetInitializeValueText(text);
    EXPECT_EQ(text, "F");
    // A chart variable's target that is not in the chart scope is looked for in the strategy.
    NxPointerVariable(kFloatVariableId, 2, 4, W3(0x80000010)).GetInitializeValueText(text);
    EXPECT_EQ(text, "F");
    // The fallback from chart to strategy must not leave a message behind for the failed first
    // lookup.
    EXPECT_EQ(m_app.Messages().Count(), 0u);
}

TEST_F(TableTexts, InvalidInitializerIsReportedAndTheReportGoesOn) {
    // Nothing has id 99, so both pointers name a target that cannot be found.
    auto pointer = Named(std::make_unique<NxPointerVariable>(99, 0, -1, W3(0x80000010)), "P");
    auto table = Named(std::make_unique<NxPointerTable>(99, 0, -1, W3(0x10)), "T", 3);

    NxLumenString text = "unchanged";
    pointer->GetInitializeValueText(text);
    // On failure the caller's string is left alone, so callers must set it beforehand if they
    // print it.
    EXPECT_EQ(text, "unchanged");
    table->GetInitializeValueText(text);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(m_app.Messages().Texts(),
              (std::vector<std::string>{"Invalid initializer for pointer P.",
                                        "Invalid initializer for pointer table T."}));

    // While the report is made the message is shown and the row is written without a value.
    m_app.Messages().Clear();
    // The value column is filled with spaces: 17 characters stand between DWNLD and the count, as
    // many as in a row showing "F".
    EXPECT_EQ(Report(*pointer, 0), "P" + std::string(49, ' ') + " PTR    DWNLD                 0\r\n");
    EXPECT_EQ(m_app.Messages().Texts(), std::vector<std::string>{"Invalid initializer for pointer P."});

    // A batch run records the message and never waits for an answer.
    BatchMessageService& batch = m_app.SetMessageService(std::make_unique<BatchMessageService>());
    NxPlainTextReport report;
    pointer->FormatDatabaseReportLine(report, /*withDescription=*/0);
    table->PrintDetails(text, "");
    // One message comes from the pointer's report row and one from the table's detail block.
    EXPECT_EQ(batch.MessageCount(), 2u);
    EXPECT_EQ(batch.LastMessage(), "Invalid initializer for pointer table T.");
    // The row begins with the name, which shows that it was written although the initializer was
    // invalid.
    EXPECT_EQ(report.GetText().substr(0, 1), "P");
}

} // namespace
