#pragma once
// The model's text type: bytes in the single-byte code page, with the text operations the
// compiler, the debugger and the editors share.

#include <string>
#include <string_view>

class NxVintraString;

class NxLumenString : public std::string {
public:
    NxLumenString() = default;
    NxLumenString(const std::string& s) : std::string(s) {}
    NxLumenString(std::string&& s) : std::string(std::move(s)) {}
    NxLumenString(std::string_view s) : std::string(s) {}
    NxLumenString(const char* s) : std::string(s ? s : "") {}
    NxLumenString(const char* s, size_t n) : std::string(s, n) {}
    NxLumenString(size_t n, char ch) : std::string(n, ch) {}
    NxLumenString(const NxLumenString&) = default;
    NxLumenString(NxLumenString&&) noexcept = default;
    NxLumenString& operator=(const NxLumenString&) = default;
    NxLumenString& operator=(NxLumenString&&) noexcept = default;
    NxLumenString& operator=(const std::string& s) {
        std::string::operator=(s);
        return *this;
    }
    NxLumenString& operator=(const char* s) {
        std::string::operator=(s ? s : "");
        return *this;
    }
    virtual ~NxLumenString() = default;

    virtual NxLumenString* Clone() const { return new NxLumenString(*this); }
};
