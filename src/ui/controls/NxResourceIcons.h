#pragma once
// The program's small icons by resource id: 128 the program icon, 960-963 and 973-976 the
// eight frames of the turning caption icon of live inspection windows. Drawn here, 16 x 16.

#include <QIcon>

QIcon NxResourceIcon(int id);
