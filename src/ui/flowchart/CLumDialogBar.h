#pragma once
// The bar below a chart or subroutine window's flowchart: the zoom box, the "Shortcuts" link
// (the view's keys and mouse in a balloon) and, while the chart is debugged, four coloured
// status fields: run state, step mode, breakpoints and the last measured time. A mouse release
// over the bar with Ctrl+Shift held reveals a developer line with the raw status word.
//
// The bar is form 132. Its host (the flowchart window) hands it the view that receives the
// zoom requests; without a host or a view those requests do nothing.

#include "core/NxLumenString.h"
#include "platform/gdi/NxColor.h"

#include <QSize>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace Ui {
class CLumDialogBar;
}
class NxFlowchartDocument;
class NxFlowchartWnd;

class CLumDialogBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 132;
    static constexpr int kRunStateField = 1010;
    static constexpr int kStepModeField = 1005;
    static constexpr int kBreakpointField = 1006;
    static constexpr int kTimeField = 1007;
    static constexpr int kShortcutsLink = 1013;
    static constexpr int kZoomBox = 1008;
    static constexpr int kDeveloperLine = 1014;
    // The link's picture: image 2 of bitmap 979 (16 x 16 images, mask colour 0x800080).
    static constexpr int kShortcutsBitmap = 979;
    static constexpr const char* kShortcutsTitle = "Flowchart Tips";
    static const char* const kShortcutsText;

    explicit CLumDialogBar(QWidget* parent = nullptr);
    ~CLumDialogBar() override;

    void SetHost(NxFlowchartWnd* host) { m_pHost = host; }

    // Shows the four status fields for 1 and hides them for any other value; the developer
    // line shows exactly when it has been revealed.
    void ShowStatusFields(int show);
    // Run state, step mode and breakpoints from the status word and the chart's automatic-step
    // flag; a revealed developer line gets the raw word and the text ("N/A" when empty).
    void SetChartStatus(const NxLumenString& text, uint32_t status, const NxFlowchartDocument* chart);
    // The time field: the seconds as "%5.3f Sec.", or empty.
    void SetElapsedTime(float seconds);
    void ClearElapsedTime();
    // The zoom box shows the zoom as "%3d%%".
    void ShowZoom(int percent);
    // The developer line's text, set only when it differs.
    void SetDeveloperText(const NxLumenString& text);
    // After the host sized the bar: the zoom box 3 pixels from the right edge and the link 10
    // pixels left of the zoom box, both at their heights (the form's layout). Nothing before the
    // host is set.
    void RepositionRightControls();
    // The smallest width the host may take: the status fields and the zoom box side by side;
    // the height holds the zoom box. Pixels.
    QSize MinimumTrackingSize() const;
    bool IsDeveloperLineRevealed() const { return m_bDeveloper != 0; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FillZoomList();
    void OnShortcuts();
    void OnZoomChosen(int index);
    void OnZoomEntered();
    void RevealDeveloperLine();
    class NxFlowchartViewWidget* View() const;

    std::unique_ptr<Ui::CLumDialogBar> m_ui;
    NxFlowchartWnd* m_pHost = nullptr;
    int32_t m_bDeveloper = 0;
};
