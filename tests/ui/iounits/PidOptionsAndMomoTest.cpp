// "PID Loop Control Options" (NxDlgPidControlOptions) and "Configure MOMO" (NxDlgConfigureMOMO),
// offscreen, opened directly and through the program's strategy hooks.

#include "ui/variables/UnitDialogTestSupport.h"

#include "io/NxDigitalIoUnit.h"
#include "ui/controls/NxUpDownControl.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/iounits/NxDlgConfigureMOMO.h"
#include "ui/iounits/NxDlgPidControlOptions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace unit_dialog_test;

namespace {

using Options = NxDlgPidControlOptions;
using Momo = NxDlgConfigureMOMO;

// ---- PID loop control options ----

class PidControlOptionsTest : public UnitDialogTest {
protected:
    // The checked button of each pair, in the order auto output, manual output, output track,
    // setpoint track, reset.
    std::vector<int> CheckedIds(const QWidget& dialog) {
        // Each pair adds one entry, 0 if neither button is checked, so a blank pair fails the
        // comparison at its own place instead of shifting the entries after it.
        std::vector<int> checked;
        // The first element names std::pair because a list of bare braces gives the loop no type
        // to deduce; the later braces convert to that type.
        for (auto [first, second] : {std::pair{Options::kAutoOutputEnabledId, Options::kAutoOutputDisabledId},
                                     {Options::kManualOutputEnabledId, Options::kManualOutputDisabledId},
                                     {Options::kOutputTrackYesId, Options::kOutputTrackNoId},
                                     {Options::kSetpointTrackYesId, Options::kSetpointTrackNoId},
                                     {Options::kResetYesId, Options::kResetNoId}})
            checked.push_back(Control<QRadioButton>(dialog, first)->isChecked()    ? first
                              : Control<QRadioButton>(dialog, second)->isChecked() ? second
                                                                                   : 0);
        return checked;
    }
    // Sends a mouse click instead of setting the checked state directly, so a disabled button
    // ignores it. The online test relies on that.
    void Click(const QWidget& dialog, int id) {
        QTest::mouseClick(Control<QAbstractButton>(dialog, id), Qt::LeftButton);
    }
};

// In toManual, bit 0x20 enables manual output, 0x10 is output track, 0x08 is setpoint track and
// 0x80 means reset No, so a clear bit reads as Yes. In toAuto, bit 0x20 enables automatic output.
// For example 0x00A8 is 0x80 + 0x20 + 0x08: reset No, manual output enabled, setpoint track Yes
// and output track No.
TEST_F(PidControlOptionsTest, TheWordsShowAsTheirFiveSettings) {
    struct Case {
        const char* name;
        uint16_t toManual, toAuto;
        std::vector<int> checked;
    } cases[] = {
        {"untouched bits",
         0x0047,
         0x0000,
         {Options::kAutoOutputDisabledId, Options::kManualOutputDisabledId, Options::kOutputTrackNoId,
          Options::kSetpointTrackNoId, Options::kResetYesId}},
        {"new loop",
         0x00A8,
         0x00E0,
         {Options::kAutoOutputEnabledId, Options::kManualOutputEnabledId, Options::kOutputTrackNoId,
          Options::kSetpointTrackYesId, Options::kResetNoId}},
        {"all five",
         0x00B8,
         0x0020,
         {Options::kAutoOutputEnabledId, Options::kManualOutputEnabledId, Options::kOutputTrackYesId,
          Options::kSetpointTrackYesId, Options::kResetNoId}},
    };
    for (const Case& c : cases) {
        // The dialog writes through the pointers it is given, so each case works on its own
        // copies. OK without a change must return both words as they came, including bits that no
        // button shows, such as 0x47 in the first case.
        uint16_t toManual = c.toManual, toAuto = c.toAuto;
        Options dialog(&toManual, &toAuto, nullptr);
        ASSERT_TRUE(ShowActive(&dialog));
        EXPECT_EQ(CheckedIds(dialog), c.checked) << c.name;
        Click(dialog, NxLumenDialog::kOkId);
        EXPECT_EQ(toManual, c.toManual) << c.name;
        EXPECT_EQ(toAuto, c.toAuto) << c.name;
        if (std::string(c.name) == "new loop")
            WriteSnapshot(&dialog, "NxDlgPidControlOptions");
    }
}

// The starting words have all five setting bits clear and several other bits set, which must
// survive. Each click then sets one bit, for example output track Yes: 0x4247 + 0x10 = 0x4257.
// Automatic output is already disabled at the start, so clicking Disabled leaves both words alone.
TEST_F(PidControlOptionsTest, EachButtonChangesOnlyItsBit) {
    struct Case {
        int button;
        uint16_t toManual, toAuto;
    } cases[] = {
        {Options::kAutoOutputEnabledId, 0x4247, 0x10E0},   {Options::kAutoOutputDisabledId, 0x4247, 0x10C0},
        {Options::kManualOutputEnabledId, 0x4267, 0x10C0}, {Options::kOutputTrackYesId, 0x4257, 0x10C0},
        {Options::kSetpointTrackYesId, 0x424F, 0x10C0},    {Options::kResetNoId, 0x42C7, 0x10C0},
    };
    for (const Case& c : cases) {
        // The words and the dialog are made anew for each button, so no earlier click adds to the
        // result.
        uint16_t toManual = 0x4247, toAuto = 0x10C0;
        Options dialog(&toManual, &toAuto, nullptr);
        ASSERT_TRUE(ShowActive(&dialog));
        Click(dialog, c.button);
        Click(dialog, NxLumenDialog::kOkId);
        EXPECT_EQ(toManual, c.toManual) << c.button;
        EXPECT_EQ(toAuto, c.toAuto) << c.button;
    }
}

TEST_F(PidControlOptionsTest, DisabledAutomaticOutputClearsItsBitAndCancelWritesNothing) {
    uint16_t toManual = 0x00A8, toAuto = 0x00E0;
    {
        Options dialog(&toManual, &toAuto, nullptr);
        ASSERT_TRUE(ShowActive(&dialog));
        // With OK these two clicks would clear 0x20 in toAuto and 0x80 in toManual. Cancel must
        // drop both, which shows that the words are not written at the moment of the click.
        Click(dialog, Options::kAutoOutputDisabledId);
        Click(dialog, Options::kResetYesId);
        Click(dialog, NxLumenDialog::kCancelId);
    }
    EXPECT_EQ(toManual, 0x00A8);
    EXPECT_EQ(toAuto, 0x00E0);
    Options dialog(&toManual, &toAuto, nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    // Now the same click is confirmed: 0x00E0 without 0x20 is 0x00C0, and toManual stays whole
    // because automatic output has its bit in the other word.
    Click(dialog, Options::kAutoOutputDisabledId);
    Click(dialog, NxLumenDialog::kOkId);
    EXPECT_EQ(toAuto, 0x00C0);
    EXPECT_EQ(toManual, 0x00A8);
}

TEST_F(PidControlOptionsTest, OnlineTheButtonsAreLockedAndOkGivesTheWordsBack) {
    // The mode is set before the dialog is constructed, so the dialog meets it from the start.
    m_app.SetMode(NxAppCore::modeOnline);
    uint16_t toManual = 0x0047, toAuto = 0x00E0;
    Options dialog(&toManual, &toAuto, nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    for (int id : {Options::kAutoOutputEnabledId, Options::kAutoOutputDisabledId,
                   Options::kManualOutputEnabledId, Options::kManualOutputDisabledId,
                   Options::kOutputTrackYesId, Options::kOutputTrackNoId, Options::kSetpointTrackYesId,
                   Options::kSetpointTrackNoId, Options::kResetYesId, Options::kResetNoId}) {
        EXPECT_FALSE(Control<QRadioButton>(dialog, id)->isEnabled()) << id;
    }
    // If this click got through, OK would store 0x00C0 in toAuto. The button is disabled, so the
    // word stays 0x00E0, while OK itself still works and closes the dialog as accepted.
    Click(dialog, Options::kAutoOutputDisabledId);
    Click(dialog, NxLumenDialog::kOkId);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(toManual, 0x0047);
    EXPECT_EQ(toAuto, 0x00E0);
}

TEST_F(PidControlOptionsTest, TheProgramsHookRunsTheDialog) {
    QtStrategyUiHooks hooks;
    ASSERT_TRUE(hooks.Provides(StrategyUiOperation::RunPidControlOptionsDialog));
    uint16_t toManual = 0x00A8, toAuto = 0x00E0;
    // The callback is set up before the hook is called, because the hook returns after the modal
    // dialog has closed. The clicks in here, ending with OK, are what let the call finish.
    WhenModal([](QWidget* modal) {
        ASSERT_NE(dynamic_cast<Options*>(modal), nullptr);
        QTest::mouseClick(Control<QAbstractButton>(*modal, Options::kOutputTrackYesId), Qt::LeftButton);
        QTest::mouseClick(Control<QAbstractButton>(*modal, NxLumenDialog::kOkId), Qt::LeftButton);
    });
    EXPECT_EQ(hooks.RunPidControlOptionsDialog(toManual, toAuto), 1);
    // Output track Yes adds 0x10 to the caller's word: 0x00A8 becomes 0x00B8.
    EXPECT_EQ(toManual, 0x00B8);
    EXPECT_EQ(toAuto, 0x00E0);
}

// ---- Must-on/must-off grid ----

class MomoGridTest : public UnitDialogTest {
protected:
    static constexpr int kSmallUnitId = 2;

    // A digital unit (id 2) of the channels given: 'i' an input point, 'o' an output point,
    // '-' an empty channel; the points are named "P<channel>".
    void MakeUnit(const std::string& channels) {
        // The string's length sets the number of channels and a character's position is its
        // channel. "oi-o" gives four channels with points 100, 101 and 103, and none on channel 2.
        // A character other than 'o' and '-' makes an input.
        NxDigitalIoUnit unit;
        unit.SetName("D1");
        unit.SetId(kSmallUnitId);
        unit.SetTypeMask(NxTypeMask(0, 0, 0x1, 0, 0));
        unit.SetNumPts(static_cast<int>(channels.size()));
        unit.AllocateChannels(static_cast<int>(channels.size()), 1);
        for (size_t channel = 0; channel < channels.size(); ++channel) {
            if (channels[channel] == '-')
                continue;
            const NxTypeMask kind = W0(channels[channel] == 'o' ? 0x10000000u : 0x40000000u);
            NxDigitalPoint point;
            point.SetName("P" + std::to_string(channel));
            point.SetId(100 + static_cast<int>(channel));
            point.SetTypeMask(kind);
            // The link is made from both sides: the point carries its unit's id and channel, and
            // AttachPoint enters the point's id at that channel of the unit.
            point.SetOwningUnitId(kSmallUnitId);
            point.SetChannel(static_cast<int>(channel));
            Store(point);
            unit.AttachPoint(kind, point.GetId(), static_cast<int>(channel), -1);
        }
        // The unit is stored after the loop so that the stored unit includes its attached points;
        // the tests hand the dialog just the unit's id.
        Store(unit);
    }
    // The controls of a grid column have consecutive ids, so a row's control is the column's first
    // id plus the row, counted from 0.
    static QLineEdit* Value(const QWidget& dialog, int row) {
        return Control<QLineEdit>(dialog, Momo::kFirstValueId + row);
    }
    static NxUpDownControl* Spin(const QWidget& dialog, int row) {
        return Control<NxUpDownControl>(dialog, Momo::kFirstSpinId + row);
    }
    // The value texts of the first rows.
    static std::vector<std::string> Values(const QWidget& dialog, int rows) {
        std::vector<std::string> texts;
        for (int row = 0; row < rows; ++row)
            texts.push_back(Value(dialog, row)->text().toStdString());
        return texts;
    }
};

TEST_F(MomoGridTest, EightChannelsShowEightRowsAndOkClearsTheUpperBits) {
    MakeUnit("iiiiiiii");
    // The first word holds the must-on bits and the second the must-off bits, with bit n for
    // channel n. Bit 0 of the first gives On in row 0, bit 1 of the second gives Off in row 1, and
    // row 2 has neither and reads X.
    uint16_t masks[2] = {0xFF01, 0xF002};
    Momo dialog(masks, kSmallUnitId, /*everyChannel=*/1, nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    for (int row = 0; row < Momo::kRowCount; ++row) {
        // A child widget counts as visible once its window is shown, so this check needs
        // ShowActive first.
        EXPECT_EQ(Control<QLabel>(dialog, Momo::kFirstChannelId + row)->isVisible(), row < 8) << row;
        EXPECT_EQ(Spin(dialog, row)->isVisible(), row < 8) << row;
    }
    EXPECT_EQ(Control<QLabel>(dialog, Momo::kFirstChannelId + 7)->text(), "07");
    EXPECT_EQ(Control<QLineEdit>(dialog, Momo::kFirstNameId + 3)->text(), "P3");
    EXPECT_EQ(Values(dialog, 3), (std::vector<std::string>{"On", "Off", "X"}));
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    // OK builds the words from the eight channels that exist: 0xFF01 keeps 0x01 and 0xF002 keeps
    // 0x02.
    EXPECT_EQ(masks[0], 0x0001);
    EXPECT_EQ(masks[1], 0x0002);
}

TEST_F(MomoGridTest, TheWordsComeBackAsShownAndBothBitsBecomeMustOn) {
    struct Case {
        const char* name;
        uint16_t on, off;
        std::vector<std::string> shown;
        uint16_t onAfter, offAfter;
    } cases[] = {
        {"pattern", 0x0005, 0x0002, {"On", "Off", "On", "X"}, 0x0005, 0x0002},
        {"both bits", 0x0003, 0x0006, {"On", "On", "Off", "X"}, 0x0003, 0x0004},
    };
    MakeUnit("iioo");
    // In the second case channel 1 is set in both words, 0x0003 and 0x0006. It shows as On, and OK
    // drops it from the must-off word, which goes from 0x0006 to 0x0004.
    for (const Case& c : cases) {
        uint16_t masks[2] = {c.on, c.off};
        Momo dialog(masks, kSmallUnitId, /*everyChannel=*/1, nullptr);
        ASSERT_TRUE(ShowActive(&dialog));
        EXPECT_EQ(Values(dialog, 4), c.shown) << c.name;
        QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
        EXPECT_EQ(masks[0], c.onAfter) << c.name;
        EXPECT_EQ(masks[1], c.offAfter) << c.name;
    }
}

TEST_F(MomoGridTest, TheReactionSideSetsOnlyOutputsAndWritesZeroForTheRest) {
    MakeUnit("oi-o");
    // The must-on word names all four channels, but with everyChannel 0 the input on channel 1 and
    // the empty channel 2 are locked and blank. OK writes 0 for them, so 0x000F becomes 0x0009,
    // bits 0 and 3. The input's name still shows.
    uint16_t masks[2] = {0x000F, 0x0000};
    Momo dialog(masks, kSmallUnitId, /*everyChannel=*/0, nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    for (int row = 0; row < 4; ++row) {
        const bool active = row == 0 || row == 3;
        EXPECT_EQ(Spin(dialog, row)->isEnabled(), active) << row;
        EXPECT_EQ(Value(dialog, row)->isEnabled(), active) << row;
    }
    EXPECT_EQ(Control<QLineEdit>(dialog, Momo::kFirstNameId + 1)->text(), "P1");
    EXPECT_EQ(Values(dialog, 4), (std::vector<std::string>{"On", "", "", "On"}));
    WriteSnapshot(&dialog, "NxDlgConfigureMOMO");
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    EXPECT_EQ(masks[0], 0x0009);
    EXPECT_EQ(masks[1], 0x0000);
}

TEST_F(MomoGridTest, TheValueWrapsAndCancelKeepsTheWords) {
    MakeUnit("oo");
    uint16_t masks[2] = {0x0000, 0x0001};
    Momo dialog(masks, kSmallUnitId, /*everyChannel=*/1, nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    // Row 0 starts as Off and row 1 as X. A step up from Off wraps to X, and a step down from X
    // wraps to Off.
    Spin(dialog, 0)->Step(+1);
    EXPECT_EQ(Value(dialog, 0)->text(), "X");
    Spin(dialog, 1)->Step(-1);
    EXPECT_EQ(Value(dialog, 1)->text(), "Off");
    // The Up key in the value field steps the same way as the spin control, here from Off to X.
    QTest::keyClick(Value(dialog, 1), Qt::Key_Up);
    EXPECT_EQ(Value(dialog, 1)->text(), "X");
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kCancelId), Qt::LeftButton);
    // Row 0 now reads X, so OK would have cleared its must-off bit; after Cancel the bit is still
    // there.
    EXPECT_EQ(masks[0], 0x0000);
    EXPECT_EQ(masks[1], 0x0001);
}

TEST_F(MomoGridTest, TheProgramsHookPacksTheWords) {
    MakeUnit("oo");
    QtStrategyUiHooks hooks;
    ASSERT_TRUE(hooks.Provides(StrategyUiOperation::RunConfigureMomoDialog));
    // The hook takes both words in one value, must-on in the low 16 bits and must-off in the high
    // 16.
    uint32_t masks = 0x00010000; // channel 0 must be off
    WhenModal([](QWidget* modal) {
        ASSERT_NE(dynamic_cast<Momo*>(modal), nullptr);
        Control<NxUpDownControl>(*modal, Momo::kFirstSpinId + 1)->Step(+1); // X -> On
        QTest::mouseClick(Control<QAbstractButton>(*modal, NxLumenDialog::kOkId), Qt::LeftButton);
    });
    EXPECT_EQ(hooks.RunConfigureMomoDialog(masks, kSmallUnitId, /*eventSide=*/0), 1);
    // Channel 1 set to On adds 0x0002 to the low half, and channel 0 keeps its must-off bit in the
    // high half.
    EXPECT_EQ(masks, 0x00010002u);
}

} // namespace
