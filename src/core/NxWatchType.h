#pragma once
// One kind of value that a watch window can show for an item (code and label, such as
// 1 "Value").

#include "core/NxLumenString.h"

struct NxWatchType {
    int m_nCode = 0;
    NxLumenString m_strLabel;
};
