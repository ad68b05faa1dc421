/*
 * Keeps one process-wide pointer to the mode-change implementation, read and replaced atomically
 * and not owned.
 */
#include "strategy/NxModeChangeSeam.h"

#include <atomic>

namespace {
std::atomic<const NxModeChangeSeam*> g_installed{nullptr};
}

const NxModeChangeSeam* NxModeChangeSeam::Get() {
    return g_installed.load();
}

void NxModeChangeSeam::Install(const NxModeChangeSeam* seam) {
    g_installed.store(seam);
}
