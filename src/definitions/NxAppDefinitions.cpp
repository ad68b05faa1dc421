/*
 * Creates the definition lists together with the application object and gives access to them. The
 * header only declares NxDefinitionLists, so the constructor and destructor need its full type
 * here.
 */
#include "definitions/NxAppDefinitions.h"

#include "definitions/NxDefinitionLists.h"

NxAppDefinitions::NxAppDefinitions() : m_pDefinitionLists(std::make_unique<NxDefinitionLists>()) {}

NxAppDefinitions::~NxAppDefinitions() = default;

NxDefinitionList<NxTypeMaskDefinition>& NxAppDefinitions::GetTypeMaskDefinitions() {
    return m_pDefinitionLists->m_TypeMasks;
}

const NxDefinitionList<NxTypeMaskDefinition>& NxAppDefinitions::GetTypeMaskDefinitions() const {
    return m_pDefinitionLists->m_TypeMasks;
}

// Every application object is built on this layer (NxLumenApp derives from it).
NxAppDefinitions* NxGetAppDefinitions() {
    // A null application object stays null through the cast.
    return static_cast<NxAppDefinitions*>(NxGetAppCore());
}
