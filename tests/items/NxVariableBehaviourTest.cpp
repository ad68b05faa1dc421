// Rules of the variable base and of the kinds: scope and initialisation kind, texts, equality,
// detail blocks, watch types, string widths, dialogs and inspection windows.

#include "ItemsTestSupport.h"

#include "definitions/NxDefinitionList.h"
#include "definitions/NxTypeMaskDefinition.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Table.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerTable.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"

#include <gtest/gtest.h>

using namespace items_test;

namespace {

// Checks the rules that variables keep in memory: which scopes and kinds fit together, which texts
// they show, what counts as equal and which string values are accepted. Table-driven tests build a
// variable, apply one change and compare the result. The string tests go on to run compile passes
// and look at the output and the messages. The dialog tests install recording hooks in place of
// the user interface. ValueOf reads a string value by its stored length, so zero bytes inside it
// survive, and turns null data into an empty string.
std::string ValueOf(const NxStringVariable& variable) {
    const NxVintraString& value = variable.GetInitializeValue();
    return value.GetData() ? std::string(value.GetData(), value.GetLength()) : std::string();
}

// ---- Scope and initialisation kind ----

TEST(VariableScope, SetScopeKeepsKindAndGlobalFlagConsistent) {
    // A scope change keeps the kind if the new scope accepts it and otherwise picks one that fits.
    // Going from 0 to 2 keeps kind 1, from 2 to 0 replaces kind 2 by 0, and scopes 1 and 3 force
    // kinds 4 and 3. The global flag becomes 1 for scopes 0 and 1, and 0 for scopes 2 and 3.
    // Scopes outside 0 to 3 are refused and leave all three values alone.
    const struct {
        int scope, kind, global, newScope;
        bool accepted;
        int expectedKind, expectedGlobal;
    } cases[] = {
        {0, 1, 1, 1, true, 4, 1}, {1, 4, 1, 0, true, 0, 1},  {2, 2, 0, 2, true, 2, 0},
        {2, 2, 0, 0, true, 0, 1}, {0, 1, 1, 2, true, 1, 0},  {0, 1, 1, 3, true, 3, 0},
        {3, 3, 0, 2, true, 0, 0}, {0, 1, 1, 4, false, 1, 1}, {0, 0, 1, -1, false, 0, 1},
    };
    for (const auto& c : cases) {
        NxLumenVariable variable(c.global != 0, c.scope, c.kind);
        EXPECT_EQ(variable.SetScope(c.newScope), c.accepted) << c.scope << "->" << c.newScope;
        EXPECT_EQ(variable.GetScope(), c.accepted ? c.newScope : c.scope);
        EXPECT_EQ(variable.GetInitKind(), c.expectedKind) << c.scope << "->" << c.newScope;
        EXPECT_EQ(variable.IsGlobal(), c.expectedGlobal) << c.scope << "->" << c.newScope;
    }
}

TEST(VariableScope, SetInitKindAcceptsOnlyTheKindsOfTheScope) {
    // accepted[scope] lists the kinds 0..5 that the scope accepts.
    const bool accepted[4][6] = {
        {true, true, false, false, false, false},
        {false, false, false, false, true, false},
        {true, true, true, false, false, false},
        {false, false, false, true, false, false},
    };
    for (int scope = 0; scope < 4; ++scope) {
        for (int kind = 0; kind < 6; ++kind) {
            // Each variable starts with a kind its scope accepts, 4 for scope 1, 3 for scope 3 and
            // otherwise 0, so a refused change has a valid kind to fall back on.
            NxLumenVariable variable(true, scope, scope == 1 ? 4 : scope == 3 ? 3 : 0);
            const int before = variable.GetInitKind();
            EXPECT_EQ(variable.SetInitKind(kind), accepted[scope][kind])
                << "scope " << scope << " kind " << kind;
            // A refused kind must leave the earlier one in place. For scope 1, for example, asking
            // for kind 0 returns false and the kind stays 4.
            EXPECT_EQ(variable.GetInitKind(), accepted[scope][kind] ? kind : before);
        }
    }
    // The loops start at 0, so a negative kind needs its own check. It must be refused by a range
    // test before it is used to look anything up.
    NxLumenVariable variable;
    EXPECT_FALSE(variable.SetInitKind(-1));
}

TEST(VariableTexts, InitialisationAndScopeTexts) {
    // The redundant form differs for kind 4 alone. Kind 2 has no texts at all even though scope 2
    // accepts it, so it reads the same as the unknown kind 7.
    const struct {
        int kind;
        const char *text, *redundant, *keyword, *abbreviation;
    } kinds[] = {
        {0, "Download", "Download", "ON_DOWNLOAD", "DWNLD"},
        {1, "Run", "Run", "ON_RUN", "RUN"},
        {2, "", "", "", ""},
        {3, "Subroutine", "Subroutine", "", ""},
        {4, "Persistent", "Persistent/Redundant", "PERSISTENT", "PERST"},
        {7, "", "", "", ""},
    };
    for (const auto& c : kinds) {
        // The constructor takes the kind as given, without the check in SetInitKind. Kinds 3 and 4
        // would be refused for scope 0, but here they still yield their texts.
        NxLumenVariable variable(true, 0, c.kind);
        NxLumenString text;
        variable.GetInitKindText(text, 0);
        EXPECT_EQ(text, c.text);
        variable.GetInitKindText(text, 1);
        EXPECT_EQ(text, c.redundant);
        // The same string is reused for each call, so an empty result has to overwrite it. For
        // kind 3 it still holds "Subroutine" at this point and must come back empty.
        variable.GetInitKindKeyword(text);
        EXPECT_EQ(text, c.keyword);
        EXPECT_EQ(variable.GetInitKindAbbreviation(), c.abbreviation);
    }

    // For scope 3 the id decides the text: -2 marks a passed parameter, while -1 and 5 both read
    // as local. Scopes 0 and 1 share the text "Global".
    const struct {
        int scope, id;
        const char* text;
    } scopes[] = {{0, 1, "Global"},           {1, 1, "Global"},
                  {2, 1, "Unknown"},          {3, -1, "Subroutine Local"},
                  {3, 5, "Subroutine Local"}, {3, -2, "Subroutine Passed Parameter"},
                  {9, 1, "Unknown"}};
    for (const auto& c : scopes) {
        NxLumenVariable variable(true, c.scope, 0);
        variable.SetId(c.id);
        NxLumenString text;
        variable.GetScopeText(text);
        EXPECT_EQ(text, c.text) << c.scope << "/" << c.id;
    }
}

TEST(VariableTexts, KindsSetTheirTypeTextsAndMasks) {
    // String variables and communication handles have the same type text, so the mask is what
    // tells them apart: 0x40 against 0x40000.
    const struct {
        std::unique_ptr<NxLumenVariable> item;
        const char* text;
        uint32_t word3;
    } cases[] = {
        {std::make_unique<NxFloatVariable>(), "Float", 0x10},
        {std::make_unique<NxIntegerVariable>(), "Integer 32", 0x8},
        {std::make_unique<NxInteger64Variable>(), "Integer 64", 0x4000},
        {std::make_unique<NxTimerVariable>(), "Down Timer", 0x20},
        {std::make_unique<NxStringVariable>(), "String", 0x40},
        {std::make_unique<NxStreamVariable>(), "String", 0x40000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.item->GetTypeText(), c.text);
        EXPECT_EQ(c.item->GetTypeMask(), W3(c.word3));
        // These are the defaults of each kind built without arguments: scope 0, kind 0, global,
        // and -1 for no owning document.
        EXPECT_EQ(c.item->GetScope(), 0);
        EXPECT_EQ(c.item->GetInitKind(), 0);
        EXPECT_EQ(c.item->IsGlobal(), 1);
        EXPECT_EQ(c.item->GetOwningDocumentId(), -1);
    }
}

TEST(VariableTexts, IntegerTextsFollowTheValueUnlessGiven) {
    NxIntegerVariable narrow(-7);
    NxLumenString text;
    narrow.GetInitializeValueText(text);
    EXPECT_EQ(text, "-7");
    // A given text takes precedence over the number, so the value reads back as it was typed,
    // while GetInitializeValue still returns 26.
    narrow.SetInitializeValue(26, "0x1A");
    narrow.GetInitializeValueText(text);
    EXPECT_EQ(text, "0x1A");
    EXPECT_EQ(narrow.GetInitializeValue(), 26);
    // A null text means that none was given. The earlier "0x1A" must go, or the variable would
    // show a text that no longer matches its value of 5.
    narrow.SetInitializeValue(5, nullptr);
    narrow.GetInitializeValueText(text);
    EXPECT_EQ(text, "5");

    // The smallest 64-bit value has no positive counterpart in the type, so code that negates it
    // before printing the digits would overflow.
    NxInteger64Variable wide(INT64_MIN);
    wide.GetInitializeValueText(text);
    EXPECT_EQ(text, "-9223372036854775808");

    NxFloatVariable real(0.0f);
    real.GetInitializeValueText(text);
    EXPECT_EQ(text, "0");
    // 0.1 has no exact form in a float, whose nearest value is about 0.1000000015. The text must
    // be rounded to "0.1" and not show the stray digits.
    real.SetInitializeValue(0.1f);
    real.GetInitializeValueText(text);
    EXPECT_EQ(text, "0.1");

    // A timer has no initial value to show, so the text is emptied. The string still held "0.1"
    // from the float.
    NxTimerVariable timer;
    timer.GetInitializeValueText(text);
    EXPECT_EQ(text, "");
}

// ---- Equality ----

TEST(VariableEquality, BaseFieldsAndKindFields) {
    // The helper copies the original, applies one change to the copy and compares the two. The
    // original stays untouched, so the checks do not build on each other.
    const auto equalAfter = [](auto original, auto change) {
        auto other = original;
        change(other);
        return other.IsEqualTo(original);
    };
    NxFloatVariable real(1.5f);
    real.SetName("Flow");
    // The description and the last representation number do not take part in the comparison. The
    // fields changed below do, and the name is compared with regard to case.
    EXPECT_TRUE(equalAfter(real, [](NxFloatVariable& v) { v.SetDescription("other"); }));
    EXPECT_TRUE(equalAfter(real, [](NxFloatVariable& v) { v.SetLastRepresentationNumber(9); }));
    EXPECT_FALSE(equalAfter(real, [](NxFloatVariable& v) { v.SetName("flow"); }));
    EXPECT_FALSE(equalAfter(real, [](NxFloatVariable& v) { v.SetTypeText("FLOAT"); }));
    EXPECT_FALSE(equalAfter(real, [](NxFloatVariable& v) { v.SetScope(1); }));
    EXPECT_FALSE(equalAfter(real, [](NxFloatVariable& v) { v.SetInitKind(1); }));
    EXPECT_FALSE(equalAfter(real, [](NxFloatVariable& v) { v.SetPublicAccessRead(); }));
    EXPECT_FALSE(equalAfter(real, [](NxFloatVariable& v) { v.SetPublicAccessWrite(); }));
    EXPECT_FALSE(equalAfter(real, [](NxFloatVariable& v) { v.SetInitializeValue(2.0f); }));

    NxIntegerVariable narrow(26);
    // The number is 26 on both sides and just the text differs, which is enough to make them
    // unequal.
    EXPECT_FALSE(equalAfter(narrow, [](NxIntegerVariable& v) { v.SetInitializeValue(26, "0x1A"); }));
    NxInteger64Variable wide(26);
    // This is the reverse case: the text "26" is the same, but the numbers are 26 and 27.
    // Comparing texts alone would miss it.
    EXPECT_FALSE(equalAfter(wide, [](NxInteger64Variable& v) { v.SetInitializeValue(27, "26"); }));

    NxStringVariable text(Bytes("abc"), 10);
    EXPECT_FALSE(equalAfter(text, [](NxStringVariable& v) { v.SetMaxStringLength(11); }));
    EXPECT_FALSE(equalAfter(text, [](NxStringVariable& v) { v.SetInitializeValue(Bytes("abd")); }));
    EXPECT_TRUE(equalAfter(text, [](NxStringVariable& v) { v.SetInitializeValue(Bytes("abc\0zz")); }));

    NxStreamVariable handle;
    // A handle leaves its initial value out of the comparison, unlike a string variable, where
    // "abc" and "abd" differ.
    EXPECT_TRUE(
        equalAfter(handle, [](NxStreamVariable& v) { v.SetInitializeValue(Bytes("tcp:1.2.3.4:1")); }));

    // Different kinds never compare equal, whatever their base fields.
    NxIntegerVariable sameBase(0);
    sameBase.SetTypeText("Float");
    NxFloatVariable zero(0.0f);
    EXPECT_FALSE(zero.IsEqualTo(sameBase));
    // Type text, width and the empty value all agree here, since a handle defaults to a width of
    // 1024, yet the two are still unequal.
    EXPECT_FALSE(handle.IsEqualTo(NxStringVariable(NxVintraString(), 1024)));
}

// ---- Details, watch types ----

TEST(VariableDetails, DetailBlockWithLabelsSixteenWide) {
    TestApp app;
    // The TYPE line takes its name from this definition list by type mask, not from the variable's
    // own type text. That is why it reads "String Variable" and not "String".
    app.GetTypeMaskDefinitions().Add(std::make_unique<NxTypeMaskDefinition>("String Variable", 0, W3(0x40)));
    NxStringVariable text(Bytes("hello"), 80, true, 0, 1);
    text.SetName("Msg");
    text.SetDescription("Greeting");
    NxLumenString out;
    // The extra text is inserted after the lines specific to the kind and before SCOPE. It has to
    // bring its own label padding and line end.
    text.PrintDetails(out, "EXTRA:           x\n");
    EXPECT_EQ(out, "NAME:            Msg\n"
                   "DESCRIPTION:     Greeting\n"
                   "TYPE:            String Variable\n"
                   "MAX LENGTH:      80\n"
                   "EXTRA:           x\n"
                   "SCOPE:           Global\n"
                   "INITIALIZED:     Run\n"
                   "INITIAL VALUE:   hello\n");

    NxFloatVariable real(1.5f, true, 1, 4);
    real.SetName("Flow");
    // No definition exists for the float's mask, so TYPE stays blank, and an empty extra text adds
    // no line. An empty description prints one more space than the label padding, which the
    // expected text must keep. The second call also replaces what the first left in the string.
    real.PrintDetails(out, "");
    EXPECT_EQ(out, "NAME:            Flow\n"
                   "DESCRIPTION:      \n"
                   "TYPE:            \n"
                   "SCOPE:           Global\n"
                   "INITIALIZED:     Persistent\n"
                   "INITIAL VALUE:   1.5\n");
}

TEST(VariableDetails, WatchTypes) {
    std::vector<NxWatchType> types;
    NxFloatVariable real;
    // The return value is the number of entries added by this call, not the size of the list. The
    // handle appends 3 to the float's 1, which makes the 4 checked below.
    EXPECT_EQ(real.GetWatchTypes(types), 1);
    NxStreamVariable handle;
    EXPECT_EQ(handle.GetWatchTypes(types), 3);
    ASSERT_EQ(types.size(), 4u);
    // The label "Value" occurs under two codes, 1 for the float and 4 for the handle, so the code
    // and not the label identifies a watch type.
    const std::pair<int, const char*> expected[] = {
        {1, "Value"}, {1, "Status"}, {2, "Number of characters waiting"}, {4, "Value"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(types[i].m_nCode, expected[i].first);
        EXPECT_EQ(types[i].m_strLabel, expected[i].second);
    }
}

// ---- String widths and values ----

TEST(StringVariable, ValueIsCutToTheWidth) {
    NxStringVariable text(NxVintraString(), 4);
    // Cutting is not a refusal: ten characters go into a width of 4, the call returns true and
    // "0123" remains.
    EXPECT_TRUE(text.SetInitializeValue(Bytes("0123456789")));
    EXPECT_EQ(ValueOf(text), "0123");
    EXPECT_TRUE(text.SetInitializeValue(NxVintraString()));
    EXPECT_EQ(ValueOf(text), "");

    EXPECT_TRUE(text.SetInitializeValue(Bytes("abcd")));
    // Widening leaves the value as it is, while narrowing cuts it for good. Going from 10 to 2
    // turns "abcd" into "ab", and a width of 0 empties it.
    text.SetMaxStringLength(10);
    EXPECT_EQ(ValueOf(text), "abcd");
    text.SetMaxStringLength(2);
    EXPECT_EQ(ValueOf(text), "ab");
    text.SetMaxStringLength(0);
    EXPECT_EQ(ValueOf(text), "");
    EXPECT_EQ(text.GetMaxStringLengthText(), "0");

    NxStreamVariable handle;
    EXPECT_EQ(handle.GetMaxStringLength(), 1024);
}

TEST(StringVariable, ValueTextEndsAtTheFirstZeroByte) {
    TestApp app;
    // The explicit length of 5 keeps the bytes after the zero, since a plain literal would end at
    // "ab".
    NxStringVariable text(Bytes(std::string_view("ab\0cd", 5)), 10);
    text.SetName("Msg");
    EXPECT_EQ(text.GetInitializeValue().GetLength(), 5);
    NxLumenString out;
    text.GetInitializeValueText(out);
    EXPECT_EQ(out, "ab");
    // The stored value keeps its five bytes, but the exported field stops at the zero byte just as
    // the value text does. The first field is the keyword of initialisation kind 0, and the 10 is
    // the width.
    text.FormatExportFields(out);
    EXPECT_EQ(out, "ON_DOWNLOAD, \"ab\", 10, 0, 0");
}

// Free text that reaches the controller code must not be able to add lines of its own.
TEST(StringVariable, ValuesThatCouldAddControllerLinesAreRefused) {
    // The check looks at what remains after the cut, so "abc\n" is accepted at width 3. Control
    // characters, including tab and 0x7F, are refused, while backslashes and bytes above 0x7F
    // pass.
    const struct {
        std::string_view value;
        uint16_t width;
        bool accepted;
    } cases[] = {
        {"plain text", 20, true},
        {"C:\\data\\41", 20, true},
        {"caf\xE9", 20, true},
        {"", 20, true},
        {"a\nb", 20, false},
        {"a\r\n 99 ^X @!", 20, false},
        {"tab\there", 20, false},
        {"bell\x07", 20, false},
        {"del\x7F", 20, false},
        {"say \"hi\"", 20, false},
        {"abc\n", 3, true},                          // the line break is cut off by the width
        {std::string_view("ok\0\n\"", 5), 20, true}, // nothing after the zero byte is ever written
    };
    for (const auto& c : cases) {
        // Initialised on run, where the value stands between quotes.
        NxStringVariable text(Bytes("keep"), c.width, true, NxVariableScope::Global, NxInitKind::OnRun);
        EXPECT_EQ(text.SetInitializeValue(Bytes(c.value)), c.accepted) << c.value;
        if (!c.accepted) {
            // The earlier value must survive a refusal in full. The refused cases all use a width
            // of 20, so the expected text is "keep".
            EXPECT_EQ(ValueOf(text), std::string("keep").substr(0, c.width))
                << "a refused value changes nothing";
        }
        // The static check is given the text already ended at the zero byte and cut to the width.
        // Without that preparation its answer could differ from the setter's, for example for
        // "abc\n" at width 3. If there is no zero byte, find returns npos and substr keeps the
        // whole value.
        EXPECT_EQ(
            NxStringVariable::IsValidValueText(
                std::string(c.value.substr(0, c.value.find('\0'))).substr(0, c.width), NxInitKind::OnRun),
            c.accepted)
            << c.value;
    }
    // A constructor cannot return false, so a refused value leaves the variable empty. The kind is
    // the default here, on download, where a line break is refused as well.
    const NxStringVariable built(Bytes("x\ny"), 10);
    EXPECT_EQ(ValueOf(built), "") << "the constructor keeps no refused value";
}

// A double quote is refused only where the value stands between quotes (initialised on run);
// initialised on download the value is a line of its own and may hold one. Control characters
// are refused either way, for string variables and communication handles alike.
TEST(StringVariable, AQuoteIsRefusedOnlyWhereTheValueIsQuoted) {
    const struct {
        const char* what;
        bool handle;
        int initKind;
        std::string_view value;
        bool accepted;
    } cases[] = {
        {"string variable on run", false, NxInitKind::OnRun, "say \"hi\"", false},
        {"string variable on download", false, NxInitKind::OnDownload, "say \"hi\"", true},
        {"communication handle on run", true, NxInitKind::OnRun, "tcp:\"10.0.0.1\":22", false},
        {"communication handle on download", true, NxInitKind::OnDownload, "tcp:\"10.0.0.1\":22", true},
        {"line break on download", false, NxInitKind::OnDownload, "a\nb", false},
        {"line break in a handle on download", true, NxInitKind::OnDownload, "a\r\n 1 ^X @!", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both kinds are held through the string base class, so the same checks run on each. The
        // handle takes no value or width, which leaves its width at the default of 1024.
        std::unique_ptr<NxStringVariable> item =
            c.handle ? std::make_unique<NxStreamVariable>(true, NxVariableScope::Global, c.initKind)
                     : std::make_unique<NxStringVariable>(NxVintraString(), 80, true, NxVariableScope::Global,
                                                          c.initKind);
        item->SetName("Msg");
        EXPECT_EQ(item->SetInitializeValue(Bytes(c.value)), c.accepted);
        // The static check takes the initialisation kind as an argument and must agree with the
        // setter, which uses the kind of the item itself.
        EXPECT_EQ(NxStringVariable::IsValidValueText(c.value, c.initKind), c.accepted);
        if (!c.accepted)
            continue;
        // What was accepted compiles: the value stands alone on the line after $INN.
        TestApp app;
        // The accepted cases are all initialised on download, so pass 6 is the one that writes
        // them.
        const PassOutput output = RunPass(*item, 6);
        EXPECT_EQ(output.result, 1);
        // The quotes inside the value appear unchanged and none are added around it. The name line
        // and the value line each end in CR LF.
        EXPECT_EQ(output.text, "*Msg $INN\r\n" + std::string(c.value) + "\r\n");
        EXPECT_TRUE(app.Messages().Texts().empty());
    }
}

// A value that reached the item without the entry check (an old or altered file) stops the compile.
TEST(StringVariable, CompileFailsForAValueItCannotWrite) {
    // The quote needs two rows because its result depends on the kind: inside the run literal of
    // pass 5 it fails, on the download line of pass 6 it is written. A line break fails in both.
    const struct {
        const char* what;
        std::string value;
        int initKind;
        int pass;
        int result;
    } cases[] = {
        {"quote inside the run literal", "a\"b", 1, 5, 0},
        {"quote on the download line is harmless", "a\"b", 0, 6, 1},
        {"line break on the download line", "a\r\nb", 0, 6, 0},
        {"line break inside the run literal", "a\nb", 1, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestApp app;
        // The record starts out filled with zeros, so the value copied in below is followed by a
        // zero byte without one being added.
        std::vector<uint8_t> record(NxStringVariable::kRecordSize, 0);
        NxStringVariable shape(NxVintraString(), 20, true, 0, c.initKind);
        shape.SetName("Msg");
        // A valid variable fills in the name, width and kind first. Just the value bytes are then
        // overwritten, which goes round the check in SetInitializeValue. The order matters, since
        // writing the record afterwards could replace them.
        shape.ToRecord(record);
        std::copy(c.value.begin(), c.value.end(), record.begin() + NxStringVariable::kRecordValueOffset);
        // The same record bytes build either kind, so the handle is held to the same rule as the
        // string variable.
        for (bool handle : {false, true}) {
            std::unique_ptr<NxStringVariable> item = handle ? std::make_unique<NxStreamVariable>(record)
                                                            : std::make_unique<NxStringVariable>(record);
            const PassOutput output = RunPass(*item, c.pass);
            EXPECT_EQ(output.result, c.result);
            if (c.result == 0) {
                // A failed pass must leave no partial output, not even the line with the
                // variable's name.
                EXPECT_EQ(output.text, "");
                // Without a message there is nothing for Last to return, so the test has to stop
                // here if the count is 0.
                ASSERT_GE(app.Messages().Count(), 1u);
                // The message must name the variable in quotes, so that the user can find which
                // one stopped the compile.
                EXPECT_NE(app.Messages().Last().text.find("\"Msg\""), std::string::npos);
                EXPECT_EQ(app.Messages().Last().flags, MB_OK | MB_ICONERROR);
            }
        }
    }
}

TEST(VariableNames, CompileFailsForANameThatIsNotAValidItemName) {
    TestApp app;
    // The names fail for different reasons: a space, a line break that would start a new line in
    // the output, no characters at all, a leading digit and a double quote.
    for (const char* name : {"bad name", "x\n1 IVAR ^y", "", "9lives", "quote\"d"}) {
        NxFloatVariable real(1.0f);
        real.SetName(name);
        // Public read is switched on so that the empty tag list checked below cannot be put down
        // to a variable that was never public.
        real.SetPublicAccessRead();
        for (int pass : {2, 3, 6, 7, 8})
            EXPECT_EQ(RunPass(real, pass).result, 0) << name << " pass " << pass;
        EXPECT_TRUE(app.GetPublicTags().empty());
    }
    // Each refused pass reports once, and the application lives across the outer loop: 5 names
    // times 5 passes makes 25 messages. Adding a name or a pass changes this number.
    EXPECT_EQ(app.Messages().Count(), 25u);
    EXPECT_NE(app.Messages().Last().text.find("not a valid name"), std::string::npos);
}

// ---- Dialogs and inspection windows ----

// The hooks stand for the inspection window they open.
class RecordingHooks : public VariableUiHooks, public NxInspectionWindow {
public:
    // The call is recorded and the id 42 is written whatever the answer is, so a test can tell
    // whether the caller looks at the answer before using the id.
    int RunEditVariableDialog(int addMode, int itemId, const NxTypeMask& allowedKinds, int scope,
                              int owningDocumentId, int& resultId) override {
        calls.push_back({addMode, itemId, allowedKinds, scope, owningDocumentId});
        resultId = 42;
        return answer;
    }
    // Returning the hooks object itself gives the tests a known window pointer to compare with.
    // The prefix in the recorded text shows which of the three hooks was called.
    NxInspectionWindow* OpenVariableInspect(NxLumenVariable& variable) override {
        inspected.push_back("variable " + variable.GetName());
        return this;
    }
    NxInspectionWindow* OpenCommunicationHandleInspect(NxStreamVariable& handle) override {
        inspected.push_back("handle " + handle.GetName());
        return this;
    }
    NxInspectionWindow* OpenTableInspect(NxLumenTable& table) override {
        inspected.push_back("table " + table.GetName());
        return this;
    }

    // Calls are filled by position from a braced list, so the order of these members must match
    // the order used in RunEditVariableDialog.
    struct Call {
        int addMode, itemId;
        NxTypeMask allowed;
        int scope, owningDocumentId;
    };
    std::vector<Call> calls;
    std::vector<std::string> inspected;
    // With 1 the caller gets the id from the dialog, and with 2 it gets -1.
    int answer = 1;
};

TEST(VariableDialogs, AddAndEditGoThroughTheEditVariableHook) {
    TestApp app;
    EXPECT_EQ(NxLumenVariable::AddNewWithDialog(W3(0x6038), 0, -1), -1) << "the default hooks cancel";

    // The hooks object passes to the application through the unique pointer, and the returned
    // reference lets the test go on reading it. It must not be used once the application has gone
    // or other hooks have been set.
    auto& hooks = app.GetUiHooks().SetVariables(std::make_unique<RecordingHooks>());
    EXPECT_EQ(NxLumenVariable::AddNewWithDialog(W3(0x6038), 2, 5), 42);
    // The arguments are value 1, not global, scope 2, kind 1 and owning document 5. Scope and
    // document must turn up again in the recorded call.
    NxIntegerVariable variable(1, false, 2, 1, 5);
    variable.SetId(7);
    EXPECT_EQ(variable.EditWithDialog(), 42);
    ASSERT_EQ(hooks.calls.size(), 2u);
    EXPECT_EQ(hooks.calls[0].addMode, 1);
    // Adding passes the caller's mask on unchanged. Its bits include 0x8, 0x10, 0x20 and 0x4000,
    // the 32-bit integer, float, timer and 64-bit integer kinds.
    EXPECT_EQ(hooks.calls[0].allowed, W3(0x6038));
    EXPECT_EQ(hooks.calls[0].scope, 2);
    EXPECT_EQ(hooks.calls[0].owningDocumentId, 5);
    EXPECT_EQ(hooks.calls[1].addMode, 0);
    EXPECT_EQ(hooks.calls[1].itemId, 7);
    // Editing offers just the variable's own kind, 0x8 for a 32-bit integer, together with its id
    // and an add mode of 0.
    EXPECT_EQ(hooks.calls[1].allowed, W3(0x8));
    EXPECT_EQ(hooks.calls[1].scope, 2);
    EXPECT_EQ(hooks.calls[1].owningDocumentId, 5);

    hooks.answer = 2;
    // The hook still writes 42 as the id, but the answer 2 makes the result -1, so the id counts
    // just when the dialog was confirmed.
    EXPECT_EQ(variable.EditWithDialog(), -1);
}

TEST(VariableDialogs, InspectOpensTheKindsWindow) {
    TestApp app;
    NxFloatVariable real;
    // Before any hooks are installed there is no window to open, so callers of Inspect must be
    // ready for a null result.
    EXPECT_EQ(real.Inspect(), nullptr);
    auto& hooks = app.GetUiHooks().SetVariables(std::make_unique<RecordingHooks>());
    for (auto& item : EveryVariableKind()) {
        item->SetName("V");
        EXPECT_EQ(item->Inspect(), &hooks);
    }
    // The list follows the order in which EveryVariableKind returns the items, with the handle
    // last. It is the one kind that goes to a hook of its own, and the other five share the
    // variable window.
    EXPECT_EQ(hooks.inspected, (std::vector<std::string>{"variable V", "variable V", "variable V",
                                                         "variable V", "variable V", "handle V"}));

    // Every table kind opens the table window, pointer tables included.
    hooks.inspected.clear();
    std::vector<std::unique_ptr<NxLumenTable>> tables;
    tables.push_back(std::make_unique<NxFloatTable>());
    tables.push_back(std::make_unique<NxIntegerTable>());
    tables.push_back(std::make_unique<NxInteger64Table>());
    tables.push_back(std::make_unique<NxStringTable>());
    tables.push_back(std::make_unique<NxPointerTable>(-1, 0, -1, W3(0x10)));
    for (auto& table : tables) {
        table->SetName("T");
        EXPECT_EQ(table->Inspect(), &hooks);
    }
    // One entry is expected for each of the five tables above, all recorded through the same hook.
    // A table kind added to the list needs this count raised.
    EXPECT_EQ(hooks.inspected, std::vector<std::string>(5, "table T"));
}

} // namespace
