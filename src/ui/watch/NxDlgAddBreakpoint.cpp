/*
 * Lists the instruction blocks of one chart and turns the chosen row into a breakpoint record that
 * the caller reads after the dialog is accepted. Opening the dialog fills the chart combo from the
 * database and picks a chart; a later chart change closes the window opened for the former chart,
 * stores the new id in a shared static and refills the list. The accepted record takes its chart
 * from that static and its block from the current row, so the static must match the chart whose
 * blocks are listed.
 */
#include "ui/watch/NxDlgAddBreakpoint.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/NxInstructionBlock.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "ui/watch/NxBreakpointRows.h"

#include "ui_NxDlgAddBreakpoint.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

int NxDlgAddBreakpoint::s_nAddBreakpointChartId = -1;

namespace {

constexpr int kBlockIdRole = Qt::UserRole;

// Sorted by the block id as a number in the id column, by text elsewhere.
class BlockRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Comparing numbers puts block 9 before block 10, where a text comparison would put "10"
    // first. A row outside a tree has no sort column and falls back to the id.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 0)
            return data(0, kBlockIdRole).toInt() < other.data(0, kBlockIdRole).toInt();
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

// The slots are kept by reference, not copied, so the caller's array must outlive the dialog.
NxDlgAddBreakpoint::NxDlgAddBreakpoint(const std::array<NxBreakpointRecord, kBreakpointSlots>& breakpoints,
                                       QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgAddBreakpoint>()),
      m_rBreakpoints(breakpoints) {
    m_ui->setupUi(this);
    WireStandardButtons();
    RememberPlace(kPlaceName);
    m_ui->blockList->header()->setSortIndicatorShown(true);
    connect(m_ui->chartCombo, &QComboBox::currentIndexChanged, this, &NxDlgAddBreakpoint::OnChartChanged);
    connect(m_ui->blockList, &QTreeWidget::itemDoubleClicked, this, &NxDlgAddBreakpoint::OnOK);
}

NxDlgAddBreakpoint::~NxDlgAddBreakpoint() = default;

void NxDlgAddBreakpoint::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    RestoreListColumnWidths(kBlockListId, kColumnsName, 0);
    NxLumenApp* app = NxGetApp();
    QComboBox* combo = m_ui->chartCombo;
    // Adding the first chart to an empty combo changes its current index, which would run
    // OnChartChanged before the right chart is chosen. Signals stay blocked until this method
    // returns, and the list is filled once by the direct call below.
    const QSignalBlocker quiet(combo);
    int firstOpen = -1;
    if (app) {
        NxDataDude& db = app->GetDataDude();
        const NxTypeMask charts(0, NxTypeMaskWords::kChart, 0, 0, 0);
        std::unique_ptr<NxLumenItem> chart;
        db.GetFirstItem(chart, charts, NxScopeStrategy, -1, 0);
        while (chart) {
            combo->addItem(NxCodePage::ToQString(chart->GetName()), chart->GetId());
            // The id is read first because the next call receives the same pointer to replace. A
            // null chart ends the walk.
            const int id = chart->GetId();
            db.GetItemAfter(chart, id, charts, NxScopeStrategy, -1, 0);
        }
        // The chart of the first open chart window.
        for (NxDocument* document : app->GetChartTemplate()->GetDocuments())
            if (const auto* open = dynamic_cast<const CChartDoc*>(document)) {
                firstOpen = open->GetId();
                break;
            }
    }
    // findData answers -1 when no chart window is open or its chart is not in the combo; max turns
    // that into 0, the first chart. An empty combo gets index -1 and the static becomes -1, which
    // FillBlockList treats as nothing to list.
    const int shown = std::max(0, combo->findData(firstOpen));
    combo->setCurrentIndex(combo->count() > 0 ? shown : -1);
    s_nAddBreakpointChartId = combo->currentIndex() >= 0 ? combo->currentData().toInt() : -1;
    FillBlockList();
    m_ui->blockList->setSortingEnabled(true);
    m_ui->blockList->sortByColumn(0, Qt::AscendingOrder);
    // FillBlockList chose its first row before this sort, so the top row is chosen again in the
    // sorted order.
    if (QTreeWidgetItem* first = m_ui->blockList->topLevelItem(0))
        m_ui->blockList->setCurrentItem(first);
}

void NxDlgAddBreakpoint::OnDestroy() {
    // After an accept the chart window stays open, and the caller learns from
    // m_bChartOpenedByDialog that it now has to close it.
    if (!m_bAccepted)
        CloseOpenedChart();
    SaveListColumnWidths(kBlockListId, kColumnsName, 0);
}

bool NxDlgAddBreakpoint::IsBlockBreakpoint(int chartId, int blockId) const {
    return std::any_of(m_rBreakpoints.begin(), m_rBreakpoints.end(), [&](const NxBreakpointRecord& record) {
        return record.kind == 1 && record.flowchartId == chartId && record.blockId == blockId;
    });
}

void NxDlgAddBreakpoint::FillBlockList() {
    QTreeWidget* list = m_ui->blockList;
    const bool sorting = list->isSortingEnabled();
    // A sorting tree would place each row as soon as it is created, before its id is set. Sorting
    // is put back after the loop.
    list->setSortingEnabled(false);
    list->clear();
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    const int chartId = s_nAddBreakpointChartId;
    if (!app || chartId < 0)
        return;
    // A chart that already has a window is left unmarked, so CloseOpenedChart will not close a
    // window the user had open before.
    if (!app->FindChartDoc(chartId) && strategy && strategy->OpenChartById(chartId, /*flag=*/1)) {
        m_bChartOpenedByDialog = true;
        m_nOpenedChartId = chartId;
    }
    NxDataDude& db = app->GetDataDude();
    NxDataDude::GraphicCopy graphic;
    db.GetFirstGraphic(graphic, NxScopeChart, chartId);
    for (; graphic; db.GetNextGraphic(graphic, NxScopeChart, chartId)) {
        // A block without an id of its own cannot carry a breakpoint.
        if (!dynamic_cast<const NxInstructionBlock*>(graphic.get()) || graphic->GetId() < 0 ||
            IsBlockBreakpoint(chartId, graphic->GetId()))
            continue;
        auto* row = new BlockRow(list);
        // The id is also stored as a number, because sorting and OnOK read it from this role and
        // not from the displayed text.
        row->setData(0, kBlockIdRole, graphic->GetId());
        row->setText(0, NxCodePage::ToQString(NxFormat("%d", graphic->GetId())));
        row->setText(1, NxCodePage::ToQString(graphic->GetName().JoinLines()));
        row->setText(2, NxCodePage::ToQString(NxBreakpointRows::BlockKindText(*graphic)));
    }
    list->setSortingEnabled(sorting);
    if (QTreeWidgetItem* first = list->topLevelItem(0))
        list->setCurrentItem(first);
}

void NxDlgAddBreakpoint::CloseOpenedChart() {
    if (!m_bChartOpenedByDialog)
        return;
    m_bChartOpenedByDialog = false;
    NxLumenApp* app = NxGetApp();
    // The window is found again by id instead of through a kept pointer, so one that has gone in
    // the meantime is simply skipped.
    if (CChartDoc* chart = app ? app->FindChartDoc(m_nOpenedChartId) : nullptr)
        chart->OnCloseDocument();
    m_nOpenedChartId = -1;
}

void NxDlgAddBreakpoint::OnChartChanged() {
    // This must come before the refill, which may overwrite m_nOpenedChartId with the new chart's
    // id.
    CloseOpenedChart();
    s_nAddBreakpointChartId = m_ui->chartCombo->currentIndex() >= 0 ? m_ui->chartCombo->currentData().toInt() : -1;
    FillBlockList();
}

void NxDlgAddBreakpoint::OnOK() {
    QTreeWidgetItem* row = m_ui->blockList->currentItem();
    if (!row)
        return;
    m_NewBreakpoint = NxBreakpointRecord{1, s_nAddBreakpointChartId, row->data(0, kBlockIdRole).toInt(), -1};
    // Set before the base class ends the dialog, because OnDestroy reads it to decide whether the
    // chart window closes.
    m_bAccepted = true;
    NxLumenDialog::OnOK();
}
