#pragma once
// The check of a shipped definition file: the word stored at its start against the word
// computed over the rest of it.

#include "core/NxLumenString.h"

class QString;

// 1 when the file's stored check word equals its computed one, else 0. A file that does not
// open, or whose first word is not hexadecimal, counts as holding 0xFFFFFFFF.
int VerifyCheckWord(const NxLumenString& path);
// The same by the native path: the program's own folder may hold letters the code page cannot.
int VerifyCheckWord(const QString& nativePath);
