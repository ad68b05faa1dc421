/*
 * Follows a log file on a timer: each look opens the file afresh, reads from the byte offset in
 * m_shown and appends the printable form at the end.
 */
#include "ui/debug/NxMessageViewer.h"

#include <QFile>
#include <QFontDatabase>

namespace {

// The log holds the bytes exchanged with the engine: anything outside printable text shows as '.'.
QString PrintableText(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // One character stands for each byte, so a carriage return or tab also shows as a dot.
        text.append(value == '\n' || (value >= 0x20 && value < 0x7F) ? QChar(value) : QChar('.'));
    }
    return text;
}

} // namespace

NxMessageViewer::NxMessageViewer(const QString& logFile, int intervalMs, QWidget* parent)
    : QPlainTextEdit(parent), m_logFile(logFile) {
    // The window frees itself on closing, as its creator may keep no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Communication Log - " + logFile);
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    resize(720, 420);
    connect(&m_timer, &QTimer::timeout, this, &NxMessageViewer::Refresh);
    m_timer.start(intervalMs);
    Refresh();
}

void NxMessageViewer::Refresh() {
    QFile file(m_logFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (file.size() < m_shown) {
        clear();
        m_shown = 0;
    }
    if (file.size() == m_shown || !file.seek(m_shown))
        return;
    const QByteArray added = file.readAll();
    m_shown += added.size();
    // insertPlainText writes at the cursor, which the user may have moved by clicking in the text.
    moveCursor(QTextCursor::End);
    insertPlainText(PrintableText(added));
    moveCursor(QTextCursor::End);
}
