#include "database/NxAppDatabase.h"

#include "database/NxDataDude.h"
#include "database/TagVaultSqlite.h"

NxAppDatabase::NxAppDatabase()
    : m_pDataDude(std::make_unique<NxDataDude>()), m_pTagVault(std::make_unique<TagVaultSqlite>()) {
    // Generated names are tested against the application's strategy database unless a test
    // installs its own name test.
    SetNameUsage(m_pDataDude.get());
}

NxAppDatabase::~NxAppDatabase() = default;

void NxAppDatabase::SetTagVault(std::unique_ptr<TagVault> library) {
    if (library)
        m_pTagVault = std::move(library);
}

// Every application object is built on this layer (NxLumenApp derives from it).
NxAppDatabase* NxGetAppDatabase() {
    return static_cast<NxAppDatabase*>(NxGetAppCore());
}
