/*
 * Keeps the installed dialog in an atomic pointer; Get loads it once, so a concurrent
 * Install(nullptr) cannot make it dereference null.
 */
#include "application/NxChartCopyDialog.h"

#include <atomic>

namespace {
NxChartCopyDialog g_cancelling;
std::atomic<NxChartCopyDialog*> g_installed{nullptr};
} // namespace

NxChartCopyDialog& NxChartCopyDialog::Get() {
    NxChartCopyDialog* installed = g_installed.load();
    return installed ? *installed : g_cancelling;
}

void NxChartCopyDialog::Install(NxChartCopyDialog* dialog) {
    g_installed.store(dialog);
}
