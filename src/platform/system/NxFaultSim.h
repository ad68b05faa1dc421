#pragma once
// One hook where a test can make a file operation fail that no input can make fail, or only
// with rights a test cannot count on (a file the process may not read, a full disk, a replace
// that does not happen). Every platform writer and reader asks it at each step; with no hook
// installed (the program) every answer is "go on".
//
// A failed step behaves as the system call failing there: the operation reports its error
// the way it reports a real one, and whatever a write replaces stays as it was.

#include <QString>

#include <functional>

enum class NxFault {
    fileRead,   // opening or reading an existing file
    fileCreate, // creating the new file (or the temporary that replaces the file)
    fileWrite,  // writing bytes to the new file
    fileCommit, // making the new file visible under its name (the replacing commit)
    itemAdd,    // the item commit of an edit adding its item to the strategy database (path: the name)
    // The tag database's commit failing as a full disk or an I/O error fails it: what was
    // written since the last commit is taken back. (Its fileCommit is a commit refused as a
    // busy file refuses it: what was written stays in the open transaction.)
    fileCommitRolledBack,
};

// Answers true where the step must fail. Called with the path the step works on.
using NxFaultHook = std::function<bool(NxFault fault, const QString& path)>;

// Installs the hook (an empty one removes it). Not for use while other threads work on files.
void NxSetFaultHook(NxFaultHook hook);

// True when the installed hook makes this step fail.
bool NxFaultSim(NxFault fault, const QString& path);

// Installs a hook for the lifetime of the object.
class NxFaultScope {
public:
    explicit NxFaultScope(NxFaultHook hook) { NxSetFaultHook(std::move(hook)); }
    ~NxFaultScope() { NxSetFaultHook(nullptr); }
    NxFaultScope(const NxFaultScope&) = delete;
    NxFaultScope& operator=(const NxFaultScope&) = delete;
};
