/*
 * Drives the strategy and subroutine options sheets, and the redundancy page in a sheet of its
 * own, from the values put in to the values handed back. An NxStrategyOptionsPages fills the
 * sheet, the test works the controls and presses OK, and Store or the page's members give the
 * result. Switches that ask first take their answer from a queue in m_messages, so the answer has
 * to be queued before the click. The last test goes through QtStrategyUiHooks, whose calls block
 * while the sheet is open, so the clicks are scheduled before the call.
 */
#include "ui/options/NxStrategyOptionsSheets.h"

#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/CLinkButton.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/options/NxDlgOptionsArchiveTab.h"
#include "ui/options/NxDlgOptionsDownloadTab.h"
#include "ui/options/NxDlgOptionsLegacyTab.h"
#include "ui/options/NxDlgOptionsQaTab.h"
#include "ui/options/NxDlgOptionsRedundancyTab.h"
#include "ui/options/NxDlgOptionsSerialPortTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// What a strategy with everything off but archiving on download gives its sheet.
NxStrategyOptionsPages PlainStrategy() {
    NxStrategyOptionsPages pages;
    // Each port is a mode and a rate, where mode 1 means in use and -1 not in use. Ports 0 and 2
    // are therefore on. The 256000 of port 2 is deliberately a rate that the page's list does not
    // offer.
    pages.ports = {{{1, 9600}, {-1, 230400}, {1, 256000}, {-1, 300}}};
    return pages;
}

// The sheet's tab captions, in order.
std::vector<std::string> TabCaptions(NxLumenPropertySheet& sheet) {
    std::vector<std::string> captions;
    QTabWidget* tabs = sheet.findChild<QTabWidget*>();
    for (int index = 0; index < tabs->count(); ++index)
        captions.push_back(tabs->tabText(index).toStdString());
    return captions;
}

// Shows the page of the sheet that is of the class, and answers it.
template <class Page> Page* ShowPage(NxLumenPropertySheet& sheet) {
    // The page is looked up by its class and not by its index, so a test does not depend on the
    // tab order.
    QTabWidget* tabs = sheet.findChild<QTabWidget*>();
    for (int index = 0; index < tabs->count(); ++index)
        if (auto* page = dynamic_cast<Page*>(tabs->widget(index))) {
            sheet.SetActivePage(index);
            return page;
        }
    // This records a failure but does not end the test, and the caller then gets null.
    ADD_FAILURE() << "page not in the sheet";
    return nullptr;
}

bool Shown(QWidget* control) {
    // Asks whether the control itself was hidden, not whether it is visible on screen: a control
    // on a page behind the current one still counts as shown. A null control counts as not shown.
    return control && !control->isHidden();
}

class StrategyOptionsSheetsTest : public DialogTest {
protected:
    void Ok(NxLumenPropertySheet& sheet) { sheet.GetButtonBox()->button(QDialogButtonBox::Ok)->click(); }
};

TEST_F(StrategyOptionsSheetsTest, PagesInOrderAndOkWithoutChangesGivesEverythingBack) {
    NxStrategyOptionsPages pages = PlainStrategy();
    pages.archiveToEngine = 1;
    pages.compression = 4;
    pages.setAutorun = 1;
    // Together the bits are 0x10044. None of them brings up the QA page, so the sheet keeps its
    // four tabs, yet the QA and redundancy words must still come back unchanged although no page
    // edits them.
    pages.legacyFlags = pages.redundancyFlags = pages.qaFlags = pages.featureFlags = 0x4 | 0x40 | 0x10000;
    NxStrategyOptionsSheet sheet(pages, nullptr);
    sheet.show();
    EXPECT_EQ(sheet.windowTitle(), "Strategy Options");
    EXPECT_EQ(TabCaptions(sheet),
              (std::vector<std::string>{"Archive", "Download", "Serial I/O Ports", "Legacy"}));
    EXPECT_FALSE(sheet.HasQaPage());
    WriteSnapshot(&sheet, "NxStrategyOptionsSheet");

    for (int index = 0; index < sheet.GetPageCount(); ++index) {
        sheet.SetActivePage(index);
        EXPECT_EQ(sheet.OnCommandHelp(), 1);
    }
    // Four equal entries, one for each page: every page opens topic 10.
    EXPECT_EQ(m_help, (std::vector<std::pair<uint32_t, unsigned>>(4, {10, 1})));

    Ok(sheet);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    // The plain strategy has compression 10, so the 4 expected below can only have come from the
    // sheet.
    NxStrategyOptionsPages back = PlainStrategy();
    sheet.Store(back);
    EXPECT_EQ(back.archiveToEngine, 1);
    EXPECT_EQ(back.compression, 4);
    EXPECT_EQ(back.setAutorun, 1);
    EXPECT_EQ(back.savePermanent, 1);
    EXPECT_EQ(back.ports[2].baudRate, 256000);
    EXPECT_EQ(back.legacyFlags, 0x10044u);
    EXPECT_EQ(back.redundancyFlags, 0x10044u);
    EXPECT_EQ(back.qaFlags, 0x10044u);
}

TEST_F(StrategyOptionsSheetsTest, ArchiveToEngineFollowsArchiveOnDownload) {
    NxStrategyOptionsPages pages = PlainStrategy();
    pages.archiveToEngine = 1;
    NxStrategyOptionsSheet sheet(pages, nullptr);
    sheet.show();
    auto* onDownload = Control<QCheckBox>(sheet, NxDlgOptionsArchiveTab::kArchiveOnDownloadId);
    auto* toEngine = Control<QCheckBox>(sheet, NxDlgOptionsArchiveTab::kArchiveToEngineId);
    ASSERT_TRUE(onDownload && toEngine);
    EXPECT_TRUE(toEngine->isChecked() && toEngine->isEnabled());
    WriteSnapshot(&sheet, "NxDlgOptionsArchiveTab");

    // Switching off archiving on download both clears and disables the dependent box. Switching it
    // on again only enables that box: the earlier check mark is not restored, which is why the
    // sheet ends with 0 although it was given 1.
    onDownload->click();
    EXPECT_FALSE(toEngine->isChecked());
    EXPECT_FALSE(toEngine->isEnabled());
    onDownload->click();
    EXPECT_FALSE(toEngine->isChecked());
    EXPECT_TRUE(toEngine->isEnabled());
    Ok(sheet);
    EXPECT_EQ(sheet.m_pArchive->m_bArchiveToEngine, 0);
    EXPECT_EQ(sheet.m_pArchive->m_bArchiveOnDownload, 1);
}

TEST_F(StrategyOptionsSheetsTest, DownloadCompressionAndTheAutorunNote) {
    NxStrategyOptionsSheet sheet(PlainStrategy(), nullptr);
    sheet.show();
    ShowPage<NxDlgOptionsDownloadTab>(sheet);
    auto* compression = Control<QSlider>(sheet, NxDlgOptionsDownloadTab::kCompressionId);
    auto* permanent = Control<QCheckBox>(sheet, NxDlgOptionsDownloadTab::kSavePermanentId);
    auto* autorun = Control<QCheckBox>(sheet, NxDlgOptionsDownloadTab::kSetAutorunId);
    QWidget* note = Control(sheet, NxDlgOptionsDownloadTab::kAutorunNoteId);
    ASSERT_TRUE(compression && permanent && autorun && note);
    EXPECT_EQ(compression->minimum(), 0);
    EXPECT_EQ(compression->maximum(), 10);
    EXPECT_EQ(compression->value(), 10);

    // The note shows only while autorun is checked and permanent storage is not.
    struct Step {
        const char* name;
        QCheckBox* click;
        bool noteShown;
    };
    EXPECT_FALSE(Shown(note)) << "permanent storage, no autorun";
    // The steps build on each other, so their order matters. Permanent storage starts on and
    // autorun off. The clicks then give both on, autorun alone, neither, and permanent storage
    // alone, and only the second of these shows the note.
    const Step steps[] = {
        {"autorun with permanent storage", autorun, false},
        {"autorun alone", permanent, true},
        {"neither", autorun, false},
        {"permanent storage alone", permanent, false},
    };
    for (const Step& step : steps) {
        step.click->click();
        EXPECT_EQ(Shown(note), step.noteShown) << step.name;
    }
    // From permanent storage alone, these two clicks lead back to autorun alone. The snapshot then
    // includes the note, and OK stores autorun 1 and permanent storage 0.
    autorun->click();
    permanent->click();
    WriteSnapshot(&sheet, "NxDlgOptionsDownloadTab");

    compression->setValue(3);
    Ok(sheet);
    // The page's members are read after OK, when they hold what the controls showed.
    const NxDlgOptionsDownloadTab& page = *sheet.m_pDownload;
    EXPECT_EQ(page.m_nCompression, 3);
    EXPECT_EQ(page.m_bSetAutorun, 1);
    EXPECT_EQ(page.m_bSavePermanent, 0);
}

TEST_F(StrategyOptionsSheetsTest, SerialPortsOfferTheTableAndKeepAnUnknownRate) {
    NxStrategyOptionsSheet sheet(PlainStrategy(), nullptr);
    sheet.show();
    ShowPage<NxDlgOptionsSerialPortTab>(sheet);
    // Both id lists are in port order, which is not the numeric order of the ids.
    const int checkIds[] = {6227, 6228, 6230, 6232};
    const int comboIds[] = {6219, 6220, 6217, 6222};
    const char* labels[] = {"300",    "600",    "1,200",  "2,400",  "4,800",   "9,600",
                            "19,200", "38,400", "57,600", "76,800", "115,200", "230,400"};
    const int values[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 76800, 115200, 230400};
    // The expected index is the place of the port's rate in the values above: 9600 is item 5,
    // 230400 is item 11 and 300 is item 0. The 256000 of port 2 is not among them, so its list has
    // no selection, which is -1.
    const int selected[] = {5, 11, -1, 0};
    for (int port = 0; port < 4; ++port) {
        auto* combo = Control<QComboBox>(sheet, comboIds[port]);
        auto* check = Control<QCheckBox>(sheet, checkIds[port]);
        ASSERT_TRUE(combo && check);
        ASSERT_EQ(combo->count(), 12);
        for (int item = 0; item < 12; ++item) {
            EXPECT_EQ(combo->itemText(item).toStdString(), labels[item]);
            EXPECT_EQ(combo->itemData(item).toInt(), values[item]);
        }
        EXPECT_EQ(combo->currentIndex(), selected[port]) << "port " << port;
        // The even ports are the ones in use, and a port that is not in use has its rate list
        // disabled.
        EXPECT_EQ(check->isChecked(), port % 2 == 0) << "port " << port;
        EXPECT_EQ(combo->isEnabled(), port % 2 == 0) << "port " << port;
    }
    WriteSnapshot(&sheet, "NxDlgOptionsSerialPortTab");

    // Port 1 switched on and off, port 3 on with a new rate; port 2 keeps its 256000.
    auto* port1 = Control<QCheckBox>(sheet, NxDlgOptionsSerialPortTab::kPort1CheckId);
    port1->click();
    EXPECT_TRUE(Control(sheet, NxDlgOptionsSerialPortTab::kPort1RateId)->isEnabled());
    // The page's member follows the click at once, before OK is pressed.
    EXPECT_EQ(sheet.m_pSerial->m_nPortUse[1], 1);
    port1->click();
    EXPECT_FALSE(Control(sheet, NxDlgOptionsSerialPortTab::kPort1RateId)->isEnabled());
    Control<QCheckBox>(sheet, NxDlgOptionsSerialPortTab::kPort3CheckId)->click();
    // Item 10 is 115200. The rate can be picked only because the click before has switched the
    // port on.
    Control<QComboBox>(sheet, NxDlgOptionsSerialPortTab::kPort3RateId)->setCurrentIndex(10);
    Ok(sheet);
    // The result is not started from PlainStrategy, so the 256000 has to come out of the sheet
    // even though its list shows no selection. Port 1 must return to -1, the value it had before
    // the two clicks.
    NxStrategyOptionsPages back;
    sheet.Store(back);
    EXPECT_EQ(back.ports[1].mode, -1);
    EXPECT_EQ(back.ports[2].baudRate, 256000);
    EXPECT_EQ(back.ports[2].mode, 1);
    EXPECT_EQ(back.ports[3].mode, 1);
    EXPECT_EQ(back.ports[3].baudRate, 115200);
}

TEST_F(StrategyOptionsSheetsTest, LegacyRowsEnableAfterTheQuestionAndNeverClear) {
    NxStrategyOptionsSheet sheet(PlainStrategy(), nullptr);
    sheet.show();
    ShowPage<NxDlgOptionsLegacyTab>(sheet);
    auto* ethernet = Control<QPushButton>(sheet, NxDlgOptionsLegacyTab::kEnableEthernetId);
    auto* highDensity = Control<QPushButton>(sheet, NxDlgOptionsLegacyTab::kEnableHighDensityId);
    ASSERT_TRUE(ethernet && highDensity);
    // With no flag set these controls stay hidden.
    for (int hidden : {6223, 6303, 6308, 6301, 6302})
        EXPECT_FALSE(Shown(Control(sheet, hidden))) << hidden;
    WriteSnapshot(&sheet, "NxDlgOptionsLegacyTab");

    // The question is asked and answered inside the click, so the answer must be waiting by then.
    // No leaves both the flag and the button as they were.
    m_messages->QueueAnswer(IDNO);
    ethernet->click();
    EXPECT_EQ(m_messages->Last().text, NxFormat(NxStrings::Get(3025).c_str(),
                                                "Ethernet, Paramount, and Simple I/O units and commands"));
    // The mask leaves only the choice of buttons, so an icon in the flags does not matter.
    EXPECT_EQ(m_messages->Last().flags & MB_BUTTONMASK, MB_YESNO);
    EXPECT_EQ(sheet.m_pLegacy->m_nFeatureFlags, 0u);
    EXPECT_TRUE(Shown(ethernet));

    m_messages->QueueAnswer(IDYES);
    highDensity->click();
    EXPECT_NE(m_messages->Last().text.find("High Density Digital module commands"), std::string::npos);
    // Yes sets the bit on the page at once and puts the "Enabled" label in place of the button.
    // The refused Ethernet row has added nothing, so the word is exactly 0x4.
    EXPECT_EQ(sheet.m_pLegacy->m_nFeatureFlags, 0x4u);
    EXPECT_FALSE(Shown(highDensity));
    EXPECT_TRUE(Shown(Control(sheet, NxDlgOptionsLegacyTab::kHighDensityEnabledId)));
    EXPECT_EQ(Control<QLabel>(sheet, NxDlgOptionsLegacyTab::kHighDensityEnabledId)->text(), "Enabled");
    Ok(sheet);
    NxStrategyOptionsPages back;
    sheet.Store(back);
    EXPECT_EQ(back.legacyFlags, 0x4u);

    // With controller redundancy, the buttons of the first and third rows are disabled.
    NxStrategyOptionsPages redundant = PlainStrategy();
    // The page looks for redundancy in its own flag word: only legacyFlags is changed here, and
    // 0x40 is enough without 0x10000.
    redundant.legacyFlags = 0x40;
    NxStrategyOptionsSheet locked(redundant, nullptr);
    locked.show();
    EXPECT_FALSE(Control(locked, NxDlgOptionsLegacyTab::kEnableEthernetId)->isEnabled());
    EXPECT_FALSE(Control(locked, NxDlgOptionsLegacyTab::kEnableVintraId)->isEnabled());
    EXPECT_TRUE(Control(locked, NxDlgOptionsLegacyTab::kEnableHighDensityId)->isEnabled());
}

TEST_F(StrategyOptionsSheetsTest, QaPageShowsWhenInUseOrOnTheDeveloperChord) {
    struct Case {
        const char* name;
        uint32_t qaFlags;
        int32_t stackCleanup;
        bool shown;
    };
    // Any one of bit 0x1, bit 0x10 or a nonzero stack setting is enough for the page; 0x4 belongs
    // to the Legacy page and does not count.
    const Case cases[] = {
        {"nothing in use", 0x4, 0, false},
        {"QA assert", 0x1, 0, true},
        {"duplicate addresses", 0x10, 0, true},
        {"stack clean-up off", 0, 1, true},
    };
    for (const Case& c : cases) {
        NxStrategyOptionsPages pages = PlainStrategy();
        pages.qaFlags = c.qaFlags;
        pages.disableStackCleanup = c.stackCleanup;
        NxStrategyOptionsSheet sheet(pages, nullptr);
        // The sheet is never shown here, because the constructor already decides whether the page
        // is there.
        EXPECT_EQ(sheet.HasQaPage(), c.shown) << c.name;
        EXPECT_EQ(sheet.GetPageCount(), c.shown ? 5 : 4) << c.name;
    }

    // A double click on the tab row adds the page only with Ctrl and Shift held, and once.
    NxStrategyOptionsSheet sheet(PlainStrategy(), nullptr);
    sheet.show();
    QTabBar* tabs = sheet.findChild<QTabWidget*>()->tabBar();
    // The chord is sent twice so that a second QA tab would show up in the captions below.
    for (Qt::KeyboardModifiers keys :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier,
          Qt::ControlModifier | Qt::ShiftModifier})
        QTest::mouseDClick(tabs, Qt::LeftButton, keys, QPoint(5, 5));
    EXPECT_EQ(TabCaptions(sheet),
              (std::vector<std::string>{"Archive", "Download", "Serial I/O Ports", "Legacy", "QA"}));
    NxDlgOptionsQaTab* qa = ShowPage<NxDlgOptionsQaTab>(sheet);
    ASSERT_NE(qa, nullptr);
    auto* assertLink = Control<CLinkButton>(sheet, NxDlgOptionsQaTab::kAssertLinkId);
    auto* duplicateLink = Control<CLinkButton>(sheet, NxDlgOptionsQaTab::kDuplicateAddressLinkId);
    auto* stackCleanup = Control<QCheckBox>(sheet, NxDlgOptionsQaTab::kStackCleanupId);
    ASSERT_TRUE(assertLink && duplicateLink && stackCleanup);
    EXPECT_EQ(assertLink->text(), "+ Enable QA ASSERT commands");
    EXPECT_EQ(duplicateLink->text(), "+ Enable Duplicate I/O addresses");
    EXPECT_FALSE(stackCleanup->isChecked());
    WriteSnapshot(&sheet, "NxDlgOptionsQaTab");

    m_messages->QueueAnswer(IDNO);
    duplicateLink->click();
    EXPECT_EQ(m_messages->Last().text, "Are you sure?");
    EXPECT_EQ(qa->m_nFeatureFlags, 0u);
    m_messages->QueueAnswer(IDYES);
    assertLink->click();
    EXPECT_EQ(qa->m_nFeatureFlags, 0x1u);
    EXPECT_EQ(assertLink->text(), "+ QA ASSERT commands are enabled.");
    EXPECT_FALSE(assertLink->isEnabled());
    // Enabling the asserts also checks this box. A check mark here means that the clean-up is
    // disabled, hence the 1 in m_bStackCleanupDisabled and later in disableStackCleanup.
    EXPECT_TRUE(stackCleanup->isChecked());
    EXPECT_EQ(qa->m_bStackCleanupDisabled, 1);
    WriteSnapshot(&sheet, "NxStrategyOptionsSheetWithQa");
    Ok(sheet);
    NxStrategyOptionsPages back;
    sheet.Store(back);
    EXPECT_EQ(back.qaFlags, 0x1u);
    EXPECT_EQ(back.disableStackCleanup, 1);
}

TEST_F(StrategyOptionsSheetsTest, RedundancyIsEnabledWithBothBitsAfterTheQuestion) {
    // The page starts with an unrelated bit, so that the test can see whether enabling redundancy
    // keeps it.
    NxDlgOptionsRedundancyTab page(0x2);
    NxLumenPropertySheet sheet("Redundancy", nullptr);
    sheet.AddPage(&page);
    sheet.show();
    page.OnInitDialog();
    auto* enable = Control<QPushButton>(sheet, NxDlgOptionsRedundancyTab::kEnableRedundancyId);
    ASSERT_NE(enable, nullptr);
    EXPECT_FALSE(Shown(Control(sheet, NxDlgOptionsRedundancyTab::kRedundancyEnabledId)));
    WriteSnapshot(&sheet, "NxDlgOptionsRedundancyTab");
    m_messages->QueueAnswer(IDNO);
    enable->click();
    EXPECT_EQ(page.m_nFeatureFlags, 0x2u);
    m_messages->QueueAnswer(IDYES);
    enable->click();
    EXPECT_EQ(m_messages->Last().text, NxStrings::Get(3037));
    // Yes adds 0x40 and 0x10000 to the 0x2 that was there, which makes 0x10042.
    EXPECT_EQ(page.m_nFeatureFlags, 0x10042u);
    EXPECT_FALSE(Shown(enable));
    EXPECT_TRUE(Shown(Control(sheet, NxDlgOptionsRedundancyTab::kRedundancyEnabledId)));
    // The page lives on the stack but has become a child of the sheet's tab widget. The sheet is
    // declared later and so destroyed first, and it would delete its children. Removing the tab
    // does not change the parent, so the parent has to be cleared as well.
    sheet.findChild<QTabWidget*>()->removeTab(0);
    page.setParent(nullptr);
}

// Presses OK (or Cancel) on the modal sheet once it runs.
void AnswerModalSheet(QDialogButtonBox::StandardButton button, std::function<void(QWidget&)> before = {}) {
    // A zero timer fires only when an event loop runs, which here is the loop of the modal sheet.
    // This function must therefore be called before the one that opens the sheet. The button and
    // the callback are captured by value because the function has returned by the time they are
    // used.
    QTimer::singleShot(0, [button, before] {
        auto* sheet = dynamic_cast<NxLumenPropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        // The callback comes before the button, so that its changes are in the sheet when OK or
        // Cancel is pressed.
        if (before)
            before(*sheet);
        sheet->GetButtonBox()->button(button)->click();
    });
}

TEST_F(StrategyOptionsSheetsTest, TheHooksRunTheSheetsModally) {
    QtStrategyUiHooks hooks;
    NxStrategyOptionsPages pages = PlainStrategy();
    AnswerModalSheet(QDialogButtonBox::Ok, [](QWidget& sheet) {
        Control<QCheckBox>(sheet, NxDlgOptionsArchiveTab::kArchiveOnCloseId)->click();
    });
    EXPECT_EQ(hooks.RunStrategyOptionsSheet(pages), 1);
    EXPECT_EQ(pages.archiveOnClose, 1);
    AnswerModalSheet(QDialogButtonBox::Cancel, [](QWidget& sheet) {
        Control<QCheckBox>(sheet, NxDlgOptionsArchiveTab::kArchiveOnCloseId)->click();
    });
    // Cancel gives 2 where OK gave 1. The click had unchecked the box, so the 1 still in
    // archiveOnClose shows that the cancelled change was not written to pages.
    EXPECT_EQ(hooks.RunStrategyOptionsSheet(pages), 2);
    EXPECT_EQ(pages.archiveOnClose, 1);

    // The subroutine's sheet: Legacy with the subroutine's question, and QA in use.
    NxStrategyOptionsPages subroutine;
    // Bit 0x10 is one of those that bring up the QA page, so the subroutine's sheet opens with two
    // tabs.
    subroutine.featureFlags = subroutine.legacyFlags = subroutine.qaFlags = 0x10;
    // This answers the question raised by the Ethernet button, which is clicked in the callback
    // while the sheet is open.
    m_messages->QueueAnswer(IDYES);
    AnswerModalSheet(QDialogButtonBox::Ok, [](QWidget& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Subroutine Options");
        EXPECT_EQ(TabCaptions(dynamic_cast<NxLumenPropertySheet&>(sheet)),
                  (std::vector<std::string>{"Legacy", "QA"}));
        WriteSnapshot(&sheet, "NxSubroutineOptionsSheet");
        Control<QPushButton>(sheet, NxDlgOptionsLegacyTab::kEnableEthernetId)->click();
    });
    // The text passed here is the one the Legacy page asks with, so the recorded message speaks of
    // the subroutine.
    EXPECT_EQ(hooks.RunSubroutineOptionsSheet(subroutine, NxStrings::Get(3026)), 1);
    EXPECT_NE(m_messages->Last().text.find("for this subroutine"), std::string::npos);
    // Enabling Ethernet adds 0x2 to the 0x10 given, and the two words combined are 0x12.
    EXPECT_EQ(subroutine.legacyFlags | subroutine.qaFlags, 0x12u);
}

} // namespace
