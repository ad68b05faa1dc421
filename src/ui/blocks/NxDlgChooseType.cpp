/*
 * Lists the object types a mask covers and narrows the mask to the one selected. OnInitDialog
 * fills the list and m_Masks side by side, and OnSelectionChanged then keeps m_TypeMask and
 * m_nSelection in step with the current entry, so OK has nothing left to copy.
 */
#include "ui/blocks/NxDlgChooseType.h"

#include "definitions/NxTypeMaskNames.h"
#include "platform/text/NxCodePage.h"
#include "ui_NxDlgChooseType.h"

#include <QListWidget>

NxDlgChooseType::NxDlgChooseType(NxTypeMask mask, QWidget* parent, uint32_t filter)
    : NxLumenDialog(kTemplateId, parent), m_TypeMask(mask), m_ui(std::make_unique<Ui::NxDlgChooseType>()),
      m_nFilter(filter) {
    m_ui->setupUi(this);
    setFixedSize(sizeHint());
    m_ui->typeList->setSortingEnabled(true);
    WireStandardButtons();
    connect(m_ui->typeList, &QListWidget::currentRowChanged, this, &NxDlgChooseType::OnSelectionChanged);
    connect(m_ui->typeList, &QListWidget::itemDoubleClicked, this, &NxDlgChooseType::OnDoubleClick);
}

NxDlgChooseType::~NxDlgChooseType() = default;

void NxDlgChooseType::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    m_Masks.clear();
    std::vector<NxLumenString> names;
    const int count = ListMatchingTypes(m_TypeMask, m_Masks, names, m_nFilter);
    for (int i = 0; i < count; ++i) {
        auto* entry = new QListWidgetItem(NxCodePage::ToQString(names[static_cast<size_t>(i)]));
        // The list sorts itself, so an entry's row can differ from its place in m_Masks. If the
        // second mask's name sorts first, it stands in row 0 but still carries 1.
        entry->setData(Qt::UserRole, i);
        m_ui->typeList->addItem(entry);
    }
    // Nothing to choose: OK would have no kind to hand back.
    m_ui->okButton->setEnabled(count > 0);
    if (count > 0)
        m_ui->typeList->setCurrentRow(0);
    OnSelectionChanged();
}

void NxDlgChooseType::OnSelectionChanged() {
    const QListWidgetItem* entry = m_ui->typeList->currentItem();
    // With no current entry the mask and the selection keep their earlier values.
    if (!entry)
        return;
    m_nSelection = m_ui->typeList->currentRow();
    m_TypeMask = m_Masks.at(entry->data(Qt::UserRole).toUInt());
}

void NxDlgChooseType::OnDoubleClick() {
    OnSelectionChanged();
    accept();
}
