#pragma once
// The in-place editor of a chart text: a rich-edit child window of the flowchart view. The
// user interface makes it (ChartUiHooks::CreateTextEditor); the window belongs to the view, and
// destroying the object closes the window when it is still there. A view closed mid-edit takes
// the window with it: the object then answers with what the window held.

#include "core/NxLumenString.h"
#include "platform/gdi/NxGdiTypes.h"
#include "platform/gdi/NxLogFont.h"

#include <cstdint>

class NxTextWin {
public:
    virtual ~NxTextWin() = default;

    // Shows the text in the font scaled by the zoom, its colour and justification (0 left,
    // 1 centred, 2 right), the window placed for the scroll origin.
    virtual void SetTextFormat(const NxLumenString& text, float zoom, int originX, int originY,
                               const NxLogFont& font, uint32_t color, int justification) = 0;
    // The edited text; records the window's rectangle in logical units (GetRect).
    virtual NxLumenString GetText() = 0;
    // The rectangle recorded by the last GetText.
    virtual NxRect GetRect() const = 0;
    // True once the user changed the text.
    virtual int IsModified() const = 0;
    // False once the window went with its view.
    virtual bool HasWindow() const { return true; }
};
