#pragma once
// "Open Chart": the strategy's charts whose windows are not open, sorted; the user picks one or
// more. OK names the selected charts in list order, a double click only the chart clicked. The
// description follows the entry with the caret. The window can grow in height only.

#include "ui/controls/NxLumenDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class NxDlgChartOpen;
}

class NxDlgChartOpen : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4351;
    static constexpr int kChartListId = 5251;
    static constexpr int kDescriptionId = 5252;
    static constexpr int kOpenHelpTopic = 27001;

    explicit NxDlgChartOpen(QWidget* parent = nullptr);
    ~NxDlgChartOpen() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kOpenHelpTopic; }

    // The charts to open, in list order.
    std::vector<std::string> m_arrChartNames;

private:
    void FillChartList();
    void OnCaretMoved();
    void OnDoubleClick();
    std::string ChartNameOf(int row) const;

    std::unique_ptr<Ui::NxDlgChartOpen> m_ui;
};
