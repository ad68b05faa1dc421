// The strategy database report of 20,000 numeric variables, written through the report's own
// steps (the section walk of the database and each item's row), against appending the same
// number of lines of the same lengths to a plain report document in the same run. Prints the
// medians of 5 runs of thread processor time and the median of their paired ratios.
//
// Goal (exit code 1 when missed): the report takes at most 2 times the baseline.
//
//   ReportsBench [item count]

#include "BenchFigures.h"

#include "application/NxLumenApp.h"
#include "core/NxItemListsManager.h"
#include "core/NxPlainTextReport.h"
#include "database/NxDataDude.h"
#include "items/NxIntegerVariable.h"
#include "strategy/CStrategyDoc.h"
#include "tools/reports/NxDatabaseReport.h"
#include "tools/reports/NxReportFrame.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr double kRatioGoal = 2.0;

// The report's text as the database report writes it.
std::string WriteReport(NxLumenApp& app, const CStrategyDoc& strategy) {
    NxStrategyDatabaseChoices choices;
    choices.numericVariables = 1;
    NxReportFrame frame(app, strategy);
    if (!frame.OpenReport({"Strategy Database", 2, {100, 75, 100, 75}, " - Database"}))
        std::exit(1);
    WriteDatabaseSections(frame, app.GetDataDude(), choices);
    const std::string text = dynamic_cast<NxPlainTextReport&>(frame.Report()).GetText();
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    NxLumenApp app;
    CStrategyDoc strategy;
    strategy.SetTitle("Bench");
    NxDataDude& db = app.GetDataDude();
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    for (int i = 0; i < count; ++i) {
        NxIntegerVariable variable(i);
        variable.SetName("nValue" + std::to_string(i));
        variable.SetId(i);
        db.AddItem(variable, nullptr, 0, NxScopeStrategy, -1, 0);
    }

    std::vector<double> report;
    std::vector<double> baseline;
    std::vector<std::string> lines;
    for (int run = 0; run < kRuns; ++run) {
        double start = ThreadSeconds();
        const std::string text = WriteReport(app, strategy);
        report.push_back((ThreadSeconds() - start) * 1000.0);
        if (lines.empty())
            lines = Lines(text);

        start = ThreadSeconds();
        NxPlainTextReport plain;
        for (const std::string& line : lines) {
            plain.AppendString(line);
            plain.AppendNewLine();
        }
        baseline.push_back((ThreadSeconds() - start) * 1000.0);
        if (plain.GetText().size() + 2 < text.size())
            return 1;
    }
    const double ratio = PairedRatio(report, baseline);
    std::printf("database report of %d items: %.2f ms; %zu plain lines appended: %.2f ms; ratio %.2f (goal "
                "<= %.1f)\n",
                count, Median(report), lines.size(), Median(baseline), ratio, kRatioGoal);
    return ratio <= kRatioGoal ? 0 : 1;
}
