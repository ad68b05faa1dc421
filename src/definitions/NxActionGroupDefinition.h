#pragma once
// A named group of action commands: a record of "agroups.zel.def" ("name,number"). The group
// number is also the object's id.

#include "definitions/NxDefinition.h"

#include <string_view>

class NxActionGroupDefinition : public NxDefinition {
    NX_DECLARE_DYNAMIC(NxActionGroupDefinition)
public:
    NxActionGroupDefinition() = default;

    int ReadRecord(NxTextFileReader& file) override;
    int ParseRecordLine(std::string_view line);

    int32_t GetGroupNumber() const { return m_nGroupNumber; }

private:
    int SetFromRecord(int accepted, const std::string& name, int32_t number);

    int32_t m_nGroupNumber = 0;
};
