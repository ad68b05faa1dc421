#pragma once
// Where a click names a node of a tree view: its icon or its label, not the blank that the row
// goes on with to the view's right edge.

class QModelIndex;
class QPoint;
class QTreeView;

// Whether the point (in the view's viewport) lies on the icon or the label of the row at index.
bool NxHitsIconOrLabel(const QTreeView& tree, const QModelIndex& index, const QPoint& point);
