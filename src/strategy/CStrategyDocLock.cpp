// The strategy's lock file and the reference counts a chart save folds into the strategy's
// included lists.

#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "instructions/NxExternalDefInfo.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"

namespace {

// Holds the strategy through a .lidb lock file beside it, which m_fileLock keeps open from
// TakeStrategyLock until ReleaseStrategyLock. Apart from that, it passes a chart's reference
// counts on to the included subroutines, external actions and external conditions, which are
// walked by one shared helper.
constexpr int kFileInUseText = 2777;      // "File %s is already in use."
constexpr int kWriteProtectedText = 2780; // "Cannot open %s most likely because \n..."
constexpr int kBatchFileInUse = 72;
constexpr int kBatchWriteProtected = 73;

} // namespace

NxFileName CStrategyDoc::GetStrategyLockPath() const {
    NxFileName path = GetStrategyPath();
    path.RenameExtension(".lidb");
    return path;
}

// Access denied gets its own text only while opening; otherwise the failure is reported as a file
// in use. Opening in batch mode sets code 73 or 72 and shows no box. A call with opening 0 shows
// the box even in batch mode and leaves the batch code alone.
int CStrategyDoc::TakeStrategyLock(int opening) {
    const NxFileName lockPath = GetStrategyLockPath();
    const NxFileLock::Cause cause = m_fileLock.Open(lockPath.ToFileSystemPath());
    if (cause == NxFileLock::none) {
        m_fileLock.Write(NxFileLock::kStrategyText);
        return 1;
    }
    NxAppCore* app = NxGetAppCore();
    NxFileName idbPath = GetStrategyPath();
    idbPath.RenameExtension(".idb");
    const bool denied = opening && cause == NxFileLock::accessDenied;
    const NxLumenString text =
        denied ? NxFormat(NxStrings::Get(kWriteProtectedText).c_str(), GetStrategyPath().c_str())
               : NxFormat(NxStrings::Get(kFileInUseText).c_str(), idbPath.c_str());
    if (opening && app)
        app->SetBatchResultCode(denied ? kBatchWriteProtected : kBatchFileInUse);
    if (!opening || !app || !app->IsBatchMode())
        NxMessageBox(text, MB_OK);
    return 0;
}

// Reports failure only through its result, without a message or batch code. On 0 the earlier lock
// is already gone, so the caller no longer holds the strategy.
int CStrategyDoc::RelockStrategy() {
    ReleaseStrategyLock();
    return m_fileLock.Open(GetStrategyLockPath().ToFileSystemPath()) == NxFileLock::none ? 1 : 0;
}

void CStrategyDoc::ReleaseStrategyLock() {
    if (m_fileLock.IsOpen())
        m_fileLock.Close();
}

void CStrategyDoc::FoldChartReferenceCounts(int chartId, int add) {
    ForEachIncludedEntry([&](NxLumenItem& entry) {
        if (add)
            entry.AddDocumentRefCount(chartId);
        else
            entry.SubtractDocumentRefCount(chartId);
    });
}

void CStrategyDoc::DropChartReferences(int chartId) {
    ForEachIncludedEntry([&](NxLumenItem& entry) { entry.RemoveDocumentReferences(chartId); });
}

void CStrategyDoc::ForEachIncludedEntry(const std::function<void(NxLumenItem&)>& step) {
    // Generic because the three lists hold different entry types; the list test in the loop
    // condition skips one that does not exist.
    auto each = [&](auto* list) {
        for (size_t i = 0; list && i < list->GetCount(); ++i)
            step(*list->GetAt(i));
    };
    each(m_pIncludedSubroutines.get());
    each(m_pExternalActions.get());
    each(m_pExternalConditions.get());
}
