// Texts of the chart exchange dialogs.

#include "platform/strings/NxStrings.h"

namespace {

// The dialogs fetch these texts by id, so an id must agree with the constant in the dialog's
// source. The three %s of 2660 take the chosen file name, the corrected name and the extension, in
// that order. The text of 2538 is also what the export dialog passes to RememberPlace, so
// rewording it changes that name too.
const NxStringEntry kExchangeStrings[] = {
    {449, "The name must start with a letter.\n\nAfter the first letter, any combination of letters, numbers, "
          "\nand underscores may be used.\n"},
    {654,
     "The name is unavailable. The system has reserved the following file names:\nCON, PRN, AUX, CLOCK$, "
     "NUL, COM1 - COM9, LPT1 - LPT9."},
    {2537, "Import Chart"},
    {2540, "Manual Chart Import"},
    {2656, "Are you sure you want to abort the Chart Import?"},
    {2538, "Export Chart"},
    {2659, "Please specify a path for the Chart Export File."},
    {2660, "The file name %s does not conform to the required format\n of no leading numeric digit and no "
           "spaces.\n\nIt has been changed to %s%s.\n\nDo you wish to continue?"},
    {2663, "Manual Import is not yet implemented."},
    {2664, "Please specify a path for the file being imported."},
    {2665, "Please specify the chart to import to."},
    {2666, "This name already exists. Please enter a\nunique name for the chart.\n"},
    {2667, "Zel Control Chart Export Files (*.cxf)|*.cxf||"},
    {2668, "Select Destination for Export File"},
};

NX_REGISTER_STRINGS(kExchangeStrings)

} // namespace
