#pragma once
// "Save Strategy": the chart windows with unsaved changes, all selected; OK gives back which
// ones stay selected. The strategy document saves the chosen charts and then the strategy
// (CStrategyDoc::OnSaveDocument), each chart through its own document, so a list entry only
// has to find its chart again by position, never by its text.

#include "ui/controls/NxLumenDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class NxSaveStrategy;
}

class NxSaveStrategy : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4551;
    static constexpr int kChartListId = 5454;
    static constexpr int kSelectAllId = 5457;
    static constexpr int kClearAllId = 5458;
    static constexpr int kHelpTopic = 4503;

    // titles: the window titles of the modified charts, in the document's order.
    NxSaveStrategy(const std::vector<std::string>& titles, QWidget* parent);
    ~NxSaveStrategy() override;

    void OnInitDialog() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    // The entry of a window title: every '*' a blank, trailing blanks gone.
    static std::string ListEntryOf(const std::string& title);

    // After OK: per title, whether its entry was selected.
    std::vector<bool> m_arrChosen;

private:
    void OnSelectAll();
    void OnClearAll();

    std::vector<std::string> m_arrTitles;
    std::unique_ptr<Ui::NxSaveStrategy> m_ui;
};
