/*
 * Turns the chosen criteria into a search of the flowcharts and leads from a result row back to
 * the block it came from. OnFind() works out scope, target id and type mask and hands them to the
 * engine, which calls back for the choices and for each hit it reports. A hit's index becomes the
 * item data of its row and also indexes the engine's three hit arrays, which is how
 * OnResultDblClk() finds the block again. m_bSearching guards the handlers that must not act while
 * a search runs. The type list and its mask array must be filled before any search reads them,
 * which OnInitDialog() sees to.
 */
#include "ui/reports/NxDlgFind.h"

#include "ui_NxDlgFind.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxFlowchartViewSeam.h"
#include "charts/NxInstructionBlock.h"
#include "charts/NxScriptBlock.h"
#include "core/NxRichTextDocument.h"
#include "database/NxDataDude.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "platform/docview/NxView.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "tools/find/NxFindReport.h"
#include "ui/blocks/NxBlockEditorAnnouncer.h"
#include "ui/blocks/NxDlgEditScript.h"
#include "ui/controls/NxListViewControl.h"
#include "ui/controls/NxTypeMaskCombo.h"
#include "ui/controls/NxUiHelpers.h"
#include "ui/reports/NxFindCriteria.h"

#include <QKeyEvent>
#include <QLayout>
#include <QSignalBlocker>

namespace {

constexpr int kSubroutineCaption = 311;
constexpr int kOccurrencesFound = 2669;
constexpr int kSearchAborted = 2670;
// These two texts are not shown to the user: they name the stored window place and column widths,
// which OnCloseButton() writes and OnInitDialog() reads back.
constexpr int kPlaceName = 3202;
constexpr int kColumnWidthsName = 3203;
constexpr int kColumnTitleIds[4] = {187, 3031, 3030, 196};
constexpr int kCommandColumnWidth = 220;

QString Text(const NxLumenString& bytes) {
    return NxCodePage::ToQString(bytes);
}

// Text that can't be converted to the code page becomes an empty string.
NxLumenString Bytes(const QString& text) {
    return NxCodePage::FromQString(text).value_or(std::string());
}

} // namespace

// The controls are wired before InitDialog() runs, so changes made to the combo boxes during
// set-up already reach the handlers.
NxDlgFind::NxDlgFind(QWidget* parent, int scopeKind, int scopeId, std::unique_ptr<NxLumenItem> initialItem)
    : NxFindDialogBase(kTemplateId, parent, scopeKind, scopeId), m_ui(std::make_unique<Ui::NxDlgFind>()),
      m_nScopeKind(scopeKind), m_IdOfScope(scopeId), m_pInitialItem(std::move(initialItem)),
      m_engine(*this, scopeKind), m_editors(this, &NxDlgFind::OnRegisterEditor, &NxDlgFind::OnEditorClosed) {
    m_ui->setupUi(this);
    m_pTypeField = new NxTypeMaskCombo(this, kTypeComboId, /*option=*/0, kTypeComboId);
    m_pNameField = new NxTypeMaskCombo(this, kNameComboId, /*option=*/0, kNameComboId);
    m_pChartField = new NxTypeMaskCombo(this, kChartComboId, /*option=*/0, kChartComboId);
    m_pInstructionField = new NxTypeMaskCombo(this, kInstructionComboId, /*option=*/0, kInstructionComboId);
    WireControls();
    InitDialog();
}

// Defined here because the unique_ptr needs the complete Ui::NxDlgFind, which the header only
// declares.
NxDlgFind::~NxDlgFind() = default;

NxListViewControl& NxDlgFind::ResultList() const {
    return *m_ui->resultList;
}

void NxDlgFind::WireControls() {
    connect(m_ui->findButton, &QPushButton::clicked, this, &NxDlgFind::OnFind);
    connect(m_ui->stopButton, &QPushButton::clicked, this, &NxDlgFind::OnStop);
    connect(m_ui->printButton, &QPushButton::clicked, this, &NxDlgFind::OnPrintResults);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &NxDlgFind::OnCloseButton);
    WireStandardButtons(); // Help only: Close (4113) has its own rules
    connect(m_ui->globalRadio, &QRadioButton::clicked, this, &NxDlgFind::OnGlobal);
    connect(m_ui->localRadio, &QRadioButton::clicked, this, &NxDlgFind::OnLocal);
    connect(m_ui->operandRadio, &QRadioButton::clicked, this, &NxDlgFind::OnOperand);
    connect(m_ui->instructionRadio, &QRadioButton::clicked, this, &NxDlgFind::OnInstruction);
    connect(m_ui->missingConnectionsRadio, &QRadioButton::clicked, this, &NxDlgFind::OnMissingConnections);
    connect(m_ui->emptyConditionBlocksRadio, &QRadioButton::clicked, this,
            &NxDlgFind::OnEmptyConditionBlocks);
    connect(m_ui->actionRadio, &QRadioButton::clicked, this, &NxDlgFind::OnAction);
    connect(m_ui->conditionRadio, &QRadioButton::clicked, this, &NxDlgFind::OnCondition);
    connect(m_ui->selectButton, &QPushButton::clicked, this, &NxDlgFind::OnSelectInstruction);
    connect(m_ui->typeCombo, &QComboBox::currentIndexChanged, this, &NxDlgFind::OnTypeChanged);
    connect(m_pTypeField, &NxTypeMaskCombo::SelectionChanged, this, &NxDlgFind::OnTypeChanged);
    connect(m_ui->nameCombo, &QComboBox::currentIndexChanged, this, &NxDlgFind::UpdateFindButton);
    connect(m_pNameField, &NxTypeMaskCombo::SelectionChanged, this, &NxDlgFind::UpdateFindButton);
    connect(m_ui->resultList, &QAbstractItemView::doubleClicked, this, &NxDlgFind::OnResultDblClk);
    m_ui->resultList->installEventFilter(this);
    // The Name list's drop-down moves the Type choice first.
    m_ui->nameCombo->installEventFilter(this);
}

// ---- Set-up ----

void NxDlgFind::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    NxListViewControl& list = *m_ui->resultList;
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int column = 0; column < 4; ++column)
        list.InsertColumn(column, column == 3 ? kCommandColumnWidth : 120,
                          Text(NxStrings::Get(kColumnTitleIds[column])));
    list.resizeColumnToContents(2);

    // The collapsed window ends below the criteria and keeps its size.
    list.hide();
    // SetFixedSize ties the window to the layout's size hint, which leaves out the hidden list.
    // Expand() has to lift this before it can resize.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // setChecked() doesn't emit clicked, so the handlers of these buttons don't run by themselves.
    // That is why OnAction() and ShowSearchControls() are called further down.
    m_ui->operandRadio->setChecked(true);
    m_ui->actionRadio->setChecked(true);
    NxFindCriteria::SetUpScopeChoice(*m_ui->globalRadio, *m_ui->localRadio, *m_ui->chartCombo,
                                     *m_ui->chartLabel, m_nScopeKind);
    if (m_nScopeKind == 2)
        m_ui->chartLabel->setText(Text(NxStrings::Get(kSubroutineCaption)));

    // Fills the type masks and their names side by side. OnFind() uses the Type combo's index
    // directly as an index into the masks, so the combo must keep their order.
    NxFindCriteria::ListTypes(NxFindCriteria::ScopeFeatureFlags(m_nScopeKind, m_IdOfScope), m_arrTypeMasks,
                              m_arrTypeNames);
    ShowAllTypes();
    SelectInitialItem();
    NxFindCriteria::FillCharts(*m_ui->chartCombo, m_nScopeKind, m_IdOfScope);
    OnAction();
    ShowSearchControls();
    UpdateFindButton();
    m_ui->stopButton->setEnabled(false);
    m_ui->printButton->setEnabled(false);
    m_bInitialized = true;

    // Only the top left corner is applied now, since the collapsed window has a fixed size. The
    // stored size waits in m_savedSize for Expand(): left 100 and right 800 give a width of 700.
    int left = 0, top = 0, right = 0, bottom = 0;
    if (ReadWindowPosition(NxStrings::Get(kPlaceName), &left, &top, &right, &bottom)) {
        m_savedSize = QSize(right - left, bottom - top);
        move(left, top);
        KeepOnScreen();
        RestoreListColumnWidths(kResultListId, NxStrings::Get(kColumnWidthsName), /*listKind=*/0);
    }
}

void NxDlgFind::ShowAllTypes() {
    NxFindCriteria::ShowAllTypes(*m_ui->typeCombo, *m_ui->nameCombo, *m_pNameField, m_nLastTypeSel,
                                 m_arrTypeMasks, m_arrTypeNames, m_nScopeKind, m_IdOfScope);
}

// A name that was found pulls the Type choice along. The drop-down width is fitted last because
// that step can refill the name list.
void NxDlgFind::SelectInitialItem() {
    if (NxFindCriteria::SelectItemName(*m_ui->nameCombo, m_pInitialItem.get()))
        SyncTypeWithName();
    FitComboDropWidth(m_ui->nameCombo);
    UpdateFindButton();
}

// The lists are filled again before the item is looked up, because the lookup searches the entries
// of the Name combo. The radio button is set by code, which emits no clicked signal, so the
// visible controls are updated by hand.
void NxDlgFind::SetSearchItem(std::unique_ptr<NxLumenItem> item) {
    m_pInitialItem = std::move(item);
    ShowAllTypes();
    m_ui->operandRadio->setChecked(true);
    ShowSearchControls();
    SelectInitialItem();
}

// ---- Criteria ----

void NxDlgFind::ShowSearchControls() {
    // The searches for missing connections and empty condition blocks take no further criteria:
    // neither of these buttons is checked then, and both groups are hidden.
    const bool operand = m_ui->operandRadio->isChecked();
    const bool instruction = m_ui->instructionRadio->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_ui->typeLabel, m_ui->typeCombo, m_ui->nameLabel, m_ui->nameCombo})
        control->setVisible(operand);
    for (QWidget* control : std::initializer_list<QWidget*>{m_ui->instructionLabel, m_ui->instructionCombo,
                                                            m_ui->selectButton, m_ui->commandKindPanel})
        control->setVisible(instruction);
}

void NxDlgFind::OnOperand() {
    ShowSearchControls();
    UpdateFindButton();
}

// This search doesn't depend on the Name list, so Find is enabled without going through
// UpdateFindButton().
void NxDlgFind::OnInstruction() {
    ShowSearchControls();
    m_ui->findButton->setEnabled(true);
}

void NxDlgFind::OnMissingConnections() {
    ShowSearchControls();
    m_ui->findButton->setEnabled(true);
}

void NxDlgFind::OnEmptyConditionBlocks() {
    ShowSearchControls();
    m_ui->findButton->setEnabled(true);
}

// A global search takes no chart: OnFind() leaves the scope id at -1 and doesn't read the chart
// combo.
void NxDlgFind::OnGlobal() {
    m_ui->chartCombo->setEnabled(false);
    m_ui->chartLabel->setEnabled(false);
}

void NxDlgFind::OnLocal() {
    m_ui->chartCombo->setEnabled(true);
    m_ui->chartLabel->setEnabled(true);
}

// One combo serves both kinds of command, so switching between Action and Condition fills it anew.
void NxDlgFind::OnAction() {
    NxFindCriteria::FillCommands(*m_ui->instructionCombo, /*actions=*/true, m_nScopeKind, m_IdOfScope);
}

void NxDlgFind::OnCondition() {
    NxFindCriteria::FillCommands(*m_ui->instructionCombo, /*actions=*/false, m_nScopeKind, m_IdOfScope);
}

void NxDlgFind::OnSelectInstruction() {
    NxFindCriteria::ChooseCommand(this, *m_ui->instructionCombo, m_ui->actionRadio->isChecked(), m_nScopeKind,
                                  m_IdOfScope);
}

// SetSearching() has disabled Find for the length of a search. The early return keeps a change in
// the Name or Type list from enabling it again meanwhile.
void NxDlgFind::UpdateFindButton() {
    if (m_bSearching)
        return;
    m_ui->findButton->setEnabled(m_ui->nameCombo->currentIndex() >= 0);
}

void NxDlgFind::OnTypeChanged() {
    if (!NxFindCriteria::RefillNames(*m_ui->typeCombo, *m_ui->nameCombo, *m_pNameField, m_nLastTypeSel,
                                     m_arrTypeMasks, m_nScopeKind, m_IdOfScope))
        return;
    UpdateFindButton();
}

// Works in the opposite direction to OnTypeChanged(): the chosen name decides the type. Only when
// the type was moved are the names refilled to go with it.
void NxDlgFind::SyncTypeWithName() {
    if (NxFindCriteria::MoveTypeToName(*m_ui->typeCombo, *m_ui->nameCombo, *m_pNameField, m_arrTypeMasks,
                                       m_arrTypeNames))
        OnTypeChanged();
}

// ---- Find ----

NxFindEngine::Choices NxDlgFind::ReadChoices() const {
    NxFindEngine::Choices choices;
    // Instruction search is the fallback when none of the other three buttons is checked.
    if (m_ui->missingConnectionsRadio->isChecked())
        choices.kind = NxFindEngine::missingConnections;
    else if (m_ui->emptyConditionBlocksRadio->isChecked())
        choices.kind = NxFindEngine::emptyConditionBlocks;
    else if (m_ui->operandRadio->isChecked())
        choices.kind = NxFindEngine::operandSearch;
    else
        choices.kind = NxFindEngine::instructionSearch;
    // Only the strategy's charts can be searched globally. For a subroutine (scope kind 2) this
    // stays false whatever the radio button says.
    choices.global = m_nScopeKind == 1 && m_ui->globalRadio->isChecked();
    choices.action = m_ui->actionRadio->isChecked();
    return choices;
}

bool NxDlgFind::IsActionChecked() const {
    return m_ui->actionRadio->isChecked();
}

// The flag and the buttons change together. The flag is still needed because handlers can be
// reached without a click on their button, as when a list change calls UpdateFindButton().
void NxDlgFind::SetSearching(bool searching) {
    m_bSearching = searching;
    m_ui->stopButton->setEnabled(searching);
    m_ui->closeButton->setEnabled(!searching);
    m_ui->helpButton->setEnabled(!searching);
    m_ui->findButton->setEnabled(!searching);
}

// Runs once, at the first Find. The collapsed size must be taken before the constraint is lifted
// and the list shown, because it becomes the minimum size of the expanded window.
void NxDlgFind::Expand() {
    m_bExpanded = true;
    m_collapsedSize = size();
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    // The largest value wins in each dimension. A stored width of 700 beats the template's 587;
    // without a stored place m_savedSize is -1 by -1 and never wins.
    const QSize full(std::max({kFullWidth, m_savedSize.width(), m_collapsedSize.width()}),
                     std::max({kFullHeight, m_savedSize.height(), m_collapsedSize.height()}));
    setMinimumSize(m_collapsedSize);
    setMaximumSize(10000, 10000);
    m_ui->resultList->show();
    resize(full);
    // The list opens downwards: the remembered size can reach below the screen.
    KeepOnScreen();
}

void NxDlgFind::OnFind() {
    if (m_bSearching)
        return;
    // Drops a stop requested earlier, by Stop or by a window being destroyed, so that it doesn't
    // carry over into this search.
    NxFindEngine::ClearStop();
    SetSearching(true);
    if (!m_bExpanded)
        Expand();
    NxListViewControl& list = *m_ui->resultList;
    list.DeleteAllRows();
    const bool operand = m_ui->operandRadio->isChecked();
    // With the first type entry chosen, the type first moves to that of the chosen name, so the
    // mask read below belongs to the name.
    if (operand && m_ui->typeCombo->currentIndex() == 0)
        SyncTypeWithName();

    // A subroutine window passes its own id, a local search the id of the selected chart, and a
    // global search keeps -1.
    int scopeId = -1;
    if (m_nScopeKind == 2)
        scopeId = m_IdOfScope;
    else if (!m_ui->globalRadio->isChecked())
        scopeId = NxFindCriteria::SelectedId(*m_ui->chartCombo);

    int targetId = -1;
    NxTypeMask targetMask;
    if (operand) {
        // currentIndex() is -1 without a selection. Raising it to 0 keeps the cast to size_t from
        // turning it into a huge index.
        const int type = std::max(0, m_ui->typeCombo->currentIndex());
        const NxTypeMask nameMask = NxFindCriteria::ChosenNameMask(*m_ui->nameCombo, *m_pNameField);
        targetMask = NxFindCriteria::SearchMask(m_arrTypeMasks[static_cast<size_t>(type)], nameMask);
        targetId = NxFindCriteria::SelectedId(*m_ui->nameCombo);
    } else if (const NxInstructionDefinition* command =
                   NxFindCriteria::SelectedCommand(*m_ui->instructionCombo)) {
        // Without a selected command the target id stays -1.
        targetId = command->GetId();
    }

    // The three arrays run in step, one entry for each hit, and the item data of the rows points
    // into them. They are emptied together with the rows so that no index outlives its search.
    m_engine.m_arrHitScopeIds.clear();
    m_engine.m_arrHitBlockIds.clear();
    m_engine.m_arrHitLines.clear();
    // The rows are added during this call, through OnHit(). The result is the number of hits, or
    // negative when the search was stopped.
    const int result = m_engine.SearchCharts(scopeId, targetId, targetMask);

    // Neither an aborted search nor one without hits can be printed.
    m_ui->printButton->setEnabled(result > 0);
    const QString summary = result >= 0 ? Text(NxFormat(NxStrings::Get(kOccurrencesFound).c_str(), result))
                                        : Text(NxStrings::Get(kSearchAborted));
    // The summary goes below the hits: after three hits in rows 0 to 2 it becomes row 3. Its item
    // data of -1 marks it as no hit, and OnResultDblClk() ignores it.
    const int summaryRow = list.GetItemCount();
    list.InsertRow(summaryRow, {summary, " ", " ", " "}, /*ensureVisible=*/true, /*itemData=*/-1,
                   /*image=*/-1);
    // The summary is no chart name: it runs across the columns instead of being cut in the first.
    list.setFirstColumnSpanned(summaryRow, QModelIndex(), true);
    SetSearching(false);
    list.setFocus();
}

// Called by the engine while SearchCharts() is still running. The index serves as both the row and
// its item data, so it must match the hit's place in the engine's arrays.
void NxDlgFind::OnHit(int index, const NxFindEngine::Row& row) {
    NxListViewControl& list = *m_ui->resultList;
    list.InsertRow(index, {Text(row.chart), Text(row.blockName), Text(row.blockId), Text(row.command)},
                   /*ensureVisible=*/true, index, /*image=*/-1);
    // update() only schedules the repaint; the row appears once events are processed, which the
    // engine can bring about through PumpMessages().
    list.viewport()->update();
}

// Only asks for the end. The buttons and m_bSearching change back in OnFind(), after
// SearchCharts() has returned.
void NxDlgFind::OnStop() {
    NxFindEngine::RequestStop();
}

// ---- Going to a hit ----

void NxDlgFind::OnResultDblClk() {
    NxListViewControl& list = *m_ui->resultList;
    const int row = list.GetSelectedIndex();
    if (row < 0)
        return;
    const qintptr data = list.GetItemParam(row, 0);
    // Turns away the summary row, whose data is -1, and any index beyond the hits now held.
    if (data < 0 || static_cast<size_t>(data) >= m_engine.m_arrHitScopeIds.size())
        return;
    const auto i = static_cast<size_t>(data);
    const int scopeId = m_engine.m_arrHitScopeIds[i];
    const int blockId = m_engine.m_arrHitBlockIds[i];
    const int line = m_engine.m_arrHitLines[i];
    NxFlowchartDocument* document = NxFindCriteria::OpenHitDocument(m_nScopeKind, scopeId);
    if (!document)
        return;
    // The block pointer below refers to what this copy holds, so graphic has to stay in scope
    // until Edit() has returned.
    const NxDataDude::GraphicCopy graphic =
        NxFindCriteria::FindHitGraphic(m_nScopeKind, document->GetId(), blockId);
    // A graphic that is no longer found, or is no instruction block, ends the jump here without a
    // message.
    auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get());
    if (!block)
        return;
    NxView* view = document->GetFirstView();
    // For these two searches the block is centred in the chart and no editor opens. A view that is
    // no flowchart view is left as it is.
    if (m_ui->missingConnectionsRadio->isChecked() || m_ui->emptyConditionBlocksRadio->isChecked()) {
        if (auto* flowchart = dynamic_cast<NxFlowchartViewSeam*>(view))
            flowchart->CenterOnBlock(blockId);
        return;
    }
    // The pointer is cleared before the editor closes, so an OnEditorClosed() arriving during the
    // call finds nothing left to reset. A script editor saves its text as it closes; other editors
    // get a plain Close().
    if (NxBlockEditor* open = std::exchange(m_pOpenEditor, nullptr)) {
        if (auto* script = dynamic_cast<NxDlgEditScript*>(open))
            script->SaveAndClose();
        else
            open->Close();
    }
    // The line recorded with the hit tells the editor where to go.
    block->Edit(view, line);
}

bool NxDlgFind::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->resultList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true consumes the key, so neither the list nor the dialog handles Return or
        // Enter a second time.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OnResultDblClk();
            return true;
        }
    }
    // The click itself is not consumed here: after the type has been matched to the name, it goes
    // on to the base class filter.
    if (watched == m_ui->nameCombo && event->type() == QEvent::MouseButtonPress)
        SyncTypeWithName();
    return NxLumenDialog::eventFilter(watched, event);
}

void NxDlgFind::OnRegisterEditor(NxBlockEditor* editor) {
    m_pOpenEditor = editor;
}

// The comparison matters when an editor closes after another has registered: the newer one must
// stay remembered.
void NxDlgFind::OnEditorClosed(NxBlockEditor* editor) {
    if (m_pOpenEditor == editor)
        m_pOpenEditor = nullptr;
}

// ---- The report ----

NxLumenString NxDlgFind::ReportSubject() const {
    // For the first two searches the subject is a fixed text, otherwise the text of the combo that
    // holds the target.
    if (m_ui->missingConnectionsRadio->isChecked())
        return "Missing Connections";
    if (m_ui->emptyConditionBlocksRadio->isChecked())
        return "Empty Condition Blocks";
    if (m_ui->operandRadio->isChecked())
        return Bytes(m_ui->nameCombo->currentText());
    return Bytes(m_ui->instructionCombo->currentText());
}

void NxDlgFind::OnPrintResults() {
    NxLumenApp* app = NxGetApp();
    NxRichTextDocument* report = app ? app->OpenReportDocument() : nullptr;
    if (!report)
        return;
    NxFindReportContent content;
    content.subject = ReportSubject();
    // An operand search for X under type T reads: Operand - T "X". An instruction search with
    // Action checked reads: Instruction - Action "X". The other two searches use the bare subject
    // without quotes.
    const NxLumenString quoted = "\"" + content.subject + "\"";
    if (m_ui->operandRadio->isChecked())
        content.searchType = "Operand - " + Bytes(m_ui->typeCombo->currentText()) + " " + quoted;
    else if (m_ui->instructionRadio->isChecked())
        content.searchType = NxLumenString("Instruction - ") +
                             (m_ui->actionRadio->isChecked() ? "Action" : "Condition") + " " + quoted;
    else
        content.searchType = content.subject;
    // A subroutine window also takes the Local form, with the text of the chart combo as the name.
    content.scope = m_nScopeKind == 1 && m_ui->globalRadio->isChecked()
                        ? NxLumenString("Global")
                        : "Local - Chart \"" + Bytes(m_ui->chartCombo->currentText()) + "\"";
    const NxListViewControl& list = *m_ui->resultList;
    NxListModel* model = list.GetModel();
    // Copies the rows as they stand in the list, so the summary line ends up as the last row of
    // the report.
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::array<NxLumenString, 4> cells;
        for (int column = 0; column < 4; ++column)
            cells[static_cast<size_t>(column)] = Bytes(model->index(row, column).data().toString());
        content.rows.push_back(cells);
    }
    WriteFindReport(*report, content);
    report->SetCaretPosition(0);
    report->ShowFrame();
}

// ---- Window ----

void NxDlgFind::DestroyWindow() {
    // A running search ends at its next graphic; the window goes once it has returned.
    NxFindEngine::RequestStop();
    // Unlike OnCloseButton(), this way out isn't refused during a search and doesn't store the
    // window's place or column widths.
    Leave();
}

void NxDlgFind::OnCloseButton() {
    // The button is disabled during a search, but the handler checks for itself as well.
    // IsClosing() keeps a repeated call from leaving twice.
    if (m_bSearching || IsClosing())
        return;
    // Place and column widths are stored before Leave(), while the window and its list still
    // exist.
    SaveWindowPosition(NxStrings::Get(kPlaceName));
    SaveListColumnWidths(kResultListId, NxStrings::Get(kColumnWidthsName), /*listKind=*/0);
    Leave();
}
