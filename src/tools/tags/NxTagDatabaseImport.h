#pragma once
// The import of a tag database file (NxTagDatabaseFile.h) into the open strategy, called by the
// strategy tree's Import command. Every record is checked against the application's
// definitions and the strategy; accepted records create items or update those of the same name
// through the strategy database, and each problem becomes a line of the report "Tag Database
// Import Errors", which is shown at the end when it holds any line but PID reference warnings.
// An existing I/O unit is updated only when the user says so (IoUiHooks::RunUnitExistsPrompt).
// What was stored before the end, a cancel or a failure stays: there is no undo.

#include "core/NxLumenString.h"

class NxTextFileReader;

// Result bits of ImportTagDatabase.
// With an error text: a PID reference warning was written.
constexpr int kTagImportPidWarnings = 0x1;
// The last line read was rejected or the file could not be read; with an error text also:
// any report line but a PID reference warning was written.
constexpr int kTagImportRejected = 0x2;
// The file could not be opened or read: nothing was imported and no report was made. The
// caller names the file to the user. Always together with kTagImportRejected.
constexpr int kTagImportNotRead = 0x10;

// Imports the file at the path. With an error text, the report lines are appended to it (after
// the title line it is set to) instead of going to a report document. 0 when neither bit is
// set: the caller then marks the strategy modified, as needing compilation, and takes the
// feature flags its units need.
int ImportTagDatabase(const NxLumenString& path, NxLumenString* errorText = nullptr);
// The same for a text already read (the file's content, line ends mapped).
int ImportTagDatabaseText(NxTextFileReader& file, NxLumenString* errorText = nullptr);
