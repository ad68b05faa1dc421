#pragma once
// "Find and Replace": the modeless window in which the user chooses what to find (an operand, a
// command, or tag-name substrings) and what to put in its place. Find Next shows each hit in its
// block's own editor (the instruction dialog or the script editor), Replace changes the hit shown
// and goes on, Replace All changes every hit without showing them. The walk and the replacements
// are NxReplaceEngine's; this window resolves the criteria, shows hits and replaces the one shown.
//
// Block editors announce themselves (NxBlockEditorAnnouncer): the window keeps the open
// instruction dialog and script editor while they live.

#include "tools/find/NxReplaceEngine.h"
#include "ui/reports/NxFindCriteria.h"
#include "ui/reports/NxFindDialogBase.h"

#include <memory>
#include <vector>

namespace Ui {
class NxDlgReplace;
}

class NxBlockEditor;
class NxDlgDetails;
class NxDlgEditScript;
class NxTypeMaskCombo;
class QComboBox;

class NxDlgReplace : public NxFindDialogBase, private NxReplaceEngine::Client {
public:
    static constexpr int kTemplateId = 5051;
    static constexpr int kHelpTopic = 37001;
    static constexpr int kFindNextId = 5951;
    static constexpr int kGlobalId = 5952;
    static constexpr int kLocalId = 5953;
    static constexpr int kChartComboId = 5954;
    static constexpr int kTypeComboId = 5956;
    static constexpr int kNameComboId = 5957;
    static constexpr int kCloseId = 5958;
    static constexpr int kReplaceId = 5959;
    static constexpr int kOperandId = 5960;
    static constexpr int kInstructionId = 5961;
    static constexpr int kInstructionComboId = 5965;
    static constexpr int kActionId = 5966;
    static constexpr int kConditionId = 5967;
    static constexpr int kSelectId = 5968;
    static constexpr int kReplaceAllId = 5969;
    static constexpr int kReplaceTypeComboId = 5970;
    static constexpr int kReplaceNameComboId = 5971;
    static constexpr int kReplaceInstructionComboId = 5972;
    static constexpr int kReplaceSelectId = 5973;
    static constexpr int kTagId = 5978;
    static constexpr int kSearchEditId = 5979;
    static constexpr int kReplacementEditId = 5980;

    // scopeKind 1: the strategy's charts; 2: the subroutine scopeId.
    NxDlgReplace(QWidget* parent, int scopeKind, int scopeId,
                 std::unique_ptr<NxLumenItem> initialItem = nullptr);
    ~NxDlgReplace() override;

    // ---- NxFindWindowSeam ----
    void DestroyWindow() override;
    void SetSearchItem(std::unique_ptr<NxLumenItem> item) override;

    // ---- NxLumenDialog ----
    void OnInitDialog() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    // ---- Commands ----
    void OnFindNext() { FindNext(/*showHit=*/true); }
    // Resolves the target, runs one step of the walk and shows the hit; 1 on a hit.
    int FindNext(bool showHit);
    void OnReplace();
    void OnReplaceAll();
    void OnCloseButton() override;
    void OnGlobal();
    void OnLocal();
    void SetMode(int mode);
    void OnAction();
    void OnCondition();
    void OnSelectInstruction();
    void OnSelectReplaceInstruction();
    void OnTypeChanged();
    void OnReplaceTypeChanged();
    void OnNameChanged();
    void OnChartChanged();
    void UpdateFindButton();
    void UpdateReplaceButtons();
    // Moves a Type list standing on "All Valid Types" to its chosen name's type.
    void SyncTypeWithName(bool replacementSide);
    void ShowHit();

    // ---- The announced editors ----
    void OnRegisterEditor(NxBlockEditor* editor);
    void OnEditorClosed(NxBlockEditor* editor);
    NxDlgDetails* GetDetailsDialog() const { return m_pDlgDetails; }
    NxDlgEditScript* GetScriptEditor() const { return m_pDlgEditScript; }

    NxReplaceEngine& Engine() { return m_engine; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- NxReplaceEngine::Client ----
    bool IsActionChecked() const override;
    void LowerWindow() override { lower(); }
    void RaiseWindow() override { raise(); }
    void CloseScriptEditor() override;
    void HideWindow() override { hide(); }
    void ShowWindow() override { show(); }

    void WireControls();
    // "All Valid Types" and its names on the find or the replacement side.
    void ShowAllTypes(bool replacementSide);
    void SelectInitialItem();
    int ScopeId() const;
    // The chosen name's own kind and id on the find or the replacement side.
    NxTypeMask NameMask(bool replacementSide) const;
    void CloseDetailsDialog();
    void CloseScriptEditorWithOk();
    void EnableEditingButtons(bool enable);
    void ReplaceOperandHit();
    void ReplaceCommandHit();

    std::unique_ptr<Ui::NxDlgReplace> m_ui;
    std::unique_ptr<NxLumenItem> m_pInitialItem;
    std::vector<NxTypeMask> m_arrTypeMasks;
    std::vector<NxLumenString> m_arrTypeNames;
    NxReplaceEngine m_engine;
    NxDlgDetails* m_pDlgDetails = nullptr;
    NxDlgEditScript* m_pDlgEditScript = nullptr;
    NxTypeMaskCombo* m_pTypeField = nullptr;
    NxTypeMaskCombo* m_pNameField = nullptr;
    NxTypeMaskCombo* m_pReplaceTypeField = nullptr;
    NxTypeMaskCombo* m_pReplaceNameField = nullptr;
    int m_nLastTypeSel = -1;
    int m_nLastReplaceTypeSel = -1;
    NxFindCriteria::EditorHookup m_editors;
};
