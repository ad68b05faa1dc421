#pragma once

// A document window for the command tests: a frame whose one view is always the active view,
// so commands route through view, document and frame as in the program.

#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"

class NxTestView : public NxView {
public:
    explicit NxTestView(NxFrame& frame) : m_frame(frame) {}
    NxFrame* GetParentFrame() const override { return &m_frame; }
    void OnUpdate(NxView*, int64_t, const NxRegion*) override {}

private:
    NxFrame& m_frame;
};

class NxTestDocumentFrame : public NxFrame {
public:
    NxTestDocumentFrame() : m_view(*this) {}
    NxView* GetActiveView() const override { return const_cast<NxTestView*>(&m_view); }
    NxTestView m_view;
};
