/*
 * Keeps the installed reader in an atomic pointer; it is never deleted here, so the installer must
 * keep it alive.
 */
#include "definitions/NxSubroutineHeaderSeam.h"

#include <atomic>

namespace {
std::atomic<const NxSubroutineHeaderSeam*> g_installed{nullptr};
}

const NxSubroutineHeaderSeam* NxSubroutineHeaderSeam::Get() {
    return g_installed.load();
}

void NxSubroutineHeaderSeam::Install(const NxSubroutineHeaderSeam* seam) {
    g_installed.store(seam);
}
