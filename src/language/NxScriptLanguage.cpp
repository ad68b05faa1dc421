/*
 * Reads a script language description from sectioned text and answers colour and word queries from
 * it. Load reads the file and passes its bytes to Parse, which fills the members line by line.
 * Both start with Clear, so earlier content is lost even when the new text is refused. GetColor
 * and Classify can still be called while the lists are empty and then answer 0 and plainWord.
 */
#include "language/NxScriptLanguage.h"

#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace {

// The positions are the case numbers in Parse, so the order must match them. Names are compared
// exactly: "[colors]" and "[ Colors ]" are unknown.
constexpr std::array<std::string_view, 4> kSections = {"Language", "Colors", "Reserved Words", "Commands"};

// Returns a view into the caller's text, not a copy. Dropping '\r' lets files with CRLF line ends
// parse like those with plain '\n'.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Changes only ASCII letters, whatever the locale, so other bytes stay as they are.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool IsWordStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsWord(std::string_view text) {
    if (text.empty() || !IsWordStart(text.front()))
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return IsWordStart(c) || (c >= '0' && c <= '9'); });
}

bool ParseHexColor(std::string_view text, uint32_t& color) {
    if (text.size() != 6)
        return false;
    color = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
        if (digit < 0)
            return false;
        // Each digit moves the earlier ones up four bits, so "FF8000" becomes 0xFF8000 with the
        // first pair in bits 16 to 23. On a bad digit color is left partly filled.
        color = color << 4 | static_cast<uint32_t>(digit);
    }
    return true;
}

} // namespace

void NxScriptLanguage::Clear() {
    *this = NxScriptLanguage();
}

uint32_t NxScriptLanguage::GetColor(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_Colors.size() ? m_Colors[index] : 0;
}

NxScriptLanguage::WordKind NxScriptLanguage::Classify(std::string_view word) const {
    if (m_ReservedLookup.empty() && m_CommandLookup.empty())
        return plainWord;
    const std::string lower = Lower(word);
    // Reserved words are tested first, so a word in both lists counts as reserved.
    if (m_ReservedLookup.count(lower))
        return reservedWord;
    return m_CommandLookup.count(lower) ? commandWord : plainWord;
}

bool NxScriptLanguage::Load(const QString& nativePath, std::string& error) {
    Clear();
    // The path as the messages show it.
    const std::string path = NxCodePage::FromQStringLossy(nativePath);
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = NxFormat("\"%s\" cannot be opened: %s", path.c_str(),
                         NxCodePage::FromQStringLossy(file.errorString()).c_str());
        return false;
    }
    // Checked before reading, so an oversized file is not pulled into memory.
    if (file.size() > static_cast<qint64>(kMaxFileSize)) {
        error = NxFormat("\"%s\" is larger than %d bytes", path.c_str(), static_cast<int>(kMaxFileSize));
        return false;
    }
    const QByteArray text = file.readAll();
    if (!Parse(std::string_view(text.constData(), static_cast<size_t>(text.size())), error)) {
        error = NxFormat("\"%s\", %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool NxScriptLanguage::Parse(std::string_view text, std::string& error) {
    Clear();
    int section = -1;
    std::vector<bool> colorGiven(colorCount, false);
    m_Colors.assign(colorCount, 0);
    int lineNumber = 0;
    const auto fail = [&](const char* what) {
        error = lineNumber > 0 ? NxFormat("line %d: %s", lineNumber, what) : std::string(what);
        Clear();
        return false;
    };
    // For "a\nb" start goes 0, 2, 4 and the loop ends, as 4 is beyond the size of 3. A text ending
    // in '\n' yields one more empty line, which is skipped.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == ';')
            continue;
        if (line.find('\0') != std::string_view::npos)
            return fail("a NUL character");
        if (line.front() == '[') {
            // This also refuses a lone "[", so the line has at least two characters when size() -
            // 2 is taken below.
            if (line.back() != ']')
                return fail("a section name without \"]\"");
            const std::string_view name = line.substr(1, line.size() - 2);
            const auto found = std::find(kSections.begin(), kSections.end(), name);
            if (found == kSections.end())
                return fail("an unknown section");
            section = static_cast<int>(found - kSections.begin());
            continue;
        }
        switch (section) {
        case 0: {
            const size_t equal = line.find('=');
            if (equal == std::string_view::npos || Trimmed(line.substr(0, equal)) != "Name")
                return fail("\"Name=\" expected");
            m_strName = Trimmed(line.substr(equal + 1));
            break;
        }
        case 1: {
            const size_t equal = line.find('=');
            if (equal == std::string_view::npos)
                return fail("\"index=RRGGBB name\" expected");
            const std::string_view index = Trimmed(line.substr(0, equal));
            // The index is a single digit, so "01" is refused. The range check also keeps the two
            // writes below inside their vectors.
            if (index.size() != 1 || index[0] < '0' || index[0] >= '0' + colorCount)
                return fail("a colour index out of range");
            const std::string_view value = Trimmed(line.substr(equal + 1));
            uint32_t color = 0;
            // The colour ends at the first blank and the name after it is ignored: "FF0000 red" is
            // read as "FF0000".
            if (!ParseHexColor(value.substr(0, value.find(' ')), color))
                return fail("a colour is six hexadecimal digits");
            m_Colors[index[0] - '0'] = color;
            colorGiven[index[0] - '0'] = true;
            break;
        }
        case 2:
        case 3: {
            // The list keeps the word as written; the lookup gets it in lower case, the form in
            // which Classify searches.
            if (!IsWord(line))
                return fail("a word of letters, digits and \"_\" expected");
            (section == 2 ? m_ReservedWords : m_Commands).emplace_back(line);
            (section == 2 ? m_ReservedLookup : m_CommandLookup).insert(Lower(line));
            break;
        }
        default:
            return fail("text outside a section");
        }
    }
    // The remaining checks concern the whole text, and a line number of 0 makes fail leave out the
    // "line n:" prefix. An empty [Commands] is accepted.
    lineNumber = 0;
    if (m_strName.empty())
        return fail("no [Language] name");
    if (std::find(colorGiven.begin(), colorGiven.end(), false) != colorGiven.end())
        return fail("a colour of [Colors] is missing");
    if (m_ReservedWords.empty())
        return fail("no [Reserved Words]");
    m_bLoaded = true;
    return true;
}
