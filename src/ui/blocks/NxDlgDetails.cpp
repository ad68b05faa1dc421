/*
 * Shows the instructions of one block as lines and lets the user add, change, delete, copy and
 * paste them, or follow the debugger through them. The dialog keeps the block's ids, not the
 * block: a command fetches a fresh copy, changes it, stores it with WriteBack and then brings the
 * lines in the list up to date. Row numbers equal instruction indexes, with one blank line after
 * the last instruction as the place to append. The same code serves three forms: the editor, the
 * debug dialog and the pane. In debug use the editing commands are refused and keys are first
 * offered to the main window.
 */
#include "ui/blocks/NxDlgDetails.h"

#include "application/NxLumenApp.h"
#include "application/NxMainFrameSeam.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxScriptBlock.h"
#include "core/MessageService.h"
#include "core/NxShellLaunch.h"
#include "database/NxDataDude.h"
#include "definitions/NxInstructionDefinition.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/blocks/NxBlockEditorAnnouncer.h"
#include "ui/blocks/NxDlgInEdit.h"
#include "ui/blocks/NxInstructionDelegate.h"
#include "ui/blocks/NxInstructionLB.h"
#include "ui/blocks/NxInstructionLines.h"
#include "ui/blocks/NxInstructionListModel.h"
#include "ui/controls/NxWindowShortcuts.h"
#include "ui_NxDlgDetails.h"
#include "ui_NxDlgDetailsDebug.h"
#include "ui_NxDlgDetailsPane.h"

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kPlaceString = 157;
constexpr int kConfirmDeleteString = 223;
constexpr int kTitleString = 240;
constexpr int kFontFaceString = 242;
constexpr int kBlockWordString = 1150;

} // namespace

// The controls every form has, by what they are.
struct NxDlgDetails::Controls {
    // The forms are different generated types, so their widgets are gathered here and the rest of
    // the code need not know which form was loaded.
    NxInstructionLB* list;
    QPushButton* add;
    QPushButton* modify;
    QPushButton* remove;
    QPushButton* nextBlock;
    QPushButton* previousBlock;
    QGroupBox* operatorGroup;
    QRadioButton* andButton;
    QRadioButton* orButton;
    QPushButton* close;
    QPushButton* help;
    QPushButton* commandHelp;
    QPushButton* stepInto;
    QPushButton* stepOver;
    QPushButton* stepOut;
};

// The form object is a local of the constructor and is gone afterwards. The pointers stay good
// because setupUi makes the widgets children of the dialog. A form must have a control under each
// of these names, or it will not compile.
template <class Form> void NxDlgDetails::TakeControls(Form& form) {
    form.setupUi(this);
    m_c = std::make_unique<Controls>(
        Controls{form.instructionList, form.addButton, form.modifyButton, form.deleteButton,
                 form.nextBlockButton, form.previousBlockButton, form.operatorGroup, form.andButton,
                 form.orButton, form.closeButton, form.helpButton, form.commandHelpButton,
                 form.stepIntoButton, form.stepOverButton, form.stepOutButton});
}

NxDlgDetails::NxDlgDetails(QWidget* parent, const NxInstructionBlock& block, int mode, int currentLine,
                           bool pane)
    : NxLumenDialog(pane                ? kPaneTemplateId
                    : mode == debugMode ? kDebugTemplateId
                                        : kEditTemplateId,
                    parent),
      m_nOwnerKind(block.GetOwnerKind()), m_nOwnerId(block.GetOwnerId()), m_nBlockId(block.GetId()),
      m_nBlockKind(BlockKindOf(block, false)), m_nMode(mode), m_bPane(pane), m_nCurrentLine(currentLine) {
    // The pane is tested before the mode, as in the choice of the template id above; the two must
    // agree. A pane in debug mode thus gets the pane form.
    if (pane) {
        Ui::NxDlgDetailsPane form;
        TakeControls(form);
    } else if (mode == debugMode) {
        Ui::NxDlgDetailsDebug form;
        TakeControls(form);
    } else {
        Ui::NxDlgDetails form;
        TakeControls(form);
    }
    m_pList = m_c->list;
    // The model and the delegate are children of the dialog, which deletes them.
    m_pModel = new NxInstructionListModel(this);
    m_pDelegate = new NxInstructionDelegate(NxCodePage::ToQString(NxStrings::Get(kFontFaceString)),
                                            m_pList->font(), IsDebugUse(), this);
    // setModel gives the list a new selection model, so this must come before WireControls, which
    // connects to that selection model.
    m_pList->setModel(m_pModel);
    m_pList->setItemDelegate(m_pDelegate);
    m_pList->installEventFilter(this);
    m_pList->viewport()->installEventFilter(this);
    if (!pane)
        RememberPlace(NxStrings::Get(kPlaceString));
    WireControls();
}

NxDlgDetails::~NxDlgDetails() {
    // The closing is announced only when an opening was, so listeners get matching pairs.
    if (m_bAnnounced)
        NxBlockEditorAnnouncer::Get().AnnounceClosing(*this);
}

void NxDlgDetails::AnnounceOpening() {
    m_bAnnounced = true;
    NxBlockEditorAnnouncer::Get().AnnounceOpening(*this);
}

void NxDlgDetails::WireControls() {
    connect(m_c->add, &QPushButton::clicked, this, &NxDlgDetails::OnAdd);
    connect(m_c->modify, &QPushButton::clicked, this, &NxDlgDetails::OnModify);
    connect(m_c->remove, &QPushButton::clicked, this, [this] { DeleteSelected(/*confirm=*/true); });
    connect(m_c->nextBlock, &QPushButton::clicked, this, &NxDlgDetails::OnNextBlock);
    connect(m_c->previousBlock, &QPushButton::clicked, this, &NxDlgDetails::OnPreviousBlock);
    // The clicked signal comes from the user alone, so the setChecked calls in UpdateButtons do
    // not write the operator back to the block.
    connect(m_c->andButton, &QRadioButton::clicked, this, [this] { OnOperator(0); });
    connect(m_c->orButton, &QRadioButton::clicked, this, [this] { OnOperator(1); });
    // Help opens the dialog's topic; F1 and Command Help the caret line's command reference.
    WireStandardButtons();
    connect(m_c->commandHelp, &QPushButton::clicked, this, &NxDlgDetails::ShowInstructionHelp);
    connect(m_c->stepInto, &QPushButton::clicked, this, [this] { OnStep(kStepIntoId); });
    connect(m_c->stepOver, &QPushButton::clicked, this, [this] { OnStep(kStepOverId); });
    connect(m_c->stepOut, &QPushButton::clicked, this, [this] { OnStep(kStepOutId); });
    connect(m_pList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &NxDlgDetails::UpdateButtons);
}

// ---- Opening and closing ----

void NxDlgDetails::OnInitDialog() {
    // A block that cannot be found leaves the title and the list unfilled, and the dialog still
    // opens.
    std::unique_ptr<NxInstructionBlock> block = FetchBlock();
    NxLumenDialog::OnInitDialog();
    if (block)
        SetTitle(*block);
    m_bInitialised = true;
    m_pList->AttachTip(*this);
    if (block)
        FillList(*block);
    m_pList->setFocus();
    // In Debug use the selection is the debugger's arrow: none when the debugger stands
    // elsewhere.
    if (!IsDebugUse() || m_nCurrentLine >= 0)
        SelectLine(m_nCurrentLine);
    UpdateButtons();
    EnableNavigation();
    // Nothing enables the step buttons of the modal dialog.
    for (QPushButton* step : {m_c->stepInto, m_c->stepOver, m_c->stepOut})
        step->setEnabled(false);
    if (m_bPane) {
        m_c->help->setEnabled(false);
        m_c->help->hide();
    }
}

void NxDlgDetails::OnDestroy() {
    m_pList->GetTip().Hide();
}

// Returns a copy owned by the caller, or null when there is no application, the block is gone, or
// the graphic is not an instruction block. Changes to the copy have no effect until WriteBack.
std::unique_ptr<NxInstructionBlock> NxDlgDetails::FetchBlock() const {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return nullptr;
    NxDataDude::GraphicCopy graphic;
    if (!app->GetDataDude().FindGraphicById(graphic, m_nBlockId, m_nOwnerKind, m_nOwnerId))
        return nullptr;
    if (!dynamic_cast<NxInstructionBlock*>(graphic.get()))
        return nullptr;
    // Ownership is released only after the type test, so a graphic of another type is still freed
    // by its own holder.
    return std::unique_ptr<NxInstructionBlock>(static_cast<NxInstructionBlock*>(graphic.release()));
}

NxFlowchartDocument* NxDlgDetails::Document() const {
    return NxFlowchartDocument::FindOpen(m_nOwnerKind, m_nOwnerId);
}

int NxDlgDetails::DebuggerLineIndex(const NxInstructionBlock& block) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return -1;
    NxFlowchartDocument* document =
        block.GetOwnerKind() == NxInstructionBlock::ownerChart
            ? static_cast<NxFlowchartDocument*>(app->FindChartDoc(block.GetOwnerId()))
            : app->FindSubroutineDoc(block.GetOwnerId());
    if (!document || document->GetMode() != NxFlowchartDocument::modeDebug)
        return -1;
    const NxLumenString& position = document->GetDebugState().position;
    int line = 0;
    if (position.empty() || NxFlowchartDocument::PositionBlockId(position, &line) != block.GetId())
        return -1;
    return line > 0 ? line - 1 : -1;
}

// Stores the edited copy under the owner's ids. A command that changes a fetched block must call
// this before a later FetchBlock, which would otherwise bring back the old contents.
void NxDlgDetails::WriteBack(const NxInstructionBlock& block) const {
    NxFlowchartDocument::StoreGraphicIn(block, m_nOwnerKind, m_nOwnerId);
}

// Flags the document as modified and in need of compiling; if it is not open there is nothing to
// flag.
void NxDlgDetails::MarkChanged() const {
    if (NxFlowchartDocument* document = Document()) {
        document->SetModifiedFlag(1);
        document->SetNeedsCompile(1);
    }
}

QString NxDlgDetails::MakeTitle(const NxLumenString& documentTitle, const NxLumenString& blockName,
                                int blockId) {
    NxLumenString document = documentTitle;
    // The star becomes a space and trailing spaces are then dropped, so "Main*" gives "Main". A
    // star inside the title stays behind as a space.
    document.ReplaceChar('*', ' ');
    while (!document.empty() && document.back() == ' ')
        document.pop_back();
    NxLumenString title = NxStrings::Get(kTitleString) + document + " - " + blockName.JoinLines();
    const std::string& blockWord = NxStrings::Get(kBlockWordString);
    // The block word is searched for in the whole title, document part included. A block whose
    // name already holds the word therefore gets no second number, and neither does one whose
    // document title holds it.
    if (title.find(blockWord) == std::string::npos)
        title += " - " + blockWord + std::to_string(blockId);
    return NxCodePage::ToQString(title);
}

void NxDlgDetails::SetTitle(const NxInstructionBlock& block) {
    const NxFlowchartDocument* document = Document();
    setWindowTitle(MakeTitle(document ? NxLumenString(document->GetTitle()) : NxLumenString(),
                             block.GetName(), block.GetId()));
}

// With scriptAndSync false, as the constructor calls it, script and sync blocks count as action
// blocks. So does a block of a type not tested here.
int NxDlgDetails::BlockKindOf(const NxInstructionBlock& block, bool scriptAndSync) {
    if (dynamic_cast<const NxConditionBlock*>(&block))
        return NxInstructionLines::conditionBlock;
    if (dynamic_cast<const NxContinueBlock*>(&block))
        return NxInstructionLines::continueBlock;
    if (scriptAndSync) {
        if (dynamic_cast<const NxScriptBlock*>(&block))
            return NxInstructionLines::scriptBlock;
        if (dynamic_cast<const NxCheckpointBlock*>(&block))
            return NxInstructionLines::syncBlock;
    }
    return NxInstructionLines::actionBlock;
}

// ---- Lines ----

void NxDlgDetails::RefillFromDatabase() {
    std::unique_ptr<NxInstructionBlock> block = FetchBlock();
    if (!block)
        return;
    // The old rows and the old scroll width go first; FillList adds its own blank line and grows
    // the width again from the new texts.
    m_pModel->Clear();
    m_pModel->ResetHorizontalExtent();
    FillList(*block);
    UpdateButtons();
}

void NxDlgDetails::FillList(const NxInstructionBlock& block) {
    // The blank line goes in first, and each instruction is inserted at its own index in front of
    // it. With three instructions they take rows 0 to 2, and the blank line ends up in row 3.
    m_pModel->InsertLine(0, NxInstructionListModel::kBlankLine, NxInstructionLines::builtIn);
    for (size_t i = 0; i < block.GetInstructionList().GetCount(); ++i)
        InsertInstructionLine(static_cast<int>(i), block);
    UpdateLineKinds(block);
}

// Reads the instruction at the index from the block, so the block must already hold it. An index
// outside the list adds no row.
void NxDlgDetails::InsertInstructionLine(int index, const NxInstructionBlock& block) {
    const auto& instructions = block.GetInstructionList();
    if (index < 0 || static_cast<size_t>(index) >= instructions.GetCount())
        return;
    const std::string line = NxInstructionLines::BuildLine(*instructions.GetAt(static_cast<size_t>(index)),
                                                           m_nBlockKind, m_nOwnerKind, m_nOwnerId);
    m_pModel->InsertLine(index, line, NxInstructionLines::builtIn);
    // The width only has to fit the widest line so far; it starts over in RefillFromDatabase.
    m_pModel->GrowHorizontalExtent(m_pDelegate->NeededExtent(NxCodePage::ToQString(line)));
}

void NxDlgDetails::ReplaceInstructionLine(int index, const NxInstructionBlock& block) {
    m_pModel->RemoveLine(index);
    InsertInstructionLine(index, block);
}

// The kinds are worked out from the whole list, so a change to one instruction calls for setting
// them afresh on the other rows too.
void NxDlgDetails::UpdateLineKinds(const NxInstructionBlock& block) {
    const std::vector<int> kinds = NxInstructionLines::LineKinds(block.GetInstructionList(), m_nBlockKind);
    for (size_t i = 0; i < kinds.size(); ++i)
        m_pModel->SetKind(static_cast<int>(i), kinds[i]);
}

std::vector<int> NxDlgDetails::GetSelectedInstructions() const {
    return m_pList->GetSelectedInstructions();
}

void NxDlgDetails::SelectLine(int row) {
    const int count = m_pModel->rowCount();
    if (count == 0)
        return;
    // Out-of-range rows move to the nearest end: -1 selects row 0, and a row past the end selects
    // the last. Callers that want no selection must therefore not call this.
    row = std::clamp(row, 0, count - 1);
    const QModelIndex index = m_pModel->index(row);
    m_pList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_pList->scrollTo(index);
}

// Without a current row the last one is used, which is the blank line in a filled list, so Add
// then appends.
int NxDlgDetails::CaretLine() const {
    const QModelIndex caret = m_pList->currentIndex();
    return caret.isValid() ? caret.row() : m_pModel->rowCount() - 1;
}

void NxDlgDetails::SetCurrentLine(int line) {
    const QModelIndexList selected = m_pList->selectionModel()->selectedIndexes();
    const int current = selected.isEmpty() ? -1 : selected.front().row();
    if (line == current + 1)
        return;
    m_nCurrentLine = line - 1;
    SelectLine(line - 1);
    m_pList->viewport()->update();
}

// ---- Buttons and commands ----

void NxDlgDetails::UpdateButtons() {
    std::unique_ptr<NxInstructionBlock> block = FetchBlock();
    if (!block)
        return;
    auto* condition = dynamic_cast<NxConditionBlock*>(block.get());
    // The And and Or buttons belong to condition blocks, and the pane leaves them out. In debug
    // use they show the operator but cannot change it.
    if (condition && !m_bPane) {
        for (QWidget* control :
             std::initializer_list<QWidget*>{m_c->operatorGroup, m_c->andButton, m_c->orButton})
            control->show();
        m_c->andButton->setChecked(condition->GetOperatorType() == 0);
        m_c->orButton->setChecked(condition->GetOperatorType() == 1);
        m_c->andButton->setEnabled(!IsDebugUse());
        m_c->orButton->setEnabled(!IsDebugUse());
    } else {
        m_c->operatorGroup->hide();
    }
    const size_t selected = GetSelectedInstructions().size();
    m_c->commandHelp->setEnabled(selected >= 1 && !IsDebugUse());
    if (IsDebugUse()) {
        for (QPushButton* button : {m_c->modify, m_c->remove, m_c->add})
            button->setEnabled(false);
        return;
    }
    // Modify works on a single instruction, while Delete takes several.
    m_c->modify->setEnabled(selected == 1);
    m_c->remove->setEnabled(selected >= 1);
    // Add is switched on here but not off: with nothing selected it keeps its state, since a new
    // instruction can still go to the caret line.
    if (selected >= 1)
        m_c->add->setEnabled(true);
}

// Kept apart from UpdateButtons, because the neighbours of the block do not depend on the selected
// line.
void NxDlgDetails::EnableNavigation() {
    m_c->previousBlock->setEnabled(HasPreviousBlock());
    m_c->nextBlock->setEnabled(HasNextBlock());
}

void NxDlgDetails::OnAdd() {
    std::unique_ptr<NxInstructionBlock> block = FetchBlock();
    if (!block || IsDebugUse())
        return;
    const int line = CaretLine();
    // The edit dialog works on the fetched block. It is given -1 when the caret is on the blank
    // line, and otherwise the row at which the new instruction is to stand.
    NxDlgInEdit dialog(this, /*newInstruction=*/1, *block, m_pModel->IsBlankLine(line) ? -1 : line);
    if (dialog.exec() == QDialog::Accepted) {
        m_pList->selectionModel()->clearSelection();
        WriteBack(*block);
        InsertInstructionLine(line, *block);
        // The selection moves past the new line, so repeated adds keep their order. Adding at row
        // 1 puts the instruction there and selects row 2, where the next one goes.
        SelectLine(line + 1);
        m_nCurrentLine = line + 1;
    }
    UpdateLineKinds(*block);
    UpdateButtons();
    m_c->add->setFocus();
}

void NxDlgDetails::OnModify() {
    std::unique_ptr<NxInstructionBlock> block = FetchBlock();
    const int line = CaretLine();
    // The blank line holds no instruction to change.
    if (!block || IsDebugUse() || m_pModel->IsBlankLine(line))
        return;
    // The dialog changes the local copy, so after Cancel the stored block and the text of the line
    // remain as they were.
    NxDlgInEdit dialog(this, /*newInstruction=*/0, *block, line);
    if (dialog.exec() == QDialog::Accepted) {
        WriteBack(*block);
        ReplaceInstructionLine(line, *block);
        SelectLine(line);
    }
    UpdateLineKinds(*block);
    UpdateButtons();
    m_pList->setFocus();
}

void NxDlgDetails::DeleteSelected(bool confirm) {
    // The rows are taken before the confirmation and used after it, as the set that the user was
    // asked about.
    const std::vector<int> rows = GetSelectedInstructions();
    if (rows.empty() || IsDebugUse()) {
        m_pList->setFocus();
        return;
    }
    if (confirm && NxMessageBox(kConfirmDeleteString, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_pList->setFocus();
        return;
    }
    std::unique_ptr<NxInstructionBlock> block = FetchBlock();
    NxLumenApp* app = NxGetApp();
    if (!block || !app)
        return;
    auto& instructions = block->GetInstructionList();
    auto* subroutine = m_nOwnerKind == NxInstructionBlock::ownerSubroutine
                           ? dynamic_cast<CSubroutineDoc*>(Document())
                           : nullptr;
    // Rows are removed from the last to the first, so the remaining numbers stay true. For rows 1
    // and 3, taking out 1 first would move the other to row 2. This relies on the rows being in
    // ascending order.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // Rows without an instruction, such as the blank line, are passed over.
        if (static_cast<size_t>(*row) >= instructions.GetCount())
            continue;
        // The instruction is taken out of the block but kept alive until the end of this pass,
        // because the reference counts are read from it.
        std::unique_ptr<NxInstruction> instruction = instructions.RemoveAt(static_cast<size_t>(*row));
        instruction->UpdateReferenceCounts(m_nOwnerKind, m_nOwnerId, /*add=*/0);
        // Instructions with a negative definition id are also registered with the application, so
        // that entry goes too. In a subroutine document they lower its count of called
        // subroutines, which is kept from falling below zero.
        if (instruction->GetIdOfDefinition() < 0) {
            app->RemoveInstructionReference(m_nOwnerKind, m_nOwnerId, *instruction);
            if (subroutine && subroutine->GetNumSubsCalledByThisSub() > 0)
                subroutine->SetNumSubsCalledByThisSub(subroutine->GetNumSubsCalledByThisSub() - 1);
        }
        m_pModel->RemoveLine(*row);
    }
    m_pList->setFocus();
    // The first deleted row now holds the line that followed it, or the blank line if nothing did.
    SelectLine(rows.front());
    m_nCurrentLine = rows.front();
    // The block is stored before unused literals are purged and before UpdateButtons fetches it
    // again, so both come after the deletion has taken effect.
    WriteBack(*block);
    UpdateLineKinds(*block);
    MarkChanged();
    NxFlowchartDocument::PurgeUnusedLiteralsIn(m_nOwnerKind, m_nOwnerId);
    UpdateButtons();
}

void NxDlgDetails::OnOperator(int operatorType) {
    std::unique_ptr<NxInstructionBlock> block = FetchBlock();
    // The cast of a null pointer gives null, so the one test below covers a missing block as well
    // as one that is not a condition.
    auto* condition = dynamic_cast<NxConditionBlock*>(block.get());
    if (!condition || IsDebugUse())
        return;
    condition->SetOperatorType(operatorType);
    WriteBack(*condition);
    MarkChanged();
}

void NxDlgDetails::ShowInstructionHelp() {
    std::unique_ptr<NxInstructionBlock> block = FetchBlock();
    const QModelIndex caret = m_pList->currentIndex();
    // The blank line's row equals the instruction count, so it has no help to show.
    if (!block || !caret.isValid() ||
        static_cast<size_t>(caret.row()) >= block->GetInstructionList().GetCount())
        return;
    const NxInstruction& instruction = *block->GetInstructionList().GetAt(static_cast<size_t>(caret.row()));
    if (const NxInstructionDefinition* definition = instruction.GetDefinition())
        ShowCommandHelp(static_cast<uint32_t>(definition->GetHelpId()), /*topicRequired=*/1);
}

int NxDlgDetails::OnCommandHelp() {
    ShowInstructionHelp();
    return 1;
}

void NxDlgDetails::OnHelpRequest(QWidget*) {
    ShowInstructionHelp();
}

void NxDlgDetails::OnStep(int command) {
    NxFlowchartDocument* document = Document();
    if (!document)
        return;
    if (command == kStepIntoId) {
        document->OnDebugStepInto();
    } else if (command == kStepOverId) {
        document->OnDebugStepOver();
    } else {
        document->OnDebugStepOut();
        // Stepping out leaves this block's document, so the dialog closes; the other two commands
        // leave it open.
        reject();
    }
}

// ---- Keys and mouse ----

bool NxDlgDetails::eventFilter(QObject* watched, QEvent* event) {
    // The answer of OnListKey is final: true keeps the key from the list, and false lets the list
    // and then the dialog have it.
    if (watched == m_pList && event->type() == QEvent::KeyPress)
        return OnListKey(static_cast<QKeyEvent*>(event));
    if (watched == m_pList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The double click is still taken here, so the list does not act on it either.
        if (IsDebugUse() || m_bPane)
            return true;
        const int line = CaretLine();
        // More than one row means there is an instruction besides the blank line. A double click
        // on an instruction changes it, and one on the blank line adds.
        if (m_pModel->rowCount() > 1 && !m_pModel->IsBlankLine(line))
            OnModify();
        else
            OnAdd();
        return true;
    }
    return NxLumenDialog::eventFilter(watched, event);
}

bool NxDlgDetails::OnListKey(QKeyEvent* event) {
    // The main window comes first, so that its shortcuts work while the list has the focus.
    if (IsDebugUse() && OfferToMainWindow(event))
        return true;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return false; // the list's own handling
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F1:
        return false; // the dialog's
    default:
        break;
    }
    // Keys not let through above end here in debug use, so cut, paste and delete cannot reach the
    // block.
    if (IsDebugUse())
        return true;
    // Other modifiers are masked out. Delete on the numeric keypad carries Qt's keypad modifier
    // and would otherwise fail the comparison with NoModifier.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const int key = event->key();
    if (key == Qt::Key_Insert && modifiers == Qt::ControlModifier) {
        CopySelected();
    } else if (key == Qt::Key_Insert && modifiers == Qt::ShiftModifier) {
        PasteInstructions();
    } else if (key == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        DeleteSelected(/*confirm=*/true);
    } else if (modifiers == Qt::ControlModifier && key == Qt::Key_C) {
        CopySelected();
    } else if (modifiers == Qt::ControlModifier && key == Qt::Key_V) {
        PasteInstructions();
    } else if (modifiers == Qt::ControlModifier && key == Qt::Key_X) {
        CutSelected();
    }
    // The remaining keys are swallowed too. A typed letter would otherwise start the list view's
    // keyboard search and move the selection.
    return true;
}

bool NxDlgDetails::OfferToMainWindow(QKeyEvent* event) {
    NxLumenApp* app = NxGetApp();
    QWidget* main = app ? dynamic_cast<QWidget*>(app->GetMainFrame()) : nullptr;
    // When the dialog sits inside the main window, that window already handles its own shortcuts,
    // so offering the key again is left out.
    if (!main || main == window())
        return false;
    return NxTriggerWindowShortcut(*main, *event);
}

// Covers keys that arrive while a control other than the list has the focus; the list's own keys
// go through OnListKey first.
void NxDlgDetails::keyPressEvent(QKeyEvent* event) {
    if (IsDebugUse() && OfferToMainWindow(event))
        return;
    NxLumenDialog::keyPressEvent(event);
}
