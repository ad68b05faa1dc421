#pragma once
// The window that holds a flowchart view above the chart window bar. Its layout puts the view
// over the bar, the bar as high as its form (26 pixels) and as wide as the window; it gives the
// bar the view that receives its zoom requests and passes the shown tab on to the bar.

#include "charts/NxFlowchartWndSeam.h"
#include "ui/flowchart/NxFlowchartViewWidget.h"

#include <QPointer>
#include <QWidget>

class CLumDialogBar;

class NxFlowchartWnd : public QWidget, public NxFlowchartWndSeam {
public:
    static constexpr int kDefaultBarHeight = 26;
    // Commands: a zoom of id - 5200 percent (5200 fits), and the nine places id - 5100.
    static constexpr int kFirstZoomCommand = 5200;
    static constexpr int kLastZoomCommand = 5300;
    static constexpr int kFirstPositionCommand = 5100;
    static constexpr int kLastPositionCommand = 5108;

    explicit NxFlowchartWnd(QWidget* parent = nullptr);
    ~NxFlowchartWnd() override;

    // Hosts the view (made its child; the bar shows its zoom); null hosts none.
    void SetView(NxFlowchartViewWidget* view);
    NxFlowchartViewWidget* GetView() const { return m_pView; }
    CLumDialogBar& GetDialogBar() const { return *m_pDialogBar; }

    // The bar's status fields: shown for 1, hidden otherwise (the index of the tab shown).
    void ShowDebugControls(int show) override;
    // The document's debugging state on the bar.
    void ShowDebugStatus(const NxLumenString& position, uint32_t status,
                         NxFlowchartDocument* document) override;
    void ShowTimeSincePause(float seconds) override;
    void ClearTimeSincePause() override;
    // The status fields belong to Debug mode.
    void OnModeChanged(int mode) override;
    // The zoom and position commands on the hosted view (nothing without one); false for any
    // other command.
    bool OnCommand(int id);
    // The bar's right-hand controls to its right edge.
    void ArrangeBar();
    // The window is complete (its frame made it and hosts the view): the bar's controls go to
    // their places.
    void SetReady();
    bool IsReady() const { return m_bReady != 0; }

    QSize minimumSizeHint() const override;

private:
    class QVBoxLayout* m_pLayout = nullptr;
    CLumDialogBar* m_pDialogBar = nullptr;
    QPointer<NxFlowchartViewWidget> m_pView;
    int m_bReady = 0;
};
