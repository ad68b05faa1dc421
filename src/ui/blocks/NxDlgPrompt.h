#pragma once
// "Save Strategy" before the debugger starts: Yes (6) saves and goes on, Cancel (2), Esc or the
// close box keep Configure mode. Yes ends the dialog with its own id.

#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgPrompt;
}

class NxDlgPrompt : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 5351;
    static constexpr int kYesId = 6;

    explicit NxDlgPrompt(QWidget* parent);
    ~NxDlgPrompt() override;

    // Every way out but Yes answers Cancel (2).
    void reject() override { done(kCancelId); }

private:
    void OnYes() { done(kYesId); }

    std::unique_ptr<Ui::NxDlgPrompt> m_ui;
};
