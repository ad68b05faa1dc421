// The workspace tree at scale: a strategy of about 60,000 items (20,000 numeric variables, 200
// charts, 64 units of 512 channels with 32,768 points, 4,096 event/reactions and 1,024 PID
// loops) fills the strategy tree as when the strategy opens, against the baseline of building
// the same nodes (text, picture, item data) in a QStandardItemModel from the same database in
// the same run (the baseline reads the items through our database as the tree does). Then one
// variable at a time is added to the folder of 20,000 through the strategy database. Last,
// 1,000 variables are deleted one by one from that folder by the tree's Delete command (the
// item leaves the database and its node the tree, the next node is selected), against removing
// the same rows from a QStandardItemModel and moving its current index; five rounds, each on a
// freshly filled tree, the deleted variables stored again after it; then the same from a folder
// of 5,000. Each fill nine times, in turn with its baseline (which goes first alternating),
// timed in the processor time of the thread (the machine may be busy with other work). Prints
// every figure, the medians and the medians of the paired ratios, then fails when any goal was
// missed: the fill at most the baseline's time and under 300 ms, an addition under 1 ms, the
// deletes at most twice the baseline and under 1 ms each, and growing at most twice from the
// folder of 5,000 to the folder of 20,000 (the baseline's removeRow is itself linear in the
// rows, so growth is judged on ours).
//
//   StrategyTreeBench

#include "BenchFigures.h"
#include "BenchVerdict.h"

#include "application/NxLumenApp.h"
#include "charts/NxChart.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "io/NxIoPoint.h"
#include "items/NxIntegerVariable.h"
#include "items/events/NxEventReaction.h"
#include "items/pid/NxPidLoop.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxResourceBitmaps.h"
#include "ui/tree/NxStrategyTreeControl.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kRuns = 9;
constexpr double kLimitSeconds = 0.3;
constexpr double kAddLimitSeconds = 0.001;
constexpr int kVariables = 20000;
constexpr int kCharts = 200;
constexpr int kUnits = 64;
constexpr int kChannels = 512;
constexpr int kErsPerUnit = 64;
constexpr int kLoopsPerUnit = 16;
constexpr int kAdds = 200;
constexpr int kDeletes = 1000;
constexpr int kDeleteRounds = 5;
constexpr double kDeleteRatioGoal = 2.0;
// The same deletes from a folder a quarter the size: the time may grow at most this much.
constexpr int kSmallFolder = 5000;
constexpr double kDeleteGrowthGoal = 2.0;

void Fail(const char* what) {
    std::fprintf(stderr, "StrategyTreeBench: %s\n", what);
    std::exit(1);
}

class BenchApp : public NxLumenApp {
public:
    BenchApp() {
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        m_Document.SetStrategyPath(NxFileName("C:\\Plants\\Big.ist"));
    }
    CStrategyDoc* GetStrategyDoc() const override { return &m_Document; }

private:
    mutable CStrategyDoc m_Document;
};

std::string Name(const char* prefix, int number) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%05d", prefix, number);
    return text;
}

void Store(NxDataDude& database, NxLumenItem& item) {
    if (!database.AddItem(item, nullptr, 0, NxScopeStrategy, -1, 0))
        Fail("storing the strategy");
}

// The strategy's numeric variable of that number, as StoreStrategy stores it.
void StoreVariable(NxDataDude& database, int number) {
    NxIntegerVariable variable(number);
    variable.SetName(Name("Var", number));
    variable.SetId(number);
    Store(database, variable);
}

// Half digital inputs, a quarter digital outputs, a quarter analog inputs on every unit.
NxTypeMask PointKind(int channel) {
    switch (channel % 4) {
    case 0:
    case 1:
        return NxTypeMask(0x40000000, 0, 0, 0, 0);
    case 2:
        return NxTypeMask(0x10000000, 0, 0, 0, 0);
    default:
        return NxTypeMask(0, 0x1, 0, 0, 0);
    }
}

void StoreStrategy(NxDataDude& database) {
    for (int number = 0; number < kVariables; ++number)
        StoreVariable(database, number);
    for (int number = 0; number < kCharts; ++number) {
        NxChart chart;
        chart.SetName(Name("Chart", number));
        chart.SetId(number);
        Store(database, chart);
    }
    int pointId = 0;
    for (int unitNumber = 0; unitNumber < kUnits; ++unitNumber) {
        NxDigitalAnalogIoUnit unit;
        unit.SetName(Name("Rack", unitNumber));
        unit.SetId(unitNumber);
        unit.SetTypeMask(NxTypeMask(0, 0, 0x10, 0, 0));
        unit.SetNumPts(kChannels);
        unit.SetNumModules(kChannels / 8);
        unit.AllocateChannels(kChannels, 1);
        unit.SetErAllowed(1);
        for (int channel = 0; channel < kChannels; ++channel, ++pointId) {
            unit.SetChannelSlot(channel, PointKind(channel), pointId);
            NxIoPoint point;
            point.SetName(Name("Pt", pointId));
            point.SetId(pointId);
            point.SetTypeMask(PointKind(channel));
            point.SetOwningUnitId(unitNumber);
            point.SetChannel(channel);
            Store(database, point);
        }
        Store(database, unit);
        for (int number = 0; number < kErsPerUnit; ++number) {
            NxEventReaction er;
            const int id = unitNumber * kErsPerUnit + number;
            er.SetName(Name("Er", id));
            er.SetId(id);
            er.SetTypeMask(NxTypeMask(0, 0x08, 0, 0, 0));
            er.SetUnitId(unitNumber);
            er.SetNumber(static_cast<uint8_t>((number * 37) % kErsPerUnit)); // numbers out of name order
            Store(database, er);
        }
        for (int index = 0; index < kLoopsPerUnit; ++index) {
            NxPidLoop loop;
            const int id = unitNumber * kLoopsPerUnit + index;
            loop.SetName(Name("Pid", id));
            loop.SetId(id);
            loop.SetTypeMask(NxTypeMask(0, NxPidLoop::kNewerKind, 0, 0, 0));
            loop.SetUnitId(unitNumber);
            loop.SetPIDIndex(static_cast<uint8_t>(kLoopsPerUnit - 1 - index));
            Store(database, loop);
        }
    }
}

// ---- The baseline: the same nodes in a QStandardItemModel ----

class Baseline {
public:
    Baseline(NxDataDude& database, const std::vector<QIcon>& icons) : m_Database(database), m_Icons(icons) {}

    void Build(QStandardItemModel& model) {
        QStandardItem* root = Item("Big", 0, -1);
        model.appendRow(root);
        root->appendRow(Item("Control Engines", 0, -1));
        root->appendRow(Item("Subroutines Included", 0, -1));
        QStandardItem* charts = Item("Charts", 0, -1);
        root->appendRow(charts);
        QStandardItem* variables = Item("Variables", 0, -1);
        root->appendRow(variables);
        QStandardItem* numeric = Item("Numeric Variables", 0, -1);
        variables->appendRow(numeric);
        for (const char* folder : {"String Variables", "Pointer Variables", "Communication Handles",
                                   "Numeric Tables", "String Tables", "Pointer Tables"})
            variables->appendRow(Item(folder, 0, -1));
        QStandardItem* units = Item("I/O Units", 0, -1);
        root->appendRow(units);

        m_Database.VisitItems(NxTypeMask(0, 0x100, 0, 0, 0), NxScopeStrategy, -1, [&](NxLumenItem& chart) {
            QStandardItem* node = Item(chart.GetName(), 4, chart.GetId());
            node->appendRow(Item("Subroutines Used", 0, 0));
            charts->appendRow(node);
            return true;
        });
        m_Database.VisitItems(NxTypeMask(0, 0, 0, 0x6038, 0), NxScopeStrategy, -1,
                              [&](NxLumenItem& variable) {
                                  numeric->appendRow(Item(variable.GetName(), 50, variable.GetId()));
                                  return true;
                              });
        // The unit's event/reactions and loops in number order.
        std::unordered_map<int, std::vector<std::pair<int, NxLumenItem*>>> ers, loops;
        m_Database.VisitItems(NxTypeMask(0, 0x78, 0, 0, 0), NxScopeStrategy, -1, [&](NxLumenItem& item) {
            auto& er = static_cast<NxEventReaction&>(item);
            ers[er.GetUnitId()].emplace_back(er.GetNumber(), &er);
            return true;
        });
        m_Database.VisitItems(NxTypeMask(0, 0x204, 0, 0, 0), NxScopeStrategy, -1, [&](NxLumenItem& item) {
            auto& loop = static_cast<NxPidLoop&>(item);
            loops[loop.GetUnitId()].emplace_back(loop.GetPIDIndex(), &loop);
            return true;
        });
        m_Database.VisitItems(
            NxTypeMask(0, 0, 0xFFFF733F, 0, 7), NxScopeStrategy, -1, [&](NxLumenItem& item) {
                auto& unit = static_cast<NxIoUnit&>(item);
                QStandardItem* node = Item(unit.GetName(), 33, unit.GetId());
                QStandardItem* channels = Item("Modules and Points", 0, -1);
                node->appendRow(channels);
                for (int channel = 0; channel < unit.GetNumPts(); ++channel) {
                    const NxIoSlot* slot = unit.GetChannelSlot(channel);
                    std::unique_ptr<NxLumenItem> point;
                    m_Database.FindItemById(point, slot->m_nId, slot->m_Mask, NxScopeStrategy, -1);
                    if (point)
                        channels->appendRow(Item(point->GetName(), 21, channel));
                }
                QStandardItem* loopFolder = Item("PIDs", 0, -1);
                node->appendRow(loopFolder);
                AddSorted(*loopFolder, loops[unit.GetId()], 12);
                QStandardItem* erFolder = Item("E/Rs", 0, -1);
                node->appendRow(erFolder);
                AddSorted(*erFolder, ers[unit.GetId()], 13);
                units->appendRow(node);
                return true;
            });
    }

private:
    QStandardItem* Item(const std::string& text, int image, int data) {
        auto* item =
            new QStandardItem(m_Icons[static_cast<size_t>(image)], QString::fromLatin1(text.c_str()));
        item->setData(data, Qt::UserRole + 1);
        return item;
    }
    void AddSorted(QStandardItem& folder, std::vector<std::pair<int, NxLumenItem*>>& items, int image) {
        std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [number, item] : items)
            folder.appendRow(Item(item->GetName(), image, item->GetId()));
    }

    NxDataDude& m_Database;
    const std::vector<QIcon>& m_Icons;
};

// Deletes kDeletes variables spread evenly over the numeric folder of folderSize variables, one
// by one, through the tree's Delete command; the processor time taken. The deleted variables are
// stored again afterwards.
double TreeDeletes(BenchApp& app, int folderSize) {
    NxDataDude& database = app.GetDataDude();
    NxStrategyTreeControl tree(*app.GetStrategyDoc());
    tree.BuildRootAndTopFolders();
    tree.FillOnOpen();
    app.GetStrategyDoc()->SetStrategyTree(&tree);
    const NxTreeHandle folder = tree.GetVariableFolder(NxStrategyTreeControl::numericVariables);
    std::vector<NxTreeHandle> victims;
    std::vector<int> numbers;
    int position = 0;
    for (NxTreeHandle node = tree.GetChildItem(folder); node;
         node = tree.GetNextSiblingItem(node), ++position)
        if (position % (folderSize / kDeletes) == 0) {
            victims.push_back(node);
            numbers.push_back(static_cast<int>(tree.GetItemData(node)));
        }
    const double start = ThreadSeconds();
    for (NxTreeHandle node : victims) {
        const NxTreeHandle next = tree.GetNextSiblingItem(node);
        tree.SelectItem(node);
        tree.OnDeleteItem();
        tree.SelectItem(next);
    }
    const double seconds = ThreadSeconds() - start;
    if (victims.size() != static_cast<size_t>(kDeletes) ||
        tree.GetChildCount(folder) != folderSize - kDeletes)
        Fail("deleting variables");
    app.GetStrategyDoc()->SetStrategyTree(nullptr);
    for (int number : numbers)
        StoreVariable(database, number);
    return seconds;
}

// The same rows removed from a QStandardItemModel of folderSize rows, its current index moved
// to the next row.
double BaselineDeletes(const std::vector<QIcon>& icons, int folderSize) {
    QStandardItemModel rows;
    auto* numericFolder = new QStandardItem(QStringLiteral("Numeric Variables"));
    rows.appendRow(numericFolder);
    for (int number = 0; number < folderSize; ++number) {
        auto* item = new QStandardItem(icons[50], QString::fromStdString(Name("Var", number)));
        item->setData(number, Qt::UserRole + 1);
        numericFolder->appendRow(item);
    }
    QItemSelectionModel selection(&rows);
    const double start = ThreadSeconds();
    for (int deleted = 0; deleted < kDeletes; ++deleted) {
        // The row of the next victim once the earlier ones are gone.
        const int row = deleted * (folderSize / kDeletes - 1);
        numericFolder->removeRow(row);
        selection.setCurrentIndex(rows.index(row, 0, numericFolder->index()),
                                  QItemSelectionModel::ClearAndSelect);
    }
    return ThreadSeconds() - start;
}

// Leaves the first `keep` numeric variables in the database and hands back the others.
std::vector<std::unique_ptr<NxLumenItem>> TakeVariablesFrom(NxDataDude& database, int keep) {
    std::vector<std::unique_ptr<NxLumenItem>> taken;
    const NxTypeMask numeric(0, 0, 0, 0x8, 0);
    for (int number = keep; number < kVariables; ++number) {
        std::unique_ptr<NxLumenItem> removed;
        if (!database.RemoveItem(removed, number, numeric, nullptr, /*treeFlag=*/0, NxScopeStrategy, -1) ||
            !removed)
            Fail("taking variables out");
        taken.push_back(std::move(removed));
    }
    return taken;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    BenchApp app;
    NxDataDude& database = app.GetDataDude();
    StoreStrategy(database);

    std::vector<QIcon> icons;
    const QImage strip = NxImageStrip(NxStrategyTreeControl::kImageStrip, QColor(128, 0, 128));
    for (int index = 0; index < NxStrategyTreeControl::kImageCount; ++index)
        icons.emplace_back(QPixmap::fromImage(NxStripImage(strip, {18, 18}, index)));

    PairedRuns fills;
    int treeNodes = 0, baselineNodes = 0;
    auto treeFill = [&] {
        const double start = ThreadSeconds();
        NxStrategyTreeControl control(*app.GetStrategyDoc());
        if (!control.BuildRootAndTopFolders())
            Fail("the tree's pictures are missing");
        control.FillOnOpen();
        const double seconds = ThreadSeconds() - start;
        treeNodes = control.GetCount();
        return seconds;
    };
    auto baselineFill = [&] {
        const double start = ThreadSeconds();
        QStandardItemModel model;
        Baseline(database, icons).Build(model);
        const double seconds = ThreadSeconds() - start;
        int count = 0;
        std::vector<QModelIndex> open{QModelIndex()};
        while (!open.empty()) {
            const QModelIndex parent = open.back();
            open.pop_back();
            for (int row = 0; row < model.rowCount(parent); ++row) {
                ++count;
                open.push_back(model.index(row, 0, parent));
            }
        }
        baselineNodes = count;
        return seconds;
    };
    // Which fill goes first alternates from pair to pair, so neither always runs in the other's
    // wake (a freed heap, warm caches).
    for (int run = 0; run < kRuns; ++run) {
        if (run % 2 == 0) {
            const double tree = treeFill();
            fills.Add(tree, baselineFill());
        } else {
            const double baseline = baselineFill();
            fills.Add(treeFill(), baseline);
        }
    }

    // One variable at a time into the folder of 20,000, through the strategy database.
    std::vector<double> adds;
    {
        NxStrategyTreeControl tree(*app.GetStrategyDoc());
        tree.BuildRootAndTopFolders();
        tree.FillOnOpen();
        app.GetStrategyDoc()->SetStrategyTree(&tree);
        const NxTypeMask numeric(0, 0, 0, 0x8, 0);
        for (int number = 0; number < kAdds; ++number) {
            NxIntegerVariable variable;
            // Names between the stored ones: each goes into the middle of the folder.
            variable.SetName(Name("Var", number * 97) + "_x");
            variable.SetId(kVariables + number);
            const double start = ThreadSeconds();
            if (!database.AddItem(variable, app.GetStrategyDoc(), /*treeFlag=*/1, NxScopeStrategy, -1,
                                  /*scriptFlag=*/0) ||
                !variable.GetTreeItem())
                Fail("adding a variable");
            adds.push_back(ThreadSeconds() - start);
            std::unique_ptr<NxLumenItem> removed;
            database.RemoveItem(removed, variable.GetId(), numeric, app.GetStrategyDoc(), /*treeFlag=*/1,
                                NxScopeStrategy, -1);
        }
        app.GetStrategyDoc()->SetStrategyTree(nullptr);
    }
    std::sort(adds.begin(), adds.end());
    const double medianAdd = adds[adds.size() / 2];

    // The deletes from the folder of 20,000, then from a folder of 5,000 (the others taken out of
    // the database meanwhile): the baseline's removeRow is itself linear in the rows, so the
    // growth from one size to the other is judged on ours alone.
    PairedRuns deletes, smallDeletes;
    for (int round = 0; round < kDeleteRounds; ++round) {
        const double tree = TreeDeletes(app, kVariables);
        deletes.Add(tree, BaselineDeletes(icons, kVariables));
    }
    {
        std::vector<std::unique_ptr<NxLumenItem>> taken = TakeVariablesFrom(database, kSmallFolder);
        for (int round = 0; round < kDeleteRounds; ++round) {
            const double tree = TreeDeletes(app, kSmallFolder);
            smallDeletes.Add(tree, BaselineDeletes(icons, kSmallFolder));
        }
        for (const auto& item : taken)
            Store(database, *item);
    }

    std::printf(
        "StrategyTreeBench: %d nodes (the baseline %d), medians of %d fills and %d rounds of %d deletes\n",
        treeNodes, baselineNodes, kRuns, kDeleteRounds, kDeletes);
    std::printf("  fill                    %8.1f ms, QStandardItemModel %.1f ms\n", fills.Ours() * 1e3,
                fills.Baseline() * 1e3);
    std::printf("  add one variable        %8.3f ms median, %.3f ms worst\n", medianAdd * 1e3,
                adds.back() * 1e3);
    std::printf("  delete %d of %d        %8.1f ms, QStandardItemModel %.1f ms\n", kDeletes, kVariables,
                deletes.Ours() * 1e3, deletes.Baseline() * 1e3);
    std::printf("  delete %d of %d         %8.1f ms, QStandardItemModel %.1f ms\n", kDeletes, kSmallFolder,
                smallDeletes.Ours() * 1e3, smallDeletes.Baseline() * 1e3);
    BenchVerdict verdict;
    verdict.AtMost("fill / QStandardItemModel (median of the paired ratios)", fills.Ratio(), 1.0);
    verdict.AtMost("fill, ms", fills.Ours() * 1e3, kLimitSeconds * 1e3);
    verdict.AtMost("add one variable, ms (median)", medianAdd * 1e3, kAddLimitSeconds * 1e3);
    verdict.AtMost("deletes / QStandardItemModel (median of the paired ratios)", deletes.Ratio(),
                   kDeleteRatioGoal);
    verdict.AtMost("one delete, ms", deletes.Ours() / kDeletes * 1e3, kAddLimitSeconds * 1e3);
    verdict.AtMost("deletes from 20,000 / from 5,000, ours (medians)", deletes.Ours() / smallDeletes.Ours(),
                   kDeleteGrowthGoal);
    return verdict.ExitCode();
}
