#include "database/NxAppDatabase.h"

#include "database/NxDataDude.h"

NxAppDatabase::NxAppDatabase() : m_pDataDude(std::make_unique<NxDataDude>()) {
    // Generated names are tested against the application's strategy database unless a test
    // installs its own name test.
    SetNameUsage(m_pDataDude.get());
}

NxAppDatabase::~NxAppDatabase() = default;

// Every application object is built on this layer (NxLumenApp derives from it).
NxAppDatabase* NxGetAppDatabase() {
    return static_cast<NxAppDatabase*>(NxGetAppCore());
}
