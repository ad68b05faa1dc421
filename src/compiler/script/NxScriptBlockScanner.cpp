/*
 * Answers questions about a script block's text by running the script scanner over it without the
 * parser. A request opens a script compile without an output file or progress window, pulls tokens
 * with yylex until the end and closes the compile again. Some requests switch the scanner to a
 * mode that gathers the answer as a side effect, and others look at each token themselves. The
 * compile context is shared, so one scan can be open at a time and each successful begin needs its
 * end.
 */
#include "compiler/script/NxScriptBlockScanner.h"

#include "charts/NxScriptBlock.h"
#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptScanner.h"
#include "items/NxNamedHandle.h"
#include "platform/text/NxNoCase.h"

namespace {

// Runs the scanner over the code to its end with the mode the caller switches on; false when
// another compile or scan is open.
template <class Mode> bool ScanWith(const NxScriptBlock& block, const NxLumenString& code, Mode mode) {
    if (!BeginScriptCompile(&block, code, nullptr, nullptr, block.GetOwnerKind(), block.GetOwnerId(),
                            nullptr))
        return false;
    // The mode is switched on after the compile has begun and before the first token is read, so
    // it covers the whole text.
    mode();
    while (yylex() > 0) {
    }
    EndScriptCompile();
    return true;
}

} // namespace

void NxScriptBlockScanner::CountReferences(const NxScriptBlock& block, const NxLumenString& code, int add,
                                           const NxLumenItem* ioUnit) {
    ScanWith(block, code, [&] { SetScriptReferenceCountMode(add, ioUnit); });
}

int NxScriptBlockScanner::ScanFeatures(const NxScriptBlock& block, const NxLumenString& code) {
    if (!ScanWith(block, code, [] { SetScriptFeatureScanMode(); }))
        return 0;
    // The bits are read after the scan has ended; 0 also stands for a scan that could not start.
    return static_cast<int>(GetScriptFeatureScanBits());
}

void NxScriptBlockScanner::ListItemNames(const NxScriptBlock& block, const NxLumenString& code,
                                         std::vector<NxLumenString>& names) {
    if (!BeginScriptCompile(&block, code, nullptr, nullptr, block.GetOwnerKind(), block.GetOwnerId(),
                            nullptr))
        return;
    for (int token; (token = yylex()) > 0;)
        if (NxLumenString name = GetScriptTokenItemName(token); !name.empty())
            names.push_back(std::move(name));
    EndScriptCompile();
}

int NxScriptBlockScanner::ReplaceItemName(const NxScriptBlock& block, const NxLumenString& code,
                                          const NxLumenString& oldName, const NxLumenString& newName,
                                          NxLumenString& renamed) {
    if (!ScanWith(block, code, [] { SetScriptNameSpanMode(); }))
        return 0;
    // Each span is a start and a length in the scanner's text. The walk below only moves forward,
    // so it needs them in ascending order without overlap.
    const std::vector<std::pair<size_t, size_t>> spans = GetScriptNameSpans();
    // The scanner read the code with every CR LF as LF: the walk below keeps both offsets.
    std::string result;
    result.reserve(code.size());
    bool replaced = false;
    size_t at = 0;     // in the code
    size_t source = 0; // in the text the scanner read
    for (const auto& [start, length] : spans) {
        for (; source < start; ++source, ++at) {
            // Carries the CR along without advancing source. For "A", CR, LF, "B" the scanner has
            // B at 2; copying up to there leaves at on 3, which is B in the code.
            if (code[at] == '\r' && at + 1 < code.size() && code[at + 1] == '\n')
                result += code[at++];
            result += code[at];
        }
        const std::string_view name(code.data() + at, length);
        const bool equal = NxEqualsNoCase(name, oldName);
        // A name that differs from oldName is written back as it was spelled.
        result += equal ? std::string_view(newName) : name;
        replaced = replaced || equal;
        at += length;
        source += length;
    }
    // Without a match renamed is left untouched.
    if (!replaced)
        return 0;
    // Copies the text after the last span unchanged, line ends included.
    result.append(code, at);
    renamed = std::move(result);
    return 1;
}

void NxScriptBlockScanner::ListExportNames(const NxScriptBlock& block, const NxLumenString& code,
                                           std::vector<NxLumenString>& names) {
    if (!BeginScriptCompile(&block, code, nullptr, nullptr, block.GetOwnerKind(), block.GetOwnerId(),
                            nullptr))
        return;
    for (int token; (token = yylex()) > 0;) {
        if (IsScriptCommandToken(token) &&
            NxEqualsNoCase(GetScriptCompileContext().tokenValue.text, "SetCommunicationHandleValue")) {
            // The opening parenthesis, then the first argument: a literal may name a handle.
            if (yylex() <= 0 || (token = yylex()) <= 0)
                break;
            // A literal is consumed here whether or not it names a handle. Another kind of first
            // argument falls through to the item name test below.
            if (token == LIT_STRING) {
                if (NxLumenString handle = NamedHandleOf(GetScriptCompileContext().tokenValue.text);
                    !handle.empty())
                    names.push_back(std::move(handle));
                continue;
            }
        }
        if (NxLumenString name = GetScriptTokenItemName(token); !name.empty())
            names.push_back(std::move(name));
    }
    // The break above also arrives here, so a text that ends inside the call still closes the
    // compile.
    EndScriptCompile();
}

void NxScriptBlockScanner::CollectCrossReferences(const NxScriptBlock& block, const NxLumenString& code) {
    ScanWith(block, code, [] { SetScriptCrossReferenceMode(); });
}

int NxScriptBlockScanner::GetLastTokenLine() const {
    return GetScriptLastToken().line;
}

int NxScriptBlockScanner::GetLastTokenColumn() const {
    return GetScriptLastToken().column;
}
