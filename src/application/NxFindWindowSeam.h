#pragma once
// A modeless Find or Replace window as the application keeps it: at most one of the two is
// open. The user interface makes them (NxLumenApp::SetFindWindowFactory) and tells the
// application when one closes (NxLumenApp::OnFindWindowClosed).

#include "core/NxLumenItem.h"

#include <memory>

class NxFindWindowSeam {
public:
    enum Kind { find = 0, replace = 1 };
    virtual ~NxFindWindowSeam() = default;
    // Brings the window to the top without moving or sizing it.
    virtual void BringToTop() = 0;
    // Destroys the window.
    virtual void DestroyWindow() = 0;
    // Whether the window searches the subroutine with this id (its scope is that subroutine).
    virtual bool SearchesSubroutine(int /*subroutineId*/) const { return false; }
    // Presets the search with an item (the workspace tree's Find and Replace); the window keeps
    // the copy.
    virtual void SetSearchItem(std::unique_ptr<NxLumenItem> /*item*/) {}
};
