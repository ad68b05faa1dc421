#pragma once
// What the chart and subroutine documents ask of the compiler, which lives above them: their
// controller code and a chart's subroutine nesting line. The compiler installs the one
// implementation when the program loads; without one nothing compiles (0).

class CChartDoc;
class CSubroutineDoc;
class LoggingProgressWindow;
class NxTextFileWriter;

class NxFlowchartCompileSeam {
public:
    virtual ~NxFlowchartCompileSeam() = default;

    // Writes the chart's or subroutine's code file (the log window or null); 1 on success.
    virtual int CompileChart(CChartDoc& chart, LoggingProgressWindow* progress) const = 0;
    virtual int CompileSubroutine(CSubroutineDoc& subroutine, LoggingProgressWindow* progress) const = 0;
    // The run file's "LOCAL.ALLOC" line of the chart; 0 after a recursion or depth message.
    virtual int WriteLocalAllocation(CChartDoc& chart, NxTextFileWriter& file) const = 0;

    // The installed implementation; null when none is.
    static const NxFlowchartCompileSeam* Get();
    static void Install(const NxFlowchartCompileSeam* seam);
};
