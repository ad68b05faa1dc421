// Texts of the controller connection, the command transactions and the debugger. Texts are
// exactly as the program shows them; placeholders are NxFormat's.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kDebuggerStrings[] = {
    {245, "Configuration stored to permanent storage successfully."},
    {246, "Configuration cleared from permanent storage successfully. This will not take effect until the "
          "device has "
          "been restarted."},
    {2643, "Powerup Clear Expected returned from control engine."},
    {3131, "%s\n\n\nLast command sent:\n   %s\n\nResponse to command:\n   %s\n\n"},
    {3132, "%s\n\n\nLast command sent:\n\n   %s\n\n"},
    {3145, "Run Strategy"},
};

} // namespace

NX_REGISTER_STRINGS(kDebuggerStrings)
