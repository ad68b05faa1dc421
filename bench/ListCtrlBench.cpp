// The report-style list control with 100,000 rows of two columns: filled row by row (text, the
// second column's text and its edit mode), then scrolled a page at a time through 40 pages,
// each page painted. Baseline in the same run: a bare QTreeWidget filled with the same texts,
// one item a row, and scrolled and painted alike. Times are the median of 5 passes of each, in
// the processor time of the thread; goal: the fill and the scrolling each at most 1.5 times the
// baseline's. Exits non-zero when a goal is missed or a list holds another row
// count.
//
//   ListCtrlBench

#include "BenchFigures.h"
#include "ui/controls/NxListCtrl.h"

#include <QApplication>
#include <QScrollBar>
#include <QTreeWidget>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kPages = 40;
constexpr int kPasses = 5;
constexpr double kFillGoal = 1.5;
constexpr double kScrollGoal = 1.5;

struct Pass {
    double fillMs = 0;
    double scrollMs = 0;
};

template <class List> double ScrollPages(List& list) {
    const double start = ThreadSeconds();
    for (int page = 0; page < kPages; ++page) {
        list.verticalScrollBar()->setValue(page * (kRows / kPages));
        list.viewport()->repaint();
    }
    return (ThreadSeconds() - start) * 1000.0;
}

bool PassOfOurs(Pass& pass) {
    NxListCtrl list;
    list.resize(400, 600);
    list.InsertColumn(0, QStringLiteral("Index"), Qt::AlignLeft, 80);
    list.InsertColumn(1, QStringLiteral("Value"), Qt::AlignRight, 200);
    list.show();
    QCoreApplication::processEvents();
    const double start = ThreadSeconds();
    for (int row = 0; row < kRows; ++row) {
        list.AddItem(QString::number(row));
        list.SetItemText(row, 1, QString::number(row * 3));
        list.SetCellEditMode(row, 1, 1);
    }
    QCoreApplication::processEvents();
    pass.fillMs = (ThreadSeconds() - start) * 1000.0;
    pass.scrollMs = ScrollPages(list);
    return list.GetItemCount() == kRows;
}

bool PassOfBaseline(Pass& pass) {
    QTreeWidget list;
    list.resize(400, 600);
    list.setRootIsDecorated(false);
    list.setUniformRowHeights(true);
    list.setHeaderLabels({QStringLiteral("Index"), QStringLiteral("Value")});
    list.setColumnWidth(0, 80);
    list.show();
    QCoreApplication::processEvents();
    const double start = ThreadSeconds();
    for (int row = 0; row < kRows; ++row) {
        auto* item = new QTreeWidgetItem(&list, {QString::number(row), QString::number(row * 3)});
        item->setTextAlignment(1, Qt::AlignRight);
    }
    QCoreApplication::processEvents();
    pass.fillMs = (ThreadSeconds() - start) * 1000.0;
    pass.scrollMs = ScrollPages(list);
    return list.topLevelItemCount() == kRows;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);

    std::vector<double> fill, scroll, bareFill, bareScroll;
    for (int run = 0; run < kPasses; ++run) {
        Pass ours, bare;
        if (!PassOfOurs(ours) || !PassOfBaseline(bare)) {
            std::fprintf(stderr, "ListCtrlBench: a list holds another row count\n");
            return 2;
        }
        fill.push_back(ours.fillMs);
        scroll.push_back(ours.scrollMs);
        bareFill.push_back(bare.fillMs);
        bareScroll.push_back(bare.scrollMs);
    }
    const double fillRatio = PairedRatio(fill, bareFill);
    const double scrollRatio = PairedRatio(scroll, bareScroll);
    std::printf("list control of %d rows: fill %.1f ms, %d painted pages %.1f ms\n", kRows, Median(fill),
                kPages, Median(scroll));
    std::printf("bare QTreeWidget: fill %.1f ms, %d painted pages %.1f ms\n", Median(bareFill), kPages,
                Median(bareScroll));
    std::printf("ratios: fill %.2f (goal <= %.1f), scrolling %.2f (goal <= %.1f)\n", fillRatio, kFillGoal,
                scrollRatio, kScrollGoal);
    return fillRatio <= kFillGoal && scrollRatio <= kScrollGoal ? 0 : 1;
}
