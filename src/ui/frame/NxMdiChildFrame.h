#pragma once
// The frame of a document window in the main window's document area until the document's own
// window exists: the document's title and path, and the frame interface the model uses
// (placement, visibility, activation). The window is a sub-window of the document area; its one
// view (NxPlainView) is the document's first view.

#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"

#include <QLabel>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class NxDocument;

class NxMdiChildFrame;

class NxPlainView : public NxView {
public:
    explicit NxPlainView(NxMdiChildFrame& frame) : m_frame(frame) {}
    NxFrame* GetParentFrame() const override;
    void OnUpdate(NxView* sender, int64_t hint, const NxRegion* region) override;

private:
    NxMdiChildFrame& m_frame;
};

class NxMdiChildFrame : public QLabel, public NxFrame {
public:
    NxMdiChildFrame(QMdiArea& area, NxDocument& document);
    ~NxMdiChildFrame() override;

    QMdiSubWindow* SubWindow() const { return m_subWindow; }
    // Shows the document's title and path again.
    void Refresh();

    NxWindowPlacement GetWindowPlacement() const override;
    void SetWindowPlacement(const NxWindowPlacement& placement) override;
    bool IsWindowVisible() const override;
    bool IsIconic() const override;
    void ShowWindow(uint32_t command) override;
    void ActivateFrame() override;
    void BringToTop() override;
    NxView* GetActiveView() const override { return &m_view; }
    NxRect GetMdiClientRect() const override;
    bool IsAnyChildMaximized() const override;
    void OnUpdateFrameTitle() override { Refresh(); }
    void DestroyFrame() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea& m_area;
    NxDocument* m_pDocument;
    mutable NxPlainView m_view;
    QPointer<QMdiSubWindow> m_subWindow;
};
