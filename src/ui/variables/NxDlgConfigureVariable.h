#pragma once
// The "Configure Variables" dialog: the variables or tables of one kind group in one scope (the
// strategy's items, or the locals and passed parameters of one open subroutine) in a sortable
// list, with Add, Modify (through the Edit Variable dialog) and Delete. Every change goes to the
// strategy database at once; Close only closes.

#include "core/NxTypeMask.h"
#include "ui/controls/NxLumenDialog.h"

#include <cstdint>
#include <memory>

class NxConfigureVariablesModel;

namespace Ui {
class NxDlgConfigureVariable;
}

class NxDlgConfigureVariable : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 2201;
    static constexpr int kHelpTopic = 26501;
    static constexpr int kSubroutineLabelId = 3102;
    static constexpr int kTypeId = 3103;
    static constexpr int kScopeId = 3104;
    static constexpr int kSubroutineId = 3105;
    static constexpr int kListId = 3106;
    static constexpr int kAddId = 3107;
    static constexpr int kModifyId = 3108;
    static constexpr int kDeleteId = 3109;

    // The value name under which the list's column widths of the kind group are kept.
    static const char* ColumnWidthsName(uint32_t kind);

    // kind: word 3 names the kind group; scope 0 global or 3 subroutine (others become global);
    // ownerId: the subroutine's id in subroutine scope.
    NxDlgConfigureVariable(QWidget* parent, const NxTypeMask& kind, int selectedId, int scope, int ownerId);
    ~NxDlgConfigureVariable() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    NxConfigureVariablesModel& GetModel() const { return *m_model; }
    uint32_t GetKind() const { return m_dwKind; }
    int GetScope() const { return m_nScope; }
    int GetOwnerId() const { return m_nOwnerId; }
    // The selected row, -1 for none.
    int SelectedRow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillTypeCombo();
    void FillScopeCombo();
    void FillSubroutineCombo();
    void FillList();
    void SelectRow(int row);
    void UpdateButtons();
    void SortByName();
    void OnTypeChanged();
    void OnScopeChanged();
    void OnSubroutineChanged();
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnListDoubleClick();
    uint32_t FeatureFlags() const;
    void MarkOwner();

    std::unique_ptr<Ui::NxDlgConfigureVariable> m_ui;
    NxConfigureVariablesModel* m_model;
    uint32_t m_dwKind;
    int m_nScope;
    int m_nOwnerId;
    int m_nSelectedId;
    bool m_bInitialized = false;
};
