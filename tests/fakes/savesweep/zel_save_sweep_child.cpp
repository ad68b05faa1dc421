// zel-save-sweep-child ROW FOLDER MODE STEP: the child process of the save sweeps. It opens the
// strategy FOLDER/Tank.idb, makes the change of the named row (strategy/SaveSweepRows.h) and
// saves it once; at file step STEP of that save (counted from 1 over every step the file
// layer's fault hook is asked about) MODE "kill" ends the process at once, as if it were
// killed there, and MODE "fail" makes the step fail. The exit code tells what happened
// (save_sweep::kKilled, or save_sweep::kAnswered plus the bits of the save's outcome).
//
// With the fault shim preloaded (fakes/faultshim) the system calls fail instead: MODE "shim"
// saves once, the step reached when the shim failed a call; MODE "fill" saves on a file system
// that fills (the shim's space), copies the folder as it is then to FOLDER.first, frees the
// space and saves again, and prints the two outcomes ("first N second N"). STEP is not used.

#include "strategy/SaveSweepRows.h"

#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxFaultSim.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <dlfcn.h>

namespace {

class ChildApp : public NxLumenApp {
public:
    ChildApp()
        : m_Messages(SetMessageService(std::make_unique<ScriptedMessageService>())),
          m_Dialogs(SetFileDialogService(std::make_unique<ScriptedFileDialogService>())) {}
    ScriptedMessageService& m_Messages;
    ScriptedFileDialogService& m_Dialogs;
};

// The fault shim's functions; null without the shim.
long ShimFailures() {
    const auto failures = reinterpret_cast<long (*)()>(dlsym(RTLD_DEFAULT, "zel_fault_shim_failures"));
    return failures ? failures() : 0;
}

bool ArmShim() {
    const auto arm = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "zel_fault_shim_arm"));
    if (arm)
        arm();
    return arm != nullptr;
}

bool FreeShimSpace() {
    const auto setSpace =
        reinterpret_cast<void (*)(long long)>(dlsym(RTLD_DEFAULT, "zel_fault_shim_set_space"));
    if (setSpace)
        setSpace(-1);
    return setSpace != nullptr;
}

void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
}

} // namespace

int main(int argc, char** argv) {
    using namespace save_sweep;
    if (argc != 5)
        return kSetupFailed;
    const Row* row = FindRow(argv[1]);
    const std::string folder = argv[2];
    const std::string mode = argv[3];
    const bool kill = mode == "kill";
    const bool shim = mode == "shim" || mode == "fill";
    const int step = std::atoi(argv[4]);
    if (!row || (step < 1 && !shim))
        return kSetupFailed;

    ChildApp app;
    // Under the shim the user's settings file is one of the strategy folder's files.
    if (shim)
        app.SetSettings(std::make_unique<Settings>(QString::fromStdString(folder + "/settings.ini")));
    auto* strategy =
        dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(folder + "/Tank.idb", false));
    if (!strategy || !OpenChart(app))
        return kSetupFailed;
    row->edit(app, *strategy);

    if (mode == "fill") {
        const auto outcome = [&](int result, size_t messages) {
            return (result ? kSaved : 0) | (row->modified(app, *strategy) ? kModified : 0) |
                   (app.m_Messages.Count() > messages ? kMessage : 0);
        };
        size_t messages = app.m_Messages.Count();
        if (!ArmShim())
            return kSetupFailed;
        const int first = outcome(row->save(app, *strategy), messages);
        CopyFolder(QString::fromStdString(folder), QString::fromStdString(folder + ".first"));
        if (!FreeShimSpace())
            return kSetupFailed;
        messages = app.m_Messages.Count();
        const int second = outcome(row->save(app, *strategy), messages);
        std::printf("first %d second %d\n", first, second);
        std::fflush(stdout);
        std::_Exit(kAnswered);
    }

    int steps = 0;
    bool reached = false;
    const size_t messagesBefore = app.m_Messages.Count() + row->questions;
    int result = 0;
    if (shim) {
        if (!ArmShim())
            return kSetupFailed;
        result = row->save(app, *strategy);
        reached = ShimFailures() > 0;
    } else {
        NxFaultScope faults([&](NxFault, const QString&) {
            if (++steps != step)
                return false;
            if (kill)
                std::_Exit(kKilled);
            reached = true;
            return true;
        });
        result = row->save(app, *strategy);
    }
    const int outcome = (result ? kSaved : 0) | (row->modified(app, *strategy) ? kModified : 0) |
                        (reached ? kStepReached : 0) |
                        (app.m_Messages.Count() > messagesBefore ? kMessage : 0);
    // Nothing more touches the files: no close, no destructor.
    std::_Exit(kAnswered + outcome);
}
