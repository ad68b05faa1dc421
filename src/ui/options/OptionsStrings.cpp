// Texts of the option sheets: the tab captions, the baud rates of the serial ports and the
// subjects and confirmations of the options that cannot be disabled once enabled.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kOptionsStrings[] = {
    {2516, "300"},
    {2517, "600"},
    {2518, "1,200"},
    {2519, "2,400"},
    {2520, "4,800"},
    {2521, "9,600"},
    {2522, "19,200"},
    {2523, "38,400"},
    {2524, "76,800"},
    {2525, "115,200"},
    {2526, "230,400"},
    {2528, "57,600"},
    {3019, "Ethernet, Paramount, and Simple I/O units and commands"},
    {3020, "High Density Digital module commands"},
    {3021, "Vintra I/O units and commands"},
    {3023, "+ Enable %s"},
    {3024, "+ %s are enabled."},
    {3037,
     "Once controller redundancy has been enabled for this strategy, it cannot be disabled later.\n\nDo you "
     "want to continue?"},
    {5302, "Workspace"},
    {5303, "Debugger"},
    {5305, "Download"},
    {5306, "Archive"},
    {5307, "Serial I/O Ports"},
    {5309, "Legacy"},
    {5310, "QA"},
    {5311, "Redundancy"},
    {5312, "Advanced"},
};

NX_REGISTER_STRINGS(kOptionsStrings)

} // namespace
