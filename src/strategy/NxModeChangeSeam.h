#pragma once
// What the strategy document asks of the application to change its mode: leaving Debug mode
// ends the debugger engine and entering it compiles, connects and downloads, all of which lies
// above the strategy. The application installs the one implementation when the program loads;
// without one no mode change happens (false).

class CStrategyDoc;

class NxModeChangeSeam {
public:
    virtual ~NxModeChangeSeam() = default;

    // CStrategyDoc::ChangeMode.
    virtual bool ChangeMode(CStrategyDoc& strategy, int newMode) const = 0;

    // The installed implementation; null when none is.
    static const NxModeChangeSeam* Get();
    static void Install(const NxModeChangeSeam* seam);
};
