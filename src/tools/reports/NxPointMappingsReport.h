#pragma once
// The I/O point mappings report: for every unit, where each point sits (module and channel) and
// its number under the 4-, 8-, 16- and 32-channel mappings; formatted or comma-separated.

#include "application/NxReportDialogs.h"
#include "core/NxLumenString.h"

#include <string>

class CStrategyDoc;
class NxDataDude;
class NxIoUnit;
class NxRichTextDocument;

// Asks for the style and columns (the dialog remembers them), then writes the report and shows
// it. It has no progress window and cannot be cancelled.
void PrintIoPointMappings(CStrategyDoc& strategy);

// The line of a point named name on the module's channel, in the style and columns chosen (the
// formatted forms whenever the formatted style is on).
std::string PointMappingLine(const NxLumenString& name, int module, int channel,
                             const NxPointMappingsChoices& choices);

// The title line and every unit's point lines into the report (no standard header).
void WritePointMappings(NxRichTextDocument& report, NxDataDude& db, const NxPointMappingsChoices& choices);
