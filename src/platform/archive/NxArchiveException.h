#pragma once
// The error every archive reader raises on bad or short data.

#include <stdexcept>
#include <string>

class NxArchiveException : public std::runtime_error {
public:
    enum Cause {
        generic,     // unspecified
        endOfFile,   // the data end before a value that must follow
        badIndex,    // a back-reference to an object or class that was not read
        badClass,    // an unknown class name, or an object of another class than expected
        badSchema,   // a stored schema that a non-versionable class does not accept
        badCount,    // a count or length that cannot fit in what remains, or past a sane limit
        badFile,     // the file cannot be opened, read or written
    };

    NxArchiveException(Cause cause, const std::string& what) : std::runtime_error(what), m_cause(cause) {}
    Cause GetCause() const { return m_cause; }

private:
    Cause m_cause;
};
