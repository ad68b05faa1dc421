/*
 * Checks how a 16-bit status becomes text: by a lookup that reports whether the status is known,
 * by a formatter that falls back to a general text, and by an error box that goes through the
 * application's message service.
 */
#include "core/Faultbook.h"

#include "application/NxLumenApp.h"
#include "core/Linkwire.h"
#include "fakes/ScriptedMessageService.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(FaultbookTest, EveryStatusTheProgramNamesHasAText) {
    const int16_t statuses[] = {0,    -1,   -4,   -12,  -18,  -20,  -28,  -29,  -67,  -69,
                                -72,  -93,  -433, -434, -501, -502, -503, -504, -505,
                                -506, -507, -508, -509, -510, -511, -512, -513, -514};
    for (int16_t status : statuses) {
        SCOPED_TRACE(status);
        char text[256];
        int length = -1;
        // The cast passes the status as its unsigned bits, so -20 goes in as 65516.
        EXPECT_EQ(FbLookupErrorText(static_cast<uint16_t>(status), text, sizeof text, &length), 1);
        EXPECT_GT(length, 0);
        EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
        char errorText[200];
        EXPECT_EQ(FbErrorText(static_cast<uint16_t>(status), errorText, sizeof errorText, 0), length);
        EXPECT_STREQ(errorText, text);
    }
}

TEST(FaultbookTest, StatusesAreKeyedByTheirUnsigned16Bits) {
    char minusOne[200], all[200];
    FbErrorText(static_cast<uint16_t>(-1), minusOne, sizeof minusOne, 0);
    FbErrorText(65535, all, sizeof all, 0);
    EXPECT_STREQ(minusOne, all);
    EXPECT_STREQ(minusOne, "The control engine does not understand the command.");
}

TEST(FaultbookTest, UnknownStatusesHaveAGeneralTextButNoLookup) {
    char text[200] = "untouched";
    int length = -1;
    EXPECT_EQ(FbLookupErrorText(static_cast<uint16_t>(-999), text, sizeof text, &length), 0);
    // A failed lookup empties the buffer and sets the length to 0; "untouched" and -1 must both be
    // gone.
    EXPECT_STREQ(text, "");
    EXPECT_EQ(length, 0);
    // The general text shows the number signed: 64537 goes in and reads as -999.
    FbErrorText(static_cast<uint16_t>(-999), text, sizeof text, 0);
    EXPECT_STREQ(text, "Unknown error (status -999).");
    // A small buffer still ends with its zero.
    char small[8];
    // Eight bytes hold seven characters and the zero, and the result counts the characters
    // written, not the full text.
    EXPECT_EQ(FbErrorText(0, small, sizeof small, 0), 7);
    EXPECT_STREQ(small, "No erro");
}

TEST(FaultbookTest, TheErrorBoxShowsTheTextAndTheAdditionalText) {
    NxLumenApp app;
    auto& messages = app.SetMessageService(std::make_unique<ScriptedMessageService>());
    FbShowErrorBox(static_cast<uint16_t>(LwStatus::connectFailed), 0, nullptr);
    FbShowErrorBox(static_cast<uint16_t>(-20), 0, "Plant.idb");
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Messages()[0].text, "Could not connect to the control engine.");
    EXPECT_EQ(messages.Messages()[0].flags, MB_OK | MB_ICONERROR);
    // The additional text follows after an empty line; the null one above added nothing.
    EXPECT_EQ(messages.Messages()[1].text, "The control engine is busy. Try again.\n\nPlant.idb");
}

} // namespace
