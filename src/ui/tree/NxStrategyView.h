#pragma once
// The view of the strategy document: the workspace pane, holding the strategy tree (above) and
// the search row (a combo box of earlier searches and the Find Next / Find Previous buttons).
// It builds and fills the tree when the strategy opens, searches it (F3, Shift+F3, Enter),
// keeps the main window's caption and receives the debugger's task status (message 1076).

#include "platform/docview/NxView.h"
#include "strategy/NxStrategyViewSeam.h"
#include "ui/tree/NxStrategyTreeControl.h"

#include <QWidget>

#include <memory>
#include <string>

class CStrategyDoc;
class NxFrame;
class QAction;
class QMenu;
class QPoint;
class QModelIndex;

namespace Ui {
class NxStrategyView;
}

// The main window's caption: the title, " - " and the strategy's name, " [DEBUG]" in Debug
// mode and " *" while the strategy is modified.
std::string NxStrategyCaption(const std::string& title, const std::string& strategyName, bool debugMode,
                              bool modified);
// The search history after a search for the text: the text first, once (an entry equal to it
// without regard to case is taken out), at most 22 entries.
std::vector<NxLumenString> NxPushSearchHistory(std::vector<NxLumenString> history, const NxLumenString& text);
// The tooltip of a control or command of the pane: the text of the string with its number, at
// most 79 characters; none for 0 and for a number without a string.
QString NxStrategyPaneTip(int id);

class NxStrategyView : public QWidget, public NxView, public NxStrategyViewSeam {
    Q_OBJECT
public:
    static constexpr int kMaxHistory = 22;
    static constexpr int kTaskStatusMessage = 1076;

    NxStrategyView(CStrategyDoc& document, NxFrame* frame, QWidget* parent = nullptr);
    ~NxStrategyView() override;

    NxStrategyTreeControl& GetTree() { return m_Tree; }
    CStrategyDoc& GetStrategyDocument() const { return m_Document; }

    // ---- NxView ----
    NxFrame* GetParentFrame() const override { return m_pFrame; }
    void OnInitialUpdate() override;
    void OnUpdate(NxView* sender, int64_t hint, const NxRegion* region) override;

    // ---- NxStrategyViewSeam ----
    QObject* GetWindow() override { return this; }
    std::vector<NxLumenString> GetFindHistory() const override;
    void UpdateCaption() override;

    // The document lets the pane go (its frame is going away): the document forgets the tree
    // and the pane, and the task statuses waiting for the pane are freed. Nothing reaches the
    // document afterwards.
    void Detach();

    // The search of the search row: down (Find Next) or up (Find Previous).
    void Search(bool down);
    // The caption the pane gives the main window now.
    std::string Caption() const;

    // The context menu of the tree at a point of its viewport: the node there is selected and
    // its popup made (owned by the pane); null beside the nodes and for a node without a popup.
    QMenu* MakeContextMenu(const QPoint& position);
    // Posts the activation of the selected node (nothing without one); thenFocus runs the focus
    // handling once it has opened (a double click's).
    void PostActivation(bool thenFocus = false);
    // Set by a double click, cleared by a single click and by the focus handling that follows
    // the double click's activation.
    bool WasDoubleClicked() const { return m_bDoubleClicked; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnFindNext() { Search(true); }
    void OnFindPrevious() { Search(false); }
    // F3 and Shift+F3 anywhere in the pane.
    void OnFindKey(bool down);
    // Space in the search field: an underscore at the caret.
    void InsertUnderscore();
    void OnRegenerateReferenceCounts();
    void OnTreeSelection(const QModelIndex& current);
    void OnExpanded(const QModelIndex& index);
    void OnContextMenu(const QPoint& position);
    void OnPopupCommand(QAction* action);
    void OnDoubleClicked(const QModelIndex& index);
    void OnClicked(const QModelIndex& index);
    // The tree got the focus: the inspection window a double click opened in Debug mode gets
    // it instead; every other time the tree lets the last inspection window go.
    void OnTreeFocusGained();
    // Every control of the pane shows the tooltip of its number.
    void SetControlTips();
    // A report window open when the strategy opens comes to the front, where it stands and at
    // its size (the first report when several are open).
    void BringReportForward();

    CStrategyDoc& m_Document;
    NxFrame* m_pFrame;
    std::unique_ptr<Ui::NxStrategyView> m_ui;
    NxStrategyTreeControl m_Tree;
    QAction* m_pFindNext = nullptr;
    QAction* m_pFindPrevious = nullptr;
    std::string m_strCaption;
    bool m_bInitialized = false;
    bool m_bDetached = false;
    bool m_bDoubleClicked = false;
};
