#pragma once
// The name and description of a chart: "Add New Chart" for Chart > New, "Rename Chart" for the
// chart window's Rename. OK checks the name in order (empty; then, for a name other than the
// current one, taken, reserved, not a name, and the "Interrupt" question; always a reserved
// device name); a refused name shows its balloon at the field and the dialog stays open. The
// Powerup chart keeps its name. The dialog only chooses: the command creates or renames.

#include "core/NxLumenString.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgNameFlowchart;
}

class NxDlgNameFlowchart : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4101;
    static constexpr int kNameId = 5002;
    static constexpr int kDescriptionId = 5005;
    static constexpr int kNameLabelId = 5006;
    static constexpr int kNameLimit = 50;
    static constexpr int kDescriptionLimit = 127;
    static constexpr int kAddHelpTopic = 44001;
    static constexpr int kRenameHelpTopic = 24001;
    enum Kind { addChart = 0, renameChart = 1 };

    NxDlgNameFlowchart(int kind, QWidget* parent = nullptr);
    ~NxDlgNameFlowchart() override;

    void OnInitDialog() override;
    void DoDataExchange(NxDataExchange& dx) override;
    void OnOK() override;
    int GetHelpTopicId() const override { return m_nKind == addChart ? kAddHelpTopic : kRenameHelpTopic; }

    // In: the current name (empty for a new chart) and description; out: the chosen ones.
    NxLumenString m_strName;
    NxLumenString m_strDescription;

private:
    std::unique_ptr<Ui::NxDlgNameFlowchart> m_ui;
    int m_nKind;
    NxLumenString m_strOldName;
};

// The first rule a chart name breaks, as the string id of its message (0: none):
// 652 empty, 653 taken by an item of the strategy, 2924 reserved, 449 not a name. Names
// equal to oldName (case-sensitive) only need to be non-empty. The checks run in the order of
// Add New Chart; copyOrder runs Copy Chart's (empty, not a name, taken, reserved).
int FindChartNameFault(const NxLumenString& name, const NxLumenString& oldName, bool copyOrder = false);
