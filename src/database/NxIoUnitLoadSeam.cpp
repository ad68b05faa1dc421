/*
 * Holds the installed seam in one atomic pointer that is borrowed, never deleted here.
 */
#include "database/NxIoUnitLoadSeam.h"

#include <atomic>

namespace {
std::atomic<const NxIoUnitLoadSeam*> g_installed{nullptr};
}

const NxIoUnitLoadSeam* NxIoUnitLoadSeam::Get() {
    return g_installed.load();
}

void NxIoUnitLoadSeam::Install(const NxIoUnitLoadSeam* seam) {
    g_installed.store(seam);
}
