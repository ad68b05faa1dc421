// The dialog base keeps every text field to the code page: what the guard refuses where it is
// typed, what it leaves to the fields' own validators, and the exchange that refuses a text the
// guard did not see.

#include "ui/controls/NxCodePageGuard.h"

#include "CodePageEntrySupport.h"
#include "DialogTestSupport.h"
#include "ui/controls/NxLumenDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <functional>

namespace {

using namespace code_page_test;

constexpr int kTextId = 1001;
constexpr int kBufferId = 1002;

// A dialog with a field of each kind the guard knows; its exchange is the test's.
class FieldsDialog : public NxLumenDialog {
public:
    FieldsDialog() : NxLumenDialog(203, nullptr) {
        auto* form = new QFormLayout(this);
        m_text = new QLineEdit(this);
        m_text->setProperty(kControlIdProperty, kTextId);
        form->addRow("Text:", m_text);
        m_buffer = new QLineEdit(this);
        m_buffer->setProperty(kControlIdProperty, kBufferId);
        form->addRow("Buffer:", m_buffer);
        m_number = new QLineEdit(this);
        m_number->setValidator(new QIntValidator(0, 999, m_number));
        form->addRow("Number:", m_number);
        m_combo = new QComboBox(this);
        m_combo->setEditable(true);
        form->addRow("Choice:", m_combo);
        m_plain = new QPlainTextEdit(this);
        form->addRow("Notes:", m_plain);
        m_spin = new QSpinBox(this);
        form->addRow("Count:", m_spin);
    }
    void DoDataExchange(NxDataExchange& dx) override {
        if (m_exchange)
            m_exchange(dx);
    }

    std::function<void(NxDataExchange&)> m_exchange;
    QLineEdit* m_text;
    QLineEdit* m_buffer;
    QLineEdit* m_number;
    QComboBox* m_combo;
    QPlainTextEdit* m_plain;
    QSpinBox* m_spin;
};

class CodePageGuardTest : public DialogTest {
protected:
    void TearDown() override {
        if (QWidget* balloon = CurrentBalloon())
            delete balloon;
    }
};

TEST_F(CodePageGuardTest, EveryTextFieldRefusesWhatTheCodePageCannotHold) {
    FieldsDialog dialog;
    ASSERT_TRUE(ShowActive(&dialog));
    const std::pair<const char*, QWidget*> fields[] = {
        {"lineEdit", dialog.m_text}, {"comboBox", dialog.m_combo->lineEdit()}, {"plainText", dialog.m_plain}};
    for (const auto& [name, field] : fields) {
        SCOPED_TRACE(name);
        ExpectFieldRefusesOutsideCodePage(field);
    }
}

TEST_F(CodePageGuardTest, AFieldsOwnValidatorStillDecides) {
    FieldsDialog dialog;
    ASSERT_TRUE(ShowActive(&dialog));
    TypeText(dialog.m_number, "12a3");
    EXPECT_EQ(dialog.m_number->text(), "123") << "the number field's validator is asked after the guard";
    TypeText(dialog.m_number, kTypedOutside);
    EXPECT_EQ(dialog.m_number->text(), "123");
    EXPECT_TRUE(BalloonNames("2264"));
    // A spin box keeps its own validator: it reads numbers only.
    EXPECT_EQ(dynamic_cast<const NxCodePageValidator*>(dialog.m_spin->findChild<QLineEdit*>()->validator()),
              nullptr);
}

TEST_F(CodePageGuardTest, ACharacterBeyondTheFirstPlaneIsNamedWhole) {
    const QString text = QString::fromUtf8("Tank \U0001F600");
    ASSERT_EQ(FindOutsideCodePage(text), 5);
    EXPECT_NE(OutsideCodePageMessage(text, 5).indexOf("(U+1F600)"), -1)
        << OutsideCodePageMessage(text, 5).toStdString();
    EXPECT_EQ(FindOutsideCodePage(kKeptText), -1);
    EXPECT_EQ(FindOutsideCodePage(QString::fromUtf8("\u20AC \u0152 \u2122")), -1)
        << "the code page's own letters";
}

// A text set around the guard (by code) is refused by the exchange, never stored shortened or
// empty: the field keeps its value, the balloon names the character, the dialog stays open.
TEST_F(CodePageGuardTest, TheExchangeRefusesATextTheGuardDidNotSee) {
    FieldsDialog dialog;
    std::string text = "old";
    char buffer[16] = "old";
    dialog.m_exchange = [&](NxDataExchange& dx) {
        DDX_TextString(dx, kTextId, text);
        DDX_TextBuffer(dx, kBufferId, buffer, sizeof buffer);
    };
    ASSERT_TRUE(ShowActive(&dialog));
    const struct {
        const char* name;
        QLineEdit* field;
    } rows[] = {{"string", dialog.m_text}, {"buffer", dialog.m_buffer}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dialog.m_text->setText("old");
        dialog.m_buffer->setText("old");
        row.field->setText(kOutsideText);
        EXPECT_FALSE(dialog.UpdateData(true));
        EXPECT_TRUE(BalloonNames("2264")) << GetBalloonMessage();
        EXPECT_EQ(QApplication::focusWidget(), row.field);
        EXPECT_EQ(text, "old");
        EXPECT_STREQ(buffer, "old");
    }
    dialog.m_text->setText(kKeptText);
    dialog.m_buffer->setText(kKeptText);
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(text, kKeptBytes);
    EXPECT_EQ(std::string(buffer), kKeptBytes);
}

} // namespace
