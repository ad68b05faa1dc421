#include "charts/CChartDoc.h"

#include "core/NxRichTextDocument.h"
#include "database/NxAppDatabase.h"
#include "database/NxStrategyDocumentSeam.h"
#include "platform/strings/NxStrings.h"

namespace {

constexpr int kInstructionsTitleSuffix = 2607; // " - Instructions"
constexpr int kInstructionsReportTitle = 2608; // "Chart Block Instructions"

} // namespace

void CChartDoc::OnViewPrintInstructions() {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return;
    int byName = 1;
    if (!app->GetUiHooks().Charts().ChooseInstructionsSort(byName))
        return;
    NxRichTextDocument* report = app->OpenReportDocument();
    if (!report)
        return;
    const NxLumenString chart = PlainTitle();
    report->SetTitle(chart + NxStrings::Get(kInstructionsTitleSuffix));
    report->SetPrintMargins(100, 100, 100, 100);
    NxLumenString strategy;
    if (const NxStrategyDocumentSeam* strategyDoc = app->GetStrategyDoc()) {
        strategy = strategyDoc->GetTitle();
        strategy.ReplaceChar('*', ' ');
        strategy.Trim();
    }
    report->WriteReportHeader(NxStrings::Get(kInstructionsReportTitle).c_str(), strategy.c_str(),
                              chart.c_str(), nullptr);
    report->AppendNewLines(1);
    report->AppendNewLines(1);
    PrintInstructions(*report, byName);
    report->SetCaretPosition(0);
    report->ShowFrame();
}
