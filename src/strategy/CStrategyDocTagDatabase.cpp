// What the strategy document gives the tag database and takes from it.

#include "strategy/CStrategyDoc.h"

#include "database/NxAppDatabase.h"
#include "database/NxControllerList.h"
#include "io/NxChannelRenumbering.h"
#include "io/NxLumenPort.h"
#include "items/NxPublicAccessNumbering.h"
#include "items/NxPublicAccessRepresentationList.h"

// The match is exact: just these three texts answer 1, so "A7.2b" or a different letter case gives
// 0.
int CStrategyDoc::IsPreRelease72Strategy() const {
    return m_strVersionText == "A7.2a" || m_strVersionText == "B7.2a" || m_strVersionText == "B7.2b" ? 1 : 0;
}

void CStrategyDoc::ResetPortKinds() {
    ResetPortAvailability();
}

int CStrategyDoc::StorePublicAccessRecords(std::vector<uint8_t>& records) const {
    if (!m_pPublicAccessList)
        return 0;
    const size_t count = m_pPublicAccessList->GetCount();
    for (size_t r = 0; r < count; ++r) {
        // Records are appended behind what the vector already holds. The span is rebuilt on each
        // turn because resize may move the storage.
        const size_t at = records.size();
        records.resize(at + NxPublicAccessRepresentation::kRecordSize, 0);
        m_pPublicAccessList->GetAt(r)->ToRecord(std::span<uint8_t>(records).subspan(at));
    }
    return static_cast<int>(count);
}

void CStrategyDoc::LoadPublicAccessRecords(std::span<const uint8_t> records, int count) {
    if (!m_pPublicAccessList || count <= 0)
        return;
    // Record r starts at r * kRecordSize, so the caller must supply at least count * kRecordSize
    // bytes; subspan does not check this.
    for (int r = 0; r < count; ++r)
        m_pPublicAccessList->AddTail(std::make_unique<NxPublicAccessRepresentation>(records.subspan(
            r * NxPublicAccessRepresentation::kRecordSize, NxPublicAccessRepresentation::kRecordSize)));
    // Renumbering needs the database and the complete list, so it runs once after the loop, and
    // not at all without an application database.
    if (NxAppDatabase* app = NxGetAppDatabase())
        RenumberPublicAccessRepresentations(*m_pPublicAccessList, app->GetDataDude(), this);
}

void CStrategyDoc::ClearChannelRenumbering() {
    m_pChannelRenumbering->Clear();
}
