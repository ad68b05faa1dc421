/*
 * Hands out the installed dialogs through one atomic pointer, falling back to a static base-class
 * object while that pointer is null.
 */
#include "charts/NxSubroutineDialogs.h"

#include <atomic>

namespace {
NxSubroutineDialogs g_cancelling;
std::atomic<NxSubroutineDialogs*> g_installed{nullptr};
} // namespace

NxSubroutineDialogs& NxSubroutineDialogs::Get() {
    NxSubroutineDialogs* installed = g_installed.load();
    return installed ? *installed : g_cancelling;
}

void NxSubroutineDialogs::Install(NxSubroutineDialogs* dialogs) {
    g_installed.store(dialogs);
}
