/*
 * Builds the prompt from its generated form and connects Yes separately from the standard buttons,
 * since it needs its own result.
 */
#include "ui/blocks/NxDlgPrompt.h"

#include "ui_NxDlgPrompt.h"

#include <QPushButton>

NxDlgPrompt::NxDlgPrompt(QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgPrompt>()) {
    m_ui->setupUi(this);
    connect(m_ui->yesButton, &QPushButton::clicked, this, &NxDlgPrompt::OnYes);
    WireStandardButtons();
}

NxDlgPrompt::~NxDlgPrompt() = default;
