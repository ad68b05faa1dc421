// Name and value entry: the name repair rules, the name and value combo fields, the combo box
// that leaves Enter and Space to its parent, the name field and the status field.

#include "DialogTestSupport.h"
#include "ui/controls/NxAlphaNumericEditControl.h"
#include "ui/controls/NxComboBox.h"
#include "ui/controls/NxComboBoxEnter.h"
#include "ui/controls/NxDialogBarEditControl.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxLumenDialog.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QImage>

namespace {

// One layout serves both rule tests though their rules differ. The texts are UTF-8 bytes, changed
// is the expected return value, and the combo rule test ignores count.
struct NameCase {
    const char* name;
    const char* text;
    const char* expected;
    bool changed;
    int count; // characters put in front (name field rule only)
};

// A text whose first character is no ASCII letter gets A_ in front and keeps that character: _x
// becomes A__x, and an empty text becomes A_. The two UTF-8 bytes of the umlaut are one character
// once converted, so Mot_r has a single underscore.
TEST(NxNameRulesTest, ComboRulePrefixesEveryNonLetterStart) {
    const NameCase cases[] = {
        {"leadingDigit", "1abc", "A_1abc", true, 0},    {"blankAndDash", "a b-c", "a_b_c", true, 0},
        {"leadingUnderscore", "_x", "A__x", true, 0},   {"empty", "", "A_", true, 0},
        {"alreadyValid", "Tank_1", "Tank_1", false, 0}, {"nonAsciiLetter", "Mot\xc3\xb6r", "Mot_r", true, 0},
    };
    for (const NameCase& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(NxComboBox::MakeValidName(text), c.changed) << c.name;
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.name;
    }
}

// Here the prefix depends on the first character: a digit gets A_ (count 2), an underscore just A
// (count 1), and an empty text stays empty. A leading umlaut counts as the underscore that
// replaces it, which gives _pfel, then A_pfel with count 1.
TEST(NxNameRulesTest, NameFieldRulePrefixesDigitsAndUnderscoresApart) {
    const NameCase cases[] = {
        {"leadingDigit", "3rd-stage", "A_3rd_stage", true, 2},
        {"leadingUnderscore", "_x", "A_x", true, 1},
        {"empty", "", "", false, 0},
        {"blank", "my tag!", "my_tag_", true, 0},
        {"alreadyValid", "Tank_1", "Tank_1", false, 0},
        {"nonAsciiLetter", "\xc3\xa4pfel", "A_pfel", true, 1},
    };
    for (const NameCase& c : cases) {
        QString text = QString::fromUtf8(c.text);
        // Starts at a value no row expects, so a count left unwritten fails the rows that expect 0
        // too.
        int count = -1;
        EXPECT_EQ(NxAlphaNumericEditControl::MakeValidName(text, count), c.changed) << c.name;
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

class NxNameEntryTest : public DialogTest {
protected:
    static constexpr int kComboId = 1001;

    void SetUp() override {
        DialogTest::SetUp();
        m_dialog = std::make_unique<NxLumenDialog>(203, nullptr);
        m_dialog->setWindowTitle("Add Variable");
        auto* form = new QFormLayout(m_dialog.get());
        m_combo = new QComboBox(m_dialog.get());
        m_combo->setProperty(kControlIdProperty, kComboId);
        m_combo->addItems({"Pump1", "Pump2", "Tank"});
        // Adding entries to an empty combo selects the first one; this removes the selection, so
        // the field starts empty and an index seen later comes from typing.
        m_combo->setCurrentIndex(-1);
        form->addRow("Name:", m_combo);
        m_next = new QLineEdit(m_dialog.get());
        form->addRow("Description:", m_next);
        // The combo and its id property must exist by now, since the id is what ties the field to
        // it. The 0 is the option flag that leaves Focused unreported.
        m_field = new NxComboBox(m_dialog.get(), 0, kComboId);
        m_dialog->resize(320, 90);
        // Widgets get the keyboard focus only in an active window, and the focus tests read it.
        ShowActive(m_dialog.get());
    }
    // Clears the field, puts the focus on it and types the text.
    QString TypeInto(const QString& text, uint32_t kind = NxComboBox::kName, int allowBlank = 1) {
        // Kind and blank rule are set before the first key because they decide what a key may add.
        // What comes back is the text after filtering and completion, so typing pu returns Pump1.
        m_field->SetInputKind(kind);
        m_field->SetAllowBlank(allowBlank);
        m_field->clear();
        m_field->setFocus();
        QTest::keyClicks(m_field, text);
        return m_field->text();
    }

    std::unique_ptr<NxLumenDialog> m_dialog;
    QComboBox* m_combo = nullptr;
    QLineEdit* m_next = nullptr;
    NxComboBox* m_field = nullptr;
};

TEST_F(NxNameEntryTest, FieldBecomesTheComboBoxesEdit) {
    EXPECT_EQ(m_combo->lineEdit(), m_field);
    EXPECT_EQ(m_field->GetComboBox(), m_combo);
    m_field->SetInputKind(0x18);
    EXPECT_EQ(m_field->GetInputKind(), NxComboBox::kAnyText);
}

TEST_F(NxNameEntryTest, TypingFollowsTheInputKind) {
    struct Case {
        const char* name;
        uint32_t kind;
        int allowBlank;
        const char* typed;
        const char* expected;
    };
    // A key is judged against the text kept so far, and a refused key does not stop the ones after
    // it: 1.2.3 loses its second point and ends as 1.23. An exponent needs a digit before it,
    // directly or before the point, so .e5 loses the e. The name rows avoid beginnings such as P
    // and T, which would complete from the list.
    const Case cases[] = {
        {"nameRefusesLeadingDigit", NxComboBox::kName, 1, "1x", "x"},
        {"nameDropsPunctuation", NxComboBox::kName, 1, "a-b!", "ab"},
        {"blankBecomesUnderscore", NxComboBox::kName, 0, "my tag", "my_tag"},
        {"blankKeptWhenAllowed", NxComboBox::kName, 1, "my tag", "my tag"},
        {"floatExponentAfterDigitPoint", NxComboBox::kFloat, 1, "1.e5", "1.e5"},
        {"floatExponentAfterLonePoint", NxComboBox::kFloat, 1, ".e5", ".5"},
        {"floatSecondPointRefused", NxComboBox::kFloat, 1, "1.2.3", "1.23"},
        {"floatSecondExponentRefused", NxComboBox::kFloat, 1, "1e5e", "1e5"},
        {"floatMinusAfterExponent", NxComboBox::kFloat, 1, "-1e-5", "-1e-5"},
        {"floatMinusAfterMinus", NxComboBox::kFloat, 1, "--1", "-1"},
        {"integerHexAndMinusFirstOnly", NxComboBox::kInteger, 1, "-0x1Fg-", "-0x1F"},
        {"anyTextRefusesQuote", NxComboBox::kAnyText, 1, "a\"b c", "ab c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeInto(QString::fromLatin1(c.typed), c.kind, c.allowBlank),
                  QString::fromLatin1(c.expected))
            << c.name;
}

// The match ignores case and the text takes the entry's spelling. The completed tail stays
// selected, so the next key replaces it.
TEST_F(NxNameEntryTest, TypedNameCompletesFromTheList) {
    EXPECT_EQ(TypeInto("pu"), "Pump1");
    EXPECT_EQ(m_field->selectedText(), "mp1");
    EXPECT_EQ(m_combo->currentIndex(), 0);
    // The m replaces the selected mp1 and completes to Pump1 again, p does the same one character
    // later, and 2 then fits just the second entry.
    QTest::keyClicks(m_field, "mp2");
    EXPECT_EQ(m_field->text(), "Pump2");
    EXPECT_EQ(m_combo->currentIndex(), 1);
    // No entry begins with the typed text: the text stays as typed, the caret after the character.
    EXPECT_EQ(TypeInto("Tx"), "Tx");
    // T alone first completed to Tank with ank selected; x replaced that tail, and Tx matches
    // nothing.
    EXPECT_EQ(m_field->cursorPosition(), 2);
    EXPECT_FALSE(m_field->hasSelectedText());
}

TEST_F(NxNameEntryTest, PastedNameIsRepaired) {
    m_field->SetInputKind(NxComboBox::kName);
    m_field->clear();
    QGuiApplication::clipboard()->setText("my tag!");
    m_field->Paste();
    EXPECT_EQ(m_field->text(), "my_tag_");
    // Only a name field repairs.
    m_field->SetInputKind(NxComboBox::kAnyText);
    // The clipboard still holds the text set above; the field is emptied so that the second paste
    // does not add to the first.
    m_field->clear();
    m_field->Paste();
    EXPECT_EQ(m_field->text(), "my tag!");
}

TEST_F(NxNameEntryTest, TabGoesToTheDialog) {
    m_field->setFocus();
    QTest::keyClick(m_field, Qt::Key_Tab);
    EXPECT_EQ(m_field->text(), "");
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), m_next);
}

TEST_F(NxNameEntryTest, FocusIsReportedWithTheOptionFlag) {
    auto* other = new QComboBox(m_dialog.get());
    other->setProperty(kControlIdProperty, 1002);
    m_dialog->layout()->addWidget(other);
    auto* reporting = new NxComboBox(m_dialog.get(), 1, 1002);
    // A widget added to a dialog already on screen stays hidden until shown, and a hidden widget
    // cannot take the focus.
    other->show();
    QSignalSpy fieldFocused(m_field, &NxComboBox::Focused);
    QSignalSpy reportingFocused(reporting, &NxComboBox::Focused);
    // The focus passes through both fields and then leaves them. The one report expected shows
    // that flag 0 is silent and that losing the focus sends nothing.
    m_field->setFocus();
    reporting->setFocus();
    m_next->setFocus();
    EXPECT_EQ(fieldFocused.count(), 0);
    ASSERT_EQ(reportingFocused.count(), 1);
    EXPECT_EQ(reportingFocused.at(0).at(0).value<NxComboBox*>(), reporting);
}

TEST_F(NxNameEntryTest, NameComboDroppedDownSnapshot) {
    TypeInto("Pu");
    m_combo->showPopup();
    QApplication::processEvents();
    WriteSnapshot(m_dialog.get(), "NxComboBox-name-dropped", m_combo->view()->window());
    m_combo->hidePopup();
}

TEST_F(NxNameEntryTest, ComboBoxEnterLeavesEnterAndSpaceToItsParent) {
    auto* combo = new NxComboBoxEnter(m_dialog.get());
    m_dialog->layout()->addWidget(combo);
    int enters = 0;
    QSignalSpy spaces(combo, &NxComboBoxEnter::SpacePressed);
    QString textAtEnter;
    // Copies the text when the signal arrives, to show that it is still in the field when the
    // parent reacts.
    QObject::connect(combo, &NxComboBoxEnter::EnterPressed, [&] {
        ++enters;
        textAtEnter = combo->currentText();
    });
    combo->lineEdit()->setFocus();
    QTest::keyClicks(combo->lineEdit(), "1 5");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    // Queued: nothing arrives before the key is handled.
    EXPECT_EQ(enters, 0);
    QApplication::processEvents();
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(spaces.count(), 1);
    EXPECT_EQ(textAtEnter, "15");
    EXPECT_EQ(combo->count(), 0) << "Enter adds no entry";
    // With 15 already there, 60 more keys would make 62 characters; the field stops at its limit.
    QTest::keyClicks(combo->lineEdit(), QString(60, QChar('x')));
    EXPECT_EQ(combo->currentText().size(), NxComboBoxEnter::kMaxTextLength);
    EXPECT_TRUE(m_dialog->isVisible()) << "Enter did not reach the dialog";
}

TEST_F(NxNameEntryTest, NameFieldRepairsWhatArrives) {
    auto* name = new NxAlphaNumericEditControl(m_dialog.get());
    m_dialog->layout()->addWidget(name);
    name->setFocus();
    QTest::keyClicks(name, "Tank 1");
    EXPECT_EQ(name->text(), "Tank_1");
    QTest::keyClicks(name, "-!");
    QTest::sendKeyEvent(QTest::Click, name, Qt::Key_Adiaeresis, QString(QChar(0xE4)), Qt::NoModifier);
    EXPECT_EQ(name->text(), "Tank_1") << "punctuation and letters outside ASCII are not typed";

    struct Case {
        const char* name;
        const char* pasted;
        const char* expected;
        int caret;
    };
    // Pasted text is repaired where typed keys are dropped: the dash becomes an underscore. With a
    // prefix the caret ends at the prefix length plus one, 2 + 1 = 3 for the digit; without one it
    // stands at the end, 5 in M_hle.
    const Case cases[] = {
        {"digitFirst", "3rd-stage", "A_3rd_stage", 3},
        {"underscoreFirst", "_x", "A_x", 2},
        {"umlaut", "M\xc3\xbchle", "M_hle", 5},
    };
    for (const Case& c : cases) {
        name->clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        name->paste();
        EXPECT_EQ(name->text(), QString::fromLatin1(c.expected)) << c.name;
        EXPECT_EQ(name->cursorPosition(), c.caret) << c.name;
    }
}

TEST_F(NxNameEntryTest, StatusFieldKeepsItsColourForTheSameText) {
    auto* status = new NxDialogBarEditControl(m_dialog.get());
    status->setFixedSize(120, 22);
    m_dialog->layout()->addWidget(status);
    QApplication::processEvents();
    status->SetStatusText("Running", QColor(0, 255, 0));
    // The same text again is ignored together with its new colour, so the picture below must hold
    // green and no red.
    status->SetStatusText("Running", QColor(255, 0, 0));
    status->setFocus();
    const QImage picture = status->grab().toImage();
    int green = 0;
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            green += pixel.green() > 128 && pixel.red() < 64;
            red += pixel.red() > 128 && pixel.green() < 64;
        }
    EXPECT_GT(green, 10);
    EXPECT_EQ(red, 0);
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(picture.width() - 2, picture.height() - 2), QColor(Qt::black));
    // The text is centred: as much black left of the first text pixel as right of the last.
    int left = picture.width();
    // The starting values lie at the opposite edges so that the first text pixel replaces both;
    // the green count above has shown that there is one.
    int right = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) != QColor(Qt::black)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Compares the two margins: text from 40 to 79 in a picture 120 wide leaves 40 on the left and
    // 120 - 1 - 79 = 40 on the right.
    EXPECT_LE(std::abs(left - (picture.width() - 1 - right)), 2);
    status->SetStatusText("Stopped", QColor(255, 0, 0));
    EXPECT_EQ(status->GetStatusColour(), QColor(255, 0, 0));
    WriteSnapshot(m_dialog.get(), "NxDialogBarEditControl-status");
}

} // namespace
