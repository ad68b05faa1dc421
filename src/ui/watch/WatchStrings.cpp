// Texts of the watch windows.

#include "platform/strings/NxStrings.h"

namespace {

// Registers, by numeric id, the watch document's newline-separated template texts, its file dialog
// filter and a creation title.
const NxStringEntry kWatchStrings[] = {
    {397, "\nWatch Window\nLumWatch\nWatch Window Files (*.wth)\n.WTH\nZEL_Control.WatchWindow\nZel Control WatchWindow"},
    {2898, "Zel Control Watch Window Files (*.wth)|*.wth||"},
    {2900, "Create New Watch Window"},
};

} // namespace
NX_REGISTER_STRINGS(kWatchStrings)
