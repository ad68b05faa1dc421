#pragma once
// The chart compiler: a chart document's controller code and its subroutine nesting line.

class CChartDoc;
class LoggingProgressWindow;
class NxTextFileWriter;

// Writes the chart's code: "<name>.ccd" beside the chart file, or appended to "<name>.con" for
// an online change. The file appears only when the whole compile succeeded (a failed compile
// leaves the previous file as it was); the chart item's needs-compile flag follows the result.
// A chart using a subroutine the strategy does not include fails with a message naming it.
// 1 on success.
int CompileChartDocument(CChartDoc& document, LoggingProgressWindow* progress);

// The run file's "LOCAL.ALLOC" line: the deepest subroutine nesting the chart's calls reach
// (no line without calls). 0 after a recursion or depth message.
int WriteChartLocalAllocation(CChartDoc& document, NxTextFileWriter& file);
