/*
 * Reads the fields that open a module record into the shared members and cuts a short name out of
 * the full one. The field cursor belongs to the caller, so after a successful head it stands at
 * the sixth field.
 */
#include "definitions/NxIoModuleDefinition.h"

#include "definitions/NxModuleListRows.h"
#include "definitions/NxRecordFields.h"

NX_IMPLEMENT_DYNAMIC(NxIoModuleDefinition, NxDefinition, 0)

bool NxIoModuleDefinition::TakeRecordHead(NxRecordFields& fields, std::string_view separators,
                                          NxTypeMask& unitKinds) {
    int32_t id = 0;
    uint32_t flags = 0;
    uint64_t unitTypes = 0;
    // The code word and module number are written as they are parsed, whereas the id and flags
    // wait until all five fields are good.
    if (!fields.TakeCodeWord(separators, m_dwCodeWord) || !fields.TakeDecimal(separators, id) ||
        !fields.TakeHex(separators, m_dwModuleNumber) || !fields.TakeHex(separators, flags) ||
        !fields.TakeHex64(separators, unitTypes))
        return false;
    m_Id = id;
    SetFlags(flags);
    unitKinds = NxUnitTypesMask(unitTypes);
    return true;
}

NxLumenString NxIoModuleDefinition::GetShortName() const {
    const size_t colon = m_strName.find(':');
    if (colon == std::string::npos)
        return m_strName;
    // For "AB : x" the colon is at 4 and end steps back to 2, giving "AB"; a leading colon gives
    // an empty name.
    size_t end = colon;
    while (end > 0 && (m_strName[end - 1] == ' ' || m_strName[end - 1] == '\t'))
        --end;
    return NxLumenString(m_strName.substr(0, end));
}
