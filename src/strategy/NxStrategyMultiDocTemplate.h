#pragma once
// The document template of strategies: it opens one strategy at a time (the open one is asked
// to save and closed first), makes the path a strategy file path and, once the frame is shown,
// restores its placement, title and the mode the strategy was saved in.

#include "platform/docview/NxDocTemplate.h"

class NxStrategyMultiDocTemplate : public NxDocTemplate {
public:
    // The strings of the strategy documents (resource 129).
    static const char* const kStrategyDocStrings;

    NxStrategyMultiDocTemplate();

    // The open strategy when it declines to be left; null when opening failed.
    NxDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true) override;
    void InitialUpdateFrame(NxFrame* frame, NxDocument* document, bool makeVisible = true) override;
};
