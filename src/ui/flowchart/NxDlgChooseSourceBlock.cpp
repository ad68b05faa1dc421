/*
 * Finds the blocks that lead into a target block and lets the user pick one. FindSources runs
 * once, in the constructor, so DoModal can tell before showing anything whether there is a choice
 * to make; OnInitDialog fills the list from the same m_sources. Each row carries its block's id as
 * item param, and Compare and OnOK work with that id, which stays right however the rows are
 * sorted. The result is m_nBlockId.
 */
#include "ui/flowchart/NxDlgChooseSourceBlock.h"

#include "application/NxLumenApp.h"
#include "charts/NxActionBlock.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxScriptBlock.h"
#include "database/NxDataDude.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/blocks/NxBlockListRows.h"
#include "ui_NxDlgChooseSourceBlock.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

constexpr int kIdTitle = 226;
constexpr int kNameTitle = 132;
constexpr int kTypeTitle = 3305;

// The Type column's text of a block.
QString TypeOf(const NxLumenGraphic& block) {
    // The first cast that succeeds decides; 3306 stays for a block that none of them matches.
    int id = 3306;
    if (dynamic_cast<const NxScriptBlock*>(&block))
        id = 3310;
    else if (dynamic_cast<const NxCheckpointBlock*>(&block))
        id = 3311;
    else if (dynamic_cast<const NxConditionBlock*>(&block))
        id = 3307;
    else if (dynamic_cast<const NxContinueBlock*>(&block))
        id = 3308;
    return NxCodePage::ToQString(NxStrings::Get(id));
}

// The entry holds its own strings, so it stays valid when the walk refills the block's copy.
NxDlgChooseSourceBlock::Source SourceOf(const NxLumenGraphic& block) {
    return {block.GetId(), NxCodePage::ToQString(block.GetName().JoinLines()), TypeOf(block)};
}

} // namespace

NxDlgChooseSourceBlock::NxDlgChooseSourceBlock(const NxLumenGraphic& target, int scopeKind, int scopeId,
                                               QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_nScopeKind(scopeKind), m_nScopeId(scopeId),
      m_sources(FindSources(target, scopeKind, scopeId)), m_ui(std::make_unique<Ui::NxDlgChooseSourceBlock>()) {
    m_ui->setupUi(this);
    WireStandardButtons();
    m_ui->sourceList->SetCompare(
        [this](qintptr first, qintptr second, qintptr column) { return Compare(first, second, column); });
    m_ui->sourceList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->sourceList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Lets eventFilter see the keys before the list acts on them.
    m_ui->sourceList->installEventFilter(this);
    connect(m_ui->sourceList, &QAbstractItemView::doubleClicked, this, &NxDlgChooseSourceBlock::accept);
}

NxDlgChooseSourceBlock::~NxDlgChooseSourceBlock() = default;

// Without an application object the result is empty. A condition block whose two exits both end at
// the target is listed twice, once per connection, and as that makes two entries DoModal shows the
// dialog.
std::vector<NxDlgChooseSourceBlock::Source> NxDlgChooseSourceBlock::FindSources(const NxLumenGraphic& target,
                                                                                int scopeKind, int scopeId) {
    std::vector<Source> sources;
    NxLumenApp* app = NxGetApp();
    if (!app)
        return sources;
    NxDataDude& db = app->GetDataDude();
    const int targetId = target.GetId();
    NxDataDude::GraphicCopy graphic;
    db.GetFirstGraphic(graphic, scopeKind, scopeId);
    while (graphic) {
        // Kept because the call at the end of the loop refills graphic and needs to know where the
        // walk was.
        const int id = graphic->GetId();
        if (const auto* connection = dynamic_cast<const NxConnection*>(graphic.get());
            connection && connection->GetDestinationBlockId() == targetId) {
            // A second copy, so the connection in graphic is not overwritten; a source block that
            // is not found adds no entry.
            NxDataDude::GraphicCopy source;
            if (db.FindGraphicById(source, connection->GetSourceBlockId(), scopeKind, scopeId))
                sources.push_back(SourceOf(*source));
        } else if (const auto* continueBlock = dynamic_cast<const NxContinueBlock*>(graphic.get());
                   continueBlock && continueBlock->GetTarget() == targetId) {
            sources.push_back(SourceOf(*graphic));
        }
        // The lookups move the list's cursor: the walk goes on after this graphic.
        db.GetGraphicAfter(graphic, id, scopeKind, scopeId);
    }
    return sources;
}

// Only a single source skips the dialog; with none it opens on an empty list.
int NxDlgChooseSourceBlock::DoModal() {
    if (m_sources.size() == 1) {
        m_nBlockId = m_sources.front().id;
        return QDialog::Accepted;
    }
    return exec();
}

void NxDlgChooseSourceBlock::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    setMinimumSize(size());
    QStringList titles;
    for (int id : {kIdTitle, kNameTitle, kTypeTitle})
        titles << NxCodePage::ToQString(NxStrings::Get(id));
    NxListViewControlBase& list = *m_ui->sourceList;
    // The columns have to exist before their stored widths can be put back.
    list.SetColumns(list.viewport()->rect(), &titles, true);
    RestoreWindowPosition(NxStrings::Get(kPlaceString), false);
    RestoreListColumnWidths(kListId, NxStrings::Get(kColumnsString), kListKind);
    for (const Source& source : m_sources)
        list.InsertRow(list.GetItemCount(), {QString::number(source.id), source.name, source.type}, false,
                       source.id, -1);
    // Sorted before selecting, so the selected row is the one that ends up on top.
    list.SortByColumn(0);
    if (list.GetItemCount() > 0)
        list.SelectRow(0);
}

void NxDlgChooseSourceBlock::OnDestroy() {
    SaveWindowPosition(NxStrings::Get(kPlaceString));
    SaveListColumnWidths(kListId, NxStrings::Get(kColumnsString), kListKind);
}

// first and second are the rows' item params, so block ids; the scope goes along because the ids
// belong to it.
int NxDlgChooseSourceBlock::Compare(qintptr first, qintptr second, qintptr column) const {
    return NxCompareBlockRows(static_cast<int>(first), static_cast<int>(second), static_cast<int>(column),
                              m_ui->sourceList->IsSortAscending(), m_nScopeKind, m_nScopeId);
}

// Without a selected row m_nBlockId keeps its -1, and the dialog still closes as accepted.
void NxDlgChooseSourceBlock::OnOK() {
    const int row = m_ui->sourceList->GetSelectedIndex();
    if (row >= 0)
        m_nBlockId = static_cast<int>(m_ui->sourceList->GetItemParam(row, 0));
    QDialog::accept();
}

// Enter in the list is OK; Tab leaves it for OK, Shift+Tab for Cancel.
bool NxDlgChooseSourceBlock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->sourceList && event->type() == QEvent::KeyPress &&
        NxTakeBlockListKey(*static_cast<QKeyEvent*>(event), *this, m_ui->okButton, m_ui->cancelButton))
        return true;
    return NxLumenDialog::eventFilter(watched, event);
}
