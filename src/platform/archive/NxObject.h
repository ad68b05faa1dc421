#pragma once
// The root of every serializable object: a run-time class and an archive Serialize.

#include "platform/archive/NxRuntimeClass.h"

class NxArchive;

class NxObject {
public:
    virtual ~NxObject() = default;

    static const NxRuntimeClass& ThisClass();
    virtual const NxRuntimeClass* GetRuntimeClass() const { return &ThisClass(); }
    virtual void Serialize(NxArchive& ar);

    bool IsKindOf(const NxRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
    bool IsExactly(const NxRuntimeClass* cls) const { return GetRuntimeClass() == cls; }

protected:
    NxObject() = default;
    NxObject(const NxObject&) = default;
    NxObject& operator=(const NxObject&) = default;
};

// The checked downcast the model uses where the framework used DYNAMIC_DOWNCAST.
template <class T> T* NxDynamicDowncast(NxObject* obj) {
    return obj && obj->IsKindOf(NX_RUNTIME_CLASS(T)) ? static_cast<T*>(obj) : nullptr;
}
template <class T> const T* NxDynamicDowncast(const NxObject* obj) {
    return obj && obj->IsKindOf(NX_RUNTIME_CLASS(T)) ? static_cast<const T*>(obj) : nullptr;
}
