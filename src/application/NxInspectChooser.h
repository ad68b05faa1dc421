#pragma once
// The Inspect chooser (NxDlgObjectInspect) that Debug > Inspect... opens: a further modeless
// window at each command, which owns itself. The user interface installs it; without one the
// command opens nothing and stays disabled (tests install their own).

#include "core/uihooks/NxHookArea.h"

// The operation of NxInspectChooser (see NxHookArea).
enum class NxInspectChooserOperation { Open, Count };

class NxInspectChooser : public NxHookArea<NxInspectChooserOperation> {
public:
    virtual ~NxInspectChooser() = default;

    // Opens a further chooser; true when one was opened.
    virtual bool Open() { return false; }

    // The installed chooser, or one that opens nothing when none is installed.
    static NxInspectChooser& Get();
    // Installs the chooser (null: back to the one that opens nothing); the caller keeps it alive.
    static void Install(NxInspectChooser* chooser);
};
