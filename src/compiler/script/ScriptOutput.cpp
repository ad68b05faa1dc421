/*
 * Gathers the controller text of a compile in the context's buffer and hands it to the output file
 * in blocks. The counted writers track the column and break long lines, while unchanged text
 * bypasses that count. The buffer is passed on by itself only once it reaches 64 KB, so a final
 * FlushScriptOutput is needed for the rest.
 */
#include "compiler/script/ScriptOutput.h"

#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptText.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/CStrategyDoc.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr int kMaxColumn = 1030;
constexpr size_t kFlushSize = 64 * 1024;

void FlushWhenFull(ScriptCompileContext& c) {
    if (c.outputBuffer.size() >= kFlushSize)
        FlushScriptOutput();
}

} // namespace

namespace {

// Writes an expanded text, starting a new line first when it would end past the last column.
void WriteCounted(ScriptCompileContext& c, std::string_view text) {
    const int length = static_cast<int>(text.size());
    // At column 1000 a text of 40 would end at 1040, so it goes to a new line and the column
    // becomes 40; ending exactly at 1030 still fits. At column 0 an overlong text is written
    // whole.
    if (c.outputColumn != 0 && c.outputColumn + length > kMaxColumn) {
        c.outputBuffer += '\n';
        c.outputColumn = length;
    } else {
        c.outputColumn += length;
    }
    c.outputBuffer.append(text);
    FlushWhenFull(c);
}

} // namespace

void WriteForthText(std::string_view format, std::string_view text) {
    ScriptCompileContext& c = GetScriptCompileContext();
    if (format == "\n") {
        c.outputBuffer += '\n';
        c.outputColumn = 0;
        FlushWhenFull(c);
    } else if (format == "%s") {
        WriteCounted(c, text);
    } else if (format.find('%') == std::string_view::npos) {
        WriteCounted(c, format); // nothing to fill
    } else {
        WriteCounted(c, FillScriptFormat(format, text));
    }
}

void WriteForthTextUnchanged(std::string_view text) {
    ScriptCompileContext& c = GetScriptCompileContext();
    c.outputBuffer.append(text);
    FlushWhenFull(c);
}

void PrintLineNumber(int line) {
    ScriptCompileContext& c = GetScriptCompileContext();
    if (!c.strategyDocument || c.strategyDocument->GetDebugLevel() == CStrategyDoc::MinimalDebug)
        return;
    static constexpr std::string_view kWord = " LINE.NUM ";
    char text[16 + kWord.size()];
    char* end = std::to_chars(text, text + 16, line).ptr;
    end = std::copy(kWord.begin(), kWord.end(), end);
    WriteCounted(c, std::string_view(text, static_cast<size_t>(end - text)));
}

void FlushScriptOutput() {
    ScriptCompileContext& c = GetScriptCompileContext();
    if (c.outputFile && !c.outputBuffer.empty())
        c.outputFile->Write(c.outputBuffer);
    // Cleared even without an output file, or the buffer would grow through the whole compile.
    c.outputBuffer.clear();
}
