#pragma once
// The Command Help of a subroutine name: its names, one line per parameter with the kinds it
// takes, and an example call.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <vector>

// What the help shows of an included subroutine.
struct NxSubroutineHelpEntry {
    struct Parameter {
        NxLumenString name;
        NxTypeMask typeMask;
    };
    NxLumenString name;
    NxLumenString scriptName;
    int operandCount = 0; // the parameters, plus 1 when the last operand is the status result
    int parameterCount = 0;
    std::vector<Parameter> parameters;
};

// The help text of the subroutine.
NxLumenString FormatSubroutineCommandHelpText(const NxSubroutineHelpEntry& entry);
// Shows the help text in a message box; answers 1.
int FormatSubroutineCommandHelp(const NxSubroutineHelpEntry& entry);
