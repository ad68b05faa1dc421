/*
 * Shows a message as a modal QMessageBox and returns the Windows-style answer id of the button
 * pressed. Show picks the route: without an application object the default answer comes back at
 * once, on the application's thread the box runs directly, and from another thread the call is
 * queued there while the caller blocks. ShowHere builds the buttons from the message flags, runs
 * the box and translates the pressed button back into an answer.
 */
#include "ui/controls/QtMessageService.h"

#include "platform/text/NxCodePage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

// Used both to add the buttons and to look up the pressed one, so each answer needs a button of
// its own: with two answers on one button, the first in the list would win.
QMessageBox::StandardButton StandardButtonOf(int answer) {
    switch (answer) {
    case IDOK:
        return QMessageBox::Ok;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

QMessageBox::Icon IconOf(uint32_t flags) {
    // The icon is a number inside the mask, not a set of separate bits. In the Windows values
    // exclamation is 0x30, which holds the bits of both stop (0x10) and question (0x20), so the
    // masked value is compared whole.
    switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// On the offscreen platform nobody sees a box: its text also goes to the error output.
bool IsOffscreen() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

} // namespace

QtMessageService::QtMessageService(std::function<QWidget*()> parent) : m_parent(std::move(parent)) {}

int QtMessageService::Show(const NxMessage& message) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return NxMessageDefaultAnswer(message.flags);
    // A blocking queued call to the caller's own thread would wait for itself for ever, hence this
    // direct path.
    if (QThread::currentThread() == app->thread())
        return ShowHere(message);
    int answer = NxMessageDefaultAnswer(message.flags);
    // Capturing the locals by reference works because the caller stays blocked here until the
    // lambda has run. The application's thread must be processing events and must not itself be
    // waiting for the caller.
    QMetaObject::invokeMethod(
        app, [this, &message, &answer] { answer = ShowHere(message); }, Qt::BlockingQueuedConnection);
    return answer;
}

int QtMessageService::ShowHere(const NxMessage& message) {
    QWidget* parent = m_parent ? m_parent() : QApplication::activeWindow();
    QMessageBox box(IconOf(message.flags), NxCodePage::ToQString(message.caption),
                    NxCodePage::ToQString(message.text), QMessageBox::NoButton, parent);
    const std::vector<int> answers = NxMessageAnswers(message.flags);
    for (int answer : answers)
        box.addButton(StandardButtonOf(answer));
    // The default and escape buttons are looked up among those already in the box, so they can be
    // set only after the loop above.
    box.setDefaultButton(StandardButtonOf(NxMessageDefaultAnswer(message.flags)));
    // Esc answers as the close box would.
    box.setEscapeButton(box.button(StandardButtonOf(NxMessageCloseAnswer(message.flags))));
    if (message.flags & MB_SYSTEMMODAL)
        box.setWindowModality(Qt::ApplicationModal);
    if (IsOffscreen()) {
        // For the terminal, in its own encoding; the message left the code page above.
        std::fprintf(stderr, "%s\n", box.text().toUtf8().constData());
        std::fflush(stderr);
        // Nobody can press a button there: without a hook the default button answers.
        if (!m_boxHook)
            QTimer::singleShot(0, &box, [&box] {
                if (QAbstractButton* button = box.defaultButton())
                    button->click();
                else
                    box.reject();
            });
    }
    if (m_boxHook)
        m_boxHook(box);
    box.exec();

    QAbstractButton* clicked = box.clickedButton();
    // With the answers IDYES and IDNO, a press on No fails the first comparison, matches the
    // second and returns IDNO. No match, or no pressed button, falls through to the close answer.
    for (int answer : answers)
        if (clicked && clicked == box.button(StandardButtonOf(answer)))
            return answer;
    return NxMessageCloseAnswer(message.flags);
}
