/*
 * Keeps dialog rectangles and list column widths as short comma-separated texts under kDialogsKey.
 * Places and widths pass through the same two helpers, so only the value name tells entries apart
 * and the two kinds must not share one. Rectangles are stored in screen coordinates and mapped to
 * the parent when the dialog is not a window of its own. RestoreWindowPosition leaves m_bRecentred
 * and m_rectInitial behind for SaveWindowPosition, which uses them to decide whether the stored
 * place may be replaced.
 */
#include "ui/controls/NxLumenDialog.h"

#include "application/NxLumenApp.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxRegistryValues.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxUiHelpers.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QTreeView>

namespace {

// Readers take at most 50 bytes of a value, its terminating zero included.
constexpr size_t kValueBytes = 50;

bool ReadDialogsValue(const NxLumenString& valueName, std::string* text) {
    NxLumenApp* app = NxGetApp();
    if (!app || !app->GetSettings().OpenKey(NxLumenDialog::kDialogsKey))
        return false;
    std::string value;
    if (!GetRegistryString(app->GetSettings(), NxLumenDialog::kDialogsKey, valueName, &value))
        return false;
    *text = value.substr(0, kValueBytes - 1);
    return true;
}

bool WriteDialogsValue(const NxLumenString& valueName, const std::string& text) {
    NxLumenApp* app = NxGetApp();
    return app && WriteRegistryString(app->GetSettings(), NxLumenDialog::kDialogsKey, valueName, text);
}

// A window that keeps its size (its least and greatest sizes are the same) moves but is not
// resized.
bool HasFixedSize(const QWidget* widget) {
    return widget->minimumSize() == widget->maximumSize();
}

// The header of a list control whose columns the dialog remembers.
QHeaderView* ColumnHeader(QWidget* control) {
    // qobject_cast answers null for a null control as well, so a null control needs no test of its
    // own and ends at the null below.
    if (auto* tree = qobject_cast<QTreeView*>(control))
        return tree->header();
    if (auto* table = qobject_cast<QTableView*>(control))
        return table->horizontalHeader();
    return nullptr;
}

// The kind is only checked for its range; which header is used follows from the class of the
// control.
QHeaderView* ListHeader(const NxLumenDialog* dialog, int controlId, int listKind) {
    if (listKind < 0 || listKind > 3)
        return nullptr;
    return ColumnHeader(FindControl(dialog, controlId));
}

} // namespace

void NxLumenDialog::RestoreWindowPosition(const NxLumenString& valueName, bool cascade) {
    if (IsControlKeyDown())
        return;
    std::string text;
    if (!ReadDialogsValue(valueName, &text))
        return;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    NxScan(text, "%d,%d,%d,%d", &left, &top, &right, &bottom);

    const QPoint topLeft(left, top);
    // Only the top-left corner decides. A place whose corner is on a screen is kept even when the
    // rest hangs over the edge, and KeepOnScreen then pulls a window in.
    if (!QGuiApplication::screenAt(topLeft)) {
        // The place is on no screen: centre on the owner (or the screen) instead.
        m_bRecentred = true;
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        const QPoint centre = owner ? owner->geometry().center() : screen()->availableGeometry().center();
        QRect place = geometry();
        // The geometry of a dialog inside another window counts from its parent, so the screen
        // point is mapped first; a window takes it as it is.
        place.moveCenter(isWindow() || !parentWidget() ? centre : parentWidget()->mapFromGlobal(centre));
        setGeometry(place);
        // Has to run before m_rectInitial is taken: a shift made here afterwards would look like a
        // move by the user, and SaveWindowPosition would overwrite the value.
        KeepOnScreen();
        // Closing it unmoved keeps the remembered value.
        m_rectInitial = ScreenRect();
    } else {
        // Right and bottom lie one past the last pixel: 100,80,500,380 gives a dialog of 400 by
        // 300.
        QRect place(left, top, right - left, bottom - top);
        // A dialog inside another window is placed in its parent's coordinates.
        if (!isWindow() && parentWidget())
            place.moveTopLeft(parentWidget()->mapFromGlobal(place.topLeft()));
        if (HasFixedSize(this)) {
            setGeometry(QRect(place.topLeft(), size()));
            raise();
        } else {
            setGeometry(place);
        }
        KeepOnScreen();
    }

    if (cascade && !m_bRecentred) {
        // The next window restored from this value opens lower by d, so that several open
        // windows of a kind form a cascade; near the bottom or right edge it starts again at 0,0.
        const int caption = CaptionHeight();
        // With a caption of 24 the step is 60, so 100,80,500,380 is stored as 100,140,500,440;
        // left and right do not move. The fraction is cut: a caption of 25 gives 62.
        const int step = static_cast<int>(caption * 2.5);
        top += step;
        bottom += step;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        if (top + 2 * caption > area.height() || left + 2 * caption > area.width()) {
            // Right and bottom turn into width and height while left and top still hold the old
            // corner. With an area 1040 high and a caption of 24, a top of 1010 after the step is
            // too low (1010 + 48 > 1040), so 300,1010,700,1310 becomes 0,0,400,300.
            right -= left;
            bottom -= top;
            left = 0;
            top = 0;
        }
        WriteDialogsValue(valueName, NxFormat("%d,%d,%d,%d", left, top, right, bottom));
    }
}

void NxLumenDialog::KeepOnScreen() {
    if (!isWindow())
        return;
    // The screen under the corner gives the area to fit into; the dialog's own screen serves only
    // when the corner is on none.
    const QScreen* where = QGuiApplication::screenAt(geometry().topLeft());
    if (!where)
        where = screen();
    if (!where)
        return;
    if (const QRect fitted = FitWindowIntoArea(*this, geometry(), where->availableGeometry());
        fitted != geometry())
        setGeometry(fitted);
}

bool NxLumenDialog::SaveWindowPosition(const NxLumenString& valueName, const QRect* rect) {
    // A minimized or maximized dialog counts as saved, though nothing is written: the normal place
    // stored earlier remains, even when the caller passes a rectangle.
    if (isMinimized() || isMaximized())
        return true;
    QRect place = rect ? *rect : ScreenRect();
    // Applies only to the dialog's own place; a rectangle passed in is written regardless. Size
    // and centre must both be unchanged, so that a place on a screen that is absent for now
    // survives until that screen is back.
    if (!rect && m_bRecentred && place.size() == m_rectInitial.size() &&
        place.center() == m_rectInitial.center())
        return true;
    // Left plus width is written because QRect::right() is one less; with it the dialog would
    // shrink by a pixel at each save and restore.
    return WriteDialogsValue(valueName, NxFormat("%d,%d,%d,%d", place.left(), place.top(),
                                                 place.left() + place.width(), place.top() + place.height()));
}

// Reads without moving the dialog or looking at the screens. On false the four outputs keep what
// they held, so callers can preset a default place.
bool NxLumenDialog::ReadWindowPosition(const NxLumenString& valueName, int* left, int* top, int* right,
                                       int* bottom) {
    if (IsControlKeyDown())
        return false;
    std::string text;
    if (!ReadDialogsValue(valueName, &text))
        return false;
    int32_t l = 0, t = 0, r = 0, b = 0;
    NxScan(text, "%d,%d,%d,%d", &l, &t, &r, &b);
    if (!isWindow() && parentWidget()) {
        const QPoint topLeft = parentWidget()->mapFromGlobal(QPoint(l, t));
        const QPoint bottomRight = parentWidget()->mapFromGlobal(QPoint(r, b));
        l = topLeft.x(), t = topLeft.y(), r = bottomRight.x(), b = bottomRight.y();
    }
    *left = l, *top = t, *right = r, *bottom = b;
    return true;
}

bool NxLumenDialog::SaveListColumnWidths(int controlId, const NxLumenString& valueName, int listKind) {
    const QHeaderView* header = ListHeader(this, controlId, listKind);
    if (!header || header->count() < 1)
        return false;
    // Only whole fields that fit the value are kept.
    std::string text;
    for (int column = 0; column < header->count(); ++column) {
        const std::string field = NxFormat(column == 0 ? "%d" : ",%d", header->sectionSize(column));
        // Twelve columns of width 100 take 3 + 11 * 4 = 47 characters; a thirteenth would make 51,
        // over the 49 allowed, so it is dropped. A field cut in the middle would read back as a
        // wrong, smaller width.
        if (text.size() + field.size() > kValueBytes - 1)
            break;
        text += field;
    }
    // The value is always a block of 50 bytes: the text, then zeros.
    text.resize(kValueBytes, '\0');
    return WriteDialogsValue(valueName, text);
}

bool NxLumenDialog::RestoreListColumnWidths(int controlId, const NxLumenString& valueName, int listKind) {
    QHeaderView* header = ListHeader(this, controlId, listKind);
    if (!header)
        return false;
    std::string text;
    if (!ReadDialogsValue(valueName, &text))
        return false;
    size_t start = 0;
    for (int column = 0; column < header->count(); ++column) {
        const size_t comma = text.find(',', start);
        const std::string field =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int width = 0;
        for (char ch : field) {
            // Whatever is not a digit ends the number, the zero bytes that pad the saved block
            // included; an empty field gives 0.
            if (ch < '0' || ch > '9')
                break;
            // Further digits are ignored from 1000000 on, so 12345678 reads as 1234567 and a long
            // run of digits cannot overflow the int.
            if (width < 1000000)
                width = width * 10 + (ch - '0');
        }
        header->resizeSection(column, width);
        // Columns beyond the last stored field keep their present width.
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}
