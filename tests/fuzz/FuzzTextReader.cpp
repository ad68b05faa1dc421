// The text-file reader: any bytes read through every read the loaders use, in an order the
// input chooses; every read stays within the content and the line count follows it. The bytes
// are also opened as a file.

#include "FuzzSupport.h"

#include "platform/text/NxTextFileReader.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    NxTextFileReader fromFile;
    fuzz::Require(fromFile.Open(fuzz::WriteScratchFile("text.def", bytes)), "a small file opens");
    NxTextFileReader reader(bytes);
    fuzz::Require(fromFile.GetContent() == reader.GetContent(), "a file reads as its bytes do");
    // Each CR LF of the bytes loses its CR, and nothing else changes ("\r\r\n" keeps "\r\n", as
    // text mode reads it).
    size_t pairs = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string_view::npos; at = bytes.find("\r\n", at + 2))
        ++pairs;
    fuzz::Require(reader.GetContent().size() == size - pairs, "each CR LF becomes LF");

    // The first bytes choose the reads; each read consumes the content as the loaders do.
    for (size_t step = 0; step < std::min<size_t>(size, 64) && !reader.AtEnd(); ++step) {
        const int width = data[step] >> 3;
        std::string text;
        uint32_t hex = 0;
        int32_t number = 0;
        switch (data[step] & 7) {
        case 0:
            reader.GetChar();
            break;
        case 1:
            reader.GetChar();
            reader.UngetChar();
            reader.UngetChar();
            break;
        case 2:
            if (reader.ReadLine(text, width))
                fuzz::Require(static_cast<int>(text.size()) < std::max(width, 2), "a line fits its buffer");
            break;
        case 3:
            reader.SkipWhitespace();
            break;
        case 4:
            reader.ScanHex(hex);
            break;
        case 5:
            reader.ScanInt(number);
            break;
        default:
            if (reader.ScanWord(text, width + 1))
                fuzz::Require(static_cast<int>(text.size()) <= width + 1, "a word fits its width");
            break;
        }
        fuzz::Require(reader.GetLineNumber() >= 1, "lines count from 1");
    }
    return 0;
}
