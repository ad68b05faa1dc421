#pragma once
// The question before the Debug menu's start and stop commands act on the strategy in the
// control engine, with a box that stops the asking ("Debugger Prompt For Start or Stop").
// The modal run answers 1 (go on) or 2 (do not).

#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgDebugPrompt;
}

class NxDlgDebugPrompt : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 9153;
    static constexpr int kQuestionId = 10051;
    static constexpr int kDontAskId = 10052;

    // start 1: the prompt before starting the strategy; 0: before stopping it.
    NxDlgDebugPrompt(int start, QWidget* parent = nullptr);
    ~NxDlgDebugPrompt() override;

    // The confirming button answers 1; the declining button and Esc answer 2.
    void OnOK() override;
    void reject() override;

private:
    // Turns the prompt off when "Don't ask me this again" is checked, then ends with the result.
    void Finish(int result);

    std::unique_ptr<Ui::NxDlgDebugPrompt> m_ui;
};
