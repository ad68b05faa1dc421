// Texts of the strategy document. Texts are exactly as the program shows them; placeholders
// are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kStrategyStrings[] = {
    // The closing double quote of a file name in a message.
    {372, "\""},
    // Files the build appends to its output.
    {2103, "Compile error: Cannot open file \""},
    {2104, "Compile error: Cannot append file \""},
    // Leaving Online mode with changes not yet downloaded.
    {2562, "Switching to Online Mode."},
    {2563,
     "Online changes have been detected.\n\nContinuing to Configure mode will cause a full download to "
     "occur when subsequently entering Debug mode.\n\nDo you want to continue changing to Configure mode?"},
    // A strategy whose lock cannot be taken.
    {2777, "File %s is already in use."},
    {2780,
     "Cannot open %s most likely because \nthe directory is write protected.  Try changing the directory "
     "privileges or copying\nthe directory to a new location on your hard drive."},
    // The firmware recommendation when Debug mode begins.
    {2112, "Velkor recommends that firmware version %s be used \nwith this version of Zel Control. Since the "
           "control engine \nyou are using contains firmware version %s, some \nZel Control features may be "
           "unavailable to your strategy.\n\n"},
    {2113,
     "Please contact Velkor to upgrade to the latest version of \nthe firmware for your control engine.\n"},
    // The confirmation of the Legacy and QA option pages.
    {3025, "Once %s have been enabled\nfor this strategy, they cannot be disabled later.\n\nDo you want to "
           "continue?"},
};

} // namespace

NX_REGISTER_STRINGS(kStrategyStrings)
