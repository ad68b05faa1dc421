/*
 * Drives the editors that open over a list cell with key and mouse events and checks what they
 * report when they end. A plain widget takes the place of the list, and the editors' end reports
 * and the keys that reach that widget go into one log, so a test can compare their order as well
 * as their contents. Warning sounds are caught through a hook that lasts as long as the test. An
 * editor may delete itself after its end, but by a deferred deletion, so the tests flush those
 * before they look whether it is gone.
 */
#include "DialogTestSupport.h"

#include "core/MessageService.h"
#include "ui/controls/NxInPlaceEditors.h"
#include "ui/controls/NxMessageBeep.h"

#include <QPointer>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

// A stand-in for the list: it takes the focus and records the keys handed back to it.
class FakeList : public QWidget {
public:
    explicit FakeList(std::vector<std::string>& log) : m_log(log) {
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(320, 120);
    }

protected:
    // Keys other than Up and Down are logged too, so one that reaches the list by mistake spoils
    // the comparison of the log.
    void keyPressEvent(QKeyEvent* event) override {
        m_log.push_back(event->key() == Qt::Key_Down ? "key Down"
                        : event->key() == Qt::Key_Up ? "key Up"
                                                     : "key other");
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        for (int y = 0; y < height(); y += 20)
            painter.drawLine(0, y, width(), y);
        painter.drawText(QRect(4, 0, 100, 20), Qt::AlignVCenter, QStringLiteral("Value"));
    }

private:
    std::vector<std::string>& m_log;
};

class NxInPlaceEditorsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The hook captures the fixture, so TearDown has to take it out before the fixture is
        // destroyed.
        NxSetBeepHook([this](uint32_t type) { m_beeps.push_back(type); });
        m_window = std::make_unique<QWidget>();
        m_window->setLayout(new QVBoxLayout);
        m_list = new FakeList(m_log);
        m_window->layout()->addWidget(m_list);
        ASSERT_TRUE(ShowActive(m_window.get()));
        // The list starts with the focus, so the tests can see an editor take it and give it back.
        m_list->setFocus();
    }
    void TearDown() override { NxSetBeepHook({}); }

    // Reports of an editor go to the log as "end row,column text" ("null" when cancelled).
    template <typename Editor> Editor* Track(Editor* editor) {
        QObject::connect(editor, &Editor::EndLabelEdit, [this](const NxLabelEdit& edit) {
            m_log.push_back("end " + std::to_string(edit.editorId) + " " + std::to_string(edit.row) + "," +
                            std::to_string(edit.column) + " " +
                            (edit.text ? edit.text->toStdString() : std::string("null")));
        });
        return editor;
    }

    // Runs the deletions asked for with deleteLater, which would otherwise wait for an event loop;
    // a QPointer to a deleted editor is null afterwards.
    static void FlushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<QWidget> m_window;
    FakeList* m_list = nullptr;
    std::vector<std::string> m_log;
    std::vector<uint32_t> m_beeps;
};

using Log = std::vector<std::string>;

TEST_F(NxInPlaceEditorsTest, NumericFieldsPasteAndTakeTheirWidthFromTheText) {
    struct Case {
        const char* name;
        bool binary;
        int width;
        const char* clip;
        const char* expected;
    };
    // With width 18 two short hex numbers go as halves into one group: 12 and 34 become 0012 and
    // 0034, so 00120034, while the longer pair fills a group each. With width 8 the short pair
    // gives 120034, and the longer text is cut to its first 8 characters, blank included. The
    // binary pair gives four groups even in width 8.
    const Case cases[] = {
        {"hex one number", false, 18, "1F", "00000000  0000001F"},
        {"hex two short numbers join", false, 18, "12 34", "00000000  00120034"},
        {"hex two long numbers", false, 18, "1234567 89ABCDEF", "01234567  89ABCDEF"},
        {"hex narrow takes the text cut", false, 8, "1234567 89ABCDEF", "1234567 "},
        {"hex narrow short pair as one value", false, 8, "12 34", "120034"},
        {"hex not a number changes nothing", false, 18, "zz", "initial"},
        {"hex second token missing", false, 18, "12 ", "initial"},
        {"binary one group", true, 38, "101", "00000000  00000000  00000000  00000101"},
        {"binary two groups", true, 38, "1 11", "00000000  00000000  00000001  00000011"},
        {"binary two groups in width 8", true, 8, "1 11", "00000000  00000000  00000001  00000011"},
        {"binary with a blank and no digits empties", true, 38, "x 1", ""},
        {"binary no digits changes nothing", true, 38, "x1", "initial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<NxFixedDigitEdit> edit;
        if (c.binary)
            edit = std::make_unique<CInPlaceBinaryEdit>(0, 0, QString(), c.width);
        else
            edit = std::make_unique<CInPlaceHexEdit>(0, 0, QString(), c.width);
        // No expected paste result looks like this text, so finding it again means the paste was
        // refused.
        edit->setText(QStringLiteral("initial"));
        edit->PasteText(QString::fromLatin1(c.clip));
        EXPECT_EQ(edit->text().toStdString(), c.expected);
    }

    // Width -1 takes the width from the text: 8 + 2 + 8 = 18 for two groups, 8 for an empty text,
    // 2 for 1F. Nine binary digits do not fit one group of 8 and get the full 4 * 8 + 3 * 2 = 38.
    EXPECT_EQ(CInPlaceHexEdit(0, 0, QStringLiteral("0000001F  000000FF"), -1).GetWidth(), 18);
    EXPECT_EQ(CInPlaceHexEdit(0, 0, QString(), -1).GetWidth(), 8);
    EXPECT_EQ(CInPlaceHexEdit(0, 0, QStringLiteral("1F"), -1).GetWidth(), 2);
    EXPECT_EQ(CInPlaceBinaryEdit(0, 0, QStringLiteral("000000000"), -1).GetWidth(), 38);
}

TEST_F(NxInPlaceEditorsTest, NumericFieldsOverwriteAndStepOverTheSeparators) {
    struct Case {
        const char* name;
        bool binary;
        int caret;
        std::vector<Qt::Key> keys; // typed with the texts the keys give
        const char* text;
        int endCaret;
        size_t beeps;
    };
    // Groups of 8 digits are parted by two blanks, so they begin at 0, 10, 20 and 30. The caret
    // skips the blanks: a digit typed at 7 replaces the one there and moves on to 10, and Left
    // from 20 lands on 17, the last digit of the group before.
    const QString hex = QStringLiteral("00000000  00000000");
    const QString bin = QStringLiteral("00000000  00000000  00000000  00000000");
    const Case cases[] = {
        {"A at 7 jumps to 10", false, 7, {Qt::Key_A}, "0000000A  00000000", 10, 0},
        {"Right from 7", false, 7, {Qt::Key_Right}, "00000000  00000000", 10, 0},
        {"Left from 10", false, 10, {Qt::Key_Left}, "00000000  00000000", 7, 0},
        {"End then a digit beeps", false, 0, {Qt::Key_End, Qt::Key_1}, "00000000  00000000", 18, 1},
        {"Down at the end beeps", false, 18, {Qt::Key_Down}, "00000000  00000000", 18, 1},
        {"Backspace only moves", false, 5, {Qt::Key_Backspace}, "00000000  00000000", 4, 0},
        {"Delete does nothing", false, 4, {Qt::Key_Delete}, "00000000  00000000", 4, 0},
        {"Space moves right", false, 7, {Qt::Key_Space}, "00000000  00000000", 10, 0},
        {"not a digit beeps", false, 0, {Qt::Key_G}, "00000000  00000000", 0, 1},
        {"binary 1 at 27 jumps to 30",
         true,
         27,
         {Qt::Key_1},
         "00000000  00000000  00000001  00000000",
         30,
         0},
        {"binary 2 beeps", true, 0, {Qt::Key_2}, "00000000  00000000  00000000  00000000", 0, 1},
        {"binary Left from 20", true, 20, {Qt::Key_Left}, "00000000  00000000  00000000  00000000", 17, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_beeps.clear();
        std::unique_ptr<NxFixedDigitEdit> edit;
        if (c.binary)
            edit = std::make_unique<CInPlaceBinaryEdit>(0, 0, bin, -1);
        else
            edit = std::make_unique<CInPlaceHexEdit>(0, 0, hex, -1);
        edit->setText(c.binary ? bin : hex);
        edit->setCursorPosition(c.caret);
        for (Qt::Key key : c.keys)
            QTest::keyClick(edit.get(), key);
        EXPECT_EQ(edit->text().toStdString(), c.text);
        EXPECT_EQ(edit->cursorPosition(), c.endCaret);
        EXPECT_EQ(m_beeps.size(), c.beeps);
        if (!m_beeps.empty()) {
            EXPECT_EQ(m_beeps.front(), MB_ICONWARNING);
        }
    }
}

TEST_F(NxInPlaceEditorsTest, NumericFieldEndsOnDownWithItsTextThenHandsDownToTheList) {
    QPointer<CInPlaceHexEdit> edit =
        Track(new CInPlaceHexEdit(3, 1, QStringLiteral("0000001F  000000FF"), -1));
    edit->Create(m_list, QRect(80, 20, 160, 20), 19999);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->cursorPosition(), 0);
    // The caret starts at 0 and typing overwrites, so the first 0 gives way to a capital A and the
    // length stays 18.
    QTest::keyClicks(edit, QStringLiteral("a"));
    WriteSnapshot(m_window.get(), "NxInPlaceHexEdit-open");
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(m_log, (Log{"end 19999 3,1 A000001F  000000FF", "key Down"}));
    EXPECT_TRUE(m_list->hasFocus());
    FlushDeletes();
    EXPECT_TRUE(edit.isNull());
}

TEST_F(NxInPlaceEditorsTest, TextFieldTypesBlanksAsUnderscoresAndEscapeSendsNoText) {
    // The fifth argument makes the editor delete itself after its end; the next test passes false
    // and the editor stays. The sixth holds the text to a name, which is why the minus in a-b is
    // dropped further down.
    QPointer<CInPlaceEdit> edit = Track(new CInPlaceEdit(2, 0, QStringLiteral("1.5"), -1, true, false));
    std::vector<int> begun;
    QObject::connect(edit, &CInPlaceEdit::BeginLabelEdit,
                     [&](const NxLabelEdit& e) { begun.push_back(e.row); });
    edit->Create(m_list, QRect(80, 20, 30, 20), 100);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1.5"));
    // The first click announces the edit and keeps the selection; the text is not a name.
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(begun, (std::vector<int>{2}));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1.5"));
    // End drops the selection; without it the typed text would replace 1.5.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, QStringLiteral(" kg and more"));
    EXPECT_EQ(edit->text(), QStringLiteral("1.5_kg_and_more"));
    EXPECT_GT(edit->width(), 30);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(m_log, (Log{"end 100 2,0 1.5_kg_and_more"}));
    FlushDeletes();
    EXPECT_TRUE(edit.isNull());

    m_log.clear();
    edit = Track(new CInPlaceEdit(4, 2, QStringLiteral("x"), -1, true, true));
    edit->Create(m_list, QRect(80, 20, 100, 20), 101);
    QTest::keyClicks(edit, QStringLiteral("a-b"));
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(m_log, (Log{"end 101 4,2 null"}));
}

TEST_F(NxInPlaceEditorsTest, TextFieldHandsUpToTheListAndAPermanentOneEditsAgainAfterEscape) {
    auto* edit = Track(new CInPlaceEdit(5, 1, QStringLiteral("old"), -1, false, false));
    edit->Create(m_list, QRect(80, 20, 100, 20), 102);
    QTest::keyClick(edit, Qt::Key_Escape);
    // Escape has already ended one edit, so the focus has to start a second one that reports
    // again.
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("new"));
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(m_log, (Log{"end 102 5,1 null", "end 102 5,1 new", "key Up"}));
    FlushDeletes();
    EXPECT_TRUE(edit->isVisible());
    // This editor does not delete itself, so the test has to.
    delete edit;
}

TEST_F(NxInPlaceEditorsTest, AddressFieldCapsOctetsSelectsTheNextOneAndRefusesABadAddress) {
    QPointer<CInPlaceIP> edit = Track(new CInPlaceIP(1, 3, QStringLiteral("192.168.1.1")));
    ASSERT_TRUE(edit->Create(m_list, QRect(80, 20, 160, 20), 103));
    EXPECT_EQ(edit->text(), QStringLiteral("192 . 168 . 1 . 1"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("192"));
    // The 3 replaces the selected 192 and the 0 makes it 30. Another 0 would make 300, above the
    // limit of 255, so the octet is set to 255 with a beep and the caret goes to its start. Typing
    // in separate calls shows that the first two digits do not beep.
    QTest::keyClicks(edit, QStringLiteral("3"));
    QTest::keyClicks(edit, QStringLiteral("0"));
    EXPECT_TRUE(m_beeps.empty());
    QTest::keyClicks(edit, QStringLiteral("0"));
    EXPECT_EQ(m_beeps, (std::vector<uint32_t>{MB_ICONWARNING}));
    EXPECT_EQ(edit->text(), QStringLiteral("255 . 168 . 1 . 1"));
    EXPECT_EQ(edit->cursorPosition(), 0);
    QTest::keyClicks(edit, QStringLiteral("."));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("168"));
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(m_beeps.size(), 2u);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(m_log, (Log{"end 103 1,3 255.168.1.1"}));

    // An empty text, an octet above 255 and a missing octet each make Create fail. The editor then
    // deletes itself without a report, so it must not be used after the flush.
    for (const char* bad : {"", "300.1.1.1", "1.2.3"}) {
        SCOPED_TRACE(bad);
        m_log.clear();
        QPointer<CInPlaceIP> refused = Track(new CInPlaceIP(0, 0, QString::fromLatin1(bad)));
        EXPECT_FALSE(refused->Create(m_list, QRect(80, 20, 160, 20), 104));
        FlushDeletes();
        EXPECT_TRUE(refused.isNull());
        EXPECT_TRUE(m_log.empty());
    }
}

TEST_F(NxInPlaceEditorsTest, ChoiceEditorsEndAsTheirKindsDo) {
    const QStringList choices{QStringLiteral("Auto"), QStringLiteral("Manual"), QStringLiteral("Off")};
    // The choice list: Escape cancels, Return commits the choice.
    auto* list = Track(new CInPlaceList(0, 1, choices, 1));
    list->Create(m_list, QRect(80, 20, 100, 20), 105);
    EXPECT_EQ(list->currentText(), QStringLiteral("Manual"));
    QTest::keyClick(list, Qt::Key_Escape);
    // Index 7 lies outside the three choices, so nothing is selected at first.
    list = Track(new CInPlaceList(1, 1, choices, 7));
    list->Create(m_list, QRect(80, 40, 100, 20), 106);
    EXPECT_EQ(list->currentIndex(), -1);
    list->setCurrentIndex(2);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(m_log, (Log{"end 105 0,1 null", "end 106 1,1 Off"}));

    // The editable drop-down: no cancel, and an empty text reports nothing.
    m_log.clear();
    // The text "ma" selects Manual by its beginning, without regard to case.
    auto* drop = Track(new CInPlaceDropdown(2, 1, choices, QStringLiteral("ma"), false));
    drop->Create(m_list, QRect(80, 60, 100, 20), 107);
    EXPECT_EQ(drop->currentIndex(), 1);
    // The editor loses the focus twice: the first time it reports Manual, the second time its text
    // is empty, so the log keeps a single entry.
    drop->setFocus();
    m_list->setFocus();
    drop->setFocus();
    drop->setEditText(QString());
    m_list->setFocus();
    EXPECT_EQ(m_log, (Log{"end 107 2,1 Manual"}));
    delete drop;

    // The check box reports nothing and hands Down to the list.
    m_log.clear();
    QPointer<CInPlaceButton> box = new CInPlaceButton(3, 0, QString(), true, true);
    box->Create(m_list, QRect(80, 80, 20, 20), 108);
    EXPECT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(m_log, (Log{"key Down"}));
    FlushDeletes();
    EXPECT_TRUE(box.isNull());
}

} // namespace
