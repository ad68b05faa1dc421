#include "ui/frame/NxDlgConfigureUserTools.h"

#include "application/NxLumenApp.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

NxDlgConfigureUserTools::NxDlgConfigureUserTools(const std::vector<NxUserTool>& tools, QWidget* parent)
    : QDialog(parent), m_tools(tools) {
    setObjectName(QStringLiteral("NxDlgConfigureUserTools"));
    setWindowTitle(QStringLiteral("Customize Tools"));
    m_list = new QListWidget(this);
    for (const NxUserTool& tool : m_tools)
        m_list->addItem(tool.menuText);
    m_menuText = new QLineEdit(this);
    m_command = new QLineEdit(this);
    m_arguments = new QLineEdit(this);
    m_folder = new QLineEdit(this);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Menu text:"), m_menuText);
    fields->addRow(QStringLiteral("&Command:"), m_command);
    fields->addRow(QStringLiteral("&Arguments:"), m_arguments);
    fields->addRow(QStringLiteral("&Initial directory:"), m_folder);
    m_add = new QPushButton(QStringLiteral("&Add"), this);
    auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
    auto* up = new QPushButton(QStringLiteral("Move &Up"), this);
    auto* down = new QPushButton(QStringLiteral("Move &Down"), this);
    connect(m_add, &QPushButton::clicked, this, &NxDlgConfigureUserTools::AddTool);
    connect(remove, &QPushButton::clicked, this, &NxDlgConfigureUserTools::RemoveTool);
    connect(up, &QPushButton::clicked, this, [this] { MoveTool(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveTool(1); });
    auto* side = new QVBoxLayout;
    for (QPushButton* button : {m_add, remove, up, down})
        side->addWidget(button);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(side);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        TakeFields();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] {
        if (NxLumenApp* app = NxGetApp())
            app->WinHelp(kHelpTopic, NxLumenApp::kHelpContext);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        TakeFields();
        ShowTool(row);
    });
    m_list->setCurrentRow(m_tools.empty() ? -1 : 0);
    ShowTool(m_list->currentRow());
    m_add->setEnabled(m_tools.size() < static_cast<size_t>(NxUserTools::kMaxTools));
}

void NxDlgConfigureUserTools::ShowTool(int row) {
    m_nShown = row;
    const bool valid = row >= 0 && static_cast<size_t>(row) < m_tools.size();
    const NxUserTool tool = valid ? m_tools[static_cast<size_t>(row)] : NxUserTool{};
    m_menuText->setText(tool.menuText);
    m_command->setText(tool.command);
    m_arguments->setText(tool.arguments);
    m_folder->setText(tool.folder);
    for (QLineEdit* field : {m_menuText, m_command, m_arguments, m_folder})
        field->setEnabled(valid);
}

void NxDlgConfigureUserTools::TakeFields() {
    if (m_nShown < 0 || static_cast<size_t>(m_nShown) >= m_tools.size())
        return;
    NxUserTool& tool = m_tools[static_cast<size_t>(m_nShown)];
    tool.menuText = m_menuText->text();
    tool.command = m_command->text();
    tool.arguments = m_arguments->text();
    tool.folder = m_folder->text();
    if (QListWidgetItem* item = m_list->item(m_nShown))
        item->setText(tool.menuText);
}

void NxDlgConfigureUserTools::AddTool() {
    if (m_tools.size() >= static_cast<size_t>(NxUserTools::kMaxTools))
        return;
    TakeFields();
    NxUserTool tool;
    tool.menuText = QStringLiteral("[New Tool]");
    m_tools.push_back(tool);
    m_list->addItem(tool.menuText);
    m_list->setCurrentRow(static_cast<int>(m_tools.size()) - 1);
    m_add->setEnabled(m_tools.size() < static_cast<size_t>(NxUserTools::kMaxTools));
}

void NxDlgConfigureUserTools::RemoveTool() {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    m_nShown = -1;
    m_tools.erase(m_tools.begin() + row);
    delete m_list->takeItem(row);
    ShowTool(m_list->currentRow());
    m_add->setEnabled(true);
}

void NxDlgConfigureUserTools::MoveTool(int step) {
    const int row = m_list->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || static_cast<size_t>(to) >= m_tools.size())
        return;
    TakeFields();
    std::swap(m_tools[static_cast<size_t>(row)], m_tools[static_cast<size_t>(to)]);
    m_list->item(row)->setText(m_tools[static_cast<size_t>(row)].menuText);
    m_list->item(to)->setText(m_tools[static_cast<size_t>(to)].menuText);
    m_nShown = -1;
    m_list->setCurrentRow(to);
}
