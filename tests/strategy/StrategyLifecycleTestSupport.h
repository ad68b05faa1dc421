#pragma once
// An application whose strategies live in a temporary folder: the real strategy template and
// tag database, scripted messages and file dialogs, recorded mode commands.

#include "fakes/NxTestFileBytes.h"

#include "application/NxLumenApp.h"
#include "charts/NxChart.h"
#include "database/NxDataDude.h"
#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "strategy/CStrategyDoc.h"

#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace lifecycle_test {

inline const NxTypeMask kCharts(0, NxChart::kChartKind, 0, 0, 0);

class LifecycleApp : public NxLumenApp {
public:
    LifecycleApp()
        : m_Messages(SetMessageService(std::make_unique<ScriptedMessageService>())),
          m_Dialogs(SetFileDialogService(std::make_unique<ScriptedFileDialogService>())) {}
    void OnModeConfigure() override {
        m_ModeCommands.push_back("configure, " + std::to_string(GetChartTemplate()->GetDocuments().size()) +
                                 " charts open");
        SetMode(0);
    }
    void OnModeDebug() override { m_ModeCommands.push_back("debug"); }
    void OnModeOnline() override { m_ModeCommands.push_back("online"); }

    ScriptedMessageService& m_Messages;
    ScriptedFileDialogService& m_Dialogs;
    std::vector<std::string> m_ModeCommands;
};

// The folder and the application of a lifecycle test; a test with its own application class
// (derived from LifecycleApp) names it as the argument.
template <class App> class BasicLifecycleFixture : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const {
        return QDir(m_dir.path()).filePath(QString::fromStdString(name)).toStdString();
    }

    // A new strategy "<name>.idb" in the folder, saved once (so it has its settings file).
    CStrategyDoc* CreateStrategy(const std::string& name = "Tank") {
        app.m_Dialogs.QueueOpenAnswer({Path(name + ".idb")});
        auto* document =
            dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
        if (document)
            document->OnFileSaveStrategy();
        return document;
    }
    // Adds a chart item (no file) to the open strategy and saves it.
    void AddChartItem(const std::string& name) {
        NxChart chart;
        chart.SetName(name);
        int id = 0;
        app.GetDataDude().AllocateItemId(id, kCharts, NxScopeStrategy, -1);
        chart.SetId(id);
        app.GetDataDude().AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0);
    }
    CStrategyDoc* Open(const std::string& path) {
        return dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(path, false));
    }
    // Nothing of a strategy is open: no document, no database, the lock free.
    void ExpectNothingOpen(const std::string& name = "Tank") {
        EXPECT_EQ(app.GetStrategyDoc(), nullptr);
        EXPECT_EQ(app.GetDataDude().GetDatabaseHandle(), -1);
        EXPECT_TRUE(app.GetChartTemplate()->GetDocuments().empty());
        NxFileLock probe;
        EXPECT_EQ(probe.Open(Path(name + ".lidb")), NxFileLock::none) << "the lock is still held";
    }

    QTemporaryDir m_dir;
    App app;
};
using LifecycleFixture = BasicLifecycleFixture<LifecycleApp>;

} // namespace lifecycle_test
