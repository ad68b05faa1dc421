#pragma once
// A view shows its document in a frame window. The user interface implements it; the model
// reaches it only through this interface (repaints, the view state it keeps).

#include "platform/docview/NxCommandTarget.h"
#include "platform/gdi/NxGdiTypes.h"

#include <cstdint>

class NxDocument;
class NxFrame;
class NxRegion;

class NxView : public NxCommandTarget {
public:
    ~NxView() override;

    // The document the view shows; null until it is added to one (NxDocument::AddView).
    NxDocument* GetDocument() const { return m_pDocument; }
    // The frame window that holds the view; null when it has none.
    virtual NxFrame* GetParentFrame() const = 0;

    // The document changed: repaint. The region (in the document's logical units) says what
    // changed; null means everything. The hint is the document's own value (0 by default).
    virtual void OnUpdate(NxView* sender, int64_t hint, const NxRegion* region) = 0;
    // The view is about to be shown for the first time.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

    // The view state a flowchart document keeps when its window closes: the zoom in percent
    // and the logical point shown at the top left.
    virtual int GetZoomPercent() const { return 100; }
    virtual NxPoint GetScrollOrigin() const { return {}; }

protected:
    // Commands the view does not handle go to its document.
    NxCommandTarget* GetNextCommandTarget() const override;

private:
    friend class NxDocument;
    NxDocument* m_pDocument = nullptr;
};
