#pragma once
// What a block editor shown as a tab asks of the window that holds it (the tabbed chart
// window): its place among the window's children, its own tab, and the removal of that tab when
// the editor closes.

class QWidget;

class NxBlockEditorHost {
public:
    virtual ~NxBlockEditorHost() = default;
    // The widget the editors are children of.
    virtual QWidget& EditorParent() = 0;
    // Adds the editor as a tab labelled from its block and shows it.
    virtual void AddBlockEditorTab(QWidget* editor) = 0;
    // Removes the window's tab; nothing for a window without one.
    virtual void RemoveTab(QWidget* window) = 0;
};
