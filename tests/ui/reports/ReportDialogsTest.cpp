// The option dialogs of the reports and the flowchart page set-up: controls by id, the values
// they hand back, their refusals and what they remember.

#include "ui/controls/DialogTestSupport.h"

#include "application/NxPageSetup.h"
#include "platform/system/NxRegistryValues.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxUpDownControl.h"
#include "ui/reports/NxDlgPageSetupFlowchartPage.h"
#include "ui/reports/NxDlgPrintDatabase.h"
#include "ui/reports/NxDlgPrintIoPointMappings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Page = NxDlgPageSetupFlowchartPage;

// Adds two shortcuts to the shared dialog fixture, which also supplies the settings store that the
// last test reads and writes.
class ReportDialogsTest : public DialogTest {
protected:
    // The dialogs of this file share the button ids: 1 accepts and 2 cancels.
    void ClickOk(QWidget& dialog) { QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton); }
    // Replaces the whole text in one go, whether the field is enabled or not. The tests need this
    // to put bad values into the fields of the inactive mode.
    void SetText(QWidget& dialog, int id, const char* text) { Control<QLineEdit>(dialog, id)->setText(text); }
};

TEST_F(ReportDialogsTest, PageSetupOpensOnTheDefaultsFittedToOnePage) {
    NxPageSetup setup;
    // The dialog gets the address of the record, so the record is declared first and outlives it.
    Page dialog(&setup, nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_TRUE(Control<QRadioButton>(dialog, Page::kFitToId)->isChecked());
    // In Fit To mode the percentage is disabled but still shows its stored 100, while the page
    // counts can be edited.
    EXPECT_FALSE(Control<QLineEdit>(dialog, Page::kPercentId)->isEnabled());
    EXPECT_FALSE(Control<NxUpDownControl>(dialog, Page::kPercentSpinId)->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>(dialog, Page::kPagesTallId)->isEnabled());
    EXPECT_EQ(Control<QLineEdit>(dialog, Page::kPagesWideId)->text(), "1");
    EXPECT_EQ(Control<QLineEdit>(dialog, Page::kPagesTallId)->text(), "1");
    EXPECT_EQ(Control<QLineEdit>(dialog, Page::kPercentId)->text(), "100");
    EXPECT_TRUE(Control<QCheckBox>(dialog, Page::kPrintHeaderId)->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(dialog, Page::kPagesWideId));
    WriteSnapshot(&dialog, "NxDlgPageSetupFlowchartPage");

    // The percentage steps by 25 and stops at its ends.
    Control<QRadioButton>(dialog, Page::kAdjustToId)->click();
    Control<NxUpDownControl>(dialog, Page::kPercentSpinId)->Step(1);
    EXPECT_EQ(Control<QLineEdit>(dialog, Page::kPercentId)->text(), "125");
}

TEST_F(ReportDialogsTest, PageSetupRefusesTheActiveModesValuesAndClampsTheOthers) {
    // One run of the dialog: a mode, three typed texts and the outcome. balloonAt is the id of the
    // field that is refused, or 0 when OK goes through. The stored record is compared only in the
    // latter case.
    struct Case {
        const char* what;
        int mode;
        const char* percent;
        const char* wide;
        const char* tall;
        int balloonAt; // 0: accepted
        NxPageSetup stored;
    };
    // The untouched default record. It fills the stored column of refused rows and is also what a
    // refused OK must leave behind.
    NxPageSetup fit11;
    // The page counts are single bytes, which explains the limit of 255. A plain cast would turn
    // 300 into 44 (300 - 256), so the dialog has to clamp before it stores.
    const auto record = [](int mode, int wide, int tall, int percent) {
        NxPageSetup setup;
        setup.m_nScaleMode = mode;
        setup.m_byPagesWide = static_cast<uint8_t>(wide);
        setup.m_byPagesTall = static_cast<uint8_t>(tall);
        setup.m_nPercent = percent;
        return setup;
    };
    // Only the fields of the chosen mode can be refused; the others are pulled into range. In
    // Adjust To, 300 pages tall becomes 255 and 0 wide becomes 1. In Fit To, an empty percentage
    // becomes 1, not the default 100. The accepted values 1, 1000 and 255 sit right at the limits.
    const Case cases[] = {
        {"adjust to 0 %", 0, "0", "1", "1", Page::kPercentId, fit11},
        {"adjust to 1001 %", 0, "1001", "1", "1", Page::kPercentId, fit11},
        {"adjust to -5 %", 0, "-5", "1", "1", Page::kPercentId, fit11},
        {"adjust to 1 %, 300 pages tall clamped", 0, "1", "1", "300", 0, record(0, 1, 255, 1)},
        {"adjust to 1000 %", 0, "1000", "0", "2", 0, record(0, 1, 2, 1000)},
        {"fit to 256 wide", 1, "100", "256", "1", Page::kPagesWideId, fit11},
        {"fit to 0 tall", 1, "100", "3", "0", Page::kPagesTallId, fit11},
        {"fit, empty percentage clamped", 1, "", "255", "4", 0, record(1, 255, 4, 1)},
    };
    // Each row gets a new record and a new dialog, so nothing typed or stored in one row reaches
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NxPageSetup setup;
        Page dialog(&setup, nullptr);
        ASSERT_TRUE(ShowActive(&dialog));
        // The mode is chosen before the texts are set, since it decides which fields OK refuses
        // and which it clamps.
        QTest::mouseClick(Control<QRadioButton>(dialog, c.mode == 0 ? Page::kAdjustToId : Page::kFitToId),
                          Qt::LeftButton);
        SetText(dialog, Page::kPercentId, c.percent);
        SetText(dialog, Page::kPagesWideId, c.wide);
        SetText(dialog, Page::kPagesTallId, c.tall);
        ClickOk(dialog);
        if (c.balloonAt) {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(GetBalloonMessage(), c.mode == 0 ? "Value must be an integer from 1 to 1000."
                                                       : "Value must be an integer from 1 to 255.");
            // The focus goes to the refused field with its text selected, so typing replaces the
            // bad value straight away.
            EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(dialog, c.balloonAt));
            const QLineEdit* refused = Control<QLineEdit>(dialog, c.balloonAt);
            EXPECT_EQ(refused->selectedText(), refused->text()) << "all its text selected";
            // One balloon picture is enough. The conversion to std::string makes this a comparison
            // of texts; two const char* would be compared by address.
            if (std::string(c.what) == "fit to 256 wide")
                WriteSnapshot(&dialog, "NxDlgPageSetupFlowchartPage_Balloon", CurrentBalloon());
            // In the Adjust To rows the record would hold mode 0 had OK stored anything before
            // refusing.
            EXPECT_EQ(setup.m_nScaleMode, fit11.m_nScaleMode) << "nothing stored";
            // A refused dialog is still open, so it is closed here before the loop creates the
            // next one. The checks of stored values below do not apply to it.
            dialog.reject();
            continue;
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(setup.m_nScaleMode, c.stored.m_nScaleMode);
        EXPECT_EQ(setup.m_byPagesWide, c.stored.m_byPagesWide);
        EXPECT_EQ(setup.m_byPagesTall, c.stored.m_byPagesTall);
        EXPECT_EQ(setup.m_nPercent, c.stored.m_nPercent);
    }
}

TEST_F(ReportDialogsTest, PageSetupCancelLeavesTheRecordAndReopeningShowsWhatOkStored) {
    NxPageSetup setup;
    {
        // The inner block ends the dialog's life before the record is checked, so a write made on
        // destruction would show up too.
        Page dialog(&setup, nullptr);
        ASSERT_TRUE(ShowActive(&dialog));
        Control<QRadioButton>(dialog, Page::kAdjustToId)->click();
        QTest::mouseClick(Control<QPushButton>(dialog, 2), Qt::LeftButton);
    }
    EXPECT_EQ(setup.m_nScaleMode, NxPageSetup::kFitTo) << "Cancel takes the mode change back";
    {
        Page dialog(&setup, nullptr);
        ASSERT_TRUE(ShowActive(&dialog));
        Control<QRadioButton>(dialog, Page::kAdjustToId)->click();
        SetText(dialog, Page::kPercentId, "75");
        // The header is on by default, so this one click switches it off, and the record has to
        // hold 0.
        Control<QCheckBox>(dialog, Page::kPrintHeaderId)->click();
        ClickOk(dialog);
    }
    EXPECT_EQ(setup.m_nScaleMode, NxPageSetup::kAdjustTo);
    EXPECT_EQ(setup.m_nPercent, 75);
    EXPECT_EQ(setup.m_bPrintHeader, 0);
    // Only the record carries the choices over to this third dialog, so what it shows is what OK
    // stored.
    Page dialog(&setup, nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_TRUE(Control<QRadioButton>(dialog, Page::kAdjustToId)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(dialog, Page::kPercentId)->text(), "75");
    // With Adjust To restored from the record, the page fields and the label 5568 have to be
    // disabled at once, without a click on the mode.
    EXPECT_FALSE(Control<QLineEdit>(dialog, Page::kPagesWideId)->isEnabled());
    EXPECT_FALSE(Control<QLabel>(dialog, 5568)->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(dialog, Page::kPrintHeaderId)->isChecked());
}

TEST_F(ReportDialogsTest, PrintDatabaseOffersTheSectionsOfItsContext) {
    {
        NxDlgPrintDatabase dialog(NxDlgPrintDatabase::kStrategyContext, nullptr);
        ASSERT_TRUE(ShowActive(&dialog));
        // In the strategy's context these two boxes are hidden. The subroutine's context below
        // disables the boxes it does not offer and clears them.
        EXPECT_FALSE(Control<QCheckBox>(dialog, 5711)->isVisible()) << "event/reactions";
        EXPECT_FALSE(Control<QCheckBox>(dialog, 5712)->isVisible()) << "passed parameters";
        EXPECT_FALSE(Control<QCheckBox>(dialog, 5710)->isChecked()) << "descriptions";
        EXPECT_TRUE(Control<QCheckBox>(dialog, 5706)->isChecked());
        // The single & marks the shortcut letter and the doubled one prints as an ampersand, so
        // the user reads "I/O Units & Points".
        EXPECT_EQ(Control<QCheckBox>(dialog, 5706)->text(), "&I/O Units && Points");
        WriteSnapshot(&dialog, "NxDlgPrintDatabase");
        // Each click flips a default: string variables were on and go off, descriptions were off
        // and go on.
        Control<QCheckBox>(dialog, 5703)->click();
        Control<QCheckBox>(dialog, 5710)->click();
        ClickOk(dialog);
        const NxStrategyDatabaseChoices& c = dialog.m_Choices;
        EXPECT_EQ(c.stringVariables, 0);
        EXPECT_EQ(c.descriptions, 1);
        // The value is 1 although its box is hidden, so a hidden box does not mean that its
        // section is left out. Passed parameters, hidden as well, stay 0.
        EXPECT_EQ(c.eventReactions, 1) << "always listed in the strategy's report";
        EXPECT_EQ(c.passedParameters, 0);
        // These five choices were not touched. Each is a 0 or 1 flag, so a sum of 5 means that all
        // of them are still on.
        EXPECT_EQ(c.ioUnitsAndPoints + c.pidLoops + c.pointerVariables + c.pointerTables + c.numericTables,
                  5);
    }
    NxDlgPrintDatabase dialog(NxDlgPrintDatabase::kSubroutineContext, nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    // A box that is disabled but still checked would hand its section to the report, so both
    // states are tested for each id.
    for (int id : {5711, 5706, 5709, 5707, 5708}) {
        EXPECT_FALSE(Control<QCheckBox>(dialog, id)->isEnabled()) << id;
        EXPECT_FALSE(Control<QCheckBox>(dialog, id)->isChecked()) << id;
    }
    ClickOk(dialog);
    EXPECT_EQ(dialog.m_Choices.ioUnitsAndPoints, 0);
    // Numeric variables stay on, which shows that OK clears only the sections a subroutine does
    // not have.
    EXPECT_EQ(dialog.m_Choices.numericVariables, 1);
}

TEST_F(ReportDialogsTest, PointMappingsRememberTheChoices) {
    NxPointMappingsChoices parsed;
    // Reading goes from left to right and ends at the first field that is not a number. The values
    // 0,1,0 before the x are taken, and the zeros after it are ignored, so the last five fields
    // keep their default of 1.
    ParsePointMappingsOptions("0,1,0,x,0,0,0,0", parsed);
    EXPECT_EQ(FormatPointMappingsOptions(parsed), "0,1,0,1,1,1,1,1")
        << "fields after a bad one keep their defaults";
    {
        NxDlgPrintIoPointMappings dialog(nullptr);
        ASSERT_TRUE(ShowActive(&dialog));
        EXPECT_TRUE(Control<QRadioButton>(dialog, 5714)->isChecked());
        EXPECT_FALSE(Control<QRadioButton>(dialog, 5715)->isChecked());
        for (int id = 5716; id <= 5721; ++id)
            EXPECT_TRUE(Control<QCheckBox>(dialog, id)->isChecked()) << id;
        WriteSnapshot(&dialog, "NxDlgPrintIoPointMappings");
        // The two styles are radio buttons, so choosing 5715 also clears 5714, and the formatted
        // flag becomes 0.
        Control<QRadioButton>(dialog, 5715)->click();
        Control<QCheckBox>(dialog, 5719)->click();
        ClickOk(dialog);
        EXPECT_EQ(dialog.m_Choices.formatted, 0);
        EXPECT_EQ(dialog.m_Choices.mapping8, 0);
    }
    std::string stored;
    ASSERT_TRUE(GetRegistryString(settings(), NxLumenDialog::kDialogsKey,
                                  NxDlgPrintIoPointMappings::kOptionsValue, &stored));
    // The order is 5714, 5715, then the boxes 5716 to 5721. Box 5719 is the fourth of the six, so
    // its 0 stands in the sixth field.
    EXPECT_EQ(stored, "0,1,1,1,1,0,1,1");

    // A remembered text with both styles on checks both; Cancel keeps the remembered text.
    ASSERT_TRUE(WriteRegistryString(settings(), NxLumenDialog::kDialogsKey,
                                    NxDlgPrintIoPointMappings::kOptionsValue, "1,1,0,0,1,1,1,1"));
    NxDlgPrintIoPointMappings dialog(nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_TRUE(Control<QRadioButton>(dialog, 5714)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(dialog, 5715)->isChecked());
    // The third field of the text written above is 0, and it belongs to 5716, the first box after
    // the two styles.
    EXPECT_FALSE(Control<QCheckBox>(dialog, 5716)->isChecked());
    // The second button is Cancel. The dialog has read the text and shown it, and must not write
    // it back in a tidied form with only one style on.
    QTest::mouseClick(Control<QPushButton>(dialog, 2), Qt::LeftButton);
    ASSERT_TRUE(GetRegistryString(settings(), NxLumenDialog::kDialogsKey,
                                  NxDlgPrintIoPointMappings::kOptionsValue, &stored));
    EXPECT_EQ(stored, "1,1,0,0,1,1,1,1");
}

} // namespace
