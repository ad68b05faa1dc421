/*
 * Checks the path of a message box from its flags to its answer. The first test covers the pure
 * flag functions; the others send messages through a service, either the one installed in a live
 * application or one called directly. The scripted service takes answers from a queue and falls
 * back to the default button, while the batch service answers with the default button at once.
 * With no application the text goes to stderr.
 */
#include "core/MessageService.h"
#include "application/NxLumenApp.h"
#include "core/BatchMessageService.h"
#include "fakes/ScriptedMessageService.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

TEST(MessageServiceTest, ButtonSetsGiveTheFrameworkAnswers) {
    struct Case {
        uint32_t flags;
        std::vector<int> answers;
        int defaultAnswer;
        int closeAnswer;
    };
    // MB_DEFBUTTON2 and MB_DEFBUTTON3 pick the second or third answer of the row. The close answer
    // is IDCANCEL where the set has it; otherwise it is IDOK, IDABORT or IDNO, depending on the
    // set.
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE, IDABORT},
        {MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, {IDYES, IDNO, IDCANCEL}, IDNO, IDCANCEL},
        {MB_YESNO | MB_ICONEXCLAMATION, {IDYES, IDNO}, IDYES, IDNO},
        {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES, IDNO}, // no third button: the first
        {MB_RETRYCANCEL | MB_ICONSTOP, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(NxMessageAnswers(c.flags), c.answers);
        EXPECT_EQ(NxMessageDefaultAnswer(c.flags), c.defaultAnswer);
        EXPECT_EQ(NxMessageCloseAnswer(c.flags), c.closeAnswer);
    }
    // The values 1 to 7 add up to 28, so a change to a single constant shows here.
    EXPECT_EQ(IDOK + IDCANCEL + IDABORT + IDRETRY + IDIGNORE + IDYES + IDNO, 28);
    EXPECT_EQ(MB_YESNO | MB_ICONQUESTION, 0x24u);
}

TEST(MessageServiceTest, MessageBoxGoesToTheApplicationsServiceWithTheTitleAsCaption) {
    NxLumenApp app;
    auto& messages = app.SetMessageService(std::make_unique<ScriptedMessageService>());
    // One answer is queued for three boxes, so the second and third get their default buttons:
    // IDOK, and IDCANCEL through MB_DEFBUTTON2.
    messages.QueueAnswer(IDNO);
    EXPECT_EQ(NxMessageBox("Save changes?", MB_YESNO | MB_ICONQUESTION), IDNO);
    // A box can also be named by string id; its text and its MB_OK flags are checked below.
    EXPECT_EQ(NxMessageBox(2067), IDOK);
    EXPECT_EQ(NxMessageBox("with caption", MB_OKCANCEL | MB_DEFBUTTON2, "Compile"), IDCANCEL);

    const std::vector<NxMessage> shown = messages.Messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Save changes?");
    EXPECT_EQ(shown[0].caption, "Zel Control Ondel");
    EXPECT_EQ(shown[0].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(shown[1].text, "Fatal Error: Unable to load I/O unit interface definitions.");
    EXPECT_EQ(shown[1].flags, MB_OK);
    EXPECT_EQ(shown[2].caption, "Compile");
}

TEST(MessageServiceTest, ScriptedAnswersComeInOrderThenTheDefaultButton) {
    ScriptedMessageService messages;
    messages.QueueAnswer(IDRETRY);
    messages.QueueAnswer(IDCANCEL);
    EXPECT_EQ(messages.Show({"a", "", MB_RETRYCANCEL}), IDRETRY);
    EXPECT_EQ(messages.Show({"b", "", MB_RETRYCANCEL}), IDCANCEL);
    // The queue is empty by now, so the second button, IDCANCEL, answers.
    EXPECT_EQ(messages.Show({"c", "", MB_RETRYCANCEL | MB_DEFBUTTON2}), IDCANCEL);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(messages.Last().text, "c");

    messages.QueueAnswer(IDYES);
    // IDYES is not a button of an MB_OK box, and the scripted service throws instead of returning
    // an answer the user could not give.
    EXPECT_THROW(messages.Show({"only OK", "", MB_OK}), std::logic_error);
    messages.Clear();
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(messages.PendingAnswers(), 0u);
}

TEST(MessageServiceThreads, ScriptedServiceRecordsTheMessagesOfWorkerThreads) {
    ScriptedMessageService messages;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&messages] {
            for (int n = 0; n < 50; ++n)
                messages.Show({"worker", "", MB_OK});
        });
    // The count is read after the joins; 4 threads with 50 messages each must give 200, and a lost
    // record would lower it.
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(messages.Count(), 200u);
}

TEST(MessageServiceTest, BatchServiceNeverBlocksAndKeepsTheLastMessage) {
    BatchMessageService batch;
    EXPECT_EQ(batch.Show({"first", "", MB_YESNOCANCEL | MB_DEFBUTTON3}), IDCANCEL);
    // MB_OK is 0, so an icon flag alone means a box with just the OK button.
    EXPECT_EQ(batch.Show({"Failed - Could not create results file x.", "", MB_ICONSTOP}), IDOK);
    EXPECT_EQ(batch.LastMessage(), "Failed - Could not create results file x.");
    EXPECT_EQ(batch.LastFlags(), MB_ICONSTOP);
    EXPECT_EQ(batch.MessageCount(), 2u);
    // Showing a stop message leaves the error number at 0; it changes through SetErrorNumber.
    EXPECT_EQ(batch.ErrorNumber(), 0);
    batch.SetErrorNumber(3);
    EXPECT_EQ(batch.ErrorNumber(), 3);
}

TEST(MessageServiceTest, WithoutAnApplicationTheDefaultButtonAnswers) {
    // The test depends on no application being registered, so one left over from an earlier test
    // stops it here.
    ASSERT_EQ(NxGetApp(), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(NxMessageBox("nobody listens", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "nobody listens\n");
}

} // namespace
