#pragma once
// The watch windows' document template as the application reaches it. The user interface makes
// it (the watch document, its view and dockable frame are windows) and installs it in the
// application (NxLumenApp::SetWatchTemplate); without one, no watch window opens and the Watch
// commands stay disabled.

#include "core/NxLumenString.h"
#include "platform/docview/NxDocTemplate.h"

class NxWatchTemplateSeam : public NxDocTemplate {
public:
    using NxDocTemplate::NxDocTemplate;

    // The strategy's mode changed: Configure (0) and Online (2) save and close every watch
    // window; Debug (1) changes nothing.
    virtual void OnModeChange(int newMode) = 0;
    // The watch window the user worked in last, while it is open; null when none.
    virtual NxDocument* GetActiveWatchDocument() const = 0;
};
