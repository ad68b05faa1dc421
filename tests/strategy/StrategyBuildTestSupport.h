/*
 * Drives a strategy build whose compile steps write small code files to disk and log each compile
 * and close, so that a test can check both the order of the work and what it leaves behind. The
 * application owns the strategy document and points it at an .idb path in its temporary folder.
 * Charts are looked up in the application's database, so they must be stored before the build
 * opens them. A test sets the document's public fields first, runs the build, then reads the log,
 * the files, the save count and the last log window.
 */
#pragma once
// The strategy of the build tests: the unit-items application (units, points, an event/
// reaction, a group and a PID loop with the shipped event and reaction definitions) with a
// strategy document in a temporary folder whose charts and subroutines "compile" into small
// code files, a recorded Save All and a scripted log window.

#include "charts/CSubroutineDoc.h"
#include "charts/NxChart.h"
#include "fakes/ScriptedProgressService.h"
#include "instructions/NxSubroutineInfo.h"
#include "items/NxIntegerVariable.h"
#include "items/NxTimerVariable.h"
#include "items/UnitItemsTestSupport.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/CStrategyDoc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

namespace build_test {

using namespace unit_items_test;

// A file that cannot be opened reads as "<missing>", which keeps it distinct from an empty file in
// a comparison. The bytes come back untranslated, so expected texts must spell out "\r\n".
inline std::string ReadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// Replaces earlier content, and writes "\r\n" as given because the file is not opened in text
// mode. ASSERT_TRUE needs a void function and leaves only this one: after a failed open the caller
// carries on, with the test marked as failed.
inline void WriteFile(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

inline bool Exists(const std::string& path) {
    return QFile::exists(QString::fromStdString(path));
}

// The document: chart and subroutine documents are made on request and compile into
// "<title>.ccd" / "<title>.isc"; what it was asked is logged.
class BuildDoc : public CStrategyDoc {
public:
    // Returns null for an id with no chart in the strategy scope, or for any id while failOpen is
    // set; openedHere is then left as the caller had it.
    CChartDoc* OpenChartForBuild(int chartId, int& openedHere) override {
        std::unique_ptr<NxLumenItem> chart;
        NxGetAppDatabase()->GetDataDude().FindItemById(chart, chartId, NxTypeMask(0, 0x100, 0, 0, 0),
                                                       NxScopeStrategy, -1);
        if (!chart || failOpen)
            return nullptr;
        // The map owns the document. Opening the same id again destroys the earlier one, so a
        // pointer from a previous call must not be used after that.
        auto& document = charts[chartId];
        document = std::make_unique<CChartDoc>(chartId);
        document->SetTitle(chart->GetName());
        openedHere = 1;
        return document.get();
    }
    // Succeeds for any path without looking at the disk, and failOpen has no effect here. The
    // title comes from the same GetFileName(false) call that forms the key into headers, so the
    // two agree.
    CSubroutineDoc* OpenSubroutineForBuild(const NxFileName& path, int& openedHere) override {
        auto& document = subroutines[path];
        document = std::make_unique<CSubroutineDoc>();
        document->SetTitle(path.GetFileName(false));
        openedHere = 1;
        return document.get();
    }
    // Only logs the request. The document stays in its map, so a test can still inspect it after
    // the build has closed it.
    void CloseBuildDocument(NxFlowchartDocument& document) override {
        log.push_back("close " + document.GetTitle());
    }
    // The order matters to tests: the log entry comes first, then onCompile, then the code file,
    // so the hook sees the folder before this compile has written to it. The file is written even
    // when chartResult is 0.
    int CompileChartDocument(CChartDoc& document, LoggingProgressWindow*) override {
        log.push_back("chart " + document.GetTitle());
        if (onCompile)
            onCompile();
        WriteFile(GetStrategyFolder() + document.GetTitle() + ".ccd",
                  "\\ chart " + document.GetTitle() + "\r\n");
        if (chartResult) {
            // As the chart compiler: the chart no longer needs compiling.
            NxDataDude& database = NxGetAppDatabase()->GetDataDude();
            std::unique_ptr<NxLumenItem> chart;
            // The chart must still be stored under the document's id, so an onCompile hook must
            // not remove it. The mask limits the search to charts, which the cast to NxChart below
            // relies on.
            database.FindItemById(chart, document.GetFlowchartId(), NxTypeMask(0, 0x100, 0, 0, 0),
                                  NxScopeStrategy, -1);
            static_cast<NxChart&>(*chart).m_bNeedsCompile = 0;
            database.UpdateItem(*chart, nullptr, 0, NxScopeStrategy, -1, 0, 0);
        }
        return chartResult;
    }
    // Always succeeds and ignores chartResult and onCompile. For the title "Drain" the file holds
    // "SUBR &Drain", or "SUBR &_s1 Drain" with short names; _s1 is the same for each subroutine,
    // so only the title tells them apart.
    int CompileSubroutineDocument(CSubroutineDoc& document, LoggingProgressWindow*) override {
        log.push_back("subroutine " + document.GetTitle());
        WriteFile(GetStrategyFolder() + document.GetTitle() + ".isc",
                  GetUseShortSubroutineNames() ? "SUBR &_s1 " + document.GetTitle() + "\r\n"
                                               : "SUBR &" + document.GetTitle() + "\r\n");
        return 1;
    }
    int ReadSubroutineFileHeader(const NxFileName& path, int& needsCompile, int64_t& timestamp) override {
        if (realHeaders)
            return CStrategyDoc::ReadSubroutineFileHeader(path, needsCompile, timestamp);
        // A title without an entry counts as already compiled, with time 0, so a test lists only
        // the subroutines that should differ from that.
        auto it = headers.find(path.GetFileName(false));
        needsCompile = it == headers.end() ? 0 : it->second.first;
        timestamp = it == headers.end() ? 0 : it->second.second;
        return 1;
    }
    // A chart without an entry leaves names as the caller passed it and still reports success.
    int ReadChartSubroutines(const NxLumenString& chartName, std::vector<NxLumenString>& names) override {
        auto it = chartCalls.find(chartName);
        if (it != chartCalls.end())
            names = it->second;
        return 1;
    }
    int WriteChartCallDepth(CChartDoc& document, NxTextFileWriter& file) override {
        // The number is 1 whatever the chart calls, so "Powerup" gives "1 &Powerup LOCAL.ALLOC".
        file.WriteFormat("%d &%s LOCAL.ALLOC\n", 1, document.GetTitle().c_str());
        return 1;
    }

    std::map<int, std::unique_ptr<CChartDoc>> charts;
    std::map<std::string, std::unique_ptr<CSubroutineDoc>> subroutines;
    // Per subroutine file title: the head's needs-compile flag and time.
    std::map<std::string, std::pair<int, int64_t>> headers;
    std::map<std::string, std::vector<NxLumenString>> chartCalls;
    std::vector<std::string> log;
    std::function<void()> onCompile;
    // What a chart compile returns. With 0 the chart's needs-compile flag in the database also
    // stays as it was.
    int chartResult = 1;
    bool failOpen = false;
    // The subroutine files' heads are read from the files themselves.
    bool realHeaders = false;
};

class BuildApp : public UnitItemsApp {
public:
    explicit BuildApp(const std::string& title = "My Plant")
        : progress(SetProgressService(std::make_unique<ScriptedProgressService>())) {
        folder = dir.path().toStdString() + "/";
        document.SetStrategyPath(NxFileName(folder + title + ".idb"));
        // A fixed save time keeps anything derived from it the same on each run.
        TagVaultTime time;
        time.month = 12;
        time.day = 14;
        time.year = 2026;
        time.hour = 5;
        time.minute = 6;
        time.second = 7;
        document.SetSaveTime(time);
        document.SetNeedsCompile(1);
    }
    CStrategyDoc* GetStrategyDoc() const override { return &document; }
    void OnFileSaveAll() override { ++saveAlls; }

    // The Powerup chart (id 0) and nothing else.
    void StorePowerup() {
        NxChart chart;
        chart.SetId(0);
        chart.SetName("Powerup");
        Store(chart);
        GetDataDude().SetNextItemId(0, NxTypeMask(0, 0x100, 0, 0, 0), NxScopeStrategy, -1);
    }
    // An included subroutine of the folder calling the others.
    void Include(const char* name, std::vector<const char*> calls = {}) {
        // Only the path is set and no .isb file is created, so a test that turns on realHeaders
        // has to write the file itself.
        auto info = std::make_unique<NxSubroutineInfo>();
        info->SetName(name);
        info->SetFileName(NxFileName(folder + name + ".isb"));
        // The count is read before the subroutine is added: the first gets -2, the second -3, and
        // so on. The ids stay distinct as long as none is removed in between.
        info->SetId(-2 - static_cast<int>(document.GetIncludedSubroutines().GetCount()));
        // Calls are recorded by name alone, so a called subroutine may be included later or not at
        // all.
        for (const char* called : calls) {
            auto entry = std::make_unique<NxLumenObject>();
            entry->SetName(called);
            info->GetCallList().Add(std::move(entry));
        }
        document.GetIncludedSubroutines().Add(std::move(info));
    }
    // Uses the default title, so it does not fit an application constructed with another one.
    std::string Path(const std::string& extension) const { return folder + "My Plant" + extension; }
    // Null when no logging window has been opened; otherwise the progress service keeps ownership.
    ScriptedLoggingProgressWindow* LastLog() const {
        return progress.LoggingWindows().empty() ? nullptr : progress.LoggingWindows().back().get();
    }

    // Declared before the document, so it is destroyed after it and the folder outlasts the
    // document that points into it.
    QTemporaryDir dir;
    std::string folder;
    ScriptedProgressService& progress;
    // Mutable because the const GetStrategyDoc hands out a non-const pointer to it.
    mutable BuildDoc document;
    int saveAlls = 0;
};

} // namespace build_test
