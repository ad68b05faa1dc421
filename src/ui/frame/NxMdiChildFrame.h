#pragma once
// The frame of a document window in the main window's document area until the document's own
// window exists: the document's title and path, and the frame interface the model uses
// (placement, visibility, activation). The window is a sub-window of the document area; its one
// view (NxPlainView) is the document's first view.

#include "platform/docview/NxView.h"
#include "ui/frame/NxMdiFrameBase.h"

#include <QLabel>

class NxMdiChildFrame;

class NxPlainView : public NxView {
public:
    explicit NxPlainView(NxMdiChildFrame& frame) : m_frame(frame) {}
    NxFrame* GetParentFrame() const override;
    void OnUpdate(NxView* sender, int64_t hint, const NxRegion* region) override;

private:
    NxMdiChildFrame& m_frame;
};

class NxMdiChildFrame : public QLabel, public NxMdiFrameBase {
public:
    NxMdiChildFrame(QMdiArea& area, NxDocument& document);
    ~NxMdiChildFrame() override;

    // Shows the document's title and path again.
    void Refresh();

    NxView* GetActiveView() const override { return &m_view; }
    void OnUpdateFrameTitle() override { Refresh(); }

protected:
    void DetachViews() override;
    void closeEvent(QCloseEvent* event) override { CloseThroughDocument(*event); }

private:
    mutable NxPlainView m_view;
};
