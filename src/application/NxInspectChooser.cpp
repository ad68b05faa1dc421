/*
 * Get resolves one atomic, process-wide pointer at each call, with g_none behind it.
 */
#include "application/NxInspectChooser.h"

#include <atomic>

namespace {
NxInspectChooser g_none;
std::atomic<NxInspectChooser*> g_installed{nullptr};
} // namespace

NxInspectChooser& NxInspectChooser::Get() {
    NxInspectChooser* installed = g_installed.load();
    return installed ? *installed : g_none;
}

void NxInspectChooser::Install(NxInspectChooser* chooser) {
    // The chooser replaced here is not deleted.
    g_installed.store(chooser);
}
