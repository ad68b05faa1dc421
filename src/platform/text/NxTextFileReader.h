#pragma once
// The one reader of text-mode files. The whole content is loaded and every CR LF becomes LF
// (a lone CR stays), so parsing and check words do not depend on how a file's lines end. It
// offers the C-stream reads the definition loaders use; every read is bounded.

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

class NxTextFileReader {
public:
    // Larger files are refused: no text file of the program comes near this.
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

    NxTextFileReader() = default;
    // Reads bytes as a file would hold them; the reader is open at once.
    explicit NxTextFileReader(std::string_view bytes);

    // Both '\' and '/' separate folders in path.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const { return m_open; }
    const QString& GetErrorText() const { return m_errorText; }

    // The text-mode content (line ends already mapped).
    const std::string& GetContent() const { return m_content; }
    bool AtEnd() const { return m_pos >= m_content.size(); }
    // 1-based line of the next character, for messages.
    int GetLineNumber() const { return m_line; }

    // The next byte (0-255), or -1 at the end.
    int GetChar();
    // Steps back over the byte the last GetChar returned; one step only, as a C stream.
    void UngetChar();

    // As fgets: at most maxChars - 1 characters, through the "\n" (kept) when it comes first.
    // false at the end of the content (line empty), or for a maxChars below 2.
    bool ReadLine(std::string& line, int maxChars);
    // The same without a copy: the line points into the content, valid until the reader is
    // closed or opened again.
    bool ReadLine(std::string_view& line, int maxChars);

    void SkipWhitespace();
    // As fscanf "%X" and "%d": white space skipped, then the number (32 bits, wrapping).
    // false when no digit follows; the reader then stands after the white space.
    bool ScanHex(uint32_t& value);
    bool ScanInt(int32_t& value);
    // As fscanf "%Ns" with N = maxLen: white space skipped, then at most maxLen non-blank
    // characters. false at the end of the content.
    bool ScanWord(std::string& word, int maxLen);

    // What is left to read, without moving on.
    std::string_view Rest() const;
    // Moves on over count bytes (at most to the end).
    void Advance(size_t count);

private:
    std::string m_content;
    size_t m_pos = 0;
    int m_line = 1;
    bool m_open = false;
    bool m_canUnget = false;
    QString m_errorText;
};
