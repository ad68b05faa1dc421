/*
 * Builds the help text of a subroutine and shows it in a message box. One loop over the parameters
 * grows two strings side by side, the descriptive lines and the example call, and the example is
 * appended at the end. The text can be had without the box through
 * FormatSubroutineCommandHelpText.
 */
#include "definitions/NxSubroutineCommandHelp.h"

#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "definitions/NxTypeMaskNames.h"
#include "platform/text/NxFormat.h"

#include <algorithm>

namespace words = NxTypeMaskWords;

namespace {

// Kinds whose parameters also take related kinds.
const NxTypeMask kAlsoTakesOthers(0, 0, 0, words::kNumericLiterals | words::kStringLiteral, 0);

NxLumenString Trimmed(const NxLumenString& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Blank text has no first character to cut from, so it is answered as empty here.
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

NxLumenString FormatSubroutineCommandHelpText(const NxSubroutineHelpEntry& entry) {
    NxLumenString text = "Subroutine Name:\t\t" + entry.name + "\n\r" + "Sub's VelkScript Name:\t" +
                         entry.scriptName + "\n\r\n\r";
    NxLumenString example;
    // One operand more than parameters means a returned status: with 3 operands and 2 parameters
    // the example reads "  Status = Name (a, b);", with 2 and 2 the assignment is left out.
    if (entry.operandCount == entry.parameterCount + 1)
        example = "  Status = ";
    example += entry.scriptName + " (";
    // A subroutine without parameters has no parameter lines.
    const int count = std::min(entry.parameterCount, static_cast<int>(entry.parameters.size()));
    // The count is the smaller of the stated number and the vector's size, so the index stays
    // inside the vector.
    for (int i = 0; i < count; ++i) {
        const NxSubroutineHelpEntry::Parameter& parameter = entry.parameters[static_cast<size_t>(i)];
        const NxLumenString name = Trimmed(parameter.name);
        text += NxFormat("Parameter #%d:  ", i + 1) + name + "\t(" + GetTypeName(parameter.typeMask, 1);
        if (parameter.typeMask.Intersects(kAlsoTakesOthers))
            text += ", etc.";
        text += ")\n\r";
        example += name;
        if (i + 1 < count)
            example += ", ";
    }
    example += ");\n";
    return text + "\n\rExample:\n\r" + example;
}

int FormatSubroutineCommandHelp(const NxSubroutineHelpEntry& entry) {
    NxMessageBox(FormatSubroutineCommandHelpText(entry), MB_OK | MB_DEFBUTTON1);
    return 1;
}
