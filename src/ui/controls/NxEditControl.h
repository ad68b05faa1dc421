#pragma once
// The edit field through which dialogs take one value: it drops characters that cannot belong
// to a value of its kind while the user types, puts the text back when a pasted number does
// not read, and can show a bound text when it is made and store its text there when it goes.
// An integer field follows the program's display options (hexadecimal or binary), a text field
// the hexadecimal text option.

#include "core/NxLumenString.h"

#include <QLineEdit>

#include <cstdint>

class NxEditControl : public QLineEdit {
public:
    // Value kinds (bits).
    enum Kind : uint32_t {
        kName = 0x1,
        kInteger = 0x2,
        kFloat = 0x4,
        kText = 0x8,
        kHexInteger = 0x10,
        kHexText = 0x20,
        kBinary = 0x40,
    };

    explicit NxEditControl(QWidget* parent = nullptr);
    // A field of the kind that shows the bound text now and stores its text there when it goes.
    NxEditControl(uint32_t kind, QWidget* parent, NxLumenString* boundText);
    ~NxEditControl() override;

    void SetValueKind(uint32_t kind) { m_nKind = kind; }
    uint32_t GetValueKind() const { return m_nKind; }
    // The kind the user sees: an integer field is hexadecimal with display option 0x1, else
    // binary with 0x4; a text field is hexadecimal text with 0x2. The mode is not consulted.
    uint32_t GetEffectiveValueKind() const;
    // The kind that filters typing: as the effective kind, but the binary and hexadecimal text
    // options apply only in Debug mode.
    uint32_t GetTypingValueKind() const;

    // Whether the character, typed now over the present selection, is kept.
    bool AcceptsCharacter(char ch) const;
    // Pastes the clipboard; a number field whose result does not read gets its text back.
    void Paste();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    uint32_t m_nKind = kInteger;
    NxLumenString* m_pBoundText = nullptr;
};
