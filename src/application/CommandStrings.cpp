// Texts of the application's file and compile commands. Texts are exactly as the program shows
// them; placeholders are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kCommandStrings[] = {
    {2050, "Open Strategy"},
    {2051, "Zel Control Strategy Files (*.idb)|*.idb||"},
    {2052, "Save Strategy As"},
    {2053, "Zel Control Strategy Files (*.idb)|*.idb||"},
    {2055, "Zel Control Subroutine Files (*.isb)|*.isb||"},
    {2057, "Chart: "},
    {2058, "Subroutine: "},
    {2059, "&Compile the active Chart/Subroutine"},
    {2060, "&Compile "},
    {2061, "Compile &All: "},
    {2062, "Co&mpile Changes: "},
};

} // namespace

NX_REGISTER_STRINGS(kCommandStrings)
