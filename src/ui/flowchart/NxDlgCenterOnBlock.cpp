/*
 * Lets the user choose a block of one scope, either from a sorted list or by typing its id.
 * Opening the dialog sets up the columns, restores the saved layout, fills the list from the
 * database and preselects the first row. Picking a row only copies its id into the edit field, and
 * OnOK reads that field alone, so typed and clicked choices take the same path into m_nBlockId.
 */
#include "ui/flowchart/NxDlgCenterOnBlock.h"

#include "application/NxLumenApp.h"
#include "database/NxDataDude.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxAscii.h"
#include "platform/text/NxCodePage.h"
#include "ui/blocks/NxBlockListRows.h"
#include "ui_NxDlgCenterOnBlock.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include <cctype>
#include <string>

namespace {

constexpr int kIdTitle = 3030;
constexpr int kNameTitle = 132;
constexpr int kTypeTitle = 139;

// The leading decimal number of the text (blanks skipped, an optional sign); 0 without one.
int LeadingNumber(const std::string& text) {
    size_t at = 0;
    // The cast matters: std::isspace and std::isdigit are undefined for negative char values,
    // which bytes above 127 can be.
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    long long value = 0;
    // The bound keeps the result inside an int: the last value let through is 99999999, which one
    // more digit turns into at most 999999999. So "1234567890" stops at 123456789, and "12ab"
    // gives 12.
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value < 100000000; ++at)
        value = value * 10 + (text[at] - '0');
    return static_cast<int>(negative ? -value : value);
}

} // namespace

NxDlgCenterOnBlock::NxDlgCenterOnBlock(QWidget* parent, int scopeKind, int scopeId)
    : NxLumenDialog(kTemplateId, parent), m_nScopeKind(scopeKind), m_nScopeId(scopeId),
      m_ui(std::make_unique<Ui::NxDlgCenterOnBlock>()) {
    m_ui->setupUi(this);
    WireStandardButtons();
    m_ui->blockList->SetCompare(
        [this](qintptr first, qintptr second, qintptr column) { return Compare(first, second, column); });
    m_ui->blockList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->blockList->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_ui->blockList, &QAbstractItemView::clicked, this, &NxDlgCenterOnBlock::OnClicked);
    connect(m_ui->blockList, &QAbstractItemView::doubleClicked, this, &NxDlgCenterOnBlock::accept);
}

// Defined here because destroying m_ui needs the complete Ui class, which the generated header
// supplies.
NxDlgCenterOnBlock::~NxDlgCenterOnBlock() = default;

void NxDlgCenterOnBlock::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    // The dialog may grow, never shrink below its first size.
    setMinimumSize(size());
    // This order fixes the column numbers used below: 0 for the id, 1 for the name, 2 for the
    // type. FillList must supply its texts in the same order.
    QStringList titles;
    for (int id : {kIdTitle, kNameTitle, kTypeTitle})
        titles << NxCodePage::ToQString(NxStrings::Get(id));
    m_ui->blockList->SetColumns(m_ui->blockList->viewport()->rect(), &titles, true);
    // Comes after setMinimumSize so that the minimum is taken from the opening size, before the
    // saved position is applied.
    RestoreWindowPosition(NxStrings::Get(kPlaceString), false);
    RestoreListColumnWidths(kListId, NxStrings::Get(kColumnsString), kListKind);
    FillList();
    NxListViewControlBase& list = *m_ui->blockList;
    // Sorting precedes the selection, so row 0 is the first block by the sorted order and not the
    // first one read.
    list.SortByColumn(1);
    if (list.GetItemCount() > 0) {
        list.SelectRow(0);
        list.scrollTo(list.model()->index(0, 0));
        // Set by hand because selecting a row from code does not emit the clicked signal that runs
        // OnClicked.
        m_ui->blockIdEdit->setText(QString::number(list.GetItemParam(0, 0)));
    }
    // Done last, when the rows exist to be measured; it replaces any width restored for the type
    // column.
    list.resizeColumnToContents(2);
}

void NxDlgCenterOnBlock::OnDestroy() {
    SaveWindowPosition(NxStrings::Get(kPlaceString));
    SaveListColumnWidths(kListId, NxStrings::Get(kColumnsString), kListKind);
}

void NxDlgCenterOnBlock::FillList() {
    NxListViewControlBase& list = *m_ui->blockList;
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    NxDataDude& db = app->GetDataDude();
    NxDataDude::GraphicCopy graphic;
    for (db.GetFirstGraphic(graphic, m_nScopeKind, m_nScopeId); graphic;
         db.GetNextGraphic(graphic, m_nScopeKind, m_nScopeId)) {
        // A graphic without a block kind text gets no row; the loop still moves on to the next
        // one.
        const NxBlockKindText* kind = NxBlockKindTextOf(*graphic);
        if (!kind)
            continue;
        const QStringList texts{QString::number(graphic->GetId()),
                                NxCodePage::ToQString(graphic->GetName().JoinLines()),
                                QString::fromLatin1(kind->type)};
        // The id travels with the row as its parameter, so it can be read back whatever position
        // sorting gives the row.
        list.InsertRow(list.GetItemCount(), texts, false, graphic->GetId(), -1);
    }
}

int NxDlgCenterOnBlock::Compare(qintptr first, qintptr second, qintptr column) const {
    // Adds the sort direction, read afresh at each comparison, and the scope the ids belong to.
    return NxCompareBlockRows(static_cast<int>(first), static_cast<int>(second), static_cast<int>(column),
                              m_ui->blockList->IsSortAscending(), m_nScopeKind, m_nScopeId);
}

void NxDlgCenterOnBlock::OnClicked() {
    const int row = m_ui->blockList->GetSelectedIndex();
    if (row >= 0)
        m_ui->blockIdEdit->setText(QString::number(m_ui->blockList->GetItemParam(row, 0)));
}

void NxDlgCenterOnBlock::OnOK() {
    // A block id: only its leading digits count, anything else reads as no number.
    const std::string text = NxAscii::FromQString(m_ui->blockIdEdit->text());
    // Only an entirely empty field keeps the dialog open.
    if (text.empty()) {
        m_ui->blockIdEdit->setFocus();
        return;
    }
    // Stored before the dialog closes, so the id is in place once it has been accepted.
    m_nBlockId = LeadingNumber(text);
    QDialog::accept();
}
