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
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: zel-fake-engine [--port N] [--rules FILE] [--memory BYTES] [--firmware TEXT]\n"
    "                       [--features WORD] [--tick MS] [--help]\n";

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
    "  --help           this text\n"
    "\n"
    "Options on the command line win over the directives of the rules file.\n";

int Usage(const std::string& problem) {
    std::cerr << "zel-fake-engine: " << problem << "\n" << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int64_t port = 0;
    std::string rulesPath;
    // What the command line sets, applied over the rules file's directives.
    FakeControlEngine::RulesText options;
    for (int index = 1; index < argc; ++index) {
        const std::string option = argv[index];
        if (option == "--help") {
            std::cout << kUsage << "\n" << kHelp;
            return 0;
        }
        const bool takesValue = option == "--port" || option == "--rules" || option == "--memory" ||
                                option == "--firmware" || option == "--features" || option == "--tick";
        if (!takesValue)
            return Usage("unknown option \"" + option + "\"");
        if (index + 1 >= argc)
            return Usage(option + " needs a value");
        const std::string value = argv[++index];
        int64_t number = 0;
        if (option == "--port") {
            if (!FakeControlEngine::ParseSetting(value, 0, 65535, &port) || value.rfind("0x", 0) == 0)
                return Usage("bad port \"" + value + "\"");
        } else if (option == "--rules") {
            rulesPath = value;
        } else if (option == "--firmware") {
            if (value.empty())
                return Usage("--firmware needs a text");
            options.firmware = value;
        } else if (option == "--memory") {
            if (!FakeControlEngine::ParseSetting(value, 0, int64_t(1) << 40, &number))
                return Usage("bad memory size \"" + value + "\"");
            options.memoryBytes = number;
        } else if (option == "--features") {
            if (!FakeControlEngine::ParseSetting(value, 0, 0xFFFFFFFFLL, &number))
                return Usage("bad feature word \"" + value + "\"");
            options.features = static_cast<uint32_t>(number);
        } else {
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
    FakeEngineModel::Settings settings = engine.GetSettings();
    settings.memoryBytes = options.memoryBytes.value_or(settings.memoryBytes);
    settings.firmware = options.firmware.value_or(settings.firmware);
    settings.features = options.features.value_or(settings.features);
    settings.tickMs = options.tickMs.value_or(settings.tickMs);
    engine.SetSettings(settings);
    if (!engine.Start(static_cast<uint16_t>(port))) {
        std::cerr << "zel-fake-engine: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    engine.StartClock(settings.tickMs);
    std::cout << "listening on " << engine.Address() << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    engine.Stop();
    return 0;
}
