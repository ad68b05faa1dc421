#pragma once
// Marks the flowcharts opened on this thread while it lives as opened only to be compiled and
// closed again unsaved. Such an open leaves connections without vertices as they were read:
// the line an open draws for them is for the user to see, save and export, and the compile
// reads no vertex, so its output is the same either way. Nothing is said of them either.

class NxOpenToCompileScope {
public:
    NxOpenToCompileScope();
    ~NxOpenToCompileScope();
    NxOpenToCompileScope(const NxOpenToCompileScope&) = delete;
    NxOpenToCompileScope& operator=(const NxOpenToCompileScope&) = delete;

    // True while a scope lives on this thread.
    static bool IsActive();
};
