#include "database/NxNameConflictCheck.h"

#include "compiler/language/NxReservedWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTypeMaskNames.h"
#include "platform/text/NxNoCase.h"

namespace {

// The kinds whose names the controller sees, in the order they are collected.
const NxTypeMask kCheckedKinds[] = {
    NxTypeMask(0, 0x100, 0, 0, 0),      // charts
    NxTypeMask(0, 0, 0, 0x6038, 0),     // numeric variables and timers
    NxTypeMask(0, 0, 0, 0x40, 0),       // string variables
    NxTypeMask(0, 0, 0, 0x80000000, 0), // pointer variables
    NxTypeMask(0, 0, 0, 0x10700, 0),    // numeric tables
    NxTypeMask(0, 0, 0, 0x1000, 0),     // pointer tables
    NxTypeMask(0, 0, 0, 0x800, 0),      // string tables
    NxTypeMask(0, 0, 0xFFFF733F, 0, 7), // I/O units
    NxTypeMask(0, 0x3, 0, 0, 0),        // analog points
    NxTypeMask(0xF00F03FF, 0, 0, 0, 0), // digital points
    NxTypeMask(0, 0x204, 0, 0, 0),      // PID loops
    NxTypeMask(0, 0x78, 0, 0, 0),       // event/reactions
};

template <class List>
void AddScriptNames(NxNameConflictCheck& check, const List& commands, const char* kindText) {
    for (size_t i = 0; i < commands.GetCount(); ++i) {
        const NxInstructionDefinition* command = commands.GetAt(i);
        const NxLumenString& scriptName = command->GetScriptName();
        if (scriptName.size() <= 1)
            continue;
        check.AddName(scriptName, command->GetOrigin() == NxInstructionDefinition::FromSubroutineFile
                                      ? NxLumenString("Subroutine")
                                      : NxLumenString(kindText));
    }
}

} // namespace

bool NxNameConflictCheck::Check(int scopeKind, int scopeId) {
    for (const NxTypeMask& mask : kCheckedKinds)
        AddItemsOfKind(mask, scopeKind, scopeId);
    for (std::string_view word : kReservedScriptWords)
        AddName(NxLumenString(word), "VelkScript reserved word");
    if (const NxAppDefinitions* app = NxGetAppDefinitions()) {
        const NxDefinitionLists& lists = app->GetDefinitionLists();
        AddScriptNames(*this, lists.m_Actions, "Action instruction");
        for (size_t i = 0; i < lists.m_Conditions.GetCount(); ++i) {
            const NxLumenString& scriptName = lists.m_Conditions.GetAt(i)->GetScriptName();
            if (scriptName.size() > 1)
                AddName(scriptName, "Condition instruction");
        }
    }
    return !m_bConflictsFound;
}

void NxNameConflictCheck::AddItemsOfKind(const NxTypeMask& mask, int scopeKind, int scopeId) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return;
    app->GetDataDude().VisitItems(mask, scopeKind, scopeId, [this](NxLumenItem& item) {
        AddName(item.GetName(), GetTypeName(item.GetTypeMask(), 1));
        return true;
    });
}

void NxNameConflictCheck::List(const Entry& entry) {
    m_strReport += "      " + entry.name + "   (" + entry.kindText + ")\n";
}

void NxNameConflictCheck::AddName(const NxLumenString& name, const NxLumenString& kindText) {
    const auto [first, isNew] = m_FirstEntryByName.try_emplace(NxToLowerAscii(name), Entry{name, kindText});
    if (isNew)
        return;
    Entry& earlier = first->second;
    if (!earlier.listed) {
        List(earlier);
        earlier.listed = true;
    }
    List(Entry{name, kindText});
    m_bConflictsFound = true;
}

NxLumenString NxNameConflictCheck::GetReport() const {
    return "The following items have conflicting names.\n\n" + m_strReport +
           "\nThese conflicts must be corrected before compiling can continue.\n";
}
