// The chart import on a real strategy in a temporary folder: files it refuses leave the strategy
// as it was; files it takes make a new chart or replace one, with the graphics, operands,
// public-access representations and report the file asks for.

#include "core/NxOwnedAs.h"
#include "strategy/StrategyLifecycleTestSupport.h"

#include "NxTestPaths.h"

#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxGraphicText.h"
#include "core/NxPlainTextReport.h"
#include "core/uihooks/ChartUiHooks.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxAction.h"
#include "instructions/NxOperandSpecifier.h"
#include "io/NxDigitalIoUnit.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "platform/archive/NxArchive.h"
#include "strategy/NxReferenceCounting.h"
#include "tools/chartxfer/NxChartExportFile.h"
#include "tools/chartxfer/NxChartImportReader.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <map>
#include <sstream>

namespace {

using lifecycle_test::kCharts;
// One mask serves both sides: it picks the variable's list in the file content and, in the
// strategy, the kind for id allocation and enumeration, so the two Counts can meet in a match.
const NxTypeMask kInteger(0, 0, 0, 0x8, 0);
// Covers many unit kinds at once. The unit that FileBytes writes has only bit 0x2 in the third
// word, which lies within 0xFFFF733F, so this mask finds its list.
const NxTypeMask kUnits(0, 0, 0xFFFF733F, 0, 7);
// Must differ from the id of the strategy's own Count (0): an operand or representation that still
// names 40 after an import was not moved to the strategy's variable.
constexpr int kFileCountId = 40;

// Answers the request for a chart name with fixed values and 1 for accepted, so SetUp can create a
// chart without a dialog.
class NamingHooks : public ChartUiHooks {
public:
    int EditFlowchartName(int, NxLumenString& name, NxLumenString& description) override {
        name = "Main";
        description = "The plant's main chart";
        return 1;
    }
};

// The content of an export file: an action block 1 naming the integer variable Count (id 40 in
// the file, one representation), a connection 4 and a text 9.
struct FileSpec {
    // Feature bits the chart brings along. They are compared with the strategy's feature flags, so
    // a test that sets one expects it either stored there or kept out.
    uint32_t displayFilter = 0;
    NxLumenString magic = NxChartExportFile::kMagic;
    NxLumenString version = NxChartExportFile::kProgramVersion;
    // The default equals the value of the strategy's Count, so name and value agree and the
    // variable is matched. With 6 only the name agrees, and the import adds a second variable.
    int32_t countValue = 5;
    bool legacyUnit = false;
    // Holds bare pointers, so the names must outlive the spec; the tests pass string literals.
    std::vector<const char*> subroutines;
};

// Fills the export content and lets its own Write lay out the bytes, so the tests do not repeat
// the current format. References inside the file, such as operand and representation owner, use
// the file's ids and not those of the strategy.
std::vector<uint8_t> FileBytes(const FileSpec& spec) {
    NxChartExportContent content;
    content.m_strMagic = spec.magic;
    content.m_strProgramVersion = spec.version;
    content.m_strDescription = "Imported from the other plant";
    content.m_dwDisplayFilter = spec.displayFilter;
    auto block = std::make_unique<NxActionBlock>();
    block->SetId(1);
    block->SetName("Fill");
    auto action = std::make_unique<NxAction>();
    action->SetIdOfDefinition(1);
    // The operand names its variable by type mask and file id 40. The import has to swap that id
    // for the id of the matched or added variable.
    action->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(kInteger, kFileCountId, 1));
    block->GetInstructionList().AddTail(std::move(action));
    content.m_pGraphics->Add(std::move(block));
    auto connection = std::make_unique<NxConnection>();
    connection->SetId(4);
    content.m_pGraphics->Add(std::move(connection));
    auto text = std::make_unique<NxGraphicText>();
    // The ids 1, 4 and 9 leave gaps on purpose: an import that numbered the graphics afresh would
    // give 1, 2 and 3 and fail the id checks.
    text->SetId(9);
    content.m_pGraphics->Add(std::move(text));
    auto count = std::make_unique<NxIntegerVariable>(spec.countValue);
    count->SetName("Count");
    count->SetId(kFileCountId);
    content.m_pItems->FindListForType(kInteger)->Add(std::move(count));
    if (spec.legacyUnit) {
        auto unit = std::make_unique<NxDigitalIoUnit>();
        unit->SetName("OldRack");
        unit->SetId(3);
        unit->SetTypeMask(NxTypeMask(0, 0, 0x2, 0, 0));
        content.m_pItems->FindListForType(kUnits)->Add(std::move(unit));
    }
    auto representation = std::make_unique<NxPublicAccessRepresentation>();
    // Mask and id together name the owner, and both must agree with the Count added above. The
    // setting is left at its default, which tells this representation from the one made in SetUp.
    representation->m_OwnerTypeMask = kInteger;
    representation->m_IdOfOwner = kFileCountId;
    content.m_pRepresentations->AddTail(std::move(representation));
    for (const char* name : spec.subroutines) {
        auto entry = std::make_unique<NxLumenObject>();
        entry->SetName(name);
        content.m_pSubroutines->Add(std::move(entry));
    }
    NxArchive ar;
    content.Write(ar);
    return ar.TakeBuffer();
}

// Each test starts from a saved strategy holding Count, one representation and the chart Main. A
// test turns a FileSpec into bytes, WriteFile puts them on disk and Import runs the reader. The
// helpers below then read charts, graphics and report back from the application, so the checks see
// what was stored and not what the reader held in memory.
class ChartImportReaderTest : public lifecycle_test::LifecycleFixture {
protected:
    void SetUp() override {
        app.GetDefinitionLists().m_TypeMasks.ReadFile(NxFileName(NxDefDir() + "/bitmskid.zel.def"), 1);
        strategy = CreateStrategy("Plant");
        ASSERT_NE(strategy, nullptr);
        // The hooks must be in place before OnNewChart below, since the chart gets its name Main
        // from them.
        app.GetUiHooks().SetCharts(std::make_unique<NamingHooks>());
        // Count (id 0, value 5) with a representation of its own, and the chart Main.
        NxIntegerVariable count(5);
        count.SetName("Count");
        int id = -1;
        // The id comes from the strategy's own allocation and is kept in m_nCountId, so the tests
        // compare against the real id and need no fixed number.
        app.GetDataDude().AllocateItemId(id, kInteger, NxScopeStrategy, -1);
        count.SetId(id);
        m_nCountId = id;
        app.GetDataDude().AddItem(count, strategy, 1, NxScopeStrategy, -1, 0);
        auto own = std::make_unique<NxPublicAccessRepresentation>();
        own->m_OwnerTypeMask = kInteger;
        own->m_IdOfOwner = m_nCountId;
        // The value 1 marks this representation as the strategy's own. A later test looks for it
        // at index 0 to see that the imported one was put after it.
        own->m_dwRepresentAsSetting = 1;
        // The list has to be set before the next line, which reaches it through the strategy.
        strategy->SetPublicAccessList(std::make_unique<NxPublicAccessRepresentationList>());
        strategy->GetPublicAccessList()->AddTail(std::move(own));
        app.OnNewChart();
        // Saving comes last, so the strategy files on disk already hold Count, its representation
        // and Main when a test takes its first snapshot.
        strategy->OnFileSaveStrategy();
    }

    // Writes the bytes under the test folder and returns the full path. A second call with the
    // same name replaces the earlier content. The suffix cxf matters, because StrategyState leaves
    // such files out.
    std::string WriteFile(const std::vector<uint8_t>& bytes, const char* name = "Pump.cxf") {
        const std::string path = Path(name);
        QFile file(QString::fromStdString(path));
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // returns a string.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        // The QFile goes out of scope on return, which flushes and closes it, so the reader finds
        // the complete content.
        return path;
    }

    // Runs one import and passes on the reader's result: 1 when the chart was taken, 0 when it was
    // refused. With createNew 0 the caller must give the name and id of the chart to replace.
    int Import(const std::string& path, int createNew = 1, const char* target = "Pump", int targetId = -1) {
        NxChartImportRequest request;
        request.m_strPath = path;
        request.m_bCreateNew = createNew;
        request.m_nTargetChartId = targetId;
        request.m_strTargetName = target;
        request.m_strTargetDescription = "Pumps out";
        m_nImportedId = request.m_nTargetChartId;
        const int result = NxChartImportReader().ReadExportFile(request);
        // The request is read again after the call because the reader writes the id of a new chart
        // into it. A request that went in with -1 comes back with the id the tests look up.
        m_nImportedId = request.m_nTargetChartId;
        return result;
    }

    // Searches by name in the strategy and hands the found copy to the caller. The result is null
    // when no chart has the name, which the tests use to show that none was made.
    std::unique_ptr<NxChart> ChartItem(const char* name) {
        std::unique_ptr<NxLumenItem> item;
        app.GetDataDude().FindItemByName(item, name, kCharts, NxScopeStrategy, -1);
        return NxOwnedAs<NxChart>(std::move(item));
    }

    // Everything a refused import must leave alone, as one text.
    std::string StrategyState() {
        std::ostringstream state;
        // The flags show whether the file's display filter was stored, and the modified state
        // shows whether a refused import touched the strategy at all.
        state << "flags " << strategy->GetFeatureFlags() << " modified " << strategy->IsModified() << "\n";
        std::unique_ptr<NxLumenItem> item;
        for (const NxTypeMask& mask : {kCharts, kInteger, kUnits}) {
            // The item serves as the cursor: each call replaces it with the next one of the kind,
            // and a null item ends the loop. Reference counts are included so that a changed count
            // shows up even when the items are the same.
            app.GetDataDude().GetFirstItem(item, mask, NxScopeStrategy, -1, 0);
            for (; item; app.GetDataDude().GetNextItem(item, mask, NxScopeStrategy, -1, 0))
                state << item->GetName() << " " << item->GetId() << " refs " << item->GetReferenceCount() << "\n";
        }
        state << "representations " << strategy->GetPublicAccessList()->GetCount() << "\n";
        state << "chart documents " << app.GetChartTemplate()->GetDocuments().size() << "\n";
        // Without the subdirectory flag only files directly in the folder are listed.
        QDirIterator files(m_dir.path(), QDir::Files);
        // The map sorts by file name, so the order in which the folder is listed cannot make two
        // equal states differ.
        std::map<std::string, qint64> sizes;
        while (files.hasNext()) {
            const QFileInfo file(files.next());
            // Export files are skipped because the refusal test writes its Pump.cxf between the
            // two snapshots; counting it would make every such comparison fail.
            if (file.suffix() != "cxf")
                sizes[file.fileName().toStdString()] = file.size();
        }
        for (const auto& [name, size] : sizes)
            state << name << " " << size << "\n";
        return state.str();
    }

    // Describes the stored graphics of one chart by id, which lets a test compare a whole chart in
    // one step. An action block also shows its owner and operand ids: block 1 in chart 7 with
    // variable 0 would read "action owner 7 operand 0".
    std::map<int, std::string> GraphicsOf(int chartId) {
        std::map<int, std::string> graphics;
        std::unique_ptr<NxLumenGraphic> graphic;
        app.GetDataDude().GetFirstGraphic(graphic, NxScopeChart, chartId);
        for (; graphic; app.GetDataDude().GetNextGraphic(graphic, NxScopeChart, chartId)) {
            std::string text = dynamic_cast<NxConnection*>(graphic.get())     ? "connection"
                               : dynamic_cast<NxGraphicText*>(graphic.get())  ? "text"
                               : dynamic_cast<NxActionBlock*>(graphic.get()) ? "action"
                                                                              : "other";
            if (auto* block = dynamic_cast<NxActionBlock*>(graphic.get())) {
                text += " owner " + std::to_string(block->GetOwnerId());
                auto& instructions = block->GetInstructionList();
                // Walks each operand of each instruction in order, so an extra or lost operand
                // changes the text as well as a wrong id does.
                for (size_t i = 0; i < instructions.GetCount(); ++i)
                    for (size_t k = 0; k < instructions.GetAt(i)->GetOperandList().GetCount(); ++k)
                        text += " operand " +
                                std::to_string(instructions.GetAt(i)->GetOperandList().GetAt(k)->GetOperandId());
            }
            graphics[graphic->GetId()] = text;
        }
        return graphics;
    }

    // Gathers the lines of every open report titled "Chart Import Report" and passes over other
    // report documents. Reports from earlier imports count too, unless a test closes them first.
    std::vector<std::string> ReportLines() {
        std::vector<std::string> lines;
        for (NxRichTextDocument* document : app.GetReportDocuments()) {
            const auto* report = dynamic_cast<const NxPlainTextReport*>(document);
            if (!report || report->GetTitle() != "Chart Import Report")
                continue;
            std::istringstream text(report->GetText());
            // getline splits at the line feed and leaves the carriage return of a CRLF ending in
            // place. It is removed here, as ReportHas compares whole lines.
            for (std::string line; std::getline(text, line);)
                if (!line.empty() && line.back() == '\r')
                    line.pop_back(), lines.push_back(line);
                else
                    lines.push_back(line);
        }
        return lines;
    }
    bool ReportHas(const std::string& line) {
        const std::vector<std::string> lines = ReportLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    CStrategyDoc* strategy = nullptr;
    int m_nCountId = -1;
    int m_nImportedId = -1;
};

TEST_F(ChartImportReaderTest, RefusedFilesLeaveTheStrategyAsItWas) {
    // Every file carries a display-filter bit the strategy lacks: a refusal must not store it.
    FileSpec plain;
    plain.displayFilter = 0x40;
    const std::vector<uint8_t> good = FileBytes(plain);
    // Half of a good file: the beginning is intact, so the reader gets past the first fields and
    // runs out of data later.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<uint8_t> badTrailer = good;
    // Changes the last byte alone, leaving everything before the trailer readable. The refusal can
    // therefore come only at the very end, when the rest has been read.
    badTrailer.back() = 'X';
    FileSpec foreign = plain;
    foreign.magic = "Zel Control Chart Export Fila";
    FileSpec newer = plain;
    // One step above the R10.5c that the expected message gives as the program's version.
    newer.version = "R10.6a";
    FileSpec legacy = plain;
    legacy.legacyUnit = true;
    struct Case {
        const char* name;
        // A function and not a path, so each file is written only when its case runs. Most cases
        // share the name Pump.cxf and would otherwise overwrite one another before the first
        // import.
        std::function<std::string()> file;
        std::string message; // the start of the message box; empty: none
        const char* reportLine;
    } cases[] = {
        {"missing file", [&] { return Path("Missing.cxf"); }, "The chart export file " + Path("Missing.cxf"), nullptr},
        {"cut file", [&] { return WriteFile(cut); }, "The chart export file " + Path("Pump.cxf"), nullptr},
        {"wrong magic", [&] { return WriteFile(FileBytes(foreign)); },
         "Selected file is not a Zel Control Chart Export File", nullptr},
        {"newer version", [&] { return WriteFile(FileBytes(newer)); },
         "Export File version R10.6a can't be read by this version (R10.5c) of Zel Control.", nullptr},
        {"wrong trailer", [&] { return WriteFile(badTrailer); }, "The file " + Path("Pump.cxf") + " is damaged",
         nullptr},
        {"legacy units while the option is off", [&] { return WriteFile(FileBytes(legacy)); }, "",
         "This chart contains references to Vintra I/O Units which are not currently enabled. To enable them, go "
         "to File -> Strategy Options... and choose the Legacy tab."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so a change left by one case is not blamed on the next.
        const std::string before = StrategyState();
        // Messages and reports of the previous case are cleared first; the checks below count
        // messages and expect some cases to have no report at all.
        app.m_Messages.Clear();
        for (NxRichTextDocument* report : app.GetReportDocuments())
            app.CloseReportDocument(report);
        EXPECT_EQ(Import(c.file()), 0);
        EXPECT_EQ(StrategyState(), before);
        EXPECT_EQ(ChartItem("Pump"), nullptr);
        if (c.message.empty()) {
            EXPECT_EQ(app.m_Messages.Count(), 0u);
        } else {
            ASSERT_EQ(app.m_Messages.Count(), 1u);
            // rfind with position 0 can match only at the start, so 0 means the message begins
            // with the expected text. What follows that text is left open.
            EXPECT_EQ(app.m_Messages.Texts()[0].rfind(c.message, 0), 0u) << app.m_Messages.Texts()[0];
        }
        // Only the legacy-unit case gets as far as a report. It shows its reason there and no
        // message box, the reverse of the other cases.
        if (c.reportLine) {
            EXPECT_TRUE(ReportHas(c.reportLine));
            EXPECT_TRUE(ReportHas("Importing from file: " + Path("Pump.cxf")));
        } else {
            EXPECT_TRUE(ReportLines().empty()) << "no report for a file that was not read";
        }
    }
}

// The same unit is refused when the file lacks the feature bit. Here the chart brings the bit
// itself, so it must count before the units are checked, and it must be stored in the strategy
// afterwards.
TEST_F(ChartImportReaderTest, LegacyUnitsPassWhenTheChartsBlocksEnableThem) {
    FileSpec legacy;
    legacy.legacyUnit = true;
    legacy.displayFilter = NxChartImportReader::kLegacyUnitsFeature;
    // Makes sure the bit is off at the start; otherwise the last check would pass without the
    // import doing anything.
    ASSERT_EQ(strategy->GetFeatureFlags() & NxChartImportReader::kLegacyUnitsFeature, 0u);
    EXPECT_EQ(Import(WriteFile(FileBytes(legacy))), 1);
    EXPECT_NE(strategy->GetFeatureFlags() & NxChartImportReader::kLegacyUnitsFeature, 0u);
}

TEST_F(ChartImportReaderTest, ANewChartKeepsTheGraphicIdsAndIsSavedAndListed) {
    FileSpec spec;
    spec.subroutines = {"Blend"};
    ASSERT_EQ(Import(WriteFile(FileBytes(spec))), 1);
    const std::unique_ptr<NxChart> chart = ChartItem("Pump");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetId(), m_nImportedId);
    EXPECT_EQ(chart->GetDescription(), "Pumps out");
    CChartDoc* document = app.FindChartDoc(m_nImportedId);
    ASSERT_NE(document, nullptr);
    // The highest imported id is 9, so the next free one is 10. A lower value would give a graphic
    // drawn later an id already in use.
    EXPECT_EQ(document->GetNextGraphicId(), 10);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("Pump.cht"))));
    // The matched Count (same name and value) takes the operand.
    const std::string owner = " owner " + std::to_string(m_nImportedId);
    // The file's operand 40 must now read as the id of the strategy's Count, and the owner as the
    // new chart. Comparing the whole map also rules out extra graphics.
    EXPECT_EQ(GraphicsOf(m_nImportedId),
              (std::map<int, std::string>{{1, "action" + owner + " operand " + std::to_string(m_nCountId)},
                                          {4, "connection"},
                                          {9, "text"}}));
    // The file only names the subroutine. Its absence from the strategy is reported, and the
    // import still succeeds.
    EXPECT_TRUE(ReportHas("Subroutine Blend is not included in Strategy."));
    EXPECT_TRUE(ReportHas("Integer 32 Variable [Count] Was Matched."));

    // The representation follows the matched variable and stands beside its own.
    NxPublicAccessRepresentationList& representations = *strategy->GetPublicAccessList();
    ASSERT_EQ(representations.GetCount(), 2u);
    EXPECT_EQ(representations.GetAt(0)->m_dwRepresentAsSetting, 1u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(representations.GetAt(i)->m_IdOfOwner, m_nCountId);

    // The counts the import leaves are those of a rebuild.
    const std::string counted = StrategyState();
    // Rebuilds the counts from scratch and compares the full state. A count the import raised too
    // often or forgot would differ from the rebuilt one.
    ASSERT_EQ(RegenerateReferenceCounts(NxScopeStrategy, -1, 1), 1);
    EXPECT_EQ(StrategyState(), counted);
}

TEST_F(ChartImportReaderTest, ReplacingKeepsTheChartAndHoldsOnlyTheImportedGraphics) {
    const std::unique_ptr<NxChart> main = ChartItem("Main");
    ASSERT_NE(main, nullptr);
    NxGraphicText oldText;
    // The id 12 does not occur in the file, so this text can be gone afterwards only if the old
    // content was removed and not merely overwritten id by id.
    oldText.SetId(12);
    app.GetDataDude().AddGraphic(oldText, NxScopeChart, main->GetId());
    FileSpec spec;
    spec.countValue = 6; // another value: Count is added under a new name
    ASSERT_EQ(Import(WriteFile(FileBytes(spec)), /*createNew=*/0, "Main", main->GetId()), 1);
    const std::unique_ptr<NxChart> replaced = ChartItem("Main");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->GetId(), main->GetId());
    EXPECT_EQ(replaced->GetDescription(), "Pumps out");
    const std::map<int, std::string> graphics = GraphicsOf(main->GetId());
    // Exactly the file's 1, 4 and 9. Together with the two checks below this shows that neither
    // the chart's first block (0) nor the added text (12) survived.
    EXPECT_EQ(graphics.size(), 3u);
    EXPECT_EQ(graphics.count(0), 0u) << "the start block is gone";
    EXPECT_EQ(graphics.count(12), 0u);
    // The added Count takes a new name (its suffix counts over the whole program run).
    std::unique_ptr<NxLumenItem> added;
    app.GetDataDude().GetFirstItem(added, kInteger, NxScopeStrategy, -1, 0);
    // Steps over the strategy's original Count, so the item left is the one the import added, or
    // null if it added none.
    while (added && added->GetId() == m_nCountId)
        app.GetDataDude().GetNextItem(added, kInteger, NxScopeStrategy, -1, 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName().rfind("Count_IMP", 0), 0u) << added->GetName();
    // The operand must follow the added variable. The id of the old Count would be wrong here,
    // because its value 5 differs from the file's 6.
    EXPECT_EQ(graphics.at(1), "action owner " + std::to_string(main->GetId()) + " operand " +
                                  std::to_string(added->GetId()));
    EXPECT_EQ(ChartItem("Pump"), nullptr);
}

// Checks that the reader goes by the version in the file: sections introduced later must not be
// expected in an R9.5a file, or every field after them would be read from the wrong place.
TEST_F(ChartImportReaderTest, AFormatOneFileHasNoSerialChannelsOrRepresentations) {
    // Written field by field as older programs did: no "VER:", no serial-channel section, no
    // public-access part.
    NxChartExportContent content;
    NxArchive ar;
    ar << NxLumenString(NxChartExportFile::kMagic) << NxLumenString("R9.5a") << uint32_t{0}
       << NxLumenString("Pump") << NxLumenString("old") << NxLumenString("*****DISPLAY_FILTER Follows:****")
       << uint32_t{0};
    // A marker string stands before each list. Its text is arbitrary here, so the import succeeds
    // only if the reader does not depend on the wording.
    ar << NxLumenString("marker");
    content.m_pGraphics->Serialize(ar);
    for (auto* list : {content.m_pSubroutines.get(), content.m_pActionFiles.get(), content.m_pConditionFiles.get()}) {
        ar << NxLumenString("marker");
        list->Serialize(ar);
    }
    ar << NxLumenString("marker");
    // The bound i + 1 leaves out the last section, the serial channels. With 5 sections, for
    // example, indexes 0 to 3 would be written.
    for (size_t i = 0; i + 1 < NxChartExportFile::kSectionCount; ++i) {
        ar << NxLumenString("marker");
        content.m_pItems->FindListForType(NxChartExportFile::ItemSections()[i].mask)->Serialize(ar);
    }
    ar << NxLumenString("marker") << NxLumenString(NxChartExportFile::kTrailer);
    EXPECT_EQ(Import(WriteFile(ar.TakeBuffer())), 1);
    EXPECT_NE(ChartItem("Pump"), nullptr);
    // Only the representation from SetUp remains, since this file brings none.
    EXPECT_EQ(strategy->GetPublicAccessList()->GetCount(), 1u);
}

} // namespace
