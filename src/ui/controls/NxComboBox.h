#pragma once
// The edit part of a dialog's drop-down combo box that takes typed names and values: it drops
// characters that cannot belong to the input kind, turns blanks into underscores when blanks
// are not allowed, completes a typed name from the combo box's list and repairs a pasted name.
// It puts itself into the combo box with the control id it is given, as the combo's line edit.

#include <QLineEdit>

#include <cstdint>

class QComboBox;
class NxLumenDialog;

class NxComboBox : public QLineEdit {
    Q_OBJECT
public:
    // Input kinds (bits; a character is taken when any set kind takes it).
    enum Kind : uint32_t {
        kName = 0x1,
        kInteger = 0x2,
        kFloat = 0x4,
        kAnyText = 0x8,
    };

    // With the option flag set the field reports its focus (Focused) to the owning dialog.
    NxComboBox(NxLumenDialog* owningDialog, int optionFlag, int comboControlId);
    ~NxComboBox() override;

    // A kind with a bit outside the four above becomes any text.
    void SetInputKind(uint32_t kind);
    uint32_t GetInputKind() const { return m_nInputKind; }
    void SetAllowBlank(int allow) { m_bAllowBlank = allow; }

    // Every character but an ASCII letter, digit or '_' becomes '_'; a text that does not start
    // with an ASCII letter (an empty one too) gets "A_" in front. True when the text changed.
    static bool MakeValidName(QString& text);

    NxLumenDialog* GetOwningDialog() const { return m_pOwningDialog; }
    // The combo box whose edit this is (null when the dialog has none with the id).
    QComboBox* GetComboBox() const { return m_pComboBox; }
    int GetComboControlId() const { return m_nComboControlId; }
    int GetOptionFlag() const { return m_nOptionFlag; }

    // Pastes the clipboard; a name field repairs the result into a valid name.
    void Paste();

signals:
    // The field got the focus (only with the option flag set).
    void Focused(NxComboBox* field);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Hands a Tab (or Shift+Tab) to the owning dialog, which moves the focus.
    void PostTabToDialog(const QKeyEvent& event);
    // The typed-character rules; false when the character goes to the edit's own handling.
    bool HandleCharacter(QChar ch);

private:
    bool AcceptsByKind(char16_t code) const;
    bool PassesPlacementRules(char16_t code, int start) const;
    void CompleteFromList(int insertedAt);

    NxLumenDialog* m_pOwningDialog = nullptr;
    QComboBox* m_pComboBox = nullptr;
    QString m_strTyped; // the text as the last typed character left it
    int m_nOptionFlag = 0;
    uint32_t m_nInputKind = kName;
    int m_bAllowBlank = 1;
    int m_nComboControlId = 0;
};
