// The prompts the strategy and the tag database import ask through their hooks: the save
// question before the debugger starts, the Save Strategy chart list and the four-button
// question about an I/O unit that already exists.

#include "ui/blocks/NxDlgMessageBox.h"
#include "ui/blocks/NxDlgPrompt.h"
#include "ui/blocks/NxSaveStrategy.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/iounits/QtIoUiHooks.h"
#include "ui/options/QtStrategyUiHooks.h"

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

int QtIoUiHooks::RunUnitExistsPrompt(const std::string& text, const std::string& caption) {
    NxDlgMessageBox question(text, caption, "Yes to &All", "&No", "&Yes", std::string(), NxDialogOwner());
    return question.exec();
}
