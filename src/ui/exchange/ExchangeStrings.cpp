// Texts of the chart exchange dialogs.

#include "platform/strings/NxStrings.h"

namespace {

const NxStringEntry kExchangeStrings[] = {
    {2538, "Export Chart"},
    {2659, "Please specify a path for the Chart Export File."},
    {2660, "The file name %s does not conform to the required format\n of no leading numeric digit and no "
           "spaces.\n\nIt has been changed to %s%s.\n\nDo you wish to continue?"},
    {2667, "Zel Control Chart Export Files (*.cxf)|*.cxf||"},
    {2668, "Select Destination for Export File"},
};

NX_REGISTER_STRINGS(kExchangeStrings)

} // namespace
