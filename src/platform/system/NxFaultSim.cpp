/*
 * Holds the one process-wide fault hook, without a lock.
 */
#include "platform/system/NxFaultSim.h"

namespace {

NxFaultHook& InstalledHook() {
    static NxFaultHook hook;
    return hook;
}

} // namespace

void NxSetFaultHook(NxFaultHook hook) {
    InstalledHook() = std::move(hook);
}

bool NxFaultSim(NxFault fault, const QString& path) {
    const NxFaultHook& hook = InstalledHook();
    // An empty hook is tested first, because calling it would throw.
    return hook && hook(fault, path);
}
