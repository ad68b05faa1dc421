#pragma once
// The frame of the strategy document in the main window's document area: a sub-window holding
// the workspace pane (NxStrategyView). The pane can leave the frame for a dock of the main
// window (on the left, with the stored sizes) and reports its layout there.

#include "core/uihooks/StrategyUiHooks.h"
#include "ui/frame/NxMdiFrameBase.h"

#include <QPointer>
#include <QWidget>

class CMainFrame;
class CStrategyDoc;
class NxDocument;
class NxStrategyView;
class QDockWidget;
class QMainWindow;

class NxStrategyFrame : public QWidget, public NxMdiFrameBase {
public:
    NxStrategyFrame(QMdiArea& area, CStrategyDoc& document);
    ~NxStrategyFrame() override;
    // The strategy template's frame: this frame in the main window's document area for a
    // strategy, the main window's plain frame for any other document.
    static NxFrame* Make(CMainFrame& mainFrame, NxDocument& document);

    NxView* GetActiveView() const override;
    void OnUpdateFrameTitle() override;

    NxStrategyView* GetPane() const { return m_pView; }
    // Moves the pane into a dock on the left of the main window with the layout's sizes.
    void DockPane(QMainWindow& window, const NxPaneLayout& layout);
    // The pane's layout in its dock; false while the pane is in this frame.
    bool GetPaneLayout(NxPaneLayout& layout) const;

protected:
    void DetachViews() override;
    // Hides the frame's window once its pane went to the dock, handing the activation on.
    void HideEmptiedWindow();
    void closeEvent(QCloseEvent* event) override { CloseThroughDocument(*event); }

private:
    NxStrategyView* m_pView; // owned by this frame, or by the dock while docked
    QPointer<QDockWidget> m_pDock;
};
