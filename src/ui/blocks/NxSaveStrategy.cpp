/*
 * Lists the given chart titles, lets the user pick among them and turns the selection back into
 * one flag per title. OnInitDialog stores each title's position in its entry before sorting, and
 * OnOK uses that position to set m_arrChosen, so the sorted order never reaches the caller.
 */
#include "ui/blocks/NxSaveStrategy.h"

#include "platform/text/NxCodePage.h"
#include "ui_NxSaveStrategy.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>

// m_arrChosen starts with one false per title, so its size already matches before OK.
NxSaveStrategy::NxSaveStrategy(const std::vector<std::string>& titles, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_arrChosen(titles.size(), false), m_arrTitles(titles),
      m_ui(std::make_unique<Ui::NxSaveStrategy>()) {
    m_ui->setupUi(this);
    WireStandardButtons();
    connect(m_ui->selectAllButton, &QPushButton::clicked, this, &NxSaveStrategy::OnSelectAll);
    connect(m_ui->clearAllButton, &QPushButton::clicked, this, &NxSaveStrategy::OnClearAll);
}

NxSaveStrategy::~NxSaveStrategy() = default;

// "Chart1 *" becomes "Chart1": the star turns into a blank first, so the trimming removes it too.
// A title of stars and blanks alone gives an empty entry.
std::string NxSaveStrategy::ListEntryOf(const std::string& title) {
    std::string entry = title;
    std::replace(entry.begin(), entry.end(), '*', ' ');
    while (!entry.empty() && entry.back() == ' ')
        entry.pop_back();
    return entry;
}

void NxSaveStrategy::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    // Each entry carries its title's position: the list is sorted.
    for (size_t index = 0; index < m_arrTitles.size(); ++index) {
        auto* entry = new QListWidgetItem(NxCodePage::ToQString(ListEntryOf(m_arrTitles[index])));
        entry->setData(Qt::UserRole, static_cast<int>(index));
        m_ui->chartList->addItem(entry);
    }
    m_ui->chartList->sortItems();
    OnSelectAll();
}

void NxSaveStrategy::OnSelectAll() {
    m_ui->chartList->selectAll();
}

void NxSaveStrategy::OnClearAll() {
    m_ui->chartList->clearSelection();
}

void NxSaveStrategy::OnOK() {
    // Cleared first because the loop below sets flags but never resets one. With titles "B" and
    // "A" and just "A" selected, the entry holds position 1 and the result is false, true.
    std::fill(m_arrChosen.begin(), m_arrChosen.end(), false);
    for (const QListWidgetItem* entry : m_ui->chartList->selectedItems()) {
        const int index = entry->data(Qt::UserRole).toInt();
        if (index >= 0 && static_cast<size_t>(index) < m_arrChosen.size())
            m_arrChosen[static_cast<size_t>(index)] = true;
    }
    NxLumenDialog::OnOK();
}
