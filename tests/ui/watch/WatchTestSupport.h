#pragma once
// The fixture of the watch windows: the inspection fixture's application in Debug mode with its
// engine talking to the fake control engine, a main window the watch windows dock in, the
// program's watch template, and a strategy holding a float variable, an integer, a string, a
// float table of 10 elements, a pointer variable, a PID loop and the charts "Main" and "Pump".

#include "ui/inspect/InspectTestSupport.h"

#include "fakes/ScriptedFileDialogService.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStringVariable.h"
#include "items/pid/NxPidLoop.h"
#include "ui/watch/NxWatchDoc.h"
#include "ui/watch/NxWatchFrame.h"
#include "ui/watch/NxWatchListCtrl.h"
#include "ui/watch/NxWatchListModel.h"
#include "ui/watch/NxWatchMultiDocTemplate.h"
#include "ui/watch/NxWatchView.h"

#include <QFile>
#include <QMainWindow>

namespace watchtest {

constexpr int kLevel = 40;   // float variable
constexpr int kCount = 41;   // integer variable
constexpr int kText = 42;    // string variable
constexpr int kTemps = 43;   // float table of 10
constexpr int kTarget = 44;  // pointer variable
constexpr int kLoop = 45;    // PID loop
constexpr int kPump = 1;     // chart

inline NxTypeMask FloatKind() { return NxTypeMask(0, 0, 0, 0x10, 0); }
inline NxTypeMask IntegerKind() { return NxTypeMask(0, 0, 0, 0x8, 0); }
inline NxTypeMask StringKind() { return NxTypeMask(0, 0, 0, 0x40, 0); }
inline NxTypeMask FloatTableKind() { return NxTypeMask(0, 0, 0, 0x200, 0); }

// Records the Add Watch Entry runs and answers Cancel.
class RecordingDebugHooks : public DebugUiHooks {
public:
    int RunAddWatchDialog(const NxLumenItem& item, const NxLumenString& window, int position) override {
        m_runs.push_back({item.GetName(), window, position});
        return 2;
    }
    struct Run {
        std::string item;
        std::string window;
        int position;
    };
    std::vector<Run> m_runs;
};

} // namespace watchtest

class WatchTest : public InspectTest {
protected:
    void SetUp() override {
        InspectTest::SetUp();
        m_files = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        m_main.resize(900, 600);
        m_main.setCentralWidget(new QWidget);
        m_main.show();
        m_app.SetWatchTemplate(std::make_unique<NxWatchMultiDocTemplate>([this] { return &m_main; }));
        using namespace watchtest;
        Add<NxFloatVariable>("Level", kLevel);
        Add<NxIntegerVariable>("Count", kCount);
        Add<NxStringVariable>("Text", kText);
        NxFloatTable temps;
        temps.SetNumberOfElements(10);
        AddItem(temps, "Temps", kTemps);
        NxPointerVariable target(-1, 0, -1, NxTypeMask(0, 0, 0, 0x80000010, 0));
        AddItem(target, "Target", kTarget);
        NxPidLoop loop;
        loop.SetTypeMask(NxTypeMask(0, 0x200, 0, 0, 0));
        AddItem(loop, "Loop", kLoop);
    }
    void TearDown() override {
        m_app.SetWatchTemplate(nullptr);
        InspectTest::TearDown();
    }

    template <class T> void Add(const std::string& name, int id) {
        T item;
        AddItem(item, name, id);
    }
    void AddItem(NxLumenItem& item, const std::string& name, int id) {
        item.SetName(name);
        item.SetId(id);
        ASSERT_EQ(Db().AddItem(item, nullptr, 0, NxScopeStrategy, -1, 0), 1) << name;
    }

    NxWatchMultiDocTemplate& Watches() { return static_cast<NxWatchMultiDocTemplate&>(*m_app.GetWatchTemplate()); }
    QString PathOf(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }
    // A new watch window named by the file the user "chooses"; its list model runs under Qt's
    // model tester.
    NxWatchDoc* NewWindow(const char* file = "Tank.wth") {
        m_files->QueueSaveAnswer(PathOf(file).toStdString());
        auto* document = dynamic_cast<NxWatchDoc*>(Watches().OpenDocumentFile(std::string()));
        if (document && document->GetWatchView())
            CheckModel(&View(*document).Model());
        return document;
    }
    static NxWatchView& View(NxWatchDoc& document) { return *document.GetWatchView(); }

    // A top-level row of a strategy item, as a drop makes it.
    static std::unique_ptr<NxWatchItem> Row(int id, const NxTypeMask& mask, uint32_t watchMask = 1) {
        auto row = std::make_unique<NxWatchItem>();
        row->m_Id = id;
        row->m_TypeMask = mask;
        row->m_bIsLumenItem = 1;
        row->m_nTreeLevel = 0;
        row->m_uWatchMask = watchMask;
        row->m_bHasValueToScan = 1;
        return row;
    }
    // A collapsed top-level row.
    static std::unique_ptr<NxWatchItem> Collapsed(int id, const NxTypeMask& mask, uint32_t watchMask) {
        auto row = Row(id, mask, watchMask);
        row->m_nExpansionState = 1;
        row->m_bHasValueToScan = 0;
        row->m_arrTreeGlyphs = {NxWatchGlyph::kCollapsedTop};
        return row;
    }
    static std::vector<std::string> Names(NxWatchDoc& document) {
        std::vector<std::string> names;
        NxWatchListModel& model = View(document).Model();
        for (int row = 0; row < model.rowCount(); ++row)
            names.push_back(model.Text(row, 0).toStdString());
        return names;
    }
    static QString Cell(NxWatchDoc& document, int row, int column) { return View(document).Model().Text(row, column); }

    // The engine serves the window once; true when it posted a value, which the view then showed.
    bool ServeWatch(NxWatchDoc& document) {
        const bool ready = View(document).IsScanReady();
        m_dude->PollWatchDoc(&document, 1);
        const bool posted = ready && !View(document).IsScanReady();
        QCoreApplication::sendPostedEvents();
        return posted;
    }

    ScriptedFileDialogService* m_files = nullptr;
    QMainWindow m_main;
};
