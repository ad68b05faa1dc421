#pragma once
// A zip file of a folder's whole tree: every file and sub-folder below the folder, stored
// under its path relative to the folder ('/' separated, folders with their own entries). The
// zip is written under a temporary name beside the target and renamed to the target only when
// complete and synced to the disk, so neither a failure nor a crash leaves a partial zip under
// the target's name.

#include <string>

class QString;

// 0 when the zip was written; nonzero (and no file at zipPath made or changed) otherwise, with
// the reason in *error. Both paths are native.
int NxZipFolder(const QString& folder, const QString& zipPath, std::string* error = nullptr);
