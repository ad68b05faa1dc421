#pragma once
// The subroutine compiler: a subroutine document's controller code and the check of the
// subroutine calls a chart's call reaches.

#include "core/NxLumenString.h"

#include <vector>

class CSubroutineDoc;
class LoggingProgressWindow;

// Writes the subroutine's code file ("<title>.isc" in the strategy folder, else beside the
// subroutine file). The file appears only when the whole compile succeeded; on success the
// subroutine no longer needs compiling and is saved. 1 on success.
int CompileSubroutineDocument(CSubroutineDoc& document, LoggingProgressWindow* progress);

// Walks the calls the subroutine makes (names holds the calling sequence down to its caller):
// the deepest nesting reached from depth, or -1 after a recursion or depth message. Needs an
// open strategy.
int CheckSubroutineCallDepth(CSubroutineDoc& document, std::vector<NxLumenString>& names, int depth);
