#pragma once
// The user tools dialog (Tools > Customize...): the tools of the Tools menu, each with its menu
// text, command, arguments and initial folder; Add, Remove, Move Up and Move Down; Help opens
// topic 2504. At most nine tools.

#include "ui/frame/NxUserTools.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

class NxDlgConfigureUserTools : public QDialog {
public:
    static constexpr int kHelpTopic = 2504;

    NxDlgConfigureUserTools(const std::vector<NxUserTool>& tools, QWidget* parent = nullptr);

    // The tools as edited (read after OK).
    const std::vector<NxUserTool>& Tools() const { return m_tools; }

    QListWidget& List() const { return *m_list; }
    QLineEdit& MenuText() const { return *m_menuText; }
    QLineEdit& Command() const { return *m_command; }
    QLineEdit& Arguments() const { return *m_arguments; }
    QLineEdit& Folder() const { return *m_folder; }
    void AddTool();
    void RemoveTool();
    void MoveTool(int step);

private:
    void ShowTool(int row);
    void TakeFields();

    std::vector<NxUserTool> m_tools;
    QListWidget* m_list = nullptr;
    QLineEdit* m_menuText = nullptr;
    QLineEdit* m_command = nullptr;
    QLineEdit* m_arguments = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_add = nullptr;
    int m_nShown = -1;
};
