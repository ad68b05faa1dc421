#pragma once
// "View PID Plot" (template 2805): the trend of one PID loop, a page the PID loop views place
// inside themselves. It draws the loop's input and setpoint on the input axis (the upper 52.5 %
// of the height) and its output on the output axis (the lower 47.5 %) over time, and a marker
// line on the output axis whenever the loop's mode changes. The four buttons drop the commands
// of menu 485: copy, save or print the picture, the data cursor, spans and centring of the
// value axes, and spans of the time axis.
//
// The page talks to no engine: its view hands it each value record (AddValues), asks for a
// break in the traces when the refresh stops (AddBreak) and passes new limits (SetRanges).

#include "items/pid/NxPidLoop.h"
#include "ui/controls/NxLumenDialog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class NxPlotControl;
class QMenu;
class QPrinter;
namespace Ui {
class NxDlgViewPidPlot;
}

class NxDlgViewPidPlot : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 2805;
    static constexpr int kPlotId = 3741;
    static constexpr int kFrameId = 3776;
    static constexpr int kDataButtonId = 3772;
    static constexpr int kInputAxisButtonId = 3773;
    static constexpr int kTimeAxisButtonId = 3774;
    static constexpr int kOutputAxisButtonId = 3775;
    static constexpr size_t kRecordSize = 387;
    // Where the value record keeps what the plot draws.
    static constexpr size_t kOutputOffset = 207;
    static constexpr size_t kModeOffset = 263;
    static constexpr size_t kInputOffset = 279;
    static constexpr size_t kSetpointOffset = 283;
    // The share of the height below the input axis.
    static constexpr double kOutputBandPercent = 47.5;

    // Commands of menu 485.
    enum Command {
        kCopyImage = 486,
        kPrint = 487,
        kTimeResetTracking = 488,
        kTimeSpanFirst = 490, // 1 second ... 60 minutes: 490 to 498
        kInputResetTracking = 521,
        kOutputResetTracking = 522,
        kInputSpanFirst = 523,  // 500 % ... 1 %: 523 to 530
        kOutputSpanFirst = 531, // 500 % ... 1 %: 531 to 538
        kSaveImage = 541,
        kCursor = 542,
        kCenterOnInput = 33129,
        kCenterOnSetpoint = 33130,
        kCenterOnOutput = 33131,
    };
    // The buttons along the bottom (the tabbed view) or at the right (the one-page view).
    enum class ButtonPlace { bottom, right };
    using Record = std::array<uint8_t, kRecordSize>;

    NxDlgViewPidPlot(const NxPidLoop& loop, QWidget* parent, ButtonPlace buttons = ButtonPlace::bottom);
    ~NxDlgViewPidPlot() override;

    // One sample (ignored until the page is ready).
    void AddValues(const Record& record);
    // Breaks the three traces at the present time.
    void AddBreak();
    void SetRanges(float inputLow, float inputHigh, float outputLow, float outputHigh);
    bool IsReady() const { return m_bReady; }

    // Runs a command of menu 485 as its menu item does.
    void OnCommand(int command);
    // The menus of the four buttons: Data, PV/SP Axis, Output Axis, Time Axis.
    QMenu* Menu(int index) const { return m_menus.at(index); }
    NxPlotControl& Plot() const { return *m_pPlot; }
    int InputTrace() const { return m_nInputChannel; }
    int SetpointTrace() const { return m_nSetpointChannel; }
    int OutputTrace() const { return m_nOutputChannel; }
    int InputAxis() const { return m_nInputAxis; }
    int OutputAxis() const { return m_nOutputAxis; }
    // The print dialog (tests answer it): true to print on the printer as set up.
    void SetPrintDialog(std::function<bool(QPrinter&)> dialog) { m_printDialog = std::move(dialog); }

protected:
    void OnInitDialog() override;

private:
    void BuildMenus();
    float LastFloat(size_t offset) const;
    void ViewValueSpan(bool input, double factor);
    void CenterOn(int axis, double value);
    void ResetValueTracking(int axis);
    void SaveImage();
    void PrintImage();

    std::unique_ptr<Ui::NxDlgViewPidPlot> m_ui;
    NxPlotControl* m_pPlot = nullptr;
    std::array<QMenu*, 4> m_menus{};
    NxPidLoop m_Loop;
    Record m_lastRecord{};
    int m_nLastMode = -1;
    bool m_bReady = false;
    bool m_bHasRecord = false;
    int m_nInputChannel = -1;
    int m_nSetpointChannel = -1;
    int m_nOutputChannel = -1;
    int m_nInputAxis = -1;
    int m_nOutputAxis = -1;
    std::function<bool(QPrinter&)> m_printDialog;
};
