// The colours of watch values, answered by the list model (Qt::ForegroundRole) from the state a
// value says and the row's kind: a digital point's ON and OFF, a chart's portion rows.

#include "core/NxTypeMaskWords.h"
#include "ui/watch/NxWatchListModel.h"
#include "ui/watch/NxWatchRows.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

namespace words = NxTypeMaskWords;
using State = NxWatchValueState;
using Model = NxWatchListModel;

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kMagenta(255, 0, 255);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kPlain; // invalid: drawn in the list's own colour

const NxTypeMask kDigital(words::kSimpleDigitalInput, 0, 0, 0, 0);
const NxTypeMask kAnalog(0, words::kAnalogInput, 0, 0, 0);
const NxTypeMask kChart(0, words::kChart, 0, 0, 0);

struct ColourCase {
    const char* name;
    NxTypeMask mask;
    bool chartItself; // the chart's own row, not one of its portion rows
    uint32_t watchMask;
    int column;
    State state;
    QColor colour;
};

const ColourCase kColourCases[] = {
    {"digitalOn", kDigital, false, 1, Model::ivalColumn, State::kOn, kGreen},
    {"digitalOff", kDigital, false, 1, Model::ivalColumn, State::kOff, kRed},
    {"digitalExternalOn", kDigital, false, 1, Model::xvalColumn, State::kOn, kGreen},
    {"digitalCount", kDigital, false, 8, Model::ivalColumn, State::kPlain, kPlain},
    {"digitalName", kDigital, false, 1, Model::nameColumn, State::kPlain, kPlain},
    {"analogExternal", kAnalog, false, 1, Model::xvalColumn, State::kPlain, kPlain},
    {"chartRunning", kChart, false, 1, Model::ivalColumn, State::kRunning, kGreen},
    {"chartSuspended", kChart, false, 1, Model::ivalColumn, State::kSuspended, kMagenta},
    {"chartPending", kChart, false, 1, Model::ivalColumn, State::kPending, kBlue},
    {"chartStopped", kChart, false, 1, Model::ivalColumn, State::kStopped, kRed},
    {"chartStatusNotYetRead", kChart, false, 1, Model::ivalColumn, State::kPlain, kRed},
    {"stepOn", kChart, false, 2, Model::ivalColumn, State::kStepOn, kBlue},
    {"stepAuto", kChart, false, 2, Model::ivalColumn, State::kStepAuto, kMagenta},
    {"stepOff", kChart, false, 2, Model::ivalColumn, State::kStepOff, kRed},
    {"breakOn", kChart, false, 4, Model::ivalColumn, State::kBreakOn, kBlue},
    {"breakOff", kChart, false, 4, Model::ivalColumn, State::kBreakOff, kRed},
    {"pausedAt", kChart, false, 8, Model::ivalColumn, State::kPlain, kBlack},
    {"chartExternal", kChart, false, 1, Model::xvalColumn, State::kRunning, kPlain},
    {"chartOwnRow", kChart, true, 1, Model::ivalColumn, State::kRunning, kPlain},
};

class WatchValueColour : public testing::TestWithParam<ColourCase> {};

TEST_P(WatchValueColour, FollowsTheStateTheValueSays) {
    const ColourCase& c = GetParam();
    NxWatchItem item;
    item.m_TypeMask = c.mask;
    item.m_bIsLumenItem = c.chartItself ? 1 : 0;
    item.m_uWatchMask = c.watchMask;
    Model model;
    model.InsertRow(0, &item, NxWatchRowTexts{"Row", "Kind", "", ""});
    model.SetCell(0, c.column, QStringLiteral("value"), /*trimmed=*/true, c.state);
    const QVariant colour = model.data(model.index(0, c.column), Qt::ForegroundRole);
    EXPECT_EQ(colour.isValid() ? colour.value<QColor>() : QColor(), c.colour);
}

INSTANTIATE_TEST_SUITE_P(Cells, WatchValueColour, testing::ValuesIn(kColourCases),
                         [](const testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

// A value that says something else with the same text is repainted in its new colour; a row
// rebuilt from its texts says nothing until it is read again.
TEST(WatchValueColourChanges, FollowTheCellsStateNotItsText) {
    NxWatchItem item;
    item.m_TypeMask = kDigital;
    Model model;
    model.InsertRow(0, &item, NxWatchRowTexts{"Row", "Kind", "", ""});
    const QModelIndex ival = model.index(0, Model::ivalColumn);
    EXPECT_TRUE(model.SetCell(0, Model::ivalColumn, QStringLiteral("ON"), true, State::kOn));
    EXPECT_FALSE(model.SetCell(0, Model::ivalColumn, QStringLiteral("ON"), true, State::kOn));
    EXPECT_EQ(model.data(ival, Qt::ForegroundRole).value<QColor>(), kGreen);
    model.SetRowTexts(0, NxWatchRowTexts{"Row", "Kind", "ON", ""});
    EXPECT_FALSE(model.data(ival, Qt::ForegroundRole).isValid());
}

} // namespace
