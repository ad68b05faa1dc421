#pragma once
// The one crossing between a path as model text (code-page bytes, either separator) and a path
// of the file system. Model paths become QStrings only here or through NxCodePage; a path from
// the system (argv, a drop, a file dialog, a listing) becomes model text only through the checked
// ToModelPath, which refuses a letter the code page cannot hold.

#include <optional>
#include <string>
#include <string_view>

class QString;

namespace NxNativePath {

// The model path with the platform's separators, for opening the file.
QString FromModelPath(std::string_view modelPath);
// A path from the system as model text; nothing when one of its letters is outside the code page.
std::optional<std::string> ToModelPath(const QString& nativePath);

// The refusal of such a path, naming it and the first letter the code page cannot hold: the full
// text for the error output, and as model text (those letters shown as '?') for a message box.
QString RefusalText(const QString& nativePath);
std::string RefusalMessage(const QString& nativePath);

// Text in the system's own encoding (the program's arguments, the error output).
QString FromSystemText(const char* text);
std::string ToSystemText(const QString& text);

// A native path as the file-system calls below Qt take it (open, sqlite, libzip, std::filesystem),
// and back: the file system's own bytes, never model text.
std::string ToFileSystemBytes(const QString& nativePath);
QString FromFileSystemBytes(std::string_view bytes);

} // namespace NxNativePath
