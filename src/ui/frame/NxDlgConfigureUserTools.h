#pragma once
// The user tools dialog (Tools > Customize...): the tools of the Tools menu, each with its menu
// text, command, arguments and initial folder; Add, Remove, Move Up and Move Down; Help opens
// topic 2504. At most nine tools.

#include "ui/controls/NxLumenDialog.h"
#include "ui/frame/NxUserTools.h"

#include <memory>
#include <vector>

class QLineEdit;
class QListWidget;

namespace Ui {
class NxDlgConfigureUserTools;
}

class NxDlgConfigureUserTools : public NxLumenDialog {
public:
    static constexpr int kHelpTopic = 2504;
    // The controls (ids of this dialog's own).
    static constexpr int kToolListId = 1101;
    static constexpr int kMenuTextId = 1102;
    static constexpr int kCommandId = 1103;
    static constexpr int kArgumentsId = 1104;
    static constexpr int kFolderId = 1105;
    static constexpr int kAddId = 1106;
    static constexpr int kRemoveId = 1107;
    static constexpr int kMoveUpId = 1108;
    static constexpr int kMoveDownId = 1109;

    NxDlgConfigureUserTools(const std::vector<NxUserTool>& tools, QWidget* parent = nullptr);
    ~NxDlgConfigureUserTools() override;

    // The tools as edited (read after OK).
    const std::vector<NxUserTool>& Tools() const { return m_tools; }

    int GetHelpTopicId() const override { return kHelpTopic; }
    // The fields of the tool showing are taken before the dialog closes.
    void OnOK() override;

    QListWidget& List() const;
    QLineEdit& MenuText() const;
    QLineEdit& Command() const;
    QLineEdit& Arguments() const;
    QLineEdit& Folder() const;
    void AddTool();
    void RemoveTool();
    void MoveTool(int step);

private:
    void OnToolChosen(int row);
    void ShowTool(int row);
    void TakeFields();
    void UpdateAdd();

    std::unique_ptr<Ui::NxDlgConfigureUserTools> m_ui;
    std::vector<NxUserTool> m_tools;
    int m_nShown = -1;
};
