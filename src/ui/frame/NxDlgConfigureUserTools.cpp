/*
 * Edits a private copy of the tool list through one set of fields shared by all tools. Row i of
 * the list widget stands for m_tools[i], and m_nShown names the tool whose text the fields hold,
 * or -1 when they belong to none. A change of row first writes the fields back to the old tool,
 * then loads the new one. Code that reorders or erases tools must therefore set m_nShown to -1
 * before the row changes.
 */
#include "ui/frame/NxDlgConfigureUserTools.h"

#include "ui_NxDlgConfigureUserTools.h"

// The toolkit's dialog this one stands for has no template of the program's own.
NxDlgConfigureUserTools::NxDlgConfigureUserTools(const std::vector<NxUserTool>& tools, QWidget* parent)
    : NxLumenDialog(/*templateId=*/0, parent), m_ui(std::make_unique<Ui::NxDlgConfigureUserTools>()),
      m_tools(tools) {
    m_ui->setupUi(this);
    WireStandardButtons();
    for (const NxUserTool& tool : m_tools)
        m_ui->toolList->addItem(tool.menuText);
    connect(m_ui->addButton, &QPushButton::clicked, this, &NxDlgConfigureUserTools::AddTool);
    connect(m_ui->removeButton, &QPushButton::clicked, this, &NxDlgConfigureUserTools::RemoveTool);
    connect(m_ui->moveUpButton, &QPushButton::clicked, this, [this] { MoveTool(-1); });
    connect(m_ui->moveDownButton, &QPushButton::clicked, this, [this] { MoveTool(1); });
    connect(m_ui->toolList, &QListWidget::currentRowChanged, this, &NxDlgConfigureUserTools::OnToolChosen);
    m_ui->toolList->setCurrentRow(m_tools.empty() ? -1 : 0);
    // Needed for an empty list: the row stays -1, no change is signalled, and this call disables
    // the fields.
    ShowTool(m_ui->toolList->currentRow());
    UpdateAdd();
}

NxDlgConfigureUserTools::~NxDlgConfigureUserTools() = default;

QListWidget& NxDlgConfigureUserTools::List() const {
    return *m_ui->toolList;
}

QLineEdit& NxDlgConfigureUserTools::MenuText() const {
    return *m_ui->menuTextEdit;
}

QLineEdit& NxDlgConfigureUserTools::Command() const {
    return *m_ui->commandEdit;
}

QLineEdit& NxDlgConfigureUserTools::Arguments() const {
    return *m_ui->argumentsEdit;
}

QLineEdit& NxDlgConfigureUserTools::Folder() const {
    return *m_ui->folderEdit;
}

void NxDlgConfigureUserTools::OnOK() {
    TakeFields();
    NxLumenDialog::OnOK();
}

void NxDlgConfigureUserTools::OnToolChosen(int row) {
    // m_nShown still names the previous tool here, so its edits are stored before ShowTool
    // overwrites the fields.
    TakeFields();
    ShowTool(row);
}

void NxDlgConfigureUserTools::ShowTool(int row) {
    m_nShown = row;
    const bool valid = row >= 0 && static_cast<size_t>(row) < m_tools.size();
    const NxUserTool tool = valid ? m_tools[static_cast<size_t>(row)] : NxUserTool{};
    m_ui->menuTextEdit->setText(tool.menuText);
    m_ui->commandEdit->setText(tool.command);
    m_ui->argumentsEdit->setText(tool.arguments);
    m_ui->folderEdit->setText(tool.folder);
    for (QLineEdit* field : {m_ui->menuTextEdit, m_ui->commandEdit, m_ui->argumentsEdit, m_ui->folderEdit})
        field->setEnabled(valid);
}

void NxDlgConfigureUserTools::TakeFields() {
    if (m_nShown < 0 || static_cast<size_t>(m_nShown) >= m_tools.size())
        return;
    NxUserTool& tool = m_tools[static_cast<size_t>(m_nShown)];
    tool.menuText = m_ui->menuTextEdit->text();
    tool.command = m_ui->commandEdit->text();
    tool.arguments = m_ui->argumentsEdit->text();
    tool.folder = m_ui->folderEdit->text();
    // Keeps the list entry in step with the edited menu text.
    if (QListWidgetItem* item = m_ui->toolList->item(m_nShown))
        item->setText(tool.menuText);
}

void NxDlgConfigureUserTools::UpdateAdd() {
    m_ui->addButton->setEnabled(m_tools.size() < static_cast<size_t>(NxUserTools::kMaxTools));
}

void NxDlgConfigureUserTools::AddTool() {
    if (m_tools.size() >= static_cast<size_t>(NxUserTools::kMaxTools))
        return;
    TakeFields();
    NxUserTool tool;
    tool.menuText = QStringLiteral("[New Tool]");
    m_tools.push_back(tool);
    m_ui->toolList->addItem(tool.menuText);
    // The tool is already in m_tools, so the row handler finds it: with three tools before, the
    // new one is row 3.
    m_ui->toolList->setCurrentRow(static_cast<int>(m_tools.size()) - 1);
    UpdateAdd();
}

void NxDlgConfigureUserTools::RemoveTool() {
    const int row = m_ui->toolList->currentRow();
    if (row < 0)
        return;
    // Drops the removed tool's fields; otherwise the row change below would write them over the
    // tool that moved into its place.
    m_nShown = -1;
    m_tools.erase(m_tools.begin() + row);
    delete m_ui->toolList->takeItem(row);
    // Shows the final row again, as a signal sent during the removal may carry a row number from
    // before the list shrank.
    ShowTool(m_ui->toolList->currentRow());
    UpdateAdd();
}

void NxDlgConfigureUserTools::MoveTool(int step) {
    const int row = m_ui->toolList->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || static_cast<size_t>(to) >= m_tools.size())
        return;
    // Edits must be stored before the swap, while m_nShown still matches their tool.
    TakeFields();
    std::swap(m_tools[static_cast<size_t>(row)], m_tools[static_cast<size_t>(to)]);
    m_ui->toolList->item(row)->setText(m_tools[static_cast<size_t>(row)].menuText);
    m_ui->toolList->item(to)->setText(m_tools[static_cast<size_t>(to)].menuText);
    // Moving row 2 up puts its tool at 1; without this reset, its fields would be written over the
    // tool now at 2.
    m_nShown = -1;
    m_ui->toolList->setCurrentRow(to);
}
