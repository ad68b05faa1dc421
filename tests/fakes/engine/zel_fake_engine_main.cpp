// zel-fake-engine: the fake control engine of the tests, run by hand.
//
// Prints "listening on 127.0.0.1:<port>" and serves until interrupted (Ctrl+C). A bad option
// or a rules line that is not understood is named on the error output, and the exit code is 2.

#include "engine/FakeControlEngine.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Goes to the error output after a problem, and to the standard output above kHelp for --help. An
// option added to main must be added to both texts.
constexpr const char* kUsage =
    "usage: zel-fake-engine [--port N] [--rules FILE] [--memory BYTES] [--firmware TEXT]\n"
    "                       [--features WORD] [--tick MS] [--set NAME=VALUE]... [--load FILE]\n"
    "                       [--delay COMMAND:MS]... [--drop COMMAND]... [--busy COMMAND]...\n"
    "                       [--short-reply COMMAND]... [--cut-after BYTES] [--help]\n";

constexpr const char* kHelp =
    "A fake control engine on 127.0.0.1 for trying and testing the debugger of Zel Control.\n"
    "It keeps the strategy a download sends it: variables, tables, strings, pointers and\n"
    "charts as tasks, which run, stop, step and pause at breakpoints as the debugger asks.\n"
    "\n"
    "  --port N         listen on port N (0, the default: a free port); the port is printed\n"
    "  --rules FILE     canned replies that override the engine's own answers, one a line:\n"
    "                     exact|prefix|pattern \"command\" -> reply ; reply ...\n"
    "                   a reply: a status number, a \"quoted\" text, delay MS, close,\n"
    "                   truncate, absurd, malformed; a line may also be a directive:\n"
    "                   powerup, or memory, firmware, features, tick with a value\n"
    "  --memory BYTES   the memory the engine has (AVAIL counts down from it; 16777216)\n"
    "  --firmware TEXT  the firmware revision \"Rev\" answers (R10.5a)\n"
    "  --features WORD  the feature word \"F\" answers, decimal or 0x hexadecimal (0)\n"
    "  --tick MS        the tasks take one step every MS milliseconds (100); with 0 they\n"
    "                   move only when a client sends \"N FAKE.TICK\"\n"
    "  --set NAME=VALUE what the channel of the I/O point NAME holds: an analog value, a\n"
    "                   digital point's state (nonzero on) or a digital feature's value\n"
    "  --load FILE      the engine starts holding FILE, as if it had been downloaded\n"
    "  --help           this text\n"
    "\n"
    "Faults on purpose, each for every command whose words include COMMAND's words (any\n"
    "case); a file chunk counts as the command \"FILE name\" (the file's name without\n"
    "folders), so COMMAND FILE stands for every chunk:\n"
    "  --delay COMMAND:MS     the reply waits until the engine's time has moved MS on\n"
    "  --drop COMMAND         no reply at all; the connection goes on\n"
    "  --busy COMMAND         answered busy (-433) and not carried out\n"
    "  --short-reply COMMAND  the reply's bytes are halved; a reply without bytes becomes a\n"
    "                         frame too short to be one\n"
    "  --cut-after BYTES      the first connection to carry more than BYTES bytes\n"
    "                         (requests and replies) is cut there\n"
    "A rules file holds the same as lines: set NAME VALUE, delay \"COMMAND\" MS,\n"
    "drop \"COMMAND\", busy \"COMMAND\", short-reply \"COMMAND\", cut-after BYTES.\n"
    "\n"
    "Options on the command line win over the directives of the rules file; faults and\n"
    "point values of both count.\n";

// Returns the exit code, so that main can leave with "return Usage(...)". Besides bad options it
// covers a rules file or a program file that cannot be read.
int Usage(const std::string& problem) {
    std::cerr << "zel-fake-engine: " << problem << "\n" << kUsage;
    return 2;
}

} // namespace

// All options are read into locals before the engine exists, so a bad one ends the run before
// anything listens. After that the order counts: rules, settings over them, points, faults,
// program, then Start and the clock.
int main(int argc, char** argv) {
    int64_t port = 0;
    std::string rulesPath;
    std::string loadPath;
    // What the command line sets, applied over the rules file's directives.
    FakeControlEngine::RulesText options;
    // Options are handled from left to right: --help ends the run as soon as it is reached, but a
    // bad option ahead of it is reported first.
    for (int index = 1; index < argc; ++index) {
        const std::string option = argv[index];
        if (option == "--help") {
            std::cout << kUsage << "\n" << kHelp;
            return 0;
        }
        const bool isFault = option == "--delay" || option == "--drop" || option == "--busy" ||
                             option == "--short-reply" || option == "--cut-after";
        // Each name here needs its own branch below, except --tick: the last else takes whatever
        // is left, so an option added only here would be parsed as a tick.
        const bool takesValue = isFault || option == "--port" || option == "--rules" ||
                                option == "--memory" || option == "--firmware" || option == "--features" ||
                                option == "--tick" || option == "--set" || option == "--load";
        if (!takesValue)
            return Usage("unknown option \"" + option + "\"");
        if (index + 1 >= argc)
            return Usage(option + " needs a value");
        // Moves the index past the value, so a value that looks like an option is not taken for
        // one: "--firmware --help" sets the text "--help".
        const std::string value = argv[++index];
        int64_t number = 0;
        if (isFault) {
            std::string error;
            // Without its two dashes the option is the fault's word, as in "short-reply" for
            // "--short-reply".
            if (!FakeControlEngine::ParseFault(option.substr(2), value, &options.faults, &error))
                return Usage(error);
        } else if (option == "--set") {
            std::string name;
            double point = 0;
            if (!FakeControlEngine::ParsePointValue(value, &name, &point))
                return Usage("--set needs NAME=VALUE, not \"" + value + "\"");
            // A NAME given twice keeps its last value.
            options.pointValues[name] = point;
        } else if (option == "--port") {
            // The rfind test asks whether the value begins with "0x": "0x50" is refused, since a
            // port is to be written in decimal.
            if (!FakeControlEngine::ParseSetting(value, 0, 65535, &port) || value.rfind("0x", 0) == 0)
                return Usage("bad port \"" + value + "\"");
        } else if (option == "--rules") {
            rulesPath = value;
        } else if (option == "--load") {
            loadPath = value;
        } else if (option == "--firmware") {
            if (value.empty())
                return Usage("--firmware needs a text");
            options.firmware = value;
        } else if (option == "--memory") {
            // The limit is 2 to the 40th, 1,099,511,627,776 bytes, hence the 64-bit number.
            if (!FakeControlEngine::ParseSetting(value, 0, int64_t(1) << 40, &number))
                return Usage("bad memory size \"" + value + "\"");
            options.memoryBytes = number;
        } else if (option == "--features") {
            // The upper bound is the largest 32-bit value, so the cast below loses nothing.
            if (!FakeControlEngine::ParseSetting(value, 0, 0xFFFFFFFFLL, &number))
                return Usage("bad feature word \"" + value + "\"");
            options.features = static_cast<uint32_t>(number);
        } else {
            // At most ten minutes a step. 0 is valid and leaves the steps to FAKE.TICK.
            if (!FakeControlEngine::ParseSetting(value, 0, 600000, &number))
                return Usage("bad tick \"" + value + "\"");
            options.tickMs = static_cast<int>(number);
        }
    }

    // The interrupt is waited for below, not delivered: block it before any thread starts.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A new thread inherits this mask. A thread started without it could take the signal with its
    // default action, which ends the process before Stop is reached.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    FakeControlEngine engine;
    if (!rulesPath.empty()) {
        std::ifstream rules(rulesPath);
        if (!rules)
            return Usage("cannot read the rules file \"" + rulesPath + "\"");
        std::string error;
        if (!engine.LoadRules(rules, &error))
            return Usage(rulesPath + ": " + error);
    }
    // Read after LoadRules, so value_or falls back on what the engine holds by then. An option
    // given as 0 still counts: "--tick 0" sets 0, while no --tick at all keeps the engine's value.
    FakeEngineModel::Settings settings = engine.GetSettings();
    settings.memoryBytes = options.memoryBytes.value_or(settings.memoryBytes);
    settings.firmware = options.firmware.value_or(settings.firmware);
    settings.features = options.features.value_or(settings.features);
    settings.tickMs = options.tickMs.value_or(settings.tickMs);
    engine.SetSettings(settings);
    for (const auto& [name, value] : options.pointValues)
        engine.SetPointValue(name, value);
    if (!options.faults.Empty()) {
        // The faults of the rules file and of the command line count together.
        FakeControlEngine::Faults faults = engine.GetFaults();
        faults.Append(options.faults);
        engine.SetFaults(faults);
    }
    // Loaded before Start, so that the first client to connect already finds the program. The
    // stream iterators copy every byte, white space included.
    if (!loadPath.empty()) {
        std::ifstream load(loadPath, std::ios::binary);
        if (!load)
            return Usage("cannot read the file to load \"" + loadPath + "\"");
        engine.LoadProgram(
            std::string(std::istreambuf_iterator<char>(load), std::istreambuf_iterator<char>()));
    }
    // The port was checked against 0 to 65535, so the cast keeps it. A failure here exits with 1,
    // which sets it apart from the 2 of a bad call.
    if (!engine.Start(static_cast<uint16_t>(port))) {
        std::cerr << "zel-fake-engine: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    // Takes the merged tick, not options.tickMs, which is empty when the command line has no
    // --tick.
    engine.StartClock(settings.tickMs);
    // The address comes from the engine, because with port 0 the number is not known before Start.
    // std::endl flushes, so a program reading this through a pipe gets the line at once.
    std::cout << "listening on " << engine.Address() << std::endl;

    int received = 0;
    // Holds the main thread until SIGINT or SIGTERM arrives. Both lead to the same orderly Stop
    // and exit code 0, so the number received is not looked at.
    sigwait(&signals, &received);
    engine.Stop();
    return 0;
}
