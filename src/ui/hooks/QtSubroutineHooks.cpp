// The subroutine dialogs the strategy hooks open: Configure Subroutine Parameters.

#include "charts/CSubroutineDoc.h"
#include "ui/blocks/NxDlgSubroutineConfigure.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/hooks/QtStrategyUiHooks.h"

int QtStrategyUiHooks::ConfigureSubroutineParameters(CSubroutineDoc& subroutine) {
    NxDlgSubroutineConfigure dialog(subroutine, NxDialogOwner());
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
