#pragma once
// The model's text type: bytes in the single-byte code page, with the text operations the
// compiler, the debugger and the editors share.

#include <cstdint>
#include <string>
#include <string_view>

class NxVintraString;

class NxLumenString : public std::string {
public:
    NxLumenString() = default;
    NxLumenString(const std::string& s) : std::string(s) {}
    NxLumenString(std::string&& s) : std::string(std::move(s)) {}
    NxLumenString(std::string_view s) : std::string(s) {}
    NxLumenString(const char* s) : std::string(s ? s : "") {}
    NxLumenString(const char* s, size_t n) : std::string(s, n) {}
    NxLumenString(size_t n, char ch) : std::string(n, ch) {}
    NxLumenString(const NxLumenString&) = default;
    NxLumenString(NxLumenString&&) noexcept = default;
    NxLumenString& operator=(const NxLumenString&) = default;
    NxLumenString& operator=(NxLumenString&&) noexcept = default;
    NxLumenString& operator=(const std::string& s) {
        std::string::operator=(s);
        return *this;
    }
    NxLumenString& operator=(const char* s) {
        std::string::operator=(s ? s : "");
        return *this;
    }
    virtual ~NxLumenString() = default;

    // A new copy that the caller owns: owning lists hold their strings as raw pointers.
    virtual NxLumenString* Clone() const { return new NxLumenString(*this); }

    // Everyday helpers. Positions and counts are clamped to the text, as the framework's string did.
    NxLumenString Left(int count) const;
    NxLumenString Mid(int first) const;
    NxLumenString Mid(int first, int count) const;
    NxLumenString Right(int count) const;
    // ASCII letters only: code-page letters above 0x7F are left as they are.
    NxLumenString& MakeUpper();
    NxLumenString& MakeLower();
    // Replaces every occurrence (case-sensitive, left to right, not overlapping); returns how many.
    int Replace(std::string_view oldText, std::string_view newText);
    int CompareNoCase(std::string_view other) const;
    // printf formatting with the rules of the C runtime the file formats were written for.
    void Format(const char* format, ...);

    // The escaped display form of bytes: "\" doubled, bytes below 0x20 or above 0x7E as "\XX".
    void AssignEscaped(const NxVintraString& bytes);
    // Index of word at or after start, ignoring ASCII case; -1 when absent or start is outside the text.
    int FindNoCase(std::string_view word, int start = 0) const;
    // Index of word where it stands as a command word: followed by a blank or "(", and at the
    // start or after one of " =!&|;^~" or a line feed. -1 when absent.
    int FindCommandWord(std::string_view word) const;
    // Replaces the text by the single-precision number it holds, formatted "%-20.3f".
    void FormatFixed3();
    // A 32-bit unsigned byte count: "%u bytes" up to 1024, "%.2f KB" up to 1048576, else "%.2f MB".
    void FormatByteSize(uint32_t size);
    // Makes a number text read as floating point: "12" -> "12.0", "1e5" -> "1.0e5".
    void EnsureDecimalPoint();
    // Replaces every byte that is not an ASCII letter or digit.
    void ReplaceNonAlnum(char replacement);
    void ReplaceChar(char oldChar, char newChar);
    // Removes ASCII white space at both ends.
    void Trim();
    // A copy with each CR LF pair replaced by one blank.
    NxLumenString JoinLines() const;
    // djb2 over the bytes taken as signed values, kept to 16 bits; subroutine short names use it.
    uint16_t Hash16() const;
    // For "&name.rest" sets name and returns true. Without the "&" returns false and leaves name
    // alone; with the "&" but no "." empties name and returns false.
    bool ParseChartWord(NxLumenString& name) const;
    // Reads a controller code location as the engine answers a block or breakpoint query:
    // "%d_%d %d" (flowchart id, block id, line) or, with a ".", "&name.%d %d" (a subroutine as
    // the engine knows it, block id, line; the flowchart id is the included subroutine's, -1
    // when none has the name). Any output may be null; the ids start at -1. True when the three
    // values were read.
    bool ParseCodeLocation(int* blockId, int* flowchartId, int* line) const;
    // Turns a controller code location into display text: "Sub: <name> - Block: <block>" for
    // a subroutine's block, the block's name for a chart's, "Block Id: <id>" for a block not
    // found. False for text of neither form (text is then unchanged).
    bool FormatCodeLocation(NxLumenString& text) const;
};
