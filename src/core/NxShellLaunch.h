#pragma once
// Opening the manuals and web pages of the Help menu with the desktop's own viewers. Files and
// addresses are handed to the desktop as one argument, never through a command line.

#include <string_view>

// Opens "<program folder>/Manuals/<fileName>" with the desktop's viewer; true when it was
// handed over. On failure, with showErrors, tells the user why (caption "Velkor").
bool OpenManual(std::string_view fileName, bool showErrors);

// Opens the web address in the desktop's browser; true when it was handed over. On failure,
// with showErrors, tells the user (caption "Velkor").
bool OpenInDefaultBrowser(std::string_view webAddress, bool showErrors);
