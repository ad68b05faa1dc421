#pragma once
// How the program's heap gives memory back to the system.

// Keeps the memory a closed strategy freed for the next open instead of handing it back to the
// system at once. A strategy's close frees its items (tens of MB for a large one) in one go;
// returned at once, the next open would take the same memory again a page at a time, and
// faulting the pages in costs that open more than reading its database. The application object
// sets it as it is made (setting it again changes nothing). A C library without the setting
// keeps its own policy: slower, nothing lost.
void NxKeepFreedMemoryForReuse();
