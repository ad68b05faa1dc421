/*
 * Publishes the debugger implementation through an atomic pointer, so one thread may install it
 * while another asks.
 */
#include "charts/NxFlowchartDebugSeam.h"

#include <atomic>

namespace {
std::atomic<const NxFlowchartDebugSeam*> g_installed{nullptr};
}

const NxFlowchartDebugSeam* NxFlowchartDebugSeam::Get() {
    return g_installed.load();
}

void NxFlowchartDebugSeam::Install(const NxFlowchartDebugSeam* seam) {
    g_installed.store(seam);
}
