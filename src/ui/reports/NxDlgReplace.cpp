/*
 * Finds operands or commands in charts and replaces them one hit at a time, or replaces operands
 * or tag names in one go. The controls supply the criteria, while m_engine holds the mode, the
 * walk and the place of the last hit. FindNext moves the walk and ShowHit opens the hit in a
 * script editor or a Details dialog; Replace changes that hit and searches on. The announcer's
 * callbacks keep the pointers to the two editors, and these pointers tell Replace whether a hit is
 * on show. Changing what is searched for resets the walk.
 */
#include "ui/reports/NxDlgReplace.h"

#include "ui_NxDlgReplace.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxInstructionBlock.h"
#include "charts/NxScriptBlock.h"
#include "core/MessageService.h"
#include "database/NxDataDude.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxInstructionDefinition.h"
#include "platform/docview/NxView.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "ui/blocks/NxBlockEditorAnnouncer.h"
#include "ui/blocks/NxDlgDetails.h"
#include "ui/blocks/NxDlgEditScript.h"
#include "ui/blocks/NxDlgInEdit.h"
#include "ui/blocks/NxEditorCtrl.h"
#include "ui/controls/NxTypeMaskCombo.h"
#include "ui/controls/NxUiHelpers.h"
#include "ui/flowchart/QtChartUiHooks.h"
#include "ui/reports/NxFindCriteria.h"

#include <QButtonGroup>
#include <QSignalBlocker>

namespace {

// The same string id must be used for restoring and saving the window position, in OnInitDialog
// and OnCloseButton.
constexpr int kPlaceName = 5053;
constexpr int kUnsuitableQuestion = 2658;

QString Text(const NxLumenString& bytes) {
    return NxCodePage::ToQString(bytes);
}

// Text that cannot be converted to the code page comes back as an empty string.
NxLumenString Bytes(const QString& text) {
    return NxCodePage::FromQString(text).value_or(std::string());
}

} // namespace

// The fields are created after setupUi and before WireControls, which connects to four of them.
// InitDialog comes last, when the handlers are already in place.
NxDlgReplace::NxDlgReplace(QWidget* parent, int scopeKind, int scopeId,
                           std::unique_ptr<NxLumenItem> initialItem)
    : NxFindDialogBase(kTemplateId, parent, scopeKind, scopeId), m_ui(std::make_unique<Ui::NxDlgReplace>()),
      m_pInitialItem(std::move(initialItem)), m_engine(*this, scopeKind, scopeId),
      m_editors(this, &NxDlgReplace::OnRegisterEditor, &NxDlgReplace::OnEditorClosed) {
    m_ui->setupUi(this);
    m_pTypeField = new NxTypeMaskCombo(this, kTypeComboId, /*option=*/0, kTypeComboId);
    m_pNameField = new NxTypeMaskCombo(this, kNameComboId, /*option=*/0, kNameComboId);
    m_pReplaceTypeField = new NxTypeMaskCombo(this, kReplaceTypeComboId, /*option=*/0, kReplaceTypeComboId);
    m_pReplaceNameField = new NxTypeMaskCombo(this, kReplaceNameComboId, /*option=*/0, kReplaceNameComboId);
    // The chart and command fields are not kept in members, because nothing later in the dialog
    // refers to them.
    new NxTypeMaskCombo(this, kChartComboId, /*option=*/0, kChartComboId);
    new NxTypeMaskCombo(this, kInstructionComboId, /*option=*/0, kInstructionComboId);
    new NxTypeMaskCombo(this, kReplaceInstructionComboId, /*option=*/0, kReplaceInstructionComboId);
    WireControls();
    InitDialog();
}

NxDlgReplace::~NxDlgReplace() = default;

void NxDlgReplace::WireControls() {
    // The Action/Condition pair sits inside the Search For box. Left to themselves, radio
    // buttons take every radio button below their parent for one group, so choosing Operand
    // again cleared it while Action stayed checked; a group of their own for each choice.
    auto* searchFor = new QButtonGroup(this);
    searchFor->addButton(m_ui->operandRadio);
    searchFor->addButton(m_ui->instructionRadio);
    searchFor->addButton(m_ui->tagRadio);
    auto* commandKind = new QButtonGroup(this);
    commandKind->addButton(m_ui->actionRadio);
    commandKind->addButton(m_ui->conditionRadio);
    connect(m_ui->findNextButton, &QPushButton::clicked, this, &NxDlgReplace::OnFindNext);
    connect(m_ui->replaceButton, &QPushButton::clicked, this, &NxDlgReplace::OnReplace);
    connect(m_ui->replaceAllButton, &QPushButton::clicked, this, &NxDlgReplace::OnReplaceAll);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &NxDlgReplace::OnCloseButton);
    WireStandardButtons(); // Help only: Close (5958) has its own rules
    // clicked is raised by the user and not by setChecked, so code that checks one of these
    // buttons itself must also call the matching handler, as SetSearchItem and OnLocal do.
    connect(m_ui->globalRadio, &QRadioButton::clicked, this, &NxDlgReplace::OnGlobal);
    connect(m_ui->localRadio, &QRadioButton::clicked, this, &NxDlgReplace::OnLocal);
    connect(m_ui->operandRadio, &QRadioButton::clicked, this,
            [this] { SetMode(NxReplaceEngine::operandMode); });
    connect(m_ui->instructionRadio, &QRadioButton::clicked, this,
            [this] { SetMode(NxReplaceEngine::instructionMode); });
    connect(m_ui->tagRadio, &QRadioButton::clicked, this, [this] { SetMode(NxReplaceEngine::tagMode); });
    connect(m_ui->actionRadio, &QRadioButton::clicked, this, &NxDlgReplace::OnAction);
    connect(m_ui->conditionRadio, &QRadioButton::clicked, this, &NxDlgReplace::OnCondition);
    connect(m_ui->selectButton, &QPushButton::clicked, this, &NxDlgReplace::OnSelectInstruction);
    connect(m_ui->replaceSelectButton, &QPushButton::clicked, this,
            &NxDlgReplace::OnSelectReplaceInstruction);
    // currentIndexChanged is raised by code as well as by the user, and each Type or Name list has
    // a second signal leading to the same handler. The handlers must therefore bear being called
    // more than once for one choice.
    connect(m_ui->typeCombo, &QComboBox::currentIndexChanged, this, &NxDlgReplace::OnTypeChanged);
    connect(m_pTypeField, &NxTypeMaskCombo::SelectionChanged, this, &NxDlgReplace::OnTypeChanged);
    connect(m_ui->replaceTypeCombo, &QComboBox::currentIndexChanged, this,
            &NxDlgReplace::OnReplaceTypeChanged);
    connect(m_pReplaceTypeField, &NxTypeMaskCombo::SelectionChanged, this,
            &NxDlgReplace::OnReplaceTypeChanged);
    connect(m_ui->nameCombo, &QComboBox::currentIndexChanged, this, &NxDlgReplace::OnNameChanged);
    connect(m_pNameField, &NxTypeMaskCombo::SelectionChanged, this, &NxDlgReplace::OnNameChanged);
    connect(m_ui->replaceNameCombo, &QComboBox::currentIndexChanged, this,
            &NxDlgReplace::UpdateReplaceButtons);
    connect(m_pReplaceNameField, &NxTypeMaskCombo::SelectionChanged, this,
            &NxDlgReplace::UpdateReplaceButtons);
    connect(m_ui->chartCombo, &QComboBox::currentIndexChanged, this, &NxDlgReplace::OnChartChanged);
    // Only the two Name lists are watched; eventFilter acts when one of them loses the focus.
    m_ui->nameCombo->installEventFilter(this);
    m_ui->replaceNameCombo->installEventFilter(this);
}

// ---- Set-up ----

void NxDlgReplace::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    const int scopeKind = m_engine.m_nScopeKind;
    const int scopeId = m_engine.m_IdOfScope;
    m_ui->actionRadio->setChecked(true);
    m_ui->operandRadio->setChecked(true);
    NxFindCriteria::SetUpScopeChoice(*m_ui->globalRadio, *m_ui->localRadio, *m_ui->chartCombo,
                                     *m_ui->chartLabel, scopeKind);
    // Fills the masks and names that ShowAllTypes, SyncTypeWithName and FindNext work from, so it
    // has to come before the lists are shown.
    NxFindCriteria::ListTypes(NxFindCriteria::ScopeFeatureFlags(scopeKind, scopeId), m_arrTypeMasks,
                              m_arrTypeNames);
    ShowAllTypes(/*replacementSide=*/false);
    ShowAllTypes(/*replacementSide=*/true);
    // Runs after the search side's names are listed, since it looks for the item among them.
    SelectInitialItem();
    {
        // The change is kept quiet because UpdateReplaceButtons is called once below. An empty
        // list gets index -1, which that method takes as nothing chosen.
        const QSignalBlocker quiet(m_ui->replaceNameCombo);
        m_ui->replaceNameCombo->setCurrentIndex(m_ui->replaceNameCombo->count() > 0 ? 0 : -1);
    }
    FitComboDropWidth(m_ui->replaceNameCombo);
    {
        // Unblocked, filling the list would call OnChartChanged for selections the user did not
        // make.
        const QSignalBlocker quiet(m_ui->chartCombo);
        NxFindCriteria::FillCharts(*m_ui->chartCombo, scopeKind, scopeId);
    }
    RestoreWindowPosition(NxStrings::Get(kPlaceName), /*cascade=*/false);
    // The Action button was checked by code, which raises no clicked, so the command lists are
    // filled by this direct call.
    OnAction();
    UpdateFindButton();
    UpdateReplaceButtons();
    // Comes last so that the panels, the buttons and the window size match the engine's mode.
    SetMode(m_engine.m_nMode);
}

// One body serves both sides; the flag picks the lists, the name field and the remembered type
// index that belong together.
void NxDlgReplace::ShowAllTypes(bool replacementSide) {
    NxFindCriteria::ShowAllTypes(replacementSide ? *m_ui->replaceTypeCombo : *m_ui->typeCombo,
                                 replacementSide ? *m_ui->replaceNameCombo : *m_ui->nameCombo,
                                 replacementSide ? *m_pReplaceNameField : *m_pNameField,
                                 replacementSide ? m_nLastReplaceTypeSel : m_nLastTypeSel, m_arrTypeMasks,
                                 m_arrTypeNames, m_engine.m_nScopeKind, m_engine.m_IdOfScope);
}

// When the item's name is found in the list, the Type list is moved to match it.
void NxDlgReplace::SelectInitialItem() {
    if (NxFindCriteria::SelectItemName(*m_ui->nameCombo, m_pInitialItem.get()))
        SyncTypeWithName(/*replacementSide=*/false);
    FitComboDropWidth(m_ui->nameCombo);
    UpdateFindButton();
}

// Points the dialog at another item. All types are listed again first, so that a type chosen
// earlier does not keep the new name out of the list, and the walk is reset last so that the next
// search does not continue from a hit of the old item.
void NxDlgReplace::SetSearchItem(std::unique_ptr<NxLumenItem> item) {
    m_pInitialItem = std::move(item);
    ShowAllTypes(/*replacementSide=*/false);
    m_ui->operandRadio->setChecked(true);
    SetMode(NxReplaceEngine::operandMode);
    SelectInitialItem();
    m_engine.ResetWalk();
}

// ---- Modes and criteria ----

void NxDlgReplace::SetMode(int mode) {
    // Tag mode allows only Replace All, and instruction mode allows Find Next and Replace but not
    // Replace All. Operand mode allows all three, provided names are chosen.
    m_engine.m_nMode = mode;
    m_ui->operandPanel->setVisible(mode == NxReplaceEngine::operandMode);
    m_ui->instructionPanel->setVisible(mode == NxReplaceEngine::instructionMode);
    m_ui->commandKindPanel->setVisible(mode == NxReplaceEngine::instructionMode);
    m_ui->tagPanel->setVisible(mode == NxReplaceEngine::tagMode);
    m_ui->findNextButton->setEnabled(mode != NxReplaceEngine::tagMode);
    m_ui->replaceButton->setEnabled(mode != NxReplaceEngine::tagMode);
    m_ui->replaceAllButton->setEnabled(mode != NxReplaceEngine::instructionMode);
    // The lines above enabled the buttons by mode alone; in operand mode an empty choice of name
    // must disable them again.
    if (mode == NxReplaceEngine::operandMode) {
        UpdateFindButton();
        UpdateReplaceButtons();
    }
    adjustSize();
}

void NxDlgReplace::UpdateFindButton() {
    // In the other modes the button keeps the state SetMode gave it.
    if (m_engine.m_nMode == NxReplaceEngine::operandMode)
        m_ui->findNextButton->setEnabled(m_ui->nameCombo->currentIndex() >= 0);
}

void NxDlgReplace::UpdateReplaceButtons() {
    if (m_engine.m_nMode != NxReplaceEngine::operandMode)
        return;
    // Both replacing buttons need a replacement name; the name searched for affects only Find
    // Next.
    const bool chosen = m_ui->replaceNameCombo->currentIndex() >= 0;
    m_ui->replaceButton->setEnabled(chosen);
    m_ui->replaceAllButton->setEnabled(chosen);
}

void NxDlgReplace::OnGlobal() {
    m_ui->chartCombo->setEnabled(false);
    m_ui->chartLabel->setEnabled(false);
    m_ui->tagRadio->setEnabled(true);
}

void NxDlgReplace::OnLocal() {
    m_ui->chartCombo->setEnabled(true);
    m_ui->chartLabel->setEnabled(true);
    // Tags cannot be replaced in a single chart, so a tag search falls back to operands before its
    // button is disabled. SetMode is called directly because setChecked raises no clicked.
    if (m_ui->tagRadio->isChecked()) {
        m_ui->operandRadio->setChecked(true);
        SetMode(NxReplaceEngine::operandMode);
    }
    m_ui->tagRadio->setEnabled(false);
}

void NxDlgReplace::OnChartChanged() {
    // Another chart: the walk starts at its top, not at a block of the chart before.
    m_engine.ResetWalk();
}

// Both command lists are refilled together, so the command to find and its replacement are of the
// same kind and equal indexes in the two lists mean the same command. OnReplace relies on this.
void NxDlgReplace::OnAction() {
    NxFindCriteria::FillCommands(*m_ui->instructionCombo, /*actions=*/true, m_engine.m_nScopeKind,
                                 m_engine.m_IdOfScope);
    NxFindCriteria::FillCommands(*m_ui->replaceInstructionCombo, /*actions=*/true, m_engine.m_nScopeKind,
                                 m_engine.m_IdOfScope);
}

void NxDlgReplace::OnCondition() {
    NxFindCriteria::FillCommands(*m_ui->instructionCombo, /*actions=*/false, m_engine.m_nScopeKind,
                                 m_engine.m_IdOfScope);
    NxFindCriteria::FillCommands(*m_ui->replaceInstructionCombo, /*actions=*/false, m_engine.m_nScopeKind,
                                 m_engine.m_IdOfScope);
}

bool NxDlgReplace::IsActionChecked() const {
    return m_ui->actionRadio->isChecked();
}

void NxDlgReplace::OnSelectInstruction() {
    // The walk restarts only if ChooseCommand reports true; otherwise the next search goes on from
    // the last hit.
    if (NxFindCriteria::ChooseCommand(this, *m_ui->instructionCombo, IsActionChecked(), m_engine.m_nScopeKind,
                                      m_engine.m_IdOfScope))
        m_engine.ResetWalk();
}

// The replacement has no part in the search, so the walk is left where it is.
void NxDlgReplace::OnSelectReplaceInstruction() {
    NxFindCriteria::ChooseCommand(this, *m_ui->replaceInstructionCombo, IsActionChecked(),
                                  m_engine.m_nScopeKind, m_engine.m_IdOfScope);
}

void NxDlgReplace::OnTypeChanged() {
    // Without this check a repeated signal for the same type would reset the walk and refill the
    // names for nothing.
    if (m_ui->typeCombo->currentIndex() == m_nLastTypeSel)
        return;
    m_engine.ResetWalk();
    NxFindCriteria::RefillNames(*m_ui->typeCombo, *m_ui->nameCombo, *m_pNameField, m_nLastTypeSel,
                                m_arrTypeMasks, m_engine.m_nScopeKind, m_engine.m_IdOfScope);
    UpdateFindButton();
}

void NxDlgReplace::OnReplaceTypeChanged() {
    // Unlike OnTypeChanged this leaves the walk alone, since the search does not depend on the
    // replacement type.
    NxFindCriteria::RefillNames(*m_ui->replaceTypeCombo, *m_ui->replaceNameCombo, *m_pReplaceNameField,
                                m_nLastReplaceTypeSel, m_arrTypeMasks, m_engine.m_nScopeKind,
                                m_engine.m_IdOfScope);
    UpdateReplaceButtons();
}

void NxDlgReplace::OnNameChanged() {
    m_engine.ResetWalk();
    UpdateFindButton();
}

void NxDlgReplace::SyncTypeWithName(bool replacementSide) {
    QComboBox& types = replacementSide ? *m_ui->replaceTypeCombo : *m_ui->typeCombo;
    QComboBox& names = replacementSide ? *m_ui->replaceNameCombo : *m_ui->nameCombo;
    NxTypeMaskCombo& field = replacementSide ? *m_pReplaceNameField : *m_pNameField;
    // When the Type list did not have to move, the names stay as they are and no handler runs; on
    // the search side this also spares the walk a reset.
    if (!NxFindCriteria::MoveTypeToName(types, names, field, m_arrTypeMasks, m_arrTypeNames))
        return;
    if (replacementSide)
        OnReplaceTypeChanged();
    else
        OnTypeChanged();
}

bool NxDlgReplace::eventFilter(QObject* watched, QEvent* event) {
    // A Name list that loses the focus moves its Type list to the chosen name's type.
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_ui->nameCombo)
            SyncTypeWithName(false);
        else if (watched == m_ui->replaceNameCombo)
            SyncTypeWithName(true);
    }
    // Losing the focus is only observed here; the base class still decides what becomes of the
    // event.
    return NxLumenDialog::eventFilter(watched, event);
}

NxTypeMask NxDlgReplace::NameMask(bool replacementSide) const {
    return replacementSide ? NxFindCriteria::ChosenNameMask(*m_ui->replaceNameCombo, *m_pReplaceNameField)
                           : NxFindCriteria::ChosenNameMask(*m_ui->nameCombo, *m_pNameField);
}

// Scope kind 2 uses the engine's own scope id and ignores the Global and Local buttons. Otherwise
// -1 stands for a global search, and a local one gives the id of the selected chart.
int NxDlgReplace::ScopeId() const {
    if (m_engine.m_nScopeKind == 2)
        return m_engine.m_IdOfScope;
    if (m_ui->globalRadio->isChecked())
        return -1;
    return NxFindCriteria::SelectedId(*m_ui->chartCombo);
}

// ---- Find Next ----

int NxDlgReplace::FindNext(bool showHit) {
    // If no command is selected in instruction mode, the search is still called, with -1 and a
    // default mask.
    int targetId = -1;
    NxTypeMask mask;
    if (m_engine.m_nMode == NxReplaceEngine::operandMode) {
        // With the first Type entry selected, the type is first taken from the chosen name, so the
        // mask below can be narrower than that entry's.
        if (m_ui->typeCombo->currentIndex() == 0)
            SyncTypeWithName(false);
        // An empty selection gives index -1, which would become a huge number as size_t; it is
        // raised to 0 instead.
        const int type = std::max(0, m_ui->typeCombo->currentIndex());
        mask = NxFindCriteria::SearchMask(m_arrTypeMasks[static_cast<size_t>(type)], NameMask(false));
        targetId = NxFindCriteria::SelectedId(*m_ui->nameCombo);
    } else if (const NxInstructionDefinition* command =
                   NxFindCriteria::SelectedCommand(*m_ui->instructionCombo)) {
        targetId = command->GetId();
    }
    // A search that shows its hit may also ask about wrapping; a silent one must not put up a
    // question.
    const int found = m_engine.SearchNext(ScopeId(), targetId, mask, /*askWrap=*/showHit);
    if (found && showHit)
        ShowHit();
    return found;
}

void NxDlgReplace::CloseDetailsDialog() {
    // The member is cleared before Close, so a callback arriving while the dialog closes finds no
    // pointer to it, and a second call does nothing.
    if (NxDlgDetails* details = std::exchange(m_pDlgDetails, nullptr)) {
        QtChartUiHooks::ForgetOpenInstructionsDialog();
        details->Close();
    }
}

void NxDlgReplace::CloseScriptEditorWithOk() {
    // Clears the pointer first, as CloseDetailsDialog does, then the modal flag, and saves the
    // script's text on closing rather than dropping it.
    if (NxDlgEditScript* editor = std::exchange(m_pDlgEditScript, nullptr)) {
        NxScriptBlock::ModalEditorRunning() = false;
        editor->SaveAndClose();
    }
}

void NxDlgReplace::CloseScriptEditor() {
    CloseScriptEditorWithOk();
}

// Keeps at most one kind of editor open: a script hit closes the Details dialog, and an
// instruction hit saves and closes the script editor. An editor already showing the hit's block is
// reused. The pointers to newly opened editors are set in OnRegisterEditor, not here.
void NxDlgReplace::ShowHit() {
    const int hitScope = m_engine.m_IdOfHitScope;
    NxFlowchartDocument* document = NxFindCriteria::OpenHitDocument(m_engine.m_nScopeKind, hitScope);
    if (!document)
        return;
    const NxDataDude::GraphicCopy graphic =
        NxFindCriteria::FindHitGraphic(m_engine.m_nScopeKind, document->GetId(), m_engine.m_IdOfHitBlock);
    if (auto* script = dynamic_cast<NxScriptBlock*>(graphic.get())) {
        CloseDetailsDialog();
        const int line = m_engine.m_nHitLine - 1;
        // Block id and owner id must both match before the open editor is reused for the new hit.
        if (m_pDlgEditScript && m_pDlgEditScript->GetBlockId() == script->GetId() &&
            m_pDlgEditScript->GetOwnerId() == hitScope) {
            m_pDlgEditScript->SelectFoundText(line, m_engine.m_nHitColumn);
            return;
        }
        // The editor shows another script, so its text is saved before the next one opens.
        CloseScriptEditorWithOk();
        script->EditModal(m_engine.m_nHitPosition, line, m_engine.m_nHitColumn);
        return;
    }
    auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get());
    if (!block)
        return;
    CloseScriptEditorWithOk();
    if (m_pDlgDetails && m_pDlgDetails->GetBlockId() == block->GetId() &&
        m_pDlgDetails->GetOwnerId() == hitScope) {
        m_pDlgDetails->SetLine(m_engine.m_nHitPosition + 1);
        return;
    }
    CloseDetailsDialog();
    block->Edit(document->GetFirstView(), m_engine.m_nHitPosition);
}

// ---- Replace ----

void NxDlgReplace::EnableEditingButtons(bool enable) {
    // Switched off while a hit is being edited, so that neither another search nor another
    // replacement starts from these buttons meanwhile.
    m_ui->findNextButton->setEnabled(enable);
    m_ui->replaceButton->setEnabled(enable);
    m_ui->helpButton->setEnabled(enable);
}

// Replaces the hit on show and then shows the next one. The first press, with no editor open, only
// searches, so the user sees a hit before it is changed.
void NxDlgReplace::OnReplace() {
    if (m_engine.m_nMode == NxReplaceEngine::tagMode)
        return;
    // Replacing a command by itself would change nothing, so the press only moves on to the next
    // hit.
    if (m_engine.m_nMode == NxReplaceEngine::instructionMode &&
        m_ui->instructionCombo->currentIndex() == m_ui->replaceInstructionCombo->currentIndex()) {
        FindNext(/*showHit=*/true);
        return;
    }
    if (m_engine.m_nMode == NxReplaceEngine::operandMode) {
        // Both types are brought into line with the chosen names first, because the names' ids and
        // masks are read afterwards.
        SyncTypeWithName(false);
        SyncTypeWithName(true);
    }
    // Nothing is shown yet: the first hit is looked for and shown, nothing replaced.
    if (!m_pDlgDetails && !m_pDlgEditScript) {
        // The walk is restarted, so the hit shown does not depend on where an earlier search had
        // stopped.
        m_engine.RestartWalk();
        FindNext(/*showHit=*/true);
        return;
    }
    if (m_engine.m_nMode == NxReplaceEngine::operandMode)
        ReplaceOperandHit();
    else
        ReplaceCommandHit();
    FindNext(/*showHit=*/true);
}

// Handles the two kinds of hit differently: in a script the selected text is overwritten, while in
// an instruction block the engine exchanges the operands at the hit position.
void NxDlgReplace::ReplaceOperandHit() {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    const int findId = NxFindCriteria::SelectedId(*m_ui->nameCombo);
    const int replacementId = NxFindCriteria::SelectedId(*m_ui->replaceNameCombo);
    const NxTypeMask findMask = NameMask(false);
    const NxTypeMask replacementMask = NameMask(true);
    const NxDataDude::GraphicCopy graphic = NxFindCriteria::FindHitGraphic(
        m_engine.m_nScopeKind, m_engine.m_IdOfHitScope, m_engine.m_IdOfHitBlock);
    if (auto* script = dynamic_cast<NxScriptBlock*>(graphic.get())) {
        if (!m_pDlgEditScript)
            return;
        const NxLumenString oldName = Bytes(m_ui->nameCombo->currentText());
        const NxLumenString newName = Bytes(m_ui->replaceNameCombo->currentText());
        // Relies on the hit still being the editor's selection, as ShowHit left it.
        m_pDlgEditScript->Editor().replaceSelectedText(Text(newName));
        // The position moves by the difference in length. With the hit at 40, a 4-byte old name
        // and a 9-byte new one, it becomes 45. Lengths are counted in code page bytes, not in
        // QString characters.
        script->SetFindPosition(m_engine.m_nHitPosition + static_cast<int>(newName.size()) -
                                static_cast<int>(oldName.size()));
        // The editor's whole text goes into the block, and the block is then stored; without
        // StoreGraphicIn the change would stay in the graphic fetched here.
        script->SetCode(Bytes(m_pDlgEditScript->Editor().text()));
        NxFlowchartDocument::StoreGraphicIn(*script, script->GetOwnerKind(), script->GetOwnerId());
        return;
    }
    auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get());
    if (!block)
        return;
    const NxReplaceEngine::OperandReplacement result = m_engine.ReplaceOperands(
        *block, m_engine.m_nHitPosition, findId, findMask, replacementId, replacementMask,
        /*stopAtUnsuitable=*/true);
    // A value of 0 or more reports an operand the replacement does not suit; the user may then
    // open the instruction and settle it by hand.
    if (result.unsuitable >= 0) {
        // The dialog goes behind the other windows so that it does not cover the question, and
        // comes back once it is answered.
        lower();
        const int answer = NxMessageBox(NxStrings::Get(kUnsuitableQuestion), MB_YESNO);
        raise();
        if (answer == IDYES) {
            EnableEditingButtons(false);
            NxDlgInEdit editor(m_pDlgDetails ? static_cast<QWidget*>(m_pDlgDetails) : this,
                               /*newInstruction=*/0, *block, m_engine.m_nHitPosition);
            // The block is committed only if the editor was accepted; cancelling skips the commit.
            if (editor.exec() == QDialog::Accepted)
                NxReplaceEngine::CommitBlock(*block);
            EnableEditingButtons(true);
        }
    }
    // Runs whether or not there was a question, so an open Details dialog shows the block as
    // stored.
    if (m_pDlgDetails)
        m_pDlgDetails->RefillFromDatabase();
}

void NxDlgReplace::ReplaceCommandHit() {
    NxLumenApp* app = NxGetApp();
    const NxInstructionDefinition* oldCommand = NxFindCriteria::SelectedCommand(*m_ui->instructionCombo);
    const NxInstructionDefinition* newCommand =
        NxFindCriteria::SelectedCommand(*m_ui->replaceInstructionCombo);
    // Returns before the buttons are disabled; every path after that reaches the line that enables
    // them again.
    if (!app || !oldCommand || !newCommand)
        return;
    const NxDataDude::GraphicCopy graphic = NxFindCriteria::FindHitGraphic(
        m_engine.m_nScopeKind, m_engine.m_IdOfHitScope, m_engine.m_IdOfHitBlock);
    EnableEditingButtons(false);
    if (auto* script = dynamic_cast<NxScriptBlock*>(graphic.get())) {
        if (m_pDlgEditScript) {
            // Scripts contain a command's script name, so these names, and not the texts of the
            // lists, are exchanged and measured.
            const NxLumenString& oldName = oldCommand->GetScriptName();
            const NxLumenString& newName = newCommand->GetScriptName();
            m_pDlgEditScript->Editor().replaceSelectedText(Text(newName));
            script->SetFindPosition(m_engine.m_nHitPosition + static_cast<int>(newName.size()) -
                                    static_cast<int>(oldName.size()));
            script->SetCode(Bytes(m_pDlgEditScript->Editor().text()));
            NxFlowchartDocument::StoreGraphicIn(*script, script->GetOwnerKind(), script->GetOwnerId());
        }
    } else if (auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get())) {
        // A new command may need other operands, so it is not put in directly: the instruction
        // editor opens with the new definition's id, and the block is committed only when the user
        // accepts.
        NxDlgInEdit editor(m_pDlgDetails ? static_cast<QWidget*>(m_pDlgDetails) : this, /*newInstruction=*/0,
                           *block, m_engine.m_nHitPosition, /*replaceDefinition=*/1, newCommand->GetId());
        if (editor.exec() == QDialog::Accepted) {
            NxReplaceEngine::CommitBlock(*block);
            if (m_pDlgDetails)
                m_pDlgDetails->RefillFromDatabase();
        }
    }
    EnableEditingButtons(true);
}

// Works without showing hits. Tag mode passes on the two typed texts, operand mode passes the
// chosen items, and instruction mode does nothing.
void NxDlgReplace::OnReplaceAll() {
    if (m_engine.m_nMode == NxReplaceEngine::tagMode) {
        m_engine.ReplaceTagNames(Bytes(m_ui->searchEdit->text()), Bytes(m_ui->replacementEdit->text()));
        return;
    }
    if (m_engine.m_nMode != NxReplaceEngine::operandMode)
        return;
    // May change the Type and Name lists, so it comes before the ids, masks and names are read
    // from them.
    SyncTypeWithName(false);
    SyncTypeWithName(true);
    m_engine.ReplaceAll(ScopeId(), NxFindCriteria::SelectedId(*m_ui->nameCombo), NameMask(false),
                        NxFindCriteria::SelectedId(*m_ui->replaceNameCombo), NameMask(true),
                        Bytes(m_ui->nameCombo->currentText()), Bytes(m_ui->replaceNameCombo->currentText()));
    // An open Details dialog may show a block that has just been changed.
    if (m_pDlgDetails)
        m_pDlgDetails->RefillFromDatabase();
}

// ---- The announced editors ----

void NxDlgReplace::OnRegisterEditor(NxBlockEditor* editor) {
    // Editors of other kinds are ignored. The pointers are not owned; OnEditorClosed clears them.
    if (auto* details = dynamic_cast<NxDlgDetails*>(editor))
        m_pDlgDetails = details;
    else if (auto* script = dynamic_cast<NxDlgEditScript*>(editor))
        m_pDlgEditScript = script;
}

void NxDlgReplace::OnEditorClosed(NxBlockEditor* editor) {
    // Compares addresses after converting to the base type instead of casting the editor down, so
    // it does not depend on the closing object still being a complete Details dialog or script
    // editor.
    if (static_cast<NxBlockEditor*>(m_pDlgDetails) == editor)
        m_pDlgDetails = nullptr;
    if (static_cast<NxBlockEditor*>(m_pDlgEditScript) == editor)
        m_pDlgEditScript = nullptr;
}

// ---- Window ----

void NxDlgReplace::DestroyWindow() {
    // Leaves without saving the window position, which only OnCloseButton does.
    Leave();
}

void NxDlgReplace::OnCloseButton() {
    // A second press while the dialog is already closing is ignored, so the position is not saved
    // again and Leave is not repeated.
    if (IsClosing())
        return;
    SaveWindowPosition(NxStrings::Get(kPlaceName));
    Leave();
}
