// Texts of the About box. The build date and time are those of this program's build.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kAboutStrings[] = {
    {2646, "Version "},
    {2959, "Build Date: %s, Time: %s"},
    {2960, __TIME__},
    {2961, __DATE__},
};

NX_REGISTER_STRINGS(kAboutStrings)

} // namespace
