#pragma once
// The two download sequences: a full download of the compiled strategy and the download of
// changes compiled in Online mode. Each runs on a worker thread of its own while the user
// interface runs the download progress window modally; the sequence reports to the window
// only by posted WM_DOWNLOAD_PROGRESS commands and reads only its flags.
//
// The starter fills the parameter block and runs NxRunDownloadSequence. The block, the window
// and the file list are shared: the window can end (Cancel) before the sequence returns, and
// the starter waits for the worker, keeping its events flowing, before it lets go of them.

#include "core/NxLumenString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CStrategyDoc;
struct CStrategyDocSettings;
class NxDownloadProgressSeam;

struct NxDownloadThreadParams {
    CStrategyDoc* m_pDocument = nullptr;
    std::shared_ptr<NxDownloadProgressSeam> m_pDialog;
    // Full download: the strategy's run-file download file (".crf"); online changes: empty.
    NxLumenString m_strDownloadFile;
    // 1: the strategy goes to the engine's pending area and the window offers the Switch buttons.
    int32_t m_bPending = 0;
    int32_t m_bArchivePermission = 0;
    int32_t m_bRedundancy = 0;
    int32_t m_nConnection = 0;
    // The connection's reply time-out before the starter raised it; -1 not used.
    int32_t m_nTimeoutToRestore = -1;
    // Online changes: the generated online-change files of the changed charts.
    std::vector<NxLumenString> m_lstFiles;
};

// Both answer -1 when the block lacks the document or the window, 0 after a failure or a
// cancel, 1 after the last step. Nobody reads the answer: the starter asks the window.
int DownloadStrategyThread(std::shared_ptr<NxDownloadThreadParams> params);
int DownloadOnlineChangesThread(std::shared_ptr<NxDownloadThreadParams> params);

// The archive table a full download declares for an archive of the size: room for the archive
// and a tenth more, plus 300 bytes, in 4-byte elements.
int32_t NxArchiveTableLength(int64_t archiveBytes);
// Whether an archive made after online changes fits the declared table (the archive plus 300
// bytes, in elements).
bool NxArchiveFitsTable(int64_t archiveBytes, int32_t tableLength);

// The download window's layout for the strategy's download options: 0x1 the transfer, 0x2 the
// archive beside the strategy, 0x4 the archive to the engine, 0x8 permanent storage, 0x10 a
// background download (asked only by the full download).
int NxDownloadWindowLayout(const CStrategyDocSettings& settings, bool background);

using NxDownloadSequence = int (*)(std::shared_ptr<NxDownloadThreadParams>);
// Begins the sequence on a worker thread with the block, runs the window modally and answers
// its result; returns only once the worker has returned, dispatching the calling thread's
// events meanwhile (the transfer's cancel query waits on them).
int NxRunDownloadSequence(NxDownloadSequence sequence, std::shared_ptr<NxDownloadThreadParams> params);
