/*
 * Cuts the text back to its limit inside textChanged, with the edit's signals blocked so that
 * setPlainText does not call the handler again.
 */
#include "ui/controls/NxPlainTextLimit.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

void NxLimitPlainText(QPlainTextEdit* edit, int limit) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
        const QString text = edit->toPlainText();
        if (text.size() <= limit)
            return;
        const QSignalBlocker quiet(edit);
        edit->setPlainText(text.left(limit));
        edit->moveCursor(QTextCursor::End);
    });
}
