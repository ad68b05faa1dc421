/*
 * Opens, sets up and closes the one global context in which script text is compiled or scanned,
 * and turns errors and warnings into messages and counts. BeginScriptCompile rebuilds the context
 * from its defaults, so a scan mode counts only when it is set after that call and before scanning
 * starts. The reporters take a line from the token marks or a node and feed the error list, the
 * compile report and the counters. EndScriptCompile writes the remaining output and detaches the
 * receivers, but leaves counters and scan results readable. The last routines work on script text,
 * item references and node chains without needing an open compile.
 */
#include "compiler/script/ScriptCompileContext.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "compiler/script/ScriptOutput.h"
#include "compiler/script/ScriptText.h"
#include "compiler/script/ScriptTree.h"
#include "core/LoggingProgressWindow.h"
#include "core/NxLumenGraphic.h"
#include "core/NxSubroutineParameters.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"

#include <algorithm>

ScriptCompileContext g_ScriptCompileContext;

namespace {

// Turns every CR LF pair of the text into LF; a lone CR stays.
void ToLineFeeds(std::string& text) {
    size_t to = text.find("\r\n");
    if (to == std::string::npos)
        return;
    // Compacts in place: the write index never passes the read index, and text before the first
    // pair is not touched. For "a\r\nb" the CR at 1 is skipped, LF moves to 1 and b to 2, and the
    // text is cut to 3 characters.
    for (size_t from = to; from < text.size(); ++from) {
        if (text[from] == '\r' && from + 1 < text.size() && text[from + 1] == '\n')
            continue;
        text[to++] = text[from];
    }
    text.resize(to);
}

} // namespace

int BeginScriptCompile(const NxLumenGraphic* block, NxLumenString scriptText, NxScriptErrorList* errorList,
                       NxTextFileWriter* outputFile, int scopeKind, int flowchartId,
                       LoggingProgressWindow* compileReport) {
    ScriptCompileContext& c = GetScriptCompileContext();
    if (c.open)
        return 0;
    // A new context, keeping the storage of the last one for reuse.
    std::vector<std::unique_ptr<TreeNodeStruct[]>> nodeChunks = std::move(c.nodeChunks);
    std::vector<ScriptCompileContext::ResolvedKinds> resolvedKinds = std::move(c.resolvedKinds);
    // Apart from the two saved vectors nothing may carry over: list sets, found items and
    // classified names hold results for the earlier scope and could point at items that have
    // changed since.
    c = ScriptCompileContext();
    c.nodeChunks = std::move(nodeChunks);
    c.resolvedKinds = std::move(resolvedKinds);
    c.open = true;
    c.application = NxGetAppDatabase();
    c.database = c.application ? &c.application->GetDataDude() : nullptr;
    c.strategyDocument =
        c.application ? dynamic_cast<CStrategyDoc*>(c.application->GetStrategyDoc()) : nullptr;
    c.block = block;
    c.scopeKind = scopeKind;
    c.flowchartId = flowchartId;
    if (c.application) {
        NxFlowchartDocumentSeam* document = scopeKind == 0 || scopeKind == 1
                                                ? c.application->FindChartDoc(flowchartId)
                                                : c.application->FindSubroutineDoc(flowchartId);
        c.document = dynamic_cast<NxFlowchartDocument*>(document);
    }
    // Scope kind 1 with flowchart 7 gives the lookup pair (0, -1); kind 2 with subroutine 7 gives
    // (2, 7).
    c.lookupScopeKind = scopeKind == 1 ? 0 : 2;
    c.lookupScopeId = scopeKind == 1 ? -1 : flowchartId;
    // A subroutine uses its own flags. When its document is not found the flags stay 0; the
    // strategy's flags do not stand in for them.
    if (scopeKind == 2) {
        if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(c.document))
            c.featureFlags = subroutine->GetFeatureFlags();
    } else if (c.strategyDocument) {
        c.featureFlags = c.strategyDocument->GetFeatureFlags();
    }
    c.errorList = errorList;
    c.compileReport = compileReport;
    c.outputFile = outputFile;
    c.source = std::move(scriptText);
    // Offsets into source, such as those of the name spans, count a converted line end as one
    // character. They fall behind offsets in the caller's CR LF text by one for each earlier pair.
    ToLineFeeds(c.source);
    return 1;
}

void EndScriptCompile() {
    ScriptCompileContext& c = GetScriptCompileContext();
    if (!c.open)
        return;
    // Must come before outputFile is cleared below, while the buffered text still has a
    // destination.
    FlushScriptOutput();
    // The nodes are free again; their storage stays for the next compile.
    c.chunkInUse = 0;
    c.nodesInChunk = 0;
    c.textBlocks.clear();
    c.textBlockUsed = 0;
    c.errorList = nullptr;
    c.compileReport = nullptr;
    c.outputFile = nullptr;
    // The marks outlive the text they view.
    c.lastTokenText = c.lastToken.text;
    c.lastToken.text = c.lastTokenText;
    c.previousTokenText = c.previousToken.text;
    c.previousToken.text = c.previousTokenText;
    // The source may go only now that both marks view their own strings; freed earlier, it would
    // leave their views dangling.
    c.source.clear();
    c.source.shrink_to_fit();
    c.readPosition = 0;
    c.commandDepth = -1;
    c.ifDepth = -1;
    c.open = false;
}

void SetScriptReferenceCountMode(int add, const NxLumenItem* filter) {
    ScriptCompileContext& c = GetScriptCompileContext();
    c.referenceCountMode = true;
    c.referenceCountAdd = add;
    // The context owns a clone, so the caller's filter need not outlive this call. Like the mode
    // itself, it stays set until the next successful BeginScriptCompile, since closing does not
    // reset it.
    c.referenceFilter = filter ? filter->Clone() : nullptr;
}

void SetScriptCrossReferenceMode() {
    GetScriptCompileContext().crossReferenceMode = true;
}

void SetScriptFeatureScanMode() {
    GetScriptCompileContext().featureScanMode = true;
}

void SetScriptNameSpanMode() {
    GetScriptCompileContext().nameSpanMode = true;
}

// The function is kept in the context, so whatever it captures by reference must live as long as
// the scan that calls it. An empty function brings back the lookup of every name.
void SetScriptWantedNames(std::function<int(std::string_view written)> wanted) {
    GetScriptCompileContext().wantedName = std::move(wanted);
}

// Refers to the live vector, which the next successful BeginScriptCompile empties; copy it to keep
// the spans longer.
const std::vector<std::pair<size_t, size_t>>& GetScriptNameSpans() {
    return GetScriptCompileContext().nameSpans;
}

uint32_t GetScriptFeatureScanBits() {
    return GetScriptCompileContext().featureScanBits;
}

int GetScriptErrorCount() {
    return GetScriptCompileContext().errorCount;
}

int GetScriptWarningCount() {
    return GetScriptCompileContext().warningCount;
}

int64_t GetScriptCharactersScanned() {
    return GetScriptCompileContext().charactersScanned;
}

// A copy of the mark taken while the compile is open still views source, which EndScriptCompile
// frees. After closing, read the mark again through this function.
const ScriptTokenMark& GetScriptLastToken() {
    return GetScriptCompileContext().lastToken;
}

const ScriptTokenMark& GetScriptPreviousToken() {
    return GetScriptCompileContext().previousToken;
}

// ---- Messages ----

namespace {

// Without a block the id is 0 and the name empty, so a report line starts with "Block #0 ''".
int BlockId(const ScriptCompileContext& c) {
    return c.block ? c.block->GetId() : 0;
}

std::string BlockName(const ScriptCompileContext& c) {
    return c.block ? c.block->GetName() : std::string();
}

void AddToErrorList(ScriptCompileContext& c, const std::string& text, int line) {
    if (c.errorList)
        c.errorList->AddLine(text, line);
}

// An error or warning at a line: "Error on line %d: %s" in the error list, "Block #%d '%s',
// line %d: %s" in the compile report.
void ReportAtLine(int line, std::string_view message, bool warning) {
    ScriptCompileContext& c = GetScriptCompileContext();
    // A string_view need not end in a null character, which %s requires, hence the copy. The
    // message is passed as an argument, so percent signs in it stay plain text.
    const std::string text(message);
    AddToErrorList(
        c, NxFormat(warning ? "Warning on line %d: %s" : "Error on line %d: %s", line, text.c_str()), line);
    if (c.compileReport) {
        const std::string report =
            NxFormat("Block #%d '%s', line %d: %s", BlockId(c), BlockName(c).c_str(), line, text.c_str());
        if (warning)
            c.compileReport->AddWarning(report);
        else
            c.compileReport->AddError(report);
    }
    // Counts even when there is neither an error list nor a report, so a caller can judge the
    // result by the counters alone. Warnings leave errorCount unchanged.
    if (warning)
        ++c.warningCount;
    else
        ++c.errorCount;
}

} // namespace

void ReportScriptError(std::string_view message) {
    ScriptCompileContext& c = GetScriptCompileContext();
    std::string text;
    // The exact text selects the form: only "parse error" names the last token, the one the parser
    // stopped at.
    if (message == "parse error") {
        // A line feed quoted in the message would break it in two, so it is left out.
        if (c.lastToken.text == "\n")
            text = NxFormat("line %d: syntax error", c.lastToken.line);
        else
            text = NxFormat("line %d: syntax error at or near \"%s\"", c.lastToken.line,
                            std::string(c.lastToken.text).c_str());
    } else {
        text = NxFormat("line %d: ", c.previousToken.line) + std::string(message);
    }
    AddToErrorList(c, "Error on " + text, c.previousToken.line);
    if (c.compileReport)
        c.compileReport->AddError(
            NxFormat("Block #%d '%s', %s", BlockId(c), BlockName(c).c_str(), text.c_str()));
    ++c.errorCount;
}

void ReportScriptTokenError(std::string_view message) {
    ReportAtLine(GetScriptCompileContext().lastToken.line, message, /*warning=*/false);
}

void ReportScriptErrorArg(const char* format, std::string_view text) {
    ReportAtLine(GetScriptCompileContext().previousToken.line, FillScriptFormat(format, text),
                 /*warning=*/false);
}

void ReportScriptNodeError(std::string_view message, const TreeNodeStruct* node) {
    // Without a node the error is not counted either, so the caller cannot rely on errorCount to
    // show it.
    if (node)
        ReportAtLine(node->location.line, message, /*warning=*/false);
}

void ReportScriptNodeErrorArg(const char* format, const TreeNodeStruct* node) {
    if (node)
        ReportAtLine(node->location.line, FillScriptFormat(format, GetScriptDisplayName(*node)),
                     /*warning=*/false);
}

void ReportScriptWarning(std::string_view message) {
    ReportAtLine(GetScriptCompileContext().previousToken.line, message, /*warning=*/true);
}

void AddScriptErrorListLine(std::string_view text) {
    ScriptCompileContext& c = GetScriptCompileContext();
    AddToErrorList(c, std::string(text), c.previousToken.line);
}

// ---- Routines over script text ----

void StripScriptComments(NxLumenString& text) {
    // Line comments: the carriage return that ends one stays with what follows.
    std::string lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t comment = text.find("//", at);
        if (comment == std::string::npos) {
            lines.append(text, at, std::string::npos);
            break;
        }
        lines.append(text, at, comment - at);
        // Stops on the carriage return, so the next round copies it. With none left this is npos,
        // which ends the loop.
        at = text.find('\r', comment);
    }
    // Block comments: one CR LF per carriage return inside; an unclosed one runs to the end.
    std::string result;
    at = 0;
    while (at < lines.size()) {
        const size_t open = lines.find("/*", at);
        if (open == std::string::npos) {
            result.append(lines, at, std::string::npos);
            break;
        }
        result.append(lines, at, open - at);
        const size_t close = lines.find("*/", open + 2);
        const size_t end = close == std::string::npos ? lines.size() : close;
        if (close == std::string::npos)
            result += "\r\n";
        for (size_t i = open; i < end; ++i) {
            if (lines[i] == '\r')
                result += "\r\n";
        }
        if (close == std::string::npos)
            break;
        at = close + 2;
    }
    text = result;
}

bool IsScriptLineEmpty(const NxLumenString& text, int line) {
    if (text.empty() || line < 0)
        return false;
    NxLumenString stripped = text;
    StripScriptComments(stripped);
    int number = 0;
    size_t start = 0;
    while (start < stripped.size()) {
        const size_t cr = stripped.find('\r', start);
        if (cr == std::string::npos)
            return false; // the text after the last carriage return is a line only when it is not empty
        // The line must have no characters at all: blanks left in front of a removed comment make
        // it non-empty.
        if (number == line)
            return cr == start;
        ++number;
        start = cr + 1;
        if (start < stripped.size() && stripped[start] == '\n')
            ++start;
    }
    return false;
}

void FormatScriptItemReference(std::string& output, const NxLumenItem& item, std::string_view value,
                               const char* format) {
    const int id = item.GetId();
    if (id >= 0) {
        AppendScriptFormat(output, format, value);
        return;
    }
    if (id == -1)
        return;
    // A subroutine parameter: by value when it accepts literals, else by reference.
    const ScriptCompileContext& c = GetScriptCompileContext();
    const NxAppCore* application = NxGetAppCore();
    const NxSubroutineParameters* parameters =
        application ? application->FindSubroutineParameters(c.lookupScopeId) : nullptr;
    if (parameters) {
        // Ids run down from -2 for the last parameter, while positions run up from 0. With 4
        // parameters, id -5 is position 0 and id -3 is position 2; by reference they are written
        // "2 PARAM" and "0 PARAM".
        const int position = id + 1 + parameters->GetParameterCount();
        using namespace NxTypeMaskWords;
        const NxTypeMask literals(0, 0, 0,
                                  kInteger32Literal | kInteger64Literal | kFloatLiteral | kStringLiteral, 0);
        if (parameters->GetParameterMask(position).Intersects(literals)) {
            output += FillScriptFormat(format, value);
            return;
        }
    }
    // Also reached when no application or no parameters are found for the lookup scope.
    output += NxFormat("%d PARAM", -3 - id);
}

TreeNodeStruct* AppendTreeNode(TreeNodeStruct* head, TreeNodeStruct* node) {
    if (!head)
        return node;
    // The head caches the end of its chain, which spares a walk from the start. The loop after it
    // covers nodes that were linked on without updating the cache.
    TreeNodeStruct* last = head->last ? head->last : head;
    while (last->next)
        last = last->next;
    last->next = node;
    if (node) {
        // The parts of a concatenation stand on one level: the head answers for the deepest.
        head->height = std::max(head->height, node->height);
        // The parent is the node just before it in the chain, not the head. Appending C to A, B
        // sets C's parent to B.
        node->parent = last;
        last = node->last ? node->last : node;
        while (last->next)
            last = last->next;
    }
    // Only the head's cache is brought up to date, so later appends should pass the same head.
    head->last = last;
    return head;
}
