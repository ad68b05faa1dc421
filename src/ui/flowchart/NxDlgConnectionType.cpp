/*
 * Turns a click on one of two buttons into 1 or 0 behind the caller's pointer, if there is one,
 * and closes through the base class's OnOK.
 */
#include "ui/flowchart/NxDlgConnectionType.h"

#include "ui_NxDlgConnectionType.h"

#include <QCursor>
#include <QPushButton>

NxDlgConnectionType::NxDlgConnectionType(int* result, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_pResult(result),
      m_ui(std::make_unique<Ui::NxDlgConnectionType>()) {
    m_ui->setupUi(this);
    connect(m_ui->trueButton, &QPushButton::clicked, this, &NxDlgConnectionType::OnTrue);
    connect(m_ui->falseButton, &QPushButton::clicked, this, &NxDlgConnectionType::OnFalse);
    WireStandardButtons();
}

NxDlgConnectionType::~NxDlgConnectionType() = default;

// The dialog moves so that the middle of the True button lies under the pointer.
void NxDlgConnectionType::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    adjustSize();
    const QPoint buttonCentre = m_ui->trueButton->geometry().center();
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    // move places the outer frame, while the button's centre is measured inside it, so both
    // offsets come off: pointer (500, 400), centre (60, 40) and frame offset (8, 31) give (432,
    // 329).
    move(QCursor::pos() - buttonCentre - frameOffset);
}

void NxDlgConnectionType::OnTrue() {
    if (m_pResult)
        *m_pResult = 1;
    NxLumenDialog::OnOK();
}

void NxDlgConnectionType::OnFalse() {
    if (m_pResult)
        *m_pResult = 0;
    NxLumenDialog::OnOK();
}
