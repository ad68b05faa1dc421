/*
 * Compares an edited PID loop with its stored copy, passes the writing of an edit to the shared
 * commit routine, and stores tuning values directly. ApplyPidLoopEdit hands
 * NxUnitItemCommit::ApplyEdit the three steps it needs: the lookup, the comparison and the
 * write-back. StorePidTuning goes round that path and calls the database itself, though it fetches
 * its copy through the same lookup. The field tuples decide what counts as a change, so a field
 * missing from them can differ without the loop being reported as changed.
 */
#include "items/pid/NxPidLoopEdit.h"

#include "core/NxOwnedAs.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "items/NxItemAccess.h"
#include "platform/text/NxNoCase.h"

#include <tuple>

namespace {

// The fields both editors show and write, in the order of the stored loop.
auto CommonFields(const NxPidLoop& loop) {
    // The tuples are compared element by element with ==, so the float fields must match exactly:
    // a gain of 1.0 against 1.001 is a change, and a NaN differs even from itself.
    return std::make_tuple(loop.GetName(), loop.GetTypeMask(), loop.GetSecurity(), loop.GetInputSource(),
                           loop.GetInputId(), loop.GetSetpointSource(), loop.GetSetpointId(),
                           loop.GetOutputDestination(), loop.GetOutputPointId(), loop.m_fGain, loop.m_fTuneI,
                           loop.m_fTuneD, loop.m_Mode, loop.m_fInputLowerLimit, loop.m_fInputUpperLimit,
                           loop.m_fSetpointLowerLimit, loop.m_fSetpointUpperLimit, loop.m_fOutputLowerLimit,
                           loop.m_fOutputUpperLimit, loop.m_fMaxOutputChange, loop.m_bIsEnabled);
}

// What only the newer form edits.
auto NewerFields(const NxPidLoop& loop) {
    return std::make_tuple(loop.GetOutputTypeMask(), loop.m_fScanRate, loop.m_fMinOutputChange,
                           loop.m_fOutputWhenInputLo, loop.m_fOutputWhenInputHi, loop.m_fFeedFwdGain,
                           loop.m_fFeedFwd, loop.m_dwOptionMask, loop.m_nAlgorithm,
                           loop.GetWhenInitialized());
}

// What only the older form edits.
auto OlderFields(const NxPidLoop& loop) {
    return std::make_tuple(loop.m_dwScanRate, loop.m_wBitsToChangeOnModeSwitchToAuto,
                           loop.m_wBitsToChangeOnModeSwitchToManual);
}

NxItemApplyResult UpdateLoop(NxPidLoop& stored, NxPidLoop& working) {
    // The stored loop's references are given back before the write and taken again if it fails, so
    // a refusal leaves the counts as they were. On success the references of the working loop are
    // not added here.
    stored.AdjustReferenceCounts(/*add=*/0);
    if (!NxItemAccess::UpdateStrategyItem(working, /*treeFlag=*/1)) {
        stored.AdjustReferenceCounts(/*add=*/1);
        return NxItemApplyResult::failed;
    }
    return NxItemApplyResult::stored;
}

} // namespace

std::unique_ptr<NxPidLoop> FindStoredPidLoop(int loopId) {
    std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(loopId, NxPidLoop::AllPidLoops());
    return NxOwnedAs<NxPidLoop>(std::move(item));
}

// The kind is read from working alone, so both loops must be of one kind. The description is
// looked at last: if gain and description both differ the answer is changed, not descriptionOnly.
NxItemChange ComparePidLoops(const NxPidLoop& stored, const NxPidLoop& working) {
    bool same = CommonFields(stored) == CommonFields(working);
    if (same && working.IsOlderKind())
        same = OlderFields(stored) == OlderFields(working);
    else if (same)
        same = NewerFields(stored) == NewerFields(working);
    if (!same)
        return NxItemChange::changed;
    return stored.GetDescription() == working.GetDescription() ? NxItemChange::unchanged
                                                               : NxItemChange::descriptionOnly;
}

NxItemApplyResult ApplyPidLoopEdit(NxPidLoopEdit& edit, NxPidLoop& working) {
    return NxUnitItemCommit::ApplyEdit(edit, edit.m_nLoopId, working, FindStoredPidLoop, ComparePidLoops,
                                       UpdateLoop);
}

NxPidTuningResult StorePidTuning(int loopId, const NxPidTuning& tuning) {
    NxDataDude* database = NxItemAccess::Database();
    NxStrategyDocumentSeam* strategy = NxItemAccess::StrategyDocument();
    if (!database || !strategy)
        return NxPidTuningResult::noStrategy;
    // The strategy's own copy of the loop takes the tuning: a view's copy may stand for a
    // subroutine's parameter, which no strategy item has the id of.
    std::unique_ptr<NxPidLoop> tuned = FindStoredPidLoop(loopId);
    if (!tuned)
        return NxPidTuningResult::notSaved;
    // Just these ten values are replaced; the mode, limits and names go back as they were found.
    // The scan rate goes into the float field, not into m_dwScanRate.
    tuned->m_fGain = tuning.gain;
    tuned->m_fTuneI = tuning.tuneI;
    tuned->m_fTuneD = tuning.tuneD;
    tuned->m_fScanRate = tuning.scanRate;
    tuned->m_fFeedFwd = tuning.feedForward;
    tuned->m_fFeedFwdGain = tuning.feedForwardGain;
    tuned->m_fMinOutputChange = tuning.minOutputChange;
    tuned->m_fMaxOutputChange = tuning.maxOutputChange;
    tuned->m_fOutputWhenInputLo = tuning.outputWhenInputLow;
    tuned->m_fOutputWhenInputHi = tuning.outputWhenInputHigh;
    if (!database->UpdateItem(*tuned, strategy, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/1,
                              /*forceFlag=*/0))
        return NxPidTuningResult::notSaved;
    // notSaved covers a refused update as well as a failed save after an accepted one, so it does
    // not tell the caller that the database still holds the old tuning.
    return database->SaveDatabase(1) ? NxPidTuningResult::saved : NxPidTuningResult::notSaved;
}
