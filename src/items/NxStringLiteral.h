#pragma once
// A string constant used as an instruction operand (kind w3 0x4). The instruction names it by
// its id; the literal holds only its bytes (any byte value, NUL included), writes no controller
// code of its own and has no tag-database record. The code generator writes its text, the
// bytes up to the first zero byte, between quotes: CheckValueForControllerCode tells whether
// that text can stand there.

#include "core/NxLumenItem.h"
#include "core/NxStringLiteralValue.h"
#include "core/NxVintraString.h"

class NxStringLiteral : public NxLumenItem, public NxStringLiteralValue {
    NX_DECLARE_SERIAL(NxStringLiteral)
public:
    // An empty value; the creator sets the operand's kind mask. Dynamic creation passes 0.
    explicit NxStringLiteral(int isGlobal = 0);
    NxStringLiteral(const NxStringLiteral& other);
    // The item part and the value; used by NxDataDude::UpdateItem.
    void CopyFrom(const NxStringLiteral& other);
    NxStringLiteral& operator=(const NxStringLiteral& other) {
        CopyFrom(other);
        return *this;
    }
    ~NxStringLiteral() override;

    // The value (its class record and its own part), then the item part. No element of its own
    // in the dump: the value dumps its field "this".
    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenItem> Clone() const override;

    const NxVintraString& GetValue() const override { return m_value; }
    void SetValue(const NxVintraString& value) override { m_value = value; }

    // The entry of a literal typed as an operand: decodes the escaped display text (a backslash
    // and a backslash, or a backslash and two hex digits, stand for one byte). Refused (false,
    // the value unchanged) when the bytes would not fit or their text could not stand between
    // the quotes of controller code.
    bool SetFromEscapedText(const NxLumenString& text);
    // The text of the value: the bytes up to the first zero byte.
    NxLumenString GetValueText() const;
    // True when the text can be written between quotes (no control character, no double quote).
    static bool IsValidValueText(const NxLumenString& text);
    // For the code generator before it writes the literal: true when the text can be written;
    // otherwise shows the compile error naming the text and answers false.
    bool CheckValueForControllerCode() const;

private:
    NxVintraString m_value;
};
