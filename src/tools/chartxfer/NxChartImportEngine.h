#pragma once
// The chart import's engine: it decides for every item a chart export file brings whether the
// target strategy already holds an equivalent item (matched) or a copy must be added, records
// each decision in the import item list, points the imported blocks' operands at the items
// that take their place, and writes the chart import report ("Chart Import Report").
//
// The engine holds the working state of one Import Chart dialog: the transfer lists read from
// the file (the caller's), the import item list, the report document and the pending lines of
// a tentative I/O unit match. It runs on the user-interface thread.
//
// Candidates of a kind are the items of that kind's list in the strategy scope (never a chart's
// or a subroutine's own items), in list order; the first that passes the kind's test wins.
// Every test requires the names to be equal without regard to case, so the candidates are
// found through an index by kind and name that keeps the list order.
//
// What happens to I/O units (with their points, serial channels, PID loops, event/reaction
// groups and event/reactions) and to literals is the business of MatchImportedUnits and of the
// import's reader; the engine offers them the operations they share (RecordImportedItem,
// AddUnmatchedItem, GetNewIdOfImportedItem, the report lines).

#include "core/NxLumenImportItem.h"
#include "core/NxLumenImportItemList.h"
#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "tools/NxImportReport.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NxDataDude;
class NxInstructionBlock;
class NxItemListsManager;
class NxLumenItem;
class NxRichTextDocument;

class NxChartImportEngine {
public:
    using ImportList = NxLumenImportItemList<NxLumenImportItem>;
    // Scopes of an added item.
    static constexpr int kStrategyScope = 0;
    static constexpr int kChartScope = 1;

    // The transfer lists stay the caller's and are only read.
    NxChartImportEngine(NxItemListsManager& transfer, int targetChartId,
                        const NxLumenString& targetChartName);
    virtual ~NxChartImportEngine();
    NxChartImportEngine(const NxChartImportEngine&) = delete;
    NxChartImportEngine& operator=(const NxChartImportEngine&) = delete;

    // Called with the status text before each imported item is processed.
    void SetProgress(std::function<void(const NxLumenString&)> progress) { m_progress = std::move(progress); }
    // The target chart, once a new chart has been made (before AddImportedLiterals).
    void SetTargetChart(int chartId, const NxLumenString& chartName) {
        m_nTargetChartId = chartId;
        m_strTargetChartName = chartName;
    }

    // ---- Matching ----

    // The whole matching of one import: I/O units first (MatchImportedUnits), then numeric
    // tables, numeric variables, string tables, string variables, communication handles,
    // charts, pointer variables and pointer tables, each in its transfer list's order.
    void MatchImportedItems();
    // The I/O units with everything that belongs to them; nothing here.
    virtual void MatchImportedUnits() {}

    // The names are equal without regard to case.
    static bool NamesMatch(const NxLumenItem& a, const NxLumenItem& b);
    // The new id the import gave the imported item of that kind (exact 0: masks intersect;
    // exact 1: masks equal) and old id; -1 when no record has it.
    int GetNewIdOfImportedItem(int exact, NxTypeMask mask, int oldId);
    // Records the decision (added 1, matched 0) with its report line.
    void RecordImportedItem(const NxLumenItem& imported, const NxLumenItem& target, int added);
    // A pointer variable: same kinds, names match, and the candidate's initial target is what the
    // imported pointer's target became (-1 only with -1).
    bool MatchPointerVariable(const NxLumenItem& imported, const NxLumenItem& candidate);

    // ---- Adding ----

    // The copy (the caller's) goes into the strategy scope (with a tree entry when asked) or
    // the target chart's scope with a new id, no references and a name free in its kind; then
    // the decision is recorded as added.
    void AddUnmatchedItem(const NxLumenItem& imported, NxLumenItem& copy, int scope, int treeEntry);
    // Keeps a name that its kind's list in the strategy scope does not hold (without regard to
    // case); else name + "_IMP" + the counter, cut to fit 50 characters, moving the
    // process-wide counter on while the candidate is taken. A name that is no valid item name
    // becomes one first (its other characters become underscores, "A_" before a name that does
    // not start with a letter), so no name from a file reaches controller text unchecked.
    void MakeUniqueImportName(NxTypeMask kind, NxLumenString& name);
    // A clone of the imported item, added in the strategy scope; a pointer variable's initial
    // target re-pointed to what its target became.
    void AddUnmatchedCopy(const NxLumenItem& imported);
    // An imported chart without a counterpart: only a record (new id -1, state 0), no line.
    void RecordUnmatchedChart(const NxLumenItem& chart);
    // Every imported numeric literal, then every string literal, added as new items of the
    // target chart (literals are never matched). Called once the target chart exists and
    // before the imported blocks are placed.
    void AddImportedLiterals();
    // Every added event/reaction and PID loop takes one reference on each item it names and
    // one on its unit. Called right after AddImportedLiterals.
    void AddReferencesOfAddedItems();

    // ---- Report and re-pointing ----

    // Appends one line to the report, making the report on first use.
    void AddReportLine(const NxLumenString& line);
    // Shows the report when a line was written; closes an empty one unseen.
    void ShowImportReport();
    // The line of one matched or added item (held back during a tentative unit match).
    void ReportItemResult(const NxLumenItem& imported, const NxLumenItem& target, int added);
    // The line of an operand that could not be re-pointed.
    void ReportUnmatchedReference(NxTypeMask mask, int oldId, const NxLumenString& blockName);
    // Every operand of every instruction of the block gets the new id of its item (-1, and a
    // report line, when it has none).
    void RepointBlockReferences(NxInstructionBlock& block);
    // Deletes every import record.
    void DeleteImportLists();

    ImportList& GetImportList() { return m_ImportList; }
    // The report document while one is open; null before the first line.
    NxRichTextDocument* GetReportDocument() const;

    // The report state.
    int m_bReportEmpty = 1;
    int m_bUnitMatchPending = 0;
    std::vector<NxLumenString> m_arrPendingReportLines;

    // The counter of MakeUniqueImportName, shared by every import of the program run.
    static int& UniqueNameCounter();

private:
    struct KindPass;
    void MatchKind(const KindPass& pass);
    // The candidates of a kind by lower-case name, each name's copies in list order.
    using NameIndex = std::map<std::string, std::vector<std::unique_ptr<NxLumenItem>>>;
    NameIndex& IndexOf(const NxTypeMask& kind);
    // An added item becomes a candidate of its kind too.
    void IndexAddedItem(const NxLumenItem& item);
    NxLumenString TypeNameOf(const NxTypeMask& mask, uint32_t filter) const;

    NxItemListsManager& m_transfer;
    int m_nTargetChartId;
    NxLumenString m_strTargetChartName;
    NxDataDude* m_pDatabase;
    ImportList m_ImportList;
    NxImportReport m_report{"Chart Import Report"};
    std::function<void(const NxLumenString&)> m_progress;
    std::vector<std::pair<NxTypeMask, NameIndex>> m_indexes;
};
