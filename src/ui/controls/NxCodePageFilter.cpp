#include "ui/controls/NxCodePageFilter.h"

#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxCodePageGuard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace {

QPointer<NxCodePageFilter>& InstalledFilter() {
    static QPointer<NxCodePageFilter> filter;
    return filter;
}

// True, with the balloon naming the character at the field, when the text holds one the code
// page cannot hold.
bool Refuses(QWidget* field, const QString& text) {
    const qsizetype at = FindOutsideCodePage(text);
    if (at < 0)
        return false;
    ShowBalloonUnicodeText(field, OutsideCodePageMessage(text, at));
    return true;
}

// The text field the event goes to, when the user can type into it.
QWidget* TypingField(QObject* watched) {
    QWidget* field = TextFieldOf(watched);
    return TakesTypedText(field) ? field : nullptr;
}

// What a key brings into a field: its character, or the clipboard's text for a paste key.
QString KeyText(const QKeyEvent& key) {
    if (key.matches(QKeySequence::Paste))
        return QGuiApplication::clipboard()->text();
    return key.text();
}

} // namespace

void NxCodePageFilter::Install() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || InstalledFilter())
        return;
    auto* filter = new NxCodePageFilter(app);
    app->installEventFilter(filter);
    InstalledFilter() = filter;
}

NxCodePageFilter* NxCodePageFilter::Installed() {
    return InstalledFilter();
}

bool NxCodePageFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::FocusIn:
    case QEvent::ContextMenu:
        if (QWidget* field = TextFieldOf(watched))
            GuardTextField(field);
        break;
    case QEvent::KeyPress:
        if (QWidget* field = TypingField(watched)) {
            GuardTextField(field);
            return Refuses(field, KeyText(static_cast<const QKeyEvent&>(*event)));
        }
        break;
    case QEvent::InputMethod:
        if (QWidget* field = TypingField(watched)) {
            // The composition ends without its text: the field drops what it showed of it.
            auto& input = static_cast<QInputMethodEvent&>(*event);
            if (Refuses(field, input.commitString()))
                input.setCommitString(QString());
        }
        break;
    case QEvent::Drop:
        if (QWidget* field = TypingField(watched)) {
            auto& drop = static_cast<QDropEvent&>(*event);
            if (drop.mimeData() && Refuses(field, drop.mimeData()->text())) {
                drop.ignore();
                return true;
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        // The middle button pastes the selection where the system keeps one (X11).
        if (static_cast<const QMouseEvent&>(*event).button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection())
            if (QWidget* field = TypingField(watched))
                return Refuses(field, QGuiApplication::clipboard()->text(QClipboard::Selection));
        break;
    default:
        break;
    }
    return false;
}
