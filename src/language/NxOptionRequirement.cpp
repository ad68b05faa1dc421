/*
 * Turns a command's requirement bits into one message by walking a table and stopping at the first
 * bit that is set.
 */
#include "language/NxOptionRequirement.h"

namespace {

// Each text reads "\"<command name>" followed by the text of its bit.
struct RequirementText {
    uint32_t bit;
    const char* afterName;
};

// The row order is the priority: bits 0x6 give the Legacy Ethernet I/O text of 0x2, and 0x4 goes
// unmentioned.
const RequirementText kRequirementTexts[] = {
    {0x1, "\" requires the QA Asserts option"},
    {0x2, "\" requires the Legacy Ethernet I/O option"},
    {0x4, "\" requires the Legacy HDD option"},
    {0x8, "\" requires the Legacy Vintra option"},
    {0x10000, "\" cannot be used with the Controller Redundancy option"},
};

} // namespace

void FormatOptionRequirement(uint32_t requirementBits, std::string_view commandName, NxLumenString& output) {
    for (const RequirementText& text : kRequirementTexts) {
        if (requirementBits & text.bit) {
            output = "\"" + std::string(commandName) + text.afterName;
            return;
        }
    }
}
