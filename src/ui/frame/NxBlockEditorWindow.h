#pragma once
// What the tabbed chart window asks of a block editor it shows as a tab: which editor it is and
// which block it edits, so that the tab can be labelled.

class NxBlockEditorWindow {
public:
    enum EditorKind { blockDetails, script };

    virtual ~NxBlockEditorWindow() = default;
    virtual EditorKind GetEditorKind() const = 0;
    // The edited block's id and, for the block details editor, its kind (0 action, 1 condition).
    virtual int GetEditedBlockId() const = 0;
    virtual int GetEditedBlockKind() const = 0;
};
