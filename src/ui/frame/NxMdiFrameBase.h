#pragma once
// The frame interface of a document window in the main window's document area: placement,
// visibility and activation of its sub-window, and closing through the document. The window
// classes (a plain label frame, the tabbed chart window) derive from it beside their widget.

#include "platform/docview/NxFrame.h"

#include <QMdiSubWindow>
#include <QPointer>

class QCloseEvent;
class QMdiArea;
class QWidget;
class NxDocument;

class NxMdiFrameBase : public NxFrame {
public:
    NxMdiFrameBase(QMdiArea& area, NxDocument& document) : m_area(area), m_pDocument(&document) {}

    QMdiSubWindow* SubWindow() const { return m_subWindow; }
    NxDocument* GetDocument() const { return m_pDocument; }

    // The first normal show of a document area's window that was given no placement (a
    // document's, a report's): maximised when another window of the area is, else cascaded
    // below the shown ones at three quarters of the area.
    static void ShowInDefaultPlacement(QMdiArea& area, QMdiSubWindow& window);

    NxWindowPlacement GetWindowPlacement() const override;
    void SetWindowPlacement(const NxWindowPlacement& placement) override;
    bool IsWindowVisible() const override;
    bool IsIconic() const override;
    void ShowWindow(uint32_t command) override;
    void ActivateFrame() override;
    void BringToTop() override;
    NxRect GetMdiClientRect() const override;
    bool IsAnyChildMaximized() const override;
    void DestroyFrame() override;

protected:
    // Puts the content into a hidden sub-window of the document area, which then owns it.
    void AttachContent(QWidget& content);
    // The document's title on the content and on its sub-window.
    void ShowDocumentTitle(QWidget& content);
    // The default placement's first show of this frame's window.
    void ShowInDefaultPlacement();
    // The document lets its views go (the frame is going away).
    virtual void DetachViews() = 0;
    // The status bar shows the path of the document whose view was last active: a closed
    // document's path goes with it.
    void ForgetShownPath();
    // A close request of the window: the document closes (destroying this frame) once it agrees.
    void CloseThroughDocument(QCloseEvent& event);

    QMdiArea& m_area;
    NxDocument* m_pDocument;
    QPointer<QMdiSubWindow> m_subWindow;
    bool m_bPlaced = false;
};
