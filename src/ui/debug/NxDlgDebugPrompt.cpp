#include "ui/debug/NxDlgDebugPrompt.h"

#include "core/NxAppCore.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct PromptTexts {
    const char* caption;
    const char* confirm;
    const char* decline;
    const char* question;
};

constexpr PromptTexts kStart{"Start strategy?", "Start Strategy", "Don't Start",
                             "Are you sure you want to start running your strategy?"};
constexpr PromptTexts kStop{"Stop running strategy?", "Stop Strategy", "Continue Running",
                            "Are you sure you want to stop the currently running strategy?"};

} // namespace

NxDlgDebugPrompt::NxDlgDebugPrompt(int start, QWidget* parent) : QDialog(parent) {
    const PromptTexts& texts = start ? kStart : kStop;
    setWindowTitle(texts.caption);
    m_pQuestion = new QLabel(texts.question, this);
    m_pQuestion->setObjectName("question");
    m_pQuestion->setProperty("controlId", 10051);
    m_pDontAsk = new QCheckBox("Don't ask me this again", this);
    m_pDontAsk->setObjectName("dontAskCheck");
    m_pDontAsk->setProperty("controlId", 10052);
    m_pDontAsk->setChecked(NxGetAppCore()->GetDebuggerPromptForStartOrStop() == 0);
    m_pConfirm = new QPushButton(texts.confirm, this);
    m_pConfirm->setObjectName("confirmButton");
    m_pConfirm->setProperty("controlId", 1);
    m_pConfirm->setDefault(true);
    m_pDecline = new QPushButton(texts.decline, this);
    m_pDecline->setObjectName("declineButton");
    m_pDecline->setProperty("controlId", 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pConfirm);
    buttons->addWidget(m_pDecline);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pQuestion);
    layout->addWidget(m_pDontAsk);
    layout->addLayout(buttons);

    connect(m_pConfirm, &QPushButton::clicked, this, [this] { Finish(1); });
    connect(m_pDecline, &QPushButton::clicked, this, [this] { Finish(2); });
}

void NxDlgDebugPrompt::reject() {
    Finish(2);
}

void NxDlgDebugPrompt::Finish(int result) {
    // Unchecking never switches the prompt on again.
    if (m_pDontAsk->isChecked())
        NxGetAppCore()->SetDebuggerPromptForStartOrStop(0);
    done(result);
}
