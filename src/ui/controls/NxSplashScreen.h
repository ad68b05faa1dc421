#pragma once
// The splash window: a bitmap centred on the screen while the main window is being made. It
// goes after 3000 ms, or at the first key press or mouse button press anywhere in the program
// (the input itself goes on to its target); mouse moves leave it. At most one exists.

#include "ui/controls/NxBitmap.h"

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

class NxSplashScreen : public QWidget {
public:
    static constexpr int kShowMs = 3000;
    // The built-in picture.
    static constexpr int kSplashBitmap = 344;
    // The optional picture of the program folder.
    static constexpr const char* kSplashFileName = "runa_splash.bmp";

    static void EnableSplashScreen(bool enable);
    // Shows the splash when splashes are enabled and none is shown: the picture of the file, or
    // the built-in one when the path is empty. A picture that does not load shows nothing.
    static void ShowSplashScreen(QWidget* parent, const QString& bitmapPath = {});
    // Hides the splash on a key press or a mouse button press; the event is not taken.
    static void PreTranslateAppMessage(const QEvent* event);
    // Destroys the splash window and updates the main window.
    static void HideSplashScreen();
    // The splash shown now, or null.
    static NxSplashScreen* Current();
    // The program folder's splash picture when the file exists, else empty (the built-in one).
    static QString SplashBitmapFile();

    ~NxSplashScreen() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    NxSplashScreen(QWidget* parent, NxBitmap bitmap);

    NxBitmap m_Bitmap;
    QBasicTimer m_Timer;
    QPointer<QWidget> m_pMainWindow;
};
