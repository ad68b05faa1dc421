#pragma once
// Process-wide state a test changes or relies on, put as a program starts with it on entry and
// again on exit, also when an assertion ends the test early: no test sees what another left
// behind, whatever the order, repeat or filter the tests run in.

template <void (*Reset)()> class ProcessStateScope {
public:
    ProcessStateScope() { Reset(); }
    ~ProcessStateScope() { Reset(); }
    ProcessStateScope(const ProcessStateScope&) = delete;
    ProcessStateScope& operator=(const ProcessStateScope&) = delete;
};
