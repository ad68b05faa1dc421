/*
 * Checks the tabbed sheet and two neighbours, the helper that moves controls when a window is
 * resized and the query for a themed style. In the sheet tests, pages are added to a sheet that
 * then passes help requests to the page in front and runs the pages' exchange on showing and on
 * OK. A page that does not read keeps the sheet open. The layout helper records each control's
 * distances from the parent's edges when it is added, so controls must be registered before the
 * parent changes size. The style test changes the style of the whole application and puts it back
 * at the end.
 */
#include "ui/controls/NxLumenPropertySheet.h"

#include "DialogTestSupport.h"
#include "platform/strings/NxStrings.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxThemeHelper.h"
#include "ui/controls/NxUtilControlLayout.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Tab captions of the test's pages.
const NxStringEntry kPageCaptions[] = {{990101, "General"}, {990102, "Debugger"}, {990103, "Advanced"}};
// Pages name their captions by id, so the texts must be registered before a page is built; 990101
// then shows up as the tab text "General".
NX_REGISTER_STRINGS(kPageCaptions)

class TopicPage : public NxLumenPropertyPage {
public:
    // The check box takes the id after the edit field's, so the edit ids of different pages must
    // be at least two apart.
    TopicPage(int captionId, int topic, int editId) : NxLumenPropertyPage(300, captionId), m_nTopic(topic) {
        auto* layout = new QVBoxLayout(this);
        m_edit = new QLineEdit(this);
        m_edit->setObjectName("pageEdit");
        m_edit->setProperty(kControlIdProperty, editId);
        layout->addWidget(m_edit);
        auto* check = new QCheckBox("Prompt before starting", this);
        check->setObjectName("promptCheck");
        check->setProperty(kControlIdProperty, editId + 1);
        layout->addWidget(check);
        layout->addStretch();
    }
    // 0 means that the page has no help topic.
    int GetHelpTopicId() const override { return m_nTopic; }

    int m_nTopic;
    QLineEdit* m_edit;
};

using Help = std::pair<uint32_t, unsigned>;

class NxLumenPropertySheetTest : public DialogTest {};

TEST_F(NxLumenPropertySheetTest, HelpFollowsTheTabInFrontAndNoApplyButtonShows) {
    // The last argument is the index of the page in front at first: 1 gives the second page.
    NxLumenPropertySheet sheet("Options", nullptr, 1);
    auto* general = new TopicPage(990101, 101, 1001);
    auto* debugger = new TopicPage(990102, 202, 1011);
    auto* silent = new TopicPage(990103, 0, 1021);
    sheet.AddPage(general);
    sheet.AddPage(debugger);
    sheet.AddPage(silent);
    sheet.show();
    EXPECT_EQ(sheet.GetActivePage(), debugger);
    EXPECT_EQ(sheet.findChild<QTabWidget*>()->tabText(0), "General");
    WriteSnapshot(&sheet, "NxLumenPropertySheet");

    QDialogButtonBox* buttons = sheet.GetButtonBox();
    EXPECT_EQ(buttons->button(QDialogButtonBox::Apply), nullptr);
    EXPECT_EQ(buttons->buttons().size(), 3);
    QPushButton* help = buttons->button(QDialogButtonBox::Help);
    ASSERT_NE(help, nullptr);

    help->click();
    sheet.SetActivePage(0);
    help->click();
    EXPECT_EQ(sheet.OnCommandHelp(), 1);
    general->m_edit->setFocus();
    QTest::keyClick(general->m_edit, Qt::Key_F1);
    // The first click finds the second tab in front. After the switch to tab 0 the button, the
    // command and F1 each ask for topic 101.
    EXPECT_EQ(m_help, (std::vector<Help>{{202, 1}, {101, 1}, {101, 1}, {101, 1}}));

    // A tab without a topic opens nothing, by any way.
    m_help.clear();
    sheet.SetActivePage(2);
    help->click();
    EXPECT_EQ(sheet.OnCommandHelp(), 0);
    silent->m_edit->setFocus();
    QTest::keyClick(silent->m_edit, Qt::Key_F1);
    EXPECT_FALSE(silent->OnHelp(silent->m_edit));
    EXPECT_TRUE(m_help.empty());
}

TEST_F(NxLumenPropertySheetTest, PagesExchangeTheirFieldsAndOkStaysOnABadOne) {
    NxLumenPropertySheet sheet("Options", nullptr);
    class LevelPage : public TopicPage {
    public:
        LevelPage() : TopicPage(990101, 0, 1001) {}
        // The id is looked up within the page, and the member starts at 3, which show() puts into
        // the field.
        void DoDataExchange(NxDataExchange& dx) override { DDX_TextInt(dx, 1001, m_nLevel); }
        int32_t m_nLevel = 3;
    };
    auto* page = new LevelPage;
    sheet.AddPage(page);
    sheet.show();
    EXPECT_EQ(page->m_edit->text(), "3");
    page->m_edit->setText("x");
    // "x" is no number, so OK is refused and the sheet stays open for another try.
    sheet.GetButtonBox()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(sheet.isVisible());
    page->m_edit->setText("7");
    sheet.GetButtonBox()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(page->m_nLevel, 7);
    // The refused "x" may have left a balloon, and this fixture has no TearDown of its own to
    // remove it.
    if (QWidget* balloon = CurrentBalloon())
        delete balloon;
}

// A dialog laid out by hand: a button at the bottom right, a list that stretches, a label at
// the top left.
class AnchoredDialog : public QWidget {
public:
    // There is no QLayout, so nothing but the class under test moves the controls when the window
    // is resized.
    AnchoredDialog() {
        setObjectName("anchoredDialog");
        resize(400, 300);
        auto add = [this](QWidget* control, const char* name, int id, QRect place) {
            control->setObjectName(name);
            control->setProperty(kControlIdProperty, id);
            control->setGeometry(place);
        };
        add(new QPushButton("Close", this), "closeButton", 1, QRect(310, 260, 80, 30));
        add(new QListWidget(this), "itemList", 2, QRect(10, 40, 290, 250));
        add(new QLineEdit(this), "findEdit", 3, QRect(10, 10, 120, 24));
    }
};

TEST(NxUtilControlLayoutTest, GrowingMovesRightBottomControlsStretchesListsAndLeavesTopLeftOnes) {
    // These tests run without the fixture, and Qt needs an application object before a widget is
    // created.
    DialogTestApp();
    AnchoredDialog dialog;
    NxUtilControlLayout layout;
    EXPECT_EQ(layout.RepositionControls(&dialog), 0) << "empty layout";
    EXPECT_EQ(layout.AddControl(1, &dialog, NxUtilControlPos::kRight, NxUtilControlPos::kBottom), 1);
    EXPECT_EQ(layout.AddControl(2, &dialog, NxUtilControlPos::kStretch, NxUtilControlPos::kStretch), 1);
    EXPECT_EQ(layout.AddControl(3, &dialog, NxUtilControlPos::kLeft, NxUtilControlPos::kTop), 1);
    // An id without a control and a null parent both return 0 and add no record, so the count
    // stays at three.
    EXPECT_EQ(layout.AddControl(99, &dialog, NxUtilControlPos::kLeft, NxUtilControlPos::kTop), 0);
    EXPECT_EQ(layout.AddControl(1, nullptr, NxUtilControlPos::kLeft, NxUtilControlPos::kTop), 0);
    EXPECT_EQ(layout.GetCount(), 3);
    // The distance from the control's right edge to the parent's: 400 - (310 + 80) = 10. The
    // bottom works the same way, 300 - (260 + 30) = 10.
    EXPECT_EQ(layout.GetAt(0).m_nRight, 10);
    EXPECT_EQ(layout.GetAt(0).m_nBottom, 10);

    dialog.resize(500, 350);
    EXPECT_EQ(layout.RepositionControls(&dialog), 1);
    // The window grew by 100 and 50. The button moves by that much at the same size, the list
    // grows by it from a fixed corner, and the edit field stays as it was.
    EXPECT_EQ(FindControl(&dialog, 1)->geometry(), QRect(410, 310, 80, 30));
    EXPECT_EQ(FindControl(&dialog, 2)->geometry(), QRect(10, 40, 390, 300));
    EXPECT_EQ(FindControl(&dialog, 3)->geometry(), QRect(10, 10, 120, 24));
    WriteSnapshot(&dialog, "NxUtilControlLayout-grown");

    // Smaller than the template: the list shrinks, nothing is clamped at the record's side.
    dialog.resize(300, 200);
    layout.RepositionControls(&dialog);
    // The list keeps its left edge at 10 and its distance of 100 from the right, so 300 - 10 - 100
    // leaves 190. The button ends up at 300 - 10 - 80 = 210 and 200 - 10 - 30 = 160.
    EXPECT_EQ(FindControl(&dialog, 2)->geometry().width(), 190);
    EXPECT_EQ(FindControl(&dialog, 1)->geometry().topLeft(), QPoint(210, 160));
}

TEST(NxThemeHelperTest, EveryStyleButTheClassicOneIsThemed) {
    DialogTestApp();
    // The name is kept, not the style object, because setStyle() deletes the style it replaces.
    const QString running = QApplication::style()->name();
    EXPECT_TRUE(NxThemeHelper::IsThemingAvailable()) << running.toStdString();
    QApplication::setStyle(QStyleFactory::create("Windows"));
    EXPECT_FALSE(NxThemeHelper::IsAppThemed());
    EXPECT_FALSE(NxThemeHelper::IsThemeActive());
    EXPECT_FALSE(NxThemeHelper::IsThemingAvailable());
    // The style belongs to the whole application, so it is made again by name for the tests that
    // follow.
    QApplication::setStyle(QStyleFactory::create(running));
    EXPECT_TRUE(NxThemeHelper::IsThemingAvailable());
}

} // namespace
