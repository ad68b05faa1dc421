/*
 * Keeps the installed compiler implementation in an atomic pointer, null until Install runs; it
 * does not own the object.
 */
#include "charts/NxFlowchartCompileSeam.h"

#include <atomic>

namespace {
std::atomic<const NxFlowchartCompileSeam*> g_installed{nullptr};
}

const NxFlowchartCompileSeam* NxFlowchartCompileSeam::Get() {
    return g_installed.load();
}

void NxFlowchartCompileSeam::Install(const NxFlowchartCompileSeam* seam) {
    g_installed.store(seam);
}
