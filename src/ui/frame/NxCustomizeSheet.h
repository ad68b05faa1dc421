#pragma once
// "Customize" (Show/Hide Tool Bars): a Toolbars page that shows or hides the frame's toolbar
// and a Commands page that lists the commands of each command group of the catalogue. The
// sheet closes with Close or Esc; the toolbar check box is read after it closed.

#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxCustomizeSheet;
}

class NxCustomizeSheet : public NxLumenDialog {
public:
    // The Commands page's template.
    static constexpr int kCommandsPageTemplateId = 20509;
    // The controls (ids of this sheet's own).
    static constexpr int kShowToolBarId = 1201;
    static constexpr int kCommandGroupsId = 1202;
    static constexpr int kGroupCommandsId = 1203;

    // The toolbar's title and whether it shows now.
    NxCustomizeSheet(const QString& toolBarTitle, bool toolBarShown, QWidget* parent = nullptr);
    ~NxCustomizeSheet() override;

    bool IsToolBarChecked() const;

private:
    // The commands of the group in the row; none for -1.
    void ShowGroup(int row);

    std::unique_ptr<Ui::NxCustomizeSheet> m_ui;
};
