/*
 * Sorts the keys typed in a combo box's edit part by the field's option. With option 1 Enter moves
 * the focus to the owner's OK and, in a nested dialog, confirms the owner; other keys go to the
 * base class. With another option Enter presses a default button, while characters, Backspace and
 * Delete run the type-ahead, which completes the text from the combo's entries and signals a
 * changed selection. Button presses are queued, so a dialog closes only after the key event that
 * caused it has been handled.
 */
#include "ui/controls/NxTypeMaskCombo.h"

#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxLumenDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// The dialog's OK: the control with id 1, else the OK of its button box.
QAbstractButton* OkButtonOf(QWidget* dialog) {
    if (!dialog)
        return nullptr;
    // A missing control, or one that is no button, gives null in the cast, so the search goes on
    // to the button boxes.
    if (auto* button = qobject_cast<QAbstractButton*>(FindControl(dialog, 1)))
        return button;
    for (auto* box : dialog->findChildren<QDialogButtonBox*>())
        if (QAbstractButton* ok = box->button(QDialogButtonBox::Ok))
            return ok;
    return nullptr;
}

// The button Enter presses in the dialog.
QPushButton* DefaultButtonOf(QWidget* dialog) {
    if (!dialog)
        return nullptr;
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->isDefault() && button->isEnabled())
            return button;
    return nullptr;
}

// Qt reports the main key as Key_Return and the keypad's as Key_Enter; both count.
bool IsEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

NxTypeMaskCombo::NxTypeMaskCombo(NxLumenDialog* owningDialog, int controlId, int option, int comboControlId)
    : NxComboBox(owningDialog, option, comboControlId), m_nOption(option), m_nControlId(controlId) {}

NxTypeMaskCombo::~NxTypeMaskCombo() = default;

NxTypeMask NxTypeMaskCombo::FindTypeMask(const NxTypeMask& mask) const {
    // Entry 0 is never compared, so a list of no or one mask gives the empty mask. When several
    // masks overlap, the order of the list decides.
    for (size_t i = 1; i < m_TypeMasks.size(); ++i)
        if (m_TypeMasks[i].Intersects(mask))
            return m_TypeMasks[i];
    return NxTypeMask();
}

QWidget* NxTypeMaskCombo::OwnerOfDialog() const {
    NxLumenDialog* dialog = GetOwningDialog();
    return dialog ? dialog->parentWidget() : nullptr;
}

void NxTypeMaskCombo::ConfirmOwner() {
    QWidget* owner = OwnerOfDialog();
    QAbstractButton* ok = OkButtonOf(owner);
    // The focus moves even when the dialog is not nested; only the confirmation below depends on
    // nesting.
    if (ok)
        ok->setFocus();
    if (!m_bNestedDialog || !owner)
        return;
    // Posted, as a command: the owner confirms after this key is done.
    QMetaObject::invokeMethod(
        owner,
        [owner, ok] {
            if (ok)
                ok->click();
            else if (auto* dialog = qobject_cast<QDialog*>(owner))
                dialog->accept();
        },
        Qt::QueuedConnection);
}

void NxTypeMaskCombo::PressDefaultButton() {
    // A nested dialog leaves Enter to the default button of its owner, a plain one uses its own.
    // If that button is disabled or absent, the key has no effect.
    QWidget* target = m_bNestedDialog ? OwnerOfDialog() : GetOwningDialog();
    if (QPushButton* button = DefaultButtonOf(target))
        QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
}

void NxTypeMaskCombo::keyPressEvent(QKeyEvent* event) {
    if (m_nOption == 1) {
        if (IsEnter(*event)) {
            ConfirmOwner();
            // Without nesting the key goes on to the base class after the focus has moved.
            if (m_bNestedDialog) {
                event->accept();
                return;
            }
        }
        NxComboBox::keyPressEvent(event);
        return;
    }
    if (IsEnter(*event)) {
        PressDefaultButton();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        // The base class deletes first, so that the type-ahead reads the text that is left.
        NxComboBox::keyPressEvent(event);
        TypeAhead(QChar(), /*deleteKey=*/true);
        return;
    }
    const QString typed = event->text();
    // Backspace passes as a character although it lies below the space. The delete character and
    // combinations with Ctrl or Alt do not, so they keep their editing meaning in the base class.
    const bool character = typed.size() == 1 &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                           (typed[0] == u'\b' || typed[0].unicode() >= ' ') && typed[0].unicode() != 0x7F;
    if (!character || event->key() == Qt::Key_Escape) {
        NxComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    TypeAhead(typed[0], /*deleteKey=*/false);
}

void NxTypeMaskCombo::TypeAhead(QChar ch, bool deleteKey) {
    QComboBox* combo = GetComboBox();
    if (!combo)
        return;
    // The selected tail is the completion of an earlier step, not typed text, so the prefix ends
    // where the selection starts. In "Alpha" with "pha" selected it is "Al"; Backspace makes that
    // "A", and a typed "p" makes it "Alp".
    m_strPrefix = deleteKey ? text() : text().left(hasSelectedText() ? selectionStart() : cursorPosition());
    if (ch == u'\b') {
        if (m_strPrefix.size() < 2)
            m_strPrefix.clear();
        else
            m_strPrefix.chop(1);
    } else if (!deleteKey) {
        m_strPrefix += ch;
    }
    const int before = combo->currentIndex();
    int result = -1;
    if (m_strPrefix.isEmpty()) {
        // An empty prefix falls back to entry 0; in an empty list the index stays -1.
        combo->setCurrentIndex(0);
        result = combo->currentIndex();
    } else {
        // The longest start of the prefix that begins an entry; the characters after it are refused.
        QString matched = m_strPrefix;
        // This match ignores case. With the entries "Alpha" and "Beta", the prefix "Alx" is not
        // found and shrinks to "Al"; the text becomes "Alpha" with the three characters from
        // position 2 selected, so the next key replaces them.
        int found = combo->findText(matched, Qt::MatchStartsWith);
        while (found < 0 && matched.size() > 1) {
            matched.chop(1);
            found = combo->findText(matched, Qt::MatchStartsWith);
        }
        if (found >= 0) {
            combo->setCurrentIndex(found);
            const QString entry = combo->itemText(found);
            setText(entry);
            setSelection(static_cast<int>(matched.size()), static_cast<int>(entry.size() - matched.size()));
            result = found;
        } else {
            // Not even the first character begins an entry: all stays, the whole text selected.
            selectAll();
        }
    }
    if (result != before)
        emit SelectionChanged(result);
}
