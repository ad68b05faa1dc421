#include "database/NxCommitDeferral.h"

#include <utility>
#include <vector>

namespace {

struct Replacement {
    std::function<void()> replace;
    std::function<void()> unsaved;
};

// Saves run on the thread that owns the documents; one batch is open at a time.
int g_nDepth = 0;
bool g_bWaiting = false;
bool g_bSaveTimeWaiting = false;
std::vector<Replacement> g_Replacements;

// The waiting commit happened or failed: nothing waits any more. A replacement may report an
// error and let messages through, so the list is taken before any runs.
std::vector<Replacement> EndWaitingCommit() {
    g_bWaiting = false;
    g_bSaveTimeWaiting = false;
    return std::exchange(g_Replacements, {});
}

} // namespace

NxCommitDeferral::NxCommitDeferral() {
    ++g_nDepth;
}

NxCommitDeferral::~NxCommitDeferral() {
    --g_nDepth;
}

bool NxCommitDeferral::Active() {
    return g_nDepth > 0;
}

void NxCommitDeferral::NoteWaitingCommit() {
    g_bWaiting = true;
}

bool NxCommitDeferral::Waiting() {
    return g_bWaiting;
}

void NxCommitDeferral::NoteSaveTime() {
    if (Active())
        g_bSaveTimeWaiting = true;
}

bool NxCommitDeferral::SaveTimeWaiting() {
    return g_bSaveTimeWaiting;
}

void NxCommitDeferral::AfterCommit(std::function<void()> replace, std::function<void()> unsaved) {
    g_Replacements.push_back({std::move(replace), std::move(unsaved)});
}

void NxCommitDeferral::Committed() {
    for (Replacement& replacement : EndWaitingCommit())
        replacement.replace();
}

void NxCommitDeferral::CommitFailed() {
    for (Replacement& replacement : EndWaitingCommit())
        replacement.unsaved();
}
