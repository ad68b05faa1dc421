/*
 * Checks the behaviour that NxLumenDialog gives to every dialog built on it: remembered place,
 * stored column widths, help, focus notices, caption icon, locked controls and the wiring of
 * form-like dialogs. Small dialogs derived from it supply the hooks, and each test shows one, acts
 * on it and then looks at the dialog or at the settings text. A place is stored as left, top,
 * right and bottom, restored while the dialog is being shown and saved when it closes, so anything
 * that affects the restore must be set up before show(). The stored text and the recorded help
 * calls live in the fixture, and tests that open several dialogs rely on the text passing from one
 * to the next.
 */
#include "ui/controls/NxLumenDialog.h"

#include "DialogTestSupport.h"
#include "platform/system/NxRegistryValues.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxFindControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Names of the values under NxLumenDialog::kDialogsKey. They differ so that saving a place does
// not overwrite the column widths.
constexpr const char* kPlace = "Test Dialog";
constexpr const char* kColumns = "Test Dialog List";

// A dialog that remembers its place as the program's dialogs do; Ctrl is held when the test says.
class PlacedDialog : public NxLumenDialog {
public:
    explicit PlacedDialog(bool cascade = false, QWidget* parent = nullptr)
        : NxLumenDialog(200, parent), m_bCascade(cascade) {
        // Used when no place is restored. A stored place can override it, as "100,50,400,90" would
        // give a height of 40.
        resize(300, 200);
    }
    // Runs as part of show(). The base class does its own setup first, then the window is moved,
    // so the place is final by the time show() returns.
    void OnInitDialog() override {
        NxLumenDialog::OnInitDialog();
        RestoreWindowPosition(kPlace, m_bCascade);
    }
    // Reached through reject() as well: tests read the saved place while the dialog object still
    // exists.
    void OnDestroy() override { SaveWindowPosition(kPlace); }
    // Answers for the keyboard, so the result does not depend on the keys held on the machine that
    // runs the test.
    bool IsControlKeyDown() const override { return m_bCtrl; }

    // Looked at during the restore, so it has to be set before show().
    bool m_bCtrl = false;
    bool m_bCascade;
};

// Two fields, a button that takes no focus, a list and OK, Cancel and Help.
class FieldsDialog : public NxLumenDialog {
public:
    // The ids set here are what FindControl, the focus notices and the column width calls use to
    // name a control.
    FieldsDialog() : NxLumenDialog(201, nullptr) {
        setWindowTitle("Fields");
        auto* layout = new QVBoxLayout(this);
        for (int id : {1001, 1002}) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(id == 1001 ? "nameEdit" : "valueEdit");
            edit->setProperty(kControlIdProperty, id);
            layout->addWidget(edit);
        }
        auto* button = new QPushButton("Refresh", this);
        button->setObjectName("refreshButton");
        button->setProperty(kControlIdProperty, 1003);
        // Without this a click on the button would take the focus from the edit field, and the
        // focus test counts such moves.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        m_list = new QTreeWidget(this);
        m_list->setObjectName("itemList");
        m_list->setProperty(kControlIdProperty, 1004);
        // Every width as stored: no least width, no stretched last column.
        m_list->header()->setMinimumSectionSize(0);
        m_list->header()->setStretchLastSection(false);
        layout->addWidget(m_list);
        auto* buttons = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
        buttons->setObjectName("dialogButtons");
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
    int GetHelpTopicId() const override { return m_nTopic; }
    // Keeps the ids in the order they arrive, so a test can check both the order and that no move
    // was reported twice.
    void OnFocusControlChanged(int id) override { m_focusMoves.push_back(id); }

    // Each column gets a different width, so a width stored or restored in the wrong place shows
    // up: three columns from 50 become 50, 51 and 52. The count is set first because resizing
    // needs the sections to exist.
    void SetColumns(int count, int width) {
        m_list->setColumnCount(count);
        for (int column = 0; column < count; ++column)
            m_list->header()->resizeSection(column, width + column);
    }
    std::vector<int> Widths() const {
        std::vector<int> widths;
        for (int column = 0; column < m_list->header()->count(); ++column)
            widths.push_back(m_list->header()->sectionSize(column));
        return widths;
    }
    // Null when there is no control with the id or when it is not a line edit.
    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(FindControl(this, id)); }

    // Zero stands for no topic: F1, the Help button and the help command then open nothing. It is
    // read at each request, so a test can change it on an open dialog.
    int m_nTopic = 0;
    std::vector<int> m_focusMoves;
    QTreeWidget* m_list;
};

// A dialog shaped as a form-backed one: controls with ids, a help id on one, OK, Cancel and
// Help by their ids, a remembered place, and an exchange through the controls themselves.
class FormDialog : public NxLumenDialog {
public:
    static constexpr const char* kPlaceName = "Form Dialog";
    static constexpr int kCountHelpId = 7001;

    FormDialog() : NxLumenDialog(203, nullptr) {
        setWindowTitle("Form");
        auto* layout = new QVBoxLayout(this);
        m_count = Add(new QLineEdit(this), "countEdit", 1001);
        // The one control with a help id; for the others GetControlHelpId gives 0.
        m_count->setProperty(kHelpIdProperty, kCountHelpId);
        m_enabled = Add(new QCheckBox("Enabled", this), "enabledCheck", 1002);
        m_first = Add(new QRadioButton("First", this), "firstRadio", 1003);
        m_second = Add(new QRadioButton("Second", this), "secondRadio", 1004);
        m_third = Add(new QRadioButton("Third", this), "thirdRadio", 1005);
        m_kind = Add(new QComboBox(this), "kindCombo", 1006);
        m_kind->addItems({"Analog", "Digital", "Serial"});
        // These are plain buttons, not a QDialogButtonBox, so no accepted or rejected signal is
        // connected by hand. Their ids alone tell WireStandardButtons what each one does.
        Add(new QPushButton("OK", this), "okButton", kOkId);
        Add(new QPushButton("Cancel", this), "cancelButton", kCancelId);
        Add(new QPushButton("Help", this), "helpButton", kHelpId);
        // Direct children only: a control's inner widgets, such as those a combo box may create,
        // must stay with their owner and not be pulled into this layout.
        for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            layout->addWidget(control);
        // By now all three buttons exist and carry their ids.
        WireStandardButtons();
        // Takes the place of the restore and save overrides that PlacedDialog writes out; this
        // class has neither.
        RememberPlace(kPlaceName);
    }
    int GetHelpTopicId() const override { return 4711; }
    // Controls are passed as pointers here instead of ids. The count comes first because it is the
    // one that can fail to read: when it does, the three lines below it leave their members alone.
    void DoDataExchange(NxDataExchange& dx) override {
        DDX_TextInt(dx, m_count, m_nCount);
        DDX_Check(dx, m_enabled, m_bEnabled);
        DDX_Radio(dx, {m_first, m_second, m_third}, m_nChoice);
        DDX_CBIndex(dx, m_kind, m_nKind);
    }

    // The starting values differ from the state of freshly made controls, so a load that did
    // nothing would be noticed.
    int32_t m_nCount = 12;
    int32_t m_bEnabled = 1;
    // Position in the list of radio buttons given to DDX_Radio: 1 is the second button, and -1
    // means none is checked.
    int32_t m_nChoice = 1;
    int32_t m_nKind = 2;
    QLineEdit* m_count;
    QCheckBox* m_enabled;
    QRadioButton* m_first;
    QRadioButton* m_second;
    QRadioButton* m_third;
    QComboBox* m_kind;

private:
    // Returns the control with its own type, so a member can be set in the same statement that
    // names and numbers it.
    template <class T> T* Add(T* control, const char* name, int id) {
        control->setObjectName(name);
        control->setProperty(kControlIdProperty, id);
        return control;
    }
};

// A form dialog whose help command (F1) opens a reference of its own, as the instruction
// dialogs' F1 opens the command reference.
class ReferenceFormDialog : public FormDialog {
public:
    static constexpr uint32_t kReferenceTopic = 4799;
    // GetHelpTopicId is not consulted here, so F1 leads to this topic while the Help button keeps
    // the inherited 4711. Returning 1 reports the command as handled.
    int OnCommandHelp() override {
        NxGetApp()->WinHelp(kReferenceTopic, NxLumenApp::kHelpContext);
        return 1;
    }
};

class NxLumenDialogTest : public DialogTest {
protected:
    // The text starts empty and the call's result is not checked, so a value that was not stored
    // is expected to come back as an empty string.
    std::string Stored(const char* name) {
        std::string text;
        GetRegistryString(settings(), NxLumenDialog::kDialogsKey, name, &text);
        return text;
    }
    void Store(const char* name, const std::string& text) {
        WriteRegistryString(settings(), NxLumenDialog::kDialogsKey, name, text);
    }
    // geometry() leaves out the window frame. The stored numbers describe this inner rectangle,
    // not the outer one.
    static QRect Place(const QWidget& dialog) { return dialog.geometry(); }
};

TEST_F(NxLumenDialogTest, OpensAtTheRememberedPlaceAndSavesWhereItWasLeft) {
    Store(kPlace, "100,80,400,280");
    PlacedDialog dialog;
    dialog.show();
    // The stored right and bottom are left plus width and top plus height: 400 - 100 gives 300 and
    // 280 - 80 gives 200.
    EXPECT_EQ(Place(dialog), QRect(100, 80, 300, 200));
    WriteSnapshot(&dialog, "NxLumenDialog-place");
    dialog.setGeometry(120, 90, 300, 200);
    dialog.reject();
    EXPECT_EQ(Stored(kPlace), "120,90,420,290");
}

TEST_F(NxLumenDialogTest, CtrlHeldOpensAtTheDefaultPlaceAndTheCloseOverwrites) {
    Store(kPlace, "100,80,400,280");
    PlacedDialog dialog;
    dialog.m_bCtrl = true;
    dialog.show();
    EXPECT_NE(Place(dialog).topLeft(), QPoint(100, 80));
    // Opening at the default place writes nothing; the old text is replaced when the dialog
    // closes.
    EXPECT_EQ(Stored(kPlace), "100,80,400,280");
    const QRect place = Place(dialog);
    dialog.reject();
    // The edges are built from width and height because QRect::right() and bottom() are one less
    // than left plus width and top plus height.
    EXPECT_EQ(Stored(kPlace), NxFormat("%d,%d,%d,%d", place.left(), place.top(), place.left() + place.width(),
                                       place.top() + place.height()));
}

TEST_F(NxLumenDialogTest, APlaceOnNoScreenCentresAndIsKeptUntilTheDialogMoves) {
    Store(kPlace, "5000,4000,5300,4200");
    {
        // This dialog is closed where it opened. Its centred place must not replace the stored
        // one, which may belong to a screen that is absent for now.
        PlacedDialog dialog;
        dialog.show();
        EXPECT_TRUE(dialog.WasRecentred());
        EXPECT_EQ(Place(dialog).center(), QGuiApplication::primaryScreen()->availableGeometry().center());
        dialog.reject();
    }
    EXPECT_EQ(Stored(kPlace), "5000,4000,5300,4200");
    PlacedDialog moved;
    moved.show();
    // A shift of one pixel is enough to count as a move, after which the new place is saved.
    const QRect place = Place(moved).translated(1, 0);
    moved.setGeometry(place);
    moved.reject();
    EXPECT_EQ(Stored(kPlace), NxFormat("%d,%d,%d,%d", place.left(), place.top(), place.left() + place.width(),
                                       place.top() + place.height()));
}

TEST_F(NxLumenDialogTest, AFixedSizeDialogMovesButKeepsItsSize) {
    Store(kPlace, "50,60,450,460");
    PlacedDialog dialog;
    // Set before show(), so the restore sees a dialog that cannot be resized. The stored rectangle
    // is 400 by 400, and its top-left corner is all that is used.
    dialog.setFixedSize(220, 120);
    dialog.show();
    EXPECT_EQ(Place(dialog), QRect(50, 60, 220, 120));
}

TEST_F(NxLumenDialogTest, InspectionWindowsCascadeAndStartAgainAtTheTopNearTheBottom) {
    Store(kPlace, "100,50,400,250");
    std::vector<std::unique_ptr<PlacedDialog>> windows;
    // All three stay open together. Each one opens at the stored place and at once stores the
    // place for the next, so they have to be shown one after another.
    for (int i = 0; i < 3; ++i) {
        windows.push_back(std::make_unique<PlacedDialog>(/*cascade=*/true));
        windows.back()->show();
    }
    const int caption =
        windows[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows[0].get());
    // The step is two and a half caption heights, cut to a whole number. With a caption of 24 it
    // is 60: the windows open at 50, 110 and 170, and 230 is stored.
    const int d = static_cast<int>(caption * 2.5);
    EXPECT_EQ(Place(*windows[0]).top(), 50);
    EXPECT_EQ(Place(*windows[1]).top(), 50 + d);
    EXPECT_EQ(Place(*windows[2]).top(), 50 + 2 * d);
    EXPECT_EQ(Place(*windows[2]).left(), 100);
    EXPECT_EQ(Stored(kPlace), NxFormat("100,%d,400,%d", 50 + 3 * d, 250 + 3 * d));

    // The next place would bring the top within two caption heights of the bottom (a window
    // low enough to fit on the screen there).
    const int height = QGuiApplication::primaryScreen()->availableGeometry().height();
    // Chosen so that the next top passes the limit by one pixel. With a height of 800, a caption
    // of 24 and a step of 60 this is 693; the next top would be 753, and the limit is 800 - 48 =
    // 752.
    const int top = height - 2 * caption - d + 1;
    Store(kPlace, NxFormat("100,%d,400,%d", top, top + 40));
    PlacedDialog low(/*cascade=*/true);
    low.show();
    EXPECT_EQ(Place(low).top(), top);
    // The window itself still opens at the stored place. It is the following one that starts again
    // at the corner, with the size kept at 300 by 40.
    EXPECT_EQ(Stored(kPlace), "0,0,300,40");
}

// A place kept on a larger screen or at a smaller scale factor: the window and its frame open
// in the screen's free area, as near the place as they fit.
TEST_F(NxLumenDialogTest, APlaceReachingBeyondTheScreenOpensWithTheFrameInsideIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QRect place;
        bool fixedSize;
    };
    // The first and last places hang over an edge, and the second is twice the screen each way.
    // The corner case fits as an inner rectangle, but a frame around it would stick out above and
    // to the left.
    const Case cases[] = {
        {"over the right and bottom edges", QRect(area.right() - 100, area.bottom() - 80, 300, 200), false},
        {"larger than the screen",
         QRect(area.left() + 10, area.top() + 10, 2 * area.width(), 2 * area.height()), false},
        {"at the top-left corner", QRect(area.topLeft(), QSize(300, 200)), false},
        {"a fixed size over the bottom edge", QRect(area.left() + 50, area.bottom() - 40, 300, 200), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(kPlace, NxFormat("%d,%d,%d,%d", c.place.left(), c.place.top(), c.place.left() + c.place.width(),
                               c.place.top() + c.place.height()));
        PlacedDialog dialog;
        if (c.fixedSize)
            dialog.setFixedSize(220, 120);
        dialog.show();
        // The frame's size may become known only after the window system has answered, so pending
        // events run before frameGeometry() is read.
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(dialog.frameGeometry()))
            << "frame " << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " "
            << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height();
        // A fixed size must survive, and a place narrower than the screen is moved without losing
        // size. The oversized place has to shrink, so for that one just the fit is checked.
        if (c.fixedSize)
            EXPECT_EQ(dialog.size(), QSize(220, 120));
        else if (c.place.width() < area.width())
            EXPECT_EQ(dialog.size(), c.place.size()) << "moved, not shrunk";
        dialog.reject();
    }
}

TEST_F(NxLumenDialogTest, ColumnWidthsKeepWholeFieldsAndIgnoreWhatDoesNotMatch) {
    FieldsDialog dialog;
    dialog.SetColumns(3, 50);
    // The last argument is the kind of list. The test saves with 0 and 2 and restores with 1,
    // while 4 is refused.
    ASSERT_TRUE(dialog.SaveListColumnWidths(1004, kColumns, 0));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadRegistryBytes(settings(), NxLumenDialog::kDialogsKey, kColumns, &bytes));
    // The value is a block of at least 50 bytes even though the text in it is eight characters
    // long; reading it as a string stops at the end of the text.
    EXPECT_GE(bytes.size(), 50u);
    EXPECT_EQ(Stored(kColumns), "50,51,52");

    // Twenty columns of three digits: twelve whole fields fit the 50 bytes.
    dialog.SetColumns(20, 100);
    ASSERT_TRUE(dialog.SaveListColumnWidths(1004, kColumns, 2));
    // Twelve three-digit numbers with eleven commas take 47 characters. A thirteenth with its
    // comma would need 51, so it is dropped whole and not cut in the middle.
    EXPECT_EQ(Stored(kColumns), "100,101,102,103,104,105,106,107,108,109,110,111");

    struct Case {
        const char* name;
        const char* stored;
        int columns;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"fewer widths than columns", "10,20", 4, {10, 20, 32, 33}},
        {"more widths than columns", "10,20,30,40,50", 3, {10, 20, 30}},
        {"a field without digits is 0", "10,x,30", 3, {10, 0, 30}},
        {"trailing text after the digits", "15px,25", 2, {15, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the widths to 30, 31, 32 and so on before each row. A column without a stored
        // width keeps its own, which is why the first row ends in 32 and 33.
        dialog.SetColumns(c.columns, 30);
        Store(kColumns, c.stored);
        EXPECT_TRUE(dialog.RestoreListColumnWidths(1004, kColumns, 1));
        EXPECT_EQ(dialog.Widths(), c.widths);
    }

    // An unknown list kind or control touches nothing.
    Store(kColumns, "7");
    // Three ways to fail: a kind that is not known, a control that is not a list, and an id that
    // no control has. The stored "7" shows that neither refused save wrote anything.
    EXPECT_FALSE(dialog.SaveListColumnWidths(1004, kColumns, 4));
    EXPECT_FALSE(dialog.SaveListColumnWidths(1001, kColumns, 0));
    EXPECT_FALSE(dialog.RestoreListColumnWidths(9999, kColumns, 0));
    EXPECT_EQ(Stored(kColumns), "7");
}

TEST_F(NxLumenDialogTest, F1TheHelpButtonAndTheHelpCommandOpenTheTopic) {
    FieldsDialog dialog;
    dialog.m_nTopic = 4711;
    dialog.show();
    dialog.Edit(1001)->setFocus();
    QTest::keyClick(dialog.Edit(1001), Qt::Key_F1);
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
    EXPECT_EQ(dialog.OnCommandHelp(), 1);
    using Help = std::pair<uint32_t, unsigned>;
    // One entry for each way of asking, as a pair of the topic and the help command that went with
    // it.
    EXPECT_EQ(m_help, (std::vector<Help>{{4711, 1}, {4711, 1}, {4711, 1}}));
    WriteSnapshot(&dialog, "NxLumenDialog-fields");

    m_help.clear();
    dialog.m_nTopic = 0;
    QTest::keyClick(dialog.Edit(1001), Qt::Key_F1);
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
    // The return value tells whether a topic was opened: 0 here, 1 above.
    EXPECT_EQ(dialog.OnCommandHelp(), 0);
    EXPECT_TRUE(m_help.empty());
}

TEST_F(NxLumenDialogTest, TheWiredHelpButtonOpensTheDialogsTopicWhereF1OpensAnotherReference) {
    ReferenceFormDialog dialog;
    ASSERT_TRUE(ShowActive(&dialog));
    dialog.m_count->setFocus();
    QTest::keyClick(dialog.m_count, Qt::Key_F1);
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kHelpId), Qt::LeftButton);
    // F1 goes through OnCommandHelp, which this dialog overrides, and the button goes straight to
    // the dialog's own topic. The order of the two entries matches the order of the actions.
    EXPECT_EQ(HelpTopics(), (std::vector<uint32_t>{ReferenceFormDialog::kReferenceTopic, 4711}));
}

TEST_F(NxLumenDialogTest, FocusMovesNotifyOncePerMove) {
    FieldsDialog dialog;
    ASSERT_TRUE(ShowActive(&dialog));
    dialog.Edit(1001)->setFocus();
    dialog.Edit(1002)->setFocus();
    dialog.Edit(1002)->setFocus();
    dialog.Edit(1001)->setFocus();
    // A button that takes no focus leaves the focus where it was.
    QTest::mouseClick(FindControl(&dialog, 1003), Qt::LeftButton);
    // The first entry comes from showing the dialog, which already puts the focus on 1001. Setting
    // it there again, or twice on 1002, is no move and adds nothing.
    EXPECT_EQ(dialog.m_focusMoves, (std::vector<int>{1001, 1002, 1001}));
    EXPECT_EQ(dialog.GetFocusControlId(), 1001);
}

TEST_F(NxLumenDialogTest, AFocusedDialogIsDestroyedWithoutHearingOfTheFocusItsChildrenLose) {
    // The fields go in ~QWidget and the focus leaves them then; the dialog no longer listens
    // (the sanitizer build stops on a call into the half-destroyed dialog).
    std::vector<int> moves;
    {
        FieldsDialog dialog;
        ASSERT_TRUE(ShowActive(&dialog));
        dialog.Edit(1002)->setFocus();
        dialog.Edit(1001)->setFocus();
        // Copied out because the dialog is gone by the time the list is compared.
        moves = dialog.m_focusMoves;
        // The test means something only if a child still holds the focus when the dialog is
        // destroyed.
        ASSERT_EQ(QApplication::focusWidget(), dialog.Edit(1001));
    }
    EXPECT_EQ(moves, (std::vector<int>{1001, 1002, 1001})); // the first field has the focus at first
}

TEST_F(NxLumenDialogTest, CaptionIconTurnsThroughEightFramesAndLockedControlsAreDisabled) {
    FieldsDialog dialog;
    EXPECT_EQ(dialog.GetTitleIconId(), 0);
    dialog.show();
    EXPECT_EQ(dialog.GetTitleIconId(), 128);
    std::vector<int> shown;
    // Nine steps over eight frames, so the last one shows the return to the first. The ids jump
    // from 963 to 973, so a frame's id cannot be worked out by counting up from 960.
    for (int i = 0; i < 9; ++i) {
        dialog.AnimateTitleIcon();
        shown.push_back(dialog.GetTitleIconId());
    }
    EXPECT_EQ(shown, (std::vector<int>{960, 961, 962, 963, 973, 974, 975, 976, 960}));

    // 9999 belongs to no control and is passed over; controls that are not listed stay enabled.
    dialog.m_LockedControls = {1002, 9999};
    dialog.DisableLockedControls();
    EXPECT_TRUE(dialog.Edit(1001)->isEnabled());
    EXPECT_FALSE(dialog.Edit(1002)->isEnabled());
    EXPECT_TRUE(FindControl(&dialog, 1003)->isEnabled());
}

TEST_F(NxLumenDialogTest, AFormDialogWiresItsButtonsByIdRemembersItsPlaceAndExchangesThroughItsControls) {
    Store(FormDialog::kPlaceName, "100,80,400,380");
    FormDialog dialog;
    // Counts how often the dialog ends and keeps the result code, which separates a refused OK
    // from an accepted one.
    QSignalSpy finished(&dialog, &QDialog::finished);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Place(dialog).topLeft(), QPoint(100, 80));
    EXPECT_EQ(dialog.m_count->text(), "12");
    EXPECT_TRUE(dialog.m_enabled->isChecked());
    EXPECT_TRUE(dialog.m_second->isChecked());
    EXPECT_EQ(dialog.m_kind->currentIndex(), 2);
    WriteSnapshot(&dialog, "NxLumenDialog-form");

    // Help by its id; pop-up help ids come from the form.
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kHelpId), Qt::LeftButton);
    EXPECT_EQ(HelpTopics(), std::vector<uint32_t>{4711});
    EXPECT_EQ(dialog.GetControlHelpId(1001), FormDialog::kCountHelpId);
    EXPECT_EQ(dialog.GetControlHelpId(1002), 0);
    EXPECT_EQ(dialog.GetControlHelpId(9999), 0);

    // OK with a count that does not read keeps the dialog open and the fields as they were.
    dialog.m_count->setText("12a");
    dialog.m_enabled->setChecked(false);
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    EXPECT_EQ(finished.count(), 0);
    // The box was unchecked before OK, yet the member is still 1: the exchange stopped at the
    // count and did not reach it.
    EXPECT_EQ(dialog.m_bEnabled, 1);
    EXPECT_NE(CurrentBalloon(), nullptr);
    delete CurrentBalloon();

    dialog.m_count->setText(" 40 ");
    dialog.m_third->setChecked(true);
    dialog.m_kind->setCurrentIndex(0);
    // Moved after opening, so the saved text must be the new place: 120 + 300 = 420 and 90 + 300 =
    // 390.
    dialog.setGeometry(120, 90, 300, 300);
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    ASSERT_EQ(finished.count(), 1);
    // The first argument of the first recorded signal, that is, the dialog's result.
    EXPECT_EQ(finished.front().front().toInt(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nCount, 40);
    EXPECT_EQ(dialog.m_bEnabled, 0);
    EXPECT_EQ(dialog.m_nChoice, 2);
    EXPECT_EQ(dialog.m_nKind, 0);
    EXPECT_EQ(Stored(FormDialog::kPlaceName), "120,90,420,390");
}

TEST_F(NxLumenDialogTest, CancelLeavesTheFieldsAndNoChoiceLoadsAsNoneChecked) {
    FormDialog dialog;
    dialog.m_nChoice = -1;
    // The combo box has three items, so 7 is out of range and loads as no selection.
    dialog.m_nKind = 7;
    QSignalSpy finished(&dialog, &QDialog::finished);
    ASSERT_TRUE(ShowActive(&dialog));
    for (QRadioButton* button : {dialog.m_first, dialog.m_second, dialog.m_third})
        EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
    EXPECT_EQ(dialog.m_kind->currentIndex(), -1);
    dialog.m_count->setText("99");
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kCancelId), Qt::LeftButton);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.front().front().toInt(), QDialog::Rejected);
    // The field said 99 when Cancel was pressed; the exchange back to the members did not run.
    EXPECT_EQ(dialog.m_nCount, 12);
    // The place is saved however the dialog ends.
    EXPECT_FALSE(Stored(FormDialog::kPlaceName).empty());
}

TEST_F(NxLumenDialogTest, NewDialogCopiesTheDisplayFormatAndStartsWithEmptyFields) {
    // Has to come before the dialog is made, since the constructor copies the format.
    m_app.SetDisplayFormat(0x5);
    PlacedDialog dialog;
    EXPECT_EQ(dialog.m_nDisplayFormat, 0x5u);
    EXPECT_EQ(dialog.m_nInspectScope, -1);
    EXPECT_EQ(dialog.m_nInspectParamIndex, -1);
    EXPECT_EQ(dialog.m_nInspectedItemId, -1);
    EXPECT_EQ(dialog.m_bWantsValues.load(), 1);
    // The dialog has not been shown, so none of its controls has the focus.
    EXPECT_EQ(dialog.GetFocusControlId(), -1);
    // What the debugger engine sees of it.
    NxInspectDialogSeam& seam = dialog;
    EXPECT_EQ(seam.GetWindow(), &dialog);
    // Set after the reference was taken, so the seam reports the dialog's current state and not a
    // copy.
    dialog.m_nInspectedItemId = 17;
    EXPECT_EQ(seam.GetInspectedItemId(), 17);
}

} // namespace
