#pragma once
// "Export Chart": picks a chart of the open strategy ("From") and a chart export file with a
// description ("To"), corrects a file name that does not have the required form, and writes
// the file (WriteChartExportFile). The caller presets the chart to offer first.

#include "application/NxChartExchangeDialogs.h"
#include "core/NxLumenString.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>

class QComboBox;

namespace Ui {
class NxDlgExportChart;
}

class NxDlgExportChart : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 5001;
    static constexpr int kChartId = 5902;
    static constexpr int kSelectId = 5903;
    static constexpr int kToNameId = 5904;
    static constexpr int kFromDescriptionId = 5905;
    static constexpr int kToDescriptionId = 5906;
    static constexpr int kHelpTopic = 34501;
    // What each description box takes.
    static constexpr int kDescriptionLimit = 127;

    explicit NxDlgExportChart(QWidget* parent = nullptr);
    ~NxDlgExportChart() override;

    // The chart offered first (-1: the first chart of the list).
    void SetChartId(int chartId) { m_nChartId = chartId; }
    int GetChartId() const { return m_nChartId; }
    const NxLumenString& GetExportPath() const { return m_strExportPath; }

    void OnInitDialog() override;
    // Checks the path and the file name, then writes the file; closes only when it is written.
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    // Fills the chart list in the strategy's order and shows the chosen chart's description.
    void FillChartList();
    void OnChartSelected();
    // The save-file dialog; its choice goes into the "To" name box.
    void OnSelectFile();

    // Every character but an ASCII letter, digit or underscore becomes an underscore, and "A_"
    // goes in front of a name that does not start with a letter. 1 when the name changed.
    static int CheckFileName(NxLumenString& name);
    // The strategy's charts in the database's order, each with its id as item data; the chart
    // with the preset id is selected, else the first. The import dialog lists its targets so.
    static void FillChartCombo(QComboBox& combo, int presetChartId);

private:
    std::unique_ptr<Ui::NxDlgExportChart> m_ui;
    int m_nChartId = -1;
    NxLumenString m_strChartName;
    NxLumenString m_strExportPath;
    NxLumenString m_strDescription;
    bool m_bInitialized = false;
};

// The chart exchange dialogs of the program.
class QtChartExchangeDialogs : public NxChartExchangeDialogs {
public:
    bool Provides(NxChartExchangeOperation operation) const override {
        return IsListed(operation, {NxChartExchangeOperation::RunExportChartDialog,
                                    NxChartExchangeOperation::RunImportChartDialog});
    }
    int RunExportChartDialog(int chartId) override;
    // NxDlgImportChart.cpp.
    int RunImportChartDialog(int chartId, int automatic) override;
};
