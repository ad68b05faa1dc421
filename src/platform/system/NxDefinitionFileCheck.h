#pragma once
// The check word of a shipped definition file: a 32-bit value written as hexadecimal text at
// the very start of the file. It reveals a file changed after it was shipped. The definition
// loader compares the stored word with this value (its ComputeCheckWord), and the defstamp
// tool writes the words of the shipped files with the same function.
//
// The value is the 32-bit FNV-1a hash of the text-mode content (CR LF read as LF) that follows
// the stored word and the white space after it, so the stored word never hashes itself and
// the line ends of the file do not matter. A hash rather than a plain sum of the characters,
// because a sum cannot see two characters that changed places.

#include <QString>

class NxTextFileReader;

#include <cstdint>
#include <string_view>

// The check value of the file, or 0 when it cannot be opened.
uint32_t ComputeDefinitionFileCheck(const QString& path);

// The same over the bytes of a file held in memory (the stored word at their start).
uint32_t ComputeDefinitionTextCheck(std::string_view fileBytes);

// The word stored at the start of a file just opened (0xFFFFFFFF when it has none) and the check
// value of what follows it, from the one reading of the file.
struct NxDefinitionCheckWords {
    uint32_t stored = 0xFFFFFFFFu;
    uint32_t computed = 0;
};
NxDefinitionCheckWords ReadDefinitionCheckWords(NxTextFileReader& openFile);
