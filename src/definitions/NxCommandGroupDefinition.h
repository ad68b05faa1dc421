#pragma once
// What the action and condition group definitions share: a record of a command group file
// ("agroups.zel.def", "cgroups.zel.def"), one line of a name and a group number separated by a
// comma, and the group number, which is also the object's id. The name is trimmed; a number
// without digits reads 0; a line without both fields is refused.
//
// Not a run-time class: in the run-time class tree both group classes derive from NxDefinition.

#include "definitions/NxDefinition.h"

#include <cstdint>
#include <string_view>

class NxCommandGroupDefinition : public NxDefinition {
public:
    int ReadRecord(NxTextFileReader& file) override;
    // Reads the record from one line's text (without its line feed); a refused line changes
    // nothing.
    int ParseRecordLine(std::string_view line);

    int32_t GetGroupNumber() const { return m_nGroupNumber; }

protected:
    NxCommandGroupDefinition() = default;

private:
    int32_t m_nGroupNumber = 0;
};
