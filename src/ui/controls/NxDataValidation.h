#pragma once
// Range checks of the data exchange (NxDataExchange.h): after a field's DDX_Text routine, a value
// read outside min..max shows "Please enter an integer between <min> and <max>." as a balloon at
// the control, selects its text, gives it the focus and fails the exchange. Loading, or an
// exchange that failed before, checks nothing.

#include "ui/controls/NxDataExchange.h"

#include <cstdint>
#include <string>

void DDV_MinMaxInt(NxDataExchange& dx, QWidget* control, int32_t value, int32_t min, int32_t max);
void DDV_MinMaxUInt(NxDataExchange& dx, QWidget* control, uint32_t value, uint32_t min, uint32_t max);
// A text of more than count characters shows "Please enter no more than <count> characters." the
// same way. Loading limits a line edit to count characters unless its text is already longer
// (a longer stored text is shown whole, and refused only when it is saved).
void DDV_MaxChars(NxDataExchange& dx, QWidget* control, const std::string& value, int count);
