/*
 * Offers two radio buttons; each click writes straight to m_nSortByName, so nothing has to be read
 * back on closing.
 */
#include "ui/flowchart/NxDlgPrintingSort.h"

#include "ui_NxDlgPrintingSort.h"

NxDlgPrintingSort::NxDlgPrintingSort(QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgPrintingSort>()) {
    m_ui->setupUi(this);
    WireStandardButtons();
    connect(m_ui->byNameRadio, &QRadioButton::clicked, this, [this] { m_nSortByName = 1; });
    connect(m_ui->byIdRadio, &QRadioButton::clicked, this, [this] { m_nSortByName = 0; });
}

NxDlgPrintingSort::~NxDlgPrintingSort() = default;

void NxDlgPrintingSort::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    // setChecked emits no clicked signal, so this does not write m_nSortByName.
    m_ui->byNameRadio->setChecked(true);
    setMinimumSize(sizeHint());
}
