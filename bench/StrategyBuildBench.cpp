// The strategy build against copying its output. A strategy of 20,000 variables (32-bit
// integers, floats and timers in turn) and its Powerup chart is built with CreateDownloadFile
// (force on, so CompileStrategy(1) runs every phase, then the controller download file is
// joined and stamped); then the bytes of every file the build wrote are copied, file by file,
// into new files through the same writer. Best of five, in turn; prints both times and their
// ratio (copying / building; the goal is at least 0.5).
//
//   StrategyBuildBench

#include "application/NxLumenApp.h"
#include "charts/NxChart.h"
#include "database/NxDataDude.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxTimerVariable.h"
#include "platform/text/NxTextFileReader.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/CStrategyDoc.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kRuns = 5;
constexpr int kVariables = 20000;

// The chart compiler's part: one small code file per chart.
class BenchDoc : public CStrategyDoc {
public:
    CChartDoc* OpenChartForBuild(int chartId, int& openedHere) override {
        m_Chart = std::make_unique<CChartDoc>(chartId);
        m_Chart->SetTitle("Powerup");
        openedHere = 1;
        return m_Chart.get();
    }
    int CompileChartDocument(CChartDoc& document, LoggingProgressWindow*) override {
        NxTextFileWriter file;
        file.Open(QString::fromStdString(GetStrategyFolder() + document.GetTitle() + ".ccd"));
        file.Write("0 &Powerup CHART\n");
        return file.Close() ? 1 : 0;
    }

private:
    std::unique_ptr<CChartDoc> m_Chart;
};

class BenchApp : public NxLumenApp {
public:
    CStrategyDoc* GetStrategyDoc() const override { return &document; }
    mutable BenchDoc document;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    BenchApp app;
    app.SetBatchMode(1);
    NxDataDude& db = app.GetDataDude();
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    NxChart powerup;
    powerup.SetId(0);
    powerup.SetName("Powerup");
    db.AddItem(powerup, nullptr, 0, NxScopeStrategy, -1, 0);
    for (int i = 0; i < kVariables; ++i) {
        std::unique_ptr<NxLumenItem> item;
        if (i % 3 == 0)
            item = std::make_unique<NxIntegerVariable>(i);
        else if (i % 3 == 1)
            item = std::make_unique<NxFloatVariable>();
        else
            item = std::make_unique<NxTimerVariable>();
        item->SetId(i);
        item->SetName("v" + std::to_string(i));
        db.AddItem(*item, nullptr, 0, NxScopeStrategy, -1, 0);
    }

    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("copy"));
    app.document.SetStrategyPath(NxFileName(folder.path().toStdString() + "/Plant.idb"));
    const char* outputs[] = {".per", ".crn1", ".crn2", ".crn3", ".inc", ".crn", ".cdf"};
    qint64 bestBuild = -1, bestCopy = -1;
    size_t bytes = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!app.document.CreateDownloadFile(nullptr, 1, 1)) {
            std::fprintf(stderr, "The build failed: %s\n", app.GetLastErrorText().c_str());
            return 1;
        }
        const qint64 buildTime = timer.nsecsElapsed();

        timer.restart();
        bytes = 0;
        for (const std::string& name : {std::string("Powerup.ccd")}) {
            NxTextFileReader in;
            in.Open(folder.filePath(QString::fromStdString(name)));
            NxTextFileWriter out;
            out.Open(folder.filePath(QStringLiteral("copy/") + QString::fromStdString(name)));
            out.Write(in.GetContent());
            out.Close();
            bytes += in.GetContent().size();
        }
        for (const char* extension : outputs) {
            const QString name = QStringLiteral("Plant") + QString::fromLatin1(extension);
            NxTextFileReader in;
            in.Open(folder.filePath(name));
            NxTextFileWriter out;
            out.Open(folder.filePath(QStringLiteral("copy/") + name));
            out.Write(in.GetContent());
            out.Close();
            bytes += in.GetContent().size();
        }
        const qint64 copyTime = timer.nsecsElapsed();
        bestBuild = bestBuild < 0 ? buildTime : std::min(bestBuild, buildTime);
        bestCopy = bestCopy < 0 ? copyTime : std::min(bestCopy, copyTime);
    }
    std::printf("%d variables, %zu bytes of output (LF counted once per line end)\n", kVariables, bytes);
    std::printf("build and download file: %.1f ms, copying the output: %.1f ms, ratio %.2f (goal >= 0.5)\n",
                bestBuild / 1e6, bestCopy / 1e6, double(bestCopy) / double(bestBuild));
    return 0;
}
