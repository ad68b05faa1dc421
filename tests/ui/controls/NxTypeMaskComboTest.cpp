// The type-ahead combo field: prefix matching over the list, the refused character, the
// selection-change signal, Tab and Enter in a dialog and in a nested operand panel.

#include "ui/controls/NxTypeMaskCombo.h"
#include "DialogTestSupport.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxLumenDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace {

// The raw pointers below point to children of m_dialog, which deletes them. The tests drive the
// field only by keys and read the result from the field's text, the combo's index and m_changes.
class NxTypeMaskComboTest : public DialogTest {
protected:
    static constexpr int kComboId = 1100;

    void SetUp() override {
        DialogTest::SetUp();
        m_dialog = std::make_unique<NxLumenDialog>(204, nullptr);
        m_dialog->setWindowTitle("Find");
        auto* form = new QFormLayout(m_dialog.get());
        m_combo = new QComboBox(m_dialog.get());
        // The field is told which combo to serve by this id and not by a pointer, so the id has to
        // be set before the field is made.
        m_combo->setProperty(kControlIdProperty, kComboId);
        m_combo->addItems({"Pump1", "Pump2", "Tank"});
        form->addRow("Find what:", m_combo);
        m_next = new QLineEdit(m_dialog.get());
        form->addRow("In:", m_next);
        m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, m_dialog.get());
        // This connection is what turns a press of Ok into QDialog::Accepted, the result the Enter
        // tests wait for.
        QObject::connect(m_buttons, &QDialogButtonBox::accepted, m_dialog.get(), &QDialog::accept);
        form->addRow(m_buttons);
        m_field = new NxTypeMaskCombo(m_dialog.get(), 1101, 0, kComboId);
        QObject::connect(m_field, &NxTypeMaskCombo::SelectionChanged,
                         [this](int i) { m_changes.push_back(i); });
        m_dialog->resize(300, 110);
        ShowActive(m_dialog.get());
        m_field->setFocus();
    }
    // Real key events are sent instead of setText(), because the type-ahead works on single keys.
    void Type(const QString& text) { QTest::keyClicks(m_field, text); }
    void Backspace() { QTest::keyClick(m_field, Qt::Key_Backspace); }

    std::unique_ptr<NxLumenDialog> m_dialog;
    QComboBox* m_combo = nullptr;
    QLineEdit* m_next = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    NxTypeMaskCombo* m_field = nullptr;
    // The indices reported by SelectionChanged, in order of arrival. Tests compare the whole list,
    // so a repeated or extra signal fails them too.
    std::vector<int> m_changes;
};

TEST_F(NxTypeMaskComboTest, TypeAheadSelectsTheFirstEntryBeginningWithThePrefix) {
    // Neither this reset nor clear() may emit a change, as the list compared at the end holds just
    // the two changes made by typing.
    m_combo->setCurrentIndex(-1);
    m_field->clear();
    // A step starts from the state the step before it left, so the order of the rows matters. The
    // selected part is the completion, which the next key types over.
    struct Step {
        const char* name;
        const char* typed; // "\b": Backspace
        const char* text;
        const char* selected;
        int index;
    };
    // After "Pu" the field shows "Pump1" with "mp1" selected, so "m" extends the prefix to "Pum".
    // No entry begins with "Pumx", so the "x" is refused and "p1" stays selected. Backspace takes
    // one character off the typed prefix, from "Pum" to "Pu", and the text is completed again; a
    // plain line edit would delete the selected "p1" instead.
    const Step steps[] = {
        {"P", "P", "Pump1", "ump1", 0},         {"Pu", "u", "Pump1", "mp1", 0},
        {"Pum", "m", "Pump1", "p1", 0},         {"Pumx", "x", "Pump1", "p1", 0},
        {"backspace", "\b", "Pump1", "mp1", 0}, {"Pum again", "m", "Pump1", "p1", 0},
        {"Pump", "p", "Pump1", "1", 0},         {"Pump2", "2", "Pump2", "", 1},
    };
    for (const Step& s : steps) {
        if (s.typed[0] == '\b')
            Backspace();
        else
            Type(QString::fromLatin1(s.typed));
        EXPECT_EQ(m_field->text(), s.text) << s.name;
        EXPECT_EQ(m_field->selectedText(), s.selected) << s.name;
        EXPECT_EQ(m_combo->currentIndex(), s.index) << s.name;
    }
    // The signal came exactly when the selection changed: none -> Pump1, Pump1 -> Pump2.
    EXPECT_EQ(m_changes, (std::vector<int>{0, 1}));
}

TEST_F(NxTypeMaskComboTest, FirstCharacterMatchingNothingKeepsTextAndSelection) {
    m_combo->setCurrentIndex(2);
    // With the cursor at the start nothing counts as typed yet, so "Z" is tried as a prefix of its
    // own and not as an addition to "Tank".
    m_field->setCursorPosition(0);
    Type("Z");
    EXPECT_EQ(m_field->text(), "Tank");
    EXPECT_EQ(m_field->selectedText(), "Tank");
    EXPECT_EQ(m_combo->currentIndex(), 2);
    // The type-ahead counts this as no selection: the dialog hears of a change.
    EXPECT_EQ(m_changes, std::vector<int>{-1});
}

TEST_F(NxTypeMaskComboTest, TabMovesOnAndEnterPressesTheDefaultButton) {
    QTest::keyClick(m_field, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), m_next);

    m_buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    m_field->setFocus();
    QTest::keyClick(m_field, Qt::Key_Return);
    EXPECT_TRUE(m_dialog->isVisible()) << "the button is pressed after the key";
    // Runs the press that Enter left pending: Ok emits accepted, the connection made in SetUp
    // calls accept(), and that sets the result and hides the dialog.
    QApplication::processEvents();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(NxTypeMaskComboTest, EnterInANestedOperandFieldConfirmsTheOwner) {
    auto* panel = new NxLumenDialog(205, m_dialog.get());
    // A QDialog is a window of its own by default; as a plain widget it can sit in the layout of
    // the outer dialog.
    panel->setWindowFlags(Qt::Widget);
    auto* operand = new QComboBox(panel);
    operand->setProperty(kControlIdProperty, 1200);
    operand->addItems({"Level", "Setpoint"});
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(operand);
    m_dialog->layout()->addWidget(panel);
    auto* field = new NxTypeMaskCombo(panel, 1201, 1, 1200);
    // The panel has no button of its own, so Enter has to reach the default button of the dialog
    // around it.
    field->SetNestedDialog(1);
    // The outer dialog is already on screen, so the new child is shown explicitly; a hidden field
    // could not take the focus.
    panel->show();
    field->clear();
    field->setFocus();
    QTest::keyClicks(field, "Lev");
    EXPECT_EQ(field->text(), "Level") << "an operand field types as a name field";
    QTest::keyClick(field, Qt::Key_Return);
    // The focus moves to the owner's Ok button within the key event, while the press itself waits
    // for the event loop, as in the dialog without a panel.
    EXPECT_EQ(QApplication::focusWidget(), m_buttons->button(QDialogButtonBox::Ok));
    EXPECT_TRUE(m_dialog->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
}

TEST_F(NxTypeMaskComboTest, FindTypeMaskPassesOverEntryZero) {
    const NxTypeMask numeric(0, 0, 0, 0x38, 0);
    // Bit 0x8 is in entry 0 (0x38 = 0x20 + 0x10 + 0x8) and in entry 2 (0x18 = 0x10 + 0x8), and
    // entry 2 has to be the answer. Bit 0x20 is in entry 0 alone, so the search comes back empty.
    // Bit 1 of the second value is part of 3, which finds entry 1.
    m_field->TypeMasks() = {numeric, NxTypeMask(0, 3, 0, 0, 0), NxTypeMask(0, 0, 0, 0x18, 0)};
    EXPECT_EQ(m_field->FindTypeMask(NxTypeMask(0, 0, 0, 0x8, 0)), NxTypeMask(0, 0, 0, 0x18, 0));
    EXPECT_FALSE(m_field->FindTypeMask(NxTypeMask(0, 0, 0, 0x20, 0)).IsNonEmpty()) << "only entry 0 has it";
    EXPECT_EQ(m_field->FindTypeMask(NxTypeMask(0, 1, 0, 0, 0)), NxTypeMask(0, 3, 0, 0, 0));
}

// The time of each key is TypeAheadBench's.
TEST_F(NxTypeMaskComboTest, TypeAheadOverTwentyThousandNamesReachesTheLast) {
    QStringList names;
    // The numbers are padded to five digits, so the names have equal length and typing narrows
    // step by step: "Tag1" first matches at 10000, "Tag19" at 19000, "Tag199" at 19900, "Tag1999"
    // at 19990, and the last 9 reaches 19999.
    for (int i = 0; i < 20000; ++i)
        names << QStringLiteral("Tag%1").arg(i, 5, 10, QChar('0'));
    m_combo->clear();
    m_combo->addItems(names);
    m_field->clear();
    Type(QStringLiteral("Tag19999"));
    // The last key searches the whole list.
    EXPECT_EQ(m_combo->currentIndex(), 19999);
    EXPECT_EQ(m_field->text(), QStringLiteral("Tag19999"));
}

TEST_F(NxTypeMaskComboTest, DroppedDownSnapshot) {
    m_combo->setCurrentIndex(-1);
    m_field->clear();
    Type("Pu");
    m_combo->showPopup();
    QApplication::processEvents();
    // The dropped-down list is a window of its own and would be absent from a picture of the
    // dialog, so it is passed separately.
    WriteSnapshot(m_dialog.get(), "NxTypeMaskCombo-dropped", m_combo->view()->window());
    m_combo->hidePopup();
}

} // namespace
