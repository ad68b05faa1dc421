/*
 * Colours script text for QScintilla, line by line. styleText goes back to the start of the first
 * line, takes up the state stored for the line before, and then cuts the text into pieces, each
 * coloured through setStyling. Block comments and inline code are the two states that outlast a
 * line; they are stored at each line break for the next line or a later call to pick up. Words are
 * sorted into reserved words, commands and plain text by the language object, which also supplies
 * the colours.
 */
#include "ui/blocks/NxScriptLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>
#include <QFontDatabase>

#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Line states: what goes on into the next line.
enum LineState { stateNormal = 0, stateBlockComment = 1, stateInlineCode = 2 };

constexpr std::string_view kInlineStart = "__velkforth__";
constexpr std::string_view kInlineEnd = "__endvelkforth__";

// Letters are ASCII alone, whatever the locale; a byte above 127 outside comments, strings and
// inline code is coloured as plain text.
bool IsWordStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsWordChar(char c) {
    return IsWordStart(c) || IsDigit(c);
}
bool IsOperator(char c) {
    // strchr also finds the terminating null of its string, so without the second test a null
    // character would count as an operator.
    return std::strchr("+-*/%=<>!&|^~()[]{},;:?", c) != nullptr && c != '\0';
}
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}
// The place of the word in the text from `from` on (case ignored), or npos.
size_t FindNoCase(std::string_view text, std::string_view word, size_t from) {
    for (size_t at = from; at + word.size() <= text.size(); ++at)
        if (EqualNoCase(text.substr(at, word.size()), word))
            return at;
    return std::string_view::npos;
}

} // namespace

NxScriptLexer::NxScriptLexer(const NxScriptLanguage& language, QObject* parent)
    : QsciLexerCustom(parent), m_Language(language) {}

const char* NxScriptLexer::language() const {
    return "VelkScript";
}

// Value 8 is not a style and, like other unknown values, gets an empty description.
QString NxScriptLexer::description(int style) const {
    switch (style) {
    case stylePlainText:
        return QStringLiteral("Text");
    case styleReservedWord:
        return QStringLiteral("Reserved Word");
    case styleCommand:
        return QStringLiteral("Command");
    case styleLineComment:
        return QStringLiteral("Comment");
    case styleString:
        return QStringLiteral("String");
    case styleNumber:
        return QStringLiteral("Number");
    case styleOperator:
        return QStringLiteral("Operator");
    case styleInlineCode:
        return QStringLiteral("Inline Code");
    case styleBlockComment:
        return QStringLiteral("Block Comment");
    default:
        return {};
    }
}

// Both comment styles share one colour, and an unknown style falls back to the text colour.
int NxScriptLexer::ColorIndexOfStyle(int style) {
    switch (style) {
    case styleReservedWord:
        return NxScriptLanguage::colorReservedWord;
    case styleCommand:
        return NxScriptLanguage::colorCommand;
    case styleLineComment:
    case styleBlockComment:
        return NxScriptLanguage::colorComment;
    case styleString:
        return NxScriptLanguage::colorString;
    case styleNumber:
        return NxScriptLanguage::colorNumber;
    case styleOperator:
        return NxScriptLanguage::colorOperator;
    case styleInlineCode:
        return NxScriptLanguage::colorInlineCode;
    default:
        return NxScriptLanguage::colorText;
    }
}

QColor NxScriptLexer::defaultColor(int style) const {
    return QColor::fromRgb(m_Language.GetColor(ColorIndexOfStyle(style)));
}

QFont NxScriptLexer::defaultFont(int) const {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    return font;
}

void NxScriptLexer::styleText(int start, int end) {
    QsciScintilla* text = editor();
    if (!text || end <= start)
        return;
    // Styling starts at a line's start, in the state the line before left.
    const long firstLine =
        text->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    // The start moves back because a piece such as a string can begin earlier on the line, and the
    // stored state is valid just at a line's start.
    start = static_cast<int>(
        text->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine)));
    int state = firstLine > 0
                    ? static_cast<int>(text->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE,
                                                           static_cast<unsigned long>(firstLine - 1)))
                    : stateNormal;
    // The extra byte takes the terminating null that SCI_GETTEXTRANGE writes; the view below
    // leaves it out.
    std::vector<char> buffer(static_cast<size_t>(end - start) + 1);
    text->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, static_cast<long>(start), static_cast<long>(end),
                        buffer.data());
    const std::string_view source(buffer.data(), static_cast<size_t>(end - start));

    startStyling(start);
    long line = firstLine;
    size_t at = 0;
    // Moves the scan and QScintilla's styling position on together. Each pass of the loop below
    // must style at least one byte, or the loop would not end.
    const auto style = [&](size_t length, int kind) {
        if (length > 0)
            setStyling(static_cast<int>(length), kind);
        at += length;
    };
    while (at < source.size()) {
        const char c = source[at];
        if (c == '\n') {
            // The state saved is the one in force at the line's end; line moves on afterwards, so
            // the next line finds it under its own number less one.
            text->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line++),
                                static_cast<long>(state));
            style(1, state == stateBlockComment ? styleBlockComment
                     : state == stateInlineCode ? styleInlineCode
                                                : stylePlainText);
            continue;
        }
        // Without a further line break, find gives npos, the largest value, and min turns it into
        // the end of the text.
        const size_t lineEnd = std::min(source.find('\n', at), source.size());
        if (state == stateBlockComment) {
            const size_t close = source.find("*/", at);
            // An end mark on a later line counts as not found here: just this line's rest is
            // coloured, so that the line break gets its own pass and stores the state.
            if (close == std::string_view::npos || close >= lineEnd) {
                style(lineEnd - at, styleBlockComment);
            } else {
                style(close + 2 - at, styleBlockComment);
                state = stateNormal;
            }
            continue;
        }
        if (state == stateInlineCode) {
            // The end mark is found even inside a longer word, whereas the start mark has to be a
            // whole word.
            const size_t close = FindNoCase(source.substr(0, lineEnd), kInlineEnd, at);
            if (close == std::string_view::npos) {
                style(lineEnd - at, styleInlineCode);
            } else {
                style(close - at, styleInlineCode);
                style(kInlineEnd.size(), styleReservedWord);
                state = stateNormal;
            }
            continue;
        }
        if (c == '/' && at + 1 < source.size() && source[at + 1] == '/') {
            style(lineEnd - at, styleLineComment);
        } else if (c == '/' && at + 1 < source.size() && source[at + 1] == '*') {
            style(2, styleBlockComment);
            state = stateBlockComment;
        } else if (c == '"' || c == '\'') {
            size_t close = at + 1;
            // A backslash skips the character after it, so "a\"b" is one string of six characters.
            // The skip can pass the line's end, which is why the length is capped below. A string
            // without its closing quote stops at the line's end.
            while (close < lineEnd && source[close] != c)
                close += source[close] == '\\' ? 2 : 1;
            style(std::min(close + 1, lineEnd) - at, styleString);
        } else if (IsDigit(c) || (c == '.' && at + 1 < lineEnd && IsDigit(source[at + 1]))) {
            size_t stop = at + 1;
            // Letters are taken in as well, so 0x1F stays one number. A sign belongs to it just
            // after an e: 1.5e-3 is one piece, while 1-2 stops at the minus.
            while (stop < lineEnd && (IsWordChar(source[stop]) || source[stop] == '.' ||
                                      ((source[stop] == '-' || source[stop] == '+') &&
                                       (source[stop - 1] == 'e' || source[stop - 1] == 'E'))))
                ++stop;
            style(stop - at, styleNumber);
        } else if (IsWordStart(c)) {
            size_t stop = at + 1;
            while (stop < lineEnd && IsWordChar(source[stop]))
                ++stop;
            const std::string_view word = source.substr(at, stop - at);
            const NxScriptLanguage::WordKind kind = m_Language.Classify(word);
            style(stop - at, kind == NxScriptLanguage::reservedWord  ? styleReservedWord
                             : kind == NxScriptLanguage::commandWord ? styleCommand
                                                                     : stylePlainText);
            // The start mark itself keeps the style Classify gave it; inline code begins with the
            // character after it.
            if (EqualNoCase(word, kInlineStart))
                state = stateInlineCode;
        } else if (IsOperator(c)) {
            // Comes after the comment tests, since a '/' alone is an operator too.
            style(1, styleOperator);
        } else {
            style(1, stylePlainText);
        }
    }
}
