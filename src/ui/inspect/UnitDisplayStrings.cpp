// Texts of the I/O unit inspection window and the View I/O Units window.

#include "platform/strings/NxStrings.h"

namespace {

// Some texts carry escapes that are easy to break. Entry 371 is one double quote character, and
// the doubled backslash in 233 puts a single backslash between "event" and "reactions". The
// numbers have gaps, so an entry is identified by its number and not by its position here.
const NxStringEntry kUnitDisplayStrings[] = {
    {133, "Input"},
    {134, "Output"},
    {135, "Mode"},
    {145, "Number"},
    {146, "Event"},
    {147, "Reaction"},
    {180, "Unit Display"},
    {227, "IVAL"},
    {228, "XVAL"},
    {229, "Debug Unit Display column width for PID loops"},
    {231, "Setpoint"},
    {233, "Debug Unit Display column width for event\\reactions"},
    {371, "\""},
    {398, "Module"},
    {971, "Debug Unit Display column width for points [detailed]"},
    {972, "Debug Unit Display column width for points [compact]"},
    {2203, "Yes"},
    {2204, "No"},
    {2208, "OFF"},
    {2209, "ON"},
    {2350, "D Input"},
    {2351, "D Output"},
    {2352, "A Input"},
    {2353, "A Output"},
    {2419, "Manual"},
    {2426, "Auto"},
};

NX_REGISTER_STRINGS(kUnitDisplayStrings)

} // namespace
