#pragma once
// A file layer for sqlite3 over the system's default one that reads a main database file ahead
// in large pieces. An open of a strategy reads every page of its tag database once, in file
// order; page by page that is one system call per page. Here one call fills a buffer of many
// pages and the pages that follow are copied from it.
//
// The buffer holds only what the file held while the connection kept its lock: it is dropped
// at every change of the lock (another program may write the file while this one holds none),
// at every write and at every change of the file's size. Journals and other files pass
// straight through.

// The name to hand sqlite3_open_v2 as its file layer; registered on first use. Null when it
// could not be registered (the caller then opens with the default layer).
const char* NxReadAheadVfsName();
