/*
 * Decides whether a name collides with the script language, first against the fixed words and then
 * against the commands in the application's definition lists. IsReservedScriptWord needs no
 * application and can be used alone.
 */
#include "language/NxReservedWords.h"

#include "definitions/NxAppDefinitions.h"
#include "definitions/NxDefinitionLists.h"
#include "platform/text/NxNoCase.h"

#include <algorithm>

namespace {

// True when a command of the list has the name as its non-empty script name.
template <class List>
bool IsCommandScriptName(const List& commands, std::string_view name, bool includeSubroutines) {
    for (size_t i = 0; i < commands.GetCount(); ++i) {
        const NxInstructionDefinition* command = commands.GetAt(i);
        if (!includeSubroutines && command->GetOrigin() == NxInstructionDefinition::FromSubroutineFile)
            continue;
        const NxLumenString& scriptName = command->GetScriptName();
        // Commands without a script name are passed over; otherwise an empty name would match
        // them.
        if (!scriptName.empty() && NxEqualsNoCase(scriptName, name))
            return true;
    }
    return false;
}

} // namespace

bool IsReservedScriptWord(std::string_view name) {
    return std::any_of(kReservedScriptWords.begin(), kReservedScriptWords.end(),
                       [name](std::string_view word) { return NxEqualsNoCase(word, name); });
}

bool IsReservedScriptName(std::string_view name, int includeSubroutines) {
    if (IsReservedScriptWord(name))
        return true;
    const NxAppDefinitions* app = NxGetAppDefinitions();
    // Without application definitions only the fixed words can be checked, so other names pass.
    if (!app)
        return false;
    const NxDefinitionLists& lists = app->GetDefinitionLists();
    // includeSubroutines restricts the actions alone; conditions are searched whatever their
    // origin.
    return IsCommandScriptName(lists.m_Actions, name, includeSubroutines != 0) ||
           IsCommandScriptName(lists.m_Conditions, name, /*includeSubroutines=*/true);
}
