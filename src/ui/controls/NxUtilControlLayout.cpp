/*
 * Measures controls against the outer rectangle of their dialog and later works out their geometry
 * from the dialog's new rectangle. AddControl has to run while the controls still stand where they
 * belong, since it takes the distances as they are then. RepositionControls measures the dialog in
 * the same way, places each axis separately and converts the result from screen to parent
 * coordinates.
 */
#include "ui/controls/NxUtilControlLayout.h"

#include "ui/controls/NxFindControl.h"

#include <QRect>
#include <QWidget>

namespace {

// The rectangle of a window in screen pixels, frame included for a top-level window.
QRect ScreenRect(const QWidget* widget) {
    if (widget->isWindow())
        return widget->frameGeometry();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Left/right (or top/bottom) edges for one axis, from the dialog's edges as exclusive bounds.
void PlaceAxis(uint16_t mode, int low, int high, int lowDistance, int highDistance, int size, int* first,
               int* last) {
    // Take a dialog from 100 to 500 and a control from 120 to 200: the distances are 20 and 300,
    // the size 80. With the dialog widened to 700, stretch gives 120 to 400, left gives 120 to
    // 200, and right gives 320 to 400.
    switch (mode) {
    case NxUtilControlPos::kStretch:
        *first = low + lowDistance;
        *last = high - highDistance;
        break;
    case NxUtilControlPos::kLeft:
        *first = low + lowDistance;
        *last = *first + size;
        break;
    default:
        *last = high - highDistance;
        *first = *last - size;
        break;
    }
}

} // namespace

int NxUtilControlLayout::AddControl(int controlId, QWidget* dialog, uint16_t horizontalMode,
                                    uint16_t verticalMode) {
    QWidget* control = FindControl(dialog, controlId);
    if (!control)
        return 0;
    const QRect outer = ScreenRect(dialog);
    const QRect inner = ScreenRect(control);
    auto record = std::make_unique<NxUtilControlPos>();
    record->m_nTop = inner.top() - outer.top();
    // The edges are computed as left plus width because QRect::right() lies one pixel short of
    // that. RepositionControls uses the same exclusive edges, so an unchanged dialog leaves its
    // controls where they are.
    record->m_nRight = (outer.left() + outer.width()) - (inner.left() + inner.width());
    record->m_nBottom = (outer.top() + outer.height()) - (inner.top() + inner.height());
    record->m_nLeft = inner.left() - outer.left();
    record->m_nWidth = inner.width();
    record->m_nHeight = inner.height();
    record->m_nHorizontalMode = horizontalMode;
    record->m_nVerticalMode = verticalMode;
    record->m_nControlId = controlId;
    // The modes are stored unchecked, and an id added twice gets two records, of which the later
    // one decides the final place.
    m_records.push_back(std::move(record));
    return 1;
}

int NxUtilControlLayout::RepositionControls(QWidget* dialog) const {
    if (m_records.empty())
        return 0;
    if (!dialog)
        return 1;
    const QRect outer = ScreenRect(dialog);
    const int left = outer.left(), top = outer.top();
    const int right = left + outer.width(), bottom = top + outer.height();
    for (const auto& record : m_records) {
        // This check has to precede PlaceAxis, which would treat any higher mode as right or
        // bottom.
        if (record->m_nHorizontalMode > 2 || record->m_nVerticalMode > 2)
            continue;
        // The control is looked up by id each time, so no pointer to a deleted widget is kept.
        QWidget* control = FindControl(dialog, record->m_nControlId);
        if (!control)
            continue;
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        PlaceAxis(record->m_nHorizontalMode, left, right, record->m_nLeft, record->m_nRight, record->m_nWidth,
                  &x0, &x1);
        PlaceAxis(record->m_nVerticalMode, top, bottom, record->m_nTop, record->m_nBottom, record->m_nHeight,
                  &y0, &y1);
        // Into the coordinates of the control's parent; sizes are not clamped (a qt widget
        // takes no negative size, so those show as empty).
        QWidget* parent = control->parentWidget();
        // Only the corner needs converting; width and height are the same in both coordinate
        // systems.
        const QPoint origin = parent ? parent->mapFromGlobal(QPoint(x0, y0)) : QPoint(x0, y0);
        control->setGeometry(origin.x(), origin.y(), x1 - x0, y1 - y0);
        control->update();
    }
    return 1;
}
