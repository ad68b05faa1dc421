#pragma once
// The writer of the tag database file (NxTagDatabaseFile.h): every record of one I/O unit.

class NxIoUnit;
class NxTextFileWriter;

// Appends the records of the unit (a copy the strategy database handed out; not changed) to
// the open file: the unit record; the channel records in ascending channel order (each point
// or serial channel at its first channel, each module without points at its first channel);
// then the records of the PID loops the unit hosts, in the order of the database's PID loop
// list. Returns 1. Write failures are not checked here: the caller asks the file after its
// last call.
//
// The channels written are the unit's own (a 64-channel legacy rack holds 512 once loaded, with
// 32 channels per module). A unit that breaks the model's rules is written as far as it holds:
// without its definition the unit type name is a blank; the channel table bounds the channels;
// a module-based unit without modules writes no channel records.
int WriteIoUnitTags(NxTextFileWriter& file, const NxIoUnit& unit);
