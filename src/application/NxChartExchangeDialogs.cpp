/*
 * Hands out the installed dialogs or a static cancelling object; the pointer is not owned, so
 * uninstall an object before destroying it.
 */
#include "application/NxChartExchangeDialogs.h"

#include <atomic>

namespace {
NxChartExchangeDialogs g_cancelling;
std::atomic<NxChartExchangeDialogs*> g_installed{nullptr};
} // namespace

NxChartExchangeDialogs& NxChartExchangeDialogs::Get() {
    NxChartExchangeDialogs* installed = g_installed.load();
    return installed ? *installed : g_cancelling;
}

void NxChartExchangeDialogs::Install(NxChartExchangeDialogs* dialogs) {
    g_installed.store(dialogs);
}
