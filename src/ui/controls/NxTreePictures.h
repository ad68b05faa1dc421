#pragma once
// The pictures of the workspace tree, drawn here: bitmap 134, the strip of 69 node pictures of
// 18 x 18 (folders, engines, charts, variables and tables in their persistent, other and
// initialised-on-download colours, units, points, definitions), and bitmap 3143, the two
// 16 x 16 pictures of the search buttons. Both on RGB(128, 0, 128), the transparent colour.

#include <QImage>

QImage NxWorkspaceTreeStrip();
QImage NxTreeSearchStrip();
