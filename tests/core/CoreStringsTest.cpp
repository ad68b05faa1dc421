/*
 * Checks the registered string tables: ids with two texts are reported, and sample texts must come
 * back decoded but unfilled.
 */
#include "platform/strings/NxStrings.h"

#include <gtest/gtest.h>

namespace {

// The model library is loaded here, so every table of the platform and the model is registered.
TEST(CoreStringsTest, NoIdHasTwoTexts) {
    // ADD_FAILURE does not end the test, so one run lists each conflicting id.
    for (const auto& [id, origin] : NxStrings::Conflicts())
        ADD_FAILURE() << "string " << id << " has a second text in " << origin;
}

TEST(CoreStringsTest, EscapesAreDecodedOnceAndPlaceholdersKept) {
    struct Case {
        int id;
        const char* text;
    };
    for (Case c :
         {Case{1150, "Block "}, Case{2771, "  TIME: "}, Case{2453, "OPERAND NOT FOUND (id=%d, type=%s)"},
          Case{2834, "%s  Block %d: Instruction \"%s\"\r\nThis instruction is defined in \"%s\"\r\n\n"}}) {
        EXPECT_EQ(NxStrings::Get(c.id), c.text) << c.id;
    }
    const std::string& wrongVersion = NxStrings::Get(3111);
    // A backslash still in the text would mean an escape was left undecoded.
    EXPECT_EQ(wrongVersion.find('\\'), std::string::npos);
    EXPECT_NE(wrongVersion.find("tagvault.dll.\n\n%s was loaded but %s was expected."), std::string::npos);
}

} // namespace
