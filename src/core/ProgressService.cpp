#include "core/ProgressService.h"

#include "platform/strings/NxStringTable.h"

void ProgressWindow::SetStatusTextById(int stringId) {
    SetStatusText(NxStringTable::Get(stringId));
}
