#pragma once
// The folder of the running executable and the data folder shared by all users.

#include <string>

// The folder of the running executable, without a trailing separator; empty when the
// executable's path cannot be found.
std::string GetModuleFolder();

// The first folder of the XDG data search path (XDG_DATA_DIRS, "/usr/local/share" when it is
// unset or empty), where data of every user of this computer belongs.
std::string GetCommonAppDataFolder();
