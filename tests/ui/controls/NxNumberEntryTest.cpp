/*
 * Checks how numbers are read from fields and texts: a check accepts the entry or refuses it with
 * a balloon at the window, or with a message box when no window is given. A table row puts its
 * text into a dialog field through Type, which also parks the focus elsewhere and removes an old
 * balloon, then calls the check and compares value, balloon, focus and selection. The last tests
 * cover the value field itself, which filters keys and pastes. Expected messages are looked up by
 * id, apart from two spelled out in full.
 */
#include "ui/controls/NxNumberEntry.h"

#include "DialogTestSupport.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxEditControl.h"
#include "ui/controls/NxLumenDialog.h"

#include <QClipboard>
#include <QFormLayout>
#include <QLineEdit>

#include <climits>
#include <functional>

namespace {

class NxNumberEntryTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        m_dialog = std::make_unique<NxLumenDialog>(203, nullptr);
        m_dialog->setWindowTitle("Set Value");
        auto* form = new QFormLayout(m_dialog.get());
        m_plain = new QLineEdit(m_dialog.get());
        m_plain->setObjectName("plainEdit");
        form->addRow("Plain field:", m_plain);
        m_hex = new NxEditControl(NxEditControl::kHexInteger, m_dialog.get(), nullptr);
        m_hex->setObjectName("hexEdit");
        form->addRow("Hexadecimal field:", m_hex);
        m_other = new QLineEdit(m_dialog.get());
        m_other->setObjectName("otherEdit");
        form->addRow("Other:", m_other);
        m_dialog->show();
    }
    void TearDown() override {
        if (QWidget* balloon = CurrentBalloon())
            delete balloon;
        m_dialog.reset();
    }
    // Prepares the field for a check: its text, the focus elsewhere, no balloon.
    QLineEdit* Type(QLineEdit* field, const char* text) {
        if (QWidget* balloon = CurrentBalloon())
            delete balloon;
        // With the focus parked here, a refused entry passes ExpectRefused only if the check
        // itself moved it back.
        m_other->setFocus();
        m_other->selectAll();
        m_other->deselect();
        // Setting the text sends no key events, so it reaches the check without passing the key
        // filter of the hexadecimal field.
        field->setText(QString::fromLatin1(text));
        return field;
    }
    // After a refused entry: the balloon's title and message, and the field selected and focused.
    void ExpectRefused(QLineEdit* field, const char* title, const std::string& message) {
        EXPECT_EQ(GetBalloonTitle(), title);
        EXPECT_EQ(GetBalloonMessage(), message);
        // Asks the dialog for its focus widget, which answers even while the window is not active.
        EXPECT_EQ(m_dialog->focusWidget(), field);
        EXPECT_EQ(field->selectedText(), field->text());
    }

    std::unique_ptr<NxLumenDialog> m_dialog;
    QLineEdit* m_plain = nullptr;
    NxEditControl* m_hex = nullptr;
    QLineEdit* m_other = nullptr;
};

std::string Text(int id) {
    return NxStrings::Get(id);
}

TEST_F(NxNumberEntryTest, IntegerAndUnsignedEntriesAcceptExactTextsAndNameTheRangeOtherwise) {
    struct Case {
        const char* name;
        bool unsignedKind;
        bool hexField;
        const char* text;
        const char* field; // null: unnamed
        int64_t value;     // the value read, or the message id when refused (negative)
    };
    // Blanks around the text are trimmed, but 007 and +7 are refused with the range message, as -1
    // is for an unsigned value. 0x64 is 6 * 16 + 4 = 100, on the inclusive upper bound, and 0x65
    // is one past it. The signed check takes the 0x form in a plain field; the unsigned one takes
    // it in the hexadecimal field alone.
    const Case cases[] = {
        {"decimal in range", false, false, " 42 ", "Level", 42},
        {"hex in a plain field", false, false, "0x64", "Level", 100},
        {"hex above the range", false, false, "0x65", "Level", -2218},
        {"leading zeros", false, false, "007", "Level", -2218},
        {"plus sign", false, false, "+7", nullptr, -2221},
        {"letters", false, false, "12a", "Level", -2201},
        {"letters unnamed", false, false, "12a", nullptr, -2224},
        {"plain digits in a hex field", false, true, "ff", "Level", 255},
        {"unsigned decimal", true, false, "17", "Count", 17},
        {"unsigned minus is out of range", true, false, "-1", "Count", -2219},
        {"unsigned hex in a plain field", true, false, "0x10", "Count", -2202},
        {"unsigned hex unnamed", true, false, "0x10", nullptr, -2225},
        {"unsigned hex in a hex field", true, true, "0x10", "Count", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* field = Type(c.hexField ? m_hex : m_plain, c.text);
        // Both start values lie outside the ranges asked for, so a refused entry that stored
        // something would show.
        int32_t value = -777;
        uint32_t unsignedValue = 777;
        // The signed upper bound is 255 for the hexadecimal field, which lets ff pass, and 255 -
        // 155 = 100 for the plain one.
        const bool read = c.unsignedKind
                              ? ValidateUnsignedEntry(&unsignedValue, field, c.field, 0, 100)
                              : ValidateIntegerEntry(&value, field, c.field, 0, 255 - 155 * !c.hexField);
        if (c.value >= 0) {
            EXPECT_TRUE(read);
            EXPECT_EQ(c.unsignedKind ? int64_t(unsignedValue) : int64_t(value), c.value);
            EXPECT_EQ(CurrentBalloon(), nullptr);
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(c.unsignedKind ? int64_t(unsignedValue) : int64_t(value), c.unsignedKind ? 777 : -777)
            << "nothing stored";
        const int id = static_cast<int>(-c.value);
        const bool range = id == 2218 || id == 2221 || id == 2219 || id == 2222;
        // The bounds are fixed at 0 and 100 because no row is refused for its range in the
        // hexadecimal field; a signed one added there would need 255.
        const std::string message = !range    ? (c.field ? NxFormat(Text(id).c_str(), c.field) : Text(id))
                                    : c.field ? NxFormat(Text(id).c_str(), c.field, 0, 100)
                                              : NxFormat(Text(id).c_str(), 0, 100);
        ExpectRefused(field, c.unsignedKind ? "Invalid Unsigned Integer" : "Invalid Integer", message);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.text)) << "nothing typed is lost";
    }
    // The full range refuses a text that would wrap.
    int32_t value = 0;
    // The text is INT32_MAX + 1; wrapped to 32 bits it would be INT32_MIN and pass the range
    // given.
    EXPECT_FALSE(ValidateIntegerEntry(&value, Type(m_plain, "2147483648"), nullptr, INT32_MIN, INT32_MAX));
    EXPECT_EQ(GetBalloonMessage(), NxFormat(Text(2221).c_str(), INT32_MIN, INT32_MAX));
    WriteSnapshot(m_dialog.get(), "NxNumberEntry-refused", CurrentBalloon());
}

TEST_F(NxNumberEntryTest, FloatEntryRangesSwapEqualBoundsAndTheAlwaysFlag) {
    struct Case {
        const char* name;
        const char* text;
        float low, high;
        bool always;
        bool read;
    };
    // Without the flag, reversed bounds are put in order (10 and 1 accept 5) and equal bounds test
    // nothing. With it they apply as given: 0 to 0 accepts just 0, and 10 to 1 accepts no number,
    // so 5 is refused.
    const Case cases[] = {
        {"inside", "0.5", 0, 1, false, true},
        {"bounds swapped", "5", 10, 1, false, true},
        {"outside swapped bounds", "11", 10, 1, false, false},
        {"equal bounds test nothing", "-12345.5", 0, 0, false, true},
        {"equal bounds with the flag", "0.1", 0, 0, true, false},
        {"equal bounds with the flag, on it", "0", 0, 0, true, true},
        {"swapped bounds with the flag", "5", 10, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = -1;
        const bool read =
            ValidateFloatEntry(&value, Type(m_plain, c.text), "Setpoint", c.low, c.high, c.always);
        EXPECT_EQ(read, c.read);
        // Unlike the integer checks, this one stores a value that fails the range, so a caller
        // must go by the return value.
        EXPECT_EQ(value, std::stof(c.text)) << "the value read stays, refused or not";
        // The message names the bounds in the order passed, also when the test itself swapped
        // them.
        if (!read)
            ExpectRefused(m_plain, "Invalid Float",
                          NxFormat(Text(2217).c_str(), "Setpoint", double(c.low), double(c.high)));
    }
    float value = 3;
    EXPECT_FALSE(ValidateFloatEntry(&value, Type(m_plain, "1.2.3"), nullptr, 0, 1, false));
    ExpectRefused(m_plain, "Invalid Float", Text(2223));
    // 1e39 exceeds the largest float, about 3.4e38. It is refused even though equal bounds without
    // the flag test no range, and value keeps its 3.
    EXPECT_FALSE(ValidateFloatEntry(&value, Type(m_plain, "1e39"), "Setpoint", 0, 0, false));
    ExpectRefused(m_plain, "Invalid Float", NxFormat(Text(2200).c_str(), "Setpoint"));
    EXPECT_EQ(value, 3) << "an infinity is not read";
    EXPECT_FALSE(ValidateFloatEntry(&value, Type(m_plain, "2"), nullptr, 0.25f, 1.5f, false));
    EXPECT_EQ(GetBalloonMessage(), "Please enter a valid floating point value in the range of 0.25 to 1.5.");
}

TEST_F(NxNumberEntryTest, TextChecksReportAtTheWindowOrInAMessageBox) {
    NxLumenString text = " 0xFFFFFFFF ";
    int32_t value = 0;
    // Eight F digits are taken as a 32-bit pattern, which is -1 as a signed value and within the
    // full range.
    EXPECT_TRUE(ValidateIntegerText(&value, text, "Mask", INT32_MIN, INT32_MAX, m_plain));
    EXPECT_EQ(value, -1);
    EXPECT_EQ(text, "0xFFFFFFFF") << "trimmed in place";
    // Hexadecimal texts are range-checked too.
    EXPECT_FALSE(ValidateIntegerText(&value, text, "Mask", 0, 100, m_plain));
    EXPECT_EQ(GetBalloonTitle(), "Invalid Integer");
    EXPECT_EQ(GetBalloonMessage(), NxFormat(Text(2218).c_str(), "Mask", 0, 100));

    int64_t wide = 0;
    text = "0xFFFFFFFFFFFFFFFF";
    // The window may come first or last; both overloads are called here. Sixteen F digits are -1
    // again, now in 64 bits.
    EXPECT_TRUE(ValidateInt64Text(m_plain, &wide, text, "Count", INT64_MIN, INT64_MAX));
    EXPECT_EQ(wide, -1);
    text = "9223372036854775808";
    EXPECT_FALSE(ValidateInt64Text(&wide, text, "Count", INT64_MIN, INT64_MAX, m_plain));
    EXPECT_EQ(GetBalloonTitle(), "Invalid Integer 64");
    EXPECT_EQ(GetBalloonMessage(), "Count must be a valid integer in the range of -9223372036854775808 to "
                                   "9223372036854775807.");

    // Without a window: a message box; the float range always applies as given.
    float single = 0;
    text = "5";
    // This check has no flag to pass: 10 to 1 is taken as given and refuses 5, yet the value is
    // stored.
    EXPECT_FALSE(ValidateFloatText(&single, text, nullptr, 10, 1, nullptr));
    EXPECT_EQ(single, 5);
    text = "inf";
    EXPECT_FALSE(ValidateFloatText(nullptr, &single, text, "Gain", 0, 1));
    text = "1e39";
    EXPECT_FALSE(ValidateFloatText(nullptr, &single, text, "Gain", 0, 1));
    text = "12x";
    EXPECT_FALSE(ValidateIntegerText(nullptr, &value, text, nullptr, 0, 10));
    // The list holds just the four refusals without a window, in call order; those reported at
    // m_plain showed balloons instead. inf and 1e39 give the same message.
    EXPECT_EQ(m_messages->Texts(),
              (std::vector<std::string>{NxFormat(Text(2220).c_str(), 10.0, 1.0),
                                        NxFormat(Text(2200).c_str(), "Gain"),
                                        NxFormat(Text(2200).c_str(), "Gain"), Text(2224)}));
}

// Typing into a value field, key by key.
QString Typed(NxEditControl& field, const char* keys) {
    field.clear();
    QTest::keyClicks(&field, QString::fromLatin1(keys));
    return field.text();
}

TEST_F(NxNumberEntryTest, ValueFieldDropsWhatCannotBelongToItsKind) {
    NxEditControl field(NxEditControl::kHexInteger, m_dialog.get(), nullptr);
    struct Case {
        const char* name;
        uint32_t kind;
        const char* keys;
        const char* kept;
    };
    // A key is dropped by what stands before it: x needs a 0 in front, so x1 keeps 1, and e needs
    // a digit, or a digit and a point, so -e5 keeps -5. Later keys are still taken. Names and hex
    // texts keep their blank here.
    const Case cases[] = {
        {"hex typed in order", NxEditControl::kHexInteger, "0x1F", "0x1F"},
        {"hex x first", NxEditControl::kHexInteger, "x1", "1"},
        {"hex x after a 1", NxEditControl::kHexInteger, "1x", "1"},
        {"hex second x", NxEditControl::kHexInteger, "0xx1", "0x1"},
        {"float e first", NxEditControl::kFloat, "e5", "5"},
        {"float e after a minus", NxEditControl::kFloat, "-e5", "-5"},
        {"float second e", NxEditControl::kFloat, "1e5e", "1e5"},
        {"float e after a point", NxEditControl::kFloat, "1.e5", "1.e5"},
        {"float minus after e", NxEditControl::kFloat, "1.5e-3", "1.5e-3"},
        {"float second point", NxEditControl::kFloat, "1.2.3", "1.23"},
        {"integer letters", NxEditControl::kInteger, "-12ab3", "-123"},
        {"text without quotes", NxEditControl::kText, "a \"b\"", "a b"},
        {"name", NxEditControl::kName, "Tank_1 .x", "Tank_1 x"},
        {"hex text", NxEditControl::kHexText, "0A fg", "0A f"},
    };
    for (const Case& c : cases) {
        field.SetValueKind(c.kind);
        EXPECT_EQ(Typed(field, c.keys), c.kept) << c.name;
    }

    // Binary display applies to typing in Debug mode only; the effective kind ignores the mode.
    field.SetValueKind(NxEditControl::kInteger);
    // The stored kind stays kInteger; the display format makes it binary in effect. Typing follows
    // that only after the mode changes: the 2 of 1021 is kept at first and dropped in Debug mode,
    // leaving 101.
    m_app.SetDisplayFormat(0x4);
    EXPECT_EQ(field.GetEffectiveValueKind(), NxEditControl::kBinary);
    EXPECT_EQ(Typed(field, "1021"), "1021") << "Configure mode";
    m_app.SetMode(NxAppCore::modeDebug);
    EXPECT_EQ(field.GetEffectiveValueKind(), NxEditControl::kBinary);
    EXPECT_EQ(Typed(field, "1021"), "101");
    m_app.SetDisplayFormat(0x5);
    EXPECT_EQ(field.GetEffectiveValueKind(), NxEditControl::kHexInteger);
    field.SetValueKind(NxEditControl::kText);
    m_app.SetDisplayFormat(0x2);
    EXPECT_EQ(field.GetEffectiveValueKind(), NxEditControl::kHexText);
}

TEST_F(NxNumberEntryTest, RefusedPasteRestoresTheTextAndBoundTextGoesInAndOut) {
    NxEditControl field(NxEditControl::kFloat, m_dialog.get(), nullptr);
    QGuiApplication::clipboard()->setText("abc");
    field.setText("1.5");
    // Everything is selected, so the paste replaces 1.5 and a refusal has to bring it back.
    field.selectAll();
    field.Paste();
    EXPECT_EQ(field.text(), "1.5");
    QGuiApplication::clipboard()->setText("2.5e3");
    field.selectAll();
    field.Paste();
    EXPECT_EQ(field.text(), "2.5e3");
    field.SetValueKind(NxEditControl::kText);
    QGuiApplication::clipboard()->setText("abc");
    field.selectAll();
    field.Paste();
    EXPECT_EQ(field.text(), "abc");
    // Changing the kind leaves abc in place, and the refused paste restores it although it is no
    // integer itself.
    field.SetValueKind(NxEditControl::kInteger);
    QGuiApplication::clipboard()->setText("1.5");
    field.selectAll();
    field.Paste();
    EXPECT_EQ(field.text(), "abc");

    // Byte 0xb0 stands for the degree sign and becomes one Unicode character in the field. The
    // literal is split because the C would otherwise be read as a further hex digit of the escape.
    NxLumenString bound = "Tank \xb0"
                          "C";
    {
        // The field writes to bound when it is destroyed, so bound is declared outside this block
        // and must outlive it.
        NxEditControl boundField(NxEditControl::kText, m_dialog.get(), &bound);
        EXPECT_EQ(boundField.text(), QString::fromUtf8("Tank °C"));
        boundField.setText("Pump 2");
        EXPECT_EQ(bound, "Tank \xb0"
                         "C")
            << "stored only when the field goes";
    }
    EXPECT_EQ(bound, "Pump 2");
}

} // namespace
