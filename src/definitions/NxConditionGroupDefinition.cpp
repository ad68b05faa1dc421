#include "definitions/NxConditionGroupDefinition.h"

#include "definitions/NxGroupDefinitionRecord.h"

NX_IMPLEMENT_DYNAMIC(NxConditionGroupDefinition, NxDefinition, 0)

int NxConditionGroupDefinition::ReadRecord(NxTextFileReader& file) {
    std::string name;
    int32_t number = 0;
    const int accepted = NxGroupDefinitionRecord::Read(file, name, number);
    return SetFromRecord(accepted, name, number);
}

int NxConditionGroupDefinition::ParseRecordLine(std::string_view line) {
    std::string name;
    int32_t number = 0;
    const int accepted = NxGroupDefinitionRecord::Parse(line, name, number);
    return SetFromRecord(accepted, name, number);
}

int NxConditionGroupDefinition::SetFromRecord(int accepted, const std::string& name, int32_t number) {
    if (!accepted)
        return 0;
    m_strName = name;
    m_nGroupNumber = number;
    m_Id = number;
    return 1;
}
