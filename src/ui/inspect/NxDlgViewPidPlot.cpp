/*
 * Plots a loop's input, setpoint and output against time, with menus for the axes, the cursor,
 * saving and printing. OnInitDialog creates the axes and traces and keeps their indices; until it
 * has finished, samples, breaks and commands are ignored. AddValues takes a raw record, adds its
 * points and stores it, so that the menu commands can later centre an axis on the newest values.
 * The page holds its own copy of the loop, whose limits SetRanges replaces and the percentage
 * spans are worked out from.
 */
#include "ui/inspect/NxDlgViewPidPlot.h"

#include "application/NxLumenApp.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/NxFileName.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxButtonXP.h"
#include "ui/controls/NxPlotControl.h"

#include "ui_NxDlgViewPidPlot.h"

#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>
#include <cstring>

namespace {

// The largest magnitude a valid value may have; NaN and the infinities are invalid too.
constexpr double kValidLimit = 3.402823e38;

// Both comparisons are false for NaN, which needs no test of its own. The limit lies just below
// the largest float, so FLT_MAX itself is rejected as well.
bool IsValid(double value) {
    return value >= -kValidLimit && value <= kValidLimit;
}

// COLORREF texts read as red, green and blue.
QColor FromColorRef(uint32_t colorRef) {
    // The low byte is red: 0x0000E0 gives red 224, and 0xE0E000 gives green 224 with blue 224, a
    // cyan.
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

// The factor multiplies the loop's configured range, not the span shown at the moment, so choosing
// the same entry twice does not zoom further.
struct SpanCommand {
    const char* text;
    double factor;
};
// An entry's position is its command's offset from kInputSpanFirst or kOutputSpanFirst. BuildMenus
// and OnCommand both count 8 entries, so a change of length has to be made there too.
constexpr SpanCommand kValueSpans[] = {
    {"View 500% Span", 5.0}, {"View 200% Span", 2.0}, {"View 100% Span", 1.0}, {"View 50% Span", 0.5},
    {"View 25% Span", 0.25}, {"View 10% Span", 0.1},  {"View 5% Span", 0.05},  {"View 1% Span", 0.01},
};
struct TimeSpanCommand {
    const char* text;
    double days;
};
// Found by position from kTimeSpanFirst in the same way, with 9 entries counted in BuildMenus and
// OnCommand.
constexpr TimeSpanCommand kTimeSpans[] = {
    {"View 1 Second Span", NxPlotControl::kSecond},
    {"View 10 Second Span", 10 * NxPlotControl::kSecond},
    {"View 1 Minute Span", NxPlotControl::kMinute},
    {"View 3 Minute Span", 3 * NxPlotControl::kMinute},
    {"View 5 Minute Span", 5 * NxPlotControl::kMinute},
    {"View 10 Minute Span", 10 * NxPlotControl::kMinute},
    {"View 20 Minute Span", 20 * NxPlotControl::kMinute},
    {"View 30 Minute Span", 30 * NxPlotControl::kMinute},
    {"View 60 Minute Span", 60 * NxPlotControl::kMinute},
};

} // namespace

NxDlgViewPidPlot::NxDlgViewPidPlot(const NxPidLoop& loop, QWidget* parent, ButtonPlace buttons)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgViewPidPlot>()), m_Loop(loop) {
    m_ui->setupUi(this);
    // A page inside its view, not a window of its own.
    setWindowFlags(Qt::Widget);
    // With the buttons below the plot they run in a row, so the spacer has to stretch sideways
    // instead of downwards.
    if (buttons == ButtonPlace::bottom) {
        m_ui->pageLayout->setDirection(QBoxLayout::TopToBottom);
        m_ui->buttonLayout->setDirection(QBoxLayout::LeftToRight);
        m_ui->buttonSpacer->changeSize(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    }
    // The plot must exist before InitDialog, because OnInitDialog dereferences it to add the axes
    // and traces.
    m_pPlot = new NxPlotControl(m_ui->plotFrame);
    m_pPlot->setObjectName(QStringLiteral("Plot"));
    m_pPlot->setProperty("controlId", kPlotId);
    m_ui->frameLayout->addWidget(m_pPlot);
    InitDialog();
}

NxDlgViewPidPlot::~NxDlgViewPidPlot() = default;

void NxDlgViewPidPlot::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    NxPlotControl& plot = *m_pPlot;
    plot.SetTitle(QStringLiteral("PID Plot"));
    plot.SetTimeAxis(QStringLiteral("X-Axis 1"), 3 * NxPlotControl::kMinute);
    plot.SetTimeFormat(QStringLiteral("hh:mm:ss.z"));
    // The two value axes share the height: the output takes the band from 0 to kOutputBandPercent
    // and the input the rest up to 100. The span is computed in double, since limits of -3e38 and
    // 3e38 differ by 6e38, which a float cannot hold.
    m_nOutputAxis = plot.AddValueAxis(QStringLiteral("Output Axis"), m_Loop.m_fOutputLowerLimit,
                                      double(m_Loop.m_fOutputUpperLimit) - m_Loop.m_fOutputLowerLimit, 0,
                                      kOutputBandPercent);
    m_nInputAxis = plot.AddValueAxis(QStringLiteral("Input Axis"), m_Loop.m_fInputLowerLimit,
                                     double(m_Loop.m_fInputUpperLimit) - m_Loop.m_fInputLowerLimit,
                                     kOutputBandPercent, 100);
    m_nInputChannel =
        plot.AddTrace(QStringLiteral("Input"), m_nInputAxis, FromColorRef(0x0000E0), FromColorRef(0x3030FF));
    // The setpoint uses the input's axis, so the distance between the two traces is the control
    // error at the scale shown.
    m_nSetpointChannel = plot.AddTrace(QStringLiteral("Setpoint"), m_nInputAxis, FromColorRef(0x00E0E0),
                                       FromColorRef(0x60FFFF));
    m_nOutputChannel = plot.AddTrace(QStringLiteral("Output"), m_nOutputAxis, FromColorRef(0xE0E000),
                                     FromColorRef(0xFFFF60));
    plot.SetCursor(m_nInputChannel, Qt::white, QStringLiteral("Delta X"), QStringLiteral("Delta Y"));
    BuildMenus();
    // Set last, because the axis and channel indices used by the guarded methods are valid only
    // from here on.
    m_bReady = true;
}

void NxDlgViewPidPlot::BuildMenus() {
    auto add = [this](QMenu* menu, const QString& text, int command) {
        QAction* action = menu->addAction(text);
        // The command is also stored in the action, which is how OnCommand finds the cursor entry
        // again to set its tick.
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        return action;
    };
    auto* data = new QMenu(QStringLiteral("Data"), this);
    add(data, QStringLiteral("Cursor"), kCursor)->setCheckable(true);
    add(data, QStringLiteral("Save Image..."), kSaveImage);
    add(data, QStringLiteral("Copy Image"), kCopyImage);
    add(data, QStringLiteral("Print..."), kPrint);

    auto* input = new QMenu(QStringLiteral("PV/SP Axis"), this);
    add(input, QStringLiteral("Reset Scale Tracking"), kInputResetTracking);
    input->addSeparator();
    for (int index = 0; index < 8; ++index)
        add(input, QString::fromLatin1(kValueSpans[index].text), kInputSpanFirst + index);
    input->addSeparator();
    add(input, QStringLiteral("Center on Input"), kCenterOnInput);
    add(input, QStringLiteral("Center on Setpoint"), kCenterOnSetpoint);

    auto* output = new QMenu(QStringLiteral("Output Axis"), this);
    add(output, QStringLiteral("Reset Scale Tracking"), kOutputResetTracking);
    output->addSeparator();
    for (int index = 0; index < 8; ++index)
        add(output, QString::fromLatin1(kValueSpans[index].text), kOutputSpanFirst + index);
    output->addSeparator();
    add(output, QStringLiteral("Center on Output"), kCenterOnOutput);

    auto* time = new QMenu(QStringLiteral("Time Axis"), this);
    add(time, QStringLiteral("Reset Scale Tracking"), kTimeResetTracking);
    time->addSeparator();
    for (int index = 0; index < 9; ++index)
        add(time, QString::fromLatin1(kTimeSpans[index].text), kTimeSpanFirst + index);

    // The Data menu must stay first: OnCommand looks for the cursor entry in m_menus[0].
    m_menus = {data, input, output, time};
    m_ui->dataButton->SetArrowIcon(data, /*dropBelow=*/true);
    m_ui->inputAxisButton->SetArrowIcon(input, true);
    m_ui->outputAxisButton->SetArrowIcon(output, true);
    m_ui->timeAxisButton->SetArrowIcon(time, true);
    // Room for the text beside the arrow.
    for (QPushButton* button :
         {static_cast<QPushButton*>(m_ui->dataButton), static_cast<QPushButton*>(m_ui->inputAxisButton),
          static_cast<QPushButton*>(m_ui->outputAxisButton), static_cast<QPushButton*>(m_ui->timeAxisButton)})
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 40);
}

// ---- Samples ----

float NxDlgViewPidPlot::LastFloat(size_t offset) const {
    // Copied bytewise, as an offset in the raw record need not be aligned for a float.
    float value = 0;
    std::memcpy(&value, m_lastRecord.data() + offset, sizeof value);
    return value;
}

void NxDlgViewPidPlot::AddValues(const Record& record) {
    if (!m_bReady)
        return;
    // Stored even when some values are invalid; ViewValueSpan therefore tests them again before it
    // centres on them.
    m_lastRecord = record;
    m_bHasRecord = true;
    const float input = LastFloat(kInputOffset);
    const float setpoint = LastFloat(kSetpointOffset);
    const float output = LastFloat(kOutputOffset);
    int32_t mode = 0;
    std::memcpy(&mode, record.data() + kModeOffset, sizeof mode);

    // The input always takes a point (empty when invalid), so the three traces share its time.
    const double time = m_pPlot->AddPointNow(m_nInputChannel, input,
                                             IsValid(input) ? NxPlotControl::PointFlag::normal
                                                            : NxPlotControl::PointFlag::empty);
    // An invalid setpoint or output adds no point at this time, unlike the input, which supplies
    // the time for the others.
    if (IsValid(setpoint))
        m_pPlot->AddPoint(m_nSetpointChannel, time, setpoint);
    if (IsValid(output))
        m_pPlot->AddPoint(m_nOutputChannel, time, output);
    // A line is drawn only when the mode differs from the last one seen, so a steady mode does not
    // fill the plot with markers. AddBreak leaves m_nLastMode alone, so the same mode after a
    // break draws no new line.
    if (mode != m_nLastMode) {
        // Green for mode 0, yellow for mode 1; others in the plot's own colour.
        const QColor colour = mode == 0   ? FromColorRef(0x00FF00)
                              : mode == 1 ? FromColorRef(0x00FFFF)
                                          : QColor(Qt::gray);
        m_pPlot->AddMarkerLine(m_nOutputAxis, time, colour);
        m_nLastMode = mode;
    }
}

void NxDlgViewPidPlot::AddBreak() {
    if (!m_bReady)
        return;
    using Flag = NxPlotControl::PointFlag;
    // All three traces get their gap at one shared time. The lower limits are merely values within
    // each axis's range, not measurements.
    const double time = m_pPlot->AddPointNow(m_nInputChannel, m_Loop.m_fInputLowerLimit, Flag::gap);
    m_pPlot->AddPoint(m_nSetpointChannel, time, m_Loop.m_fInputLowerLimit, Flag::gap);
    m_pPlot->AddPoint(m_nOutputChannel, time, m_Loop.m_fOutputLowerLimit, Flag::gap);
}

void NxDlgViewPidPlot::SetRanges(float inputLow, float inputHigh, float outputLow, float outputHigh) {
    // The limits are stored even before the plot is ready, since OnInitDialog builds the axes from
    // them. Later percentage spans follow them too: after a change from 0..100 to 50..250, the 50%
    // entry shows 100 units instead of 50.
    m_Loop.m_fInputLowerLimit = inputLow;
    m_Loop.m_fInputUpperLimit = inputHigh;
    m_Loop.m_fOutputLowerLimit = outputLow;
    m_Loop.m_fOutputUpperLimit = outputHigh;
    if (!m_bReady)
        return;
    m_pPlot->SetAxisRange(m_nInputAxis, inputLow, double(inputHigh) - inputLow);
    m_pPlot->SetAxisRange(m_nOutputAxis, outputLow, double(outputHigh) - outputLow);
}

// ---- Commands ----

void NxDlgViewPidPlot::OnCommand(int command) {
    if (!m_bReady)
        return;
    NxPlotControl& plot = *m_pPlot;
    // The three blocks of span commands are handled by range, and the offset within the block is
    // the table index: kInputSpanFirst + 3 picks factor 0.5. The blocks must not overlap each
    // other or the single commands below.
    if (command >= kInputSpanFirst && command < kInputSpanFirst + 8) {
        ViewValueSpan(true, kValueSpans[command - kInputSpanFirst].factor);
        return;
    }
    if (command >= kOutputSpanFirst && command < kOutputSpanFirst + 8) {
        ViewValueSpan(false, kValueSpans[command - kOutputSpanFirst].factor);
        return;
    }
    if (command >= kTimeSpanFirst && command < kTimeSpanFirst + 9) {
        plot.SetTimeSpan(kTimeSpans[command - kTimeSpanFirst].days);
        return;
    }
    switch (command) {
    case kCursor: {
        // The plot's own state decides, not the tick, which Qt has already toggled when the
        // command comes from the menu. The tick is then set to match.
        const bool show = !plot.IsCursorVisible();
        plot.SetCursorVisible(show);
        for (QAction* action : m_menus[0]->actions())
            if (action->data().toInt() == kCursor)
                action->setChecked(show);
        break;
    }
    case kSaveImage:
        SaveImage();
        break;
    case kCopyImage:
        plot.CopyImage();
        break;
    case kPrint:
        PrintImage();
        break;
    case kInputResetTracking:
        ResetValueTracking(m_nInputAxis);
        break;
    case kOutputResetTracking:
        ResetValueTracking(m_nOutputAxis);
        break;
    case kTimeResetTracking:
        // Unlike the value axes, the time axis does not get its present range written back.
        plot.SetTimeTracking(true);
        break;
    case kCenterOnInput:
        CenterOn(m_nInputAxis, LastFloat(kInputOffset));
        break;
    case kCenterOnSetpoint:
        CenterOn(m_nInputAxis, LastFloat(kSetpointOffset));
        break;
    case kCenterOnOutput:
        CenterOn(m_nOutputAxis, LastFloat(kOutputOffset));
        break;
    default:
        break;
    }
}

void NxDlgViewPidPlot::ResetValueTracking(int axis) {
    // Tracking comes back on without moving what is shown now.
    const double min = m_pPlot->AxisMin(axis);
    // Both values are read before tracking is switched on, so that what is written back is the
    // range the user was looking at.
    const double span = m_pPlot->AxisSpan(axis);
    m_pPlot->SetAxisTracking(axis, true);
    m_pPlot->SetAxisRange(axis, min, span);
}

// Shows a share of the configured range, centred on the last input or output. With input limits 0
// and 200, factor 0.25 and a last input of 120, the span is 50 and the axis runs from 95 to 145.
void NxDlgViewPidPlot::ViewValueSpan(bool input, double factor) {
    const int axis = input ? m_nInputAxis : m_nOutputAxis;
    m_pPlot->SetAxisTracking(axis, false);
    const double range = input ? double(m_Loop.m_fInputUpperLimit) - m_Loop.m_fInputLowerLimit
                               : double(m_Loop.m_fOutputUpperLimit) - m_Loop.m_fOutputLowerLimit;
    const double span = range * factor;
    // Without a usable record the bottom of the axis stays where it is and only the span changes.
    double min = m_pPlot->AxisMin(axis);
    if (input) {
        const float last = LastFloat(kInputOffset);
        // The input axis is centred only when the setpoint is valid too, although the centre is
        // the input alone.
        if (m_bHasRecord && IsValid(last) && IsValid(LastFloat(kSetpointOffset)))
            min = last - span / 2;
    } else {
        const float last = LastFloat(kOutputOffset);
        if (m_bHasRecord && IsValid(last))
            min = last - span / 2;
    }
    m_pPlot->SetAxisRange(axis, min, span);
}

// Keeps the span and moves the axis: a span of 50 centred on 120 starts at 95. Tracking goes off
// first, as the user has now chosen the position.
void NxDlgViewPidPlot::CenterOn(int axis, double value) {
    m_pPlot->SetAxisTracking(axis, false);
    m_pPlot->SetAxisMin(axis, value - m_pPlot->AxisSpan(axis) / 2);
}

void NxDlgViewPidPlot::SaveImage() {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    FileDialogRequest request;
    request.title = "Save Image";
    request.filter = "PNG Image (*.png)|*.png||";
    request.defaultExtension = "png";
    request.options = FileDialogRequest::overwritePrompt;
    const std::string path = app->GetFileDialogService().GetSaveFileName(request);
    // An empty path means no file was chosen, so nothing is written and no message appears.
    if (path.empty())
        return;
    // A folder the user cannot write, or a suffix that names no image format, writes nothing.
    if (!m_pPlot->SaveImage(NxFileName(path).ToNativePath()))
        NxMessageBox(NxFormat("The image could not be saved to %s.", path.c_str()),
                     MB_OK | MB_ICONEXCLAMATION);
}

void NxDlgViewPidPlot::PrintImage() {
    QPrinter printer(QPrinter::HighResolution);
    bool accepted = false;
    // A handler in m_printDialog takes the place of the system's print dialog; it gets the printer
    // to set up and returns whether to go on.
    if (m_printDialog) {
        accepted = m_printDialog(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // Cancelling is not an error: Print is not called then, and the message appears only when an
    // accepted print fails.
    if (accepted && !m_pPlot->Print(printer))
        NxMessageBox("The plot could not be printed.", MB_OK | MB_ICONEXCLAMATION);
}
