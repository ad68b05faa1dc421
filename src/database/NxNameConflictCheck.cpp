/*
 * Gathers the names of a scope's items, the reserved words and the script names of the commands
 * into one set that ignores case, and writes report lines whenever a name comes a second time.
 * Every source ends in AddName, so the order in which Check collects decides which of two equal
 * names is listed first. Nothing is reset between calls: a second Check on the same object would
 * meet its own earlier names as conflicts, so each check needs a new object.
 */
#include "database/NxNameConflictCheck.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTypeMaskNames.h"
#include "language/NxReservedWords.h"
#include "platform/text/NxNoCase.h"

#include <algorithm>
#include <vector>

namespace words = NxTypeMaskWords;

namespace {

// The kinds whose names the controller sees, in the order they are collected.
const NxTypeMask kCheckedKinds[] = {
    NxTypeMask(0, words::kChart, 0, 0, 0),                          // charts
    NxTypeMask(0, 0, 0, words::kNumericVariables, 0),               // numeric variables and timers
    NxTypeMask(0, 0, 0, words::kStringVariable, 0),                 // string variables
    NxTypeMask(0, 0, 0, words::kPointer, 0),                        // pointer variables
    NxTypeMask(0, 0, 0, words::kNumericTables, 0),                  // numeric tables
    NxTypeMask(0, 0, 0, words::kPointerTable, 0),                   // pointer tables
    NxTypeMask(0, 0, 0, words::kStringTable, 0),                    // string tables
    NxTypeMask(0, 0, words::kAllUnitsLow, 0, words::kAllUnitsHigh), // I/O units
    NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0),            // analog points
    NxTypeMask(words::kDigitalPoints, 0, 0, 0, 0),                  // digital points
    NxTypeMask(0, words::kPidLoops, 0, 0, 0),                       // PID loops
    NxTypeMask(0, words::kEventReactions, 0, 0, 0),                 // event/reactions
};

template <class List>
void AddScriptNames(NxNameConflictCheck& check, const List& commands, const char* kindText) {
    // Commands with an empty or one-character script name take no part in the check. One that came
    // from a subroutine file is reported as "Subroutine", whatever kind text the caller passed.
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
    // Without the application's definitions the result covers only items and reserved words.
    if (const NxAppDefinitions* app = NxGetAppDefinitions()) {
        const NxDefinitionLists& lists = app->GetDefinitionLists();
        AddScriptNames(*this, lists.m_Actions, "Action instruction");
        // Conditions have their own loop because their kind text does not depend on where the
        // definition came from.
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
    // The items of one list are of few kinds: each kind's text is looked up once.
    std::vector<std::pair<NxTypeMask, NxLumenString>> kindTexts;
    // Room for the list's names at once: a strategy of many thousand names is not rehashed
    // again and again while they are added.
    int count = 0;
    // CountItems fills count by reference. It only sizes the set, and a negative count is raised
    // to 0 first, since the cast to size_t would turn -1 into a huge reservation.
    app->GetDataDude().CountItems(count, mask, scopeKind, scopeId, /*typeTest=*/0, /*scopeOnly=*/1);
    m_FirstEntries.reserve(m_FirstEntries.size() + static_cast<size_t>(std::max(count, 0)));
    app->GetDataDude().VisitItems(mask, scopeKind, scopeId, [&](NxLumenItem& item) {
        const NxTypeMask& kind = item.GetTypeMask();
        auto known = std::find_if(kindTexts.begin(), kindTexts.end(),
                                  [&kind](const auto& entry) { return entry.first == kind; });
        // The text follows the item's own mask, not the mask asked for, so items found under a
        // combined mask can carry different kind texts. emplace may move the vector's elements,
        // which is why known is taken anew from its result.
        if (known == kindTexts.end())
            known = kindTexts.emplace(kindTexts.end(), kind, GetTypeName(kind, 1));
        AddName(item.GetName(), known->second);
        return true;
    });
}

// Must agree with NameEquals: two names that differ only in case need the same hash, or the set
// would keep both and miss the conflict.
size_t NxNameConflictCheck::NameHash::operator()(const Entry& entry) const {
    return NxHashNoCase(entry.name);
}

bool NxNameConflictCheck::NameEquals::operator()(const Entry& a, const Entry& b) const {
    return NxEqualsNoCase(a.name, b.name);
}

void NxNameConflictCheck::List(const NxLumenString& name, const std::string& kindText) {
    m_strReport += "      " + name + "   (" + kindText + ")\n";
}

// For "Pump", "PUMP" and "pump" in turn, the first is only stored, the second lists "Pump" and
// "PUMP", and the third adds just "pump".
void NxNameConflictCheck::AddName(const NxLumenString& name, const NxLumenString& kindText) {
    auto kind = m_KindTexts.find(kindText);
    if (kind == m_KindTexts.end())
        kind = m_KindTexts.insert(kindText).first;
    // The entry keeps a pointer to the text inside m_KindTexts; elements of a std::set do not move
    // when others are inserted, so it stays valid. When an equal name is already there, insert
    // changes nothing and first is that earlier entry.
    const auto [first, isNew] = m_FirstEntries.insert(Entry{name, &*kind});
    if (isNew)
        return;
    if (!first->listed) {
        List(first->name, *first->kindText);
        // Elements of a set are const; listed can be written because it is mutable, and it plays
        // no part in the hash or the comparison.
        first->listed = true;
    }
    List(name, *kind);
    m_bConflictsFound = true;
}

// The heading and closing line come even when no conflict was found, so the result of Check, not
// this text, tells whether there is one.
NxLumenString NxNameConflictCheck::GetReport() const {
    return "The following items have conflicting names.\n\n" + m_strReport +
           "\nThese conflicts must be corrected before compiling can continue.\n";
}
