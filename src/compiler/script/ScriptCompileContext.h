#pragma once
// The one process-wide context of the script front end. Every use of the front end, a compile
// of a script block or a scan over script text, runs inside it: BeginScriptCompile opens it for
// one block, the caller runs the parser (yyparse) or calls the scanner (yylex) until it returns
// 0, reads the counters and closes it with EndScriptCompile. One compile or scan runs at a time,
// on the user-interface thread; a second BeginScriptCompile before EndScriptCompile is refused.
//
// The context says which block, document, scope and output are concerned, where messages go
// (an error list, a compile report, or only the counters) and which scan modes are on.

#include "compiler/script/ScriptSpellingMap.h"
#include "compiler/script/ScriptTokens.h"
#include "compiler/script/TreeNodeStruct.h"
#include "core/NxLumenString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CStrategyDoc;
class LoggingProgressWindow;
class NxAppDatabase;
class NxDataDude;
class NxFlowchartDocument;
class NxInstructionDefinition;
class NxLumenGraphic;
class NxLumenItem;
template <class T> class NxLumenItemList;
class NxTextFileWriter;

// The list that shows a script's messages in the script editor: one entry per message, with
// the line the editor goes to as its item data.
class NxScriptErrorList {
public:
    virtual ~NxScriptErrorList() = default;
    virtual void AddLine(const std::string& text, int line) = 0;
};

// One of the last two tokens that do not begin with a blank. The text is a view of the
// compile's copy of the script while the compile is open, and of a copy of its own afterwards.
struct ScriptTokenMark {
    std::string_view text;
    int line = 0;
    int column = 0;
};

struct ScriptCompileContext {
    static constexpr int kMaxNesting = 16;

    // ---- What is compiled ----
    bool open = false;
    NxAppDatabase* application = nullptr;
    NxDataDude* database = nullptr;
    CStrategyDoc* strategyDocument = nullptr;
    const NxLumenGraphic* block = nullptr;
    NxFlowchartDocument* document = nullptr; // the chart or subroutine document, when open
    int scopeKind = 1;                       // 1 chart, 2 subroutine, as given
    int flowchartId = -1;
    int lookupScopeKind = 0;
    int lookupScopeId = -1;
    uint32_t featureFlags = 0;

    // ---- Where output and messages go ----
    NxScriptErrorList* errorList = nullptr;
    LoggingProgressWindow* compileReport = nullptr;
    NxTextFileWriter* outputFile = nullptr;
    std::string outputBuffer; // written to the file in pieces
    int outputColumn = 0;

    // ---- Counters and token tracking ----
    int line = 1;
    int errorCount = 0;
    int warningCount = 0;
    int64_t charactersScanned = 0;
    ScriptTokenMark lastToken;
    ScriptTokenMark previousToken;
    std::string lastTokenText; // the texts of the two marks once the compile is closed
    std::string previousTokenText;
    int trackedLine = 0; // line of the preceding tracked text
    ScriptTokenValue tokenValue;
    ScriptTokenLocation tokenLocation;

    // ---- Nesting state of the parser ----
    int commandDepth = -1;
    int ifDepth = -1;
    TreeNodeStruct* commandStack[kMaxNesting] = {};
    int ifCounters[kMaxNesting] = {};

    // ---- Scan modes ----
    bool crossReferenceMode = false;
    bool referenceCountMode = false;
    int referenceCountAdd = 0;
    std::unique_ptr<NxLumenItem> referenceFilter;
    bool featureScanMode = false;
    uint32_t featureScanBits = 0; // what the feature scan collected, from 0
    // Names are not classified, only placed: (offset in source, length) of each, "*" left out.
    bool nameSpanMode = false;
    std::vector<std::pair<size_t, size_t>> nameSpans;
    // What becomes of each name (as written, "*" included): see SetScriptWantedNames. Empty:
    // every name is looked up.
    std::function<int(std::string_view)> wantedName;

    // ---- The source and the scanner ----
    std::string source; // the script with every CR LF turned into LF
    size_t readPosition = 0;
    enum ScanState { Normal, BlockComment, InlineCode } scanState = Normal;
    bool parseTrace = true;

    // ---- Per-compile storage ----
    // The texts of name and literal tokens the parser keeps on its stack.
    std::vector<std::unique_ptr<char[]>> textBlocks;
    size_t textBlockSize = 0;
    size_t textBlockUsed = 0;
    // The tree nodes: chunks of nodes in use up to chunkInUse/nodesInChunk; a statement's nodes
    // are reused once it is written, unless a for loop keeps its step for "next".
    std::vector<std::unique_ptr<TreeNodeStruct[]>> nodeChunks;
    size_t chunkInUse = 0;
    size_t nodesInChunk = 0;
    int openForLoops = 0;
    // The item lists of the lookup scope that each set of kinds selects, resolved on first use,
    // and what each spelling of a name found in them.
    struct ListSet {
        struct Entry {
            NxLumenItemList<NxLumenItem>* list;
            int firstKind;
        };
        struct Found {
            const NxLumenItem* item; // null: no list holds the name
            int kindIndex;
        };
        const NxTypeMask* kinds = nullptr;
        int kindCount = 0;
        std::vector<Entry> lists;
        ScriptSpellingMap<Found> found;
    };
    std::vector<ListSet> listSets;
    // Which lists (by index) each set of kinds selects in a catalogue of a given number of
    // lists. Each catalogue configuration has its own list count and fixed list kinds, so the
    // answer depends on nothing else; it is kept from compile to compile (resolving it took a
    // sixth of the compile of a small script block).
    struct ResolvedKinds {
        const NxTypeMask* kinds;
        int kindCount;
        int listCount;
        std::vector<std::pair<int, int>> entries; // list index, first kind it serves
    };
    std::vector<ResolvedKinds> resolvedKinds;
    // The token and token text of each spelling of a name that resolved, kept while no scan
    // mode is on (they count, cross-reference or collect per occurrence).
    struct ClassifiedName {
        int token;
        std::string text;
    };
    ScriptSpellingMap<ClassifiedName> classifiedNames;
    // Commands by script name (lower case), first in catalogue order, built on first use.
    bool commandIndexBuilt = false;
    std::unordered_map<std::string, const NxInstructionDefinition*> actionsByScriptName;
    std::unordered_map<std::string, const NxInstructionDefinition*> conditionsByScriptName;
};

// The context (open or not); its counters stay readable until the next BeginScriptCompile.
extern ScriptCompileContext g_ScriptCompileContext;
inline ScriptCompileContext& GetScriptCompileContext() {
    return g_ScriptCompileContext;
}

// Opens the context for one script block: the block (its id and name name the messages), a
// copy of its text, the error list (or null), the output file (or null: the controller code is
// dropped), scope kind 1 for a chart or 2 for a subroutine with the chart's or subroutine's id,
// and the compile report (or null). Names are looked up in the strategy scope for a chart and
// in the subroutine's own scope for a subroutine. Switches every scan mode off, restarts the
// scanner at the first character of the text and switches the parse trace on. Returns 0 (and
// changes nothing) while another compile is open, else 1.
int BeginScriptCompile(const NxLumenGraphic* block, NxLumenString scriptText, NxScriptErrorList* errorList,
                       NxTextFileWriter* outputFile, int scopeKind, int flowchartId,
                       LoggingProgressWindow* compileReport);
// Writes what remains of the output, frees the tree nodes and the text and detaches the error
// list and the compile report. The counters stay readable.
void EndScriptCompile();

// ---- Scan modes, switched on by the caller after BeginScriptCompile ----

// Every name of an item adds (add 1) or removes (add 0) one reference of the compile's scope on
// the item, written back to the database; with a filter item only items of its kind and name
// count. Names of subroutine and extension-file commands add or drop their uses.
void SetScriptReferenceCountMode(int add, const NxLumenItem* filter);
// Every name of an item adds a cross-reference entry (document title, block name, "Line #n").
void SetScriptCrossReferenceMode();
// Collects the option bits the names need (GetScriptFeatureScanBits).
void SetScriptFeatureScanMode();
// Names are neither looked up nor reported: the scanner only notes where each stands in the
// source (GetScriptNameSpans), keywords not included.
void SetScriptNameSpanMode();
const std::vector<std::pair<size_t, size_t>>& GetScriptNameSpans();
// A search that wants one name spares the lookups of all the others: the test answers, for
// each name as written (a leading "*" included), kLookUpScriptName to look it up as a compile
// would, 0 to scan it as BAD_NAME without a message, or the token the search already found for
// the same spelling in the same scope.
constexpr int kLookUpScriptName = -1;
void SetScriptWantedNames(std::function<int(std::string_view written)> wanted);
// The option bits the feature scan collected since BeginScriptCompile, starting from 0: the
// requirement bits of every command named, 0x8 for items of the legacy Vintra kinds and 0x2 for
// items of the legacy Ethernet kinds.
uint32_t GetScriptFeatureScanBits();

// ---- Counters ----

int GetScriptErrorCount();
int GetScriptWarningCount();
// Characters scanned since the start of the text (in the text with CR LF turned into LF).
int64_t GetScriptCharactersScanned();
// The last and previous tokens that do not begin with a blank.
const ScriptTokenMark& GetScriptLastToken();
const ScriptTokenMark& GetScriptPreviousToken();

// ---- Messages ----
// Each adds its text to the error list (item data: a line) and to the compile report, when
// there are, and counts one error or warning.

// The parser's reporter: "parse error" becomes "line %d: syntax error at or near \"%s\"" with
// the last token; any other message is "line %d: %s" at the previous token's line.
void ReportScriptError(std::string_view message);
// An error about the token the scanner has just read (a name it could not classify, a bad
// character or literal), at that token's line: the previous token may stand on an earlier line.
void ReportScriptTokenError(std::string_view message);
// The format filled with the text, at the previous token's line.
void ReportScriptErrorArg(const char* format, std::string_view text);
// At the node's line; nothing when there is no node.
void ReportScriptNodeError(std::string_view message, const TreeNodeStruct* node);
// The format filled with the node's display name, at the node's line; nothing without a node.
void ReportScriptNodeErrorArg(const char* format, const TreeNodeStruct* node);
void ReportScriptWarning(std::string_view message);
// A raw line in the error list with the previous token's line as item data; counts nothing.
void AddScriptErrorListLine(std::string_view text);

// ---- Routines over script text ----

// Removes the comments of a script in its stored form (CR LF line ends), keeping its line
// count: "//" to the next carriage return (which stays), then each "/*" ... "*/" becomes one
// CR LF per carriage return it held. String literals are not recognised.
void StripScriptComments(NxLumenString& text);
// Whether the line (0-based) of the script, comments stripped, has no characters; false for an
// empty text and for a line the text does not have.
bool IsScriptLineEmpty(const NxLumenString& text, int line);
// Writes the controller name of an item into output: the format filled with the value for an
// item id of 0 or more, nothing for -1, and for a subroutine parameter (id below -1) the format
// when the parameter accepts literal values, else "%d PARAM" with -3 - id.
void FormatScriptItemReference(std::string& output, const NxLumenItem& item, std::string_view value,
                               const char* format);
// Links the node (and its followers) after the last node of the chain; returns the head.
TreeNodeStruct* AppendTreeNode(TreeNodeStruct* head, TreeNodeStruct* node);
