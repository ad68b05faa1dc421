/*
 * Fills a two-page sheet from the constructor's arguments and the command catalogue. Choosing a
 * row in the group list runs ShowGroup, which refills the second list from the catalogue group at
 * the same index. The check box changes nothing by itself; its state is only reported.
 */
#include "ui/frame/NxCustomizeSheet.h"

#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/frame/NxCommandCatalogue.h"
#include "ui_NxCustomizeSheet.h"

namespace {

constexpr int kTitleString = 20538;         // "Customize"
constexpr int kCommandsCaptionString = 426; // "Commands"

} // namespace

NxCustomizeSheet::NxCustomizeSheet(const QString& toolBarTitle, bool toolBarShown, QWidget* parent)
    : NxLumenDialog(/*templateId=*/0, parent), m_ui(std::make_unique<Ui::NxCustomizeSheet>()) {
    m_ui->setupUi(this);
    WireStandardButtons();
    setWindowTitle(NxCodePage::ToQString(NxStrings::Get(kTitleString)));
    m_ui->pages->setTabText(m_ui->pages->indexOf(m_ui->commandsPage),
                            NxCodePage::ToQString(NxStrings::Get(kCommandsCaptionString)));
    m_ui->showToolBarCheck->setText(toolBarTitle);
    m_ui->showToolBarCheck->setChecked(toolBarShown);
    for (const NxCommandGroup& group : NxCustomizeCommandGroups())
        m_ui->commandGroupList->addItem(QString::fromLatin1(group.name));
    // Connected before the first row is chosen, so that choice already fills the command list.
    connect(m_ui->commandGroupList, &QListWidget::currentRowChanged, this, &NxCustomizeSheet::ShowGroup);
    m_ui->commandGroupList->setCurrentRow(0);
}

// Defined here because the header only declares the Ui class, and unique_ptr needs the full type
// to delete it.
NxCustomizeSheet::~NxCustomizeSheet() = default;

bool NxCustomizeSheet::IsToolBarChecked() const {
    return m_ui->showToolBarCheck->isChecked();
}

void NxCustomizeSheet::ShowGroup(int row) {
    m_ui->groupCommandList->clear();
    if (row < 0)
        return;
    // Separators are skipped, so a row here can be lower than the command's index in its group.
    for (const auto& [id, name] : NxCustomizeCommandGroups()[static_cast<size_t>(row)].commands)
        if (id != 0)
            m_ui->groupCommandList->addItem(QString::fromLatin1(name));
}
