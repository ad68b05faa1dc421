// Every text field keeps to the code page, wherever and whenever it was made: what the
// application's code-page filter and the fields' guards refuse, each way text comes in, what
// they leave to the fields' own validators and to code, and the exchange that refuses a text the
// guard did not see.

#include "ui/controls/NxCodePageGuard.h"

#include "CodePageEntrySupport.h"
#include "DialogTestSupport.h"
#include "ui/controls/NxLumenDialog.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QInputMethodEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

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
        m_rich = new QTextEdit(this);
        m_rich->setAcceptRichText(false);
        form->addRow("Name:", m_rich);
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
    QTextEdit* m_rich;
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
    const std::pair<const char*, QWidget*> fields[] = {{"lineEdit", dialog.m_text},
                                                       {"comboBox", dialog.m_combo->lineEdit()},
                                                       {"plainText", dialog.m_plain},
                                                       {"richText", dialog.m_rich}};
    for (const auto& [name, field] : fields) {
        SCOPED_TRACE(name);
        ExpectFieldRefusesOutsideCodePage(field);
    }
}

// Where a drop reaches the field: a text edit's viewport, a combo box's edit, else the field.
QWidget* DropTarget(QWidget* field) {
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->lineEdit();
    auto* area = qobject_cast<QAbstractScrollArea*>(field);
    return area ? area->viewport() : field;
}

void PressPasteKey(QWidget* field, const QString& clipboard) {
    QApplication::clipboard()->setText(clipboard);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(field, &press);
}

// A text an input method composed, as it hands it over.
void Compose(QWidget* field, const QString& text) {
    QInputMethodEvent input;
    input.setCommitString(text);
    QApplication::sendEvent(field, &input);
}

// A drag that enters the field and is dropped there.
void Drop(QWidget* field, const QString& text) {
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(DropTarget(field), &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(DropTarget(field), &drop);
}

void ClearField(QWidget* field) {
    if (auto* combo = qobject_cast<QComboBox*>(field))
        combo->setEditText(QString());
    else if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->clear();
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        rich->clear();
    else
        qobject_cast<QPlainTextEdit*>(field)->clear();
}

// Every way text comes into the field: with a character the code page cannot hold it is refused,
// the balloon naming that character, and the field keeps "Pump 3 °C"; text the page holds comes
// in the same ways.
void ExpectEveryInputRefused(QWidget* field) {
    ClearField(field);
    TypeText(field, kKeptText);
    ASSERT_EQ(FieldText(field), kKeptText);
    const bool pastes = !qobject_cast<QComboBox*>(field);
    const struct {
        const char* name;
        std::function<void()> bring;
        const char* named;
    } inputs[] = {
        {"key", [field] { TypeText(field, kTypedOutside); }, "2264"},
        {"pasteKey", [field] { PressPasteKey(field, kPastedOutside); }, "0141"},
        {"inputMethod", [field] { Compose(field, QString::fromUtf8("\u0394")); }, "0394"},
        // The Paste of the field's context menu.
        {"paste",
         [field, pastes] {
             if (pastes)
                 PasteText(field, QString::fromUtf8("\u20AC\u2122 \u0394"));
         },
         pastes ? "0394" : nullptr},
    };
    for (const auto& input : inputs) {
        if (!input.named)
            continue;
        SCOPED_TRACE(input.name);
        delete CurrentBalloon();
        input.bring();
        EXPECT_EQ(FieldText(field), kKeptText);
        EXPECT_TRUE(BalloonNames(input.named)) << GetBalloonMessage();
    }
    delete CurrentBalloon();
    PressPasteKey(field, QStringLiteral(" A"));
    Compose(field, QString::fromUtf8("\u00E9"));
    const QString taken = kKeptText + QString::fromUtf8(" A\u00E9");
    EXPECT_EQ(FieldText(field), taken) << "text the code page holds comes in";
    EXPECT_EQ(CurrentBalloon(), nullptr);
    // Last, as the drag moves the caret.
    Drop(field, QString::fromUtf8("\u4E2D"));
    EXPECT_EQ(FieldText(field), taken) << "drop";
    EXPECT_TRUE(BalloonNames("4E2D")) << "drop: " << GetBalloonMessage();
}

// The filter reaches every text field, also those made after a dialog opened, cell editors
// opened in place and windows that are no dialogs.
TEST_F(CodePageGuardTest, EveryInputOfEveryFieldWhereverItWasMadeIsRefused) {
    FieldsDialog dialog;
    ASSERT_TRUE(ShowActive(&dialog));
    auto* later = new QLineEdit(&dialog);
    dialog.layout()->addWidget(later);
    later->show();

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* table = new QTableWidget(1, 1, &window);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Pump")));
    auto* text = new QTextEdit(&window);
    layout->addWidget(table);
    layout->addWidget(text);
    ASSERT_TRUE(ShowActive(&window));
    table->editItem(table->item(0, 0));
    auto* cell = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(cell, nullptr);

    const std::pair<const char*, QWidget*> fields[] = {
        {"lineEdit", dialog.m_text}, {"comboBox", dialog.m_combo},        {"plainText", dialog.m_plain},
        {"richText", dialog.m_rich}, {"madeAfterTheDialogOpened", later}, {"cellEditor", cell},
        {"textEditOfAWindow", text},
    };
    for (const auto& [name, field] : fields) {
        SCOPED_TRACE(name);
        ExpectEveryInputRefused(field);
    }
    QTest::keyClick(cell, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(); // the view commits by a queued call
    EXPECT_EQ(table->item(0, 0)->text(), kKeptText + QString::fromUtf8(" A\u00E9"));
}

// A validator code gives a field after it showed is asked behind the guard: the guard is put
// back before the field's context menu opens.
TEST_F(CodePageGuardTest, AValidatorSetLaterStaysBehindTheGuard) {
    FieldsDialog dialog;
    ASSERT_TRUE(ShowActive(&dialog));
    QLineEdit* field = dialog.m_text;
    field->setValidator(new QIntValidator(0, 999, field));
    field->clear();
    // The Paste of the field's context menu.
    const auto pasteFromTheMenu = [field](const QString& clipboard) {
        QApplication::clipboard()->setText(clipboard);
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(field, &click);
        auto* menu = field->findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QStringLiteral("&Paste")))
                action->trigger();
        delete menu;
    };
    pasteFromTheMenu(kPastedOutside);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(BalloonNames("0141")) << GetBalloonMessage();
    pasteFromTheMenu(QStringLiteral("12a"));
    EXPECT_EQ(field->text(), "") << "the field's own validator still decides";
    pasteFromTheMenu(QStringLiteral("12"));
    EXPECT_EQ(field->text(), "12");
}

// A refused paste into a text edit is taken back as one with it: the field's saved mark stays as
// it was, and Undo never brings the refused text.
TEST_F(CodePageGuardTest, ARefusedPasteLeavesTheSavedMarkAndUndoAsTheyWere) {
    FieldsDialog dialog;
    ASSERT_TRUE(ShowActive(&dialog));
    QTextEdit* field = dialog.m_rich;
    field->setPlainText(QStringLiteral("Pump"));
    field->moveCursor(QTextCursor::End);
    TypeText(field, QStringLiteral(" 3"));
    field->document()->setModified(false); // as a save marks it
    PasteText(field, QString::fromUtf8("One\nZone \u0141\u00F3d\u017A"));
    EXPECT_EQ(field->toPlainText(), "Pump 3");
    EXPECT_FALSE(field->document()->isModified());
    for (int step = 0; step < 3; ++step) {
        field->undo();
        EXPECT_FALSE(field->toPlainText().contains(QStringLiteral("Zone"))) << "undo " << step;
    }
    for (int step = 0; step < 3; ++step) {
        field->redo();
        EXPECT_FALSE(field->toPlainText().contains(QStringLiteral("Zone"))) << "redo " << step;
    }
    EXPECT_EQ(field->toPlainText(), "Pump 3");
}

// Read-only fields show what code gives them, in any character; only what the user types is
// checked.
TEST_F(CodePageGuardTest, AReadOnlyFieldShowsTheTextCodeGivesIt) {
    FieldsDialog dialog;
    ASSERT_TRUE(ShowActive(&dialog));
    dialog.m_plain->setReadOnly(true);
    dialog.m_plain->setPlainText(kPastedOutside);
    dialog.m_rich->setReadOnly(true);
    dialog.m_rich->setPlainText(kPastedOutside);
    EXPECT_EQ(dialog.m_plain->toPlainText(), kPastedOutside);
    EXPECT_EQ(dialog.m_rich->toPlainText(), kPastedOutside);
    TypeText(dialog.m_rich, kTypedOutside);
    EXPECT_EQ(CurrentBalloon(), nullptr);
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
