#pragma once
// The included subroutine files dialog's result applied to the strategy: moved files take their
// new paths, removed files leave the strategy unless still called, added files are loaded; then
// the references are counted again and the run file is discarded so that the next compile
// rebuilds it.

#include "core/NxFileName.h"

#include <vector>

class CStrategyDoc;

// What ApplyIncludedSubroutineFiles changed.
enum NxIncludedFilesMarks { includedFilesMoved = 0x1, includedFilesRemoved = 0x2, includedFilesAdded = 0x4 };

// The strategy's included subroutine files become the paths given: a path of an included file's
// title under another folder moves it (and its subroutine entry); an included file no path names
// is removed unless its subroutine is still called (refused with a message); a new path is loaded
// (a failure reports itself) and gets its tree entry. A change marks the strategy modified; an
// addition or removal also counts the references again and deletes the run file. Answers the
// marks of what changed.
int ApplyIncludedSubroutineFiles(CStrategyDoc& strategy, const std::vector<NxFileName>& rows);
