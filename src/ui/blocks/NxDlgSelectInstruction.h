#pragma once
// "Select Instruction": the groups that hold a command the strategy or subroutine may use, and
// the usable commands of the selected group. It only chooses: OK hands back the selected
// command (an action or a condition by the mode) and, for the script editor, whether the
// parameter helps go with it. F1 and "Command Help" open the command reference at the selected
// command; "Help" the dialog's topic.

#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgSelectInstruction;
}

class NxActionDefinition;
class NxCommandScope;
class NxConditionDefinition;
class NxDocument;
class NxInstructionDefinition;

class NxDlgSelectInstruction : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 301;
    static constexpr int kInstructionListId = 1201;
    static constexpr int kGroupListId = 1202;
    static constexpr int kCommandHelpId = 1203;
    static constexpr int kParameterHelpsId = 1206;
    static constexpr int kSelectInstructionHelpTopic = 2501;
    // Modes: what the dialog picks and for whom.
    enum Mode { modeActions = 0, modeConditions = 1, modeContinue = 2, modeScript = 3 };
    static constexpr const char* kParameterHelpsValue = "Instruction Details - Parameter Helps";

    // The document is the strategy document or a subroutine document; the initial definition
    // (or none) is the command to start at.
    NxDlgSelectInstruction(QWidget* parent, int mode, int scriptActions, NxDocument* document,
                           NxInstructionDefinition* initialDefinition);
    ~NxDlgSelectInstruction() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kSelectInstructionHelpTopic; }
    // The command reference at the selected command; 0 when none is selected.
    int OnCommandHelp() override;

    // Results, read after OK.
    NxActionDefinition* m_pActionDefinition = nullptr;
    NxConditionDefinition* m_pConditionDefinition = nullptr;
    int m_bIncludeParameterHelps = 0;

private:
    bool PicksConditions() const;
    void FillGroupList(NxCommandScope& scope);
    void OnSelChangeGroups();
    // Selects the first entry that begins with the text (ignoring case), else entry 0.
    static void SelectByLeadingText(class QListWidget& list, const QString& text);

    std::unique_ptr<Ui::NxDlgSelectInstruction> m_ui;
    int m_nMode;
    int m_bScriptActions;
    NxDocument* m_pDocument;
    NxInstructionDefinition* m_pInitialDefinition;
    int m_nLastGroupSel = -1;
};
