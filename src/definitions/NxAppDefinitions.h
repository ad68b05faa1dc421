#pragma once
// The layer of the application object that holds the loaded definitions: the definition
// lists (filled at start-up) and the column names of the I/O unit type file. See NxAppCore.

#include "core/NxAppCore.h"
#include "core/NxLumenString.h"

#include <cstdint>
#include <memory>
#include <vector>

class NxDefinitionLists;
class NxTypeMaskDefinition;
template <class T> class NxDefinitionList;

class NxAppDefinitions : public NxAppCore {
public:
    ~NxAppDefinitions() override;

    // The definition lists, created empty with the application and filled at start-up.
    NxDefinitionLists& GetDefinitionLists() { return *m_pDefinitionLists; }
    const NxDefinitionLists& GetDefinitionLists() const { return *m_pDefinitionLists; }
    // The type-mask definitions in load order; kinds are named from them.
    NxDefinitionList<NxTypeMaskDefinition>& GetTypeMaskDefinitions();
    const NxDefinitionList<NxTypeMaskDefinition>& GetTypeMaskDefinitions() const;

    // The column names of the I/O unit type file's header, read before the I/O unit types
    // (which size their per-column values by the count).
    uint16_t GetUnitColumnCount() const { return m_nUnitColumnCount; }
    const std::vector<NxLumenString>& GetUnitColumnNames() const { return m_UnitColumnNames; }

protected:
    NxAppDefinitions();

    std::unique_ptr<NxDefinitionLists> m_pDefinitionLists;
    std::vector<NxLumenString> m_UnitColumnNames;
    uint16_t m_nUnitColumnCount = 0;
};

// The one application object as its definitions layer, or null while none exists.
NxAppDefinitions* NxGetAppDefinitions();
