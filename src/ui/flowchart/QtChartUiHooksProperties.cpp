// The chart hooks' Configure Properties dialog on an appearance defaults record.

#include "ui/blocks/NxDlgConfigureDefaults.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/flowchart/QtChartUiHooks.h"

int QtChartUiHooks::EditDefaults(NxLumenDefaults& defaults) {
    NxDlgConfigureDefaults dialog(NxDialogOwner(), defaults);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
