#pragma once
// "Inspect" (template 2401), the chooser of Debug > Inspect...: an object scope (global, or
// local to a chart or a subroutine), a tree of object types and a list of names. Only the scope
// controls and the window's size are live here: the tree, the list and the combo box stay
// empty and View does nothing. The window keeps its opening width and can only grow taller.
// Each command opens a further window; it owns itself and is not tied to Debug mode.

#include "application/NxInspectChooser.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgObjectInspect;
}

class NxDlgObjectInspect : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 2401;
    static constexpr int kCloseId = 3301;
    static constexpr int kViewId = 3302;
    static constexpr int kGlobalId = 3303;
    static constexpr int kLocalId = 3304;
    static constexpr int kChartId = 3305;
    static constexpr int kSubroutineId = 3306;
    static constexpr int kScopeListId = 3307;
    static constexpr int kTypeTreeId = 3308;
    static constexpr int kNameListId = 3309;
    static constexpr int kScopeLabelId = 3310;

    explicit NxDlgObjectInspect(QWidget* parent = nullptr);
    ~NxDlgObjectInspect() override;

    int GetHelpTopicId() const override { return 14501; }

protected:
    void OnInitDialog() override;
    void OnDestroy() override;

private:
    void OnGlobal();
    void OnLocal();
    void OnChart();
    void OnSubroutine();
    // Enables the chart and subroutine choice for a local scope.
    void EnableLocalScope(bool local);

    std::unique_ptr<Ui::NxDlgObjectInspect> m_ui;
};

// The program's Inspect chooser: each Open shows a further window without a parent, which
// closes and deletes itself.
class QtInspectChooser : public NxInspectChooser {
public:
    bool Provides(NxInspectChooserOperation operation) const override {
        return IsListed(operation, {NxInspectChooserOperation::Open});
    }
    bool Open() override;
};
