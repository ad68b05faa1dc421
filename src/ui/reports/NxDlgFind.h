#pragma once
// "Find": the modeless window in which the user chooses what to look for in the strategy's
// flowcharts (an operand, an instruction, missing connections or empty condition blocks), starts
// the search, watches the hits arrive in the result list and goes from a hit to its block. The
// search is NxFindEngine's; Print... writes the list as a report (NxFindReport).
//
// The window is small (criteria only, not resizable) until the first Find, then shows the result
// list and can be resized. While a search runs, Find, Close and Help are disabled and closing is
// refused; Stop ends the search at the next graphic.
//
// Block editors announce themselves (NxBlockEditorAnnouncer): the window keeps the open one, to
// close it before it opens the editor of another hit.

#include "tools/find/NxFindEngine.h"
#include "ui/reports/NxFindCriteria.h"
#include "ui/reports/NxFindDialogBase.h"

#include <QSize>

#include <memory>
#include <vector>

namespace Ui {
class NxDlgFind;
}

class NxBlockEditor;
class NxListViewControl;
class NxTypeMaskCombo;

class NxDlgFind : public NxFindDialogBase, private NxFindEngine::Client {
public:
    static constexpr int kTemplateId = 3201;
    static constexpr int kHelpTopic = 21001;
    static constexpr int kFindId = 4103;
    static constexpr int kGlobalId = 4104;
    static constexpr int kLocalId = 4105;
    static constexpr int kChartComboId = 4108;
    static constexpr int kChartLabelId = 4109;
    static constexpr int kTypeComboId = 4110;
    static constexpr int kNameComboId = 4111;
    static constexpr int kResultListId = 4112;
    static constexpr int kCloseId = 4113;
    static constexpr int kStopId = 4114;
    static constexpr int kOperandId = 4115;
    static constexpr int kInstructionId = 4116;
    static constexpr int kTypeLabelId = 4117;
    static constexpr int kNameLabelId = 4118;
    static constexpr int kInstructionLabelId = 4119;
    static constexpr int kInstructionComboId = 4120;
    static constexpr int kActionId = 4121;
    static constexpr int kConditionId = 4122;
    static constexpr int kSelectId = 4123;
    static constexpr int kPrintId = 4124;
    static constexpr int kMissingConnectionsId = 4126;
    static constexpr int kEmptyConditionBlocksId = 4128;
    // The template's size in pixels (391 x 234 dialog units).
    static constexpr int kFullWidth = 587;
    static constexpr int kFullHeight = 380;

    // scopeKind 1: the strategy's charts (scopeId the active chart or -1); 2: the subroutine
    // scopeId. Close deletes the window later; it tells the application when it is deleted.
    NxDlgFind(QWidget* parent, int scopeKind, int scopeId,
              std::unique_ptr<NxLumenItem> initialItem = nullptr);
    ~NxDlgFind() override;

    // ---- NxFindWindowSeam ----
    void DestroyWindow() override;
    // Selects the item's name and moves the Type choice to its type.
    void SetSearchItem(std::unique_ptr<NxLumenItem> item) override;

    // ---- NxLumenDialog ----
    void OnInitDialog() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    // ---- Commands ----
    void OnFind();
    void OnStop();
    void OnPrintResults();
    void OnCloseButton() override;
    void OnGlobal();
    void OnLocal();
    void OnOperand();
    void OnInstruction();
    void OnMissingConnections();
    void OnEmptyConditionBlocks();
    void OnAction();
    void OnCondition();
    void OnSelectInstruction();
    void OnTypeChanged();
    void SyncTypeWithName();
    void UpdateFindButton();
    // Goes to the selected hit (double click, Enter).
    void OnResultDblClk();

    // ---- The announced editor ----
    void OnRegisterEditor(NxBlockEditor* editor);
    void OnEditorClosed(NxBlockEditor* editor);
    NxBlockEditor* GetOpenEditor() const { return m_pOpenEditor; }

    bool IsExpanded() const { return m_bExpanded; }
    bool IsSearching() const { return m_bSearching; }
    NxFindEngine& Engine() { return m_engine; }
    NxListViewControl& ResultList() const;
    // The size before the first Find: the smallest the expanded window may get.
    QSize CollapsedSize() const { return m_collapsedSize; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- NxFindEngine::Client ----
    NxFindEngine::Choices ReadChoices() const override;
    bool IsActionChecked() const override;
    void PumpMessages() override { NxLumenDialog::PumpMessages(); }
    void OnHit(int index, const NxFindEngine::Row& row) override;

    void WireControls();
    void ShowSearchControls();
    void Expand();
    void ShowAllTypes();
    void SelectInitialItem();
    void SetSearching(bool searching);
    // The texts the report shows for the present criteria.
    NxLumenString ReportSubject() const;

    std::unique_ptr<Ui::NxDlgFind> m_ui;
    int m_nScopeKind;
    int m_IdOfScope;
    std::unique_ptr<NxLumenItem> m_pInitialItem;
    std::vector<NxTypeMask> m_arrTypeMasks;
    std::vector<NxLumenString> m_arrTypeNames;
    NxFindEngine m_engine;
    NxBlockEditor* m_pOpenEditor = nullptr;
    NxTypeMaskCombo* m_pTypeField = nullptr;
    NxTypeMaskCombo* m_pNameField = nullptr;
    NxTypeMaskCombo* m_pChartField = nullptr;
    NxTypeMaskCombo* m_pInstructionField = nullptr;
    int m_nLastTypeSel = -1;
    QSize m_collapsedSize;
    QSize m_savedSize;
    bool m_bInitialized = false;
    bool m_bExpanded = false;
    bool m_bSearching = false;
    NxFindCriteria::EditorHookup m_editors;
};
