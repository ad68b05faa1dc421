#include "core/NxStringLiteralValue.h"

#include <atomic>

namespace {

// Constant-initialised, so a factory installed by another file's static initialiser is never
// overwritten by this one's.
std::atomic<NxStringLiteralValue::Factory> g_factory{nullptr};

} // namespace

void NxStringLiteralValue::SetFactory(Factory factory) {
    g_factory.store(factory);
}

NxStringLiteralValue::Factory NxStringLiteralValue::GetFactory() {
    return g_factory.load();
}

std::unique_ptr<NxLumenItem> NxStringLiteralValue::Create(int isGlobal) {
    const Factory factory = g_factory.load();
    return factory ? factory(isGlobal) : nullptr;
}
