#pragma once
// What the live-value reads and writes share: the form a command takes for an item's scope,
// the status lists of the forms and the number by which commands address a parameter.

#include "debugger/engine/NxDebugDude.h"

namespace NxValueForms {

enum class ScopeForm {
    // A subroutine item without a chart to read it in: nothing is sent.
    unresolved,
    strategy,
    parameter,
    local
};

// The statuses a form expects without a box (a write's parameter form expects fewer).
const NxStatusList* StatusListOf(ScopeForm form, bool write);

// Resolves the scope into the scope block and answers the form of the command.
ScopeForm ResolveForm(NxDebugDude& dude, int isParameter, int scopeId, const NxFileName& subroutinePath,
                      NxLumenString* chart, int32_t* chartId, int32_t* isStrategyItem);

// ResolveForm into a record's scope block. The block may stand at any byte of a packed record,
// so it is resolved into locals and stored by member.
template <class Record>
ScopeForm ResolveFormInto(NxDebugDude& dude, int isParameter, int scopeId, const NxFileName& subroutinePath,
                          NxLumenString* chart, Record* record) {
    int32_t chartId = -1;
    int32_t isStrategyItem = 1;
    const ScopeForm form =
        ResolveForm(dude, isParameter, scopeId, subroutinePath, chart, &chartId, &isStrategyItem);
    record->chartId = chartId;
    record->isStrategyItem = isStrategyItem;
    return form;
}

// Commands address the first parameter as -3, the second as -4.
inline int ParameterNumber(int parameterIndex) {
    return -parameterIndex - 3;
}

} // namespace NxValueForms
