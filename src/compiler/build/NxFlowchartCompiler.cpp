// The compiler as the chart and subroutine documents reach it, installed when the program
// loads.

#include "charts/NxFlowchartCompileSeam.h"
#include "compiler/build/NxChartCompile.h"
#include "compiler/build/NxSubroutineCompile.h"

namespace {

// Forwards the compile calls of the documents to the functions of this folder. The object holds no
// state of its own.
class FlowchartCompiler : public NxFlowchartCompileSeam {
public:
    FlowchartCompiler() { Install(this); }
    // Takes the pointer back, so that no call can reach the object after its destruction.
    ~FlowchartCompiler() override { Install(nullptr); }
    int CompileChart(CChartDoc& chart, LoggingProgressWindow* progress) const override {
        return CompileChartDocument(chart, progress);
    }
    int CompileSubroutine(CSubroutineDoc& subroutine, LoggingProgressWindow* progress) const override {
        return CompileSubroutineDocument(subroutine, progress);
    }
    int WriteLocalAllocation(CChartDoc& chart, NxTextFileWriter& file) const override {
        return WriteChartLocalAllocation(chart, file);
    }
};
// Constructing this object does the installing, so it needs static lifetime although nothing here
// refers to it by name.
const FlowchartCompiler g_compiler;

} // namespace
