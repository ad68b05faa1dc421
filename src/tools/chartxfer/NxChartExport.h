#pragma once
// Writing a chart export file: one chart of the open strategy, with every item it reaches, its
// graphics, the subroutines and external instruction files its blocks use, and the
// public-access representations of its items (the content and layout: NxChartExportFile.h).

#include "core/NxLumenString.h"

struct NxChartExportRequest {
    int m_nChartId = -1;     // the chart (strategy scope)
    NxLumenString m_strPath; // the export file; its name without folder and extension
                             // becomes the chart name in the file
    NxLumenString m_strDescription;
};

// Writes the file: 1 when it is written. 0 when no strategy is open, the strategy has no chart
// of that id, the chart's document can neither be found open nor opened from its file, or the
// file cannot be written; errorText (when given) then says why. The file is made under a
// temporary name and takes the place of an existing one only when complete: a failure leaves
// an old file as it was. A chart document opened for the export stays hidden and is closed
// again.
int WriteChartExportFile(const NxChartExportRequest& request, NxLumenString* errorText = nullptr);
