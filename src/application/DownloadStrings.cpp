// Texts of the download sequences, permanent storage and the mode change. Texts are exactly as
// the program shows them; placeholders are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kDownloadStrings[] = {
    {2550, "Could not download online changes."},
    {2551, "Can't initiailize online changes for chart %s."},
    {2552, "Could not clear breakpoints on chart %s for online download."},
    {2553, "Can't get status for chart %s during online download."},
    {2554, "The online changes to the '%s' chart were successfully downloaded.\n\nThe chart is currently "
           "running or "
           "suspended.\n\nDo you want to initiate the online changeover now?"},
    {2555, "Could not set the ONLINE word during online download."},
    {2556, "Could not get the control engine's timeout."},
    {2557, "Could not perform Makecheck for online download."},
    {2558, "Could not set the control engine's timeout."},
    {2560, "Could not get available memory during online download."},
    {2569, "Cannot store strategy into permanent storage while strategy is running."},
    {2570, "Unable to store strategy into permanent storage."},
    {2571, "Programming Strategy Into Permanent Storage"},
    {2572, "Permanent storage does not exist on this control engine."},
    {2574, "Permanent Storage Programming Status"},
    {3108, "There is no strategy present in permanent storage."},
    {3109, "The strategy is too big for permanent storage."},
    {3110, "An error (#%d) occurred while attempting to save the strategy to permanent storage."},
    {3133, "A problem occurred while attempting to write to permanent storage."},
};

} // namespace

NX_REGISTER_STRINGS(kDownloadStrings)
