/*
 * Lets the user pick the target of a continue block. FillList reads the scope's blocks into rows
 * whose item param is the block id, OnInitDialog selects the row of the id behind m_pTargetId, and
 * OnOK writes the selected row's id back through that pointer. m_nLastClickedId is kept beside it:
 * OnClicked sets it, and OnHeadingClicked uses it to put the selection back on that block.
 */
#include "ui/flowchart/NxDlgContinueBlockExit.h"

#include "application/NxLumenApp.h"
#include "charts/NxContinueBlock.h"
#include "core/NxLumenString.h"
#include "database/NxDataDude.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/blocks/NxBlockListRows.h"
#include "ui_NxDlgContinueBlockExit.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

constexpr int kIdTitle = 2639;
constexpr int kNameTitle = 132;
constexpr int kTypeTitle = 139;

// A name on several lines shows on one, each line break a blank.
std::string OneLine(const std::string& name) {
    std::string line;
    line.reserve(name.size());
    for (size_t at = 0; at < name.size(); ++at) {
        // compare looks at no more than what is left of the name, so the last character is no
        // special case. "Open\r\nvalve" becomes "Open valve"; a lone carriage return or line feed
        // is kept.
        if (name.compare(at, 2, "\r\n") == 0) {
            line += ' ';
            ++at;
        } else {
            line += name[at];
        }
    }
    return line;
}

} // namespace

// Starting m_nLastClickedId at the current target lets a heading click before the first row click
// still return to that target; a null targetId counts as -1.
NxDlgContinueBlockExit::NxDlgContinueBlockExit(QWidget* parent, int* targetId, int scopeKind, int scopeId)
    : NxLumenDialog(kTemplateId, parent), m_pTargetId(targetId), m_nLastClickedId(targetId ? *targetId : -1),
      m_nScopeKind(scopeKind), m_nScopeId(scopeId), m_ui(std::make_unique<Ui::NxDlgContinueBlockExit>()) {
    m_ui->setupUi(this);
    m_ui->blockList->SetCompare(
        [this](qintptr first, qintptr second, qintptr column) { return Compare(first, second, column); });
    m_ui->blockList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->blockList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ui->blockList->installEventFilter(this);
    WireStandardButtons();
    connect(m_ui->blockList, &QAbstractItemView::clicked, this, &NxDlgContinueBlockExit::OnClicked);
    connect(m_ui->blockList, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(m_ui->blockList, &NxListViewControlBase::ColumnClicked, this,
            &NxDlgContinueBlockExit::OnHeadingClicked);
}

NxDlgContinueBlockExit::~NxDlgContinueBlockExit() = default;

void NxDlgContinueBlockExit::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    QStringList titles;
    for (int id : {kIdTitle, kNameTitle, kTypeTitle})
        titles << NxCodePage::ToQString(NxStrings::Get(id));
    m_ui->blockList->SetColumns(m_ui->blockList->viewport()->rect(), &titles, true);
    RestoreWindowPosition(NxStrings::Get(kPlaceString), false);
    RestoreListColumnWidths(kListId, NxStrings::Get(kColumnsString), kListKind);
    FillList();
    // Sort first: SelectRowOf works with row numbers, and sorting changes them.
    m_ui->blockList->SortByColumn(1);
    SelectRowOf(m_pTargetId ? *m_pTargetId : -1);
    m_ui->blockList->setFocus();
}

void NxDlgContinueBlockExit::OnDestroy() {
    SaveWindowPosition(NxStrings::Get(kPlaceString));
    SaveListColumnWidths(kListId, NxStrings::Get(kColumnsString), kListKind);
}

void NxDlgContinueBlockExit::FillList() {
    NxListViewControlBase& list = *m_ui->blockList;
    while (list.GetItemCount() > 0)
        list.DeleteItem(0);
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    NxDataDude& db = app->GetDataDude();
    NxDataDude::GraphicCopy graphic;
    // GetNextGraphic takes no id to go on from, so the loop body must not look up another graphic,
    // which would move the database's cursor; a walk that does needs GetGraphicAfter with a saved
    // id.
    for (db.GetFirstGraphic(graphic, m_nScopeKind, m_nScopeId); graphic;
         db.GetNextGraphic(graphic, m_nScopeKind, m_nScopeId)) {
        // Every block but continue blocks.
        const NxBlockKindText* kind = NxBlockKindTextOf(*graphic);
        // A graphic without a kind text drops out here, so kind is not null when its type is read
        // below.
        if (!kind || dynamic_cast<const NxContinueBlock*>(graphic.get()))
            continue;
        const QStringList texts{QString::number(graphic->GetId()),
                                NxCodePage::ToQString(OneLine(graphic->GetName())),
                                QString::fromLatin1(kind->type)};
        list.InsertRow(list.GetItemCount(), texts, false, graphic->GetId(), -1);
    }
}

int NxDlgContinueBlockExit::Compare(qintptr first, qintptr second, qintptr column) const {
    return NxCompareBlockRows(static_cast<int>(first), static_cast<int>(second), static_cast<int>(column),
                              m_ui->blockList->IsSortAscending(), m_nScopeKind, m_nScopeId);
}

// An id that is not listed, such as -1, selects the first row; an empty list stays without a
// selection. With block 12 in the third row, row ends as 2.
void NxDlgContinueBlockExit::SelectRowOf(int blockId) {
    NxListViewControlBase& list = *m_ui->blockList;
    int row = 0;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemParam(i, 0) == blockId)
            row = i;
    if (list.GetItemCount() > 0) {
        list.SelectRow(row);
        list.scrollTo(list.model()->index(row, 0));
    }
}

void NxDlgContinueBlockExit::OnClicked() {
    NxListViewControlBase& list = *m_ui->blockList;
    int row = list.GetSelectedIndex();
    // A Ctrl click can deselect the only selected row; the first row is then taken instead.
    if (row < 0 && list.GetItemCount() > 0) {
        row = 0;
        list.SelectRow(0);
    }
    if (row >= 0)
        m_nLastClickedId = static_cast<int>(list.GetItemParam(row, 0));
}

// Only clicks count: after moving by the arrow keys, a heading click goes back to the block
// clicked last or, without a click, to the target the dialog opened with.
void NxDlgContinueBlockExit::OnHeadingClicked() {
    SelectRowOf(m_nLastClickedId);
}

// Enter in the list is OK; Tab leaves it for OK, Shift+Tab for Help.
bool NxDlgContinueBlockExit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->blockList && event->type() == QEvent::KeyPress &&
        NxTakeBlockListKey(*static_cast<QKeyEvent*>(event), *this, m_ui->okButton, m_ui->helpButton))
        return true;
    return NxLumenDialog::eventFilter(watched, event);
}

void NxDlgContinueBlockExit::OnOK() {
    NxLumenApp* app = NxGetApp();
    // In Debug mode, or without a selected row, the dialog still closes as accepted and the target
    // keeps its value; having no application object counts as not debugging.
    const bool debug = app && app->GetMode() == NxAppCore::modeDebug;
    const int row = m_ui->blockList->GetSelectedIndex();
    if (!debug && row >= 0 && m_pTargetId)
        *m_pTargetId = static_cast<int>(m_ui->blockList->GetItemParam(row, 0));
    QDialog::accept();
}
