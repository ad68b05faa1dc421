// Texts of the Configure Properties dialog.

#include "platform/strings/NxStrings.h"

namespace {

// The blank that opens text 1004 separates it from the number in a font sample, as in "Arial - 12
// point".
const NxStringEntry kPropertiesDialogStrings[] = {
    {1000, "Configure Zel Control Default Properties"},
    {1001, "Configure Strategy Properties"},
    {1002, "Configure Chart Properties"},
    {1003, "Configure Subroutine Properties"},
    {1004, " point"},
};

NX_REGISTER_STRINGS(kPropertiesDialogStrings)

} // namespace
