#include "database/NxVintraController.h"

#include "core/NxAppCore.h"
#include "core/NxRecordBytes.h"

NX_IMPLEMENT_SERIAL(NxVintraController, NxObject, 4)

NxVintraController::NxVintraController(const NxLumenString& name, const NxLumenString& address)
    : m_strName(name), m_strAddress(address) {}

NxVintraController::NxVintraController(const NxVintraController& other)
    : NxObject(other), m_hConnection(other.m_hConnection), m_strName(other.m_strName),
      m_strAddress(other.m_strAddress), m_hTreeItem(other.m_hTreeItem) {}

NxVintraController& NxVintraController::CopyFrom(const NxVintraController& other) {
    if (&other == this)
        return *this;
    m_strName = other.m_strName;
    m_strAddress = other.m_strAddress;
    m_hConnection = other.m_hConnection;
    m_hTreeItem = other.m_hTreeItem;
    return *this;
}

std::unique_ptr<NxVintraController> NxVintraController::Clone() const {
    return std::make_unique<NxVintraController>(*this);
}

int32_t NxVintraController::GetEngineMode() const {
    int mode = 0;
    if (NxAppCore* app = NxGetAppCore())
        app->GetLinkwire().LwGetEngineMode(m_strName.c_str(), &mode);
    return mode;
}

int32_t NxVintraController::GetRedundancyStartValue() const {
    NxAppCore* app = NxGetAppCore();
    uint8_t block[kLwRedundancyStatusSize] = {};
    if (!app || !app->GetLinkwire().LwReadRedundancyStatus(m_strName.c_str(), block))
        return 1;
    return NxRecordBytes::GetInt32(block, kLwRedundancyStartOffset);
}
