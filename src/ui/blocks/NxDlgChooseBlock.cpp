/*
 * Lets the user pick one block from a list of candidate ids. OnInitDialog sets up the columns and
 * fills one row per candidate, looking the blocks up in the database for their names and kinds;
 * sorting looks them up again through the shared row comparison. The block id travels as the row's
 * parameter, so it stays with its row when the list is sorted, and OnOK reads it back from there.
 */
#include "ui/blocks/NxDlgChooseBlock.h"

#include "application/NxLumenApp.h"
#include "database/NxDataDude.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/blocks/NxBlockListRows.h"
#include "ui_NxDlgChooseBlock.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

constexpr int kNextBlockString = 386;
constexpr int kPreviousBlockString = 387;
constexpr int kIdTitle = 2639;
constexpr int kNameTitle = 132;
constexpr int kTypeTitle = 139;

} // namespace

// The candidates are held by reference, not copied, so the caller's vector must outlive the
// dialog. The owner kind and id name the scope in which the ids are looked up.
NxDlgChooseBlock::NxDlgChooseBlock(QWidget* parent, const std::vector<int>& candidates, int ownerKind,
                                   int ownerId, int direction)
    : NxLumenDialog(kTemplateId, parent), m_Candidates(candidates), m_nOwnerKind(ownerKind),
      m_nOwnerId(ownerId), m_nDirection(direction), m_ui(std::make_unique<Ui::NxDlgChooseBlock>()) {
    m_ui->setupUi(this);
    m_ui->blockList->SetCompare(
        [this](qintptr first, qintptr second, qintptr column) { return CompareRows(first, second, column); });
    m_ui->blockList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->blockList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ui->blockList->installEventFilter(this);
    WireStandardButtons();
    connect(m_ui->blockList, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
}

NxDlgChooseBlock::~NxDlgChooseBlock() = default;

const char* NxDlgChooseBlock::KindText(const NxLumenGraphic& block) {
    const NxBlockKindText* kind = NxBlockKindTextOf(block);
    return kind ? kind->type : "Unknown";
}

void NxDlgChooseBlock::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    setWindowTitle(NxCodePage::ToQString(
        NxStrings::Get(m_nDirection == previousBlock ? kPreviousBlockString : kNextBlockString)));
    // The size at this moment becomes the lower limit, so the window can grow but not shrink below
    // it.
    setMinimumSize(size());
    QStringList titles;
    for (int id : {kIdTitle, kNameTitle, kTypeTitle})
        titles << NxCodePage::ToQString(NxStrings::Get(id));
    m_ui->blockList->SetColumns(m_ui->blockList->viewport()->rect(), &titles, true);
    FillRows();
    // The first row starts out selected, so Enter right after opening takes a block.
    if (m_ui->blockList->GetItemCount() > 0)
        m_ui->blockList->SelectRow(0);
    m_ui->blockList->setFocus();
}

void NxDlgChooseBlock::FillRows() {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    NxListViewControlBase& list = *m_ui->blockList;
    for (int id : m_Candidates) {
        // A candidate that is no longer found still gets its row, with a blank name and the type
        // "Unknown", so the list has one row per candidate.
        NxDataDude::GraphicCopy block;
        app->GetDataDude().FindGraphicById(block, id, m_nOwnerKind, m_nOwnerId);
        // The list shows no empty cell: a block without a name (or not found) shows a blank.
        QString name = block ? NxCodePage::ToQString(block->GetName().JoinLines()) : QString();
        if (name.isEmpty())
            name = QStringLiteral(" ");
        const QStringList texts{QString::number(id), name,
                                QString::fromLatin1(block ? KindText(*block) : "Unknown")};
        list.InsertRow(list.GetItemCount(), texts, false, id, -1);
    }
}

int NxDlgChooseBlock::CompareRows(qintptr first, qintptr second, qintptr column) const {
    return NxCompareBlockRows(static_cast<int>(first), static_cast<int>(second), static_cast<int>(column),
                              m_ui->blockList->IsSortAscending(), m_nOwnerKind, m_nOwnerId);
}

// Enter in the list is OK; Tab moves to OK, Shift+Tab to Cancel.
bool NxDlgChooseBlock::eventFilter(QObject* watched, QEvent* event) {
    // Keys the helper does not take go on to the base class and then to the list, so the arrow
    // keys still move the selection.
    if (watched == m_ui->blockList && event->type() == QEvent::KeyPress &&
        NxTakeBlockListKey(*static_cast<QKeyEvent*>(event), *this, m_ui->okButton, m_ui->cancelButton))
        return true;
    return NxLumenDialog::eventFilter(watched, event);
}

void NxDlgChooseBlock::OnOK() {
    // OK without a selected row is no choice.
    m_nChosenIndex = m_ui->blockList->GetSelectedIndex();
    // The selected index is a position on screen after sorting, so the id comes from the row's
    // parameter and not from m_Candidates.
    m_nChosenBlockId =
        m_nChosenIndex >= 0 ? static_cast<int>(m_ui->blockList->GetItemParam(m_nChosenIndex, 0)) : -1;
    QDialog::accept();
}
