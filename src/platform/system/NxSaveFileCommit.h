#pragma once
// Puts a file written through QSaveFile in the place of the one it replaces, or leaves the old
// one and says why. QSaveFile alone is not enough: it keeps small writes in its buffer, so the
// system sees the bytes only at the commit, and a commit whose flush failed (a full disk, an
// I/O error) still puts the short file in place and answers success; a failing sync before the
// rename is passed over too.

class QSaveFile;
class QString;

// Flushes what the file still buffers and syncs it, asks the fault hook about the commit step
// (NxFault::fileCommit), commits, and checks that the file now in place has every byte written
// to it. False, with the reason in *reason where given, when any step failed: up to the commit
// the old file stays as it was.
bool NxCommitSaveFile(QSaveFile& file, QString* reason = nullptr);
