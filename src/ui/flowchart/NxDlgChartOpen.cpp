/*
 * Lists the strategy's charts that are not open and hands back the names of the ones picked. Each
 * row carries its chart's id as user data; the description shown and the names returned are looked
 * up from that id when they are needed, so a row holds on to no chart object. OnOK and
 * OnDoubleClick both refill m_arrChartNames, the dialog's result, from scratch and then accept.
 */
#include "ui/flowchart/NxDlgChartOpen.h"

#include "charts/NxChart.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "items/NxItemAccess.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui_NxDlgChartOpen.h"

#include <QListWidget>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

constexpr int kPlaceNameString = 700;
const NxTypeMask kChartKind(0, NxTypeMaskWords::kChart, 0, 0, 0);

} // namespace

NxDlgChartOpen::NxDlgChartOpen(QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgChartOpen>()) {
    m_ui->setupUi(this);
    WireStandardButtons();
    connect(m_ui->chartList, &QListWidget::currentRowChanged, this, &NxDlgChartOpen::OnCaretMoved);
    connect(m_ui->chartList, &QListWidget::itemDoubleClicked, this, &NxDlgChartOpen::OnDoubleClick);
}

NxDlgChartOpen::~NxDlgChartOpen() = default;

void NxDlgChartOpen::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    RestoreWindowPosition(NxStrings::Get(kPlaceNameString), false);
    FillChartList();
    m_ui->chartList->setFocus();
    if (m_ui->chartList->count() > 0) {
        m_ui->chartList->setCurrentRow(0);
        m_ui->chartList->item(0)->setSelected(true);
    }
    // With an empty list no row change is signalled, so this call is what clears the description.
    OnCaretMoved();
    // The size it opened with is the least, and its width the only one.
    setMinimumSize(size());
    setMaximumWidth(width());
}

void NxDlgChartOpen::OnDestroy() {
    SaveWindowPosition(NxStrings::Get(kPlaceNameString));
}

void NxDlgChartOpen::FillChartList() {
    m_ui->chartList->clear();
    NxDataDude* database = NxItemAccess::Database();
    if (!database)
        return;
    std::unique_ptr<NxLumenItem> item;
    database->GetFirstItem(item, kChartKind, NxScopeStrategy, -1, /*typeTest=*/0);
    while (item) {
        const auto* chart = dynamic_cast<const NxChart*>(item.get());
        // An item that is not an NxChart has no open flag to test and is listed as well.
        if (!chart || !chart->m_bOpen) {
            auto* entry = new QListWidgetItem(NxCodePage::ToQString(item->GetName()));
            entry->setData(Qt::UserRole, item->GetId());
            m_ui->chartList->addItem(entry);
        }
        // The id is taken first because the next call refills item.
        const int id = item->GetId();
        database->GetItemAfter(item, id, kChartKind, NxScopeStrategy, -1, /*typeTest=*/0);
    }
}

// An empty result stands for a row that does not exist, such as -1, or a chart the lookup no
// longer finds; both callers skip it.
std::string NxDlgChartOpen::ChartNameOf(int row) const {
    const QListWidgetItem* entry = m_ui->chartList->item(row);
    if (!entry)
        return {};
    std::unique_ptr<NxLumenItem> chart =
        NxItemAccess::FindStrategyItem(entry->data(Qt::UserRole).toInt(), kChartKind);
    return chart ? std::string(chart->GetName()) : std::string();
}

// The description is the caret entry's, also while Ctrl deselects it; it is only shown, so its
// length never stops OK.
void NxDlgChartOpen::OnCaretMoved() {
    const QListWidgetItem* entry = m_ui->chartList->currentItem();
    std::unique_ptr<NxLumenItem> chart;
    if (entry)
        chart = NxItemAccess::FindStrategyItem(entry->data(Qt::UserRole).toInt(), kChartKind);
    m_ui->descriptionEdit->setPlainText(chart ? NxCodePage::ToQString(chart->GetDescription()) : QString());
}

// Goes by the current row instead of the selection, so other selected charts are left out; calling
// OnOK here would take them in.
void NxDlgChartOpen::OnDoubleClick() {
    m_arrChartNames.clear();
    const std::string name = ChartNameOf(m_ui->chartList->currentRow());
    if (!name.empty())
        m_arrChartNames.push_back(name);
    QDialog::accept();
}

void NxDlgChartOpen::OnOK() {
    m_arrChartNames.clear();
    std::vector<int> rows;
    for (const QListWidgetItem* entry : m_ui->chartList->selectedItems())
        rows.push_back(m_ui->chartList->row(entry));
    // selectedItems promises no row order: rows 4, 1, 2 become 1, 2, 4 here, which gives the names
    // in list order.
    std::sort(rows.begin(), rows.end());
    for (int row : rows)
        if (std::string name = ChartNameOf(row); !name.empty())
            m_arrChartNames.push_back(std::move(name));
    QDialog::accept();
}
