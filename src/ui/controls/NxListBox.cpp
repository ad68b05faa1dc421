/*
 * A list box that fills itself from delimited text and offers a right-click menu whose command
 * puts every row on the clipboard as text.
 */
#include "ui/controls/NxListBox.h"

#include "core/MessageService.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>

NxListBox::NxListBox(QWidget* parent) : QListWidget(parent), m_pMenu(new QMenu(this)) {
    m_pMenu->addAction(QStringLiteral("Copy All as Text"))->setData(kCopyAllCommand);
}

NxListBox::~NxListBox() = default;

// Each character of delimiters separates on its own, and empty pieces are dropped: "a,,b;" with
// ",;" adds "a" and "b".
void NxListBox::AddDelimited(const QString& text, const QString& delimiters) {
    QString piece;
    for (QChar ch : text) {
        if (!delimiters.contains(ch)) {
            piece += ch;
            continue;
        }
        if (!piece.isEmpty())
            addItem(piece);
        piece.clear();
    }
    if (!piece.isEmpty())
        addItem(piece);
}

QClipboard* NxListBox::OpenClipboard() {
    return QGuiApplication::clipboard();
}

void NxListBox::CopyAllAsText() {
    QClipboard* clipboard = OpenClipboard();
    if (!clipboard) {
        NxMessageBox("Unabled to open the clipboard.", MB_OK);
        return;
    }
    QString all;
    // Every row ends with a newline, the last one included; an empty list gives an empty text.
    for (int row = 0; row < count(); ++row)
        all += item(row)->text() + u'\n';
    clipboard->clear();
    clipboard->setText(all);
}

int NxListBox::TrackPopupMenu(const QPoint& globalPos) {
    QAction* picked = m_pMenu->exec(globalPos);
    // A menu closed without a choice gives 0, so no command may use 0 as its id.
    return picked ? picked->data().toInt() : 0;
}

void NxListBox::mousePressEvent(QMouseEvent* event) {
    // exec blocks until the menu closes, so the base class handles the press, and any selection
    // change, only after the copy.
    if (event->button() == Qt::RightButton &&
        TrackPopupMenu(event->globalPosition().toPoint()) == kCopyAllCommand)
        CopyAllAsText();
    QListWidget::mousePressEvent(event);
}
