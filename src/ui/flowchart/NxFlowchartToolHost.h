#pragma once
// What the drawing tools (NxFlowchartTools) ask of the window they work in. The tools change
// the chart through its document; the window only converts (zoom and origin), shows the
// pointer, holds the mouse, moves its picture and repaints the tools' feedback over it. The
// flowchart view implements it; tests put a host of their own in its place.

#include "platform/gdi/NxGdiTypes.h"

#include <QRegion>

#include <memory>

class NxFlowchartDocument;
class NxGraphicText;
class NxView;

// The in-place edit of a text: the text, whether it is a stored text being edited (active)
// rather than a new one, and whether its editor shows.
// Whoever destroys one knows NxGraphicText.
struct NxInPlaceTextEdit {
    std::unique_ptr<NxGraphicText> text;
    int active = 0;
    int editorShown = 0;
};

class NxFlowchartToolHost {
public:
    virtual ~NxFlowchartToolHost() = default;

    // The chart or subroutine the window shows; null before the window has one.
    virtual NxFlowchartDocument* GetFlowchartDocument() const = 0;

    // ---- Coordinates: device = (logical - origin) x zoom ----
    virtual float ZoomFactor() const = 0;
    virtual NxPoint GetOrigin() const = 0;

    // ---- The pointer ----
    // The tool cursor (NxToolCursor ids).
    virtual void SetToolCursor(int cursorId) = 0;
    // Holds the mouse for the window (on) or lets it go.
    virtual void CaptureMouse(bool on) = 0;
    // Whether any window holds the mouse.
    virtual bool IsMouseHeld() const = 0;
    // The window's client area on the screen: a pointer held outside it scrolls.
    virtual NxRect ScreenArea() const = 0;

    // ---- Moving the picture ----
    // One step of a bar's scroll code (NxFlowchartView::ScrollCode).
    virtual void AutoScroll(bool horizontal, int code) = 0;
    // The pan: moves the origin without limits and repaints; the bars stay.
    virtual void SetOrigin(NxPoint origin) = 0;
    // The bars take the origin in force.
    virtual void SyncScrollBars() = 0;

    // ---- The feedback ----
    // Repaints the device region with the feedback over the picture already there.
    virtual void RepaintOverlay(const QRegion& device) = 0;

    // ---- Text ----
    virtual NxInPlaceTextEdit& TextEdit() = 0;
    // The view the in-place editor opens in.
    virtual NxView& EditorView() = 0;
    // The document's other windows end their in-place edits.
    virtual void EndOtherTextEdits() = 0;
};
