// Texts of opening, creating, saving and closing a strategy, of its archives and of the
// questions about deleted items. Texts are exactly as the program shows them; placeholders are
// NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

// Each entry pairs a numeric id with its text, and none of these ids occurs in the table of
// StrategyStrings.cpp. The number and order of the %s placeholders bind the callers: 2781 takes
// the strategy alone, 2782 the strategy and then the chart. Text 2117 ends in a blank so that a
// name can follow it directly. In 2101 the bars separate the description from the pattern, and the
// double bar ends the file dialog's filter list.
const NxStringEntry kStrategyLifecycleStrings[] = {
    {373, "?"},
    {2100, "Create New Strategy"},
    {2101, "Zel Control Strategy Files (*.idb)|*.idb||"},
    {2117, "Save changes to "},
    {2565,
     "Online changes have been detected in this strategy.  However,\nchanges have been made to subroutines "
     "referenced by this \nstrategy.  Partial Online downloads are not possible. \nPlease recompile all "
     "changes related to this strategy. \nSwitching to Configure mode.\n"},
    {2621, "The selected folder already contains a strategy file.\nPlease select a different folder."},
    {2773, "A point has been deleted from this channel since the strategy \nwas last saved.  Continuing will "
           "cause the strategy and all \naffected charts to be saved.  Do you want to continue?"},
    {2774,
     "A PID loop has been deleted from this location since the strategy \nwas last saved.  Continuing will "
     "cause the strategy and all \naffected charts to be saved.  Do you want to continue?"},
    {2775, "An event/reaction has been deleted from this location since the \nstrategy was last saved.  "
           "Continuing will cause the strategy \nand all affected charts to be saved.  Do you want to "
           "continue?"},
    {2776,
     "An item with this name has been deleted since the strategy \nwas last saved.  Continuing will cause "
     "the strategy and all \naffected charts to be saved.  Do you want to continue?"},
    {2781, "Cannot open strategy %s \nbecause it is write protected."},
    {2782, "Cannot open strategy %s \nbecause chart %s is write protected."},
    {2845, "Couldn't open chart %s."},
    {2846, "The following chart files were not found:      \n\n"},
};

} // namespace

// Nothing else in this file refers to the table, so this registration is what makes its texts
// available. The table has static storage, so it outlives static initialization.
NX_REGISTER_STRINGS(kStrategyLifecycleStrings)
