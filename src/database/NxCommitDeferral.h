#pragma once
// A batch of document saves that share one commit of the tag database.
//
// A reference-count rebuild saves every chart and then the strategy; each of those saves would
// commit the database on its own, each commit writing and syncing the database file again.
// While an NxCommitDeferral is alive, a commit the database is asked for only waits, and a
// chart file written beside its target (whose stamp went into the waiting commit) is put in
// place only after the next commit that really happens. So the files on disk never run ahead of
// the database: the recovery at the next open sees a sibling whose stamp the database does not
// hold as uncommitted, and one whose stamp it holds as committed.

#include <functional>
#include <string>

class NxCommitDeferral {
public:
    NxCommitDeferral();
    ~NxCommitDeferral();
    NxCommitDeferral(const NxCommitDeferral&) = delete;
    NxCommitDeferral& operator=(const NxCommitDeferral&) = delete;

    // True while a deferral is alive: the commit asked for now waits.
    static bool Active();
    // The database was asked to commit while a deferral was alive.
    static void NoteWaitingCommit();
    // True when writes are waiting for a commit that a deferral held back.
    static bool Waiting();
    // A save time was written for the commit that is about to wait (call before the commit).
    static void NoteSaveTime();
    // True when the waiting commit has its save time: the saves that share a commit share it.
    static bool SaveTimeWaiting();

    // Runs replace after the next commit that happens; runs unsaved instead when that commit
    // fails (the written sibling stays and names content the database does not hold).
    static void AfterCommit(std::function<void()> replace, std::function<void()> unsaved);

    // The database committed: the waiting replacements run, in the order they were asked for.
    static void Committed();
    // The commit failed: the waiting replacements are dropped, each told so.
    static void CommitFailed();
};
