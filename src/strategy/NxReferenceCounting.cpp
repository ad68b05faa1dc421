// The reference-count rebuild, its repairs and the script-block walks.

#include "strategy/NxReferenceCounting.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxInstructionBlock.h"
#include "charts/NxScriptBlock.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxTypeMaskWords.h"
#include "core/ProgressService.h"
#include "database/NxAppDatabase.h"
#include "database/NxCommitDeferral.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyTree.h"
#include "instructions/NxExternalDefInfo.h"
#include "instructions/NxSubroutineInfo.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "items/NxChannelItem.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"

#include <algorithm>
#include <vector>

using namespace NxTypeMaskWords;

namespace {

// These numbers are text ids: most are looked up through NxStrings::Get, while
// kDuplicateIdsInStrategy goes straight to NxMessageBox.
constexpr int kTitle = 2154;
constexpr int kClearing = 2155;
constexpr int kProcessingIoUnits = 2135;
constexpr int kProcessingChart = 2139;
constexpr int kProcessingInstructions = 2156;
constexpr int kDuplicateIdsInStrategy = 2848;
constexpr int kDuplicateIdsInSubroutine = 2849;
constexpr int kProgressBarAndText = 1;

// Above 0 while a rebuild runs. RegenerateReferenceCounts refuses to start when it is not 0, so it
// does not go past 1.
int g_nRebuildsRunning = 0;

const NxTypeMask kUnits(0, 0, kAllUnitsLow, 0, kAllUnitsHigh);
const NxTypeMask kDigital(kDigitalInputsOrOutputs, 0, 0, 0, 0);
const NxTypeMask kAnalog(0, kAnalogInputOrOutput, 0, 0, 0);
const NxTypeMask kPid(0, kPidLoops, 0, 0, 0);
const NxTypeMask kEvents(0, kEventReactions, 0, 0, 0);
const NxTypeMask kGroups(0, kEventReactionGroup, 0, 0, 0);
const NxTypeMask kSerialChannels(0, kSerialChannel, 0, 0, 0);
const NxTypeMask kCharts(0, kChart, 0, 0, 0);

// Needs an application database: there is no null test here, so callers make sure of it or run
// only where one is open.
NxDataDude& Db() {
    return NxGetAppDatabase()->GetDataDude();
}

CStrategyDoc* Strategy() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? dynamic_cast<CStrategyDoc*>(app->GetStrategyDoc()) : nullptr;
}

NxFlowchartDocument* FlowchartDoc(int scopeKind, int scopeId) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return nullptr;
    // Only charts and subroutines have a flowchart document. Any other scope kind, like a document
    // that is not open, gives null, and the cast below passes null on.
    NxFlowchartDocumentSeam* seam = scopeKind == NxScopeChart        ? app->FindChartDoc(scopeId)
                                    : scopeKind == NxScopeSubroutine ? app->FindSubroutineDoc(scopeId)
                                                                     : nullptr;
    return dynamic_cast<NxFlowchartDocument*>(seam);
}

// The unit an I/O item names as its owner; -1 for an item that names none.
int OwningUnitId(const NxLumenItem& item) {
    // The item's class decides, not its kind mask. The -1 at the end makes the unit lookup in
    // CountIoOwners find nothing, so such an item is passed over.
    if (const auto* channel = dynamic_cast<const NxChannelItem*>(&item))
        return channel->GetOwningUnitId();
    if (const auto* loop = dynamic_cast<const NxPidLoop*>(&item))
        return loop->GetUnitId();
    if (const auto* event = dynamic_cast<const NxEventReaction*>(&item))
        return event->GetUnitId();
    if (const auto* group = dynamic_cast<const NxEventReactionGroup*>(&item))
        return group->GetUnitId();
    return -1;
}

// The progress window of a rebuild, or nothing when none could be made.
class Progress {
public:
    // Without a core or a window m_window stays null and the other methods do nothing, so a
    // rebuild runs the same with or without a display.
    Progress(int upper) {
        if (NxAppCore* core = NxGetAppCore())
            m_window = core->GetProgressService().Open(NxStrings::Get(kTitle), kProgressBarAndText);
        if (m_window) {
            m_window->SetRange(0, upper);
            m_window->SetStep(1);
            m_window->SetPos(1);
        }
    }
    void Step() {
        if (m_window)
            m_window->StepIt();
    }
    void Status(const std::string& text) {
        if (m_window)
            m_window->SetStatusText(text);
    }
    // While messages are handled the user can start other work, a save or another rebuild
    // included. Callers therefore pump only between complete steps.
    void Pump() {
        if (m_window)
            m_window->PumpMessages();
    }

private:
    std::unique_ptr<ProgressWindow> m_window;
};

// Each item of the kind in the strategy scope adds one reference to its I/O unit; PID loops
// and event/reactions then add their own. Items naming no existing unit are passed over.
void CountIoOwners(const NxTypeMask& mask) {
    NxDataDude& db = Db();
    std::unique_ptr<NxLumenItem> item;
    db.GetFirstItem(item, mask, NxScopeStrategy, -1, 0);
    while (item) {
        // The id is kept apart because the walk goes on from it after item has been replaced by
        // the next copy.
        const int id = item->GetId();
        std::unique_ptr<NxLumenItem> unit;
        db.FindItemById(unit, OwningUnitId(*item), kUnits, NxScopeStrategy, -1);
        if (unit) {
            // The unit is a fresh copy for each item and is written back at once. Two points on
            // one unit thus count 2, as the second fetch already sees the first reference.
            unit->AddReference(-1);
            db.UpdateItem(*unit, nullptr, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/1,
                          /*forceFlag=*/0);
            if (auto* loop = dynamic_cast<NxPidLoop*>(item.get()))
                loop->AdjustReferenceCounts(1);
            else if (auto* event = dynamic_cast<NxEventReaction*>(item.get()))
                event->AdjustReferenceCounts(1);
        }
        db.GetItemAfter(item, id, mask, NxScopeStrategy, -1, 0);
    }
}

// The chart walk of a strategy rebuild: every chart is recounted and saved; charts opened for
// it are closed again. The chart saves commit together with the strategy save that ends the
// walk: one commit of the tag database instead of one per chart.
void RecountCharts(CStrategyDoc& strategy, Progress& progress) {
    NxAppDatabase* app = NxGetAppDatabase();
    NxDataDude& db = app->GetDataDude();
    std::unique_ptr<NxLumenItem> chart;
    db.GetFirstItem(chart, kCharts, NxScopeStrategy, -1, 0);
    while (chart) {
        const int id = chart->GetId();
        progress.Status(NxStrings::Get(kProcessingChart) + chart->GetName());
        progress.Pump();
        // A chart that is already open is recounted in its open document and left open; openedHere
        // marks the ones this walk has to close.
        NxFlowchartDocumentSeam* document = app->FindChartDoc(id);
        bool openedHere = false;
        if (!document) {
            document = strategy.OpenChart(chart->GetName(), 0);
            openedHere = document != nullptr;
        }
        if (document) {
            // The chart's own counts are cleared before its blocks add theirs. Without this, an
            // item used by three blocks and already counted as 3 would end at 6.
            db.ResetReferences(NxScopeChart, id);
            RecountBlockReferences(NxScopeChart, id);
            progress.Pump();
            document->SetModifiedFlag(1);
            {
                // Only this save waits: a save the user starts while messages go through
                // commits at once.
                const NxCommitDeferral batch;
                document->OnSaveDocument(NxFileName());
            }
            if (openedHere)
                document->OnCloseDocument();
            strategy.RemoveChangedChart(id);
        }
        // The step is taken even when the chart could not be opened, so the bar keeps pace with
        // the number of charts it was sized for.
        progress.Step();
        db.GetItemAfter(chart, id, kCharts, NxScopeStrategy, -1, 0);
    }
    strategy.SetModifiedFlag(1);
    strategy.SaveStrategy();
    // A strategy save that stopped before its commit leaves the charts' writes waiting.
    if (NxCommitDeferral::Waiting())
        db.SaveDatabase(0);
}

// Calls use on every script block of the scope (copies; the walk goes on by id).
template <class Use> void ForEachScriptBlock(int scopeKind, int scopeId, Use use) {
    NxDataDude& db = Db();
    NxDataDude::GraphicCopy graphic;
    db.GetFirstGraphic(graphic, scopeKind, scopeId);
    while (graphic) {
        // The id is read before use runs, and the walk continues from it. Nothing is written back
        // here: a change made by use lasts only if the script block's own methods store it.
        const int id = graphic->GetId();
        if (auto* script = dynamic_cast<NxScriptBlock*>(graphic.get()))
            use(*script);
        db.GetGraphicAfter(graphic, id, scopeKind, scopeId);
    }
}

// The chart walk of the two script operations: every chart of the strategy, opened when it is
// not open; scan runs on a chart only when it is open or its load met a script block. A chart
// opened here is saved first when saveOpened is set, then closed.
template <class Scan> void ForEachChartWithScripts(int saveOpened, Scan scan) {
    NxAppDatabase* app = NxGetAppDatabase();
    CStrategyDoc* strategy = Strategy();
    NxDataDude& db = app->GetDataDude();
    std::unique_ptr<NxLumenItem> chart;
    db.GetFirstItem(chart, kCharts, NxScopeStrategy, -1, 0);
    while (chart) {
        const int id = chart->GetId();
        // This is a reference to a shared flag that loading a script block sets. It starts at 1 so
        // that a chart already open, which is not loaded now, is always scanned.
        int& loadedScript = NxScriptBlock::ScriptBlockSerialized();
        loadedScript = 1;
        NxFlowchartDocumentSeam* document = app->FindChartDoc(id);
        bool openedHere = false;
        if (!document && strategy) {
            // Cleared just before the load, so its value afterwards tells whether this chart
            // brought in a script block. A chart without scripts is opened and closed again but
            // not scanned.
            loadedScript = 0;
            document = strategy->OpenChart(chart->GetName(), 0);
            openedHere = document != nullptr;
        }
        if (document) {
            if (loadedScript)
                scan(id);
            if (openedHere) {
                if (saveOpened)
                    document->OnSaveDocument(NxFileName());
                document->OnCloseDocument();
            }
        }
        // Done for every chart, also for one that could not be opened.
        if (strategy)
            strategy->RemoveChangedChart(id);
        db.GetItemAfter(chart, id, kCharts, NxScopeStrategy, -1, 0);
    }
    if (strategy)
        strategy->SetModifiedFlag(1);
}

// A subroutine that is not open is left alone, with nothing saved.
void SaveSubroutine(int subroutineId) {
    if (NxFlowchartDocument* subroutine = FlowchartDoc(NxScopeSubroutine, subroutineId)) {
        subroutine->SetModifiedFlag(1);
        subroutine->OnSaveDocument(NxFileName());
    }
}

// The kinds whose ids are checked for duplicates, in order.
const NxTypeMask kIdRepairKinds[] = {
    kUnits,
    NxTypeMask(0, 0, 0, kNumericVariables, 0),
    NxTypeMask(0, 0, 0, kNumericTables, 0),
    NxTypeMask(0, 0, 0, kStringVariable, 0),
    NxTypeMask(0, 0, 0, kStringTable, 0),
    kDigital,
    kAnalog,
    kPid,
    kEvents,
    NxTypeMask(0, 0, 0, kNumericLiterals, 0),
    NxTypeMask(0, 0, 0, kStringLiterals, 0),
    kGroups,
    kCharts,
};

// Renumbers the duplicates of one kind; 1 when any was renumbered, 0 when none, -1 when a
// duplicate could not be taken out (the repair stops).
int RepairKind(const NxTypeMask& mask, int scopeKind, int scopeId) {
    NxDataDude& db = Db();
    // The ids are read in place: a copy of every item only to learn that none is a duplicate
    // would cost a large strategy's rebuild more than its counting.
    std::vector<int> ids;
    db.VisitItems(mask, scopeKind, scopeId, [&ids](NxLumenItem& stored) {
        ids.push_back(stored.GetId());
        return true;
    });
    // An empty list gives -1, so the next id becomes 0. With ids 2, 5 and 2 the highest is 5 and
    // the next id is 6.
    const int highest = ids.empty() ? -1 : *std::max_element(ids.begin(), ids.end());
    const int count = static_cast<int>(ids.size());
    db.SetNextItemId(highest + 1, mask, scopeKind, scopeId);
    if (count < 2)
        return 0;
    std::sort(ids.begin(), ids.end());
    // Sorting puts equal ids side by side, and the search starts at the first id that is not
    // negative. For -1, -1, 3, 4 it looks at 3 and 4 only and finds no duplicate, so negative ids
    // do not start a repair.
    const auto firstKept = std::lower_bound(ids.begin(), ids.end(), 0);
    if (std::adjacent_find(firstKept, ids.end()) == ids.end())
        return 0;
    std::unique_ptr<NxLumenItem> item;
    // The table of seen ids needs a place for the highest id. For 2, 5, 2 next is 6 and the table
    // covers 0 to 5. The second 2 is the duplicate: next goes up to 7 before it is used, and the
    // item is stored again with id 7.
    int next = std::max(highest + 1, count);
    std::vector<bool> seen(static_cast<size_t>(next), false);
    int repaired = 0;
    db.GetFirstItem(item, mask, scopeKind, scopeId, 0);
    while (item) {
        const int id = item->GetId();
        // The first item with an id keeps it, as do items with negative ids, which must not be
        // used as an index into seen.
        if (id < 0 || !seen[static_cast<size_t>(id)]) {
            if (id >= 0)
                seen[static_cast<size_t>(id)] = true;
            db.GetItemAfter(item, id, mask, scopeKind, scopeId, 0);
            continue;
        }
        std::unique_ptr<NxLumenItem> removed;
        // The item is taken out by name because two items share its id, and a removal by id could
        // take the one that is to keep it.
        db.RemoveItemByName(removed, item->GetName(), mask, nullptr, /*treeFlag=*/0, scopeKind, scopeId);
        if (!removed)
            return -1;
        ++next;
        removed->SetId(next);
        db.SetNextItemId(next, mask, scopeKind, scopeId);
        db.AddItem(*removed, nullptr, /*treeFlag=*/0, scopeKind, scopeId, /*scriptFlag=*/0);
        repaired = 1;
        // The walk goes on from the new id. The old one still belongs to the first holder, and
        // continuing from it would lead back there.
        db.GetItemAfter(item, next, mask, scopeKind, scopeId, 0);
    }
    return repaired;
}

// The text of message 2849 for the subroutine.
std::string SubroutineRepairText(int subroutineId) {
    std::string text = NxStrings::Get(kDuplicateIdsInSubroutine);
    NxLumenString name;
    if (NxFlowchartDocument* subroutine = FlowchartDoc(NxScopeSubroutine, subroutineId))
        name = subroutine->GetPathName().GetFileName(/*withExtension=*/false);
    // Only the first %s is replaced; a text without one stays as it is. If the subroutine is not
    // open, the name put in is empty.
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

} // namespace

int IsRegeneratingReferenceCounts() {
    return g_nRebuildsRunning > 0;
}

// Works only in configure mode and saves the subroutine before the rebuild. An answer of 0 means
// that the counts were not touched by this call or that a rebuild was already running.
int RegenerateSubroutineReferences(CSubroutineDoc& subroutine) {
    NxAppCore* app = NxGetAppCore();
    if (!app || app->GetMode() != NxAppCore::modeConfigure)
        return 0;
    // A failed save has told the user why; the counts are not rebuilt over a file left behind.
    if (!subroutine.OnSaveDocument(NxFileName()))
        return 0;
    return RegenerateReferenceCounts(NxScopeSubroutine, subroutine.GetId(), 1);
}

// Clears the counts of the scope, repairs what the counting relies on, counts again from the items
// and blocks, and saves. Returns 1 after a full run and 0 when it was refused. finish asks for
// PrepareReferenceCounts at the end.
int RegenerateReferenceCounts(int scopeKind, int scopeId, int finish) {
    const NxWaitCursor wait;
    NxAppDatabase* app = NxGetAppDatabase();
    // The progress window lets messages through: a second rebuild could arrive meanwhile.
    if (!app || g_nRebuildsRunning > 0)
        return 0;
    ++g_nRebuildsRunning;
    // The destructor lowers the counter on every way out, exceptions included. It is declared
    // before the progress window and so is destroyed after it: the rebuild counts as running until
    // the window is gone.
    struct Running {
        ~Running() { --g_nRebuildsRunning; }
    } running;

    NxDataDude& db = app->GetDataDude();
    CStrategyDoc* strategy = Strategy();
    const bool wholeStrategy = scopeKind == NxScopeStrategy;
    int charts = 0;
    if (wholeStrategy)
        db.CountItems(charts, kCharts, NxScopeStrategy, -1, 0, 1);
    // A strategy takes four steps of preparation, five for the I/O kinds, one for each chart and
    // one at the end: 3 charts make 13.
    Progress progress(wholeStrategy ? charts + 10 : 5);
    progress.Status(NxStrings::Get(kClearing));

    // The repair removes points and rewrites units, so it comes before the reset; whatever it does
    // to the counts is cleared and counted afresh.
    if (wholeStrategy)
        RepairIoUnitPointSlots();
    progress.Step();

    db.ResetReferences(scopeKind, scopeId);
    progress.Step();

    if (wholeStrategy) {
        if (strategy) {
            strategy->GetIncludedSubroutines().ResetRefCounts();
            strategy->GetExternalActionFiles().ResetRefCounts();
            strategy->GetExternalConditionFiles().ResetRefCounts();
        }
    } else if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(FlowchartDoc(NxScopeSubroutine, scopeId))) {
        subroutine->SetNumSubsCalledByThisSub(0);
    }
    progress.Step();

    // References are counted on items found by id, so ids have to be unique before the first one
    // is counted.
    RepairDuplicateIds(scopeKind, scopeId);
    progress.Step();

    if (wholeStrategy) {
        progress.Status(NxStrings::Get(kProcessingIoUnits));
        for (const NxTypeMask& mask : {kDigital, kAnalog, kPid, kEvents, kGroups}) {
            CountIoOwners(mask);
            // A serial channel holds a reference to its unit as a point does (its add and its
            // delete take and give it): counted with the analog points, in their step.
            if (mask == kAnalog)
                CountIoOwners(kSerialChannels);
            progress.Step();
        }
        if (strategy)
            RecountCharts(*strategy, progress);
    } else {
        progress.Status(NxStrings::Get(kProcessingInstructions));
        RecountBlockReferences(NxScopeSubroutine, scopeId);
        SaveSubroutine(scopeId);
        progress.Step();
    }

    // A strategy can ask to leave out the preparation; for a subroutine finish alone decides.
    if (finish && (!wholeStrategy || !(strategy && strategy->GetSkipReferencePreparation())))
        db.PrepareReferenceCounts(scopeKind, scopeId);
    progress.Step();
    return 1;
}

void RepairDuplicateIds(int scopeKind, int scopeId) {
    int repaired = 0;
    for (const NxTypeMask& mask : kIdRepairKinds) {
        // A kind that cannot be repaired ends the whole run at once, without a message. Otherwise
        // the user gets a single message after the last kind, however many items were renumbered.
        const int result = RepairKind(mask, scopeKind, scopeId);
        if (result < 0)
            return;
        repaired |= result;
    }
    if (!repaired)
        return;
    if (scopeKind == NxScopeStrategy)
        NxMessageBox(kDuplicateIdsInStrategy, MB_OK);
    else
        NxMessageBox(SubroutineRepairText(scopeId), MB_OK);
}

// Makes points and the channel tables of their units agree, in two passes. The first goes from
// each point to its slot and either enters the point there or drops it; the second goes from each
// slot to its point and frees slots whose point sits on another channel. The second relies on the
// first having given each remaining point its own slot where the table has one.
void RepairIoUnitPointSlots() {
    CStrategyDoc* strategy = Strategy();
    if (!strategy)
        return;
    NxDataDude& db = Db();
    std::vector<NxLumenString> dropped;
    for (const NxTypeMask& kind : {kAnalog, kDigital}) {
        std::unique_ptr<NxLumenItem> item;
        db.GetFirstItem(item, kind, NxScopeStrategy, -1, 0);
        while (item) {
            const int id = item->GetId();
            auto* point = dynamic_cast<NxIoPoint*>(item.get());
            const int channel = point ? point->GetChannel() : -1;
            std::unique_ptr<NxLumenItem> unitItem;
            if (point)
                db.FindItemById(unitItem, point->GetOwningUnitId(), kUnits, NxScopeStrategy, -1);
            auto* unit = dynamic_cast<NxIoUnit*>(unitItem.get());
            // A point whose unit does not exist has no channel to sit on and is dropped. An item
            // that is no NxIoPoint is never dropped.
            bool drop = point && !unit;
            // A channel outside the unit's table is left as it is.
            const NxIoSlot* slot = unit ? unit->GetChannelSlot(channel) : nullptr;
            if (slot && slot->m_nId != id) {
                bool taken = false;
                if (slot->m_nId != -1) {
                    std::unique_ptr<NxLumenItem> other;
                    db.FindItemById(other, slot->m_nId, kind, NxScopeStrategy, -1);
                    const auto* holder = dynamic_cast<const NxIoPoint*>(other.get());
                    // The slot counts as taken only if the point it names exists and itself claims
                    // this channel. Say point 12 is on channel 3 and the slot names 8: if point 8
                    // is also on channel 3, point 12 is dropped; if 8 is gone or on channel 5, the
                    // slot is given to 12.
                    taken = holder && holder->GetChannel() == channel;
                }
                if (taken) {
                    drop = true;
                } else {
                    unit->SetChannelSlot(channel, item->GetTypeMask(), id);
                    db.UpdateItem(*unit, strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/1,
                                  /*forceFlag=*/0);
                }
            }
            if (!drop) {
                db.GetItemAfter(item, id, kind, NxScopeStrategy, -1, 0);
                continue;
            }
            std::unique_ptr<NxLumenItem> before;
            // The neighbour is fetched before the removal, because afterwards the removed id no
            // longer marks a place in the list. With no neighbour the removed point was the first,
            // and the walk starts again from the new first one.
            db.GetItemBefore(before, id, kind, NxScopeStrategy, -1, 0);
            std::unique_ptr<NxLumenItem> removed;
            db.RemoveItem(removed, id, item->GetTypeMask(), strategy, /*treeFlag=*/1, NxScopeStrategy, -1);
            dropped.push_back(item->GetName());
            if (before)
                db.GetItemAfter(item, before->GetId(), kind, NxScopeStrategy, -1, 0);
            else
                db.GetFirstItem(item, kind, NxScopeStrategy, -1, 0);
        }
    }

    std::unique_ptr<NxLumenItem> item;
    db.GetFirstItem(item, kUnits, NxScopeStrategy, -1, 0);
    while (item) {
        const int unitId = item->GetId();
        if (auto* unit = dynamic_cast<NxIoUnit*>(item.get())) {
            // The loop has no count of its own: GetChannelSlot gives null past the end of the
            // table, and that stops it.
            for (int j = 0; const NxIoSlot* slot = unit->GetChannelSlot(j); ++j) {
                if (slot->m_nId == -1)
                    continue;
                std::unique_ptr<NxLumenItem> pointItem;
                db.FindItemById(pointItem, slot->m_nId, slot->m_Mask, NxScopeStrategy, -1);
                const auto* point = dynamic_cast<const NxIoPoint*>(pointItem.get());
                // If slots 2 and 5 both name point 9 and the point's channel is 5, slot 2 is freed
                // and slot 5 stays.
                if (point && point->GetOwningUnitId() == unitId && point->GetChannel() != j) {
                    unit->SetChannelSlot(j, NxTypeMask(), -1);
                    db.UpdateItem(*unit, strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/1,
                                  /*forceFlag=*/0);
                }
            }
            // The module slots are rebuilt only after the channel slots are final, and the unit is
            // then written even if no slot changed.
            unit->RebuildModuleSlots(1);
            db.UpdateItem(*unit, strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/1,
                          /*forceFlag=*/0);
        }
        db.GetItemAfter(item, unitId, kUnits, NxScopeStrategy, -1, 0);
    }

    if (!dropped.empty()) {
        std::string text = "These I/O points did not fit the channels of their I/O units and were "
                           "removed from the strategy:\n";
        for (const NxLumenString& name : dropped)
            text += "\n" + name;
        NxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
}

// Adds the references of all blocks of one chart or subroutine. It does not clear the item counts
// itself: the caller resets the scope first, or the references come on top of the old ones.
void RecountBlockReferences(int scopeKind, int scopeId) {
    if (scopeKind != NxScopeChart && scopeKind != NxScopeSubroutine)
        return;
    NxFlowchartDocument* document = FlowchartDoc(scopeKind, scopeId);
    if (!document)
        return;
    CStrategyDoc* strategy = Strategy();
    NxStrategyTree* tree = strategy ? strategy->GetStrategyTree() : nullptr;
    for (auto* list : {&document->GetUsedSubroutines(), &document->GetUsedActionFiles(),
                       &document->GetUsedConditionFiles()}) {
        if (strategy) {
            for (size_t i = 0; i < list->GetCount(); ++i) {
                NxLumenObject& element = *list->GetAt(i);
                // Elements shown in the tree lose their node before the list is emptied; after
                // DeleteAll nothing would know which nodes to delete. A tree item of 0 means that
                // there is no node.
                if (!element.GetTreeItem())
                    continue;
                if (tree)
                    tree->DeleteTreeNode(element.GetTreeItem());
                element.SetTreeItem(0);
            }
        }
        list->DeleteAll();
    }

    NxDataDude& db = Db();
    NxDataDude::GraphicCopy graphic;
    // Instructions and scripts add their references.
    db.GetFirstGraphic(graphic, scopeKind, scopeId);
    while (graphic) {
        const int id = graphic->GetId();
        if (auto* script = dynamic_cast<NxScriptBlock*>(graphic.get()))
            script->UpdateRefCounts(1, nullptr);
        else if (auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get()))
            block->UpdateReferenceCounts(1);
        db.GetGraphicAfter(graphic, id, scopeKind, scopeId);
    }
    // The continue counts start again from 0 ...
    db.GetFirstGraphic(graphic, scopeKind, scopeId);
    while (graphic) {
        const int id = graphic->GetId();
        auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get());
        // Clearing takes a walk of its own, finished before any continue block counts. In a single
        // walk, a continue block that comes before its target would add its 1, and the target
        // would then be cleared to 0. Only blocks with a count are written back.
        if (block && block->GetContinueBlockRefCount() != 0) {
            block->ClearContinueBlockRefs();
            db.UpdateGraphic(*block, scopeKind, scopeId);
        }
        db.GetGraphicAfter(graphic, id, scopeKind, scopeId);
    }
    // ... and every continue block counts one on its target (which it writes back itself).
    db.GetFirstGraphic(graphic, scopeKind, scopeId);
    while (graphic) {
        const int id = graphic->GetId();
        if (const auto* jump = dynamic_cast<const NxContinueBlock*>(graphic.get()))
            jump->UpdateTargetReference(/*remove=*/0);
        db.GetGraphicAfter(graphic, id, scopeKind, scopeId);
    }
}

void NxStrategyScriptBlockReferences::UpdateScriptBlockReferences(const NxLumenItem& item, int add,
                                                                  int scopeKind, int scopeId) {
    if (scopeKind == NxScopeStrategy) {
        const NxLumenString name = item.GetName();
        ForEachChartWithScripts(/*saveOpened=*/0, [&](int chartId) {
            ForEachScriptBlock(NxScopeChart, chartId, [&](NxScriptBlock& script) {
                // An empty name is ruled out because a search for it would hit every script. The
                // test is a plain text search, so looking for Tank also lets through a script that
                // only has Tank2; the counting itself is left to UpdateRefCounts.
                if (!name.empty() && NxFindNoCase(script.GetCode(), name) != std::string::npos)
                    script.UpdateRefCounts(add, &item);
            });
        });
    } else if (scopeKind == NxScopeSubroutine) {
        // In a subroutine there is one document to go through, so each script block is handed the
        // item without a search for its name first.
        ForEachScriptBlock(NxScopeSubroutine, scopeId,
                           [&](NxScriptBlock& script) { script.UpdateRefCounts(add, &item); });
        SaveSubroutine(scopeId);
    }
}

void NxStrategyScriptBlockReferences::RenameItemInScriptBlocks(const NxLumenString& oldName,
                                                               const NxLumenString& newName, int scopeKind,
                                                               int scopeId) {
    if (scopeKind == NxScopeStrategy) {
        // Charts opened for the walk are saved here, unlike in UpdateScriptBlockReferences,
        // because the script text itself changes and closing the chart unsaved would lose it.
        // Charts the user already has open are changed but not saved.
        ForEachChartWithScripts(/*saveOpened=*/1, [&](int chartId) {
            ForEachScriptBlock(NxScopeChart, chartId, [&](NxScriptBlock& script) {
                if (!oldName.empty() && NxFindNoCase(script.GetCode(), oldName) != std::string::npos)
                    script.ReplaceItemName(oldName, newName);
            });
        });
    } else if (scopeKind == NxScopeSubroutine) {
        ForEachScriptBlock(NxScopeSubroutine, scopeId,
                           [&](NxScriptBlock& script) { script.ReplaceItemName(oldName, newName); });
        // Saved once after all script blocks have been gone through. Scope kinds other than
        // strategy and subroutine do nothing here.
        SaveSubroutine(scopeId);
    }
}
