#include "definitions/NxIoModuleDefinition.h"

NX_IMPLEMENT_DYNAMIC(NxIoModuleDefinition, NxDefinition, 0)

NxLumenString NxIoModuleDefinition::GetShortName() const {
    const size_t colon = m_strName.find(':');
    if (colon == std::string::npos)
        return m_strName;
    size_t end = colon;
    while (end > 0 && (m_strName[end - 1] == ' ' || m_strName[end - 1] == '\t'))
        --end;
    return NxLumenString(m_strName.substr(0, end));
}
