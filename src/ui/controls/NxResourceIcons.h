#pragma once
// The program's icons by resource id, from the pictures of the Qt resource file
// (ui/resources/pictures.qrc, written by devtools/pictures): 128 the program icon and 978 the
// build log's icon (at 16, 32 and 64 points), 960-963 and 973-976 the eight frames of the
// turning caption icon of live inspection windows (16 x 16). Every size comes at one and two
// image pixels per point, so an icon is crisp on screens of any device pixel ratio. An id
// without pictures gives a null icon.

#include <QIcon>

QIcon NxResourceIcon(int id);
