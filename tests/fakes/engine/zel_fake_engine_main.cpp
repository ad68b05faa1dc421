// zel-fake-engine: the fake control engine of the tests, run by hand.
//
//   zel-fake-engine [--port N] [--rules FILE]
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

int Usage(const std::string& problem) {
    std::cerr << "zel-fake-engine: " << problem << "\nusage: zel-fake-engine [--port N] [--rules FILE]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    long port = 0;
    std::string rulesPath;
    for (int index = 1; index < argc; ++index) {
        const std::string option = argv[index];
        if ((option == "--port" || option == "--rules") && index + 1 >= argc)
            return Usage(option + " needs a value");
        if (option == "--port") {
            const std::string value = argv[++index];
            char* end = nullptr;
            port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 0 || port > 65535)
                return Usage("bad port \"" + value + "\"");
        } else if (option == "--rules") {
            rulesPath = argv[++index];
        } else {
            return Usage("unknown option \"" + option + "\"");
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
    if (!engine.Start(static_cast<uint16_t>(port))) {
        std::cerr << "zel-fake-engine: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::cout << "listening on " << engine.Address() << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    engine.Stop();
    return 0;
}
