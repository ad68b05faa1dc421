// Controller code of every pass of the variable kinds, as it lands on disk (CR LF).

#include "ItemsTestSupport.h"

#include "fakes/NxTestRowName.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"

#include <gtest/gtest.h>

#include <functional>

using namespace items_test;

namespace {

// Pins the controller code that variable items write, pass by pass, against literal strings. Two
// tables drive the parameterized tests: each row carries a factory, and the test body calls it
// once its fixture has built a TestApp, so the item is created while the app exists. The first
// table covers ordinary variables over all passes; the second opens a subroutine when the row asks
// for one and then runs pass 7 alone on a parameter or local variable. The plain tests at the end
// cover timer parameters, a writer that was never opened, and the arithmetic of the flag word.
template <class T>
std::unique_ptr<NxLumenItem> Named(std::unique_ptr<T> item, const char* name, uint8_t security = 0) {
    item->SetName(name);
    item->SetSecurity(security);
    return item;
}

// The value goes in with its byte count instead of as a C string, so the five bytes of "ab\0cd"
// reach the constructor whole and the row can show that the output stops after "ab". The count is
// cast to uint16_t, so a value must stay within 65535 bytes.
std::unique_ptr<NxLumenItem> StringOf(std::string_view value, uint16_t width, int scope, int initKind,
                                      uint8_t security) {
    auto item = std::make_unique<NxStringVariable>(
        NxVintraString(value.data(), static_cast<uint16_t>(value.size())), width, true, scope, initKind);
    return Named(std::move(item), "Msg", security);
}

struct CodeCase {
    const char* what;
    // A factory and not a finished item, because the table is filled during static initialization,
    // before any fixture and its TestApp exist.
    std::function<std::unique_ptr<NxLumenItem>()> make;
    // A number in brackets marks the pass that wrote the text after it; a pass that writes nothing
    // leaves no mark.
    const char* expected;
};

// GoogleTest finds this overload through the namespace of CodeCase and prints the row's
// description for the parameter instead of its raw bytes.
void PrintTo(const CodeCase& row, std::ostream* os) {
    *os << row.what;
}

class VariableCode : public ::testing::TestWithParam<CodeCase> {
protected:
    TestApp m_app;
};

// Compares the whole text at once, so an extra line in an unexpected pass fails just as a missing
// one does. The message count must stay at zero: writing these items may not report anything to
// the user.
TEST_P(VariableCode, WritesExactlyThePassLines) {
    std::unique_ptr<NxLumenItem> item = GetParam().make();
    EXPECT_EQ(AllPasses(*item), GetParam().expected) << GetParam().what;
    EXPECT_EQ(m_app.Messages().Count(), 0u);
}

// Init kind 0 puts the initial value in pass 6 and kind 1 puts it in pass 5. With scope 1 the
// declaration moves from pass 2 to pass 0 and no initial value is written. The number before the
// type word is security plus flag bits: 1073742079 is 0x40000000 + 255, and -2147483393 is
// 0x80000000 + 255 read as signed. In pass 7 the numeric and timer rows write 0 whatever their
// security, while strings and handles keep it, as in "10 3 $VAR".
const CodeCase kCodeCases[] = {
    {"float on download, flag word carries 0x40000000",
     [] { return Named(std::make_unique<NxFloatVariable>(1.5f), "Flow"); },
     "[2]1073741824 FVAR ^Flow\r\n[3]^Flow ,\r\n[6]1.5000000 ^Flow @!\r\n[7]0 FVAR ^Flow\r\n"},
    {"float zero on run with security 7",
     [] { return Named(std::make_unique<NxFloatVariable>(0.0f, true, 0, 1), "Flow", 7); },
     "[2]7 FVAR ^Flow\r\n[3]^Flow ,\r\n[5]0.0000000 ^Flow @!\r\n[7]0 FVAR ^Flow\r\n"},
    {"float with a three-digit exponent",
     [] { return Named(std::make_unique<NxFloatVariable>(1.0e20f, true, 0, 1), "Big"); },
     "[2]0 FVAR ^Big\r\n[3]^Big ,\r\n[5]1.0000000e+020 ^Big @!\r\n[7]0 FVAR ^Big\r\n"},
    {"persistent float declared in pass 0 only",
     [] { return Named(std::make_unique<NxFloatVariable>(2.0f, true, 1, 4), "Keep"); },
     "[0]-2147483648 FVAR ^Keep\r\n[3]^Keep ,\r\n[7]0 FVAR ^Keep\r\n"},
    {"persistent integer, security 0",
     [] { return Named(std::make_unique<NxIntegerVariable>(42, true, 1, 4), "Count"); },
     "[0]-2147483648 IVAR ^Count\r\n[3]^Count ,\r\n[7]0 IVAR ^Count\r\n"},
    {"persistent integer, security 255",
     [] { return Named(std::make_unique<NxIntegerVariable>(42, true, 1, 4), "Count", 255); },
     "[0]-2147483393 IVAR ^Count\r\n[3]^Count ,\r\n[7]0 IVAR ^Count\r\n"},
    {"integer on download, security 255, negative value",
     [] { return Named(std::make_unique<NxIntegerVariable>(-7), "Count", 255); },
     "[2]1073742079 IVAR ^Count\r\n[3]^Count ,\r\n[6]-7 ^Count @!\r\n[7]0 IVAR ^Count\r\n"},
    {"integer keeps its hexadecimal text but compiles the number",
     [] {
         // The item starts at 0 and then receives the number 26 together with its text "0x1A".
         // Pass 5 must write 26, which proves that the code is built from the number and not from
         // the kept text.
         auto item = std::make_unique<NxIntegerVariable>(0, true, 0, 1);
         item->SetInitializeValue(26, "0x1A");
         return Named(std::move(item), "Hex");
     },
     "[2]0 IVAR ^Hex\r\n[3]^Hex ,\r\n[5]26 ^Hex @!\r\n[7]0 IVAR ^Hex\r\n"},
    {"64-bit integer on run",
     [] { return Named(std::make_unique<NxInteger64Variable>(-9000000000LL, true, 0, 1), "Big"); },
     "[2]0 2IVAR ^Big\r\n[3]^Big ,\r\n[5]-9000000000.. ^Big @!\r\n[7]0 2IVAR ^Big\r\n"},
    {"64-bit integer on download",
     [] { return Named(std::make_unique<NxInteger64Variable>(4294967296LL), "Big"); },
     "[2]1073741824 2IVAR ^Big\r\n[3]^Big ,\r\n[6]4294967296.. ^Big @!\r\n[7]0 2IVAR ^Big\r\n"},
    {"chart-scope integer not initialised",
     [] { return Named(std::make_unique<NxIntegerVariable>(3, false, 2, 2), "Loc"); },
     "[2]0 IVAR ^Loc\r\n[3]^Loc ,\r\n[7]0 IVAR ^Loc\r\n"},
    {"down timer on download never carries 0x40000000",
     [] { return Named(std::make_unique<NxTimerVariable>(), "T1"); },
     "[2]0 TVAR ^T1\r\n[3]^T1 ,\r\n[6]0.0 ^T1 @!\r\n[7]0 TVAR ^T1\r\n"},
    {"up timer on run", [] { return Named(NewUpTimer(1), "T2"); },
     "[2]0 UTVAR ^T2\r\n[3]^T2 ,\r\n[5]0.0 ^T2 SetTimer\r\n[7]0 UTVAR ^T2\r\n"},
    {"up timer on download", [] { return Named(NewUpTimer(0), "T2"); },
     "[2]0 UTVAR ^T2\r\n[3]^T2 ,\r\n[6]0.0 ^T2 SetTimer\r\n[7]0 UTVAR ^T2\r\n"},
    {"persistent down timer",
     [] {
         // Only the scope is changed here, and that is enough to move the declaration to pass 0
         // and drop the 0.0 line that the default timer writes in pass 6. The flag word is
         // 0x80000000 + 2, which reads as -2147483646.
         auto timer = std::make_unique<NxTimerVariable>();
         timer->SetScope(1);
         return Named(std::move(timer), "T3", 2);
     },
     "[0]-2147483646 TVAR ^T3\r\n[3]^T3 ,\r\n[7]0 TVAR ^T3\r\n"},
    {"persistent string, width 80", [] { return StringOf("", 80, 1, 4, 0); },
     "[0]80 -2147483648 $VAR *Msg \r\n[3]*Msg ,\r\n[7]80 0 $VAR *Msg \r\n"},
    {"string on download, security 3", [] { return StringOf("hello", 10, 0, 0, 3); },
     "[2]10 1073741827 $VAR *Msg \r\n[3]*Msg ,\r\n[6]*Msg $INN\r\nhello\r\n[7]10 3 $VAR *Msg \r\n"},
    {"string on run", [] { return StringOf("hello", 10, 0, 1, 0); },
     "[2]10 0 $VAR *Msg \r\n[3]*Msg ,\r\n[5]\" hello\"\r\n *Msg $MOVE\r\n[7]10 0 $VAR *Msg \r\n"},
    {"string value ends at its first zero byte",
     [] { return StringOf(std::string_view("ab\0cd", 5), 10, 0, 0, 0); },
     "[2]10 1073741824 $VAR *Msg \r\n[3]*Msg ,\r\n[6]*Msg $INN\r\nab\r\n[7]10 0 $VAR *Msg \r\n"},
    {"empty string on download writes an empty value line", [] { return StringOf("", 4, 0, 0, 0); },
     "[2]4 1073741824 $VAR *Msg \r\n[3]*Msg ,\r\n[6]*Msg $INN\r\n\r\n[7]4 0 $VAR *Msg \r\n"},
    {"communication handle on download",
     [] {
         auto handle = std::make_unique<NxStreamVariable>();
         const std::string text = "tcp:10.0.0.1:22500";
         // EXPECT_TRUE is usable here because it does not return on failure; an ASSERT macro
         // contains a plain return and would not compile in a lambda that returns an item.
         EXPECT_TRUE(
             handle->SetInitializeValue(NxVintraString(text.data(), static_cast<uint16_t>(text.size()))));
         return Named(std::move(handle), "Port");
     },
     "[2]1024 1073741824 COMVAR *Port \r\n[3]*Port ,\r\n[6]*Port $INN\r\ntcp:10.0.0.1:22500\r\n"
     "[7]1024 0 COMVAR *Port \r\n"},
    {"persistent communication handle, security 1",
     [] { return Named(std::make_unique<NxStreamVariable>(true, 1, 4), "Port", 1); },
     "[0]1024 -2147483647 COMVAR *Port \r\n[3]*Port ,\r\n[7]1024 1 COMVAR *Port \r\n"},
};

// Each row becomes a test of its own with its own fixture, so one failing row neither hides the
// others nor leaves state behind for them.
INSTANTIATE_TEST_SUITE_P(Kinds, VariableCode, ::testing::ValuesIn(kCodeCases), NxTestRowName());

// ---- Subroutine passed parameters in pass 7 ----

struct ParameterCase {
    const char* what;
    std::function<std::unique_ptr<NxLumenItem>()> make;
    // Negative ids count back from the end of the parameter list: -2 is the last parameter and -3
    // the one before it. With {0x2, 0x1}, id -3 selects 0x2 and id -2 selects 0x1. With a single
    // parameter, -3 falls before the list and the pass returns 0.
    int id;
    bool open;                    // the subroutine -7 is open
    std::vector<uint32_t> params; // fourth words of its parameters
    // Separates two cases that both leave the text empty: 0 means the parameter could not be
    // looked up, 1 means it was found but needs no declaration.
    int result;
    const char* expected;
};

void PrintTo(const ParameterCase& row, std::ostream* os) {
    *os << row.what;
}

class SubroutineParameter : public ::testing::TestWithParam<ParameterCase> {
protected:
    TestApp m_app;
};

// The item is tied to the subroutine by using -7 both for the opened subroutine and for the owning
// document id. When the row leaves the subroutine closed, a kind that looks up its parameter has
// nothing to find and must return 0.
TEST_P(SubroutineParameter, Pass7DeclaresOnlyParametersPassedByValue) {
    const ParameterCase& c = GetParam();
    if (c.open) {
        std::vector<NxTypeMask> masks;
        // Only the fourth word of each mask is set, since that is the word in which these rows
        // tell the parameter types apart.
        for (uint32_t word : c.params)
            masks.push_back(W3(word));
        m_app.OpenSubroutine(-7, masks);
    }
    std::unique_ptr<NxLumenItem> item = c.make();
    item->SetName("P");
    item->SetId(c.id);
    item->SetGlobal(/*isGlobal=*/0);
    item->SetOwningDocumentId(-7);
    // Result and text are checked separately, because an empty text alone does not tell a skipped
    // parameter from a failed lookup.
    const PassOutput output = RunPass(*item, 7);
    EXPECT_EQ(output.result, c.result) << c.what;
    EXPECT_EQ(output.text, c.expected) << c.what;
}

// Returns the factory rather than an item, so that every row using it still gets a new float. The
// arguments 3, 3 are the scope and init kind shared by the parameter rows.
auto Float() {
    return [] { return std::unique_ptr<NxLumenItem>(new NxFloatVariable(0.0f, /*isGlobal=*/false, 3, 3)); };
}

// A declaration appears only when the parameter's mask is the literal type of the same kind: 0x2
// for float, 0x1 for integer, 0x8000 for 64-bit integer and 0x4 for string. A 64-bit item on a 0x1
// parameter therefore succeeds with no text. The positive id 4 is a local variable, declared
// without a lookup even though no subroutine is open. Handles and timers also return 1 without
// one, the handle with its declaration and the timer with no text.
const ParameterCase kParameterCases[] = {
    {"float literal parameter", Float(), -2, true, {0x2}, 1, "0 FVAR ^P\r\n"},
    {"float parameter of another kind", Float(), -2, true, {0x10}, 1, ""},
    {"no open subroutine", Float(), -2, false, {}, 0, ""},
    {"position before the list", Float(), -3, true, {0x2}, 0, ""},
    {"first of two parameters", Float(), -3, true, {0x2, 0x1}, 1, "0 FVAR ^P\r\n"},
    {"local variable is not tested", Float(), 4, false, {}, 1, "0 FVAR ^P\r\n"},
    {"integer literal parameter",
     [] { return std::unique_ptr<NxLumenItem>(new NxIntegerVariable(0, /*isGlobal=*/false, 3, 3)); },
     -2,
     true,
     {0x2, 0x1},
     1,
     "0 IVAR ^P\r\n"},
    {"integer parameter passed as a variable",
     [] { return std::unique_ptr<NxLumenItem>(new NxIntegerVariable(0, /*isGlobal=*/false, 3, 3)); },
     -2,
     true,
     {0x8},
     1,
     ""},
    {"64-bit literal parameter",
     [] { return std::unique_ptr<NxLumenItem>(new NxInteger64Variable(0, /*isGlobal=*/false, 3, 3)); },
     -2,
     true,
     {0x8000},
     1,
     "0 2IVAR ^P\r\n"},
    {"64-bit parameter with a 32-bit literal",
     [] { return std::unique_ptr<NxLumenItem>(new NxInteger64Variable(0, /*isGlobal=*/false, 3, 3)); },
     -2,
     true,
     {0x1},
     1,
     ""},
    {"string literal parameter",
     [] {
         return std::unique_ptr<NxLumenItem>(
             new NxStringVariable(NxVintraString(), 20, /*isGlobal=*/false, 3, 3));
     },
     -2,
     true,
     {0x4},
     1,
     "20 0 $VAR *P \r\n"},
    {"string parameter passed as a variable",
     [] {
         return std::unique_ptr<NxLumenItem>(
             new NxStringVariable(NxVintraString(), 20, /*isGlobal=*/false, 3, 3));
     },
     -2,
     true,
     {0x40},
     1,
     ""},
    {"string parameter without its subroutine",
     [] {
         return std::unique_ptr<NxLumenItem>(
             new NxStringVariable(NxVintraString(), 20, /*isGlobal=*/false, 3, 3));
     },
     -2,
     false,
     {},
     0,
     ""},
    {"communication handle is never tested",
     [] { return std::unique_ptr<NxLumenItem>(new NxStreamVariable(/*isGlobal=*/false, 3, 3)); },
     -2,
     false,
     {},
     1,
     "1024 0 COMVAR *P \r\n"},
    {"timer parameter writes nothing",
     [] { return std::unique_ptr<NxLumenItem>(new NxTimerVariable(/*isGlobal=*/false, 3)); },
     -2,
     false,
     {},
     1,
     ""},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SubroutineParameter, ::testing::ValuesIn(kParameterCases), NxTestRowName());

// Public read access is switched on deliberately: pass 8 must still succeed and leave the list of
// public tags empty, so a timer parameter is not published even when its flag asks for it.
TEST(VariableCodeRules, TimerParameterWritesNothingInAnyPass) {
    TestApp app;
    NxTimerVariable timer(/*isGlobal=*/false, 3);
    timer.SetName("T");
    timer.SetId(-2);
    timer.SetPublicAccessRead();
    EXPECT_EQ(AllPasses(timer), "");
    EXPECT_EQ(RunPass(timer, 8).result, 1);
    EXPECT_TRUE(app.GetPublicTags().empty());
}

TEST(VariableCodeRules, EveryKindFailsOnAFileThatIsNotOpen) {
    TestApp app;
    for (auto& item : EveryVariableKind()) {
        item->SetName("V");
        // Default-constructed and never opened, so every write attempt has to be refused.
        NxTextFileWriter closed;
        // Passes 1 and 4 write no text in any row of kCodeCases, yet they must return 0 here too.
        // The failure thus has to come from the state of the file and not from a line that could
        // not be written.
        for (int pass = 0; pass <= 8; ++pass)
            EXPECT_EQ(item->WriteControllerCode(closed, pass), 0)
                << item->GetRuntimeClass()->m_lpszClassName << " pass " << pass;
    }
}

// Pass 0 sets 0x80000000 even for scope 0, and init kind 0 adds 0x40000000 when withInit is true.
// Scope 0, kind 0 in pass 0 gives 0xC0000000, which is -1073741824 as a signed number. With
// withInit false and security 9 only the 9 remains.
TEST(VariableCodeRules, FlagWordIsSecurityPersistenceAndDownloadBits) {
    struct Case {
        int scope, initKind, pass;
        uint8_t security;
        bool withInit;
        int32_t expected;
    } const cases[] = {
        {0, 0, 2, 0, true, 1073741824},    {0, 1, 2, 0, true, 0},          {1, 4, 0, 0, true, INT32_MIN},
        {1, 4, 0, 255, true, -2147483393}, {0, 0, 2, 9, false, 9},         {2, 2, 2, 1, true, 1},
        {0, 0, 0, 0, true, -1073741824},   {0, 0, 7, 0, true, 1073741824},
    };
    for (const Case& c : cases) {
        // Uses the base class directly, so the rule is checked without what the kinds add to it; a
        // down timer, for instance, writes 0 on download where this function gives 0x40000000.
        NxLumenVariable variable(/*isGlobal=*/true, c.scope, c.initKind);
        variable.SetSecurity(c.security);
        EXPECT_EQ(variable.DeclarationFlagWord(c.pass, c.withInit), c.expected)
            << "scope " << c.scope << " kind " << c.initKind << " pass " << c.pass;
    }
}

} // namespace
