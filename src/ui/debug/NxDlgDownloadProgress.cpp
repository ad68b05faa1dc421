#include "ui/debug/NxDlgDownloadProgress.h"

#include "debugger/link/NxDownloadProgressEvent.h"
#include "ui/controls/NxBusyProgressCtrl.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxStatic.h"
#include "ui/controls/NxStaticTitleBar.h"
#include "ui/controls/NxSysColors.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

const QString NxDlgDownloadProgress::kArrowMarker = QString::fromUtf8("\u2192");
const QString NxDlgDownloadProgress::kCheckMarker = QString::fromUtf8("\u2713");

namespace {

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

template <class T> T* WithId(T* control, int id) {
    control->setProperty(kControlIdProperty, id);
    return control;
}

NxStatic* Label(QWidget* parent, int id, const char* objectName, const QString& text) {
    auto* label = WithId(new NxStatic(text, parent), id);
    label->setObjectName(objectName);
    return label;
}

int ClampToInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

NxDlgDownloadProgress::NxDlgDownloadProgress(QWidget* parent, int layoutFlags, int fullDownload,
                                             const std::vector<NxLumenString>& fileNames)
    : NxLumenDialog(kTemplateId, parent), m_nLayoutFlags(layoutFlags), m_bFullDownload(fullDownload),
      m_FileNames(fileNames) {
    setWindowTitle("Strategy Download");
    setSizeGripEnabled(false);

    m_pTitle = WithId(new NxStaticTitleBar("Downloading your strategy", this), 6021);
    m_pTitle->setObjectName("titleBar");

    m_pStrategyLabel = Label(this, 6013, "strategyLabel", "Download strategy:");
    m_pStrategyBar = WithId(new QProgressBar(this), 6004);
    m_pStrategyBar->setObjectName("strategyBar");
    auto* createLabel = Label(this, 6010, "createArchiveLabel", "Create archive:");
    m_pCreateArchiveBar = WithId(new NxBusyProgressCtrl(this), 6005);
    m_pCreateArchiveBar->setObjectName("createArchiveBar");
    auto* downloadLabel = Label(this, 6011, "downloadArchiveLabel", "Download archive:");
    m_pDownloadArchiveBar = WithId(new QProgressBar(this), 6006);
    m_pDownloadArchiveBar->setObjectName("downloadArchiveBar");
    auto* storageLabel = Label(this, 6012, "storageLabel", "Save to permanent storage:");
    m_pStorageBar = WithId(new NxBusyProgressCtrl(this), 6007);
    m_pStorageBar->setObjectName("storageBar");
    auto* pendingLabel = Label(this, 6014, "pendingLabel", "Pending strategy:");
    m_pSwitch = WithId(new QPushButton("Switch", this), 6008);
    m_pSwitch->setObjectName("switchButton");
    m_pSwitchAndRun = WithId(new QPushButton("Switch && Run", this), 6009);
    m_pSwitchAndRun->setObjectName("switchAndRunButton");
    auto* memoryLabel = Label(this, 6022, "memoryLabel", "Memory remaining:");
    m_pMemoryText = Label(this, 6023, "memoryText", "?? bytes of memory");
    auto* changesLabel = Label(this, 6025, "changesLabel", "Chart changes:");
    auto* changesNote = Label(this, 6026, "changesNote", QString());
    m_pChangeList = WithId(new QListWidget(this), 6028);
    m_pChangeList->setObjectName("changeList");
    m_pLine = WithId(new QFrame(this), 6015);
    m_pLine->setObjectName("buttonLine");
    m_pLine->setFrameShape(QFrame::HLine);
    m_pLine->setFrameShadow(QFrame::Sunken);
    m_pCancel = WithId(new QPushButton("Cancel", this), 2);
    m_pCancel->setObjectName("cancelButton");
    m_pCancel->setAutoDefault(false);
    for (QPushButton* button : {m_pSwitch, m_pSwitchAndRun})
        button->setAutoDefault(false);

    static const int kMarkerIds[kMarkerCount] = {6016, 6017, 6018, 6019, 6020, 6024, 6027};
    static const char* const kMarkerNames[kMarkerCount] = {
        "strategyMarker", "createArchiveMarker", "downloadArchiveMarker", "storageMarker",
        "pendingMarker",  "memoryMarker",        "changesMarker"};
    for (int m = 0; m < kMarkerCount; ++m) {
        m_pMarkers[m] = Label(this, kMarkerIds[m], kMarkerNames[m], QString());
        m_pMarkers[m]->setAlignment(Qt::AlignCenter);
        m_pMarkers[m]->setMinimumWidth(24);
    }

    m_Rows = {
        {kStrategyRow, m_pStrategyLabel, m_pStrategyBar, nullptr, m_pMarkers[kStrategyMarker]},
        {kCreateArchiveRow, createLabel, m_pCreateArchiveBar, nullptr, m_pMarkers[kCreateArchiveMarker]},
        {kDownloadArchiveRow, downloadLabel, m_pDownloadArchiveBar, nullptr,
         m_pMarkers[kDownloadArchiveMarker]},
        {kStorageRow, storageLabel, m_pStorageBar, nullptr, m_pMarkers[kStorageMarker]},
        {kPendingRow, pendingLabel, m_pSwitch, m_pSwitchAndRun, m_pMarkers[kPendingMarker]},
        {0, memoryLabel, m_pMemoryText, nullptr, m_pMarkers[kMemoryMarker]},
        {-1, changesLabel, changesNote, m_pChangeList, m_pMarkers[kChangesMarker]},
    };

    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pSwitch, &QPushButton::clicked, this, [this] { OnSwitch(false); });
    connect(m_pSwitchAndRun, &QPushButton::clicked, this, [this] { OnSwitch(true); });
}

NxDlgDownloadProgress::~NxDlgDownloadProgress() = default;

void NxDlgDownloadProgress::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    m_pTitle->SetIconResource(128, 32, false);
    m_pTitle->setMinimumHeight(32);
    QFont markerFont = font();
    markerFont.setPointSize(14);
    for (NxStatic* marker : m_pMarkers) {
        marker->SetFontFace(markerFont.family(), 14, 0, false);
        marker->SetText(QString());
    }
    SetControlText(m_pMemoryText, "");
    m_pChangeList->setProperty("checkBoxes", true);
    BuildLayout();
    m_pSwitch->setEnabled(m_nStage == kStagePending);
    m_pSwitchAndRun->setEnabled(m_nStage == kStagePending);
    m_bInitialised = 1;
}

void NxDlgDownloadProgress::BuildLayout() {
    if (!m_bFullDownload) {
        setWindowTitle("Download Online Changes");
        m_pTitle->SetText("Downloading your online changes");
        SetControlText(m_pStrategyLabel, "Download changes");
    }
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(m_pTitle);
    m_pRows = new QGridLayout;
    m_pRows->setHorizontalSpacing(8);
    m_pRows->setColumnStretch(1, 1);
    outer->addLayout(m_pRows);

    // Exactly the strategy row of a full download: its bar alone, without a marker.
    const bool single = m_nLayoutFlags == kStrategyRow && m_bFullDownload;
    int line = 0;
    for (const Row& row : m_Rows) {
        const bool shown =
            row.flag > 0 ? (m_nLayoutFlags & row.flag) != 0 : row.flag == 0 && !m_bFullDownload;
        for (QWidget* control : {row.label, row.bar, row.bar2, static_cast<QWidget*>(row.marker)})
            if (control)
                control->setVisible(false);
        if (!shown)
            continue;
        m_pRows->addWidget(row.label, line, 0);
        if (row.bar2) {
            auto* buttons = new QHBoxLayout;
            buttons->addWidget(row.bar);
            buttons->addWidget(row.bar2);
            m_pRows->addLayout(buttons, line, 1);
        } else {
            m_pRows->addWidget(row.bar, line, 1);
        }
        row.label->setVisible(true);
        row.bar->setVisible(true);
        if (row.bar2)
            row.bar2->setVisible(true);
        if (!single) {
            m_pRows->addWidget(row.marker, line, 2);
            row.marker->setVisible(true);
        }
        ++line;
    }
    outer->addStretch(1);
    outer->addWidget(m_pLine);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_pCancel);
    outer->addLayout(buttonRow);
    // The fixed size is the layout's: wide enough for the title and bars of a useful length.
    QFont bold = m_pTitle->font();
    bold.setBold(true);
    m_pTitle->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(m_pTitle->text()) + 32 + 24);
    for (QWidget* bar :
         {static_cast<QWidget*>(m_pStrategyBar), static_cast<QWidget*>(m_pCreateArchiveBar),
          static_cast<QWidget*>(m_pDownloadArchiveBar), static_cast<QWidget*>(m_pStorageBar), m_pMemoryText})
        bar->setMinimumWidth(200);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool NxDlgDownloadProgress::event(QEvent* event) {
    if (event->type() == static_cast<QEvent::Type>(WM_DOWNLOAD_PROGRESS)) {
        auto* progress = static_cast<NxDownloadProgressEvent*>(event);
        progress->SetResult(OnDownloadProgress(progress->WParam(), progress->LParam(), progress));
        return true;
    }
    return NxLumenDialog::event(event);
}

QProgressBar* NxDlgDownloadProgress::PlainBar(int index) const {
    return index == 1 ? m_pStrategyBar : index == 4 ? m_pDownloadArchiveBar : nullptr;
}

NxBusyProgressCtrl* NxDlgDownloadProgress::BusyBar(int index) const {
    return index == 2 ? m_pCreateArchiveBar : index == 8 ? m_pStorageBar : nullptr;
}

int NxDlgDownloadProgress::OnDownloadProgress(uint32_t wParam, int64_t lParam,
                                              NxDownloadProgressEvent* event) {
    const int command = static_cast<int>(wParam >> 16);
    const int argument = static_cast<int>(wParam & 0xFFFF);
    // The string of command 11 is the dialog's whatever the argument: taken here, freed on return.
    std::unique_ptr<NxLumenString> text = event ? event->TakeText() : nullptr;
    switch (command) {
    case 1:
    case 2:
    case 3:
    case 4: {
        QProgressBar* bar = PlainBar(argument);
        if (!bar)
            return 0;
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
    case 5:
        if (argument == 0)
            done(m_bCancelPending ? kCancelled : kEnded);
        else if (argument == 1) {
            m_nFinalStatus = static_cast<int16_t>(static_cast<uint16_t>(lParam & 0xFFFF));
            m_bFinished = 1;
        }
        return 0;
    case 6:
        EnterStage(argument);
        return 0;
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
    case 11:
        if (argument == 32 && text)
            SetControlText(m_pMemoryText, *text);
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
    static const StageMarks kStages[] = {
        {kStageStrategy, {1, 0, 0, 0, 0, 0}},
        {kStageCreateArchive, {2, 1, 0, 0, 0, 0}},
        {kStageDownloadArchive, {2, 2, 1, 0, 0, 0}},
        {kStageStorage, {2, 2, 2, 1, 0, 0}},
        {kStagePending, {2, 2, 2, 2, 1, 0}},
        {kStageMemory, {2, 2, 2, 2, 3, 2}},
        {kStageDone, {2, 2, 2, 2, 3, 2}},
    };
    m_nStage = stage;
    m_pCancel->setEnabled(stage != kStageStorage);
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
            m_pSwitch->setEnabled(true);
            m_pSwitchAndRun->setEnabled(true);
        }
        if (stage == kStageDone)
            m_pCancel->setText("Continue");
        break;
    }
    update();
    QCoreApplication::processEvents();
}

void NxDlgDownloadProgress::reject() {
    // Esc acts as the button while the button can be pressed.
    if (m_pCancel->isEnabled())
        OnCancel();
}

void NxDlgDownloadProgress::OnCancel() {
    m_bCancelPending = 1;
    m_pCancel->setEnabled(false);
    if (m_nStage == kStageDone)
        done(kContinue);
    else if (m_nStage != kStageStrategy)
        done(kCancelled);
    // In the first stage the transfer under way learns of the cancel and its sequence ends the run.
}

void NxDlgDownloadProgress::OnSwitch(bool run) {
    (run ? m_bSwitchAndRun : m_bSwitch) = 1;
    m_pSwitch->setEnabled(false);
    m_pSwitchAndRun->setEnabled(false);
    done(run ? kSwitchAndRun : kSwitch);
}

int NxDlgDownloadProgress::WaitUntilFinished() {
    while (!m_bFinished)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return m_bCancelPending ? 0 : 1;
}
