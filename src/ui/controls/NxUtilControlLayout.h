#pragma once
// Keeps the controls of a resizable dialog in place without a layout: each control is recorded
// with its distances from the dialog's four edges and an anchor mode per axis, and after every
// resize the dialog asks the layout to move them.

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

struct NxUtilControlPos {
    // Horizontal modes: stretch, keep the left distance, keep the right distance; the
    // vertical ones likewise with top and bottom.
    enum Mode : uint16_t { kStretch = 0, kLeft = 1, kRight = 2, kTop = 1, kBottom = 2 };

    int32_t m_nTop = 0;    // control's top minus the dialog's top
    int32_t m_nRight = 0;  // dialog's right minus the control's right
    int32_t m_nBottom = 0; // dialog's bottom minus the control's bottom
    int32_t m_nLeft = 0;   // control's left minus the dialog's left
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    uint16_t m_nHorizontalMode = 0;
    uint16_t m_nVerticalMode = 0;
    int32_t m_nControlId = 0;
};

class NxUtilControlLayout {
public:
    // Records the control's present distances (in screen pixels of the dialog's whole window)
    // and size. 1, or 0 when the dialog is null or has no control with the id (nothing is
    // recorded then).
    int AddControl(int controlId, QWidget* dialog, uint16_t horizontalMode, uint16_t verticalMode);
    // Moves every recorded control for the dialog's present size, in the order added; records
    // with a mode above 2 or whose control is gone are skipped. 0 when the layout is empty.
    int RepositionControls(QWidget* dialog) const;

    int GetCount() const { return static_cast<int>(m_records.size()); }
    const NxUtilControlPos& GetAt(int index) const { return *m_records[index]; }

private:
    std::vector<std::unique_ptr<NxUtilControlPos>> m_records;
};
