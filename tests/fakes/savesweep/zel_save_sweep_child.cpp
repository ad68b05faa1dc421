// zel-save-sweep-child ROW FOLDER MODE STEP: the child process of the save sweep. It opens the
// strategy FOLDER/Tank.idb, makes the change of the named row (strategy/SaveSweepRows.h) and
// saves it once; at file step STEP of that save (counted from 1 over every step the file
// layer's fault hook is asked about) MODE "kill" ends the process at once, as if it were
// killed there, and MODE "fail" makes the step fail. The exit code tells what happened
// (save_sweep::kKilled, or save_sweep::kAnswered plus the bits of the save's outcome).

#include "strategy/SaveSweepRows.h"

#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "platform/system/NxFaultSim.h"

#include <cstdlib>
#include <string>

namespace {

class ChildApp : public NxLumenApp {
public:
    ChildApp()
        : m_Messages(SetMessageService(std::make_unique<ScriptedMessageService>())),
          m_Dialogs(SetFileDialogService(std::make_unique<ScriptedFileDialogService>())) {}
    ScriptedMessageService& m_Messages;
    ScriptedFileDialogService& m_Dialogs;
};

} // namespace

int main(int argc, char** argv) {
    using namespace save_sweep;
    if (argc != 5)
        return kSetupFailed;
    const Row* row = FindRow(argv[1]);
    const std::string folder = argv[2];
    const bool kill = std::string(argv[3]) == "kill";
    const int step = std::atoi(argv[4]);
    if (!row || step < 1)
        return kSetupFailed;

    ChildApp app;
    auto* strategy =
        dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(folder + "/Tank.idb", false));
    if (!strategy || !OpenChart(app))
        return kSetupFailed;
    row->edit(app, *strategy);

    int steps = 0;
    bool reached = false;
    const size_t messagesBefore = app.m_Messages.Count();
    int result = 0;
    {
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
