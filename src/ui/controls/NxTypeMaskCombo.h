#pragma once
// The edit part of a drop-down combo box in which the user picks a strategy object by name.
// In a type-ahead field (option 0) every typed character extends a prefix that selects the
// first entry beginning with it; Tab and Enter work for the dialog. In an operand field
// (option 1) Enter confirms the owner of the dialog. Beside the combo's entries the field keeps
// the type mask each entry stands for.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "ui/controls/NxComboBox.h"

#include <vector>

class NxTypeMaskCombo : public NxComboBox {
    Q_OBJECT
public:
    NxTypeMaskCombo(NxLumenDialog* owningDialog, int controlId, int option, int comboControlId);
    ~NxTypeMaskCombo() override;

    // For a dialog inside another dialog, page or panel: Enter goes to the owner.
    void SetNestedDialog(int nested) { m_bNestedDialog = nested; }

    // One type mask and one text per entry of the combo's list, filled by the owner.
    std::vector<NxTypeMask>& TypeMasks() { return m_TypeMasks; }
    std::vector<NxLumenString>& ItemTexts() { return m_ItemTexts; }
    // The first type mask from entry 1 on that shares a kind with the mask; empty when none does.
    NxTypeMask FindTypeMask(const NxTypeMask& mask) const;

    int GetControlId() const { return m_nControlId; }

signals:
    // The type-ahead changed the combo box's selection, as if the user had picked the entry
    // (-1: no entry selected).
    void SelectionChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The owner of the owning dialog: its parent window.
    QWidget* OwnerOfDialog() const;
    void ConfirmOwner();
    void PressDefaultButton();
    // The type-ahead step for a typed character, Backspace or (deleteKey) the Delete key.
    void TypeAhead(QChar ch, bool deleteKey);

    std::vector<NxTypeMask> m_TypeMasks;
    std::vector<NxLumenString> m_ItemTexts;
    int m_nOption = 0;
    QString m_strPrefix;
    int m_nControlId = 0;
    int m_bNestedDialog = 0;
};
