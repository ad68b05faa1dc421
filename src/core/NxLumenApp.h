#pragma once
// The application object: the process-wide state of the program (definition lists, options,
// services, open documents). The model reaches it through NxGetApp(); tests create a fresh
// one per test.

#include <QStringList>

class NxLumenApp {
public:
    NxLumenApp();
    virtual ~NxLumenApp();
    NxLumenApp(const NxLumenApp&) = delete;
    NxLumenApp& operator=(const NxLumenApp&) = delete;

    // Starts the program with its command-line arguments; returns the exit code.
    int Run(const QStringList& arguments);
};

// The one application object, or null while none exists.
NxLumenApp* NxGetApp();
