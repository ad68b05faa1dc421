// The prompts the strategy asks through its hooks: the save question before the debugger
// starts and the Save Strategy chart list.

#include "ui/blocks/NxDlgPrompt.h"
#include "ui/blocks/NxSaveStrategy.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/hooks/QtStrategyUiHooks.h"

int QtStrategyUiHooks::RunSavePrompt() {
    NxDlgPrompt prompt(NxDialogOwner());
    return prompt.exec() == NxDlgPrompt::kYesId ? NxDlgPrompt::kYesId : NxLumenDialog::kCancelId;
}

int QtStrategyUiHooks::RunSaveStrategyDialog(const std::vector<std::string>& charts,
                                             std::vector<bool>& chosen) {
    NxSaveStrategy dialog(charts, NxDialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return NxLumenDialog::kCancelId;
    chosen = dialog.m_arrChosen;
    return NxLumenDialog::kOkId;
}
