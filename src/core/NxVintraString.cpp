/*
 * Keeps a byte string in a vector whose size is the length, so a NUL is an ordinary byte until
 * ToString cuts the text at the first one. Bytes come from a raw buffer, from escaped text or from
 * an archive. The last two fill a separate vector and move it into m_data only as their final
 * step.
 */
#include "core/NxVintraString.h"

#include "core/NxLumenString.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxNoCase.h"

#include <cstring>

NX_IMPLEMENT_SERIAL(NxVintraString, NxObject, 2 | NxVersionableSchema)

NxVintraString::NxVintraString(const char* data, uint16_t length) {
    SetData(data, length);
}

void NxVintraString::SetData(const char* data, uint16_t length) {
    if (!data || length == 0)
        return;
    m_data.assign(data, data + length);
}

// A backslash takes one or two hex digits: "\41" gives the single byte 0x41, while "\4g" gives
// byte 4 and then "g". Before any other character it stays in the result, so "\g" remains two
// bytes.
bool NxVintraString::SetFromEscapedText(const NxLumenString& text) {
    std::vector<char> bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char ch = text[i];
        // A backslash that ends the text has nothing to escape and is kept as a byte.
        if (ch != '\\' || i + 1 == text.size()) {
            bytes.push_back(ch);
            i += 1;
            continue;
        }
        const char next = text[i + 1];
        const int high = NxHexDigitValue(next);
        if (next == '\\') {
            bytes.push_back('\\');
            i += 2;
        } else if (high < 0) {
            bytes.push_back('\\');
            bytes.push_back(next);
            i += 2;
        } else if (i + 2 == text.size()) {
            bytes.push_back(static_cast<char>(high));
            i += 2;
        } else if (const int low = NxHexDigitValue(text[i + 2]); low >= 0) {
            bytes.push_back(static_cast<char>(high << 4 | low));
            i += 3;
        } else {
            // One digit, then the character after it taken as it is.
            bytes.push_back(static_cast<char>(high));
            bytes.push_back(text[i + 2]);
            i += 3;
        }
    }
    // The limit applies to decoded bytes, not to the characters of the text. Without it, 65536
    // bytes would make GetLength return 0.
    if (bytes.size() > nMaxLength)
        return false;
    m_data = std::move(bytes);
    return true;
}

void NxVintraString::ToString(NxLumenString& text) const {
    if (m_data.empty()) {
        text.clear();
        return;
    }
    // No terminator is stored, so the scan for a NUL must be bounded by the size.
    text.assign(m_data.data(), strnlen(m_data.data(), m_data.size()));
}

bool NxVintraString::IsEqual(const NxVintraString& a, const NxVintraString& b) {
    return a.m_data == b.m_data;
}

void NxVintraString::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        // The 16-bit length goes first because loading needs it to size its buffer.
        ar << GetLength();
        ar.Write(m_data.data(), m_data.size());
        if (NxXmlDump::IsEnabled()) {
            NxLumenString text;
            text.AssignEscaped(*this);
            NxXmlDump::WriteText(text, "this");
        }
        return;
    }
    ar.GetObjectSchema(); // every stored schema reads the same way
    uint16_t length = 0;
    ar >> length;
    ar.EnsureAvailable(length);
    std::vector<char> bytes(length);
    ar.Read(bytes.data(), bytes.size());
    m_data = std::move(bytes);
}
