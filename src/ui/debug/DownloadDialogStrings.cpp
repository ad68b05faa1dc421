// Texts of the download dialogs.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kDownloadDialogStrings[] = {
    {237, "Files to Download Before Strategy"},
    {238, "Files to Download After Strategy"},
    {2653, "The file specified does not exist.  Do you want to add it to the list?\n"},
    // Our own text: a typed path refused because the list already holds the most files it can.
    {61853, "A download list holds at most %d files. Remove a file before adding another."},
};

NX_REGISTER_STRINGS(kDownloadDialogStrings)

} // namespace
