#pragma once
// The export of I/O units to a tag database file (NxTagDatabaseFile.h), called by the strategy
// tree's Export commands. The file always gets the extension ".vtg", whatever the path has.
// It is written to a temporary beside it that replaces it only when everything was written,
// so a failed export leaves the file that was there before. The functions show no message:
// the caller names the file when they fail.

#include "core/NxLumenString.h"

// Every I/O unit of the strategy, in the order of the database's unit list. 1 when written
// (a strategy without units writes an empty file), 0 when the file cannot be made or written.
int ExportTagDatabase(const NxLumenString& path);
// The unit of that name (without regard to case). 1 when written; 0 when the file cannot be
// made or written or the strategy holds no unit of that name.
int ExportUnitTagDatabase(const NxLumenString& unitName, const NxLumenString& path);
