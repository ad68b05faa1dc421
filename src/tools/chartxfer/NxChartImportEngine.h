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
// I/O units come first, each with its points, serial channels, PID loops, event/reaction groups
// and event/reactions: an existing unit takes an imported unit's role only when every part
// found its place on it; a failed attempt is undone and leaves no report line. A unit no
// existing unit takes is added with its parts. Literals are never matched: once the target
// chart exists the reader has them added as the chart's own items (AddImportedLiterals).
//
// A file is outside input: an item whose name is no valid item name is neither matched nor
// added; it is recorded as standing for nothing, so the operands that name it are reported as
// not matched and never keep an id of the exporting strategy.

#include "core/NxLumenImportItem.h"
#include "core/NxLumenImportItemList.h"
#include "core/NxLumenObjectListFwd.h"
#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "tools/NxImportReport.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class NxDataDude;
class NxInstructionBlock;
class NxIoPoint;
class NxIoUnit;
class NxItemListsManager;
class NxLumenItem;
class NxRichTextDocument;
class NxSerialChannel;
class NxStrategyDocumentSeam;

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
        m_strReportHeaderTitle = "Imported to Chart " + chartName;
    }

    // ---- Matching ----

    // The whole matching of one import: I/O units first (MatchImportedUnits), then numeric
    // tables, numeric variables, string tables, string variables, communication handles,
    // charts, pointer variables and pointer tables, each in its transfer list's order.
    void MatchImportedItems();
    // Step one of the matching: every imported I/O unit, in list order, is matched to the
    // first existing unit that accepts it with all its parts, or added with its parts.
    virtual void MatchImportedUnits();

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

    // The copy (handed over by the caller) goes into the strategy scope (with a tree entry when
    // asked) or the target chart's scope with a new id, no references and a name free in its
    // kind; then the decision is recorded as added. The id it was given.
    int AddUnmatchedItem(const NxLumenItem& imported, std::unique_ptr<NxLumenItem> copy, int scope,
                         int treeEntry);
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
    // Literals keep their names (a numeric literal's name is its value text): they go into the
    // target chart's scope without a tree entry.
    void AddUnmatchedLiteral(const NxLumenItem& imported);
    // A PID loop on the unit the imported unit became, at its first free PID index, its point
    // sources re-pointed; 0 (nothing added, no record) when the unit has no free index.
    int AddUnmatchedPidLoop(const NxLumenItem& imported);
    // An event/reaction at the unit's first free index, its operands re-pointed; 0 as above.
    int AddUnmatchedEventReaction(const NxLumenItem& imported);
    // A group on the unit the imported unit became (entered in the unit's group words).
    void AddUnmatchedEventReactionGroup(const NxLumenItem& imported);
    // 1 and the lowest PID index (event/reaction index) below the unit's count that no item of
    // the strategy uses on the unit the imported unit became; 0 when none is free.
    int FindFreePidIndex(int importedUnitId, int& index);
    int FindFreeEventReactionIndex(int importedUnitId, int& index);
    // Adds the imported unit as a new unit with its parts. A network address (IP address or
    // host name with the port) another unit uses is cleared, with a note in the report, unless
    // the strategy allows duplicate I/O addresses; a serial address the port does not offer
    // the unit's kind becomes the port's first free one.
    void CheckAddressInUse(const NxIoUnit& imported);
    // Every imported numeric literal, then every string literal, added as new items of the
    // target chart (literals are never matched). Called once the target chart exists and
    // before the imported blocks are placed.
    void AddImportedLiterals();
    // Every added event/reaction and PID loop takes one reference on each item it names and
    // one on its unit. Called right after AddImportedLiterals.
    void AddReferencesOfAddedItems();

    // ---- I/O units and their parts ----

    // 0 the candidate cannot take the imported unit (another unit type, or no room for the
    // missing points); 1 same name and every imported point on its own channel; 2 same name,
    // points on other channels or room for the missing ones; 3 as 1 or 2 but the names differ.
    int CompareIoUnits(const NxIoUnit& imported, const NxIoUnit& candidate);
    // Two-channel points first (even channels), then the others; 0 as soon as a point finds no
    // channel on the target (the others are left).
    int ImportUnitPoints(const NxIoUnit& imported, NxIoUnit& target, int sameChannel);
    // Matches the point to the one on the target or adds it on a channel of the target (written
    // back at once); 0 when no channel takes it. On a unit the import added that point is
    // reported and recorded as standing for nothing instead, and the answer is 1.
    int ImportUnitPoint(const NxIoPoint& point, const NxIoUnit& imported, NxIoUnit& target, int sameChannel);
    // The serial channels of an added unit, each on its own channel.
    void ImportUnitSerialChannels(const NxIoUnit& imported, NxIoUnit& target);
    void ImportUnitSerialChannel(const NxSerialChannel& channel, const NxIoUnit& imported, NxIoUnit& target);
    // The unit's PID loops, groups and event/reactions matched against all of the strategy's,
    // or added on the target; each item added counts one reference on the target copy. 0 when
    // a PID loop or event/reaction found no free index (the group pass always answers 1).
    int ImportUnitPidLoops(const NxIoUnit& imported, NxIoUnit& target);
    int ImportUnitEventReactionGroups(const NxIoUnit& imported, NxIoUnit& target);
    int ImportUnitEventReactions(const NxIoUnit& imported, NxIoUnit& target);
    bool MatchPidLoop(const NxLumenItem& imported, const NxLumenItem& candidate);
    // Group positions and unit as the import maps it; names are not compared.
    bool MatchEventReactionGroup(const NxLumenItem& imported, const NxLumenItem& candidate);
    bool MatchEventReaction(const NxLumenItem& imported, const NxLumenItem& candidate);
    // Withdraws a failed attempt of the candidate: every record appended since firstRecord, the
    // latest first; what they added leaves the strategy, the candidate's channels and group
    // words are freed and the references the attempt counted on it given back, then the
    // candidate is written back when it changed.
    void UndoUnitMatch(NxIoUnit& candidate, size_t firstRecord);
    // An added event/reaction whose reaction names an event/reaction added after it gets that
    // one's new id.
    void ResolveEventReactionTargets();
    // The transferred point (serial channel) of a channel slot, the list's own object; null.
    NxIoPoint* FindImportedPoint(const NxTypeMask& slotMask, int id);
    NxSerialChannel* FindImportedSerialChannel(const NxTypeMask& slotMask, int id);

    // ---- Report and re-pointing ----

    // Appends one line to the report, making the report on first use.
    void AddReportLine(const NxLumenString& line);
    // Shows the report when a line was written; closes an empty one unseen.
    void ShowImportReport();
    // The line of one matched or added item (held back during a tentative unit match).
    void ReportItemResult(const NxLumenItem& imported, const NxLumenItem& target, int added);
    // "<type> [<name>] Was NOT Added: <why>." (held back during a tentative unit match).
    void ReportItemNotImported(const NxLumenItem& imported, const NxLumenString& why);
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
    // Records every imported item whose name may not stand in controller code as standing
    // for nothing, with its line; a refused unit takes its parts with it.
    void RefuseInvalidNames();
    bool IsRefused(const NxLumenItem& imported) const;
    // One import record.
    void AppendRecord(const NxLumenItem& imported, int newId, int added, int unitId);
    // The target chart's scope for literals, the strategy scope for the rest.
    void AddToDatabase(NxLumenItem& copy, int scope, int treeEntry);
    // A PID loop or event/reaction without a free index: false on a candidate (the attempt
    // fails); on a unit the import added it is reported and skipped.
    bool SkipWithoutIndex(const NxLumenItem& item, const NxIoUnit& target, const char* what);
    // One tentative match of the imported unit on the candidate; true when it was accepted.
    bool TryUnitCandidate(const NxIoUnit& imported, NxIoUnit& candidate, int comparison);
    // Puts the point or serial channel on the target's channel (added or matched) and records it.
    void PlaceChannelItem(const NxLumenItem& item, NxIoUnit& target, int channel, bool add, int moduleValue);
    void MatchKind(const KindPass& pass);
    // A candidate of the index: the strategy's items with their copies; an item the import
    // added only by id until a later imported item of its name needs it (most never do, and a
    // copy each would cost as much as adding them).
    struct IndexEntry {
        int id;
        NxTypeMask mask;
        std::unique_ptr<NxLumenItem> copy;
        // The next entry of the same name in the index's entries; -1 after the last.
        int next = -1;
    };
    // A name's entries in list order: the first and the last of the chain (-1: none).
    struct NameEntries {
        int first = -1;
        int last = -1;
    };
    // The candidates of a kind by lower-case name.
    using NameIndex = std::unordered_map<std::string, NameEntries>;
    // The index of one kind's pass: built from the strategy list of the kind (list), which the
    // index then holds every item of as long as itemCount equals the list's count (every item
    // the import adds to that list is counted; an entry of another list is not). The entries
    // of all names share one array (an import adds thousands of names, most with one entry).
    struct KindIndex {
        NxTypeMask mask;
        const NxLumenItemList<>* list = nullptr;
        NameIndex names;
        std::vector<IndexEntry> entries;
        size_t itemCount = 0;
        void Append(NameEntries& name, IndexEntry entry);
    };
    KindIndex& IndexOf(const NxTypeMask& kind);
    // The entries of the name's key in that index (the pass's last name without a search);
    // null when the index has none.
    NameEntries* FindEntries(KindIndex& index, const std::string& key);
    // An added item becomes a candidate of its kind too.
    void IndexAddedItem(const NxLumenItem& item);
    // The strategy's list of items of the kind (the one the database's name test looks in);
    // null without one.
    const NxLumenItemList<>* StrategyListOf(const NxTypeMask& kind);
    // The strategy's list of the kind holds an item of that name without regard to case:
    // answered from the index of that list when the index holds the whole list and no entry
    // has the name; every other case asks the database.
    bool IsNameUsedInStrategy(const NxTypeMask& kind, const NxLumenString& name);
    // The candidate's copy, fetched from the database on first use; null when the item has
    // left the strategy since (a withdrawn unit attempt).
    const NxLumenItem* CandidateCopy(IndexEntry& entry);
    // The strategy the items go into, looked up once an import.
    NxStrategyDocumentSeam* StrategyDocument();
    // The feature flags of that strategy (0 without one).
    uint32_t StrategyFeatureFlags();
    // The report's name of a kind: the first type name of the mask under the feature filter,
    // found once an import (the search walks every type definition).
    const NxLumenString& TypeName(const NxTypeMask& mask, uint32_t filter);

    NxItemListsManager& m_transfer;
    int m_nTargetChartId;
    // The report header's title line, which names the target chart.
    NxLumenString m_strReportHeaderTitle;
    NxDataDude* m_pDatabase;
    NxStrategyDocumentSeam* m_pStrategyDocument = nullptr;
    ImportList m_ImportList;
    NxImportReport m_report{"Chart Import Report"};
    std::function<void(const NxLumenString&)> m_progress;
    // A deque: an index stays where it is while later ones are made.
    std::deque<KindIndex> m_indexes;
    // The name the pass looked up last and its entries (an element of an unordered_map stays
    // where it is when the map grows).
    struct LastName {
        KindIndex* index = nullptr;
        std::string key;
        NameEntries* entries = nullptr;
    } m_lastName;
    struct TypeNameEntry {
        NxTypeMask mask;
        uint32_t filter;
        NxLumenString name;
    };
    std::deque<TypeNameEntry> m_typeNames;
    // The strategy list of each kind asked for, found once an import.
    std::vector<std::pair<NxTypeMask, const NxLumenItemList<>*>> m_strategyLists;
    // Imported items (the transfer lists' own objects) refused for their names.
    std::set<const NxLumenItem*> m_refused;
    // While an added unit takes its parts: a point without a channel is skipped, not a failure.
    bool m_bPlacingOnNewUnit = false;
};
