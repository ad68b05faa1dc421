// Texts of the I/O unit windows: the list's column headings and cells and the editor's port
// names. Texts are exactly as the program shows them; placeholders are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kIoUnitDialogStrings[] = {
    {132, "Name"},         {137, "Ref Count"},   {139, "Type"},        {141, "Port"},    {142, "Address"},
    {143, "Watchdog"},     {181, "Description"}, {203, "Serial %d"},   {248, "Enabled"}, {249, "Disabled"},
    {252, "Add I/O Unit"}, {289, "Enabled"},     {424, "Ethernet %d"},
};

NX_REGISTER_STRINGS(kIoUnitDialogStrings)

} // namespace
