#pragma once
// "Import Chart": picks a chart export file ("From", its description shown as a preview) and
// the target ("To"): a new chart by name or an existing chart to replace, with a description.
// OK checks the inputs, then hands over to the import (NxChartImportReader); a refused or
// failed import leaves the dialog open for another try.
//
// Callers switch the dialog to automatic mode; in manual mode (the constructor's) OK says that
// a manual import is not available and nothing else happens.

#include "core/NxLumenString.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgImportChart;
}

class NxDlgImportChart : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4951;
    static constexpr int kSelectId = 5851;
    static constexpr int kFromNameId = 5852;
    static constexpr int kFromDescriptionId = 5853;
    static constexpr int kToDescriptionId = 5854;
    static constexpr int kChartId = 5855;
    static constexpr int kCreateNewId = 5856;
    static constexpr int kReplaceId = 5857;
    static constexpr int kNewNameId = 5858;
    static constexpr int kHelpTopic = 34001;
    // What each description box takes.
    static constexpr int kDescriptionLimit = 127;

    explicit NxDlgImportChart(QWidget* parent = nullptr);
    ~NxDlgImportChart() override;

    // 1: automatic (the import runs on OK), 0: manual.
    void SetAutomatic(int automatic) { m_bAutomatic = automatic; }
    int IsAutomatic() const { return m_bAutomatic; }
    // The chart offered first for replacing (-1 or an id of no chart: the first of the list);
    // after an import the chart imported to.
    void SetTargetChartId(int chartId) { m_nTargetChartId = chartId; }
    int GetTargetChartId() const { return m_nTargetChartId; }
    int IsCreateNew() const { return m_bCreateNew; }

    void OnInitDialog() override;
    // The checks in order, each with its balloon; then the import. Closes only when imported.
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    // The open-file dialog; its choice goes into the "From" name box.
    void OnSelectFile();
    // Shows the description of the file the "From" name box names.
    void OnPathChanged();
    void OnTargetChartSelected();
    // Shows the controls of the target kind chosen: the name box for a new chart, the chart
    // list for an existing one, each with its description.
    void OnTargetModeChanged(int createNew);

private:
    void FillChartList();
    void ShowTargetChartDescription();
    // The balloon of the string at the control, which takes the focus.
    void Complain(QWidget* control, int stringId);

    std::unique_ptr<Ui::NxDlgImportChart> m_ui;
    int m_bAutomatic = 0;
    int m_bCreateNew = 1;
    int m_nTargetChartId = -1;
    NxLumenString m_strSourcePath;
    NxLumenString m_strTargetName;
    // Also keeps what the user typed for a new chart while the replace view shows an existing
    // chart's description.
    NxLumenString m_strTargetDescription;
    bool m_bInitialized = false;
};
