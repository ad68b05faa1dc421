/*
 * Asks for confirmation before a start or stop, with texts taken from one of two tables. Both ways
 * out, OnOK and reject, go through Finish, which stores the check box's choice and then ends the
 * modal run. An application core must exist, as the prompt setting is read and written through it.
 */
#include "ui/debug/NxDlgDebugPrompt.h"

#include "core/NxAppCore.h"
#include "ui_NxDlgDebugPrompt.h"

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

NxDlgDebugPrompt::NxDlgDebugPrompt(int start, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgDebugPrompt>()) {
    m_ui->setupUi(this);
    // Any nonzero value means start.
    const PromptTexts& texts = start ? kStart : kStop;
    setWindowTitle(texts.caption);
    m_ui->question->setText(texts.question);
    m_ui->confirmButton->setText(texts.confirm);
    m_ui->declineButton->setText(texts.decline);
    // A setting of 0 means the prompt is off, which shows as a checked box.
    m_ui->dontAskCheck->setChecked(NxGetAppCore()->GetDebuggerPromptForStartOrStop() == 0);

    WireStandardButtons();
}

NxDlgDebugPrompt::~NxDlgDebugPrompt() = default;

void NxDlgDebugPrompt::OnOK() {
    Finish(1);
}

// Declining with the box checked also turns off later prompts. The result is 2, not the 0 of
// QDialog::Rejected.
void NxDlgDebugPrompt::reject() {
    Finish(2);
}

void NxDlgDebugPrompt::Finish(int result) {
    // Unchecking never switches the prompt on again.
    if (m_ui->dontAskCheck->isChecked())
        NxGetAppCore()->SetDebuggerPromptForStartOrStop(0);
    done(result);
}
