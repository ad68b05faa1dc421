#pragma once
// A path as the strategy files hold it: Windows form (drive "C:", UNC server "\\server",
// backslash separators). Reading a path takes both "\" and "/" as folder separators; the
// stored text is never rewritten except by the setters. ToNativePath gives the path to open.

#include "core/NxLumenString.h"

class QString;

class NxFileName : public NxLumenString {
public:
    using NxLumenString::NxLumenString;
    NxFileName() = default;
    NxFileName(const NxLumenString& s) : NxLumenString(s) {}
    NxFileName(const NxFileName&) = default;
    NxFileName(NxFileName&&) noexcept = default;
    NxFileName& operator=(const NxFileName&) = default;
    NxFileName& operator=(NxFileName&&) noexcept = default;
    NxFileName& operator=(const std::string& s) {
        std::string::operator=(s);
        return *this;
    }
    NxFileName& operator=(const char* s) {
        std::string::operator=(s ? s : "");
        return *this;
    }
    ~NxFileName() override = default;

    NxFileName* Clone() const override { return new NxFileName(*this); }

    // Two leading separators ("\\server\share"); the "\\?\" long-path forms are not UNC here.
    bool IsUnc() const;
    // "C:" for a path that starts with a drive letter and colon; empty otherwise (also for UNC).
    NxLumenString GetDrive() const;
    // "\\server" of a UNC path; empty when not UNC or nothing separates the server from the rest.
    NxLumenString GetUncServer() const;
    // What lies between the drive (or UNC server) and the file name, with its trailing
    // separator: "\a\b\" of "C:\a\b\c.txt", "\share\dir\" of "\\srv\share\dir\f". Empty
    // when the path holds no separator there.
    NxLumenString GetDirectory() const;
    // UNC server + drive + directory: the path without its file name.
    NxLumenString GetFolder() const;
    // The last component (after the last "\", "/" or ":"); empty for a path ending in one of them.
    NxLumenString GetFileName(bool withExtension) const;
    // The extension with its dot (from the last "." of the file name, unless a blank follows
    // it); empty when none.
    NxLumenString GetExtension() const;

    // Replaces the extension (from its dot) by the given text, or appends it when there is none.
    void RenameExtension(std::string_view extension);
    // The path becomes folder + name, and + the old extension when name has none of its own.
    void SetFileName(std::string_view name, bool nameHasExtension);
    // The path becomes UNC server or drive + directory + file name with its extension.
    void SetDirectory(std::string_view directory);

    // The path with the platform's separators, for opening the file.
    QString ToNativePath() const;
    // The same as the file system's bytes, for the calls below Qt (open, sqlite, libzip).
    std::string ToFileSystemPath() const;
    // Still model text, with the separators of ToNativePath: the form documents keep as their
    // path and messages show.
    NxFileName WithNativeSeparators() const;

private:
    // Length of the UNC server or drive that starts the path.
    size_t RootLength() const;
    // Index where the last component starts.
    size_t FileNameStart() const;
};
