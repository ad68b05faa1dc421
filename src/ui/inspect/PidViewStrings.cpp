// Texts of the PID loop views.

#include "platform/strings/NxStrings.h"

namespace {

// Each entry pairs a text number with its text. Entry 2420 is a template for two floating-point
// values: 0 and 100 give "(0.000 to 100.000)". A caller must pass both as doubles.
const NxStringEntry kPidViewStrings[] = {
    {179, "View PID"},
    {2210, "None"},
    {2400, "\" - View PID Loop"},
    {2402, "Input XVAL"},
    {2404, "Output XVAL"},
    {2406, "Setpoint XVAL"},
    {2408, "Gain XVAL"},
    {2410, "Integral XVAL"},
    {2412, "Derivative XVAL"},
    {2414, "Scan Rate XVAL"},
    {2416, "Max Chg Rate XVAL"},
    {2417, "Host"},
    {2418, "Automatic"},
    {2420, "(%5.3f to %5.3f)"},
    {2423, "Min Chg Rate XVAL"},
    {2424, "Feed Forward XVAL"},
    {2425, "Feed Forward Gain XVAL"},
};

NX_REGISTER_STRINGS(kPidViewStrings)

} // namespace
