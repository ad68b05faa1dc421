#pragma once
// One name referenced by a chart being imported, with the kinds and ids that the chart
// import uses to match it against the strategy's items. The import fills the fields
// directly and keeps the records in its own list; not serializable.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <array>
#include <cstdint>

class NxLumenImportItem {
public:
    NxLumenImportItem() = default;
    virtual ~NxLumenImportItem() = default;

    NxLumenString m_strName;     // the name as the imported chart has it
    int32_t m_nMatchState = 0;   // the import's match result for the name
    NxTypeMask m_TypeMask;       // the kind of the referenced item
    int32_t m_SourceId = -1;     // the item's id in the imported chart
    int32_t m_TargetId = -1;     // the strategy item the name was matched to; -1 none
    int32_t m_KeyId = -1;        // a further id by which the import's list finds it
    NxTypeMask m_SecondTypeMask; // further kind sets of the record
    NxTypeMask m_ThirdTypeMask;
    std::array<int32_t, 5> m_FurtherIds{-1, -1, -1, -1, -1};
};
