// Controller code of every pass of the table kinds, the pointer variable and the pointer table,
// as it lands on disk (CR LF).

#include "TableTestSupport.h"

#include "database/NxDataDude.h"
#include "fakes/NxTestRowName.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Table.h"
#include "items/NxIntegerTable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStringTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace items_test;

namespace {

// Compares the text that items write in the controller compile passes with the exact lines
// expected. Helper functions build the items, two of them by way of a record. The rows of
// kCodeCases feed ItemCode, which runs the passes and expects no message; the rows of kFailCases
// feed ItemCodeFailure, which runs one pass and expects a single message and no text. Both
// fixtures own a TestApp that is alive before an item is built. The last test covers a pointer
// parameter, whose output depends on the open subroutine.
constexpr int kSubroutineId = -5;

// A table as a tag database holding the init-all flag 0 gives it back: the system itself
// never clears the flag.
template <class T> std::unique_ptr<T> WithFlagClear(std::unique_ptr<T> table, size_t recordSize) {
    // The table fills the record itself, one byte is zeroed, and a second table is built from the
    // result. The caller therefore gets a new object holding only what the record carries, and the
    // table passed in is destroyed. recordSize has to be the kRecordSize of the same T.
    std::vector<uint8_t> record(recordSize, 0);
    table->ToRecord(record);
    record[NxLumenTable::kRecordInitAllOffset] = 0;
    return std::make_unique<T>(std::span<const uint8_t>(record));
}

std::unique_ptr<NxStringTable> StringTable(std::string_view text, int scope, int initKind) {
    auto table = Named(std::make_unique<NxStringTable>(true, scope, initKind), "S", 4);
    table->SetMaxStringLength(16);
    if (!text.empty()) {
        // The check is non-fatal because the ASSERT macros return void and do not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(
            table->SetInitializeValue(NxVintraString(text.data(), static_cast<uint16_t>(text.size()))));
    }
    return table;
}

// A string table whose text was never checked: read from a record.
std::unique_ptr<NxStringTable> StringTableFromRecord(std::string_view text, int initAll) {
    auto table = StringTable("", NxVariableScope::Global, NxInitKind::OnDownload);
    std::vector<uint8_t> record(NxStringTable::kRecordSize, 0);
    table->ToRecord(record);
    // Copying over the text field of the record goes around SetInitializeValue, which is how
    // quotes and line breaks get in. std::copy checks no bounds, so the text must fit behind
    // kRecordTextOffset.
    std::copy(text.begin(), text.end(), record.begin() + NxStringTable::kRecordTextOffset);
    record[NxLumenTable::kRecordInitAllOffset] = static_cast<uint8_t>(initAll);
    return std::make_unique<NxStringTable>(std::span<const uint8_t>(record));
}

std::unique_ptr<NxPointerVariable> FloatPointer(int initializerId, int scope, int initKind) {
    // The type mask decides the placeholder in the declaration: 0x80000010 gives nullFVAR, while
    // the row that passes 0x80000008 gets nullIVAR.
    return Named(
        std::make_unique<NxPointerVariable>(initializerId, 0, -1, W3(0x80000010), true, scope, initKind),
        "P");
}

std::unique_ptr<NxPointerTable> PointerTable(int scope, int initKind, uint32_t count = 5) {
    // The count also sets the initialising loop, which starts from count - 1: 5 elements give "4
    // FOR". With 0 elements that start would be -1, so the row for it expects no loop.
    return Named(std::make_unique<NxPointerTable>(-1, 0, -1, W3(0x10), true, scope, initKind), "T", count);
}

struct CodeCase {
    const char* what;
    // A function instead of a finished item, so that the item is built inside the test body, when
    // the fixture's TestApp exists, and not while the static array is initialised. It also gives
    // the two tests that share a row an item of their own.
    std::function<std::unique_ptr<NxLumenItem>()> make;
    // The output in pass order, with [n] before the text of pass n. A pass that writes nothing
    // leaves no mark, so an item that stays silent throughout gives an empty string.
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CodeCase; without it a failing row would be printed as raw bytes.
void PrintTo(const CodeCase& row, std::ostream* os) {
    *os << row.what;
}

class ItemCode : public ::testing::TestWithParam<CodeCase> {
protected:
    // The target has to be in place before make() runs and the passes look it up; the rows that
    // expect "^F MoveToPointer" depend on it.
    void SetUp() override { AddPointerTarget(m_app); }

    TestApp m_app;
};

TEST_P(ItemCode, WritesExactlyThePassLines) {
    std::unique_ptr<NxLumenItem> item = GetParam().make();
    EXPECT_EQ(AllPasses(*item), GetParam().expected);
    // The streamed part is evaluated only when the check fails, so Last() is not called on an
    // empty message list.
    EXPECT_EQ(m_app.Messages().Count(), 0u) << m_app.Messages().Last().text;
}

// The number before the table or pointer word combines the start kind and the security. On
// download it is 1073741824 (2^30), for a persistent item in pass 0 it is -2147483648 (bit 31 as a
// signed number), and on run it is the security alone, such as 255. Pass 7 repeats the declaration
// with the security alone. Initial values go to pass 5 on run and to pass 6 on download.
const CodeCase kCodeCases[] = {
    // Numeric tables.
    {"new float table on download", [] { return Named(std::make_unique<NxFloatTable>(), "T", 10); },
     "[2]10 1073741824 FTABLE }T\r\n[3]}T ,\r\n"
     "[6]: _TABLEINIT 0.0000000 0 -1 }T InitTable ;\r\n_TABLEINIT\r\nFORGET _TABLEINIT\r\n"
     "[7]10 0 FTABLE }T\r\n"},
    {"persistent float table: declaration in pass 0 only, no initial value",
     [] {
         // Changing the scope alone is enough to move the declaration from pass 2 to pass 0 and to
         // drop the pass 6 initialisation, although the start kind is not touched.
         auto table = Named(std::make_unique<NxFloatTable>(), "T", 10);
         table->SetScope(NxVariableScope::GlobalPersistent);
         return table;
     },
     "[0]10 -2147483648 FTABLE }T\r\n[3]}T ,\r\n[7]10 0 FTABLE }T\r\n"},
    {"float table on run, security 255",
     [] {
         auto table = Named(std::make_unique<NxFloatTable>(true, 0, NxInitKind::OnRun), "T", 4);
         table->SetInitializeValue(1.5f);
         table->SetSecurity(255);
         return table;
     },
     "[2]4 255 FTABLE }T\r\n[3]}T ,\r\n[5]1.5000000 0 -1 }T InitTable\r\n[7]4 255 FTABLE }T\r\n"},
    {"integer table typed in hexadecimal prints the number",
     [] {
         // The second argument is the text as typed. The output must come from the number, 255,
         // and not from "0xFF".
         auto table = Named(std::make_unique<NxIntegerTable>(), "T", 5);
         table->SetInitializeValue(255, "0xFF");
         return table;
     },
     "[2]5 1073741824 ITABLE }T\r\n[3]}T ,\r\n"
     "[6]: _TABLEINIT 255 0 -1 }T InitTable ;\r\n_TABLEINIT\r\nFORGET _TABLEINIT\r\n[7]5 0 ITABLE }T\r\n"},
    {"64-bit table on run marks its value with ..",
     [] {
         auto table = Named(std::make_unique<NxInteger64Table>(true, 0, NxInitKind::OnRun), "T", 3);
         table->SetInitializeValue(-5);
         table->SetSecurity(7);
         return table;
     },
     "[2]3 7 2ITABLE }T\r\n[3]}T ,\r\n[5]-5.. 0 -1 }T InitTable\r\n[7]3 7 2ITABLE }T\r\n"},
    {"subroutine-local table: pass 7 with the security byte alone",
     [] {
         // The table keeps its default start kind, yet the local scope wins: pass 2 prints 0 in
         // place of 1073741824 and pass 6 stays empty.
         auto table = Named(std::make_unique<NxIntegerTable>(), "T", 5);
         table->SetScope(NxVariableScope::Subroutine);
         return table;
     },
     "[2]5 0 ITABLE }T\r\n[3]}T ,\r\n[7]5 0 ITABLE }T\r\n"},
    {"a table that is a subroutine parameter writes nothing",
     [] {
         auto table = Named(std::make_unique<NxFloatTable>(false, 3, 3, kSubroutineId), "T", 5);
         table->SetId(-2);
         return table;
     },
     ""},
    // Only one initial value is stored: with the init-all flag clear it serves every element.
    {"integer table with the flag clear stores element by element",
     [] {
         // With 3 elements and the value 9 the single InitTable line becomes three stores, "9 0",
         // "9 1" and "9 2", and the _TABLEINIT wrapper disappears. The declaration in pass 2 is
         // unaffected by the flag.
         auto table = Named(std::make_unique<NxIntegerTable>(), "T", 3);
         table->SetInitializeValue(9);
         return WithFlagClear(std::move(table), NxIntegerTable::kRecordSize);
     },
     "[2]3 1073741824 ITABLE }T\r\n[3]}T ,\r\n[6]9 0 }T TABLE!\r\n9 1 }T TABLE!\r\n9 2 }T TABLE!\r\n"
     "[7]3 0 ITABLE }T\r\n"},
    {"64-bit table with the flag clear on run",
     [] {
         auto table = Named(std::make_unique<NxInteger64Table>(true, 0, NxInitKind::OnRun), "T", 2);
         // 4294967296 is 2^32, one more than 32 bits can hold, so a value cut to 32 bits would
         // show up as 0.
         table->SetInitializeValue(4294967296LL);
         return WithFlagClear(std::move(table), NxInteger64Table::kRecordSize);
     },
     "[2]2 0 2ITABLE }T\r\n[3]}T ,\r\n[5]4294967296.. 0 }T 2TABLE!\r\n4294967296.. 1 }T 2TABLE!\r\n"
     "[7]2 0 2ITABLE }T\r\n"},
    {"float table with the flag clear on run",
     [] {
         auto table = Named(std::make_unique<NxFloatTable>(true, 0, NxInitKind::OnRun), "T", 2);
         table->SetInitializeValue(1.5f);
         return WithFlagClear(std::move(table), NxFloatTable::kRecordSize);
     },
     "[2]2 0 FTABLE }T\r\n[3]}T ,\r\n[5]1.5000000 0 }T TABLE!\r\n1.5000000 1 }T TABLE!\r\n[7]2 0 FTABLE "
     "}T\r\n"},

    // String tables.
    {"new string table on download: the empty text quoted",
     [] { return StringTable("", NxVariableScope::Global, NxInitKind::OnDownload); },
     "[2]4 16 1073741824 $TABLE {S \r\n[3]{S ,\r\n"
     "[6]: _TABLEINIT\r\n\" \"\r\n 0 -1 {S Init$Table ;\r\n_TABLEINIT\r\nFORGET _TABLEINIT\r\n"
     "[7]4 16 0 $TABLE {S\r\n"},
    {"string table on run", [] { return StringTable("abc", NxVariableScope::Global, NxInitKind::OnRun); },
     "[2]4 16 0 $TABLE {S \r\n[3]{S ,\r\n[5] \" abc\"\r\n0 -1 {S Init$Table\r\n[7]4 16 0 $TABLE {S\r\n"},
    {"persistent string table",
     [] { return StringTable("abc", NxVariableScope::GlobalPersistent, NxInitKind::Persistent); },
     "[0]4 16 -2147483648 $TABLE {S \r\n[3]{S ,\r\n[7]4 16 0 $TABLE {S\r\n"},
    {"string table with the flag clear on run",
     [] {
         auto table = StringTable("ab", NxVariableScope::Global, NxInitKind::OnRun);
         // StringTable() makes 4 elements; 2 keep the expected text short while still showing that
         // the index advances and the text is repeated for each element.
         table->SetNumberOfElements(2);
         return WithFlagClear(std::move(table), NxStringTable::kRecordSize);
     },
     "[2]2 16 0 $TABLE {S \r\n[3]{S ,\r\n"
     "[5]\" ab\"\r\n 0 {S $TABLE@ $MOVE\r\n\" ab\"\r\n 1 {S $TABLE@ $MOVE\r\n[7]2 16 0 $TABLE {S\r\n"},
    {"string table with the flag clear on download: the raw text may hold a quote",
     [] {
         // In this form the text stands on a line of its own after $INN, without quotes around it,
         // so a quote inside does not end it. A line break still would, which is why the same form
         // appears among the failing rows.
         auto table = StringTableFromRecord("a\"b", 0);
         table->SetNumberOfElements(2);
         return table;
     },
     "[2]2 16 1073741824 $TABLE {S \r\n[3]{S ,\r\n"
     "[6] 0 {S $TABLE@ $INN\r\na\"b\r\n 1 {S $TABLE@ $INN\r\na\"b\r\n[7]2 16 0 $TABLE {S\r\n"},

    // Pointer variables.
    {"pointer to a float variable on download",
     [] { return FloatPointer(kFloatVariableId, 0, NxInitKind::OnDownload); },
     "[2]nullFVAR 1073741824 POINTER PTR_P\r\n[3]Ptr' PTR_P ,\r\n[6]^F MoveToPointer PTR_P\r\n"
     "[7]nullFVAR 0 POINTER PTR_P\r\n"},
    {"pointer without a target", [] { return FloatPointer(-1, 0, NxInitKind::OnDownload); },
     "[2]nullFVAR 1073741824 POINTER PTR_P\r\n[3]Ptr' PTR_P ,\r\n[6]0 MoveToPointer PTR_P\r\n"
     "[7]nullFVAR 0 POINTER PTR_P\r\n"},
    {"pointer whose target was deleted: the null pointer, no message",
     [] { return FloatPointer(99, 0, NxInitKind::OnDownload); },
     "[2]nullFVAR 1073741824 POINTER PTR_P\r\n[3]Ptr' PTR_P ,\r\n[6]0 MoveToPointer PTR_P\r\n"
     "[7]nullFVAR 0 POINTER PTR_P\r\n"},
    {"pointer whose target is of another kind: the null pointer",
     [] { return Named(std::make_unique<NxPointerVariable>(kFloatVariableId, 0, -1, W3(0x80000008)), "P"); },
     "[2]nullIVAR 1073741824 POINTER PTR_P\r\n[3]Ptr' PTR_P ,\r\n[6]0 MoveToPointer PTR_P\r\n"
     "[7]nullIVAR 0 POINTER PTR_P\r\n"},
    {"persistent pointer is declared in pass 0 and set again on every download",
     [] { return FloatPointer(kFloatVariableId, NxVariableScope::GlobalPersistent, NxInitKind::Persistent); },
     "[0]nullFVAR -2147483648 POINTER PTR_P\r\n[3]Ptr' PTR_P ,\r\n[6]^F MoveToPointer PTR_P\r\n"
     "[7]nullFVAR 0 POINTER PTR_P\r\n"},
    {"pointer on run", [] { return FloatPointer(kFloatVariableId, 0, NxInitKind::OnRun); },
     "[2]nullFVAR 0 POINTER PTR_P\r\n[3]Ptr' PTR_P ,\r\n[5]^F MoveToPointer PTR_P\r\n"
     "[7]nullFVAR 0 POINTER PTR_P\r\n"},
    {"pointer to analog units",
     [] {
         return Named(std::make_unique<NxPointerVariable>(-1, 0, -1, NxTypeMask(0, 0, 0x5008, 0x80000000, 0)),
                      "U");
     },
     "[2]nullABOARD 1073741824 POINTER PTR_U\r\n[3]Ptr' PTR_U ,\r\n[6]0 MoveToPointer PTR_U\r\n"
     "[7]nullABOARD 0 POINTER PTR_U\r\n"},

    // Pointer tables: every element starts at the null pointer.
    {"pointer table on download", [] { return PointerTable(0, NxInitKind::OnDownload); },
     "[2]5 1073741824 PTABLE PTBL_T\r\n[3]PTBL_T ,\r\n"
     "[6]: _TABLEINIT 4 FOR 0 I PTBL_T TABLE! NEXT ;\r\n_TABLEINIT\r\nFORGET _TABLEINIT\r\n"
     "[7]5 0 PTABLE PTBL_T\r\n"},
    {"pointer table on run", [] { return PointerTable(0, NxInitKind::OnRun); },
     "[2]5 0 PTABLE PTBL_T\r\n[3]PTBL_T ,\r\n[5]4 FOR 0 I PTBL_T TABLE! NEXT\r\n[7]5 0 PTABLE PTBL_T\r\n"},
    {"persistent pointer table",
     [] { return PointerTable(NxVariableScope::GlobalPersistent, NxInitKind::Persistent); },
     "[0]5 -2147483648 PTABLE PTBL_T\r\n[3]PTBL_T ,\r\n"
     "[6]: _TABLEINIT 4 FOR 0 I PTBL_T TABLE! NEXT ;\r\n_TABLEINIT\r\nFORGET _TABLEINIT\r\n"
     "[7]5 0 PTABLE PTBL_T\r\n"},
    {"pointer table with the flag clear initialises nothing",
     [] { return WithFlagClear(PointerTable(0, NxInitKind::OnDownload), NxPointerTable::kRecordSize); },
     "[2]5 1073741824 PTABLE PTBL_T\r\n[3]PTBL_T ,\r\n[7]5 0 PTABLE PTBL_T\r\n"},
    {"pointer table without elements has no loop to run",
     [] { return PointerTable(0, NxInitKind::OnDownload, 0); },
     "[2]0 1073741824 PTABLE PTBL_T\r\n[3]PTBL_T ,\r\n[7]0 0 PTABLE PTBL_T\r\n"},
};

// This also covers the TEST_P below it, because GoogleTest combines tests and parameters when it
// registers them, before the first test runs.
INSTANTIATE_TEST_SUITE_P(Cases, ItemCode, ::testing::ValuesIn(kCodeCases), NxTestRowName());

// A file that is not open stops the compile in every pass, before anything else is decided.
TEST_P(ItemCode, FileThatIsNotOpenAnswers0InEveryPass) {
    std::unique_ptr<NxLumenItem> item = GetParam().make();
    for (int pass = 0; pass <= 8; ++pass) {
        // The writer is never opened. The passes run from 0 to 8, so they include 1, 4 and 8,
        // where no row expects output, and the parameter table that writes nothing at all: a
        // closed file must give 0 there too, not the success of having nothing to do.
        NxTextFileWriter closed;
        EXPECT_EQ(item->WriteControllerCode(closed, pass), 0) << pass;
    }
}

// Items whose stored text or kinds cannot become controller code: the pass fails with a
// compile error and writes nothing.
struct FailCase {
    const char* what;
    std::function<std::unique_ptr<NxLumenItem>()> make;
    int pass;
    // Only a part of the message, so a row can pin the item's name or the reason without repeating
    // the full wording.
    const char* messagePart;
};

void PrintTo(const FailCase& row, std::ostream* os) {
    *os << row.what;
}

class ItemCodeFailure : public ::testing::TestWithParam<FailCase> {
protected:
    TestApp m_app;
};

TEST_P(ItemCodeFailure, StopsTheCompileWithAMessage) {
    std::unique_ptr<NxLumenItem> item = GetParam().make();
    const PassOutput output = RunPass(*item, GetParam().pass);
    EXPECT_EQ(output.result, 0);
    EXPECT_EQ(output.text, "");
    // A fatal check, since Last() below needs a message to read. Exactly one is expected, so a
    // pass may not report the same fault once per element.
    ASSERT_EQ(m_app.Messages().Count(), 1u);
    EXPECT_NE(m_app.Messages().Last().text.find(GetParam().messagePart), std::string::npos)
        << m_app.Messages().Last().text;
}

const FailCase kFailCases[] = {
    {"a quote in a quoted initial value", [] { return StringTableFromRecord("a\" B", 1); }, 6,
     "Compile error: The initial value of string table \"S\" holds a double quote"},
    {"a line break in the raw per-element form", [] { return StringTableFromRecord("a\nFORGET", 0); }, 6,
     "The initial value of string table \"S\""},
    {"a line break on run",
     [] {
         auto table = StringTableFromRecord("a\r\nB", 1);
         // The record was made from an on-download table, whose text is written in pass 6; the
         // kind must change for pass 5 to reach the text.
         table->SetInitKind(NxInitKind::OnRun);
         return table;
     },
     5, "control character"},
    {"a table name read from a damaged file",
     [] {
         // A blank ends a word in controller code, so this name would fall apart into two words.
         // Pass 3 writes little more than the name, which shows that the name is checked there as
         // well and not just where the table is declared.
         auto table = Named(std::make_unique<NxFloatTable>(), "T }X", 2);
         return table;
     },
     3, "T }X"},
    {"a pointer to two kinds has no placeholder to declare with",
     [] { return Named(std::make_unique<NxPointerVariable>(-1, 0, -1, W3(0x80000018)), "P"); }, 2,
     "Compile error: The pointer \"P\""},
    // Floats of an altered file that the controller cannot read ("nan", "inf").
    {"a float table holding not-a-number",
     [] {
         auto table = Named(std::make_unique<NxFloatTable>(), "T", 2);
         // The setter takes the value without complaint, so the pass that prints it is the one
         // that has to refuse it.
         table->SetInitializeValue(std::numeric_limits<float>::quiet_NaN());
         return table;
     },
     6, "Compile error: The initial value of float table \"T\" is not a finite number"},
    {"a float table holding minus infinity, initialised on run element by element",
     [] {
         auto table = Named(std::make_unique<NxFloatTable>(true, 0, NxInitKind::OnRun), "T", 2);
         table->SetInitializeValue(-std::numeric_limits<float>::infinity());
         // The clear flag selects the element-by-element form, which must refuse the value before
         // its first store, as the test accepts no partial output.
         return WithFlagClear(std::move(table), NxFloatTable::kRecordSize);
     },
     5, "float table \"T\" is not a finite number"},
    {"a float variable holding infinity",
     [] {
         auto variable = std::make_unique<NxFloatVariable>(std::numeric_limits<float>::infinity());
         variable->SetName("F");
         return variable;
     },
     6, "Compile error: The initial value of float variable \"F\" is not a finite number"},
    {"a float variable holding not-a-number, initialised on run",
     [] {
         auto variable = std::make_unique<NxFloatVariable>(std::numeric_limits<float>::quiet_NaN(), true, 0,
                                                           NxInitKind::OnRun);
         variable->SetName("F");
         return variable;
     },
     5, "float variable \"F\" is not a finite number"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ItemCodeFailure, ::testing::ValuesIn(kFailCases), NxTestRowName());

TEST(PointerParameterCode, Pass7DeclaresOnlyAPointerPassedAsAnIntegerLiteral) {
    TestApp app;
    NxPointerVariable parameter(-1, 0, -1, W3(0x80000010), false, NxVariableScope::Subroutine,
                                NxInitKind::Subroutine, kSubroutineId);
    parameter.SetName("P");
    parameter.SetId(-2); // the last of the subroutine's parameters

    // No open subroutine: the parameter cannot be resolved.
    EXPECT_EQ(RunPass(parameter, NxControllerPass::SubroutineDeclarations).result, 0);

    // The masks describe what is passed for the two parameters. The first stays 0x8 in both calls
    // and only the last, the one this pointer stands for, changes from 0x2 to 0x1. For 0x2 the
    // result is 1 with no text: having nothing to declare counts as success, unlike the 0 without
    // an open subroutine.
    app.OpenSubroutine(kSubroutineId, {W3(0x8), W3(0x2)});
    const PassOutput floatLiteral = RunPass(parameter, NxControllerPass::SubroutineDeclarations);
    EXPECT_EQ(floatLiteral.result, 1);
    EXPECT_EQ(floatLiteral.text, "");

    app.OpenSubroutine(kSubroutineId, {W3(0x8), W3(0x1)});
    const PassOutput integerLiteral = RunPass(parameter, NxControllerPass::SubroutineDeclarations);
    EXPECT_EQ(integerLiteral.result, 1);
    EXPECT_EQ(integerLiteral.text, "nullFVAR 0 POINTER PTR_P\r\n");
    // The count also covers the first call, so an unresolved parameter fails the pass without
    // adding a message.
    EXPECT_EQ(app.Messages().Count(), 0u);
}

} // namespace
