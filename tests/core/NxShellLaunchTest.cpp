/*
 * Checks that a manual or web address that cannot be opened returns false and, when asked, reports
 * one message through the app. A scripted message service takes the place of real dialogs and
 * keeps the messages for inspection.
 */
#include "core/NxShellLaunch.h"
#include "application/NxLumenApp.h"
#include "fakes/ScriptedMessageService.h"

#include <gtest/gtest.h>

namespace {

class NxShellLaunchTest : public ::testing::Test {
protected:
    // Needs m_app declared before m_messages, since members are built in declaration order; the
    // app receives the service and hands back the reference kept here.
    NxShellLaunchTest() : m_messages(m_app.SetMessageService(std::make_unique<ScriptedMessageService>())) {}
    NxLumenApp m_app;
    ScriptedMessageService& m_messages;
};

TEST_F(NxShellLaunchTest, AMissingManualIsReportedWithItsPath) {
    EXPECT_FALSE(OpenManual("K999_Missing_Manual.pdf", true));
    ASSERT_EQ(m_messages.Count(), 1u);
    const NxMessage message = m_messages.Last();
    // rfind with position 0 tests for a prefix; the folder between it and /Manuals is left open.
    EXPECT_EQ(message.text.rfind("Unable to open the file.\n\nFilename: /", 0), 0u) << message.text;
    EXPECT_NE(message.text.find("/Manuals/K999_Missing_Manual.pdf"), std::string::npos);
    EXPECT_EQ(message.caption, "Velkor");
    EXPECT_EQ(message.flags, static_cast<uint32_t>(MB_ICONERROR));

    EXPECT_FALSE(OpenManual("K999_Missing_Manual.pdf", false));
    EXPECT_EQ(m_messages.Count(), 1u);
}

TEST_F(NxShellLaunchTest, ABrowserThatCannotBeStartedIsReported) {
    // No desktop session runs the tests, and a text that is no address is never handed over.
    for (const char* address : {"https://www.example.com/support", "not an address"}) {
        m_messages.Clear();
        EXPECT_FALSE(OpenInDefaultBrowser(address, true));
        ASSERT_EQ(m_messages.Count(), 1u);
        EXPECT_EQ(m_messages.Last().text,
                  std::string("Unable to launch the default HTML file viewer by executing this command:\n") +
                      address);
        EXPECT_EQ(m_messages.Last().caption, "Velkor");
        EXPECT_EQ(m_messages.Last().flags, static_cast<uint32_t>(MB_OK));
    }
    m_messages.Clear();
    EXPECT_FALSE(OpenInDefaultBrowser("not an address", false));
    EXPECT_EQ(m_messages.Count(), 0u);
}

} // namespace
