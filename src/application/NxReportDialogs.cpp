/*
 * Hands out the installed report dialogs through an atomic pointer, or a base object that answers
 * "cancelled" while none is installed.
 */
#include "application/NxReportDialogs.h"

#include <atomic>

namespace {
NxReportDialogs g_cancelling;
std::atomic<NxReportDialogs*> g_installed{nullptr};
} // namespace

NxReportDialogs& NxReportDialogs::Get() {
    NxReportDialogs* installed = g_installed.load();
    return installed ? *installed : g_cancelling;
}

void NxReportDialogs::Install(NxReportDialogs* dialogs) {
    g_installed.store(dialogs);
}
