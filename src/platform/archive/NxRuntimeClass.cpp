/*
 * Keeps class records by name: the constructor enters each one, FromName finds it for NxArchive,
 * and CreateObject then runs its factory, giving null without one.
 */
#include "platform/archive/NxRuntimeClass.h"

#include "platform/archive/NxObject.h"

#include <map>
#include <mutex>
#include <string>

namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, const NxRuntimeClass*, std::less<>> byName;
};
// Built on first use, so static records can register in any order.
Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

NxRuntimeClass::NxRuntimeClass(const char* name, uint32_t schema, NxObject* (*factory)(), const NxRuntimeClass* base)
    : m_lpszClassName(name), m_wSchema(schema), m_pfnCreateObject(factory), m_pBaseClass(base) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // The first record under a name stays; the raw pointer requires it to outlive lookups.
    r.byName.emplace(name, this);
}

// A class counts as derived from itself.
bool NxRuntimeClass::IsDerivedFrom(const NxRuntimeClass* base) const {
    for (const NxRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

NxObject* NxRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

const NxRuntimeClass* NxRuntimeClass::FromName(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}
