/*
 * Splits a stored path into root, directory, file name and extension, and rebuilds it when one
 * part changes. RootLength finds the end of the drive or UNC server and FileNameStart the start of
 * the last component; the getters cut the text at these two positions. SetFileName and
 * SetDirectory join getter results into a new string and assign it last.
 */
#include "core/NxFileName.h"

#include "platform/text/NxNativePath.h"
#include "platform/text/NxNoCase.h"

#include <QString>

namespace {

constexpr std::string_view separators = "\\/";

bool IsSeparator(char ch) {
    return ch == '\\' || ch == '/';
}

// Where the extension's dot lies in a file name, or npos. A blank after the dot means the
// dot is part of the name, as the shell's extension finder has it.
size_t FindExtension(std::string_view name) {
    // A later dot replaces an earlier one and a blank cancels it: "v1.0 final.txt" gives the dot
    // of ".txt", "v1. draft" gives npos.
    size_t dot = std::string_view::npos;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '.')
            dot = i;
        else if (name[i] == ' ')
            dot = std::string_view::npos;
    }
    return dot;
}

} // namespace

bool NxFileName::IsUnc() const {
    return size() >= 2 && IsSeparator((*this)[0]) && IsSeparator((*this)[1]) &&
           (size() == 2 || (*this)[2] != '?');
}

size_t NxFileName::RootLength() const {
    if (IsUnc()) {
        // Starts at 2 to pass over the leading pair: "\\srv\share" gives 5, and "\\srv" alone
        // counts whole as root.
        const size_t afterServer = find_first_of(separators, 2);
        return afterServer == npos ? size() : afterServer;
    }
    if (size() >= 2 && (*this)[1] == ':' && NxIsAsciiAlpha((*this)[0]))
        return 2;
    return 0;
}

size_t NxFileName::FileNameStart() const {
    // The colon counts too, so in "C:f.txt" the name starts at 2.
    const size_t last = find_last_of("\\/:");
    return last == npos ? 0 : last + 1;
}

NxLumenString NxFileName::GetDrive() const {
    return IsUnc() ? NxLumenString() : NxLumenString(substr(0, RootLength()));
}

NxLumenString NxFileName::GetUncServer() const {
    if (!IsUnc() || find_first_of(separators, 2) == npos)
        return {};
    return NxLumenString(substr(0, RootLength()));
}

NxLumenString NxFileName::GetDirectory() const {
    const std::string_view rest = std::string_view(*this).substr(RootLength());
    const size_t last = rest.find_last_of(separators);
    return last == std::string_view::npos ? NxLumenString() : NxLumenString(rest.substr(0, last + 1));
}

NxLumenString NxFileName::GetFolder() const {
    return GetUncServer() + GetDrive() + GetDirectory();
}

NxLumenString NxFileName::GetFileName(bool withExtension) const {
    const std::string_view name = std::string_view(*this).substr(FileNameStart());
    if (withExtension)
        return NxLumenString(name);
    return NxLumenString(name.substr(0, FindExtension(name)));
}

NxLumenString NxFileName::GetExtension() const {
    const std::string_view name = std::string_view(*this).substr(FileNameStart());
    const size_t dot = FindExtension(name);
    return dot == std::string_view::npos ? NxLumenString() : NxLumenString(name.substr(dot));
}

void NxFileName::RenameExtension(std::string_view extension) {
    const size_t start = FileNameStart();
    // The dot is an index within the last component, so a dot in a folder name is never taken. In
    // "C:\a.b\c.txt" start is 7 and dot 1, and the text is cut at 8.
    const size_t dot = FindExtension(std::string_view(*this).substr(start));
    if (dot != std::string_view::npos)
        erase(start + dot);
    append(extension);
}

void NxFileName::SetFileName(std::string_view name, bool nameHasExtension) {
    // Built apart from the object, because GetExtension below still has to read the old name.
    NxLumenString path = GetFolder();
    path.append(name);
    if (!nameHasExtension)
        path.append(GetExtension());
    assign(std::move(path));
}

void NxFileName::SetDirectory(std::string_view directory) {
    NxLumenString path = GetUncServer() + GetDrive();
    // Joined as given: without a trailing separator, its last part would run into the file name.
    path.append(directory);
    path.append(GetFileName(/*withExtension=*/true));
    assign(std::move(path));
}

QString NxFileName::ToNativePath() const {
    return NxNativePath::FromModelPath(*this);
}

NxFileName NxFileName::WithNativeSeparators() const {
    NxFileName path(*this);
    for (char& ch : path)
        if (ch == '\\')
            ch = '/';
    return path;
}

std::string NxFileName::ToFileSystemPath() const {
    return NxNativePath::ToFileSystemBytes(ToNativePath());
}
