/*
 * Hands out the installed strategy reports through an atomic pointer, or a base object that does
 * nothing while none is installed.
 */
#include "application/NxStrategyReports.h"

#include <atomic>

namespace {
NxStrategyReports g_none;
std::atomic<NxStrategyReports*> g_installed{nullptr};
} // namespace

NxStrategyReports& NxStrategyReports::Get() {
    NxStrategyReports* installed = g_installed.load();
    return installed ? *installed : g_none;
}

void NxStrategyReports::Install(NxStrategyReports* reports) {
    g_installed.store(reports);
}
