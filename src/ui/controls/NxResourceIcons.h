#pragma once
// The program's icons by resource id: 128 the program icon and 978 the build log's icon (at
// 16, 32 and 64 pixels), 960-963 and 973-976 the eight frames of the turning caption icon of
// live inspection windows (16 x 16). Drawn here.

#include <QIcon>

QIcon NxResourceIcon(int id);
