#pragma once
// The VelkScript language as the script editor colours it: the text colour of each colour
// index and the words of the language, read from the language file "VelkScript.ini".
//
// The file (ours) is an INI text. A line starting with ";" is a comment. Sections:
//   [Language]        Name=<the language's name>
//   [Colors]          <index>=<RRGGBB> <name>, one line for each index of ColorIndex
//   [Reserved Words]  one word a line
//   [Commands]        one word a line (the script names of the catalogue's commands)
// Words are compared without regard to case.

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class NxScriptLanguage {
public:
    // The colour indexes the editor uses.
    enum ColorIndex {
        colorText = 0,
        colorReservedWord = 1,
        colorCommand = 2,
        colorComment = 3,
        colorString = 4,
        colorNumber = 5,
        colorOperator = 6,
        colorInlineCode = 7,
        colorMarkedLine = 8,
        colorCount = 9
    };
    enum WordKind { plainWord, reservedWord, commandWord };

    static constexpr const char* kFileName = "VelkScript.ini";
    static constexpr size_t kMaxFileSize = 1 << 20;

    // Reads the file (a native path: it lies in the program's or the system's folders); false
    // with the reason in error (the language is left empty then).
    bool Load(const QString& nativePath, std::string& error);
    // Reads the text of a language file; false with the reason ("line 7: ...") in error.
    bool Parse(std::string_view text, std::string& error);

    bool IsLoaded() const { return m_bLoaded; }
    const std::string& GetName() const { return m_strName; }
    // The colour of the index as 0x00RRGGBB (black for an index out of range).
    uint32_t GetColor(int index) const;
    const std::vector<uint32_t>& GetColors() const { return m_Colors; }
    const std::vector<std::string>& GetReservedWords() const { return m_ReservedWords; }
    const std::vector<std::string>& GetCommands() const { return m_Commands; }
    WordKind Classify(std::string_view word) const;

private:
    void Clear();

    bool m_bLoaded = false;
    std::string m_strName;
    std::vector<uint32_t> m_Colors;
    std::vector<std::string> m_ReservedWords;
    std::vector<std::string> m_Commands;
    // The words in lower case.
    std::unordered_set<std::string> m_ReservedLookup;
    std::unordered_set<std::string> m_CommandLookup;
};
