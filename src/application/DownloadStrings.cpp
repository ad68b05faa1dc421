// Texts of the download sequences, permanent storage, the mode change and the mode commands. Texts are
// exactly as the program shows them; placeholders are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

// Each entry pairs a text with the number that NxStrings::Get takes. The compiler joins
// neighbouring literals with nothing between them, so a text split over several source lines needs
// its blank inside one of the quotes: in 2422 "Do " and "you want" become "Do you want". Blanks
// before a line break and at the end of a text belong to what is shown. A placeholder must match
// what the caller passes to NxFormat: %s takes a C string, as in 2549, %d an int, as in 3110, and
// %ld a long, as in 2561.
const NxStringEntry kDownloadStrings[] = {
    {2102, "Please select a control engine prior to debugging."},
    {2118,
     "The control engine's memory has been cleared.\n\nDo you wish to continue downloading this strategy?"},
    {2123, "Compiling Chart: "},
    {2140,
     "There are breakpoints set in some charts in this strategy.  \n\nLeaving breakpoints set may cause "
     "undesired behavior if  \none is encountered while the strategy is running, as it  \nwill cause the "
     "chart that the breakpoint is in to pause.  \n\nVelkor recommends that these breakpoints be cleared.  "
     "\n\nWould you like to clear all breakpoints in this strategy?  "},
    {2141,
     "Some charts in this strategy are in step mode. This includes\n\"autostepping\" charts.\n\nLeaving "
     "charts in step mode while the strategy is running may\ncause undesired behavior, as the chart will not "
     "be able to\nexecute its normal sequence of instructions.\n\nVelkor recommends that all charts be taken "
     "out of step mode.\n\nWould you like to take all stepping charts out of step mode?"},
    {2422, "The list of files to download to this control engine   \nbefore/after the strategy has changed.  "
           "\n\nDo "
           "you want to redownload the strategy now?  "},
    {2541, "Could not communicate with the control engine for Online download."},
    {2542, "Found a datestamp for chart %s, but the \n chart does not have any online changes \n to be "
           "downloaded."},
    {2543, "Could not find the chart doc associated chart %s."},
    {2544, "Could not find the file %s.CHT."},
    {2545,
     "Timestamp of one or more charts with online chages \n is earlier than that on the control engine. \n "
     "Continue Downloading?"},
    {2546, "One or more charts have online changes.\n\nChanging to debug mode will cause a partial download "
           "of just "
           "these changes.\n\nDo you want to continue?"},
    {2547, "Could not add subroutines to the .CON file."},
    {2549, "Cant't compile online changes for chart %s."},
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
    {2561, "%ld bytes remaining"},
    {2566,
     "Changes have been made to this program in Configure mode. \nThis strategy must be downloaded before "
     "online editing. \n\nSwitching to Configure mode.\n"},
    {2568, "Clearing RAM will remove the strategy from the control engine.   \n\nAre you sure you want to "
           "continue?"},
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

// Registers the whole table at once, so a new text needs its entry above and no further line here.
// The unnamed namespace makes the table's name local to this source file, which is why the
// registration has to stand in the same file; CommandStrings.cpp does the same with its own table.
// Callers ask by number alone and do not name a table, so a number should stand for one text
// across all tables: 2102 to 3133 here keep clear of 2050 to 2062 there.
NX_REGISTER_STRINGS(kDownloadStrings)
