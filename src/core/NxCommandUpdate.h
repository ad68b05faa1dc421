#pragma once
// The user-interface element (menu item, toolbar button, status-bar pane) that a command's
// update handler sets: enabled or not, and its text.

#include "core/NxLumenString.h"

class NxCommandUpdate {
public:
    virtual ~NxCommandUpdate() = default;
    // The command id of the element.
    virtual int GetId() const = 0;
    virtual void Enable(bool enabled = true) = 0;
    virtual void SetText(const NxLumenString& text) = 0;
};
