/*
 * Drives the modal download window from messages. The constructor maps form controls to rows and
 * markers, and OnInitDialog lays out the rows the flags ask for. After that, event() passes each
 * WM_DOWNLOAD_PROGRESS to OnDownloadProgress, which moves a bar, enters a stage, records the final
 * status or closes the window. The user's clicks set atomic flags, and code outside the window
 * learns of them by polling or by the cancel query. The dialog's result code tells how the run
 * ended.
 */
#include "ui/debug/NxDlgDownloadProgress.h"

#include "debugger/link/NxDownloadProgressEvent.h"
#include "ui/controls/NxBusyProgressCtrl.h"
#include "ui/controls/NxStatic.h"
#include "ui/controls/NxStaticTitleBar.h"
#include "ui/controls/NxSysColors.h"
#include "ui_NxDlgDownloadProgress.h"

#include <QFontMetrics>
#include <QHBoxLayout>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

const QString NxDlgDownloadProgress::kArrowMarker = QStringLiteral("\u2192");
const QString NxDlgDownloadProgress::kCheckMarker = QStringLiteral("\u2713");

namespace {

// The order is fixed by use: the first six values index the marks of the table in EnterStage, and
// all seven index m_pMarkers. Moving one means reordering that table too.
enum Marker {
    kStrategyMarker,
    kCreateArchiveMarker,
    kDownloadArchiveMarker,
    kStorageMarker,
    kPendingMarker,
    kMemoryMarker,
    kChangesMarker,
    kMarkerCount
};

// Saturates instead of wrapping, because the message carries 64 bits and the bars take an int:
// 5000000000 becomes 2147483647.
int ClampToInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

NxDlgDownloadProgress::NxDlgDownloadProgress(QWidget* parent, int layoutFlags, int fullDownload,
                                             const std::vector<NxLumenString>& fileNames)
    : NxLumenDialog(kTemplateId, parent), m_nLayoutFlags(layoutFlags), m_bFullDownload(fullDownload),
      m_FileNames(fileNames), m_ui(std::make_unique<Ui::NxDlgDownloadProgress>()) {
    // Must come first: the control pointers copied below exist only once the form is built.
    m_ui->setupUi(this);
    m_pMarkers[kStrategyMarker] = m_ui->strategyMarker;
    m_pMarkers[kCreateArchiveMarker] = m_ui->createArchiveMarker;
    m_pMarkers[kDownloadArchiveMarker] = m_ui->downloadArchiveMarker;
    m_pMarkers[kStorageMarker] = m_ui->storageMarker;
    m_pMarkers[kPendingMarker] = m_ui->pendingMarker;
    m_pMarkers[kMemoryMarker] = m_ui->memoryMarker;
    m_pMarkers[kChangesMarker] = m_ui->changesMarker;

    // A positive flag is tested against the layout flags, 0 ties the row to online changes, and -1
    // matches neither test in BuildLayout. The pending row has no bar, so its two buttons take the
    // bar places.
    m_Rows = {
        {kStrategyRow, m_ui->strategyLabel, m_ui->strategyBar, nullptr, m_pMarkers[kStrategyMarker]},
        {kCreateArchiveRow, m_ui->createArchiveLabel, m_ui->createArchiveBar, nullptr,
         m_pMarkers[kCreateArchiveMarker]},
        {kDownloadArchiveRow, m_ui->downloadArchiveLabel, m_ui->downloadArchiveBar, nullptr,
         m_pMarkers[kDownloadArchiveMarker]},
        {kStorageRow, m_ui->storageLabel, m_ui->storageBar, nullptr, m_pMarkers[kStorageMarker]},
        {kPendingRow, m_ui->pendingLabel, m_ui->switchButton, m_ui->switchAndRunButton,
         m_pMarkers[kPendingMarker]},
        {0, m_ui->memoryLabel, m_ui->memoryText, nullptr, m_pMarkers[kMemoryMarker]},
        {-1, m_ui->changesLabel, m_ui->changesNote, m_ui->changeList, m_pMarkers[kChangesMarker]},
    };

    // Cancel is reject, which cancels while the button can be pressed.
    WireStandardButtons();
    connect(m_ui->switchButton, &QPushButton::clicked, this, [this] { OnSwitch(false); });
    connect(m_ui->switchAndRunButton, &QPushButton::clicked, this, [this] { OnSwitch(true); });
}

NxDlgDownloadProgress::~NxDlgDownloadProgress() = default;

void NxDlgDownloadProgress::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    m_ui->titleBar->SetIconResource(128, 32, false);
    m_ui->titleBar->setMinimumHeight(32);
    QFont markerFont = font();
    markerFont.setPointSize(14);
    for (NxStatic* marker : m_pMarkers) {
        marker->SetFontFace(markerFont.family(), 14, 0, false);
        marker->SetText(QString());
    }
    SetControlText(m_ui->memoryText, "");
    m_ui->changeList->setProperty("checkBoxes", true);
    BuildLayout();
    m_ui->switchButton->setEnabled(m_nStage == kStagePending);
    m_ui->switchAndRunButton->setEnabled(m_nStage == kStagePending);
    // Set last, so that a thread polling IsInitialised sees 1 only after the rows are laid out and
    // the markers cleared.
    m_bInitialised = 1;
}

// Rebuilds the grid from m_Rows. Deleting the layout items leaves the widgets alive, as they
// belong to the dialog, so they can be placed again.
void NxDlgDownloadProgress::BuildLayout() {
    if (!m_bFullDownload) {
        setWindowTitle("Download Online Changes");
        m_ui->titleBar->SetText("Downloading your online changes");
        SetControlText(m_ui->strategyLabel, "Download changes");
    }
    // The form places every row; the rows the flags name are laid out again here, in order.
    while (QLayoutItem* item = m_ui->rowsLayout->takeAt(0))
        delete item;

    // Exactly the strategy row of a full download: its bar alone, without a marker.
    const bool single = m_nLayoutFlags == kStrategyRow && m_bFullDownload;
    int line = 0;
    for (const Row& row : m_Rows) {
        const bool shown =
            row.flag > 0 ? (m_nLayoutFlags & row.flag) != 0 : row.flag == 0 && !m_bFullDownload;
        // Every control is hidden first, since one that has left the layout is still a child of
        // the dialog and would be drawn at its old position.
        for (QWidget* control : {row.label, row.bar, row.bar2, static_cast<QWidget*>(row.marker)})
            if (control)
                control->setVisible(false);
        if (!shown)
            continue;
        m_ui->rowsLayout->addWidget(row.label, line, 0);
        if (row.bar2) {
            auto* buttons = new QHBoxLayout;
            buttons->addWidget(row.bar);
            buttons->addWidget(row.bar2);
            m_ui->rowsLayout->addLayout(buttons, line, 1);
        } else {
            m_ui->rowsLayout->addWidget(row.bar, line, 1);
        }
        row.label->setVisible(true);
        row.bar->setVisible(true);
        if (row.bar2)
            row.bar2->setVisible(true);
        if (!single) {
            m_ui->rowsLayout->addWidget(row.marker, line, 2);
            row.marker->setVisible(true);
        }
        ++line;
    }
    // The fixed size is the layout's: wide enough for the title and bars of a useful length.
    QFont bold = m_ui->titleBar->font();
    // The title is measured in bold, and after its text was chosen above, so the width fits the
    // wording for online changes too.
    bold.setBold(true);
    m_ui->titleBar->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(m_ui->titleBar->text()) + 32 + 24);
    for (QWidget* bar :
         std::initializer_list<QWidget*>{m_ui->strategyBar, m_ui->createArchiveBar, m_ui->downloadArchiveBar,
                                         m_ui->storageBar, m_ui->memoryText})
        bar->setMinimumWidth(200);
}

// The answer is stored in the event, where a sender that waits for delivery can read it. This is
// how the cancel query gets its 99 back.
bool NxDlgDownloadProgress::event(QEvent* event) {
    if (event->type() == static_cast<QEvent::Type>(WM_DOWNLOAD_PROGRESS)) {
        auto* progress = static_cast<NxDownloadProgressEvent*>(event);
        progress->SetResult(OnDownloadProgress(progress->WParam(), progress->LParam(), progress));
        return true;
    }
    return NxLumenDialog::event(event);
}

// Bars are numbered by the stage bit of their step: 1 and 4 have a measurable length, while 2 and
// 8 are busy bars found by BusyBar. Other numbers give null, which the caller must test.
QProgressBar* NxDlgDownloadProgress::PlainBar(int index) const {
    return index == 1 ? m_ui->strategyBar : index == 4 ? m_ui->downloadArchiveBar : nullptr;
}

NxBusyProgressCtrl* NxDlgDownloadProgress::BusyBar(int index) const {
    return index == 2 ? m_ui->createArchiveBar : index == 8 ? m_ui->storageBar : nullptr;
}

// The high 16 bits of wParam are the command and the low 16 its argument. For example, 0x00020004
// with lParam 50 is command 2 for bar 4, which sets the download archive bar to 50. Unknown
// commands and bars are ignored and answer 0.
int NxDlgDownloadProgress::OnDownloadProgress(uint32_t wParam, int64_t lParam,
                                              NxDownloadProgressEvent* event) {
    const int command = static_cast<int>(wParam >> 16);
    const int argument = static_cast<int>(wParam & 0xFFFF);
    // The string of command 11 is the dialog's whatever the argument: taken here, freed on return.
    std::unique_ptr<NxLumenString> text = event ? event->TakeText() : nullptr;
    switch (command) {
    // Commands 1 to 4 set the maximum, set the value, set the step size and advance by one step.
    // Values are clamped because QProgressBar ignores a value outside its range: at 95 of 100 a
    // step of 10 must give 100, not a dropped 105. A bar without a value yet stands below its
    // minimum, so its first step counts from the minimum and gives 10, not 9.
    case 1:
    case 2:
    case 3:
    case 4: {
        QProgressBar* bar = PlainBar(argument);
        if (!bar)
            return 0;
        // Each plain bar keeps its own step. PlainBar has already turned away other numbers, so
        // the second slot can only mean bar 4.
        int& step = m_nStep[argument == 1 ? 0 : 1];
        if (command == 1)
            bar->setRange(0, ClampToInt(lParam));
        else if (command == 2)
            bar->setValue(std::clamp(ClampToInt(lParam), bar->minimum(), bar->maximum()));
        else if (command == 3)
            step = ClampToInt(lParam);
        else
            bar->setValue(
                std::clamp(bar->value() < bar->minimum() ? bar->minimum() + step : bar->value() + step,
                           bar->minimum(), bar->maximum()));
        return 0;
    }
    // Argument 0 closes the window, and a pending cancel decides the result. Argument 1 leaves it
    // open and only records the outcome.
    case 5:
        if (argument == 0)
            done(m_bCancelPending ? kCancelled : kEnded);
        else if (argument == 1) {
            // The low 16 bits are read as a signed number, so 0xFFFF becomes -1. The status is
            // stored before the finished flag, so a thread that sees the flag also reads the right
            // status.
            m_nFinalStatus = static_cast<int16_t>(static_cast<uint16_t>(lParam & 0xFFFF));
            m_bFinished = 1;
        }
        return 0;
    case 6:
        EnterStage(argument);
        return 0;
    // The cancel query: 99 tells the asker to stop, and 0 to go on.
    case 8:
        return argument == 1 && m_bCancelPending ? 99 : 0;
    case 9:
    case 10:
        if (NxBusyProgressCtrl* bar = BusyBar(argument)) {
            if (command == 9)
                bar->Start();
            else
                bar->Stop();
        }
        return 0;
    // Only argument 32 shows the text; with another one it is just freed.
    case 11:
        if (argument == 32 && text)
            SetControlText(m_ui->memoryText, *text);
        return 0;
    default:
        return 0;
    }
}

void NxDlgDownloadProgress::SetMarker(NxStatic* marker, const QString& text) {
    // A finished step's check mark is drawn in the button-shadow colour.
    marker->SetTextColor(ToColorRef(SysColor(marker, text == kCheckMarker ? NxSysColor::ButtonShadow
                                                                          : NxSysColor::ButtonText)),
                         false);
    marker->SetText(text);
}

void NxDlgDownloadProgress::EnterStage(int stage) {
    struct StageMarks {
        int stage;
        // Per marker: 0 empty, 1 arrow, 2 check, 3 unchanged.
        int marks[6];
    };
    // One line per stage, one column per marker. Stage 8 reads 2, 2, 2, 1, 0, 0: three steps
    // checked, the arrow at storage, the rest empty. The 3 keeps the pending marker as it was,
    // whether or not that stage was entered.
    static const StageMarks kStages[] = {
        {kStageStrategy, {1, 0, 0, 0, 0, 0}},
        {kStageCreateArchive, {2, 1, 0, 0, 0, 0}},
        {kStageDownloadArchive, {2, 2, 1, 0, 0, 0}},
        {kStageStorage, {2, 2, 2, 1, 0, 0}},
        {kStagePending, {2, 2, 2, 2, 1, 0}},
        {kStageMemory, {2, 2, 2, 2, 3, 2}},
        {kStageDone, {2, 2, 2, 2, 3, 2}},
    };
    // Recorded before the table is searched, as OnCancel decides by it how to close.
    m_nStage = stage;
    // Storage cannot be interrupted from here: reject tests this same button, so Esc is blocked
    // along with it.
    m_ui->cancelButton->setEnabled(stage != kStageStorage);
    for (const StageMarks& entry : kStages) {
        if (entry.stage != stage)
            continue;
        if (stage == kStageStrategy && m_nLayoutFlags == kStrategyRow)
            break;
        for (int m = 0; m < 6; ++m)
            if (entry.marks[m] != 3)
                SetMarker(m_pMarkers[m], entry.marks[m] == 0   ? QString()
                                         : entry.marks[m] == 1 ? kArrowMarker
                                                               : kCheckMarker);
        if (stage == kStagePending) {
            m_ui->switchButton->setEnabled(true);
            m_ui->switchAndRunButton->setEnabled(true);
        }
        // The button keeps its handler under the new caption; OnCancel sees the stage and answers
        // kContinue.
        if (stage == kStageDone)
            m_ui->cancelButton->setText("Continue");
        break;
    }
    update();
}

// The base class's reject is not called, so with the button disabled the window stays open.
void NxDlgDownloadProgress::reject() {
    // Esc acts as the button while the button can be pressed.
    if (m_ui->cancelButton->isEnabled())
        OnCancel();
}

// Closes at once except in the first stage. There only the flag is set: the query then answers 99,
// and a later command 5 with argument 0 closes the window with kCancelled.
void NxDlgDownloadProgress::OnCancel() {
    m_bCancelPending = 1;
    m_ui->cancelButton->setEnabled(false);
    if (m_nStage == kStageDone)
        done(kContinue);
    else if (m_nStage != kStageStrategy)
        done(kCancelled);
    // In the first stage the transfer under way learns of the cancel and its sequence ends the run.
}

// The flag is set before the window closes, so a polling thread and the caller of the modal run
// learn the same choice. Disabling both buttons rules out a second one.
void NxDlgDownloadProgress::OnSwitch(bool run) {
    (run ? m_bSwitchAndRun : m_bSwitch) = 1;
    m_ui->switchButton->setEnabled(false);
    m_ui->switchAndRunButton->setEnabled(false);
    done(run ? kSwitchAndRun : kSwitch);
}

// Call it from a thread other than the window's: the flag is set when that thread handles command
// 5, which it could not do while sleeping here. The return value tells only whether a cancel is
// pending, 0 if so; the outcome itself is in GetFinalStatus.
int NxDlgDownloadProgress::WaitUntilFinished() {
    while (!m_bFinished)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return m_bCancelPending ? 0 : 1;
}
