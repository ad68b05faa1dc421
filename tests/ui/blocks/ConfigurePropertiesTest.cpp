// Configure Properties on the records of the program, a strategy, a chart and a subroutine:
// captions and boxes by kind, size fields on the grid, choosers behind swatches and labels, the
// Justify menu, Reset All, and where "Also Apply To" sends the result.

#include "charts/CChartDoc.h"
#include "charts/NxChart.h"
#include "core/NxCommandIds.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "platform/docview/NxDocTemplate.h"
#include "strategy/CStrategyDoc.h"
#include "ui/blocks/NxDlgConfigureDefaults.h"
#include "ui/blocks/NxPropertySwatch.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/controls/NxBalloon.h"
#include "ui/flowchart/QtChartUiHooks.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <map>

namespace {

const NxTypeMask kCharts(0, 0x100, 0, 0, 0);

// The real dialog with choosers that answer from the test.
class ChooserHooks : public QtChartUiHooks {
public:
    // Logs the colour passed in, in decimal, before looking at answer, so a cancelled chooser
    // still counts in chosen. With answer 0 neither color nor custom is touched. Otherwise the
    // first custom slot gets the new colour too, which lets a test see whether the dialog hands
    // the custom colours back to the app.
    int ChooseColor(uint32_t& color, std::array<uint32_t, 16>& custom) override {
        chosen.push_back("color " + std::to_string(color));
        if (!answer)
            return 0;
        color = nextColor;
        custom[0] = nextColor;
        return 1;
    }
    // The log entry holds the face name as it was on entry, so it has to be written before the
    // name is replaced. Only the face and the colour change; the other font fields keep their
    // values.
    int ChooseFont(NxLogFont& font, uint32_t& color) override {
        chosen.push_back(std::string("font ") + font.lfFaceName);
        if (!answer)
            return 0;
        std::strcpy(font.lfFaceName, "Courier New");
        color = nextColor;
        return 1;
    }
    std::vector<std::string> chosen;
    // Zero makes both choosers act as if cancelled.
    int answer = 1;
    uint32_t nextColor = 0x0000FF;
};

// A chart document that records what happens to it instead of touching files.
class RecordingChart : public CChartDoc {
public:
    // The log is held by reference and belongs to the OpeningStrategy, so opens, saves and closes
    // of different charts end up in one ordered list. The log must outlive the chart.
    RecordingChart(int id, std::vector<std::string>& log) : CChartDoc(id), m_log(log) {}
    // Reports success without calling the base class, so a save shows up only as a log entry.
    int OnSaveDocument(const NxFileName&) override {
        m_log.push_back("save " + std::to_string(GetFlowchartId()));
        return 1;
    }
    // Does not call the base class or give up the object: whoever created the chart still owns it,
    // and a test can read its defaults after the close.
    void OnCloseDocument() override { m_log.push_back("close " + std::to_string(GetFlowchartId())); }

private:
    std::vector<std::string>& m_log;
};

// Builds a RecordingChart for each chart it is asked to open and keeps it to the end of the test.
// The index in opened is the order of opening, not the chart id, and opening the same id twice
// would give two entries.
class OpeningStrategy : public CStrategyDoc {
public:
    CChartDoc* OpenChartById(int chartId, int) override {
        log.push_back("open " + std::to_string(chartId));
        opened.push_back(std::make_unique<RecordingChart>(chartId, log));
        // The caller gets a plain pointer while opened keeps ownership. The pointer stays valid
        // when the vector grows, because only the unique_ptr moves, not the chart.
        return opened.back().get();
    }
    // Declared before opened so that it is destroyed after the charts that hold a reference to it.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<RecordingChart>> opened;
};

// Lets a test decide what the program reports as open: the strategy through a flag, the charts
// through a map.
class PropertiesApp : public NxLumenApp {
public:
    // The strategy object exists either way; with the flag off it is merely not reported. It is
    // mutable because this const getter returns a non-const pointer.
    CStrategyDoc* GetStrategyDoc() const override { return m_bStrategyOpen ? &m_Strategy : nullptr; }
    // Null means that the chart is not open. In the All Charts test that is the answer for charts
    // 1 and 3, which then go through OpenChartById, while chart 2 is found here.
    CChartDoc* FindChartDoc(int chartId) const override {
        auto found = m_Open.find(chartId);
        return found == m_Open.end() ? nullptr : found->second.get();
    }
    bool m_bStrategyOpen = true;
    mutable OpeningStrategy m_Strategy;
    // Declared after m_Strategy, so these charts are destroyed before the strategy's log they
    // write to.
    std::map<int, std::unique_ptr<RecordingChart>> m_Open;
};

// Joins the pieces: SetUp installs the recording choosers and an empty strategy list, StoreChart
// fills that list, and Edit runs the modal dialog on a record. Tests then read the record, the
// hooks and the strategy's log.
class ConfigurePropertiesTest : public BasicDialogTest<PropertiesApp> {
protected:
    void SetUp() override {
        BasicDialogTest::SetUp();
        m_hooks = &m_app.GetUiHooks().SetCharts(std::make_unique<ChooserHooks>());
        // StoreChart adds its charts under this same scope and id, so the list has to be installed
        // first.
        m_app.GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    }
    // The chart always goes into the strategy's list. With open set, a document is also put into
    // m_Open, sharing the strategy's log, so FindChartDoc finds it.
    void StoreChart(int id, bool open) {
        NxChart chart;
        chart.SetName("Chart" + std::to_string(id));
        chart.SetId(id);
        m_app.GetDataDude().AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0);
        if (open)
            m_app.m_Open[id] = std::make_unique<RecordingChart>(id, m_app.m_Strategy.log);
    }
    // Runs EditDefaults on the record with the steps in the dialog, then OK (unless the steps
    // closed it).
    int Edit(NxLumenDefaults& record, std::function<void(NxDlgConfigureDefaults&)> steps) {
        // Has to be set up before EditDefaults, which does not return until the dialog has closed.
        // The steps are captured by value, so the handler keeps its own copy.
        WhenModal([steps](QWidget* modal) {
            auto& dialog = *dynamic_cast<NxDlgConfigureDefaults*>(modal);
            steps(dialog);
            if (dialog.isVisible())
                QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
        });
        // The tests expect 1 after OK and 0 after Cancel.
        return record.EditDefaults();
    }
    static void Type(QWidget& dialog, int id, const char* text) {
        auto* edit = Control<QLineEdit>(dialog, id);
        edit->setText(text);
    }
    static void Check(QWidget& dialog, int id) { Control<QCheckBox>(dialog, id)->setChecked(true); }
    static void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(widget, button, {}, widget->rect().center());
    }

    // Not owned: the app's UI hooks hold the object. Null until SetUp has run.
    ChooserHooks* m_hooks = nullptr;
};

// One case: the kind of record, whether a strategy is open, the caption expected, and which "Also
// Apply To" boxes should be enabled. In the rows below a program or strategy record never offers
// its own owner, and the strategy and chart boxes need an open strategy.
struct KindRow {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    int kind;
    bool strategyOpen;
    const char* caption;
    bool programWide, strategy, allCharts;
};

class PropertiesKinds : public ConfigurePropertiesTest, public ::testing::WithParamInterface<KindRow> {};

TEST_P(PropertiesKinds, CaptionAndBoxesFollowTheKind) {
    const KindRow& row = GetParam();
    // Set before the dialog is built, so that it comes up under the row's condition.
    m_app.m_bStrategyOpen = row.strategyOpen;
    NxLumenDefaults record(row.kind);
    NxDlgConfigureDefaults dialog(nullptr, record);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), row.caption);
    EXPECT_EQ(Control(dialog, NxDlgConfigureDefaults::kProgramWideId)->isEnabled(), row.programWide);
    EXPECT_EQ(Control(dialog, NxDlgConfigureDefaults::kStrategyId)->isEnabled(), row.strategy);
    EXPECT_EQ(Control(dialog, NxDlgConfigureDefaults::kAllChartsId)->isEnabled(), row.allCharts);
    EXPECT_FALSE(Control(dialog, NxDlgConfigureDefaults::kAllSubsId)->isVisible());
    EXPECT_EQ(Control<QCheckBox>(dialog, NxDlgConfigureDefaults::kProgramWideId)->text(), "Zel Control");
    // One kind is enough for the picture; writing it for each row would reuse the same snapshot
    // name.
    if (row.kind == NxLumenDefaults::chart)
        WriteSnapshot(&dialog, "NxDlgConfigureDefaults");
    dialog.reject();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PropertiesKinds,
    ::testing::Values(
        KindRow{"programWithoutStrategy", 0, false, "Configure Zel Control Default Properties", false, false,
                false},
        KindRow{"programWithStrategy", 0, true, "Configure Zel Control Default Properties", false, true,
                true},
        KindRow{"strategy", 1, true, "Configure Strategy Properties", true, false, true},
        KindRow{"chart", 2, true, "Configure Chart Properties", true, true, true},
        KindRow{"subroutineWithoutStrategy", 3, false, "Configure Subroutine Properties", true, false, false},
        KindRow{"subroutineWithStrategy", 3, true, "Configure Subroutine Properties", true, true, true}),
    [](const ::testing::TestParamInfo<KindRow>& info) { return info.param.name; });

// The grid step is 16 and values are rounded down: 100 becomes 96 and 31 becomes 16, while 2048 is
// a multiple and also the highest width allowed. 47 is one below the lowest width, so it is
// refused rather than rounded.
TEST_F(ConfigurePropertiesTest, SizesGoDownToTheGridAndOutOfRangeIsRefused) {
    NxLumenDefaults record(NxLumenDefaults::chart);
    EXPECT_EQ(Edit(record,
                   [](NxDlgConfigureDefaults& dialog) {
                       Type(dialog, NxDlgConfigureDefaults::kActionWidthId, "47");
                       // This OK is refused and leaves the dialog open with the focus in the bad
                       // field. The steps then correct the value, and the OK that Edit clicks
                       // afterwards goes through.
                       QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
                       EXPECT_TRUE(dialog.isVisible());
                       EXPECT_EQ(GetBalloonMessage(), "Please enter an integer between 48 and 2048.");
                       EXPECT_EQ(dialog.focusWidget(), Control(dialog, NxDlgConfigureDefaults::kActionWidthId));
                       Type(dialog, NxDlgConfigureDefaults::kActionWidthId, "100");
                       Type(dialog, NxDlgConfigureDefaults::kConditionWidthId, "2048");
                       Type(dialog, NxDlgConfigureDefaults::kTextHeightId, "31");
                   }),
              1);
    // Only the width was typed; the height of 48 is the default.
    EXPECT_EQ(record.m_szActionBlock, (NxSize{96, 48}));
    EXPECT_EQ(record.m_szConditionBlock.cx, 2048);
    // 31 was accepted, so the lower limit of 48 for the action width does not hold for the text
    // height.
    EXPECT_EQ(record.m_szText.cy, 16);
}

// Both a typed size and a chosen colour must stay in the dialog until OK. The chooser does answer
// with 0x0000FF here, yet the record's colour is still 0 afterwards.
TEST_F(ConfigurePropertiesTest, CancelLeavesTheRecordAsItWas) {
    NxLumenDefaults record(NxLumenDefaults::chart);
    EXPECT_EQ(Edit(record,
                   [](NxDlgConfigureDefaults& dialog) {
                       Type(dialog, NxDlgConfigureDefaults::kActionWidthId, "200");
                       Click(dialog.findChild<QLabel*>("trueLabel"));
                       // Hides the dialog, so Edit does not click OK after the steps.
                       dialog.reject();
                   }),
              0);
    EXPECT_EQ(record.m_szActionBlock.cx, 96);
    EXPECT_EQ(record.m_crefTrueConnection, 0u);
}

TEST_F(ConfigurePropertiesTest, LabelsAndSwatchesOpenTheirChoosers) {
    NxLumenDefaults record(NxLumenDefaults::chart);
    Edit(record, [this](NxDlgConfigureDefaults& dialog) {
        Click(dialog.findChild<QLabel*>("trueLabel"));
        EXPECT_EQ(m_hooks->chosen, std::vector<std::string>{"color 0"});
        // Checked while the dialog is still open: the custom colours reach the app as soon as the
        // chooser returns, without waiting for OK.
        EXPECT_EQ(m_app.GetCustomColors()[0], 0x0000FFu) << "custom colours kept";
        // A second colour, so that the checks at the end can tell the connection's colour from the
        // action block's.
        m_hooks->nextColor = 0x00FF00;
        Click(Control(dialog, NxDlgConfigureDefaults::kActionColorId));
        Click(Control(dialog, NxDlgConfigureDefaults::kActionFontId));
        EXPECT_EQ(m_hooks->chosen.back(), "font Arial");
        auto* sample = Control<NxPropertySwatch>(dialog, NxDlgConfigureDefaults::kActionFontId);
        EXPECT_EQ(sample->GetFill(), 0x00FF00u) << "the font sample stands on the new fill";
        // Cancel in a chooser changes nothing; a label without a swatch opens nothing.
        m_hooks->answer = 0;
        Click(Control(dialog, NxDlgConfigureDefaults::kBackgroundId));
        Click(dialog.findChild<QLabel*>("gridColorLabel"));
        // Four entries: the True label, the action colour, the action font and the cancelled
        // background. The grid label adds none.
        EXPECT_EQ(m_hooks->chosen.size(), 4u);
    });
    EXPECT_EQ(record.m_crefTrueConnection, 0x0000FFu);
    EXPECT_EQ(record.m_crefActionBlock, 0x00FF00u);
    EXPECT_STREQ(record.m_fontActionBlock.lfFaceName, "Courier New");
    EXPECT_EQ(record.m_crefActionBlockFont, 0x00FF00u);
    // Still the value from before, since its chooser was cancelled.
    EXPECT_EQ(record.m_crefFlowchartBackground, 0xFFFFFFu);
}

TEST_F(ConfigurePropertiesTest, RightClickOnAFontSwatchOpensOnlyJustify) {
    NxLumenDefaults record(NxLumenDefaults::chart);
    Edit(record, [](NxDlgConfigureDefaults& dialog) {
        auto* sample = Control<NxPropertySwatch>(dialog, NxDlgConfigureDefaults::kTextFontId);
        EXPECT_EQ(sample->GetSampleText(), "Arial - 10 point");
        EXPECT_EQ(sample->GetJustification(), 0);
        Click(Control(dialog, NxDlgConfigureDefaults::kGridColorId), Qt::RightButton);
        EXPECT_EQ(dialog.GetJustifyMenu(), nullptr) << "a colour swatch has no menu";
        // Queued before the right click because the click does not come back until the menu has
        // closed; the timer fires while the menu is up. A failed ASSERT leaves only this lambda,
        // not the test.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            const QList<QAction*> actions = menu->actions();
            ASSERT_EQ(actions.size(), 3);
            EXPECT_EQ(actions[0]->text(), "&Left");
            EXPECT_TRUE(actions[0]->isChecked());
            EXPECT_EQ(actions[2]->data().toInt(), NxDlgConfigureDefaults::kJustifyRight);
            actions[2]->trigger();
            // Triggering an action from code does not close the menu, so it is closed here to let
            // the click return.
            menu->close();
        });
        Click(sample, Qt::RightButton);
        // The swatch shows the new value at once; the record gets it with OK, as checked after
        // Edit.
        EXPECT_EQ(sample->GetJustification(), 2);
        WriteSnapshot(&dialog, "NxDlgConfigureDefaultsRightText");
    });
    EXPECT_EQ(record.m_TextJustification, 2);
}

// The starting values differ from the factory ones, so each check can fail: 160 x 64 has to return
// to 96 x 48 and the hidden grid to visible. The kind must survive, since it tells whose record
// this is.
TEST_F(ConfigurePropertiesTest, ResetAllRestoresFactoryValuesAndKeepsTheKind) {
    NxLumenDefaults record(NxLumenDefaults::chart);
    record.m_szActionBlock = {160, 64};
    record.m_crefGrid = 0x123456;
    record.m_bDisplayGrid = 0;
    Edit(record, [](NxDlgConfigureDefaults& dialog) {
        EXPECT_EQ(GetControlText(Control(dialog, NxDlgConfigureDefaults::kActionWidthId)), "160");
        QTest::mouseClick(Control<QPushButton>(dialog, NxDlgConfigureDefaults::kResetAllId), Qt::LeftButton);
        // The boxes show the factory values right after the click, before OK is pressed.
        EXPECT_EQ(GetControlText(Control(dialog, NxDlgConfigureDefaults::kActionWidthId)), "96");
        EXPECT_TRUE(Control<QCheckBox>(dialog, NxDlgConfigureDefaults::kDisplayGridId)->isChecked());
    });
    EXPECT_EQ(record.m_DefaultsKind, NxLumenDefaults::chart);
    EXPECT_EQ(record.m_szActionBlock, (NxSize{96, 48}));
    EXPECT_EQ(record.m_crefGrid, 0u);
}

TEST_F(ConfigurePropertiesTest, ProgramRecordIsWrittenToTheSettings) {
    m_app.GetDefaults().m_DefaultsKind = NxLumenDefaults::application;
    Edit(m_app.GetDefaults(),
         [](NxDlgConfigureDefaults& dialog) { Type(dialog, NxDlgConfigureDefaults::kScriptWidthId, "130"); });
    // A fresh record, so the width has to come from the settings. 130 was typed and 128 stored,
    // the next lower multiple of 16.
    NxLumenDefaults read(NxLumenDefaults::application);
    EXPECT_EQ(read.ReadFromRegistry(settings()), 1);
    EXPECT_EQ(read.m_szScriptBlock.cx, 128);
}

TEST_F(ConfigurePropertiesTest, AlsoApplyToProgramAndStrategyMarksTheStrategyModified) {
    NxLumenDefaults record(NxLumenDefaults::chart);
    // Cleared first, so that a set flag afterwards comes from the edit.
    m_app.m_Strategy.SetModifiedFlag(0);
    Edit(record, [](NxDlgConfigureDefaults& dialog) {
        Type(dialog, NxDlgConfigureDefaults::kContinueHeightId, "80");
        Check(dialog, NxDlgConfigureDefaults::kProgramWideId);
        Check(dialog, NxDlgConfigureDefaults::kStrategyId);
    });
    // 80 is already a multiple of 16 and arrives unchanged.
    EXPECT_EQ(m_app.GetDefaults().m_szContinueBlock.cy, 80);
    EXPECT_NE(m_app.GetDefaults().m_DefaultsKind, NxLumenDefaults::chart) << "each owner keeps its kind";
    EXPECT_EQ(m_app.m_Strategy.GetDefaults().m_szContinueBlock.cy, 80);
    EXPECT_EQ(m_app.m_Strategy.GetDefaults().m_DefaultsKind, NxLumenDefaults::strategy);
    EXPECT_TRUE(m_app.m_Strategy.IsModified());
    // The program's record must also have been written to the settings, not just changed in
    // memory.
    NxLumenDefaults read(NxLumenDefaults::application);
    EXPECT_EQ(read.ReadFromRegistry(settings()), 1);
}

// OK marks the strategy modified even though no value was changed; Cancel leaves the flag clear.
// Each run of the command needs its own WhenModal set up beforehand.
TEST_F(ConfigurePropertiesTest, StrategyPropertiesCommandMarksTheStrategyModified) {
    m_app.m_Strategy.SetModifiedFlag(0);
    WhenModal([](QWidget* modal) { QTest::mouseClick(Control<QPushButton>(*modal, IDOK), Qt::LeftButton); });
    m_app.RouteCommand(NxCommandId::kStrategyProperties);
    EXPECT_TRUE(m_app.m_Strategy.IsModified());
    m_app.m_Strategy.SetModifiedFlag(0);
    WhenModal(
        [](QWidget* modal) { QTest::mouseClick(Control<QPushButton>(*modal, IDCANCEL), Qt::LeftButton); });
    m_app.RouteCommand(NxCommandId::kStrategyProperties);
    EXPECT_FALSE(m_app.m_Strategy.IsModified());
}

// Charts 1 and 3 are closed, so each is opened, changed, saved and closed before the next one's
// turn. Chart 2 is open and is changed in place: it gets no log entry and is left modified for the
// user to save.
TEST_F(ConfigurePropertiesTest, AllChartsOpensSavesAndClosesClosedChartsAndChangesOpenOnes) {
    StoreChart(1, false);
    StoreChart(2, true);
    StoreChart(3, false);
    NxLumenDefaults record(NxLumenDefaults::chart);
    Edit(record, [](NxDlgConfigureDefaults& dialog) {
        Control<QCheckBox>(dialog, NxDlgConfigureDefaults::kDisplayGridId)->setChecked(false);
        Check(dialog, NxDlgConfigureDefaults::kAllChartsId);
    });
    EXPECT_EQ(m_app.m_Strategy.log,
              (std::vector<std::string>{"open 1", "save 1", "close 1", "open 3", "save 3", "close 3"}))
        << "the open chart stays open, unsaved";
    RecordingChart& open = *m_app.m_Open[2];
    EXPECT_TRUE(open.IsModified());
    EXPECT_EQ(open.GetDefaults().m_bDisplayGrid, 0);
    // The grid the chart draws with has to follow as well, not only the stored defaults.
    EXPECT_EQ(open.GetGrid().IsVisible(), 0);
    EXPECT_EQ(open.GetDefaults().m_DefaultsKind, NxLumenDefaults::chart);
    // The first chart opened is chart 1. It can still be read after its close because the strategy
    // keeps it.
    EXPECT_EQ(m_app.m_Strategy.opened[0]->GetDefaults().m_bDisplayGrid, 0);
}

TEST_F(ConfigurePropertiesTest, AllChartsOverTwoHundredClosedChartsIsTimed) {
    for (int id = 1; id <= 200; ++id)
        StoreChart(id, false);
    NxLumenDefaults record(NxLumenDefaults::chart);
    QElapsedTimer timer;
    Edit(record, [&timer](NxDlgConfigureDefaults& dialog) {
        Check(dialog, NxDlgConfigureDefaults::kAllChartsId);
        // Started as the last step, so the time covers the OK click and the work on the charts but
        // not building the dialog.
        timer.start();
    });
    // Only reported: the machine's speed decides nothing here.
    std::printf("All charts over 200 closed charts: %lld ms\n", static_cast<long long>(timer.elapsed()));
    // None of the charts is in m_Open, so each one has to be opened exactly once.
    EXPECT_EQ(m_app.m_Strategy.opened.size(), 200u);
}

} // namespace
