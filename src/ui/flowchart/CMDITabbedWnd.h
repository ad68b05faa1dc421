#pragma once
// The window of a chart or subroutine document: tabs at the bottom, the first holding the
// flowchart (its view above the chart window bar), further ones the block editors opened from
// it and, while debugging, the flowcharts of called subroutines.
//
// Leaving the block editor tab (index 1) closes the editor; on that tab the window's Close is
// greyed and refused while the debugger has the chart stepping (0x4) or at a breakpoint (0x8).

#include "core/NxLumenString.h"
#include "ui/frame/NxBlockEditorHost.h"
#include "ui/frame/NxBlockEditorWindow.h"
#include "ui/frame/NxMdiFrameBase.h"

#include <QWidget>

#include <string>

class CMainFrame;
class NxFlowchartDocument;
class NxFlowchartWnd;
class NxFlowchartView;
class QTabWidget;

class CMDITabbedWnd : public QWidget, public NxMdiFrameBase, public NxBlockEditorHost {
public:
    static constexpr int kTabWindowId = 43106;
    static constexpr int kFlowchartWindowId = 12346;
    static constexpr int kSubroutineWindowId = 12347;
    static constexpr int kBlockEditorTab = 1;

    CMDITabbedWnd(QMdiArea& area, NxFlowchartDocument& document);
    ~CMDITabbedWnd() override;
    // The chart and subroutine templates' frame: a tabbed window in the main window's document
    // area (the main window's plain frame for any other document).
    static NxFrame* Make(CMainFrame& mainFrame, NxDocument& document);

    // ---- Tab labels ----
    // A block editor's tab: "Action Block - "<name>" - Id #<id>", the condition and script
    // forms likewise, CR LF in the name shown as one blank; the plain kind text when the block
    // was not found.
    static std::string BlockEditorLabel(NxBlockEditorWindow::EditorKind editor, int blockKind,
                                        const NxLumenString* blockName, int blockId);
    static std::string SubroutineLabel(const NxLumenString& name);

    // ---- Tabs (NxBlockEditorHost) ----
    QWidget& EditorParent() override { return *this; }
    // Adds the editor as a tab labelled from its block (found in the document's scope) and
    // shows it; a window that is no block editor gets an empty label.
    void AddBlockEditorTab(QWidget* editor) override;
    // Removes the window's tab; the last remaining tab is shown. Nothing for a window without one.
    void RemoveTab(QWidget* window) override;
    // Closes the tab labelled with the subroutine (a label containing "Subroutine "<name>"")
    // and its window, then shows the tab before it. Nothing when no tab has the label.
    void RemoveSubroutineTab(const NxLumenString& name);

    QTabWidget& GetTabs() const { return *m_pTabs; }
    NxFlowchartWnd& GetFlowchartWnd() const { return *m_pFlowchartWnd; }
    int GetActiveTab() const { return m_nActiveTab; }
    bool IsCloseEnabled() const { return m_bCloseEnabled; }

    // ---- NxFrame ----
    NxView* GetActiveView() const override;
    int AddTab(void* window, const std::string& label) override;
    int CloseTab(const std::string& label) override;
    NxView* AddSubroutineTab(NxDocument& document) override;
    void OnUpdateFrameTitle() override;

    // Enables the window's Close, or greys it on the editor tab while the debugger has the
    // chart stepping or at a breakpoint (also when the debugger reports a new position).
    void UpdateCloseCommand();
    // Destroys the block editor the document holds open and forgets it.
    void CloseBlockEditor();

protected:
    void DetachViews() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnTabChanged(int index);
    void ShowTab(int index);
    NxFlowchartDocument* Document() const;

    QTabWidget* m_pTabs = nullptr;
    NxFlowchartWnd* m_pFlowchartWnd = nullptr;
    NxFlowchartView* m_pView = nullptr;
    int m_nActiveTab = 0;
    bool m_bCloseEnabled = true;
};
