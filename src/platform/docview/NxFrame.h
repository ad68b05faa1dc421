#pragma once
// A frame window that holds the views of a document, as the model sees it: its placement on
// the screen (the 44-byte placement record the strategy and chart files keep), whether it is
// shown or minimised, activation, the tabs of a tabbed frame, and the client area of the main
// window's document area. The user interface implements it; the defaults stand for a frame
// that is not on any screen.

#include "platform/docview/NxCommandTarget.h"
#include "platform/gdi/NxGdiTypes.h"
#include "platform/gdi/NxWindowPlacement.h"

#include <string>

class NxDocument;
class NxView;

class NxFrame : public NxCommandTarget {
public:
    // Show commands of the placement record.
    static constexpr uint32_t SW_SHOWNORMAL = 1;
    static constexpr uint32_t SW_SHOWMINIMIZED = 2;
    static constexpr uint32_t SW_SHOWMAXIMIZED = 3;
    static constexpr uint32_t SW_RESTORE = 9;

    virtual NxWindowPlacement GetWindowPlacement() const { return {}; }
    virtual void SetWindowPlacement(const NxWindowPlacement&) {}
    virtual bool IsWindowVisible() const { return false; }
    virtual bool IsIconic() const { return false; }
    // Shows the window with a show command (SW_RESTORE restores a minimised one).
    virtual void ShowWindow(uint32_t) {}
    // Makes the frame the active child of the main window.
    virtual void ActivateFrame() {}
    // Puts the frame on top of the window order without moving or sizing it.
    virtual void BringToTop() {}
    // The view that has the focus in the frame (or its only view); null when none.
    virtual NxView* GetActiveView() const { return nullptr; }

    // Tabs: adds a window (an editor of one block) as a tab with the label and answers 1;
    // closes the tab with the label (exact text) and answers 1 when there was one.
    virtual int AddTab(void* /*window*/, const std::string& /*label*/) { return 0; }
    virtual int CloseTab(const std::string& /*label*/) { return 0; }
    // Opens a tab holding a new flowchart window with a subroutine view of the document, makes
    // that view the active one and answers it; null when the frame cannot.
    virtual NxView* AddSubroutineTab(NxDocument& /*document*/) { return nullptr; }

    // The client area of the main window's document area, in its own coordinates: a placed
    // frame is shown only when a corner of its rectangle lies in it.
    virtual NxRect GetMdiClientRect() const { return {}; }
    // True when some child frame of the main window is maximised.
    virtual bool IsAnyChildMaximized() const { return false; }

    // Enables or disables the Close command of the frame's system menu.
    virtual void EnableSystemClose(int /*enable*/) {}

    // The document's title changed: the frame shows the new one.
    virtual void OnUpdateFrameTitle() {}

    // Destroys the frame with its views.
    virtual void DestroyFrame() {}
};
