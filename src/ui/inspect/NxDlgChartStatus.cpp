/*
 * Lists the strategy's charts and keeps the visible rows up to date by polling one chart at a
 * time. FillList loads the model, and RefreshPollNames gives a name only to rows in sight, again
 * after scrolling and resizing. Each record goes to ShowChartState, which writes the cells whose
 * text changed, and PollNextChart then names the next visible chart, returning to the top row
 * after the last. Model rows, m_arrPollNames and m_arrPausedAt share one row index, so they must
 * stay the same length and order.
 */
#include "ui/inspect/NxDlgChartStatus.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/NxChart.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/inspect/NxChartStateTexts.h"
#include "ui/inspect/NxChartStatusModel.h"
#include "ui/inspect/NxDlgChartInspect.h"

#include "ui_NxDlgChartStatus.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <map>

namespace {

constexpr const char* kCaption = "View Chart Status";
constexpr NxColorRef kBlack = 0x000000;
// Each mask covers the bits that exclude one another within one column: 0x00F, 0x070 and 0x180.
// The paused-at column has no bits and is compared by text.
constexpr uint32_t kStatusBits = NxChartStatusModel::running | NxChartStatusModel::suspended |
                                 NxChartStatusModel::stopped | NxChartStatusModel::pending;
constexpr uint32_t kModeBits =
    NxChartStatusModel::stepOn | NxChartStatusModel::stepAuto | NxChartStatusModel::stepOff;
constexpr uint32_t kBreakpointBits = NxChartStatusModel::breakOn | NxChartStatusModel::breakOff;

NxTypeMask ChartKind() {
    return NxTypeMask(0, NxTypeMaskWords::kChart, 0, 0, 0);
}

// The row-state bit of a cell's text.
uint32_t StateBitOf(int textId) {
    switch (textId) {
    case 901:
        return NxChartStatusModel::running;
    case 902:
        return NxChartStatusModel::suspended;
    case 900:
        return NxChartStatusModel::stopped;
    case 2502:
        return NxChartStatusModel::pending;
    case 2504:
        return NxChartStatusModel::stepOn;
    case 2503:
        return NxChartStatusModel::stepAuto;
    case 2505:
        return NxChartStatusModel::stepOff;
    case 2506:
        return NxChartStatusModel::breakOn;
    // Break Off is also the fallback, so a new cell text needs a case of its own or it would be
    // taken for 0x100.
    default:
        return NxChartStatusModel::breakOff;
    }
}

// The text of a string-table id, made once.
const QString& CellText(int textId) {
    static std::map<int, QString> texts;
    auto found = texts.find(textId);
    if (found == texts.end())
        found = texts.emplace(textId, NxCodePage::ToQString(NxStrings::Get(textId))).first;
    // The reference stays valid as further texts are added, because inserting into a std::map does
    // not move its elements.
    return found->second;
}

// The window works on no one item: the engine reads the chart it names each turn.
NxChart NoChart() {
    NxChart chart;
    chart.SetId(-1);
    return chart;
}

} // namespace

NxDlgChartStatus* NxDlgChartStatus::Open() {
    if (!IsDebugging())
        return nullptr;
    auto* window = new NxDlgChartStatus();
    window->show();
    return window;
}

NxDlgChartStatus::NxDlgChartStatus()
    : NxLiveInspectDialog(kTemplateId, NoChart(), kPlaceName), m_ui(std::make_unique<Ui::NxDlgChartStatus>()) {
    m_ui->setupUi(this);
    m_InspectMask = ChartKind();
    m_bInspectIsParam = 0;
    m_nInspectedItemId = -1;
    SetInspectName(NxLumenString());
    m_pModel = new NxChartStatusModel(this);
    m_ui->chartList->setModel(m_pModel);
    QHeaderView* header = m_ui->chartList->header();
    header->setStretchLastSection(true);
    // Every column wide enough for its heading and the longest cell text.
    const int cell = fontMetrics().horizontalAdvance(QStringLiteral("Suspended  "));
    for (int column = 0; column < NxChartStatusModel::kColumns; ++column)
        m_ui->chartList->setColumnWidth(column, std::max(header->sectionSizeHint(column), cell));
    WireStandardButtons();
    connect(m_ui->viewButton, &QPushButton::clicked, this, &NxDlgChartStatus::OnView);
    connect(m_ui->chartList, &QAbstractItemView::doubleClicked, this, &NxDlgChartStatus::OnView);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would be to the old one.
    connect(m_ui->chartList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &NxDlgChartStatus::UpdateViewButton);
    connect(m_ui->chartList->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &NxDlgChartStatus::RefreshPollNames);
    // Last, since OnInitDialog fills the model and reads the list's geometry.
    InitDialog();
}

NxDlgChartStatus::~NxDlgChartStatus() = default;

void NxDlgChartStatus::OnInitDialog() {
    NxLiveInspectDialog::OnInitDialog();
    setWindowTitle(QString::fromLatin1(kCaption));
    FillList();
    // Sized here because RefreshPollNames returns early for an empty list and would leave the
    // array untouched.
    m_arrPollNames.assign(static_cast<size_t>(m_pModel->rowCount()), NxLumenString());
    RefreshPollNames();
    m_nPollRow = m_nTopRow;
    if (m_nTopRow < static_cast<int>(m_arrPollNames.size()))
        SetInspectName(m_arrPollNames[static_cast<size_t>(m_nTopRow)]);
    // Until now resizeEvent leaves the poll names alone, as the list may not be filled yet.
    m_bLayoutReady = true;
    RestoreListColumnWidths(kListId, kColumnsName, 0);
    SetScanning(true);
}

void NxDlgChartStatus::OnDestroy() {
    SaveListColumnWidths(kListId, kColumnsName, 0);
    NxLiveInspectDialog::OnDestroy();
}

void NxDlgChartStatus::SetScanning(bool on) {
    NxLiveInspectDialog::SetScanning(on);
    // Written again after the base class has switched, so the title is the same whether scanning
    // or paused.
    setWindowTitle(QString::fromLatin1(kCaption));
}

void NxDlgChartStatus::FillList() {
    m_pModel->Clear();
    if (NxLumenApp* app = NxGetApp()) {
        NxDataDude& db = app->GetDataDude();
        std::unique_ptr<NxLumenItem> chart;
        db.GetFirstItem(chart, ChartKind(), NxScopeStrategy, -1, 0);
        while (chart) {
            m_pModel->AddChart(NxCodePage::ToQString(chart->GetName()));
            // The id is copied first because the next call refills the same pointer. The walk ends
            // when that leaves it empty.
            const int id = chart->GetId();
            db.GetItemAfter(chart, id, ChartKind(), NxScopeStrategy, -1, 0);
        }
    }
    UpdateViewButton();
}

void NxDlgChartStatus::UpdateViewButton() {
    m_ui->viewButton->setEnabled(m_ui->chartList->selectionModel()->hasSelection());
}

void NxDlgChartStatus::resizeEvent(QResizeEvent* event) {
    NxLiveInspectDialog::resizeEvent(event);
    if (m_bLayoutReady && width() > 0)
        RefreshPollNames();
}

void NxDlgChartStatus::RefreshPollNames() {
    m_nRowCount = m_pModel->rowCount();
    if (m_nRowCount == 0)
        return;
    QTreeView* list = m_ui->chartList;
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    // An invalid index means there is no row at that point, and the top row is taken as 0.
    m_nTopRow = top.isValid() ? top.row() : 0;
    // Qt can return -1 for the hint; the lower bound of 1 keeps the division below valid.
    const int rowHeight = std::max(1, list->sizeHintForRow(0));
    m_nRowsPerPage = std::max(0, list->viewport()->height() / rowHeight);
    m_arrPollNames.resize(static_cast<size_t>(m_nRowCount));
    m_arrPausedAt.resize(static_cast<size_t>(m_nRowCount));
    for (int row = 0; row < m_nRowCount; ++row) {
        // The upper end is inclusive to take in a row cut off at the bottom. With top row 10, a
        // viewport of 200 and rows of 20, rows 10 to 20 are in sight: eleven, not ten.
        const bool inSight = row >= m_nTopRow && row <= m_nTopRow + m_nRowsPerPage;
        // The names came from the model through the code page, so they convert back whole.
        m_arrPollNames[static_cast<size_t>(row)] =
            inSight ? NxCodePage::FromQString(m_pModel->Name(row)).value_or(std::string()) : NxLumenString();
    }
}

// ---- Records ----

void NxDlgChartStatus::OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t) {
    // The record brings its own row, because the list may have scrolled and m_nPollRow may have
    // moved since it was requested.
    if (const auto* polled = dynamic_cast<const NxChartStatusPollRecord*>(record.get()))
        ShowChartState(polled->m_nRow, polled->m_nStatus,
                       polled->m_pBlockText ? *polled->m_pBlockText : NxLumenString());
    // Only after ShowChartState, as polled points into the record.
    record.reset();
    PollNextChart();
    FinishRecord();
}

void NxDlgChartStatus::PollNextChart() {
    SetInspectName(NxLumenString());
    const int rows = static_cast<int>(m_arrPollNames.size());
    if (rows == 0)
        return;
    // With top row 4, 3 rows a page and 20 rows, last is 7. After row 6 comes 7; after 7 the loop
    // does not run and polling returns to 4.
    const int last = std::min(m_nTopRow + m_nRowsPerPage, rows - 1);
    int row = m_nPollRow;
    NxLumenString name;
    while (row < last) {
        ++row;
        // Empty names are rows out of sight. After scrolling down from row 0 to row 10 the loop
        // passes over rows 1 to 9 and stops at 10.
        if (row >= 0 && !m_arrPollNames[static_cast<size_t>(row)].empty()) {
            name = m_arrPollNames[static_cast<size_t>(row)];
            break;
        }
    }
    if (name.empty()) {
        row = std::clamp(m_nTopRow, 0, rows - 1);
        name = m_arrPollNames[static_cast<size_t>(row)];
    }
    m_nPollRow = row;
    SetInspectName(name);
}

void NxDlgChartStatus::ShowChartState(int row, uint32_t status, const NxLumenString& pausedAt) {
    using namespace NxChartState;
    // A record for a row that has since scrolled out of sight is dropped; its cells keep their
    // last texts until it is polled again.
    if (row < 0 || row >= static_cast<int>(m_arrPollNames.size()) || m_arrPollNames[static_cast<size_t>(row)].empty())
        return;
    NxLumenApp* app = NxGetApp();
    // The chart by its name, without a copy of it.
    int chartId = -1;
    const NxLumenItem* chart =
        app ? app->GetDataDude().FindNameInScope(m_arrPollNames[static_cast<size_t>(row)], NxScopeStrategy, -1)
            : nullptr;
    // The name lookup is not limited to charts, so the type is tested before the id is used. A
    // chartId of -1 means unknown from here on.
    if (chart && (chart->GetTypeMask().GetWord(1) & NxTypeMaskWords::kChart))
        chartId = chart->GetId();
    // The view repaints the changed cells once, when the events are next handled.
    const uint32_t old = m_pModel->State(row);
    uint32_t state = old;
    // Replaces the column's bit and writes the cell only if that bit was not set before. With old
    // state 0x141 (running, Step Off, Break Off) a suspended record gives 0x142, and only the
    // status cell is written.
    const auto show = [&](int column, const Cell& cell, uint32_t group) {
        const uint32_t bit = StateBitOf(cell.textId);
        state = (state & ~group) | bit;
        if (!(old & bit))
            m_pModel->SetCell(row, column, CellText(cell.textId), cell.colour);
    };
    show(NxChartStatusModel::statusColumn, StatusCell(status), kStatusBits);

    const bool stepping = status & kStepping;
    if (stepping && chartId < 0) {
        // Clearing the mode bits makes the next record with a known chart write the cell again,
        // since no mode text then counts as shown.
        state &= ~kModeBits;
        m_pModel->SetCell(row, NxChartStatusModel::modeColumn, QString::fromLatin1(NxChartStatusModel::kNone),
                          kBlack);
    } else {
        const CChartDoc* window = stepping && app ? app->FindChartDoc(chartId) : nullptr;
        show(NxChartStatusModel::modeColumn, ModeCell(status, window && window->GetAutoStep()), kModeBits);
    }
    show(NxChartStatusModel::breakpointsColumn, BreakpointCell(status), kBreakpointBits);
    if (state != old)
        m_pModel->SetState(row, state);

    QString current = m_pModel->Text(row, NxChartStatusModel::pausedAtColumn);
    if (current.isEmpty())
        current = QStringLiteral(" ");
    QString text = QStringLiteral(" ");
    if (stepping || (status & kSuspended)) {
        if (chartId < 0) {
            text = QString::fromLatin1(NxChartStatusModel::kNone);
        } else if (!pausedAt.empty()) {
            text = DisplayLocation(row, pausedAt);
        } else {
            // A paused chart whose record has no location keeps the text already there instead of
            // blanking the cell.
            text = current;
        }
    }
    // A new row starts with dashes, so the first record of a chart that is not paused replaces
    // them with a space here.
    if (text != current)
        m_pModel->SetCell(row, NxChartStatusModel::pausedAtColumn, text, kBlack);
}

QString NxDlgChartStatus::DisplayLocation(int row, const NxLumenString& location) {
    // A chart paused in one place answers the same text turn after turn: it is turned into
    // display text once.
    PausedAt& last = m_arrPausedAt[static_cast<size_t>(row)];
    // The raw text is compared because that is the form records bring; the formatted one would not
    // show whether the location had changed.
    if (last.raw != location || last.shown.isEmpty()) {
        NxLumenString display = location;
        location.FormatCodeLocation(display);
        last.raw = location;
        last.shown = NxCodePage::ToQString(display);
    }
    return last.shown;
}

// ---- View ----

void NxDlgChartStatus::OnView() {
    const QModelIndexList selected = m_ui->chartList->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // Only the first selected row is opened. A name that cannot be converted back becomes empty,
    // and Open then returns without a window.
    NxDlgChartInspect::Open(
        NxCodePage::FromQString(m_pModel->Name(selected.front().row())).value_or(std::string()));
}
