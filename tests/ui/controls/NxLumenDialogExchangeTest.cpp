/*
 * Checks how edit fields trade values with typed variables through a dialog's exchange, and how a
 * text that does not read is reported. EntryDialog hands its exchange to a std::function, so a
 * test installs a lambda that binds the fields to its own locals and then runs it through show(),
 * UpdateData() or accept(). Showing the dialog and UpdateData(false) fill the fields from the
 * variables; UpdateData(true) and accept() read them back. A refused read shows a balloon, or a
 * message box for a byte that is too large, and moves the focus to the field. The balloon outlives
 * the call that showed it, so leftovers are deleted before a check that expects none.
 */
#include "ui/controls/NxLumenDialog.h"

#include "DialogTestSupport.h"
#include "platform/strings/NxStrings.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxFindControl.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace {

// The same number goes on the widget as kControlIdProperty and into the DDX calls, which is how an
// exchange line finds its field. The two ids must differ.
constexpr int kFieldId = 1001;
constexpr int kOtherId = 1002;

// A dialog with one number field and a second field; its exchange is the test's.
class EntryDialog : public NxLumenDialog {
public:
    EntryDialog() : NxLumenDialog(202, nullptr) {
        setWindowTitle("Edit Value");
        auto* form = new QFormLayout(this);
        m_field = new QLineEdit(this);
        m_field->setObjectName("valueEdit");
        m_field->setProperty(kControlIdProperty, kFieldId);
        form->addRow("Value:", m_field);
        m_other = new QLineEdit(this);
        m_other->setObjectName("commentEdit");
        m_other->setProperty(kControlIdProperty, kOtherId);
        form->addRow("Comment:", m_other);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);
    }
    void DoDataExchange(NxDataExchange& dx) override {
        // show() already runs an exchange, and some tests show the dialog before they install one.
        // Calling an empty std::function would throw, so an unset exchange does nothing.
        if (m_exchange)
            m_exchange(dx);
    }

    // Tests swap this between steps. Its lambdas capture locals by reference, so one has to be
    // replaced before the next exchange once those locals are gone.
    std::function<void(NxDataExchange&)> m_exchange;
    QLineEdit* m_field;
    QLineEdit* m_other;
};

class NxLumenDialogExchangeTest : public DialogTest {
protected:
    // A refused read leaves its balloon up when the test body ends; removing it lets the next test
    // start with CurrentBalloon() null.
    void TearDown() override {
        if (QWidget* balloon = CurrentBalloon())
            delete balloon;
    }
    // The part is the object name of a label inside the balloon. With no balloon or no such label
    // the result is an empty string, so a comparison with the expected text fails instead of
    // dereferencing null.
    static QString BalloonText(const char* part) {
        QWidget* balloon = CurrentBalloon();
        const auto* label = balloon ? balloon->findChild<QLabel*>(part) : nullptr;
        return label ? label->text() : QString();
    }
};

// The kinds the table reads a text into; each row says what it expects.
enum class Kind { byte, shortInt, word, integer, uinteger, longInt, dword, single, doubleFloat };

// A row uses either value or prompt, depending on reads; the other one is filled with 0 and not
// looked at.
struct ReadCase {
    const char* name;
    Kind kind;
    const char* text;
    bool reads;
    double value; // when it reads
    int prompt;   // the balloon's text when it does not
};

// Reads the field into a variable of the kind; the value read, as a double.
bool ReadInto(EntryDialog& dialog, Kind kind, double* value) {
    // Each DDX function takes a variable of its own width, hence one local per type. The int and
    // long kinds share one variable, and so do the unsigned and dword kinds.
    uint8_t byte = 0;
    int16_t shortValue = 0;
    uint16_t word = 0;
    int32_t integer = 0;
    uint32_t unsignedValue = 0;
    float single = 0;
    double doubleValue = 0;
    // The lambda refers to the locals above, so it is good for the UpdateData call below; the next
    // ReadInto replaces it.
    dialog.m_exchange = [&](NxDataExchange& dx) {
        switch (kind) {
        case Kind::byte:
            // Every kind converts to a double without loss, the widest integer being 4294967295,
            // far below 2^53. The table can therefore compare all kinds with plain equality.
            DDX_TextByte(dx, kFieldId, byte);
            *value = byte;
            break;
        case Kind::shortInt:
            DDX_TextShort(dx, kFieldId, shortValue);
            *value = shortValue;
            break;
        case Kind::word:
            // The variable could hold 65535, yet the table expects the range of a positive short:
            // "32767" reads and "40000" is refused.
            DDX_TextWord(dx, kFieldId, word);
            *value = word;
            break;
        case Kind::integer:
            DDX_TextInt(dx, kFieldId, integer);
            *value = integer;
            break;
        case Kind::uinteger:
            DDX_TextUInt(dx, kFieldId, unsignedValue);
            *value = unsignedValue;
            break;
        case Kind::longInt:
            DDX_TextLong(dx, kFieldId, integer);
            *value = integer;
            break;
        case Kind::dword:
            DDX_TextDWord(dx, kFieldId, unsignedValue);
            *value = unsignedValue;
            break;
        case Kind::single:
            DDX_TextFloat(dx, kFieldId, single);
            *value = single;
            break;
        case Kind::doubleFloat:
            DDX_TextDouble(dx, kFieldId, doubleValue);
            *value = doubleValue;
            break;
        }
    };
    // True means from the fields to the variables. The result is false when the text was refused,
    // and the value passed back then has no meaning for the caller.
    return dialog.UpdateData(true);
}

TEST_F(NxLumenDialogExchangeTest, NumberTextsReadOrShowThePromptAtTheField) {
    // The prompt depends on the kind: 61712 for short, word and int, 61719 for the unsigned 32-bit
    // kinds, 61718 for a byte and 61713 for the float kinds. Zero has its own edge: "0" reads,
    // while "-0" and ".0" are refused. "1e39" is refused as a float because the largest float is
    // about 3.4e38, whereas "1e300" fits a double.
    const ReadCase cases[] = {
        {"short lowest", Kind::shortInt, "-32768", true, -32768, 0},
        {"short with blanks", Kind::shortInt, " 12 ", true, 12, 0},
        {"short with a tab after", Kind::shortInt, "12\t", true, 12, 0},
        {"short with a plus", Kind::shortInt, "+7", true, 7, 0},
        {"short zeros before", Kind::shortInt, "007", true, 7, 0},
        {"short two numbers", Kind::shortInt, "1 2", false, 0, 61712},
        {"short letter after", Kind::shortInt, "12a", false, 0, 61712},
        {"short empty", Kind::shortInt, "", false, 0, 61712},
        {"short above its range", Kind::shortInt, "32768", false, 0, 61712},
        {"short minus zero is zero", Kind::shortInt, "-0", false, 0, 61712},
        {"word highest", Kind::word, "32767", true, 32767, 0},
        {"word above a short", Kind::word, "40000", false, 0, 61712},
        {"word negative", Kind::word, "-1", false, 0, 61712},
        {"int highest", Kind::integer, "2147483647", true, 2147483647, 0},
        {"int lowest", Kind::integer, "-2147483648", true, -2147483648.0, 0},
        {"int above its range", Kind::integer, "2147483648", false, 0, 61712},
        {"long zero", Kind::longInt, "0", true, 0, 0},
        {"unsigned highest", Kind::uinteger, "4294967295", true, 4294967295.0, 0},
        {"unsigned negative", Kind::uinteger, "-1", false, 0, 61719},
        {"unsigned above its range", Kind::dword, "4294967296", false, 0, 61719},
        {"byte highest", Kind::byte, "255", true, 255, 0},
        {"byte letters", Kind::byte, "abc", false, 0, 61718},
        {"float half", Kind::single, " 0.5 ", true, 0.5, 0},
        {"float exponent", Kind::single, "1e3", true, 1000, 0},
        {"float zero", Kind::single, "0", true, 0, 0},
        {"float point zero", Kind::single, ".0", false, 0, 61713},
        {"float minus zero", Kind::single, "-0", false, 0, 61713},
        {"float beyond a float", Kind::single, "1e39", false, 0, 61713},
        {"float infinity word", Kind::single, "inf", false, 0, 61713},
        {"double large", Kind::doubleFloat, "1e300", true, 1e300, 0},
        {"double hexadecimal", Kind::doubleFloat, "0x10", false, 0, 61713},
        {"double trailing letter", Kind::doubleFloat, "2.5x", false, 0, 61713},
    };
    EntryDialog dialog;
    dialog.show();
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog is reused for all rows. A balloon from the previous refused row would make a
        // row that reads fail its null check.
        if (QWidget* balloon = CurrentBalloon())
            delete balloon;
        // The focus starts on the other field, so finding it on the number field afterwards shows
        // that the refusal moved it.
        dialog.m_other->setFocus();
        dialog.m_field->setText(QString::fromLatin1(c.text));
        // No row expects this number, so an exchange that reports success without storing a value
        // is caught.
        double value = -12345;
        const bool read = ReadInto(dialog, Kind(c.kind), &value);
        EXPECT_EQ(read, c.reads);
        if (c.reads) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(CurrentBalloon(), nullptr);
            continue;
        }
        ASSERT_NE(CurrentBalloon(), nullptr);
        EXPECT_EQ(BalloonText("balloonTitle"), "Zel Control Ondel");
        EXPECT_EQ(BalloonText("balloonText").toStdString(), NxStrings::Get(c.prompt));
        // QWidget::focusWidget() gives the dialog's own focus child even when its window is not
        // active, which suits a dialog that was shown without being activated.
        EXPECT_EQ(dialog.focusWidget(), dialog.m_field);
        // The whole text is selected, so the next key the user types replaces the refused entry.
        EXPECT_EQ(dialog.m_field->selectedText(), QString::fromLatin1(c.text));
        EXPECT_EQ(dialog.m_field->text(), QString::fromLatin1(c.text)) << "nothing typed is lost";
    }
}

// 256 is one past the highest byte. It gets the same prompt, 61718, as the letters "abc" in the
// table, but by message box and without a balloon; the focus still goes to the field.
TEST_F(NxLumenDialogExchangeTest, AByteAbove255IsToldInAMessageBox) {
    EntryDialog dialog;
    dialog.show();
    dialog.m_field->setText("256");
    double value = 0;
    EXPECT_FALSE(ReadInto(dialog, Kind::byte, &value));
    EXPECT_EQ(CurrentBalloon(), nullptr);
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(m_messages->Last().text, NxStrings::Get(61718));
    EXPECT_EQ(dialog.focusWidget(), dialog.m_field);
}

TEST_F(NxLumenDialogExchangeTest, LoadingFormatsTheValuesAndOkClosesOnlyWhenTheyRead) {
    EntryDialog dialog;
    float single = 0.1f;
    double ratio = 1.0 / 3;
    // The literal is split because a hex escape takes every hex digit that follows: joined up, the
    // C would become part of the escape. The byte 0xB0 is the degree sign in the variable's
    // one-byte encoding, and the field shows it as the Unicode character.
    std::string comment = "Tank \xb0"
                          "C";
    int16_t level = -5;
    dialog.m_exchange = [&](NxDataExchange& dx) {
        DDX_TextShort(dx, kFieldId, level);
        DDX_TextString(dx, kOtherId, comment);
    };
    // The first load happens here, without a call to UpdateData, so the exchange has to be
    // installed before the dialog is shown.
    dialog.show();
    EXPECT_EQ(dialog.m_field->text(), "-5");
    EXPECT_EQ(dialog.m_other->text(), QString::fromUtf8("Tank °C"));

    // Formats of the float kinds.
    double value = 0;
    dialog.m_exchange = [&](NxDataExchange& dx) { DDX_TextFloat(dx, kFieldId, single); };
    dialog.UpdateData(false);
    // Widened to a double, 0.1f is 0.10000000149..., so this text shows that a float is written
    // with fewer digits than a double.
    EXPECT_EQ(dialog.m_field->text(), "0.1");
    dialog.m_exchange = [&](NxDataExchange& dx) { DDX_TextDouble(dx, kFieldId, ratio); };
    dialog.UpdateData(false);
    // Fifteen digits after the point, where a double holding 1/3 would give more.
    EXPECT_EQ(dialog.m_field->text(), "0.333333333333333");
    (void)value;

    // A field that does not read keeps the dialog open; the fields after it are not read.
    dialog.m_exchange = [&](NxDataExchange& dx) {
        // The order matters: the refused number comes first, so the comment line after it must not
        // take effect.
        DDX_TextShort(dx, kFieldId, level);
        DDX_TextString(dx, kOtherId, comment);
    };
    dialog.m_field->setText("12a");
    dialog.m_other->setText("changed");
    // accept() reads the fields before it closes. "12a" is refused, so the dialog stays open and
    // the comment variable keeps its old text although its field says "changed".
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(comment, "Tank \xb0"
                       "C");
    WriteSnapshot(&dialog, "NxLumenDialog-refused-entry", CurrentBalloon());
    // No compositor is known to run offscreen: the balloon is opaque and cut to its outline,
    // so the band beside its arrow is not drawn black on a plain X display.
    QWidget* balloon = CurrentBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_FALSE(balloon->testAttribute(Qt::WA_TranslucentBackground));
    // Three pixels in from the right and two down lies outside the balloon's body, in the strip at
    // the arrow's height.
    EXPECT_FALSE(balloon->mask().contains(QPoint(balloon->width() - 3, 2))) << "the band beside the arrow";
    EXPECT_TRUE(balloon->mask().contains(balloon->rect().center())) << "the body";

    // The same dialog accepts once the text reads: the blanks around 42 are dropped, and the
    // exchange now gets as far as the comment.
    dialog.m_field->setText(" 42 ");
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(level, 42);
    EXPECT_EQ(comment, "changed");
}

TEST_F(NxLumenDialogExchangeTest, BalloonPointsAtTheControlKeepsTheFocusAndGoesAtTheNextInput) {
    EntryDialog dialog;
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks below need an activated dialog.
    ASSERT_TRUE(ShowActive(&dialog));
    dialog.m_field->setFocus();
    ShowBalloonMessage(dialog.m_other, "The Lower and Upper Actual Values Cannot Be Equal", "Invalid Float",
                       NxBalloonIcon::warning);
    QWidget* balloon = CurrentBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(BalloonText("balloonTitle"), "Invalid Float");
    EXPECT_NE(balloon->findChild<QLabel*>("balloonIcon"), nullptr);
    // The balloon points at the other field, but typing still goes to the field that had the
    // focus.
    EXPECT_EQ(QApplication::focusWidget(), dialog.m_field);
    // It hangs below the control's lower edge.
    EXPECT_EQ(balloon->geometry().top(),
              dialog.m_other->mapToGlobal(QPoint(0, dialog.m_other->height())).y());

    // A new balloon replaces it; a tip without an icon shows none.
    ShowBalloonText(dialog.m_field, "Shortcuts", NxBalloonIcon::none);
    QCoreApplication::processEvents();
    EXPECT_NE(CurrentBalloon(), nullptr);
    EXPECT_EQ(CurrentBalloon()->findChild<QLabel*>("balloonIcon"), nullptr);
    // ShowBalloonText takes no title, so the balloon carries the same default title as one for a
    // refused read.
    EXPECT_EQ(BalloonText("balloonTitle"), "Zel Control Ondel");

    // One key press has to do both jobs: end the balloon and reach the field as a character.
    QTest::keyClick(dialog.m_field, Qt::Key_5);
    QCoreApplication::processEvents();
    EXPECT_EQ(CurrentBalloon(), nullptr);
    EXPECT_EQ(dialog.m_field->text(), "5") << "the key that ends the balloon still types";
}

} // namespace
