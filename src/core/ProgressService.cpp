#include "core/ProgressService.h"

#include "platform/strings/NxStrings.h"

void ProgressWindow::SetStatusTextById(int stringId) {
    SetStatusText(NxStrings::Get(stringId));
}
