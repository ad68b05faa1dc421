// Included instructions: resolving the strategy's subroutine files against the disk, and
// reloading the instruction files when the strategy opens.

#include "IncludesTestSupport.h"

#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "core/NxLumenDefaults.h"
#include "core/NxPlainTextReport.h"
#include "instructions/NxOperandSpecifier.h"
#include "instructions/NxSubroutineAction.h"
#include "platform/strings/NxStrings.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using namespace includes_test;
using II = NxIncludedInstructions;

// A strategy whose saves are counted.
class IncludedResolveTest : public ::testing::Test, public IncludesFixture {
protected:
    IncludedResolveTest() {
        QDir().mkpath(QString::fromStdString(Path("orig")));
        QDir().mkpath(QString::fromStdString(Path("Subs")));
        // The report is handed over to the caller, and the test keeps a raw pointer in the order
        // of creation, so front() is the first report and back() the latest.
        app.SetReportDocumentFactory([this] {
            auto report = std::make_unique<NxPlainTextReport>();
            reports.push_back(report.get());
            return report;
        });
    }
    NxDataDude& db() { return app.GetDataDude(); }

    // A chart item of the strategy and its file, listing the names it uses; the chart's one
    // action block (id 4) calls each used subroutine once with one operand of kind 0x10.
    void AddChart(const char* name, int id, std::vector<const char*> subroutines,
                  std::vector<const char*> actions = {}, std::vector<const char*> conditions = {}) {
        // A chart needs both halves: the item in the strategy, through which the chart is found,
        // and the chart file, whose usage lists are read at a reload.
        NxChart chart;
        chart.SetName(name);
        chart.SetId(id);
        // Cleared so that a test can see a changed subroutine set it to 1.
        chart.m_bNeedsCompile = 0;
        ASSERT_EQ(db().AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0), 1);
        db().AddScope("", NxScopeChart, id, nullptr);
        {
            CChartDoc writer(id);
            writer.OnNewDocument();
            writer.SetPathName(NxFileName(Path(std::string(name) + ".cht")));
            auto block = std::make_unique<NxActionBlock>(NxRect{0, 0, 96, 48}, NxLumenDefaults::FactoryFont(),
                                                         0, 1, 0xFFC080);
            block->SetId(4);
            block->SetOwnerId(id);
            block->SetOwnerKind(NxInstructionBlock::ownerChart);
            for (const char* subroutine : subroutines) {
                auto call = std::make_unique<NxSubroutineAction>();
                call->SetExternalInstructionName(subroutine);
                call->SetNumberOfOperands(1);
                call->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(Word3(0x10), 0, 1));
                block->GetInstructionList().AddTail(std::move(call));
            }
            db().AddGraphic(*block, NxScopeChart, id);
            // The table pairs each usage list of the chart with the names for it, so that one loop
            // fills all three. Each name gets a count of 1, which is the count that the reload
            // test expects of "Open Valve" afterwards.
            const std::pair<NxLumenObjectList<NxLumenObject>*, std::vector<const char*>*> lists[] = {
                {&writer.GetUsedSubroutines(), &subroutines},
                {&writer.GetUsedActionFiles(), &actions},
                {&writer.GetUsedConditionFiles(), &conditions}};
            for (const auto& [list, names] : lists)
                for (const char* used : *names) {
                    auto element = std::make_unique<NxLumenObject>();
                    element->SetName(used);
                    element->SetRefCount(1);
                    list->Add(std::move(element));
                }
            ASSERT_EQ(writer.OnSaveDocument(NxFileName()), 1);
        }
        // With the scope gone the chart exists on disk only, as it does while it is not open.
        db().RemoveScope(NxScopeChart, id);
    }
    // Includes the subroutine file (as loaded at an earlier open), with a reference count.
    void Include(const NxFileName& path, int references) {
        // The load creates the entry with a count of 0, so the count is set by hand afterwards.
        // The entry is found by the file name without its extension: "Fill.isb" gives "Fill".
        ASSERT_EQ(II::LoadInstructionFile(0, -1, path), 1);
        NxSubroutineInfo* entry = app.strategy.GetIncludedSubroutines().FindByName(path.GetFileName(false));
        ASSERT_NE(entry, nullptr);
        entry->SetRefCount(references);
    }
    void Move(const std::string& from, const std::string& to) {
        // QFile::rename doesn't overwrite, so an existing target also fails the test here.
        ASSERT_TRUE(QFile::rename(QString::fromStdString(Path(from)), QString::fromStdString(Path(to))));
    }
    // The paths come in list order, which the tests expect to be name order: "Fill" is included
    // before "Drain" below, but "Drain" is expected first.
    std::vector<std::string> Files() {
        std::vector<std::string> files;
        auto& list = app.strategy.GetIncludedSubroutines();
        for (size_t i = 0; i < list.GetCount(); ++i)
            files.push_back(list.GetAt(i)->GetFileName());
        return files;
    }
    std::string ReportBody() const { return reports.empty() ? "(none)" : Body(reports.back()->GetText()); }
    // The text after the report's head.
    static std::string Body(const std::string& text) {
        // Text without the row of 80 underscores is returned from its start, less leading line
        // breaks.
        size_t at = text.rfind(std::string(80, '_'));
        at = at == std::string::npos ? 0 : at + 80;
        while (at < text.size() && (text[at] == '\r' || text[at] == '\n'))
            ++at;
        return text.substr(at);
    }

    std::vector<NxPlainTextReport*> reports;
};

TEST_F(IncludedResolveTest, ArchivedCopiesInSubsAreOfferedOnce) {
    Include(WriteSubroutine(Path("orig/Fill.isb"), {0x10}), 0);
    Include(WriteSubroutine(Path("orig/Drain.isb"), {0x10}), 0);
    Move("orig/Fill.isb", "Subs/Fill.isb");
    Move("orig/Drain.isb", "Subs/Drain.isb");
    // Answers are queued before the call, since the questions come up inside it. One answer covers
    // both files: both originals are gone and both copies lie in Subs.
    app.messages.QueueAnswer(IDYES);
    EXPECT_EQ(II::ResolveSubroutineFiles(0), 1);
    ASSERT_EQ(app.messages.Count(), 1u);
    EXPECT_EQ(app.messages.Last().text,
              "The subroutine files were not found in their original location. Archived "
              "copies were found at\n\n\"" +
                  Path("Subs/") + "\"\n\nDo you want to use the subroutines from this location?");
    EXPECT_EQ(Files(), (std::vector<std::string>{Path("Subs/Drain.isb"), Path("Subs/Fill.isb")}));
    EXPECT_TRUE(app.strategy.IsModified());
    EXPECT_EQ(reports.size(), 0u);
}

TEST_F(IncludedResolveTest, MissingFilesAreRelocatedByNameOrDropped) {
    Include(WriteSubroutine(Path("orig/Fill.isb"), {0x10}), 0);
    Include(WriteSubroutine(Path("orig/Drain.isb"), {0x10}), 0);
    Include(WriteSubroutine(Path("orig/Heat.isb"), {0x10}), 0);
    // The placeholder has a name but no known file, like an entry for a subroutine that only a
    // chart mentions.
    auto placeholder = std::make_unique<NxSubroutineInfo>();
    placeholder->SetName("Ghost");
    placeholder->SetFileName(NxFileName("Unknown"));
    app.strategy.GetIncludedSubroutines().Add(std::move(placeholder));
    Move("orig/Drain.isb", "Subs/Drain.isb"); // beside the strategy, but Fill is still in place
    // Heat's file under the name "Warm" is the wrong choice picked first; the copy made next under
    // "Heat" is the right one.
    Move("orig/Heat.isb", "Subs/Warm.isb");
    QFile::copy(QString::fromStdString(Path("Subs/Warm.isb")), QString::fromStdString(Path("Subs/Heat.isb")));
    const std::string missing =
        "\"\ndoes not exist.\nCompile errors will result if this subroutine is referenced in "
        "charts.\n\nDo you want to specify a new location for the file?";
    // The entries are dealt with in name order, Drain, Ghost, Heat, and not in the order they were
    // included. The queue must follow that order; Fill needs no answer because its file is in
    // place.
    app.messages.QueueAnswer(IDYES); // Drain: pick a new place
    app.dialogs.QueueOpenAnswer({Path("Subs/Drain.isb")});
    app.messages.QueueAnswer(IDNO);  // Ghost: give up
    app.messages.QueueAnswer(IDYES); // Heat: a file of another name is refused, then the right one
    app.dialogs.QueueOpenAnswer({Path("Subs/Warm.isb")});
    app.messages.QueueAnswer(IDYES);
    app.dialogs.QueueOpenAnswer({Path("Subs/Heat.isb")});

    EXPECT_EQ(II::ResolveSubroutineFiles(0), 1);
    const std::vector<std::string> texts = app.messages.Texts();
    // Four questions: one each for Drain and Ghost, and two for Heat, as the refused "Warm.isb"
    // leads to another.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "The subroutine file \n\"" + Path("orig/Drain.isb") + missing);
    EXPECT_EQ(texts[1], "The subroutine file \n\"Unknown" + missing);
    EXPECT_EQ(texts[3], "The path and file name you specified, \n\"" + Path("Subs/Warm.isb") +
                            "\",\nhas a different file name than the orginal subroutine file,\n\"" +
                            Path("orig/Heat.isb") +
                            "\".\nYou must specify a path and file name that includes the original file "
                            "name.\n\nDo you want to specify a new location for the file?");
    EXPECT_EQ(app.dialogs.Requests().front().title, "Open Subroutine");
    // The dialog proposes the old name, which the chosen file must keep.
    EXPECT_EQ(app.dialogs.Requests().front().fileName, "Drain.isb");
    EXPECT_EQ(Files(), (std::vector<std::string>{Path("Subs/Drain.isb"), Path("orig/Fill.isb"),
                                                 Path("Subs/Heat.isb")}));
    // The report lists only what was given up, under the entry's name with the extension added:
    // Drain and Heat were relocated and so don't appear.
    EXPECT_EQ(ReportBody(),
              "Subroutines not found:\r\n\r\n\"Ghost.isb\"\r\n\r\nPlease locate and re-include the "
              "above subroutines as part of this strategy.\r\n");
    EXPECT_EQ(reports.back()->GetTitle(), "Subroutine Files Modified or Not Found");
    EXPECT_TRUE(reports.back()->IsShown());
}

TEST_F(IncludedResolveTest, ChangedParametersOfUsedSubroutinesAreReportedWithTheirCallers) {
    // The counts of 2, 1 and 0 decide which changes matter: a changed interface of a subroutine
    // with count 0 isn't reported.
    Include(WriteSubroutine(Path("Fill.isb"), {0x10}), 2);
    Include(WriteSubroutine(Path("Drain.isb"), {0x10}), 1);
    Include(WriteSubroutine(Path("Heat.isb"), {0x10}), 0);
    AddChart("Main", 7, {"Fill", "Drain"});
    AddChart("Other", 8, {"Drain"});
    // Fill gains a parameter at the end (not a change), Drain's kind changes, Heat is unused.
    WriteSubroutine(Path("Fill.isb"), {0x10, 0x8}, 99, 1700000100);
    WriteSubroutine(Path("Drain.isb"), {0x8}, 99, 1700000100);
    WriteSubroutine(Path("Heat.isb"), {0x8}, 99, 1700000100);

    EXPECT_EQ(II::ResolveSubroutineFiles(0), 0);
    // Fill went from {0x10} to {0x10, 0x8}: the old list is still the start of the new one. Drain
    // went from {0x10} to {0x8}, which differs in the first place, so it is listed with both
    // charts and the block 4 that holds the calls.
    EXPECT_EQ(ReportBody(),
              "The following subroutines have had their parameter lists changed. Each instance must be "
              "inspected and possibly reconfigured.\r\n\r\n" +
                  Path("Drain.isb") +
                  "\r\n\r\nCalling charts:\r\n    Main (Block(s) 4)\r\n    Other (Block(s) 4)\r\n");
    std::unique_ptr<NxLumenItem> chart;
    ASSERT_TRUE(db().FindItemByIdAnyKind(chart, 7, NxScopeStrategy, -1));
    EXPECT_EQ(static_cast<NxChart&>(*chart).m_bNeedsCompile, 1);
    EXPECT_EQ(app.strategy.GetFullCompileRequired(), 1);
    EXPECT_TRUE(app.strategy.IsModified());
    // The changed subroutine was loaded again with its new interface; counts are kept.
    const NxSubroutineInfo* drain = app.strategy.GetIncludedSubroutines().FindByName("Drain");
    ASSERT_NE(drain, nullptr);
    EXPECT_EQ(drain->GetOperands().GetAt(0)->GetTypeMask(), Word3(0x8));
    EXPECT_GT(drain->GetReferenceCount(), 0);
    // Although Fill isn't reported, its new interface with two parameters has been taken over.
    EXPECT_EQ(app.strategy.GetIncludedSubroutines().FindByName("Fill")->GetOperands().GetCount(), 2u);
}

TEST_F(IncludedResolveTest, AnUnreadableFileKeepsTheEntriesNotYetDealtWith) {
    Include(WriteSubroutine(Path("Alpha.isb"), {0x10}), 0);
    Include(WriteSubroutine(Path("Beta.isb"), {0x10}), 0);
    Include(WriteSubroutine(Path("Gamma.isb"), {0x10}), 0);
    // Beta's file exists but can't be read, which is a different case from a missing file.
    Write("Beta.isb", "damaged");
    EXPECT_EQ(II::ResolveSubroutineFiles(0), 0);
    // Gamma comes after the failing entry in the list, so its presence shows that stopping at Beta
    // loses nothing behind it.
    EXPECT_EQ(Files(), (std::vector<std::string>{Path("Alpha.isb"), Path("Beta.isb"), Path("Gamma.isb")}));
}

TEST_F(IncludedResolveTest, ReloadAtOpenLoadsEachFileOnceAndReportsWhatIsMissing) {
    const NxFileName valves = Write("valves.xid", "Open Valve,0,5,OPEN, ,0,0,0;Close Valve,0,5,CLOSE, ,0,0,0;"
                                                  "Spare,0,5,SPARE, ,0,0,0;Is Open?,0,150,OPEN?, ,0,0,0;");
    const NxFileName gone = Write("gone.xid", "Unused,0,5,UNUSED, ,0,0,0;Lost,0,5,LOST, ,0,0,0;");
    ASSERT_EQ(II::LoadInstructionFile(0, -1, valves), 1);
    ASSERT_EQ(II::LoadInstructionFile(0, -1, gone), 1);
    const int spare = app.GetDefinitionLists().m_Actions.FindByName("Spare")->GetId();
    // Unloading clears the catalogue only. The strategy's entries stay, and from them the reload
    // learns the file names.
    II::UnloadIncludedDefinitions(-1); // the strategy was closed; its entries were stored
    ASSERT_TRUE(QFile::remove(QString::fromStdString(gone)));
    WriteSubroutine(Path("Subs/Fill.isb"), {0x10});
    // The uses cover the outcomes: "Open Valve" and "Close Valve" are loaded again, "Lost" was in
    // the deleted file, and "Mystery" has no entry in the strategy. "Spare" and "Unused" are not
    // called.
    AddChart("Main", 7, {"Fill"}, {"Open Valve", "Close Valve", "Mystery", "Lost"}, {"Is Open?"});
    app.messages.QueueAnswer(IDOK);  // gone.xid cannot be loaded
    app.messages.QueueAnswer(IDNO);  // and no new file is chosen
    app.messages.QueueAnswer(IDYES); // the archived copy of Fill

    // The subroutine in use was found with another time than its placeholder's: 0.
    EXPECT_EQ(II::ReloadInstructionFiles(0, -1), 0);
    ASSERT_GE(app.messages.Count(), 3u);
    EXPECT_EQ(app.messages.Texts()[0], "Unable to load subroutine file.\n" + gone + "\n");
    EXPECT_EQ(app.messages.Texts()[1],
              "The file \n\"" + gone +
                  "\"\neither does not exist or has a bad format.\nCompile errors will result "
                  "if the contents are referenced in charts.\n\nDo you want to specify a new "
                  "file to be used?");
    auto& files = app.strategy.GetIncludedExtensionFiles();
    // Four entries name the valves file, yet it is listed once; the file that couldn't be loaded
    // and wasn't replaced is not listed.
    ASSERT_EQ(files.GetCount(), 1u);
    EXPECT_EQ(files.GetAt(0)->GetName(), valves);
    auto& actions = app.strategy.GetExternalActionFiles();
    // The count comes from the chart's usage list; before the reload it was 0.
    EXPECT_EQ(actions.FindByName("Open Valve")->GetReferenceCount(), 1);
    EXPECT_EQ(actions.FindByName("Spare")->GetReferenceCount(), 0);
    EXPECT_NE(actions.FindByName("Spare")->GetId(), spare) << "a fresh id";
    // "Unused" and "Lost" were both in the deleted file, but "Unused" has no caller, so it is
    // dropped without a line in the report, while "Lost" gets one.
    EXPECT_EQ(actions.FindByName("Unused"), nullptr);
    EXPECT_EQ(actions.FindByName("Mystery"), nullptr);
    ASSERT_GE(reports.size(), 1u);
    const std::string& notFound = reports.front()->GetText();
    // "Lost" can be reported with its old file because its entry was kept; "Mystery" had none and
    // gets "Unknown".
    EXPECT_NE(notFound.find("External action \"Lost\" which was in file \"" + gone +
                            "\" could not be found.\r\n\n"),
              std::string::npos);
    EXPECT_NE(
        notFound.find("External action \"Mystery\" which was in file \"Unknown\" could not be found.\r\n\n"),
        std::string::npos);
    EXPECT_EQ(notFound.find("Unused"), std::string::npos);
    EXPECT_EQ(reports.front()->GetTitle(), "External Instructions Not Found");
    // The subroutine the chart calls was found through its placeholder in Subs.
    EXPECT_EQ(Files(), (std::vector<std::string>{Path("Subs/Fill.isb")}));
    EXPECT_EQ(app.strategy.GetIncludedSubroutines().GetAt(0)->GetReferenceCount(), 1);
}

TEST_F(IncludedResolveTest, AnUnreadableChartHeadReloadsNothing) {
    const NxFileName valves = Write("valves.xid", "Open Valve,0,5,OPEN, ,0,0,0;");
    ASSERT_EQ(II::LoadInstructionFile(0, -1, valves), 1);
    II::UnloadIncludedDefinitions(-1);
    AddChart("Main", 7, {});
    // The extension file is intact; only the chart's head is damaged. Without it the uses can't be
    // counted, so the reload returns 0 and no file is loaded.
    Write("Main.cht", "not a chart");
    EXPECT_EQ(II::ReloadInstructionFiles(0, -1), 0);
    EXPECT_EQ(app.GetDefinitionLists().m_Actions.GetCount(), 0u);
    EXPECT_EQ(app.strategy.GetIncludedExtensionFiles().GetCount(), 0u);
}

// A strategy folder with one extension file and two subroutine files, opened as the strategy's
// open does it (its entries as its settings file keeps them, the files reloaded), then its chart.
TEST_F(IncludedResolveTest, EndToEndAChartWhoseSubroutineGainedAParameterIsReportedUntilFixed) {
    const NxFileName valves = Write("valves.xid", "Open Valve,0,5,OPEN, ,0,0,0;");
    const NxFileName fill = WriteSubroutine(Path("Fill.isb"), {0x10});
    const NxFileName drain = WriteSubroutine(Path("Drain.isb"), {0x10});
    for (const NxFileName& file : {valves, fill, drain})
        ASSERT_EQ(II::LoadInstructionFile(0, -1, file), 1);
    AddChart("Main", 7, {"Drain", "Fill"}, {"Open Valve"});
    // The file lists are cleared because the reload fills them again, while the action, condition
    // and subroutine entries stay: they stand for what the settings file kept.
    auto reopenStrategy = [&] {
        II::UnloadIncludedDefinitions(-1);
        app.strategy.GetIncludedExtensionFiles().DeleteAll();
        app.strategy.GetIncludedSubroutineFiles().DeleteAll();
        return II::ReloadInstructionFiles(0, -1);
    };
    const std::string chartPath = Path("Main.cht");
    // "(closed)" results both from a chart without a report and from one that didn't open, so
    // callers check the pointer before the text.
    auto openChart = [&](std::string& lines) {
        auto* chart = dynamic_cast<CChartDoc*>(app.GetChartTemplate()->OpenDocumentFile(chartPath, false));
        auto* report = chart ? dynamic_cast<NxPlainTextReport*>(chart->GetInvalidRefReport()) : nullptr;
        lines = report ? Body(report->GetText()) : "(closed)";
        return chart;
    };

    WriteSubroutine(Path("Fill.isb"), {0x10, 0x8}, 99, 1700000100);
    EXPECT_EQ(reopenStrategy(), 0) << "a subroutine in use changed";
    std::string lines;
    CChartDoc* chart = openChart(lines);
    ASSERT_NE(chart, nullptr);
    // A parameter added at the end isn't listed as a change when the files are resolved, as an
    // earlier test shows, but the chart's stored call has one operand for two parameters and so no
    // longer fits. Drain's call still fits and gives no line.
    EXPECT_EQ(lines, "Cannot patch subroutine parameters.  Block 4: Instruction \"Fill\"\r\nThis "
                     "instruction is defined in \"" +
                         fill + "\"\r\n\n");
    // The chart is closed so that the next opening reads and relinks its calls again.
    chart->OnCloseDocument();

    WriteSubroutine(Path("Fill.isb"), {0x10}, 99, 1700000200);
    reopenStrategy();
    chart = openChart(lines);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(lines, "(closed)");
    // The copy must outlive the loop below, since the instruction list is a reference into it.
    NxDataDude::GraphicCopy block;
    ASSERT_TRUE(db().FindGraphicById(block, 4, NxScopeChart, 7));
    const auto& instructions = static_cast<NxInstructionBlock&>(*block).GetInstructionList();
    const std::string marker = NxStrings::Get(718);
    // Both calls are checked for an id other than -1 and for no marker at the front, which
    // together mean a full relink.
    for (size_t i = 0; i < instructions.GetCount(); ++i) {
        EXPECT_NE(instructions.GetAt(i)->GetIdOfDefinition(), -1);
        EXPECT_NE(instructions.GetAt(i)->GetDescription().compare(0, marker.size(), marker), 0);
    }
}

} // namespace
