#pragma once
// Allowed by the table's upward line.
#include "upper/Panel.h"
class Thing {};
