#pragma once
// A counted byte string (16-bit length, NUL bytes allowed): the value of a string literal
// and the initial value of a string variable.

#include "platform/archive/NxObject.h"

#include <cstdint>
#include <vector>

class NxLumenString;

class NxVintraString : public NxObject {
    NX_DECLARE_SERIAL(NxVintraString)
public:
    static constexpr size_t nMaxLength = 0xFFFF;

    NxVintraString() = default;
    // Copies the bytes; a null pointer or length 0 gives an empty string.
    NxVintraString(const char* data, uint16_t length);
    NxVintraString(const NxVintraString&) = default;
    NxVintraString& operator=(const NxVintraString&) = default;
    ~NxVintraString() override = default;

    // Replaces the bytes with a copy; a null pointer or length 0 leaves the string as it is.
    void SetData(const char* data, uint16_t length);
    // Decodes the escaped display form (see NxLumenString::AssignEscaped). Returns false and
    // leaves the string as it is when the decoded bytes would not fit the 16-bit length.
    bool SetFromEscapedText(const NxLumenString& text);

    uint16_t GetLength() const { return static_cast<uint16_t>(m_data.size()); }
    // The bytes, or null when the string is empty.
    const char* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    // The bytes as text; an embedded NUL ends it.
    void ToString(NxLumenString& text) const;

    static bool IsEqual(const NxVintraString& a, const NxVintraString& b);

    // A deep copy that the caller owns (owning lists and literals hold raw pointers).
    virtual NxVintraString* Clone() const { return new NxVintraString(*this); }

    void Serialize(NxArchive& ar) override;

private:
    std::vector<char> m_data;
};
