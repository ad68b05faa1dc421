// The strategy document's list of items deleted since the last save, the commit of the pending
// deletions and chart references at a save, and the questions before a deleted item's name or
// place is taken again.

#include "strategy/CStrategyDoc.h"

#include "charts/CChartDoc.h"
#include "charts/NxChart.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "items/NxDeletedItemList.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxNoCase.h"
#include "strategy/NxStrategyKindMasks.h"

#include <stdexcept>

namespace words = NxTypeMaskWords;

namespace {

using NxStrategyKinds::kCharts;
using NxStrategyKinds::kEventReactionGroups;
using NxStrategyKinds::kEventReactions;
using NxStrategyKinds::kIoUnits;
using NxStrategyKinds::kNumericTables;
using NxStrategyKinds::kNumericVariables;
using NxStrategyKinds::kPidLoops;

constexpr int kStringPointDeleted = 2773;
constexpr int kStringPidDeleted = 2774;
constexpr int kStringEventReactionDeleted = 2775;
constexpr int kStringNameDeleted = 2776;

// Commit passes, in order.
const NxTypeMask kPoints(words::kDigitalInputsOrOutputs, words::kAnalogInputOrOutput, 0, 0, 0);
// Variables and tables share the fourth mask word and are committed in the last pass, together
// with the I/O units.
const NxTypeMask kFourthWordKinds(0, 0, 0, words::kVariablesAndTables, 0);
// Families of the name test.
const NxTypeMask kSecondWordKinds(0, words::kEventReactions, 0, 0, 0);
// Families of the location test.
const NxTypeMask kLocationEventReactions(0, words::kDigitalEventReaction | words::kAnalogEventReaction, 0, 0,
                                         0);

NxDataDude* Database() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? &app->GetDataDude() : nullptr;
}

// -1 stands for no reference. Both callers make sure that there is exactly one reference before
// they compare the id, so looking at the first is enough.
int FirstReferenceId(const NxLumenItem& item) {
    const auto& references = item.GetDocumentReferences();
    return references.GetCount() ? references.GetAt(0)->GetId() : -1;
}

// Looks for the id together with the type mask, so an item of another type with the same id is not
// a match.
bool IsInDatabase(NxDataDude& database, const NxLumenItem& item) {
    std::unique_ptr<NxLumenItem> found;
    database.FindItemById(found, item.GetId(), item.GetTypeMask(), NxScopeStrategy, -1);
    return found != nullptr;
}

// The unit's reference released (and its channel or group slot freed by the step), written back.
void ReleaseOnUnit(NxDataDude& database, CStrategyDoc& document, int unitId,
                   const std::function<void(NxIoUnit&)>& step) {
    std::unique_ptr<NxLumenItem> found;
    database.FindItemById(found, unitId, kIoUnits, NxScopeStrategy, -1);
    auto* unit = dynamic_cast<NxIoUnit*>(found.get());
    if (!unit)
        return;
    // The unit is a copy from the database. The step and the released reference both work on this
    // copy, and the one UpdateItem stores them together. If the unit is not found, neither
    // happens.
    step(*unit);
    unit->RemoveReference(-1);
    database.UpdateItem(*unit, &document, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/0,
                        /*forceFlag=*/0);
}

} // namespace

// Takes ownership of the item. Null is refused here because the loops over the list use each entry
// without a test.
void CStrategyDoc::AddDeletedItem(std::unique_ptr<NxLumenItem> item) {
    if (!item)
        throw std::invalid_argument("a deleted item cannot be null");
    m_pDeletedItems->Add(std::move(item));
}

int CStrategyDoc::IsDeletedListEmpty() const {
    return m_pDeletedItems->GetCount() == 0 ? 1 : 0;
}

// Puts deleted items that are still referred to back into the database, so that a save does not
// lose them for the charts that use them. With flag 1 and chart 5, an item that only chart 5
// refers to stays out, while one that charts 5 and 8 refer to goes back. With flag 0 both go back.
// The items stay in the deleted list as well.
void CStrategyDoc::RestoreReferencedDeletedItems(int flag, int chartId) {
    NxDataDude* database = Database();
    if (!database || m_pDeletedItems->GetCount() == 0)
        return;
    for (size_t i = 0; i < m_pDeletedItems->GetCount(); ++i) {
        NxLumenItem& item = *m_pDeletedItems->GetAt(i);
        const size_t references = item.GetDocumentReferences().GetCount();
        if (references == 0 || (flag != 0 && references == 1 && FirstReferenceId(item) == chartId))
            continue;
        // Put back once: a save that failed leaves the copy of the earlier put-back in place.
        if (IsInDatabase(*database, item))
            continue;
        // Runs before the clone, so that the copy put into the database carries the result.
        item.CheckOwningUnit(0);
        std::unique_ptr<NxLumenItem> copy = item.Clone();
        database->AddItem(*copy, this, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/0);
    }
}

// Takes the listed items out of the database for good, after releasing what they hold on their I/O
// units. The list itself is not emptied here; that is left to ClearDeletedItems.
void CStrategyDoc::CommitDeletedItems() {
    NxDataDude* database = Database();
    if (!database || m_pDeletedItems->GetCount() == 0)
        return;
    enum Pass { eventReactions, pidLoops, points, groups, unitsAndVariables };
    // The order of the enumerators matters. Event reactions, loops, points and groups each release
    // their place on a unit, which ReleaseOnUnit must still find in the database, so units go
    // last. A new pass that depends on units belongs before the last one, and the loop's end
    // relies on unitsAndVariables staying the final enumerator.
    for (int pass = eventReactions; pass <= unitsAndVariables; ++pass) {
        for (size_t i = 0; i < m_pDeletedItems->GetCount(); ++i) {
            NxLumenItem& entry = *m_pDeletedItems->GetAt(i);
            const NxTypeMask mask = entry.GetTypeMask();
            // Each pass walks the whole list and picks its kinds by type mask, so the order in
            // which the items were deleted plays no part.
            const bool inPass = pass == eventReactions ? mask.Intersects(kEventReactions)
                                : pass == pidLoops     ? mask.Intersects(kPidLoops)
                                : pass == points       ? mask.Intersects(kPoints)
                                : pass == groups
                                    ? mask.Intersects(kEventReactionGroups)
                                    : mask.Intersects(kIoUnits) || mask.Intersects(kFourthWordKinds);
            if (!inPass)
                continue;
            std::unique_ptr<NxLumenItem> found;
            database->FindItemById(found, entry.GetId(), mask, NxScopeStrategy, -1);
            // An item that is not in the database has nothing to release there. This is the usual
            // case for items that RestoreReferencedDeletedItems did not put back.
            if (!found)
                continue;
            if (auto* eventReaction = dynamic_cast<NxEventReaction*>(found.get());
                pass == eventReactions && eventReaction) {
                eventReaction->AdjustReferenceCounts(0);
                ReleaseOnUnit(*database, *this, eventReaction->GetUnitId(), [](NxIoUnit&) {});
            } else if (auto* loop = dynamic_cast<NxPidLoop*>(found.get()); pass == pidLoops && loop) {
                loop->AdjustReferenceCounts(0);
                ReleaseOnUnit(*database, *this, loop->GetUnitId(), [](NxIoUnit&) {});
            } else if (auto* point = dynamic_cast<NxIoPoint*>(found.get()); pass == points && point) {
                const int channel = point->GetChannel();
                const int pointId = point->GetId();
                ReleaseOnUnit(*database, *this, point->GetOwningUnitId(), [&](NxIoUnit& unit) {
                    // The channel is freed only if it still names this point. If another point has
                    // taken the channel in the meantime, its entry must stay.
                    const NxIoSlot* slot = unit.GetChannelSlot(channel);
                    if (slot && slot->m_nId == pointId)
                        unit.SetChannelSlot(channel, NxTypeMask(), -1);
                });
            } else if (auto* group = dynamic_cast<NxEventReactionGroup*>(found.get());
                       pass == groups && group) {
                // A group covers 16 event reactions, so the number of its first one gives the
                // slot: 0 is slot 0, 16 is slot 1 and 32 is slot 2.
                const int slot = group->GetFirstEventReaction() / 16;
                ReleaseOnUnit(*database, *this, group->GetUnitId(),
                              [slot](NxIoUnit& unit) { unit.SetErGroupWord(slot, -1); });
            }
            if (pass != eventReactions)
                entry = *found;
            const int id = entry.GetId();
            found.reset();
            // Receives the item that was taken out and destroys it at the end of this turn.
            std::unique_ptr<NxLumenItem> removed;
            database->RemoveItem(removed, id, mask, this, /*treeFlag=*/0, NxScopeStrategy, -1);
        }
    }
}

// Commits the database side of a chart's save. 0 means that the save to the database failed or
// there is no database, and the caller must then not treat the new chart file as valid. 1 is also
// returned if neither the references nor the blocks changed and nothing had to be saved.
int CStrategyDoc::CommitChartChanges(int chartId, const std::string& fileStamp) {
    NxDataDude* database = Database();
    if (!database)
        return 0;
    int needsCompile = 0;
    {
        // The inner scope releases the chart's copy before anything is saved; only its compile
        // flag is needed later.
        std::unique_ptr<NxLumenItem> found;
        database->FindItemById(found, chartId, kCharts, NxScopeStrategy, -1);
        if (auto* chart = dynamic_cast<NxChart*>(found.get()))
            needsCompile = chart->m_bNeedsCompile;
    }
    // The chart file's stamp goes into the commit of the items it refers to: an open that
    // finds the new file still beside the old one can tell whether this commit happened.
    const std::string stampKey = NxDataDude::ChartFileStampKey(chartId);
    if (IsChartChanged(chartId)) {
        // The chart's references are counted into the items in the database and into the deleted
        // ones alike. Both are needed before the next step, which decides by these references
        // which deleted items go back.
        database->AddDocumentRefCounts(chartId);
        for (size_t i = 0; i < m_pDeletedItems->GetCount(); ++i)
            m_pDeletedItems->GetAt(i)->AddDocumentRefCount(chartId);
        // Must come before the save, so that items which other charts still refer to are part of
        // what is stored.
        RestoreReferencedDeletedItems(1, chartId);
        if (!database->SaveDatabaseWithStamp(needsCompile, stampKey, fileStamp)) {
            // Nothing is committed: the items stay listed, the fold is taken back and the
            // database names the old chart file still.
            database->SubtractDocumentRefCounts(chartId);
            // The exact reverse of the loop above. It reaches the same entries, because nothing in
            // between adds to the list or takes from it. Without it, the next attempt would count
            // the chart twice.
            for (size_t i = 0; i < m_pDeletedItems->GetCount(); ++i)
                m_pDeletedItems->GetAt(i)->SubtractDocumentRefCount(chartId);
            return 0;
        }
        // Deletions become final only after the stamped save has succeeded; the failure path above
        // relies on the items still being there.
        CommitDeletedItems();
        database->RemoveDocumentReferences(chartId);
        m_pDeletedItems->RemoveDocumentReferencesOfAll(chartId);
        // From here on the chart counts as unchanged, so a second save does not add its references
        // again.
        RemoveChangedChart(chartId);
        // The strategy is clean only if nothing else waits for a save. With charts 4 and 9
        // changed, saving 4 leaves 9 in the list and the flag set.
        if (m_Changes.m_ChangedCharts.empty() && m_pDeletedItems->GetCount() == 0 &&
            !m_Changes.m_bItemRenamed)
            SetModifiedFlag(0);
    } else if (needsCompile) {
        // The chart's blocks changed without its references: the database still has to name
        // the new file, and a chart file the database does not name must not replace the old.
        // A new strategy writes its first chart before its tag database exists; the creation
        // commits it afterwards.
        if (database->GetDatabaseHandle() != -1 &&
            !database->SaveDatabaseWithStamp(needsCompile, stampKey, fileStamp))
            return 0;
    }
    m_Lifecycle.m_bNewStrategy = 0;
    return 1;
}

// Brings back the deleted items that this chart alone refers to and takes them off the list. Items
// without a reference, or with more than one, are left alone.
void CStrategyDoc::RestoreChartDeletedItems(int chartId) {
    NxDataDude* database = Database();
    if (!database)
        return;
    // The index is not advanced in the loop header, because taking an entry out moves the next one
    // into its place. Of three entries, removing number 1 makes number 2 the new number 1, which a
    // step forward would skip.
    for (size_t i = 0; i < m_pDeletedItems->GetCount();) {
        NxLumenItem* item = m_pDeletedItems->GetAt(i);
        if (item->GetDocumentReferences().GetCount() != 1 || FirstReferenceId(*item) != chartId) {
            ++i;
            continue;
        }
        item->CheckOwningUnit(1);
        if (!IsInDatabase(*database, *item)) {
            std::unique_ptr<NxLumenItem> copy = item->Clone();
            // Event reaction groups are added without the tree flag; the other kinds get it.
            const int treeFlag = item->GetTypeMask().Intersects(kEventReactionGroups) ? 0 : 1;
            database->AddItem(*copy, this, treeFlag, NxScopeStrategy, -1, /*scriptFlag=*/0);
        }
        // Comes last, since the item is read up to this point and the pointer must not be used
        // once the list has given it up. The entry goes even if the database already held the
        // item.
        m_pDeletedItems->TakeItem(item);
    }
}

// Saves the open charts that refer to the item and then the strategy itself. A failure does not
// stop the rest: the remaining charts and the strategy are still tried, and the result is true
// only if all of them succeeded. Charts that are not open are not reached.
bool CStrategyDoc::SaveWithReferringCharts(const NxLumenItem& item) {
    bool saved = true;
    NxAppDatabase* app = NxGetAppDatabase();
    if (NxDocTemplate* charts = app ? app->GetChartTemplate() : nullptr) {
        // The loop runs over its own copy of the document list, so a save cannot upset it by
        // changing the template's list.
        const std::vector<NxDocument*> documents = charts->GetDocuments();
        for (NxDocument* document : documents) {
            auto* chart = dynamic_cast<CChartDoc*>(document);
            if (!chart)
                continue;
            const auto& references = item.GetDocumentReferences();
            for (size_t r = 0; r < references.GetCount(); ++r) {
                if (references.GetAt(r)->GetId() == chart->GetId()) {
                    if (!chart->OnSaveDocument(std::string()))
                        saved = false;
                    // One matching reference is enough; going on could save the same chart twice.
                    break;
                }
            }
        }
    }
    if (!SaveStrategy())
        saved = false;
    return saved;
}

// Returns 1 if the caller must give the name up, and 0 if the name is free or the deletion has
// been settled by a save.
int CStrategyDoc::ConfirmReuseOfDeletedName(NxLumenString name, NxTypeMask kind) {
    // Widens the kind to its whole family, so that a new item also clashes with a deleted one of a
    // related kind. The first family that matches wins; a kind outside all four is compared as it
    // is.
    for (const NxTypeMask& family : {kNumericVariables, kNumericTables, kIoUnits, kSecondWordKinds}) {
        if (kind.Intersects(family)) {
            kind = family;
            break;
        }
    }
    for (size_t i = 0; i < m_pDeletedItems->GetCount(); ++i) {
        NxLumenItem& item = *m_pDeletedItems->GetAt(i);
        // Names that differ only in letter case count as the same name.
        if (!item.GetTypeMask().Intersects(kind) || !NxEqualsNoCase(item.GetName(), name))
            continue;
        if (NxMessageBox(kStringNameDeleted, MB_YESNO) != IDYES)
            return 1;
        // A save that failed (and said so) leaves the deleted item unsettled: the caller must
        // not make the item that would clash with it.
        std::unique_ptr<NxLumenItem> keep = item.Clone();
        // The clone is passed because a chart's save removes that chart's references from the
        // listed items. The clone keeps the full set, so the remaining charts are still
        // recognised.
        return SaveWithReferringCharts(*keep) ? 0 : 1;
    }
    return 0;
}

// The meaning of position depends on kind: the channel of a point, the index of a PID loop or the
// number of an event reaction, in each case on the unit unitId. The result is read as for
// ConfirmReuseOfDeletedName: 0 to go on, 1 to stop. For other kinds no question is asked and the
// answer is 0.
int CStrategyDoc::ConfirmReuseOfDeletedLocation(NxTypeMask kind, int unitId, int position) {
    for (size_t i = 0; i < m_pDeletedItems->GetCount(); ++i) {
        NxLumenItem& item = *m_pDeletedItems->GetAt(i);
        if (!item.GetTypeMask().Intersects(kind))
            continue;
        // Stays 0 until unit and position both match, so it serves as the mark of a hit as well as
        // the number of the text to show.
        int question = 0;
        if (kind.Intersects(kPoints)) {
            const auto* point = dynamic_cast<const NxIoPoint*>(&item);
            if (point && point->GetOwningUnitId() == unitId && point->GetChannel() == position)
                question = kStringPointDeleted;
        } else if (kind.Intersects(kPidLoops)) {
            const auto* loop = dynamic_cast<const NxPidLoop*>(&item);
            if (loop && loop->GetUnitId() == unitId && loop->GetPIDIndex() == position)
                question = kStringPidDeleted;
        } else if (kind.Intersects(kLocationEventReactions)) {
            const auto* eventReaction = dynamic_cast<const NxEventReaction*>(&item);
            if (eventReaction && eventReaction->GetUnitId() == unitId &&
                eventReaction->GetNumber() == position)
                question = kStringEventReactionDeleted;
        }
        if (!question)
            continue;
        // The first hit decides: after the user's answer the rest of the list is not looked at.
        if (NxMessageBox(question, MB_YESNO) != IDYES)
            return 1;
        // A save that failed (and said so) leaves the deleted item unsettled: the caller must
        // not make the item that would clash with it.
        std::unique_ptr<NxLumenItem> keep = item.Clone();
        // As with names, the clone keeps its references while the saves remove them from the
        // listed item.
        return SaveWithReferringCharts(*keep) ? 0 : 1;
    }
    return 0;
}
