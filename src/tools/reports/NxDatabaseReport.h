#pragma once
// The strategy's database report: its items kind by kind, with the sections and descriptions
// the user chose.

#include "application/NxReportDialogs.h"

class CStrategyDoc;
class NxDataDude;
class NxReportFrame;

// Asks for the sections (the database report dialog in the strategy's context), then writes the
// report and shows it; Cancel in either window shows nothing.
void PrintDatabase(CStrategyDoc& strategy);

// The sections of the report into the frame's report, each a step of its progress; false when
// the user cancelled.
bool WriteDatabaseSections(NxReportFrame& frame, NxDataDude& db, const NxStrategyDatabaseChoices& choices);

// How many sections the choices turn on (the progress steps).
int CountDatabaseSections(const NxStrategyDatabaseChoices& choices);
