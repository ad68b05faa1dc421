// Chart files: any bytes opened as the chart "Main" of a strategy and, when they open, compiled
// into the chart's controller code. Opening refuses a damaged file with its message; neither
// the open nor the compile crashes or reads past what the file holds, and a refused file leaves
// no scope of the chart behind. The chart takes the id its file stores.

#include "FuzzStrategy.h"
#include "compiler/build/NxChartCompile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StrategyApp& app = fuzz::Strategy();
    NxDataDude& db = app.GetDataDude();
    const std::string path = fuzz::WriteScratchFile("Main.cht", fuzz::Bytes(data, size)).toStdString();
    bool opened = false;
    int scope = 0;
    {
        CChartDoc chart(fuzz::StrategyApp::kChartId);
        chart.SetPathName(path);
        app.chart = &chart;
        if (chart.OnOpenDocument(path)) {
            opened = true;
            scope = chart.GetId();
            fuzz::Require(db.FindScope(NxScopeChart, scope) != nullptr, "an open chart has its scope");
            CompileChartDocument(chart, nullptr);
        } else {
            fuzz::Require(db.FindScope(NxScopeChart, chart.GetId()) == nullptr,
                          "a refused chart leaves no scope");
        }
        app.chart = nullptr;
    }
    if (opened)
        db.RemoveScope(NxScopeChart, scope);
    return 0;
}
