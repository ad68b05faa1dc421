#include "compiler/script/ScriptOutput.h"

#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptText.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/CStrategyDoc.h"

#include <charconv>

namespace {

constexpr int kMaxColumn = 1030;
constexpr size_t kFlushSize = 64 * 1024;

void FlushWhenFull(ScriptCompileContext& c) {
    if (c.outputBuffer.size() >= kFlushSize)
        FlushScriptOutput();
}

} // namespace

void WriteForthText(std::string_view format, std::string_view text) {
    ScriptCompileContext& c = GetScriptCompileContext();
    if (format == "\n") {
        c.outputBuffer += '\n';
        c.outputColumn = 0;
        FlushWhenFull(c);
        return;
    }
    const size_t start = c.outputBuffer.size();
    AppendScriptFormat(c.outputBuffer, format, text);
    const int length = static_cast<int>(c.outputBuffer.size() - start);
    if (c.outputColumn != 0 && c.outputColumn + length > kMaxColumn) {
        c.outputBuffer.insert(start, 1, '\n');
        c.outputColumn = length;
    } else {
        c.outputColumn += length;
    }
    FlushWhenFull(c);
}

void WriteForthTextUnchanged(std::string_view text) {
    ScriptCompileContext& c = GetScriptCompileContext();
    c.outputBuffer.append(text);
    FlushWhenFull(c);
}

void PrintLineNumber(int line) {
    const ScriptCompileContext& c = GetScriptCompileContext();
    if (!c.strategyDocument || c.strategyDocument->GetDebugLevel() == CStrategyDoc::MinimalDebug)
        return;
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, line);
    WriteForthText("%s LINE.NUM ", std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
}

void FlushScriptOutput() {
    ScriptCompileContext& c = GetScriptCompileContext();
    if (c.outputFile && !c.outputBuffer.empty())
        c.outputFile->Write(c.outputBuffer);
    c.outputBuffer.clear();
}
