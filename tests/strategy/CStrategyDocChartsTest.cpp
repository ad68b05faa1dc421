// The strategy document and its charts: the control engine's firmware checks, the step-mode
// question, opening charts through the chart template, and the tree folders of an opened chart.

#include "application/NxLumenApp.h"
#include "charts/NxChart.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyTree.h"
#include "fakes/ScriptedMessageService.h"
#include "instructions/NxExternalDefInfo.h"
#include "instructions/NxSubroutineInfo.h"
#include "io/NxIoUnit.h"
#include "platform/docview/NxDocTemplate.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxDebugDudeSeam.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <map>

namespace {

constexpr int kChartId = 3;

// A debugger engine that answers from a script.
class ScriptedEngine : public NxDebugDudeSeam {
public:
    // When false, ReadFirmwareRevision still logs the call but leaves the caller's text untouched.
    bool firmwareReadable = true;
    NxLumenString firmware;
    std::map<std::string, uint32_t> chartStatus; // charts not listed cannot be read
    std::vector<std::string> calls;

    int GetPickedController() const override { return 0; }
    int GetRedundancyState() const override { return -1; }
    bool ReadFirmwareRevision(NxLumenString& revision, int connection) override {
        calls.push_back("firmware on " + std::to_string(connection));
        if (firmwareReadable)
            revision = firmware;
        return firmwareReadable;
    }
    // The call is logged before the lookup, so failed reads show up too. For a chart not in the
    // map the status is not written, and the caller must go by the false result.
    bool ReadChartStatus(const NxLumenString& name, uint32_t* status, NxLumenString&, int) override {
        calls.push_back("status " + name);
        const auto it = chartStatus.find(name);
        if (it == chartStatus.end())
            return false;
        *status = it->second;
        return true;
    }
};

// A tree of entries with text, image and data; handles are 1-based entry numbers.
class RecordingTree : public NxStrategyTree {
public:
    // The parent is a handle, not an index; 0 puts the entry at the top level.
    struct Entry {
        NxLumenString text;
        int image;
        intptr_t data;
        NxTreeHandle parent;
    };
    // Handles are positions in this list, so entries may be appended but not removed or reordered,
    // or handles already given out would point to other entries.
    std::vector<Entry> entries; // in tree order within each parent
    // Filled by InsertEntry but not by Add, so what a test sets up itself does not count as an
    // insert of the strategy.
    std::vector<std::string> inserts;

    // Sets up an entry with image -1, which tells it apart from those the strategy inserts with an
    // image of its own.
    NxTreeHandle Add(const NxLumenString& text, intptr_t data, NxTreeHandle parent) {
        entries.push_back({text, -1, data, parent});
        return Handle(entries.size() - 1);
    }
    // Index 0 becomes handle 1, which leaves 0 free to mean "no entry". Index must therefore not
    // be given 0: it would wrap round to a huge position.
    static NxTreeHandle Handle(size_t index) { return static_cast<NxTreeHandle>(index + 1); }
    static size_t Index(NxTreeHandle handle) { return static_cast<size_t>(handle) - 1; }
    // Gives each child as text, image and data in one string, such as "Fill Tank 3 -7", so a test
    // can compare a whole folder at once.
    std::vector<NxLumenString> Children(NxTreeHandle parent) const {
        std::vector<NxLumenString> texts;
        for (NxTreeHandle h = GetChildItem(parent); h; h = GetNextSiblingItem(h))
            texts.push_back(entries[Index(h)].text + " " + std::to_string(entries[Index(h)].image) + " " +
                            std::to_string(entries[Index(h)].data));
        return texts;
    }

    bool HasTreeControl() const override { return true; }
    // This and InsertItem do nothing, so the entries change only through Add and InsertEntry.
    void DeleteTreeNode(NxTreeHandle) override {}
    void InsertItem(int, NxLumenItem&, int, int) override {}
    NxTreeHandle GetChildItem(NxTreeHandle parent) const override { return NextUnder(parent, 0); }
    // Searches on from the position behind the entry, under the same parent; siblings need not lie
    // next to each other in the list.
    NxTreeHandle GetNextSiblingItem(NxTreeHandle entry) const override {
        return NextUnder(entries[Index(entry)].parent, Index(entry) + 1);
    }
    NxLumenString GetItemText(NxTreeHandle entry) const override { return entries[Index(entry)].text; }
    intptr_t GetItemData(NxTreeHandle entry) const override { return entries[Index(entry)].data; }
    // The position asked for goes into the log only; an after of 0 is logged as "at the top".
    NxTreeHandle InsertEntry(const NxLumenString& text, int image, intptr_t data, NxTreeHandle parent,
                             NxTreeHandle after) override {
        inserts.push_back(text + (after ? " after " + entries[Index(after)].text : " at the top"));
        // Entries are kept in insertion order, which the test's inserts follow.
        entries.push_back({text, image, data, parent});
        return Handle(entries.size() - 1);
    }

private:
    // Scans from the given position for the next entry with this parent. The 0 at the end of the
    // list is what stops the loops over siblings.
    NxTreeHandle NextUnder(NxTreeHandle parent, size_t from) const {
        for (size_t i = from; i < entries.size(); ++i)
            if (entries[i].parent == parent)
                return Handle(i);
        return 0;
    }
};

class TreeStrategyDoc : public CStrategyDoc {
public:
    RecordingTree tree;
    NxStrategyTree* GetStrategyTree() override { return &tree; }
};

// A template that records what it is asked and opens nothing.
class RecordingTemplate : public NxDocTemplate {
public:
    // The base class wants a factory for documents, but OpenDocumentFile below never calls on it.
    RecordingTemplate() : NxDocTemplate("", [] { return std::make_unique<CChartDoc>(); }) {}
    std::vector<std::string> opened;
    // The null result looks the same as a refused open, so tests must check the list of paths to
    // tell whether the template was asked.
    NxDocument* OpenDocumentFile(const std::string& path, bool) override {
        opened.push_back(path);
        return nullptr;
    }
};

class ChartsApp : public NxLumenApp {
public:
    // SetMessageService hands back the service it was given, so tests can queue answers and read
    // messages through the reference. The strategy scope gets its item lists here, before a test
    // adds the first chart to it.
    ChartsApp() : messages(SetMessageService(std::make_unique<ScriptedMessageService>())) {
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    }
    CStrategyDoc* GetStrategyDoc() const override { return &strategy; }
    // Without a recording template the application's real one is used, and charts are truly opened
    // from their files.
    NxDocTemplate* GetChartTemplate() const override {
        return recording ? recording : NxLumenApp::GetChartTemplate();
    }
    ScriptedMessageService& messages;
    // Mutable because the const GetStrategyDoc hands out a pointer through which the strategy can
    // be changed.
    mutable TreeStrategyDoc strategy;
    // Not owned; the test that sets it keeps the template as a local variable.
    RecordingTemplate* recording = nullptr;
};

class StrategyChartsTest : public ::testing::Test {
protected:
    StrategyChartsTest() {
        // Puts the strategy into the temporary folder, which is where OpenChart then looks for the
        // chart files.
        app.strategy.SetStrategyPath(NxFileName(Path("Plant.idb")));
        // The raw pointer is taken before the move, because the strategy owns the engine
        // afterwards; tests script the engine through engine_.
        auto engine = std::make_unique<ScriptedEngine>();
        engine_ = engine.get();
        app.strategy.SetDebugDude(std::move(engine));
    }
    std::string Path(const char* name) const { return QDir(m_dir.path()).filePath(name).toStdString(); }
    NxDataDude& db() { return app.GetDataDude(); }
    // A failed ASSERT leaves only this helper, and the calling test runs on. A node of 0 means the
    // chart has no tree entry.
    void AddChart(const char* name, int id, NxTreeHandle node = 0) {
        NxChart chart;
        chart.SetName(name);
        chart.SetId(id);
        chart.SetTreeItem(node);
        ASSERT_EQ(db().AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }
    // Writes the chart's file with one member in each usage list.
    void WriteChartFile(int id, const char* file) {
        // The chart's scope exists only while the file is written; it is removed again below, so
        // that a later open does not start with the writer's scope.
        db().AddScope("", NxScopeChart, id, nullptr);
        CChartDoc writer(id);
        writer.OnNewDocument();
        writer.SetPathName(Path(file));
        const char* const used[] = {"Fill Tank", "Valves", "Levels"};
        // Runs parallel to the names above: entry i goes into list i with id -7 - i, so "Fill
        // Tank" gets -7, "Valves" -8 and "Levels" -9.
        NxLumenObjectList<NxLumenObject>* lists[] = {
            &writer.GetUsedSubroutines(), &writer.GetUsedActionFiles(), &writer.GetUsedConditionFiles()};
        for (int i = 0; i < 3; ++i) {
            auto entry = std::make_unique<NxLumenObject>();
            entry->SetName(used[i]);
            entry->SetId(-7 - i);
            lists[i]->Add(std::move(entry));
        }
        // The file name passed is empty; the document goes to the path set above.
        ASSERT_EQ(writer.OnSaveDocument(NxFileName()), 1);
        db().RemoveScope(NxScopeChart, id);
    }

    // The strategy includes what the chart file's usage lists name, with the same ids, so that
    // relinking at the open keeps them.
    void IncludeUsedInstructions() {
        auto subroutine = std::make_unique<NxSubroutineInfo>();
        subroutine->SetName("Fill Tank");
        subroutine->SetId(-7);
        app.strategy.GetIncludedSubroutines().Add(std::move(subroutine));
        const std::pair<const char*, CStrategyDoc::ExternalDefList*> externals[] = {
            {"Valves", &app.strategy.GetExternalActionFiles()},
            {"Levels", &app.strategy.GetExternalConditionFiles()}};
        // Counts down through the list, giving "Valves" -8 and "Levels" -9 as in WriteChartFile.
        // The order of the pairs therefore matters.
        int id = -8;
        for (const auto& [name, list] : externals) {
            auto entry = std::make_unique<NxExternalDefInfo>();
            entry->SetName(name);
            entry->SetId(id--);
            list->Add(std::move(entry));
        }
    }

    // Declared before app, so it is destroyed after it and the folder outlasts the strategy that
    // works in it.
    QTemporaryDir m_dir;
    ChartsApp app;
    ScriptedEngine* engine_ = nullptr;
};

// Runs all rows against one strategy document, so state carries over from row to row. The row with
// unreadable firmware expects the 0 left by the "7.2" row before it; moved behind an R version it
// would find 1.
TEST_F(StrategyChartsTest, FirmwareChecksBeforeDebugMode) {
    const std::string recommendation =
        "Velkor recommends that firmware version R8.5c be used \nwith this version of Zel Control. Since the "
        "control engine \nyou are using contains firmware version %s, some \nZel Control features may be "
        "unavailable to your strategy.\n\nPlease contact Velkor to upgrade to the latest version of \nthe "
        "firmware for your control engine.\n";
    const std::string jUnits =
        "Your strategy contains J1 and/or J2 I/O Units, but your control engine version "
        "(R9.4a) is less than R9.5a.\nYou must have control engine version R9.5a or greater "
        "in order to use J1 or J2 I/O Units.";
    struct Case {
        const char* name;
        const char* firmware; // null: cannot be read
        uint32_t unitWord;    // third type-mask word of the strategy's one unit, 0 for none
        int answer;           // to the recommendation, 0 when none is expected
        bool result;
        int atLeastA72a;
        std::string message;
        uint32_t flags;
        bool nested;
    };
    // Puts the version in place of the "%s", whose two characters the + 2 skips.
    auto recommended = [&](const char* version) {
        return recommendation.substr(0, recommendation.find("%s")) + version +
               recommendation.substr(recommendation.find("%s") + 2);
    };
    // The first row has a J1 unit but expects just the recommendation: for firmware that old the
    // unit check is not reached. From R9.4a on there is no recommendation, and only units with bit
    // 0x1000000 or 0x2000000 are refused, until R9.5a accepts them.
    const Case cases[] = {
        {"R8.5b, OK, the J unit not looked at", "R8.5b", 0x1000000, IDOK, true, 1, recommended("R8.5b"),
         MB_OKCANCEL | MB_ICONINFORMATION, false},
        {"R8.5b, Cancel", "R8.5b", 0, IDCANCEL, false, 1, recommended("R8.5b"),
         MB_OKCANCEL | MB_ICONINFORMATION, false},
        {"A7.1a", "A7.1a", 0, IDOK, true, 0, recommended("A7.1a"), MB_OKCANCEL | MB_ICONINFORMATION, false},
        {"not a version text", "7.2", 0, IDOK, true, 0, recommended("7.2"), MB_OKCANCEL | MB_ICONINFORMATION,
         false},
        {"firmware not readable, the flag as it was", nullptr, 0x1000000, 0, false, 0, "", 0, false},
        {"R9.4a with a J1 unit", "R9.4a", 0x1000000, 0, false, 1, jUnits, MB_OK | MB_ICONEXCLAMATION, false},
        {"R9.4a with a J2 unit", "R9.4a", 0x2000000, 0, false, 1, jUnits, MB_OK | MB_ICONEXCLAMATION, false},
        {"R9.4a with another unit", "R9.4a", 0x4, 0, true, 1, "", 0, false},
        {"R9.5a with a J1 unit", "R9.5a", 0x1000000, 0, true, 1, "", 0, true},
    };
    for (const Case& c : cases) {
        // Fresh lists drop the unit of the row before; otherwise a J1 unit would still be there
        // for the rows that expect none.
        db().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        if (c.unitWord) {
            NxIoUnit unit;
            unit.SetName("Rack");
            unit.SetId(0);
            unit.SetTypeMask(NxTypeMask(0, 0, c.unitWord, 0, 0));
            ASSERT_EQ(db().AddItem(unit, nullptr, 0, NxScopeStrategy, -1, 0), 1) << c.name;
        }
        engine_->firmwareReadable = c.firmware != nullptr;
        engine_->firmware = c.firmware ? c.firmware : "";
        app.messages.Clear();
        if (c.answer)
            app.messages.QueueAnswer(c.answer);

        EXPECT_EQ(app.strategy.CheckEngineFirmware(), c.result) << c.name;
        EXPECT_EQ(app.strategy.GetEngineAtLeastA72a(), c.atLeastA72a) << c.name;
        // The exact count matters: a second message in the first row would mean that the units
        // were checked after all.
        ASSERT_EQ(app.messages.Count(), c.message.empty() ? 0u : 1u) << c.name;
        if (!c.message.empty()) {
            EXPECT_EQ(app.messages.Last().text, c.message) << c.name;
            EXPECT_EQ(app.messages.Last().flags, c.flags) << c.name;
        }
        EXPECT_EQ(app.strategy.EngineSupportsNestedSubroutines(), c.nested) << c.name;
    }
    EXPECT_EQ(engine_->calls.front(), "firmware on 0");
}

// Pump's 0x05 differs from the 0x01 of a running chart by bit 0x04, and that bit on one chart is
// enough for a true result. A chart whose status cannot be read counts as not stepping.
TEST_F(StrategyChartsTest, StepModeIsAskedOfEveryChartThroughTheEngine) {
    AddChart("Main", 0);
    AddChart("Pump", 1);
    AddChart("Alarm", 2);
    struct Case {
        const char* name;
        std::map<std::string, uint32_t> status;
        bool stepping;
    };
    const Case cases[] = {
        {"all running", {{"Main", 0x01}, {"Pump", 0x01}, {"Alarm", 0x01}}, false},
        {"one stepping", {{"Main", 0x01}, {"Pump", 0x05}, {"Alarm", 0x01}}, true},
        {"stepping chart not readable", {{"Main", 0x01}, {"Alarm", 0x01}}, false},
    };
    for (const Case& c : cases) {
        engine_->chartStatus = c.status;
        EXPECT_EQ(app.strategy.IsAnyChartInStepMode(), c.stepping) << c.name;
    }
    // Takes the engine away from the strategy, so engine_ must not be used after this.
    app.strategy.SetDebugDude(nullptr);
    EXPECT_FALSE(app.strategy.IsAnyChartInStepMode()) << "no engine";
}

// Opens a chart whose tree node has both folders, still empty, and follows the members of its
// usage lists into the tree: each gets an entry with its id as data, and the member remembers the
// handle of that entry.
TEST_F(StrategyChartsTest, OpenChartReadsTheFileInTheStrategyFolderAndTiesItsTreeFolders) {
    RecordingTree& tree = app.strategy.tree;
    const NxTreeHandle node = tree.Add("Main", kChartId, 0);
    const NxTreeHandle subroutines = tree.Add("Subroutines Used", 0, node);
    const NxTreeHandle files = tree.Add("Extension Files", 1, node);
    // The chart item carries the handle of its node, the way from the chart to its two folders.
    AddChart("Main", kChartId, node);
    WriteChartFile(kChartId, "Main.cht");
    IncludeUsedInstructions();

    CChartDoc* doc = app.strategy.OpenChartById(kChartId, 1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName().ToNativePath().toStdString(), Path("Main.cht"));
    EXPECT_EQ(app.FindChartDoc(kChartId), doc) << "the template keeps it";
    EXPECT_EQ(doc->GetSubroutineFolder(), subroutines);
    EXPECT_EQ(doc->GetExtensionFileFolder(), files);
    EXPECT_EQ(tree.Children(subroutines), std::vector<NxLumenString>{"Fill Tank 3 -7"});
    // Action and condition files share this folder, actions first, and differ by image: 24 for an
    // action file, 23 for a condition file.
    EXPECT_EQ(tree.Children(files), (std::vector<NxLumenString>{"Valves 24 -8", "Levels 23 -9"}));
    // The extension files are inserted before the subroutines, and each file is placed behind the
    // one before it.
    EXPECT_EQ(tree.inserts,
              (std::vector<std::string>{"Valves at the top", "Levels after Valves", "Fill Tank at the top"}));
    // The setup took handles 1 to 3 and "Valves" 4, so "Levels" must hold 5, the second child of
    // the folder.
    EXPECT_EQ(doc->GetUsedConditionFiles().GetAt(0)->GetTreeItem(),
              tree.GetNextSiblingItem(tree.GetChildItem(files)));
}

TEST_F(StrategyChartsTest, OpenChartWithoutAFolderPairOrAFileOrAUsableName) {
    RecordingTree& tree = app.strategy.tree;
    const NxTreeHandle node = tree.Add("Main", kChartId, 0);
    // The only child of the node. One folder without the other is not used: both handles stay 0
    // and nothing is inserted, though the file names members, but the chart still opens.
    tree.Add("Extension Files", 1, node);
    AddChart("Main", kChartId, node);
    WriteChartFile(kChartId, "Main.cht");

    CChartDoc* doc = app.strategy.OpenChart("Main", 0);
    ASSERT_NE(doc, nullptr) << "one child folder";
    EXPECT_EQ(doc->GetSubroutineFolder(), 0u);
    EXPECT_EQ(doc->GetExtensionFileFolder(), 0u);
    EXPECT_TRUE(tree.inserts.empty());

    EXPECT_EQ(app.strategy.OpenChart("Pump", 0), nullptr) << "no file";
    EXPECT_EQ(app.strategy.OpenChartById(42, 0), nullptr) << "no chart";
    // From here on the app hands out this template. It returns null for every path, so the null
    // results below prove nothing alone; the empty list shows that both names were refused
    // earlier.
    RecordingTemplate recording;
    app.recording = &recording;
    EXPECT_EQ(app.strategy.OpenChart("", 0), nullptr);
    EXPECT_EQ(app.strategy.OpenChart("../Main", 0), nullptr);
    EXPECT_TRUE(recording.opened.empty()) << "the template is not asked";
}

// When a folder already has entries, syncing adds and removes none. It looks up each member by
// name among the entries and gives it the handle of the match.
TEST_F(StrategyChartsTest, FoldersWithEntriesOnlyLendTheirHandles) {
    RecordingTree& tree = app.strategy.tree;
    const NxTreeHandle subroutines = tree.Add("Subroutines Used", 0, 0);
    const NxTreeHandle files = tree.Add("Extension Files", 1, 0);
    // Written in capitals to show that the match with "Fill Tank" ignores case.
    const NxTreeHandle fill = tree.Add("FILL TANK", -7, subroutines);
    tree.Add("Gone", -1, subroutines);
    const NxTreeHandle levels = tree.Add("Levels", -9, files);

    CChartDoc doc(kChartId);
    doc.SetTreeFolders(subroutines, files);
    // This is handle 100, far beyond the five entries, so it can be compared but not looked up in
    // the tree.
    const NxTreeHandle previous = RecordingTree::Handle(99);
    const char* const subroutineNames[] = {"Fill Tank", "Drain"};
    for (const char* name : subroutineNames) {
        auto entry = std::make_unique<NxLumenObject>();
        entry->SetName(name);
        entry->SetTreeItem(previous);
        doc.GetUsedSubroutines().Add(std::move(entry));
    }
    auto condition = std::make_unique<NxLumenObject>();
    condition->SetName("Levels");
    doc.GetUsedConditionFiles().Add(std::move(condition));

    // Each call handles one folder; the condition file gets its handle only from the second.
    app.strategy.SyncSubroutineTreeItems(doc);
    app.strategy.SyncExtensionFileTreeItems(doc);
    EXPECT_TRUE(tree.inserts.empty()) << "no entry is added to a folder that has entries";
    EXPECT_EQ(doc.GetUsedSubroutines().FindByName("Fill Tank")->GetTreeItem(), fill);
    // "Drain" has no entry in the folder, and its old handle is kept rather than reset to 0.
    EXPECT_EQ(doc.GetUsedSubroutines().FindByName("Drain")->GetTreeItem(), previous);
    EXPECT_EQ(doc.GetUsedConditionFiles().GetAt(0)->GetTreeItem(), levels);
    EXPECT_EQ(tree.Children(subroutines).size(), 2u) << "the entry without a member stays";
}

} // namespace
