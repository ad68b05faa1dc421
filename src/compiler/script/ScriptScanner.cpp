/*
 * Cuts the script text into tokens, one for each call of yylex. The compile context holds the read
 * position, the line and the scan state, so a Scanner can be made afresh for each call and still
 * resume inside inline code or a comment. Next runs the reader of the current state until one
 * returns a token; 0 is the end of the text and -1 a skipped piece. Track moves the position and
 * sets the location before a message is reported or a name is classified, since both may depend on
 * it.
 */
#include "compiler/script/ScriptScanner.h"

#include "charts/NxFlowchartDocument.h"
#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptNameClassifier.h"
#include "compiler/script/ScriptText.h"
#include "core/NxLumenGraphic.h"
#include "language/NxReservedWords.h"
#include "platform/text/NxNoCase.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace {

constexpr size_t kMaxStringLiteral = 1024;

// The token of each reserved word, in the order of kReservedScriptWords; 0 for the special
// names, which the scanner matches as names of their own.
// clang-format off
constexpr int kReservedWordTokens[] = {
    0, 0, 0, 0, 0, 0, // __LINE_NUM__ .. __BLOCK_STR__
    WORD_CHR, WORD_IF, WORD_THEN, WORD_ELSE, WORD_ELSEIF, WORD_ENDIF, WORD_FOR, WORD_TO, WORD_STEP,
    WORD_NEXT, WORD_WHILE, WORD_DO, WORD_WEND, WORD_REPEAT, WORD_UNTIL, WORD_SWITCH, WORD_ENDSWITCH,
    WORD_CASE, WORD_BREAK, WORD_DEFAULT, WORD_NULL, OP_NOT, OP_LOR, OP_LAND, OP_LXOR, OP_BIT_OR,
    OP_BIT_AND, OP_BIT_XOR, OP_BIT_NOT,
    0, 0, // __velkforth__, __endvelkforth__
};
// clang-format on
static_assert(std::size(kReservedWordTokens) == kReservedScriptWords.size());

// The reserved words that have a token, by their first letter (lower case): a name is
// compared only with the few words that begin as it does.
class KeywordTable {
public:
    // Index i addresses the word and its token alike. Words whose token is 0 are left out, so the
    // special names do not come back as keywords.
    KeywordTable() {
        for (size_t i = 0; i < kReservedScriptWords.size(); ++i) {
            const char first = NxToLowerAscii(kReservedScriptWords[i][0]);
            if (kReservedWordTokens[i] && first >= 'a' && first <= 'z')
                m_byLetter[static_cast<size_t>(first - 'a')].push_back(i);
        }
    }
    // The keyword token of a name (a reserved word in any case), or 0.
    int Token(std::string_view name) const {
        const char first = name.empty() ? '\0' : NxToLowerAscii(name[0]);
        if (first < 'a' || first > 'z')
            return 0;
        for (size_t i : m_byLetter[static_cast<size_t>(first - 'a')]) {
            if (kReservedScriptWords[i].size() == name.size() &&
                NxEqualsNoCase(kReservedScriptWords[i], name))
                return kReservedWordTokens[i];
        }
        return 0;
    }

private:
    std::array<std::vector<size_t>, 26> m_byLetter;
};

int KeywordToken(std::string_view name) {
    // Built at the first call and kept for the life of the program.
    static const KeywordTable table;
    return table.Token(name);
}

enum SpecialName { LineNum, LineStr, ChartNum, ChartStr, BlockNum, BlockStr, VelkForth };

struct Special {
    std::string_view text;
    SpecialName name;
};

// The word that closes inline code is not listed here; InlineToken looks for it.
constexpr Special kSpecialNames[] = {
    {kReservedScriptWords[0], LineNum},    {kReservedScriptWords[1], LineStr},
    {kReservedScriptWords[2], ChartNum},   {kReservedScriptWords[3], ChartStr},
    {kReservedScriptWords[4], BlockNum},   {kReservedScriptWords[5], BlockStr},
    {kReservedScriptWords[35], VelkForth},
};

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
    // The position must not lie past the end of the text, or the unsigned subtraction would wrap
    // to a huge length.
    return text.size() - at >= word.size() && NxEqualsNoCase(text.substr(at, word.size()), word);
}

bool IsNameCharacter(char c) {
    return NxIsAsciiAlnum(c) || c == '_';
}

bool IsBlank(char c) {
    // The carriage return counts as a blank, so ordinary script lines scan the same whether or not
    // one stands before the line break.
    return c == ' ' || c == '\t' || c == '\r';
}

// "i64" in any case at the position.
bool HasInt64Suffix(std::string_view text, size_t at) {
    return StartsWithNoCase(text, at, "i64");
}

// Length of a float literal at the position (optional digits, ".", digits, optional exponent
// with optional sign and digits), 0 when none starts there.
size_t FloatLength(std::string_view text, size_t at) {
    // The point and a digit after it are required: ".5" has length 2 and "12.5e3" length 6, while
    // "5." and "1e5" give 0.
    size_t i = at;
    while (i < text.size() && NxIsAsciiDigit(text[i]))
        ++i;
    if (i >= text.size() || text[i] != '.')
        return 0;
    ++i;
    const size_t fraction = i;
    while (i < text.size() && NxIsAsciiDigit(text[i]))
        ++i;
    if (i == fraction)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        const size_t digits = e;
        while (e < text.size() && NxIsAsciiDigit(text[e]))
            ++e;
        // An exponent without digits is given back: of "1.5e+" only "1.5" belongs to the literal.
        if (e > digits)
            i = e;
    }
    return i - at;
}

// The value of an unsigned hexadecimal digit run; values beyond the type saturate, as the
// platform's text-to-integer conversion does.
template <class T> T HexValue(std::string_view digits) {
    T value = 0;
    for (char c : digits) {
        const T digit = static_cast<T>(NxHexDigitValue(c));
        // Tested before the multiplication, which could wrap. For 32 bits, "1FFFFFFFF" stands at
        // 0x1FFFFFFF before its last digit, above the bound 0x0FFFFFFF, and so gives 0xFFFFFFFF.
        if (value > (std::numeric_limits<T>::max() - digit) / 16)
            return std::numeric_limits<T>::max();
        value = value * 16 + digit;
    }
    return value;
}

template <class T> T DecimalValue(std::string_view digits) {
    T value = 0;
    for (char c : digits) {
        const T digit = static_cast<T>(c - '0');
        // As an int32, "2147483647" passes since 214748364 equals the bound for a last digit of 7;
        // with a last digit of 8 the bound is 214748363 and the result stays at 2147483647.
        if (value > (std::numeric_limits<T>::max() - digit) / 10)
            return std::numeric_limits<T>::max();
        value = value * 10 + digit;
    }
    return value;
}

// The literal read as a double and stored as a float; infinity beyond the float range.
float FloatValue(std::string_view literal) {
    double value = 0;
    const auto result = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    // from_chars leaves the value untouched in this case, so the result is made here: "1.0e400"
    // gives infinity and "1.0e-400" gives 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: which one the exponent's sign tells.
        const size_t e = literal.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < literal.size() && literal[e + 1] == '-';
        return tiny ? 0.0f : std::numeric_limits<float>::infinity();
    }
    // Half a unit in the last place above the largest float rounds to infinity.
    if (std::fabs(value) >= 0x1.ffffffp127)
        return std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

class Scanner {
public:
    explicit Scanner(ScriptCompileContext& c) : c(c), text(c.source) {}

    int Next() {
        for (;;) {
            // The state is read again on each round, since a skipped piece may have changed it, as
            // the opening of a comment does.
            const int token = c.scanState == ScriptCompileContext::InlineCode     ? InlineLine()
                              : c.scanState == ScriptCompileContext::BlockComment ? CommentPiece()
                                                                                  : NormalToken();
            if (token >= 0)
                return token;
        }
    }

private:
    // The position tracker, run for every matched text before its rule's effect.
    void Track(size_t length) {
        const std::string_view matched = text.substr(c.readPosition, length);
        c.readPosition += length;
        ScriptTokenLocation& location = c.tokenLocation;
        // The column is that of the text's last character, counted from 1: on a fresh line "if x"
        // gives 2 for "if", 3 for the blank and 4 for "x".
        location.column =
            c.line != c.trackedLine ? static_cast<int>(length) : location.column + static_cast<int>(length);
        c.trackedLine = c.line;
        location.line = c.line;
        location.text = matched;
        // Blanks and line breaks do not become the last token, but the text of a comment can.
        if (!matched.empty() && !IsBlank(matched[0]) && matched[0] != '\n') {
            c.previousToken = c.lastToken;
            c.lastToken.text = matched;
            c.lastToken.line = c.line;
            c.lastToken.column = location.column;
        }
        c.charactersScanned += static_cast<int64_t>(length);
    }

    size_t Remaining() const { return text.size() - c.readPosition; }
    // Answers a zero character past the end. A text may contain one too, so HasAt tells the two
    // cases apart.
    char At(size_t offset) const {
        const size_t i = c.readPosition + offset;
        return i < text.size() ? text[i] : '\0';
    }
    bool HasAt(size_t offset) const { return c.readPosition + offset < text.size(); }

    // -1: nothing returned (a skipped text); else the token.
    int NormalToken() {
        // Runs of blanks and line breaks are tracked here, one after another, rather than each
        // going back through Next.
        for (;;) {
            // The position does not move here, so further calls return 0 again.
            if (c.readPosition >= text.size()) {
                c.scanState = ScriptCompileContext::Normal;
                return 0;
            }
            const char first = text[c.readPosition];
            if (IsBlank(first)) {
                size_t n = 1;
                while (HasAt(n) && IsBlank(At(n)))
                    ++n;
                Track(n);
            } else if (first == '\n') {
                // Tracked before the line goes up, so the break belongs to the line it ends and
                // the next text starts a new column count.
                Track(1);
                ++c.line;
            } else {
                break;
            }
        }
        const size_t at = c.readPosition;
        const char ch = text[at];
        switch (ch) {
        case '/':
            if (At(1) == '*' && HasAt(1)) {
                Track(2);
                c.scanState = ScriptCompileContext::BlockComment;
                return -1;
            }
            if (At(1) == '/' && HasAt(1)) {
                // The comment stops short of the line break, which the loop above then counts.
                const size_t end = text.find('\n', at);
                Track((end == std::string_view::npos ? text.size() : end) - at);
                return -1;
            }
            return Single('/');
        case '=':
            return At(1) == '=' && HasAt(1) ? Operator(2, OP_EQUIV) : Single('=');
        case '<':
            // The two-character forms are tried first; otherwise "<=" would come out as "<" and
            // "=".
            if (HasAt(1)) {
                switch (At(1)) {
                case '>':
                    return Operator(2, OP_NOT_EQUIV);
                case '=':
                    return Operator(2, OP_LESS_EQ);
                case '<':
                    return Operator(2, OP_LEFT_SHIFT);
                }
            }
            return Operator(1, OP_LESS);
        case '>':
            if (HasAt(1)) {
                switch (At(1)) {
                case '=':
                    return Operator(2, OP_GREATER_EQ);
                case '>':
                    return Operator(2, OP_RIGHT_SHIFT);
                }
            }
            return Operator(1, OP_GREATER);
        case '+':
            return At(1) == '=' && HasAt(1) ? Operator(2, OP_ADD_ASSIGN) : Single('+');
        case '*':
            // A "*" directly before a letter makes a dereferenced name: "a*b" scans as "a" and
            // "*b", while "a * b" and "a*2" give a plain "*".
            if (HasAt(1) && NxIsAsciiAlpha(At(1)))
                return Name(at + 1);
            return Single('*');
        case '-':
        case '%':
        case ';':
        case '(':
        case ')':
        case ',':
        case '[':
        case ']':
        case '&':
        case ':':
            return Single(ch);
        case '"':
            return StringLiteral();
        case '\'':
            // Exactly one character stands between the quotes. Its value is signed, so the byte
            // 0xE9 gives -23.
            if (Remaining() >= 3 && At(2) == '\'') {
                const char value = At(1);
                Track(3);
                c.tokenValue.int32 = static_cast<signed char>(value);
                return LIT_INT32;
            }
            return Unexpected();
        case '_':
            return SpecialNameToken();
        default:
            break;
        }
        if (NxIsAsciiDigit(ch) || ch == '.')
            return Number();
        if (NxIsAsciiAlpha(ch))
            return Name(at);
        return Unexpected();
    }

    int Single(char ch) {
        Track(1);
        // The character's own code serves as its token; the cast keeps it from being negative,
        // which Next would take for a skipped piece.
        return static_cast<unsigned char>(ch);
    }

    int Operator(size_t length, int token) {
        Track(length);
        return token;
    }

    // Consumes a single character and returns -1, so the parser sees no token for it and scanning
    // goes on right behind it.
    int Unexpected() {
        const std::string character(1, text[c.readPosition]);
        Track(1);
        ReportScriptTokenError(FillScriptFormat("Unexpected character \"%s\"", character));
        return -1;
    }

    // A name (from nameStart; a "*" before it makes it a dereferenced name) or a keyword.
    int Name(size_t nameStart) {
        size_t end = nameStart + 1;
        while (end < text.size() && IsNameCharacter(text[end]))
            ++end;
        const size_t start = c.readPosition;
        const std::string_view written = text.substr(start, end - start);
        // A name after "*" is not checked against the keywords, so "*if" is looked up as a name.
        if (nameStart == start) {
            if (const int keyword = KeywordToken(written)) {
                Track(written.size());
                return keyword;
            }
        }
        Track(written.size());
        if (c.wantedName) {
            // The callback decides before the lookup: a positive answer is the token,
            // kLookUpScriptName passes the name on, and other answers give BAD_NAME without a
            // message.
            const int answer = c.wantedName(written);
            if (answer != kLookUpScriptName) {
                c.tokenValue.text.assign(written);
                return answer > 0 ? answer : BAD_NAME;
            }
        }
        if (c.nameSpanMode) {
            // The span leaves out the "*" while the token text keeps it: "*pRate" at offset 10
            // gives the span (11, 5). Nothing is looked up in this mode.
            c.nameSpans.emplace_back(nameStart, end - nameStart);
            c.tokenValue.text.assign(written);
            return BAD_NAME;
        }
        return ClassifyScriptName(written);
    }

    int SpecialNameToken() {
        // Only the beginning is compared, so whatever follows a special name is scanned as the
        // next token. An underscore that starts none of them is reported, since ordinary names
        // begin with a letter.
        for (const Special& special : kSpecialNames) {
            if (!StartsWithNoCase(text, c.readPosition, special.text))
                continue;
            Track(special.text.size());
            ScriptTokenValue& value = c.tokenValue;
            switch (special.name) {
            case LineNum:
                value.int32 = c.line;
                return LIT_INT32;
            case LineStr:
                value.text = std::to_string(c.line);
                return LIT_STRING;
            case ChartNum:
                value.int32 = c.flowchartId;
                return LIT_INT32;
            case ChartStr:
                value.text = c.document ? std::string(c.document->GetTitle()) : std::string();
                return LIT_STRING;
            case BlockNum:
                // Outside a block the number is 0 and the name is empty.
                value.int32 = c.block ? c.block->GetId() : 0;
                return LIT_INT32;
            case BlockStr:
                value.text = c.block ? c.block->GetName() : std::string();
                return LIT_STRING;
            case VelkForth:
                // The state changes at once, so the rest of the opening line is already read as
                // inline code.
                value.text.clear();
                c.scanState = ScriptCompileContext::InlineCode;
                return INLINE_FORTH;
            }
        }
        return Unexpected();
    }

    int Number() {
        // Measures an integer and a float from the same place and takes the longer: "12.5" is 2
        // against 4, so a float; "5." is 1 against 0, so the integer 5 and then a stray ".".
        const size_t at = c.readPosition;
        size_t integer = 0; // length of the integer literal, 0 when none
        bool isHex = false;
        // Without a hexadecimal digit behind it "0x" is no prefix: the 0 stands alone and the x
        // begins a name.
        if (text[at] == '0' && (At(1) == 'x' || At(1) == 'X') && HasAt(2) && NxIsHexDigit(At(2))) {
            isHex = true;
            integer = 3;
            while (HasAt(integer) && NxIsHexDigit(At(integer)))
                ++integer;
        } else if (text[at] == '0') {
            // A leading zero is an integer by itself: "007" scans as 0, 0 and 7.
            integer = 1;
        } else if (NxIsAsciiDigit(text[at])) {
            integer = 1;
            while (HasAt(integer) && NxIsAsciiDigit(At(integer)))
                ++integer;
        }
        const bool int64 = integer > 0 && HasInt64Suffix(text, at + integer);
        const size_t integerLength = int64 ? integer + 3 : integer;
        const size_t floatLength = FloatLength(text, at);
        if (floatLength > integerLength) {
            const std::string_view literal = text.substr(at, floatLength);
            Track(floatLength);
            const float value = FloatValue(literal);
            c.tokenValue.real = value;
            // The token is returned in spite of the message, so the parser goes on as with any
            // other float.
            if (!std::isfinite(value))
                ReportScriptTokenError(FillScriptFormat(
                    "Invalid float literal %s. Must be between -3.402823e+38 and 3.402823e+38.", literal));
            return LIT_FLOAT;
        }
        if (integerLength == 0)
            return Unexpected(); // a "." that starts no float
        const std::string_view digits = isHex ? text.substr(at + 2, integer - 2) : text.substr(at, integer);
        Track(integerLength);
        // Hexadecimal goes through the unsigned type, so each bit can be given: 0xFFFFFFFF becomes
        // -1 as an int32 and 4294967295 with the i64 suffix. A decimal stops at the largest signed
        // value.
        if (int64) {
            c.tokenValue.int64 =
                isHex ? static_cast<int64_t>(HexValue<uint64_t>(digits)) : DecimalValue<int64_t>(digits);
            return LIT_INT64;
        }
        c.tokenValue.int32 =
            isHex ? static_cast<int32_t>(HexValue<uint32_t>(digits)) : DecimalValue<int32_t>(digits);
        return LIT_INT32;
    }

    int StringLiteral() {
        const size_t at = c.readPosition;
        // There are no escape characters: the next quote or line break ends the literal.
        const size_t end = text.find_first_of("\"\n", at + 1);
        // Only the quote is consumed here, and what follows it is scanned as ordinary tokens.
        if (end == std::string_view::npos)
            return Unexpected(); // the text ends before the string does
        if (text[end] == '\n') {
            // Unterminated: the line break is left for the next token.
            c.tokenValue.text.assign(text.substr(at + 1, end - at - 1));
            Track(end - at);
            ReportScriptTokenError("Unterminated string");
            return LIT_STRING;
        }
        // A literal of 1024 characters passes whole. Of 1025 the first 1024 are kept, yet the text
        // is consumed to the closing quote so that scanning resumes behind it.
        const size_t length = end - at - 1;
        Track(end + 1 - at);
        if (length > kMaxStringLiteral) {
            c.tokenValue.text.assign(text.substr(at + 1, kMaxStringLiteral));
            ReportScriptTokenError("String literal too long. Must be 1024 characters or less.");
        } else {
            c.tokenValue.text.assign(text.substr(at + 1, length));
        }
        return LIT_STRING;
    }

    // One line of inline controller code; -1 for a line made only of blanks and tabs.
    int InlineLine() {
        if (c.readPosition >= text.size()) {
            c.scanState = ScriptCompileContext::Normal;
            return 0;
        }
        const size_t at = c.readPosition;
        const size_t lineBreak = text.find('\n', at);
        const bool hasLineBreak = lineBreak != std::string_view::npos;
        const size_t end = hasLineBreak ? lineBreak + 1 : text.size();
        const std::string_view line = text.substr(at, end - at);
        Track(end - at);
        // The tests need the line without its break, or the search for a non-blank would stop at
        // the break and no blank line that has one would be skipped. The token text keeps the
        // break.
        const std::string_view content = hasLineBreak ? line.substr(0, line.size() - 1) : line;
        const int token = InlineToken(line, content, hasLineBreak);
        // Raised after Track, so the location names the line the code came from. Skipped blank
        // lines count too.
        ++c.line;
        return token;
    }

    int InlineToken(std::string_view line, std::string_view content, bool hasLineBreak) {
        if (content.find_first_not_of(" \t") == std::string_view::npos)
            return -1;
        // The closing word may stand anywhere in the line, and the rest of that line is dropped.
        // Its token has empty text like the opening one, whereas the text of a code line ends in a
        // line break.
        if (NxFindNoCase(content, kReservedScriptWords[36]) != std::string_view::npos) {
            c.scanState = ScriptCompileContext::Normal;
            c.tokenValue.text.clear();
            return INLINE_FORTH;
        }
        c.tokenValue.text.assign(line);
        // The last line of a text that ends inside inline code keeps its line and gets a line break.
        if (!hasLineBreak)
            c.tokenValue.text += '\n';
        return INLINE_FORTH;
    }

    int CommentPiece() {
        // A comment still open at the end of the text ends there without a message.
        if (c.readPosition >= text.size()) {
            c.scanState = ScriptCompileContext::Normal;
            return 0;
        }
        if (At(0) == '*' && At(1) == '/' && HasAt(1)) {
            Track(2);
            c.scanState = ScriptCompileContext::Normal;
            return -1;
        }
        if (At(0) == '\n') {
            // Line breaks are taken one at a time to keep the line count right inside a comment.
            Track(1);
            ++c.line;
            return -1;
        }
        size_t n = 1;
        while (HasAt(n) && At(n) != '\n' && !(At(n) == '*' && At(n + 1) == '/' && HasAt(n + 1)))
            ++n;
        Track(n);
        return -1;
    }

    ScriptCompileContext& c;
    std::string_view text;
};

} // namespace

int yylex() {
    ScriptCompileContext& c = GetScriptCompileContext();
    // With no compile open the answer is 0, the same as at the end of the text.
    if (!c.open)
        return 0;
    return Scanner(c).Next();
}

// The reference is to the context's single value, which the next tokens overwrite; copy what must
// last longer.
const ScriptTokenValue& GetScriptTokenValue() {
    return GetScriptCompileContext().tokenValue;
}

const ScriptTokenLocation& GetScriptTokenLocation() {
    return GetScriptCompileContext().tokenLocation;
}

NxLumenString GetScriptTokenItemName(int token) {
    if (!IsScriptItemToken(token))
        return {};
    const std::string& text = GetScriptCompileContext().tokenValue.text;
    // Items are stored without the "*" of a dereferenced use, so it is taken off before the name
    // is handed out.
    return text.empty() || text[0] != '*' ? NxLumenString(text) : NxLumenString(text.substr(1));
}
