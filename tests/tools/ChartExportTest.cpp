// The chart export: what the chart's blocks bring into the file, and the file it writes.

#include "strategy/PasteTestSupport.h"

#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "fakes/NxFileSizeLimit.h"
#include "instructions/NxAction.h"
#include "instructions/NxOperandSpecifier.h"
#include "items/NxIntegerTable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringLiteral.h"
#include "platform/archive/NxArchive.h"
#include "platform/system/NxFaultSim.h"
#include "tools/chartxfer/NxChartExport.h"
#include "tools/chartxfer/NxChartExportCollection.h"
#include "tools/chartxfer/NxChartExportFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace paste_test {
namespace {

constexpr int kChartId = 7;
const NxTypeMask kChartKind = W1(0x100);
const NxTypeMask kStringLiteralKind = W3(0x4);
const NxTypeMask kHandleKind = W3(0x40000);

// The paste application with a chart whose document is open.
class ExportApp : public PasteApp {
public:
    // The data store needs both the chart as an item and its scope, which is tied to the open
    // document; blocks and literals are added under that scope.
    ExportApp() {
        NxChart chart;
        chart.SetName("Main");
        chart.SetId(kChartId);
        chart.SetTypeMask(kChartKind);
        Store(chart);
        m_chart.SetTitle("Main");
        GetDataDude().AddScope("Main", NxScopeChart, kChartId, &m_chart);
    }
    // Null for other ids stands for a chart that is not open.
    CChartDoc* FindChartDoc(int chartId) const override {
        return chartId == kChartId ? const_cast<CChartDoc*>(&m_chart) : nullptr;
    }
    // A block of the chart with one action per operand list.
    void AddBlock(int id, const std::vector<std::vector<std::pair<NxTypeMask, int>>>& actions,
                  int definition = 1) {
        // Every action of the block gets the same definition id, and an empty action list gives a
        // block without instructions.
        NxActionBlock block;
        block.SetId(id);
        block.SetName("Block " + std::to_string(id));
        for (const auto& operands : actions) {
            auto action = std::make_unique<NxAction>();
            action->SetIdOfDefinition(definition);
            // The last argument is 0 for string literals, which AddLiteral keeps in the chart's
            // own scope, and 1 for the other operands.
            for (const auto& [mask, operandId] : operands)
                action->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(
                    mask, operandId, mask == kStringLiteralKind ? 0 : 1));
            block.GetInstructionList().AddTail(std::move(action));
        }
        ASSERT_EQ(GetDataDude().AddGraphic(block, NxScopeChart, kChartId), 1);
    }
    // The literal goes into the chart's scope, not the strategy's, to match the 0 that AddBlock
    // puts into its operand. The type mask is set before the item is added, as lookups go by kind
    // and id.
    void AddLiteral(int id, const char* text) {
        NxStringLiteral literal(0);
        literal.SetTypeMask(kStringLiteralKind);
        literal.SetId(id);
        literal.SetName("Literal" + std::to_string(id));
        ASSERT_TRUE(literal.SetFromEscapedText(text));
        ASSERT_EQ(GetDataDude().AddItem(literal, nullptr, 0, NxScopeChart, kChartId, 0), 1);
    }
    void AddHandle(int id, const char* name) {
        NxStreamVariable handle;
        handle.SetName(name);
        handle.SetId(id);
        Store(handle);
    }

    CChartDoc m_chart{kChartId};
};

// Names come section by section in file order, not in the order of collecting, so expected lists
// must be written that way too.
std::vector<std::string> AllNames(const NxItemListsManager& lists) {
    std::vector<std::string> names;
    for (const auto& section : NxChartExportFile::ItemSections())
        for (const std::string& name : Carried(const_cast<NxItemListsManager&>(lists), section.mask))
            names.push_back(name);
    return names;
}

// The collection is given only its target lists and the chart id and finds the application by
// itself. The unused parameter makes the caller have one alive.
std::vector<std::string> Collect(ExportApp&) {
    NxChartExportContent content;
    NxChartExportCollection(*content.m_pItems, *content.m_pRepresentations).CollectChartItems(kChartId);
    return AllNames(*content.m_pItems);
}

TEST(ChartExport, EveryReachedItemIsCollectedOnce) {
    ExportApp app;
    app.StoreStrategy();
    app.Store(*IntegerVariable("Count", 40, 3));
    NxIntegerTable table;
    table.SetName("Levels");
    table.SetId(41);
    app.Store(table);
    // Points at item 41, the table stored above; no block names the table itself.
    NxPointerVariable pointer(41, 0, -1, W3(0x80000100u));
    pointer.SetName("pLevels");
    pointer.SetId(42);
    app.Store(pointer);
    // Blocks naming DI0 twice (and through it U1), the loop (its unit and analog points) and the
    // pointer (its table).
    app.AddBlock(100, {{{DigitalInput(), kInputPoint}, {W3(0x8), 40}}, {{DigitalInput(), kInputPoint}}});
    app.AddBlock(101, {{{PidKinds(), kLoop}, {W3(0x80000100u), 42}}});
    // The blocks name only DI0, Count, LOOP and pLevels; the other five arrive through references.
    // DI0 is named in two actions and still appears once.
    EXPECT_EQ(Collect(app), (std::vector<std::string>{"A1", "U1", "Count", "Levels", "DI0", "AI0", "AO1",
                                                      "LOOP", "pLevels"}));
}

TEST(ChartExport, SetCommunicationHandleValueBringsTheNamedHandle) {
    struct Case {
        const char* name;
        int definition;
        std::vector<std::pair<NxTypeMask, int>> operands;
        std::vector<std::string> collected;
    } cases[] = {
        {"a literal naming Handle5",
         NxChartExportCollection::kSetCommunicationHandleValue,
         {{kStringLiteralKind, 50}, {kHandleKind, 61}},
         {"Handle5", "Handle6", "Literal50"}},
        {"a literal without the at sign",
         NxChartExportCollection::kSetCommunicationHandleValue,
         {{kStringLiteralKind, 51}, {kHandleKind, 61}},
         {"Handle6", "Literal51"}},
        {"only the first literal is examined",
         NxChartExportCollection::kSetCommunicationHandleValue,
         {{kStringLiteralKind, 51}, {kStringLiteralKind, 50}},
         {"Literal50", "Literal51"}},
        {"another command", 1, {{kStringLiteralKind, 50}}, {"Literal50"}},
    };
    // Handle5 is never an operand, so it can only be collected through a literal's text. Literal
    // 50 starts with the at sign and names the handle up to the colon. Literal 51 has the same
    // name further in, where it does not count. In the third case literal 50 is collected as an
    // operand but not searched, because literal 51 comes first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportApp app;
        app.AddHandle(60, "Handle5");
        app.AddHandle(61, "Handle6");
        app.AddLiteral(50, "@Handle5:tcp:10.0.0.5:22001");
        app.AddLiteral(51, "tcp:@Handle5:");
        app.AddBlock(100, {c.operands}, c.definition);
        EXPECT_EQ(Collect(app), c.collected);
    }
}

TEST(ChartExport, PublicAccessOnlyForIntegerVariablesAndTables) {
    ExportApp app;
    app.Store(*IntegerVariable("Count", 40, 3));
    NxFloatVariable level(1.5f);
    level.SetName("Level");
    level.SetId(43);
    app.Store(level);
    auto list = std::make_unique<NxPublicAccessRepresentationList>();
    // Owner 40 is the integer variable with two entries, 43 is a float, and 41 is an integer owner
    // that no block reaches. Only the first two entries may be carried.
    for (auto [owner, mask, number] : {std::tuple{40, W3(0x8), 1}, std::tuple{40, W3(0x8), 2},
                                       std::tuple{43, W3(0x10), 1}, std::tuple{41, W3(0x8), 1}}) {
        auto representation = std::make_unique<NxPublicAccessRepresentation>();
        representation->m_IdOfOwner = owner;
        representation->m_OwnerTypeMask = mask;
        representation->m_nRepresentationNumber = number;
        list->AddTail(std::move(representation));
    }
    app.Document().SetPublicAccessList(std::move(list));
    app.AddBlock(100, {{{W3(0x8), 40}, {W3(0x10), 43}}});
    // A second block reaches Count again; its representations must not be collected twice.
    app.AddBlock(101, {{{W3(0x8), 40}}});

    NxChartExportContent content;
    NxChartExportCollection(*content.m_pItems, *content.m_pRepresentations).CollectChartItems(kChartId);
    // The assertion on the count also guards the GetAt calls in the loop below.
    ASSERT_EQ(content.m_pRepresentations->GetCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(content.m_pRepresentations->GetAt(i)->m_IdOfOwner, 40);
        // Numbers 1 and 2 come out in the order of the document's list.
        EXPECT_EQ(content.m_pRepresentations->GetAt(i)->m_nRepresentationNumber, static_cast<int>(i) + 1);
    }
}

TEST(ChartExport, WritesTheFileUnderItsOwnNameAndLeavesAnOldFileOnFailure) {
    ExportApp app;
    app.Store(*IntegerVariable("Count", 40, 3));
    app.AddBlock(100, {{{W3(0x8), 40}}});
    // A block without actions brings no items but still has to appear among the graphics.
    app.AddBlock(101, {});
    QTemporaryDir folder;
    const std::string path = folder.filePath("Backup1.cxf").toStdString();
    NxChartExportRequest request;
    request.m_nChartId = kChartId;
    request.m_strPath = path;
    request.m_strDescription = "Nightly copy";
    NxLumenString error;
    ASSERT_EQ(WriteChartExportFile(request, &error), 1) << error;

    NxArchive in = NxArchive::FromFile(QString::fromStdString(path));
    NxChartExportContent read;
    ASSERT_EQ(read.Read(in), NxChartExportContent::ReadResult::read);
    // The name comes from the file name without its extension; the chart itself is called Main.
    EXPECT_EQ(read.m_strChartName, "Backup1");
    EXPECT_EQ(read.m_strDescription, "Nightly copy");
    std::vector<int> ids;
    // The copy turns empty after the last graphic, which ends the loop. The file must hold the
    // blocks in this same order.
    NxDataDude::GraphicCopy graphic;
    for (app.GetDataDude().GetFirstGraphic(graphic, NxScopeChart, kChartId); graphic;
         app.GetDataDude().GetNextGraphic(graphic, NxScopeChart, kChartId))
        ids.push_back(graphic->GetId());
    ASSERT_EQ(read.m_pGraphics->GetCount(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(read.m_pGraphics->GetAt(i)->GetId(), ids[i]);
    EXPECT_EQ(AllNames(*read.m_pItems), std::vector<std::string>{"Count"});

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Kept to prove, byte for byte, that the failed exports below leave the earlier file alone.
    const QByteArray before = file.readAll();
    file.close();
    {
        // Only the write step fails, so the export gets past opening its output first. The fault
        // ends with the enclosing braces, before the file is compared.
        NxFaultScope fault([](NxFault step, const QString&) { return step == NxFault::fileWrite; });
        request.m_strDescription = "Changed";
        EXPECT_EQ(WriteChartExportFile(request, &error), 0);
        EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    {
        // The system refuses the bytes themselves, which Qt still held in its buffer.
        const NxFileSizeLimit full(16);
        // The magic alone takes 30 bytes with its length, so a limit of 16 is sure to be hit.
        request.m_strDescription = "Changed";
        EXPECT_EQ(WriteChartExportFile(request, &error), 0);
        EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);

    // No chart has this id, so the export must fail with a message.
    request.m_nChartId = 99;
    EXPECT_EQ(WriteChartExportFile(request, &error), 0);
    EXPECT_FALSE(error.empty());
}

// A strategy whose chart windows are all closed: the export opens the chart's document itself
// and must close it again.
class ClosedChartStrategy : public io_test::TestStrategyDoc {
public:
    // Setting openedHere to 1 tells the export that the document was opened on its behalf and that
    // closing it is its duty. The strategy keeps ownership; the caller gets a plain pointer.
    CChartDoc* OpenChartForBuild(int chartId, int& openedHere) override {
        m_opened.push_back(chartId);
        openedHere = 1;
        m_document = std::make_unique<CChartDoc>(chartId);
        return m_document.get();
    }
    // Records the id without destroying the document, so the pointer the export holds stays valid
    // until the next open or the end of the strategy.
    void CloseBuildDocument(NxFlowchartDocument& document) override {
        EXPECT_EQ(&document, m_document.get());
        m_closed.push_back(document.GetId());
    }
    std::unique_ptr<CChartDoc> m_document;
    std::vector<int> m_opened;
    std::vector<int> m_closed;
};

class ClosedChartApp : public ExportApp {
public:
    CStrategyDoc* GetStrategyDoc() const override { return const_cast<ClosedChartStrategy*>(&m_strategy); }
    // Hides the open document of the base class, which leaves the export no way but
    // OpenChartForBuild.
    CChartDoc* FindChartDoc(int) const override { return nullptr; }
    ClosedChartStrategy m_strategy;
};

TEST(ChartExport, AChartNotOpenIsOpenedForTheExportAndClosedAgain) {
    ClosedChartApp app;
    app.Store(*IntegerVariable("Count", 40, 3));
    app.AddBlock(100, {{{W3(0x8), 40}}});
    QTemporaryDir folder;
    NxChartExportRequest request;
    request.m_nChartId = kChartId;
    request.m_strPath = folder.filePath("Main.cxf").toStdString();
    NxLumenString error;
    ASSERT_EQ(WriteChartExportFile(request, &error), 1) << error;
    // Exactly one open and one close, both for the requested chart.
    EXPECT_EQ(app.m_strategy.m_opened, std::vector<int>{kChartId});
    EXPECT_EQ(app.m_strategy.m_closed, std::vector<int>{kChartId});
    // A write that fails closes it too.
    request.m_strPath = folder.filePath("missing/Main.cxf").toStdString();
    // The folder does not exist, so the write fails after the chart has been opened. The second id
    // in the closed list shows that the failure path closes it as well.
    EXPECT_EQ(WriteChartExportFile(request, &error), 0);
    EXPECT_EQ(app.m_strategy.m_closed, (std::vector<int>{kChartId, kChartId}));
}

} // namespace
} // namespace paste_test
