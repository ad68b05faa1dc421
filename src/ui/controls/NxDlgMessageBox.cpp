/*
 * Puts the caller's texts into a ready-made form and turns a click on an option button into the
 * dialog's result. The constructor only stores the texts and wires the buttons; OnInitDialog
 * writes the caption and button texts, and DoDataExchange moves the message to its label.
 */
#include "ui/controls/NxDlgMessageBox.h"

#include "platform/text/NxCodePage.h"
#include "ui_NxDlgMessageBox.h"

#include <QPushButton>

#include <utility>

NxDlgMessageBox::NxDlgMessageBox(std::string message, std::string caption, std::string option1,
                                 std::string option2, std::string okText, std::string cancelText,
                                 QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_strMessage(std::move(message)), m_strCaption(std::move(caption)),
      m_strOption1(std::move(option1)), m_strOption2(std::move(option2)), m_strOkText(std::move(okText)),
      m_strCancelText(std::move(cancelText)), m_ui(std::make_unique<Ui::NxDlgMessageBox>()) {
    // Creates the buttons, so it has to come before the connections below.
    m_ui->setupUi(this);
    WireStandardButtons();
    connect(m_ui->option1Button, &QPushButton::clicked, this, &NxDlgMessageBox::OnOption1);
    connect(m_ui->option2Button, &QPushButton::clicked, this, &NxDlgMessageBox::OnOption2);
}

NxDlgMessageBox::~NxDlgMessageBox() = default;

void NxDlgMessageBox::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    setWindowTitle(NxCodePage::ToQString(m_strCaption));
    // The option texts are set even when empty, unlike those of OK and Cancel below.
    SetControlText(m_ui->option1Button, m_strOption1);
    SetControlText(m_ui->option2Button, m_strOption2);
    if (!m_strOkText.empty())
        SetControlText(m_ui->okButton, m_strOkText);
    if (!m_strCancelText.empty())
        SetControlText(m_ui->cancelButton, m_strCancelText);
}

void NxDlgMessageBox::DoDataExchange(NxDataExchange& exchange) {
    DDX_TextString(exchange, m_ui->messageLabel, m_strMessage);
}
