#pragma once
// "Copy Chart": the chart to copy (From, the active chart window's chart first) and the new
// chart's name and description (To). OK checks the new name (empty, not a name, taken, reserved,
// a reserved device name, since the copy's file takes the name); a refused name shows its
// balloon at the field and the dialog stays open. The command makes the copy.

#include "application/NxChartCopyDialog.h"
#include "core/NxLumenString.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgCopyChart;
}

class NxDlgCopyChart : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4751;
    static constexpr int kFromId = 5652;
    static constexpr int kNewDescriptionId = 5653;
    static constexpr int kNewNameId = 5654;
    static constexpr int kFromDescriptionId = 5655;
    static constexpr int kCopyHelpTopic = 33001;
    static constexpr int kNameLimit = 50;
    static constexpr int kDescriptionLimit = 127;

    explicit NxDlgCopyChart(QWidget* parent = nullptr);
    ~NxDlgCopyChart() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kCopyHelpTopic; }

    // Results: the chart to copy, the new name and description.
    NxLumenString m_strFromName;
    NxLumenString m_strNewName;
    NxLumenString m_strNewDescription;

private:
    void OnFromChanged();

    std::unique_ptr<Ui::NxDlgCopyChart> m_ui;
};

// The program's Copy Chart dialog behind Chart > Copy.
class QtChartCopyDialog : public NxChartCopyDialog {
public:
    bool Provides(NxChartCopyOperation operation) const override {
        return IsListed(operation, {NxChartCopyOperation::Run});
    }
    int Run(NxLumenString& source, NxLumenString& name, NxLumenString& description) override;
};
