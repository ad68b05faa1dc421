#pragma once
// Run-time class records and the class registry: what lets an archive write an object's
// class name and create the object again from that name on load.

#include <cstdint>
#include <string_view>

class NxObject;

// A class's schema may carry this flag: such a class accepts any stored schema number
// and reads it with NxArchive::GetObjectSchema.
inline constexpr uint32_t NxVersionableSchema = 0x80000000u;

struct NxRuntimeClass {
    const char* m_lpszClassName;
    uint32_t m_wSchema;                // schema number, possibly with NxVersionableSchema
    NxObject* (*m_pfnCreateObject)();  // null for classes that cannot be created by name
    const NxRuntimeClass* m_pBaseClass;

    NxRuntimeClass(const char* name, uint32_t schema, NxObject* (*factory)(), const NxRuntimeClass* base);

    uint16_t StoredSchema() const { return static_cast<uint16_t>(m_wSchema & ~NxVersionableSchema); }
    bool IsVersionable() const { return (m_wSchema & NxVersionableSchema) != 0; }
    bool IsDerivedFrom(const NxRuntimeClass* base) const;
    NxObject* CreateObject() const;

    // The registered class of that exact name (names compare case-sensitively), or null.
    static const NxRuntimeClass* FromName(std::string_view name);
};

// Declares the run-time class of a serializable class (inside the class body).
#define NX_DECLARE_SERIAL(ClassName)                                                                         \
public:                                                                                                      \
    static const NxRuntimeClass& ThisClass();                                                                \
    const NxRuntimeClass* GetRuntimeClass() const override { return &ThisClass(); }                          \
    static NxObject* CreateObject();

// Defines it (in the class's source file): schema may include NxVersionableSchema.
#define NX_IMPLEMENT_SERIAL(ClassName, BaseName, schema)                                                     \
    NxObject* ClassName::CreateObject() { return new ClassName; }                                             \
    const NxRuntimeClass& ClassName::ThisClass() {                                                           \
        static const NxRuntimeClass rc(#ClassName, (schema), &ClassName::CreateObject, &BaseName::ThisClass()); \
        return rc;                                                                                           \
    }                                                                                                        \
    static const NxRuntimeClass& nx_register_##ClassName = ClassName::ThisClass();

// A class with a run-time class record that the archive never creates by name.
#define NX_DECLARE_DYNAMIC(ClassName)                                                                        \
public:                                                                                                      \
    static const NxRuntimeClass& ThisClass();                                                                \
    const NxRuntimeClass* GetRuntimeClass() const override { return &ThisClass(); }

#define NX_IMPLEMENT_DYNAMIC(ClassName, BaseName, schema)                                                    \
    const NxRuntimeClass& ClassName::ThisClass() {                                                           \
        static const NxRuntimeClass rc(#ClassName, (schema), nullptr, &BaseName::ThisClass());                \
        return rc;                                                                                           \
    }                                                                                                        \
    static const NxRuntimeClass& nx_register_##ClassName = ClassName::ThisClass();

#define NX_RUNTIME_CLASS(ClassName) (&ClassName::ThisClass())
