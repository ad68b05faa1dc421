/*
 * Runs real message boxes and answers them without a user. A hook set on the service receives each
 * box before it runs, records what it shows and queues a button press or a key, which is delivered
 * once the box's own event loop turns. Show then returns the Windows answer code for the button.
 * The last test calls Show from a worker thread while the main thread keeps processing events.
 */
#include "ui/controls/QtMessageService.h"

#include "ui/controls/DialogTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Presses the box's button of the given kind once the box runs.
void PressLater(QMessageBox& box, QMessageBox::StandardButton which) {
    // The box is the timer's context object, so the press is dropped if the box is destroyed
    // before the timer fires.
    QTimer::singleShot(0, &box, [&box, which] { box.button(which)->click(); });
}

TEST(QtMessageServiceTest, BoxShowsTheMessageAndAnswersTheButtonPressed) {
    DialogTestApp();
    QtMessageService service;
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool noIsDefault = false;
    QMessageBox* seen = nullptr;
    // The values are copied out here, while the box is certain to exist; after Show the pointer is
    // compared with null but not followed.
    service.SetBoxHook([&](QMessageBox& box) {
        seen = &box;
        caption = box.windowTitle();
        text = box.text();
        icon = box.icon();
        noIsDefault = box.defaultButton() == box.button(QMessageBox::No);
        EXPECT_EQ(box.buttons().size(), 3);
        PressLater(box, QMessageBox::No);
    });
    // The quotation marks are the single bytes 0xab and 0xbb and must appear as « and ».
    // MB_DEFBUTTON2 means the second of Yes, No and Cancel, so No is the default.
    const int answer = service.Show({"Save changes to \xabPlant\xbb?", "Zel Control Ondel",
                                     MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2});
    EXPECT_EQ(answer, IDNO);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(caption, "Zel Control Ondel");
    EXPECT_EQ(text, QString::fromUtf8("Save changes to «Plant»?"));
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_TRUE(noIsDefault);
}

TEST(QtMessageServiceTest, EscapeAnswersTheButtonThatGoesNoFurther) {
    DialogTestApp();
    QtMessageService service;
    service.SetBoxHook([](QMessageBox& box) {
        QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Escape); });
    });
    struct Case {
        uint32_t flags;
        int answer;
    };
    // Escape gives Cancel where there is one, otherwise No or Abort, and a box with just OK
    // answers OK.
    for (Case c :
         {Case{MB_OKCANCEL, IDCANCEL}, Case{MB_OK | MB_ICONSTOP, IDOK}, Case{MB_YESNO | MB_DEFBUTTON1, IDNO},
          Case{MB_ABORTRETRYIGNORE, IDABORT}, Case{MB_YESNOCANCEL, IDCANCEL}}) {
        EXPECT_EQ(service.Show({"x", "c", c.flags}), c.answer) << c.flags;
    }
}

TEST(QtMessageServiceTest, WorkerThreadWaitsForTheBoxOnTheUserInterfaceThread) {
    DialogTestApp();
    QtMessageService service;
    std::atomic<bool> onGuiThread = false;
    service.SetBoxHook([&](QMessageBox& box) {
        onGuiThread = QThread::currentThread() == qApp->thread();
        PressLater(box, QMessageBox::Retry);
    });
    std::atomic<int> answer = 0;
    std::thread worker([&] { answer = service.Show({"retry?", "c", MB_RETRYCANCEL | MB_ICONEXCLAMATION}); });
    // The box needs this thread's event loop, so joining at once would leave both threads waiting
    // for each other. 0 means no answer yet, which works because IDRETRY is not 0.
    while (answer == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(answer, IDRETRY);
    EXPECT_TRUE(onGuiThread);
}

} // namespace
