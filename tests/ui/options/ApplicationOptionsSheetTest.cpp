/*
 * Drives the application options sheet as a user does and checks what comes back from it. Each
 * test builds a sheet from an NxApplicationOptions, works its controls, presses OK and then has
 * Store write the result into a second struct, or reads the page's own member. The values that
 * struct holds beforehand are chosen to show which fields Store wrote and which it left alone.
 * Message boxes and help calls are recorded in m_messages and m_help and checked from there.
 */
#include "ui/options/NxApplicationOptionsSheet.h"

#include "ui/controls/DialogTestSupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

namespace {

// Every value away from its default, so that a value a page drops shows.
NxApplicationOptions AllSet() {
    // The 5 is the debugger performance, a slider position between the ends 0 and 7, so it differs
    // from both ends as well as from the switches' 1.
    return {1, 1, 1, 1, 5, 1, 1, 1, 1, 1};
}

std::vector<std::string> TabCaptions(NxLumenPropertySheet& sheet) {
    std::vector<std::string> captions;
    QTabWidget* tabs = sheet.findChild<QTabWidget*>();
    for (int index = 0; index < tabs->count(); ++index)
        captions.push_back(tabs->tabText(index).toStdString());
    return captions;
}

class ApplicationOptionsSheetTest : public DialogTest {
protected:
    void Ok(NxLumenPropertySheet& sheet) { sheet.GetButtonBox()->button(QDialogButtonBox::Ok)->click(); }
};

TEST_F(ApplicationOptionsSheetTest, OkAtOnceLeavesEverySettingAndHelpIsTheOptionsTopic) {
    for (const NxApplicationOptions& given : {AllSet(), NxApplicationOptions{}}) {
        NxApplicationOptionsSheet sheet(given, false, nullptr);
        sheet.show();
        EXPECT_EQ(sheet.windowTitle(), "Zel Control Options");
        EXPECT_EQ(TabCaptions(sheet), (std::vector<std::string>{"Workspace", "Debugger", "Advanced"}));
        if (given == AllSet())
            WriteSnapshot(&sheet, "NxDlgOptionsWorkspaceTab");
        Ok(sheet);
        // Nine is no value of AllSet, so a field that Store forgot would still hold it and break
        // the comparison.
        NxApplicationOptions back{9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        sheet.Store(back);
        EXPECT_EQ(back, given);
    }
    NxApplicationOptionsSheet sheet(AllSet(), false, nullptr);
    for (int index = 0; index < 3; ++index) {
        sheet.SetActivePage(index);
        sheet.OnCommandHelp();
    }
    // Three equal entries, one for each page: the topic does not depend on the page that is
    // active.
    EXPECT_EQ(m_help, (std::vector<std::pair<uint32_t, unsigned>>(3, {46001, 1})));
}

TEST_F(ApplicationOptionsSheetTest, DebugModeShowsTheDebuggerPageAloneAndItsTrackbarEnds) {
    NxApplicationOptions options = AllSet();
    // The second argument is the debug mode, which reduces the sheet to the Debugger page.
    NxApplicationOptionsSheet sheet(options, true, nullptr);
    sheet.show();
    EXPECT_EQ(TabCaptions(sheet), (std::vector<std::string>{"Debugger"}));
    auto* performance = Control<QSlider>(sheet, NxDlgOptionsDebuggerTab::kPerformanceId);
    ASSERT_NE(performance, nullptr);
    EXPECT_EQ(performance->minimum(), 0);
    EXPECT_EQ(performance->maximum(), 7);
    EXPECT_EQ(performance->value(), 5);
    EXPECT_TRUE(Control<QCheckBox>(sheet, NxDlgOptionsDebuggerTab::kAutoCenterId)->isChecked());
    WriteSnapshot(&sheet, "NxDlgOptionsDebuggerTab");

    performance->triggerAction(QAbstractSlider::SliderToMaximum);
    Control<QCheckBox>(sheet, NxDlgOptionsDebuggerTab::kPromptStartStopId)->click();
    Ok(sheet);
    // This starts empty and not as a copy of options. Options has 1 in the fields of the absent
    // pages, so the zeros expected below show that Store did not write them.
    NxApplicationOptions back{};
    sheet.Store(back);
    EXPECT_EQ(back.debuggerPerformance, 7);
    EXPECT_EQ(back.debuggerAutocenter, 1);
    EXPECT_EQ(back.debuggerPromptForStartOrStop, 0);
    // The pages that were not in the sheet leave their settings alone.
    EXPECT_EQ(back.loadLastStrategy, 0);
    EXPECT_EQ(back.allowDeletingReferencedItems, 0);

    // A second sheet from the same options tries the other end: the slider goes from 5 to 0, and 0
    // has to be kept as a real value.
    NxApplicationOptionsSheet fastest(options, true, nullptr);
    fastest.show();
    Control<QSlider>(fastest, NxDlgOptionsDebuggerTab::kPerformanceId)
        ->triggerAction(QAbstractSlider::SliderToMinimum);
    Ok(fastest);
    EXPECT_EQ(fastest.m_pDebugger->m_nPerformance, 0);
}

TEST_F(ApplicationOptionsSheetTest, AdvancedSwitchesWarnWhenChecked) {
    NxApplicationOptionsSheet sheet(NxApplicationOptions{}, false, nullptr);
    sheet.show();
    sheet.SetActivePage(2);
    WriteSnapshot(&sheet, "NxDlgOptionsAdvancedTab");
    struct Case {
        int id;
        const char* caption;
        const char* opening;
        const char* closing;
    };
    const Case cases[] = {
        {6240, "When adding Points and Variables, do not check VelkScript blocks",
         "Advantage: Enabling this option makes it much faster to add\n                    Points",
         "Tools menu when you have finished adding all of your items."},
        {6241, "When renaming Points and Variables, do not update VelkScript blocks",
         "Advantage: Enabling this option makes it much faster to rename\n                   Points",
         "\nin VelkScript blocks."},
        {6242, "Allow Points and Variables with references to be deleted",
         "Advantage: Enabling this option makes it possible to delete\n", "in VelkScript blocks."},
    };
    for (const Case& c : cases) {
        auto* box = Control<QCheckBox>(sheet, c.id);
        ASSERT_NE(box, nullptr);
        box->click();
        ASSERT_EQ(m_messages->Count(), 1u) << c.id;
        const NxMessage shown = m_messages->Last();
        EXPECT_EQ(shown.caption, c.caption);
        EXPECT_EQ(shown.flags, MB_OK | MB_ICONWARNING);
        // A search backwards from position 0 can match only at the start, so this tests how the
        // text begins; the next check compares its tail.
        EXPECT_EQ(shown.text.rfind(c.opening, 0), 0u) << c.id;
        EXPECT_EQ(shown.text.substr(shown.text.size() - std::string(c.closing).size()), c.closing) << c.id;
        EXPECT_TRUE(box->isChecked());
        // Unchecking must stay silent, so the count is still the 1 from checking. It also leaves
        // the box off for the Store check at the end.
        box->click();
        EXPECT_EQ(m_messages->Count(), 1u) << "unchecking " << c.id;
        m_messages->Clear();
    }
    EXPECT_EQ(m_messages->Count(), 0u);
    // All three boxes are off again here, so this click alone decides what Store returns: 1 for
    // deleting and 0 for adding.
    Control<QCheckBox>(sheet, NxDlgOptionsAdvancedTab::kAllowDeletingReferencedId)->click();
    Ok(sheet);
    NxApplicationOptions back{};
    sheet.Store(back);
    EXPECT_EQ(back.allowDeletingReferencedItems, 1);
    EXPECT_EQ(back.noScriptSearchWhenAdding, 0);
}

} // namespace
