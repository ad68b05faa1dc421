/*
 * Shows one splash window at a time, held in g_pSplashWnd, until a timer, a key press or a mouse
 * press hides it. EnableSplashScreen(true) has to come before ShowSplashScreen, which otherwise
 * returns without showing anything. The constructor starts the timer and installs an event filter
 * on the application; both lead to HideSplashScreen, which gives up g_pSplashWnd at once and
 * leaves the deletion to the event loop.
 */
#include "ui/controls/NxSplashScreen.h"

#include "platform/system/NxProgramFolders.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>

namespace {

bool g_bSplashEnabled = false;
NxSplashScreen* g_pSplashWnd = nullptr;
// Showing the splash can deliver events, and an input event among them asks to hide it: the
// widget must not go while its own show() still runs, so the hide waits for show() to return.
bool g_bSplashShowing = false;
bool g_bHideWanted = false;

// Watches the program's input while the splash is shown.
class SplashInputFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        NxSplashScreen::PreTranslateAppMessage(event);
        // The event is only watched: the key or click that hides the splash still reaches its
        // receiver.
        return false;
    }
};

SplashInputFilter* g_pInputFilter = nullptr;

} // namespace

void NxSplashScreen::EnableSplashScreen(bool enable) {
    g_bSplashEnabled = enable;
}

NxSplashScreen* NxSplashScreen::Current() {
    return g_pSplashWnd;
}

QString NxSplashScreen::SplashBitmapFile() {
    const QString path = QDir(GetModuleFolderPath()).filePath(QLatin1String(kSplashFileName));
    return QFileInfo::exists(path) ? path : QString();
}

void NxSplashScreen::ShowSplashScreen(QWidget* parent, const QString& bitmapPath) {
    if (!g_bSplashEnabled || g_pSplashWnd)
        return;
    NxBitmap bitmap;
    const bool loaded =
        bitmapPath.isEmpty() ? bitmap.LoadBitmap(kSplashBitmap) : bitmap.LoadBitmapFromFile(bitmapPath);
    if (!loaded)
        return;
    // Set before show(), so that input delivered during it finds the splash and can record the
    // wish to hide it.
    g_pSplashWnd = new NxSplashScreen(parent, std::move(bitmap));
    g_bSplashShowing = true;
    g_bHideWanted = false;
    g_pSplashWnd->show();
    g_bSplashShowing = false;
    if (g_bHideWanted)
        HideSplashScreen();
    else
        g_pSplashWnd->repaint();
}

NxSplashScreen::NxSplashScreen(QWidget* parent, NxBitmap bitmap)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_Bitmap(std::move(bitmap)),
      m_pMainWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_Bitmap.GetSize());
    // Centred on the screen.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // size() is already the picture's here. On a 1920 x 1080 screen at (0, 0) the centre is (959,
    // 539), so a 400 x 300 picture goes to (760, 390).
    if (screen) {
        QRect area(QPoint(0, 0), size());
        area.moveCenter(screen->geometry().center());
        move(area.topLeft());
    }
    m_Timer.start(kShowMs, Qt::PreciseTimer, this);
    // The filter may still be there from a splash that is hidden but not yet deleted; it is then
    // shared, not installed twice.
    if (!g_pInputFilter) {
        g_pInputFilter = new SplashInputFilter;
        qApp->installEventFilter(g_pInputFilter);
    }
}

NxSplashScreen::~NxSplashScreen() {
    if (g_pSplashWnd == this)
        g_pSplashWnd = nullptr;
    // A splash hidden earlier and deleted late leaves the filter of the one showing now.
    if (g_pInputFilter && !g_pSplashWnd) {
        qApp->removeEventFilter(g_pInputFilter);
        delete g_pInputFilter;
        g_pInputFilter = nullptr;
    }
}

void NxSplashScreen::PreTranslateAppMessage(const QEvent* event) {
    if (!g_pSplashWnd)
        return;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        HideSplashScreen();
        break;
    default:
        break;
    }
}

void NxSplashScreen::HideSplashScreen() {
    NxSplashScreen* splash = g_pSplashWnd;
    if (!splash)
        return;
    if (g_bSplashShowing) {
        g_bHideWanted = true;
        return;
    }
    QPointer<QWidget> mainWindow = splash->m_pMainWindow;
    // Cleared before hide(), so a call arriving while the window goes finds no splash and returns.
    g_pSplashWnd = nullptr;
    splash->m_Timer.stop();
    splash->hide();
    // The call may come from the splash's own timer event or from the input filter, which the
    // destructor deletes; deleting here would destroy an object whose method is still running.
    splash->deleteLater();
    if (mainWindow)
        mainWindow->update();
}

void NxSplashScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_Bitmap.GetImage());
}

void NxSplashScreen::timerEvent(QTimerEvent* event) {
    // A splash that is no longer current must not hide the one that replaced it.
    if (event->timerId() == m_Timer.timerId() && g_pSplashWnd == this)
        HideSplashScreen();
}
