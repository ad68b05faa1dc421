/*
 * Offers the usable commands in two linked lists, groups and commands, and keeps the one chosen
 * for the caller. OnInitDialog fills the groups and moves to the initial command; each change of
 * the group row then refills the command list through OnSelChangeGroups. The entries carry
 * pointers to definitions from the application's definition lists, so the dialog owns none of
 * them. PicksConditions decides in OnOK which type such a pointer is cast to, so it must agree
 * with the lists OnSelChangeGroups fills from.
 */
#include "ui/blocks/NxDlgSelectInstruction.h"

#include "application/NxLumenApp.h"
#include "core/NxShellLaunch.h"
#include "definitions/NxDefinitionLists.h"
#include "platform/settings/Settings.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxRegistryValues.h"
#include "platform/text/NxCodePage.h"
#include "ui/blocks/NxCommandScope.h"
#include "ui/controls/NxSortedItemLists.h"
#include "ui_NxDlgSelectInstruction.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int kPlaceNameString = 173;

// Null when there is no application; each caller tests for that and then leaves its list unfilled.
NxDefinitionLists* Definitions() {
    NxLumenApp* app = NxGetApp();
    return app ? &app->GetDefinitionLists() : nullptr;
}

// The group list holds a group only when one of its commands is usable: its commands counted
// without a box.
template <class Groups, class Commands>
void AddUsableGroups(QListWidget& list, Groups& groups, Commands& commands, int scriptFlag,
                     NxLumenObjectList<NxLumenObject>* subroutineNames, uint32_t featureFlags) {
    NxListItemList box(list);
    for (size_t i = 0; i < groups.GetCount(); ++i) {
        auto* group = groups.GetAt(i);
        if (commands.FillGroupList(nullptr, group->GetId(), scriptFlag, subroutineNames,
                                   static_cast<int32_t>(featureFlags)) > 0)
            box.AddItem(group->GetName(), group);
    }
}

} // namespace

NxDlgSelectInstruction::NxDlgSelectInstruction(QWidget* parent, int mode, int scriptActions,
                                               NxDocument* document,
                                               NxInstructionDefinition* initialDefinition)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgSelectInstruction>()), m_nMode(mode),
      m_bScriptActions(scriptActions), m_pDocument(document), m_pInitialDefinition(initialDefinition) {
    m_ui->setupUi(this);
    // The check box stays hidden unless OnInitDialog finds script mode. OnOK still reads it in the
    // other modes, but does not store its state there.
    m_ui->parameterHelpsCheck->setVisible(false);
    WireStandardButtons();
    connect(m_ui->commandHelpButton, &QPushButton::clicked, this, &NxDlgSelectInstruction::OnCommandHelp);
    // This connection exists before the lists are filled, so selecting a group row in OnInitDialog
    // already runs OnSelChangeGroups.
    connect(m_ui->groupList, &QListWidget::currentRowChanged, this,
            &NxDlgSelectInstruction::OnSelChangeGroups);
    connect(m_ui->instructionList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

NxDlgSelectInstruction::~NxDlgSelectInstruction() = default;

// In script mode m_bScriptActions makes the choice; the other modes ignore it. Every case that is
// not a condition counts as an action, modeContinue included.
bool NxDlgSelectInstruction::PicksConditions() const {
    return m_nMode == modeConditions || (m_nMode == modeScript && !m_bScriptActions);
}

void NxDlgSelectInstruction::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    RestoreWindowPosition(NxStrings::Get(kPlaceNameString), false);
    if (m_nMode == modeScript) {
        m_ui->parameterHelpsCheck->setVisible(true);
        NxLumenApp* app = NxGetApp();
        // The box starts unchecked when no preference has been stored, because the value read
        // defaults to 0.
        m_ui->parameterHelpsCheck->setChecked(
            app && GetRegistryDword(app->GetSettings(), kDialogsKey, kParameterHelpsValue, 0) != 0);
    }
    NxCommandScope scope(m_pDocument);
    FillGroupList(scope);

    // The initial command's group; a group number that names no group starts at entry 0.
    QString groupName;
    // The name stays empty without an initial command or a matching group, and SelectByLeadingText
    // then takes row 0.
    NxDefinitionLists* definitions = Definitions();
    if (m_pInitialDefinition && definitions) {
        const int number = m_pInitialDefinition->GetGroup();
        const NxDefinition* group =
            m_nMode == modeConditions
                ? static_cast<NxDefinition*>(definitions->m_ConditionGroups.FindById(number))
                : static_cast<NxDefinition*>(definitions->m_ActionGroups.FindById(number));
        if (group)
            groupName = NxCodePage::ToQString(group->GetName());
    }
    // The group has to be selected first: that refills the command list, which the search for the
    // initial command's name goes through afterwards.
    SelectByLeadingText(*m_ui->groupList, groupName);
    // Usually the row change has already done this work, and the call then returns at once because
    // the row equals m_nLastGroupSel.
    OnSelChangeGroups();
    SelectByLeadingText(*m_ui->instructionList, m_pInitialDefinition
                                                    ? NxCodePage::ToQString(m_pInitialDefinition->GetName())
                                                    : QString());
    setMinimumSize(sizeHint());
}

void NxDlgSelectInstruction::FillGroupList(NxCommandScope& scope) {
    NxDefinitionLists* definitions = Definitions();
    if (!definitions)
        return;
    // The flag tells FillGroupList that the commands are meant for a script. OnSelChangeGroups
    // passes the same 1 or 0, so that a group counted as usable here also shows its commands
    // there.
    const int scriptFlag = m_nMode == modeScript ? 1 : 0;
    if (PicksConditions())
        AddUsableGroups(*m_ui->groupList, definitions->m_ConditionGroups, definitions->m_Conditions,
                        scriptFlag, nullptr, scope.GetFeatureFlags());
    else
        AddUsableGroups(*m_ui->groupList, definitions->m_ActionGroups, definitions->m_Actions, scriptFlag,
                        scope.GetSubroutineNames(), scope.GetFeatureFlags());
}

void NxDlgSelectInstruction::SelectByLeadingText(QListWidget& list, const QString& text) {
    int row = 0;
    if (!text.isEmpty()) {
        for (int i = 0; i < list.count(); ++i) {
            if (list.item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
                row = i;
                break;
            }
        }
    }
    // An empty list has no row 0, so nothing is selected in it.
    if (row < list.count())
        list.setCurrentRow(row);
}

void NxDlgSelectInstruction::OnSelChangeGroups() {
    const int selection = m_ui->groupList->currentRow();
    // Refilling for an unchanged row would lose the user's place in the command list, so repeated
    // calls for the same group stop here.
    if (selection == m_nLastGroupSel)
        return;
    m_nLastGroupSel = selection;
    QListWidget& instructions = *m_ui->instructionList;
    // The row must be read before clear(), which resets it to -1.
    const int remembered = instructions.currentRow();
    instructions.clear();

    NxCommandScope scope(m_pDocument);
    NxDefinitionLists* definitions = Definitions();
    // The list has been emptied by now, so without a valid scope or definitions it stays empty and
    // OK finds no row to return.
    if (!scope.IsValid() || !definitions)
        return;
    const auto* group = static_cast<const NxDefinition*>(NxListItemList::DataOf(*m_ui->groupList, selection));
    // A missing group is passed on as -1 instead of being dereferenced.
    const int number = group ? group->GetId() : -1;
    const auto flags = static_cast<int32_t>(scope.GetFeatureFlags());
    NxListItemList box(instructions);
    // Only conditions and actions are filled here, by mode; modeContinue falls to the default and
    // leaves the list empty. Subroutine names go along with actions only.
    switch (m_nMode) {
    case modeConditions:
        definitions->m_Conditions.FillGroupList(&box, number, 0, nullptr, flags);
        break;
    case modeActions:
        definitions->m_Actions.FillGroupList(&box, number, 0, scope.GetSubroutineNames(), flags);
        break;
    case modeScript:
        if (m_bScriptActions)
            definitions->m_Actions.FillGroupList(&box, number, 1, scope.GetSubroutineNames(), flags);
        else
            definitions->m_Conditions.FillGroupList(&box, number, 1, nullptr, flags);
        break;
    default:
        break;
    }
    // The same place in the new group, or its last entry when it is shorter.
    const int count = instructions.count();
    // With row 5 remembered and 3 entries now, 6 > 3 selects row 2; with row 2 remembered, 3 > 3
    // fails and row 2 stays. Coming from no selection picks row 0. An empty group gives row -1,
    // which selects nothing.
    if (remembered + 1 > count)
        instructions.setCurrentRow(count - 1);
    else if (remembered == -1 && count > 0)
        instructions.setCurrentRow(0);
    else
        instructions.setCurrentRow(remembered);
}

// Stores the results before the base class ends the dialog. With no command selected both pointers
// keep their null start value although the dialog still ends with OK, so the caller has to test
// them.
void NxDlgSelectInstruction::OnOK() {
    const int row = m_ui->instructionList->currentRow();
    if (row >= 0) {
        void* definition = NxListItemList::DataOf(*m_ui->instructionList, row);
        // Exactly one of the two pointers is set and the other is cleared, so the caller can tell
        // the kind of command from which one is not null.
        if (PicksConditions()) {
            m_pConditionDefinition = static_cast<NxConditionDefinition*>(definition);
            m_pActionDefinition = nullptr;
        } else {
            m_pActionDefinition = static_cast<NxActionDefinition*>(definition);
            m_pConditionDefinition = nullptr;
        }
    }
    m_bIncludeParameterHelps = m_ui->parameterHelpsCheck->isChecked() ? 1 : 0;
    // Only the script editor shows the check box: the other modes leave its preference alone.
    if (m_nMode == modeScript)
        if (NxLumenApp* app = NxGetApp())
            WriteRegistryDword(app->GetSettings(), kDialogsKey, kParameterHelpsValue,
                               static_cast<uint32_t>(m_bIncludeParameterHelps));
    NxLumenDialog::OnOK();
}

int NxDlgSelectInstruction::OnCommandHelp() {
    const int row = m_ui->instructionList->currentRow();
    if (row < 0)
        return 0;
    // Actions and conditions are both read through their common definition type here, since only
    // the help id is needed.
    const auto* definition =
        static_cast<const NxInstructionDefinition*>(NxListItemList::DataOf(*m_ui->instructionList, row));
    return ShowCommandHelp(static_cast<uint32_t>(definition->GetHelpId()), /*topicRequired=*/1);
}

void NxDlgSelectInstruction::OnDestroy() {
    // The name must be the one OnInitDialog restores from, or the saved position is not found next
    // time.
    SaveWindowPosition(NxStrings::Get(kPlaceNameString));
}
