#pragma once

// A document window for the command tests: a frame whose one view is always the active view,
// so commands route through view, document and frame as in the program.

#include "platform/docview/NxDocument.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"

#include <memory>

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

// The active document window of a test application: Activate shows the document in a new test
// window (null: none), Frame is what the application's GetActiveFrame answers.
class NxTestActiveWindow {
public:
    void Activate(NxDocument* document) {
        if (m_pActive && m_pActive->m_view.GetDocument())
            m_pActive->m_view.GetDocument()->RemoveView(&m_pActive->m_view);
        m_pActive = nullptr;
        if (!document)
            return;
        m_frame = std::make_unique<NxTestDocumentFrame>();
        document->AddView(&m_frame->m_view);
        m_pActive = m_frame.get();
    }
    NxFrame* Frame() const { return m_pActive; }

private:
    std::unique_ptr<NxTestDocumentFrame> m_frame;
    NxTestDocumentFrame* m_pActive = nullptr;
};
