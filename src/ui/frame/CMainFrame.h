#pragma once
// The main window: the document area (tabs at the bottom), the mode toolbar, the status bar
// with the panes of the current mode, the saved placement and toolbar layout, the splash window,
// dropped files, the user tools and the saving of the open documents when it closes.
//
// Commands (toolbar buttons, status-pane clicks, menu items) go to the command handler that the
// application's command table installs (SetCommandHandler); the frame handles its own: the user
// tools, Show/Hide Tool Bars and the developer menu.

#include "application/NxMainFrameSeam.h"
#include "core/NxCommandIds.h"
#include "ui/frame/NxMouseHook.h"
#include "ui/frame/NxUserTools.h"

#include <QMainWindow>

#include <functional>
#include <vector>

class NxCommandActions;
class NxDocument;
class NxToolBar;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

class CMainFrame : public QMainWindow, public NxMainFrameSeam {
    Q_OBJECT
public:
    // The panes' ids: 0 is the message pane. The lock-key panes (CAP, NUM, SCRL) are left out:
    // the toolkit cannot read the state of those keys.
    static constexpr int kPaneVersion = 59146;
    static constexpr int kPaneMode = NxCommandId::kModePane;
    static constexpr int kPaneInfo = 59144;
    static constexpr int kPaneWarning = 59145;
    static constexpr int kPaneError = 59142;
    static constexpr int kPaneController = 33182;
    static constexpr int kPaneControllerStatus = 33183;
    // The command the message panes run: show the control engine's messages.
    static constexpr int kShowEngineMessages = NxCommandId::kEngineMessages;
    static constexpr int kMaxTabWidth = 200;
    static constexpr const char* kTitle = "Zel Control Ondel";
    static constexpr const char* kWorkspaceKey = "Software\\Velkor\\VelkControl\\Workspace\\ver2";
    static constexpr const char* kGeneralKey = "Software\\Velkor\\Zel Control\\General";

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // ---- NxMainFrameSeam ----
    void ShowMainWindow() override;
    void ShowSplash() override;
    void UpdateStatusBarForMode(int mode) override;
    int SetToolbarMode(int mode) override;
    void CloseMainWindow() override;
    bool IsClosed() const override { return m_bClosed; }
    NxFrame* GetActiveDocumentFrame() const override;
    // Shows the menu bar of the state (no strategy, or the strategy's mode) when it changed.
    void OnUpdateFrameMenu() override;

    // ---- Placement ("General") ----
    // The saved normal rectangle (left, top, right, bottom) and maximized flag; 1 when every
    // requested value was read.
    int ReadWindowPlacement(QRect* rect, bool* maximized) const;
    void SaveWindowPlacement();

    // ---- Commands ----
    using CommandHandler = std::function<void(int command)>;
    void SetCommandHandler(CommandHandler handler) { m_commandHandler = std::move(handler); }
    // Runs the command; the menu bar of a new mode or document comes when it returned.
    void RunCommand(int command);
    // The commands as QActions, and the menus built from them.
    NxCommandActions& GetCommands() const { return *m_commands; }
    // The id of the menu bar shown (128, 129, 137 or 165).
    int GetMenuBarId() const { return m_nMenuId; }
    // Asks the toolbar buttons' states (the toolbar's timer does it too).
    void UpdateToolBarButtons();

    // ---- Parts ----
    QMdiArea& GetMdiArea() const { return *m_mdiArea; }
    NxToolBar& GetToolBar() const { return *m_toolBar; }
    // The File menu of the menu bar shown and the user tools menu ("&Customize..." and the tools).
    QMenu& GetFileMenu() const { return *m_fileMenu; }
    QMenu& GetToolsMenu() const { return *m_toolsMenu; }
    // The ids of the status panes shown now, in order (0 first).
    std::vector<int> GetPaneIds() const;
    QLabel* GetPane(int id) const;
    // Forwards the panes of the strategy document (the message panes, the controller and the
    // redundancy-state pane) to its update handlers while a strategy is open, and shows what
    // they answer: a disabled message pane is dark and empty. The frame's timer calls it.
    void UpdateStatusPanes();
    // The plain frame that shows a document in the document area (the templates' frame
    // factory). The strategy and the charts have frames of their own (NxStrategyFrame::Make,
    // CMDITabbedWnd::Make), which come back here for any other document.
    class NxFrame* MakeDocumentFrame(NxDocument& document);
    // Puts a report window into the document area; its document keeps owning it.
    void HostReportFrame(QWidget& frame);

    // ---- Tabs ----
    // The label of a tab of this width: the title, its last three characters replaced by "..."
    // and the text shortened by one while it is wider than the space (the tab less 22 pixels)
    // and at least four characters long.
    static QString FitTabLabel(const QString& title, const QFontMetrics& metrics, int tabWidth);

    // ---- User tools ----
    NxUserTools& GetUserTools() { return m_userTools; }
    // Runs tool i (0 to 8): "Could not execute tool" when it cannot be started.
    void RunUserTool(int index);
    // "&Customize..." (NxCommandId::kUserTools): the user tools dialog; on OK the list is kept in the tools
    // file (an empty list deletes it) and the Tools menu rebuilt.
    void OnCustomizeUserTools();
    // Rebuilds the tool items after "&Customize...".
    void FillToolsMenu();
    void CarryOutCommand(int command);
    // The Customize sheet (Show/Hide Tool Bars): the toolbars page and the command groups.
    void OnShowHideToolBars();
    // The developer menu (window sizes).
    QMenu* MakeDeveloperMenu();

    // Opens the dropped files: more than one shows 2751 first; a chart file first opens the first
    // strategy file of its folder (none: nothing is opened).
    void OpenDroppedFiles(const std::vector<std::string>& paths);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunToolBarCommand(int command);
    void SetPanes(const std::vector<int>& ids);
    // Shows a message pane lit (its word on its colour) or dark (empty).
    static void LightMessagePane(int id, QLabel& pane, bool lit);
    // The recent strategies at their place in the File menu: filled when the menu bar is built
    // and again each time the File menu opens, so a strategy saved or opened since shows.
    void FillRecentFiles(QMenu& menu);
    void RefreshRecentFiles();
    void OpenRecentFile(int index);
    void RelabelTabs();
    // A chart or subroutine window brought forward without taking the focus (from the tree,
    // its tab, the Window menu) activates its view (NxMdiActivatedView) as a click into it would.
    void ActivateViews(QMdiSubWindow* window);
    // A click on a document tab: its window shows (a document window never shown gets its
    // document's first show), in front, maximised while another one is.
    void BringTabToFront(int index);

    QMdiArea* m_mdiArea = nullptr;
    NxToolBar* m_toolBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentPlace = nullptr;      // hidden, in the File menu just above the recent entries
    std::vector<QAction*> m_recentEntries; // of the File menu
    QMenu* m_toolsMenu = nullptr;
    std::vector<std::pair<int, QLabel*>> m_panes;
    QLabel* m_messagePane = nullptr;
    int m_nMode = 0;
    bool m_bClosed = false;
    CommandHandler m_commandHandler;
    NxCommandActions* m_commands = nullptr;
    int m_nMenuId = 0;
    int m_nRunningCommands = 0; // commands on the stack: the menu bar is kept while any runs
    NxUserTools m_userTools;
    NxMouseHook m_mouseHook;
};
