#pragma once
// What a name of a script means. A script declares nothing: a name is an item of the strategy
// (or, in a subroutine, of the subroutine's own scope) or a command of the catalogue, and its
// token class is what the grammar is written against.

#include <string_view>

class NxInstructionDefinition;

// The token of a name as the scanner matched it ("*" before it for a dereferenced pointer);
// sets the token value's text (an item's stored name, or the text as written). Reports the
// names it cannot resolve and returns BAD_NAME for them. In the scan modes it also counts
// references, adds cross references or collects option bits.
int ClassifyScriptName(std::string_view text);

// The catalogue command with that script name (without regard to case): the first action,
// else the first condition; isCondition tells which. Null when none has it.
const NxInstructionDefinition* FindScriptCommand(std::string_view scriptName, bool& isCondition);
// The command's word position as the script sees it: a subroutine without parameters (stored
// word position 255) is a procedure without arguments.
int GetScriptWordPosition(const NxInstructionDefinition& definition);
