/*
 * Install swaps one process-wide pointer that Get reads at every call.
 */
#include "application/NxIncludedFilesDialog.h"

#include <atomic>

namespace {
NxIncludedFilesDialog g_cancelling;
std::atomic<NxIncludedFilesDialog*> g_installed{nullptr};
} // namespace

NxIncludedFilesDialog& NxIncludedFilesDialog::Get() {
    // One load, so the null test and the dereference agree.
    NxIncludedFilesDialog* installed = g_installed.load();
    return installed ? *installed : g_cancelling;
}

void NxIncludedFilesDialog::Install(NxIncludedFilesDialog* dialog) {
    g_installed.store(dialog);
}
