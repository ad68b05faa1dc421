// The splash window and the About box.

#include "DrawnControlSupport.h"

#include "platform/system/NxVersionText.h"
#include "ui/controls/CAboutDlg.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxResourceBitmaps.h"
#include "ui/controls/NxSplashScreen.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// The splash and its on/off switch are static and outlive a test, so each test begins with
// splashes enabled and leaves none showing and the switch off.
class SplashTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        NxSplashScreen::EnableSplashScreen(true);
    }
    void TearDown() override {
        NxSplashScreen::HideSplashScreen();
        NxSplashScreen::EnableSplashScreen(false);
        ProcessEvents();
    }
};

TEST_F(SplashTest, BuiltInPictureShowsCentredAndGoesAtTheFirstKey) {
    QWidget mainWindow;
    mainWindow.resize(300, 200);
    NxSplashScreen::ShowSplashScreen(&mainWindow);
    NxSplashScreen* splash = NxSplashScreen::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    // The window takes the size of the built-in picture.
    EXPECT_EQ(splash->size(), QSize(440, 260));
    EXPECT_EQ(splash->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    WriteSnapshot(splash, "NxSplashScreen");
    // The stored bitmap's rows are copied as they lie: the picture is what the image reader
    // makes of the file, pixel for pixel.
    const QImage picture = NxResourceBitmap(344);
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(picture, QImage(QStringLiteral(":/bitmaps/344.bmp")).convertToFormat(QImage::Format_RGB32));

    // A second splash is not made while one shows.
    NxSplashScreen::ShowSplashScreen(&mainWindow);
    EXPECT_EQ(NxSplashScreen::Current(), splash);

    // Mouse moves leave it; a key press anywhere takes it away and still reaches its target.
    QLineEdit edit;
    ShowActive(&edit);
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), edit.mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // The event goes straight to the edit field, so a splash that reacted to moves anywhere in the
    // application would show it here.
    QApplication::sendEvent(&edit, &move);
    EXPECT_EQ(NxSplashScreen::Current(), splash);
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(NxSplashScreen::Current(), nullptr);
    EXPECT_EQ(edit.text(), "a");
}

TEST_F(SplashTest, MouseButtonPressesTakeTheSplashAway) {
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        NxSplashScreen::ShowSplashScreen(nullptr);
        ASSERT_NE(NxSplashScreen::Current(), nullptr);
        // The press goes to an unrelated widget that is not even shown, which proves that the
        // splash listens to the whole application and not just to its own window.
        QWidget target;
        QTest::mousePress(&target, button, {}, QPoint(1, 1));
        EXPECT_EQ(NxSplashScreen::Current(), nullptr) << button;
    }
}

TEST_F(SplashTest, SplashGoesAfterThreeSecondsAndAnEarlierOneDoesNotCutItShort) {
    // A splash taken away by a press just before, not yet deleted: its time must not end the next.
    NxSplashScreen::ShowSplashScreen(nullptr);
    QWidget target;
    QTest::mousePress(&target, Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_EQ(NxSplashScreen::Current(), nullptr);
    // Started before the second splash appears, so the measured time cannot come out shorter than
    // the time the splash was shown.
    QElapsedTimer timer;
    timer.start();
    NxSplashScreen::ShowSplashScreen(nullptr);
    ASSERT_NE(NxSplashScreen::Current(), nullptr);
    // The limit of 10 seconds turns a splash that never goes into a failed check instead of a test
    // that hangs.
    while (NxSplashScreen::Current() && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(NxSplashScreen::Current(), nullptr);
    // If the first splash's timer still counted for the second, the second would go early and the
    // time would fall short of kShowMs.
    EXPECT_GE(timer.elapsed(), NxSplashScreen::kShowMs);
}

TEST_F(SplashTest, PictureFileOrNone) {
    QTemporaryDir folder;
    // The size differs from the built-in 440 x 260, so the size of the splash tells which picture
    // was used.
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString good = folder.filePath("runa_splash.bmp");
    ASSERT_TRUE(picture.save(good, "BMP"));
    QFile bad(folder.filePath("bad.bmp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The file begins with a bitmap's signature but holds too little after it to be read as a
    // picture.
    bad.write("BM\x10\x00 truncated");
    bad.close();

    NxSplashScreen::ShowSplashScreen(nullptr, good);
    ASSERT_NE(NxSplashScreen::Current(), nullptr);
    EXPECT_EQ(NxSplashScreen::Current()->size(), QSize(120, 80));
    NxSplashScreen::HideSplashScreen();

    // A file that is named but cannot be read gives no splash at all; the built-in picture does
    // not step in for it. The same goes for a missing file.
    NxSplashScreen::ShowSplashScreen(nullptr, bad.fileName());
    EXPECT_EQ(NxSplashScreen::Current(), nullptr);
    NxSplashScreen::ShowSplashScreen(nullptr, folder.filePath("missing.bmp"));
    EXPECT_EQ(NxSplashScreen::Current(), nullptr);

    // Splashes switched off: none.
    NxSplashScreen::EnableSplashScreen(false);
    // The same call without a file showed the built-in picture in the tests above, so the switch
    // alone makes the difference here.
    NxSplashScreen::ShowSplashScreen(nullptr);
    EXPECT_EQ(NxSplashScreen::Current(), nullptr);

    // The program folder has no picture of its own here: the built-in one is used.
    EXPECT_TRUE(NxSplashScreen::SplashBitmapFile().isEmpty());
}

class AboutTest : public DialogTest {};

// A missing label gives a text with its id, so that a failed comparison names the control instead
// of crashing on null.
QString LabelText(QWidget* dialog, int id) {
    auto* label = qobject_cast<QLabel*>(FindControl(dialog, id));
    return label ? label->text() : QString("<no label %1>").arg(id);
}

TEST_F(AboutTest, ShowsVersionsBuildStampAndLibraries) {
    CAboutDlg dialog;
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), "About Zel Control Ondel");
    EXPECT_EQ(LabelText(&dialog, 1011), "Zel Control Ondel");
    EXPECT_EQ(LabelText(&dialog, 1015), "Version R10.5c");
    // The stamp of this build: the compiler's date and time texts.
    const QRegularExpression stamp(
        "^Build Date: [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}, Time: [0-9]{2}:[0-9]{2}:[0-9]{2}$");
    // The compiler pads a one-digit day with a blank, which is why the pattern allows a blank or a
    // digit in that place.
    EXPECT_TRUE(stamp.match(LabelText(&dialog, 1016)).hasMatch()) << LabelText(&dialog, 1016).toStdString();
    EXPECT_EQ(LabelText(&dialog, 1013), "Version R10.5b");
    EXPECT_EQ(LabelText(&dialog, 1017), "Version R10.5b");
    EXPECT_EQ(LabelText(&dialog, 1019), "Version R10.5b");
    EXPECT_EQ(LabelText(&dialog, 1020), "Version R10.5b");
    EXPECT_FALSE(LabelText(&dialog, 1014).isEmpty());
    WriteSnapshot(&dialog, "CAboutDlg");
}

TEST_F(AboutTest, LibraryWithoutAVersionShowsVersionAlone) {
    // Registered before the dialog is made, so that its labels show these entries. A null function
    // stands for a library that reports no version and leaves nothing after "Version ". The
    // upper-case name must replace the entry for "linkwire.dll", so case does not count.
    RegisterModuleVersion("tapline.dll", nullptr);
    RegisterModuleVersion("LINKWIRE.DLL", [] { return std::string("R10.5b-extra-long"); });
    CAboutDlg dialog;
    ShowActive(&dialog);
    EXPECT_EQ(LabelText(&dialog, 1020), "Version ");
    EXPECT_EQ(LabelText(&dialog, 1017), "Version R10.5b-ex"); // 9 characters at most
    // The registrations outlive this test, so the ordinary version is put back for tests that
    // expect "Version R10.5b".
    RegisterModuleVersion("tapline.dll", [] { return std::string("R10.5b"); });
    RegisterModuleVersion("linkwire.dll", [] { return std::string("R10.5b"); });
}

} // namespace
