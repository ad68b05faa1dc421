#pragma once
// The text Insert Action and Insert Condition put into a script: the command's script name,
// with the parameter helps a call with its operands' prompts as comments.

#include <string>

class NxInstructionDefinition;

// Without helps the script name alone. With helps, for an action: "/* Result = */ " when the
// result is the last operand (operand count - 1 is the word position), the script name, "(",
// the prompts of the operands before the word position as "/*prompt*/" separated by ", ",
// then ");\n". A condition always starts with "/* Result = */ " and lists every operand.
std::string BuildScriptInsertText(const NxInstructionDefinition& definition, bool condition, bool withHelps);
