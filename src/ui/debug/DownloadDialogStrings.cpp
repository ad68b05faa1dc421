// Texts of the download dialogs.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kDownloadDialogStrings[] = {
    {237, "Files to Download Before Strategy"},
    {238, "Files to Download After Strategy"},
    {2653, "The file specified does not exist.  Do you want to add it to the list?\n"},
};

NX_REGISTER_STRINGS(kDownloadDialogStrings)

} // namespace
