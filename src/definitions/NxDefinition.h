#pragma once
// The base of every record read from a definition file: a named object with an id and a
// flags word. Each kind reads its own record; the loaders drop records flagged with DropFlag.

#include "core/NxLumenObject.h"

#include <cstdint>

class NxTextFileReader;

class NxDefinition : public NxLumenObject {
    NX_DECLARE_DYNAMIC(NxDefinition)
public:
    // A record carrying this bit in its flags word is read but never added to a list.
    static constexpr uint32_t DropFlag = 0x10000000u;

    NxDefinition() = default;
    NxDefinition(const NxDefinition& other) = default;
    NxDefinition& operator=(const NxDefinition& other) = default;
    ~NxDefinition() override = default;

    // Reads one record of this kind from the file: 1 accepted, 0 refused. The base refuses;
    // the kinds held by counted definition files override it.
    virtual int ReadRecord(NxTextFileReader& file);

    uint32_t GetFlags() const { return m_dwFlags; }
    void SetFlags(uint32_t flags) { m_dwFlags = flags; }
    void ClearDropFlag() { m_dwFlags &= ~DropFlag; }
    bool HasDropFlag() const { return (m_dwFlags & DropFlag) != 0; }

protected:
    uint32_t m_dwFlags = 0;
};
