// The module and point tree at scale: a newer-family unit of 16 positions of 64 channels with a
// digital point on each of its 1,024 channels. The tree model is built and then refreshed module by
// module, against the baseline of filling a bare QStandardItemModel with the same rows and column
// texts, each point looked up in the same database, in the same run. Each nine times, in turn,
// timed in the processor time of the thread (the machine may be busy with other work); prints the
// median times and the median of their paired ratios and fails when the tree takes more than three
// times the baseline.
//
//   IoDialogsBench

#include "BenchFigures.h"

#include "application/NxLumenApp.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "io/NxDigitalPoint.h"
#include "platform/text/NxTextFileReader.h"
#include "strategy/CStrategyDoc.h"
#include "ui/iounits/NxModPtTreeModel.h"

#include <QApplication>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 9;
constexpr double kGoalRatio = 3.0;
constexpr int kPositions = 16;
constexpr int kChannelsPerModule = 64;
constexpr int kChannels = kPositions * kChannelsPerModule;
constexpr uint32_t kModuleId = 0x50000001u;
const NxTypeMask kDigitalInput(0x40000000u, 0, 0, 0, 0);

void Fail(const char* what) {
    std::fprintf(stderr, "IoDialogsBench: %s\n", what);
    std::exit(1);
}

class BenchApp : public NxLumenApp {
public:
    BenchApp() {
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    }
    CStrategyDoc* GetStrategyDoc() const override { return &m_Document; }

private:
    mutable CStrategyDoc m_Document;
};

std::unique_ptr<NxDigitalAnalogIoUnit> StoreUnit(BenchApp& app) {
    const std::string file = "{\n  \"moduleId\": \"0x50000001\",\n  \"productNumber\": \"DI-64\",\n"
                             "  \"numberOfChannels\": 64\n}\n";
    NxTextFileReader reader(file);
    auto module = std::make_unique<NxTLMModuleDefinition>();
    if (module->ReadJsonFile(reader, NxChannelDescriptionList()) != 1)
        Fail("reading the module definition");
    app.GetDefinitionLists().m_TLMModules.Add(std::move(module));

    auto unit = std::make_unique<NxDigitalAnalogIoUnit>();
    unit->SetName("Rack");
    unit->SetId(1);
    unit->SetTypeMask(NxTypeMask(0, 0, 0x04000000u, 0, 0));
    unit->SetNumPts(kChannels);
    unit->SetNumModules(kPositions);
    unit->AllocateChannels(kChannels, 1);
    for (int p = 0; p < kPositions; ++p)
        unit->SetModuleSlot(p, kDigitalInput, static_cast<int>(kModuleId));
    for (int c = 0; c < kChannels; ++c) {
        NxDigitalPoint point;
        char name[32];
        std::snprintf(name, sizeof name, "Point%04d", c);
        point.SetName(name);
        point.SetId(c);
        point.SetTypeMask(kDigitalInput);
        point.SetOwningUnitId(1);
        point.SetChannel(c);
        point.SetDescription("a point");
        point.SetEnabled(1);
        if (!app.GetDataDude().AddItem(point, nullptr, 0, NxScopeStrategy, -1, 0))
            Fail("storing a point");
        unit->SetChannelSlot(c, kDigitalInput, c);
    }
    if (!app.GetDataDude().AddItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0))
        Fail("storing the unit");
    return unit;
}

// The baseline: the same rows and texts in a QStandardItemModel, each point looked up by id.
int FillBaseline(BenchApp& app, const NxIoUnit& unit, QStandardItemModel& model) {
    model.clear();
    model.setColumnCount(NxModPtTreeModel::kColumnCount);
    int rows = 0;
    for (int p = 0; p < kPositions; ++p) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "[%02d] ", p);
        QList<QStandardItem*> module{new QStandardItem(QString(prefix) + "DI-64"),
                                     new QStandardItem("Digital Input")};
        for (int column = 2; column < NxModPtTreeModel::kColumnCount; ++column)
            module << new QStandardItem();
        for (int c = p * kChannelsPerModule; c < (p + 1) * kChannelsPerModule; ++c) {
            std::unique_ptr<NxLumenItem> item;
            app.GetDataDude().FindItemById(item, unit.GetChannelSlot(c)->m_nId, kDigitalInput,
                                           NxScopeStrategy, -1);
            if (!item)
                Fail("a point is missing");
            const auto* point = dynamic_cast<const NxIoPoint*>(item.get());
            QList<QStandardItem*> row{new QStandardItem(QString::number(c % kChannelsPerModule) + "  " +
                                                        QString::fromStdString(item->GetName())),
                                      new QStandardItem(),
                                      new QStandardItem("None"),
                                      new QStandardItem(),
                                      new QStandardItem(point && point->IsEnabled() ? "Enabled" : "Disabled"),
                                      new QStandardItem(),
                                      new QStandardItem(QString::number(item->GetReferenceCount())),
                                      new QStandardItem(QString::fromStdString(item->GetDescription()))};
            module.front()->appendRow(row);
            ++rows;
        }
        model.appendRow(module);
    }
    return rows;
}

int CountRows(const NxModPtTreeModel& model) {
    int rows = 0;
    for (int i = 0; i < model.rowCount(); ++i)
        rows += model.rowCount(model.index(i, 0));
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    BenchApp app;
    std::unique_ptr<NxDigitalAnalogIoUnit> unit = StoreUnit(app);

    std::vector<double> tree, baseline;
    for (int run = 0; run < kRuns; ++run) {
        NxModPtTreeModel model;
        model.SetUnit(unit.get());
        double start = ThreadSeconds();
        model.BuildTree();
        model.RefreshAllModules();
        tree.push_back(ThreadSeconds() - start);
        if (CountRows(model) != kChannels)
            Fail("the tree lacks rows");

        QStandardItemModel plain;
        start = ThreadSeconds();
        // The tree builds and refreshes every row: the baseline fills twice.
        FillBaseline(app, *unit, plain);
        const int rows = FillBaseline(app, *unit, plain);
        baseline.push_back(ThreadSeconds() - start);
        if (rows != kChannels)
            Fail("the baseline lacks rows");
    }
    const double treeMs = Median(tree) * 1000.0, baselineMs = Median(baseline) * 1000.0;
    const double ratio = PairedRatio(tree, baseline);
    std::printf(
        "module and point tree, %d rows built and refreshed: %.2f ms; QStandardItemModel filled twice: "
        "%.2f ms; ratio %.2f (goal <= %.1f)\n",
        kChannels, treeMs, baselineMs, ratio, kGoalRatio);
    if (ratio > kGoalRatio)
        Fail("the tree is more than three times slower than the baseline");
    return 0;
}
