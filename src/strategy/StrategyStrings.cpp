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
    // The strategy build and its files.
    {2105, "Compile error: Cannot create run file \""},
    {2106, "Compile error: Cannot open run file \""},
    {2107, "Compile error: Cannot populate run file \""},
    {2108, "Compile error: Unknown exception."},
    {2121, "Compile Progress"},
    {2125, "Building run file..."},
    {2145, "Compile error: Cannot open persistent file \""},
    {2146, "Compile error: Cannot populate persistent file \""},
    {2564, "The strategy has online changes pending. Performing a compile will incorporate those changes into the "
           "compiled run file.\n\nYou will no longer be able to download just the online changes.\n\nDo you want "
           "to continue?"},
    {2772, "Unable to open up the compiled subroutine files."},
    // Deleting a chart.
    {232, "You cannot delete an item with a\nreference count greater than zero.\n"},
    {2111, "The \"Powerup\" chart cannot be deleted."},
    {2114, "This will permanently delete the selected chart\nand cause the whole strategy to be saved.\nDo you wish to "
           "continue?"},
    // Section titles of the bill of materials.
    {2966, "Brains"},
    {2967, "Digital Input Modules"},
    {2968, "Digital Output Modules"},
    {2969, "Analog Input Modules"},
    {2970, "Analog Output Modules"},
    {2971, "Totals"},
    {3043, "Serial Modules"},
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
