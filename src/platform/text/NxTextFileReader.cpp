/*
 * Loads a whole text into memory, turns its CR LF pairs into LF and serves characters, lines,
 * words and numbers from it. The reads share one position that stays within the content, a line
 * number that follows the line feeds passed, and a flag that lets UngetChar undo a GetChar. After
 * a failed Open or a Close the content is empty, so reads answer as at the end. Numbers are parsed
 * by NxScan, whose "%n" count tells how far to move.
 */
#include "platform/text/NxTextFileReader.h"

#include "platform/text/NxNoCase.h"
#include "platform/text/NxScan.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

QString NativePath(const QString& path) {
    return QDir::toNativeSeparators(QString(path).replace('\\', '/'));
}

// Every CR LF becomes LF, in place (a lone CR stays).
void MapLineEnds(std::string& text) {
    // Text before the first pair stays where it is. For "a\r\nb\r\n" write starts at 1, "\nb"
    // moves there, then the last "\n" goes to 3, and the text is cut to the 4 bytes "a\nb\n".
    size_t write = text.find("\r\n");
    if (write == std::string::npos)
        return;
    for (size_t read = write; read < text.size();) {
        const size_t cr = text.find("\r\n", read);
        const size_t end = cr == std::string::npos ? text.size() : cr;
        // write never passes read: a forward copy within the text is safe.
        std::copy(text.begin() + static_cast<std::ptrdiff_t>(read),
                  text.begin() + static_cast<std::ptrdiff_t>(end),
                  text.begin() + static_cast<std::ptrdiff_t>(write));
        write += end - read;
        if (cr == std::string::npos)
            break;
        read = cr + 1; // the line feed stays, its carriage return goes
    }
    text.resize(write);
}

std::string ToTextMode(std::string_view bytes) {
    std::string text(bytes);
    MapLineEnds(text);
    return text;
}

} // namespace

NxTextFileReader::NxTextFileReader(std::string_view bytes) : m_content(ToTextMode(bytes)), m_open(true) {}

bool NxTextFileReader::Open(const QString& path) {
    Close();
    // Close leaves the error text alone, so an old message is cleared here.
    m_errorText.clear();
    const QString native = NativePath(path);
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errorText = QStringLiteral("Cannot open \"%1\": %2").arg(native, file.errorString());
        return false;
    }
    const auto tooLarge = [&] {
        m_errorText = QStringLiteral("Cannot read \"%1\": the file is larger than %2 bytes")
                          .arg(native)
                          .arg(kMaxFileSize);
        return false;
    };
    const qint64 size = file.size();
    if (size > kMaxFileSize)
        return tooLarge();
    // Memory for what the file holds, not for the largest file: read piece by piece (a file
    // may also grow, or report no size, while it is read).
    std::string bytes;
    bytes.reserve(static_cast<size_t>(size));
    char piece[64 * 1024];
    while (true) {
        const qint64 count = file.read(piece, sizeof piece);
        if (count < 0) {
            m_errorText = QStringLiteral("Cannot read \"%1\": %2").arg(native, file.errorString());
            return false;
        }
        if (count == 0)
            break;
        // Tested before the append, so bytes never holds more than the limit. The limit counts
        // bytes as they are on disk, before line ends are mapped.
        if (static_cast<qint64>(bytes.size()) + count > kMaxFileSize)
            return tooLarge();
        bytes.append(piece, static_cast<size_t>(count));
    }
    MapLineEnds(bytes);
    m_content = std::move(bytes);
    m_open = true;
    return true;
}

void NxTextFileReader::Close() {
    m_content.clear();
    m_pos = 0;
    m_line = 1;
    m_open = false;
    m_canUnget = false;
}

// Clamps to what is left, which keeps m_pos from passing the end, and counts the line feeds it
// steps over. It also ends the chance to unget.
void NxTextFileReader::Advance(size_t count) {
    count = std::min(count, m_content.size() - m_pos);
    m_line +=
        static_cast<int>(std::count(m_content.begin() + m_pos, m_content.begin() + m_pos + count, '\n'));
    m_pos += count;
    m_canUnget = false;
}

int NxTextFileReader::GetChar() {
    if (AtEnd()) {
        m_canUnget = false;
        return -1;
    }
    const auto c = static_cast<unsigned char>(m_content[m_pos]);
    Advance(1);
    // Set after Advance, which clears it.
    m_canUnget = true;
    return c;
}

void NxTextFileReader::UngetChar() {
    if (!m_canUnget)
        return;
    --m_pos;
    if (m_content[m_pos] == '\n')
        --m_line;
    m_canUnget = false;
}

bool NxTextFileReader::ReadLine(std::string& line, int maxChars) {
    std::string_view read;
    const bool more = ReadLine(read, maxChars);
    line.assign(read);
    return more;
}

// A line longer than the limit comes in pieces: "abcd\n" with maxChars 4 gives "abc", then "d\n".
// The line number grows only with the piece that holds the line feed.
bool NxTextFileReader::ReadLine(std::string_view& line, int maxChars) {
    line = std::string_view();
    if (maxChars < 2 || AtEnd()) {
        m_canUnget = false;
        return false;
    }
    const size_t limit = std::min(static_cast<size_t>(maxChars - 1), m_content.size() - m_pos);
    const size_t newline = m_content.find('\n', m_pos);
    const size_t count = newline == std::string::npos ? limit : std::min(limit, newline - m_pos + 1);
    line = std::string_view(m_content).substr(m_pos, count);
    // The line holds a line feed at its end only.
    m_pos += count;
    // The checks above leave at least one byte in the line, so back() is valid.
    if (line.back() == '\n')
        ++m_line;
    m_canUnget = false;
    return true;
}

void NxTextFileReader::SkipWhitespace() {
    size_t end = m_pos;
    while (end < m_content.size() && NxIsSpace(m_content[end]))
        ++end;
    Advance(end - m_pos);
}

std::string_view NxTextFileReader::Rest() const {
    return std::string_view(m_content).substr(m_pos);
}

bool NxTextFileReader::ScanHex(uint32_t& value) {
    SkipWhitespace();
    int32_t consumed = 0;
    // The "%n" is not counted as a field, so success is 1. On "1F;" the value is 31 and consumed
    // is 2, which leaves the reader at the ';'.
    if (NxScan(Rest(), "%X%n", &value, &consumed) != 1)
        return false;
    Advance(static_cast<size_t>(consumed));
    return true;
}

bool NxTextFileReader::ScanInt(int32_t& value) {
    SkipWhitespace();
    int32_t consumed = 0;
    if (NxScan(Rest(), "%d%n", &value, &consumed) != 1)
        return false;
    Advance(static_cast<size_t>(consumed));
    return true;
}

// A word longer than maxLen is split: "abcdef" with 4 gives "abcd", and the next call gives "ef".
// On false the word is empty.
bool NxTextFileReader::ScanWord(std::string& word, int maxLen) {
    word.clear();
    SkipWhitespace();
    if (AtEnd() || maxLen < 1)
        return false;
    size_t end = m_pos;
    const size_t limit = std::min(m_content.size(), m_pos + static_cast<size_t>(maxLen));
    while (end < limit && !NxIsSpace(m_content[end]))
        ++end;
    word.assign(m_content, m_pos, end - m_pos);
    Advance(end - m_pos);
    return true;
}
