#pragma once
// "Name E/R Groups" (template 1101): names the groups of sixteen event/reactions of an I/O unit.
// The list shows one entry per full group ("E/Rs 016 to 031"); the field names the selected
// group. A name is committed when another group is selected and at Close: naming a group the
// first time creates its item, a new name renames it (NxEventReactionGroups::NameGroup).

#include "core/NxLumenString.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>

class NxIoUnitChangeNotify;

namespace Ui {
class NxDlgEventReactionGroup;
}

class NxDlgEventReactionGroup : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 1101;
    static constexpr int kHelpTopic = 9001;
    static constexpr int kGroupListId = 2001;
    static constexpr int kNameId = 2002;

    // The groups of the unit, the one holding the selected number (-1 for none) selected; the
    // notify target hears of a group created.
    NxDlgEventReactionGroup(int unitId, int selectedNumber, NxIoUnitChangeNotify* notify,
                            QWidget* parent = nullptr);
    ~NxDlgEventReactionGroup() override;

    // Set when a group was created or got a new name.
    bool IsModified() const { return m_bModified; }

    void OnInitDialog() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

private:
    void OnGroupSelChanged();
    // Loads the group's stored name and shows it (or a pending new group's name).
    void ShowGroup(int group);
    // Commits the field to the current group; false after a refusal.
    bool CommitName();

    std::unique_ptr<Ui::NxDlgEventReactionGroup> m_ui;
    int m_nUnitId;
    int m_nSelectedNumber;
    NxIoUnitChangeNotify* m_pNotify;
    int m_nCurrentGroup = -1;
    NxLumenString m_strCurrentName;
    bool m_bModified = false;
};
