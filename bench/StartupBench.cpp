// The program's start-up to its main window against a bare Qt Widgets program showing an empty
// QMainWindow (BareMainWindow, built beside it). This program runs both in turn, 15 pairs after
// one pair that is not counted: itself as the program (--program: what zelcontrol's main does,
// ending when the main window is first painted) and the bare program (ending alike). Each run is
// timed in the processor time of the child process (user and system, the dynamic loader
// included), so other work on the machine stretches neither. Both children run on the one
// processor the bench starts on: on a shared machine a start-up's time moved by a third from
// run to run with the processor it landed on, on either side alike. Both run on the offscreen
// platform with empty configuration and data folders of their own. Prints the medians and the
// median of the paired ratios (program / bare); goal at most 1.5, exits with 2 above it.
//
//   StartupBench

#include "BenchFigures.h"
#include "app/NxProgramSetup.h"
#include "application/NxLumenApp.h"
#include "bare/EndAtFirstPaint.h"
#include "ui/frame/NxProgramIdentity.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kPairs = 15;
constexpr double kGoalRatio = 1.5;
// A child that shows no window (a message box waiting on the offscreen platform) is ended.
constexpr auto kGiveUpAfter = std::chrono::minutes(2);

// zelcontrol's main, ended at the main window's first paint.
int RunProgram(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    EndAtFirstPaint end;
    qtApp.installEventFilter(&end);
    NxSetProgramIdentity();
    qtApp.setQuitOnLastWindowClosed(false);
    NxLumenApp app;
    const NxProgramSetup setup(app);
    app.Run(QStringList{qtApp.arguments().first()});
    std::fprintf(stderr, "The program ended before its main window was painted\n");
    return 1;
}

// The child's processor time in milliseconds; negative when it failed or was ended.
double RunChild(const std::string& path, const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUpAfter;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        if (done < 0)
            return -1;
        if (std::chrono::steady_clock::now() > giveUp) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            std::fprintf(stderr, "%s showed no window and was ended\n", path.c_str());
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    auto ms = [](const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::string(argv[1]) == "--program")
        return RunProgram(1, argv);

    // The children inherit the bench's processor.
    cpu_set_t one;
    CPU_ZERO(&one);
    const int processor = sched_getcpu();
    CPU_SET(processor < 0 ? 0 : processor, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0)
        std::fprintf(stderr,
                     "The bench could not hold its children on one processor; its figures may swing\n");

    QTemporaryDir folders;
    qputenv("XDG_CONFIG_HOME", QDir(folders.path()).filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", QDir(folders.path()).filePath("data").toUtf8());
    char path[4096] = {};
    if (readlink("/proc/self/exe", path, sizeof path - 1) <= 0) {
        std::fprintf(stderr, "The program's own path is not known\n");
        return 1;
    }
    const std::string self = path;
    const std::string bare = self.substr(0, self.find_last_of('/') + 1) + "BareMainWindow";

    std::vector<double> programTimes, bareTimes, ratios;
    for (int pair = 0; pair <= kPairs; ++pair) {
        const double program = RunChild(self, {"--program"});
        const double plain = RunChild(bare, {});
        if (program < 0 || plain < 0) {
            std::fprintf(stderr, "A start-up failed (the program %.1f ms, the bare program %.1f ms)\n",
                         program, plain);
            return 1;
        }
        if (pair == 0)
            continue; // the files come into the page cache
        programTimes.push_back(program);
        bareTimes.push_back(plain);
        ratios.push_back(program / plain);
    }
    const double ratio = Median(ratios);
    std::printf(
        "StartupBench: to the main window %.1f ms, a bare QMainWindow program %.1f ms (medians of %d, "
        "processor time of the process); ratio %.2f, the median of the pairs (goal at most %.1f)\n",
        Median(programTimes), Median(bareTimes), kPairs, ratio, kGoalRatio);
    return ratio <= kGoalRatio ? 0 : 2;
}
