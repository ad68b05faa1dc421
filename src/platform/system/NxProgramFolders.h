#pragma once
// The folder of the running executable and the data folder shared by all users.

#include <string>

class QString;

// Each folder as a native path, the form to open files with: the folders are the system's and
// may hold letters the code page cannot.
QString GetModuleFolderPath();
QString GetCommonAppDataFolderPath();
QString GetUserDataFolderPath();

// The same folders as the file system's bytes, for calls below Qt; never model text.

// The folder of the running executable, without a trailing separator; empty when the
// executable's path cannot be found.
std::string GetModuleFolder();

// The first folder of the XDG data search path (XDG_DATA_DIRS, "/usr/local/share" when it is
// unset or empty), where data of every user of this computer belongs.
std::string GetCommonAppDataFolder();

// The program's folder of this user's data (the XDG data home's "zelcontrol"), without a
// trailing separator: communication logs and the default controller-names folder.
std::string GetUserDataFolder();
