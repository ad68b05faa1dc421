/*
 * Runs a table of formats through both script formatting functions, the one that appends to a
 * string and the one that returns a new string, and expects the same filled text from each.
 */
#include "compiler/script/ScriptText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScriptText, FormatsFillTheirTextAndKeepEverythingElse) {
    struct Case {
        const char* name;
        const char* format;
        const char* expected; // with the text "Total"
    };
    const Case cases[] = {
        {"leading text", "%s @@ ", "Total @@ "},
        {"text around", "D>F %s @! ", "D>F Total @! "},
        {"text twice", "%s%s", "TotalTotal"},
        {"nothing to fill", "BEGIN ", "BEGIN "},
        {"percent sign", "100%% %s", "100% Total"},
        {"other conversion kept", "%d %s", "%d Total"},
        {"percent at the end", "%s %", "Total %"},
        {"percent alone", "%", "%"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        // The "x" already in the string shows that the append form adds to its target, so "%s%s"
        // must give "xTotalTotal".
        std::string out = "x";
        AppendScriptFormat(out, c.format, "Total");
        EXPECT_EQ(out, std::string("x") + c.expected) << c.name;
        EXPECT_EQ(FillScriptFormat(c.format, "Total"), c.expected) << c.name;
    }
}

} // namespace
