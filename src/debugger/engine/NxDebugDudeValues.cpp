// The live-value reads: one command per item kind in the strategy, parameter and local forms,
// the two-step reads of subroutine parameter tables, and the scope resolution that finds the
// chart in whose call a subroutine item lives.

#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxDebugDudeValueForms.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxFlowchartDocumentSeam.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"

#include <algorithm>
#include <cstring>

using namespace NxValueForms;

namespace {

// The three forms of a read: the strategy form takes the name, the parameter form the
// parameter number and the chart, the local form the chart and the name. Null: no such form.
struct Commands {
    // Printf format whose single %s takes the item name. Build passes this one on without a null
    // test, so each Commands constant has to supply it.
    const char* strategy;
    // Takes the parameter number first and the chart name second; the item name plays no part.
    // Null makes Build return an empty command.
    const char* parameter;
    // Takes the chart name first and the item name second. Both are %s, so swapping them would
    // compile and address the wrong item.
    const char* local;
};

// With the name Level, the chart Main and parameter index 0, the three forms become "^Level @@
// F.", "PAUSE -3 0 &Main LOCAL.PARAM @@ F. CONTINUE" and "PAUSE 0 &Main LOCAL ^Level @@ F.
// CONTINUE". The chart forms carry their own PAUSE and CONTINUE, so a single transaction holds and
// releases the task.
constexpr Commands kFloatVariable{"^%s @@ F.", "PAUSE %d 0 &%s LOCAL.PARAM @@ F. CONTINUE",
                                  "PAUSE 0 &%s LOCAL ^%s @@ F. CONTINUE"};
constexpr Commands kIntegerVariable{"^%s @@ .", "PAUSE %d 0 &%s LOCAL.PARAM @@ . CONTINUE",
                                    "PAUSE 0 &%s LOCAL ^%s @@ . CONTINUE"};
constexpr Commands kInteger64Variable{"^%s @@ D.", "PAUSE %d 0 &%s LOCAL.PARAM @@ D. CONTINUE",
                                      "PAUSE 0 &%s LOCAL ^%s @@ D. CONTINUE"};
// There is no parameter form here, so for a parameter Build answers an empty command and ReadText
// reports an empty reply without sending anything.
constexpr Commands kPointerTarget{"WhatsThePoint PTR_%s", nullptr,
                                  "PAUSE 0 &%s WhatsTheLOCALPoint PTR_%s CONTINUE"};
constexpr Commands kStringVariable{"*%s PRINT$", "PAUSE %d 0 &%s LOCAL.PARAM PRINT$ CONTINUE",
                                   "PAUSE 0 &%s LOCAL *%s PRINT$ CONTINUE"};
constexpr Commands kHandle{"*%s COMVAR@P", "PAUSE %d 0 &%s LOCAL.PARAM COMVAR@P CONTINUE",
                           "PAUSE 0 &%s LOCAL *%s COMVAR@P CONTINUE"};
constexpr Commands kPoint{"~%s POINT@P", "PAUSE %d 0 &%s LOCAL.PARAM POINT@P CONTINUE",
                          "PAUSE 0 &%s LOCAL ~%s POINT@P CONTINUE"};
constexpr Commands kPointExtended{"~%s 1 XPOINT@P", "PAUSE %d 0 &%s LOCAL.PARAM 1 XPOINT@P CONTINUE",
                                  "PAUSE 0 &%s LOCAL ~%s 1 XPOINT@P CONTINUE"};

// The command of the form; empty when the form has none.
NxLumenString Build(const Commands& commands, ScopeForm form, const NxLumenString& name, int parameterIndex,
                    const NxLumenString& chart) {
    // The argument order of each NxFormat call has to match the placeholders of the Commands
    // formats. Nothing checks the two against each other.
    switch (form) {
    case ScopeForm::strategy:
        return NxFormat(commands.strategy, name.c_str());
    case ScopeForm::parameter:
        return commands.parameter
                   ? NxFormat(commands.parameter, ParameterNumber(parameterIndex), chart.c_str())
                   : NxLumenString();
    case ScopeForm::local:
        return commands.local ? NxFormat(commands.local, chart.c_str(), name.c_str()) : NxLumenString();
    // An unresolved scope falls through to the empty command. The readers here return before
    // calling Build in that case, so this only completes the switch.
    case ScopeForm::unresolved:
        break;
    }
    return {};
}

// RunTransaction widens a 16-bit status to 32 bits; it is narrowed again here so that just those
// 16 bits decide. The result becomes the 1 or 0 that the reads return.
bool Succeeded(int32_t status) {
    return static_cast<int16_t>(status) == 0;
}

} // namespace

namespace NxValueForms {

// The lists are function statics, so the returned pointer stays valid while a transaction holds it
// as its filter. A listed status still fails the read; being listed just spares the user the error
// box.
const NxStatusList* StatusListOf(ScopeForm form, bool write) {
    static const NxStatusList parameterReads{-12, -72, -28, -69};
    // Unlike the read list this one lacks -69, so a parameter write answered with -69 goes on to
    // the error box.
    static const NxStatusList parameterWrites{-12, -72, -28};
    static const NxStatusList locals{-29, -28};
    // An empty list accepts no status, yet it is not the same as passing no filter: RunTransaction
    // sends again after the user's Retry only when the filter pointer is null.
    static const NxStatusList strategy{};
    switch (form) {
    case ScopeForm::parameter:
        return write ? &parameterWrites : &parameterReads;
    case ScopeForm::local:
        return &locals;
    // Covers the strategy form and also unresolved, for which the reads never send a command.
    default:
        return &strategy;
    }
}

// Turns the two outputs of ResolveSubroutineScope into one form. Both chartId and isStrategyItem
// are read back here and must not be null, while chart may be.
ScopeForm ResolveForm(NxDebugDude& dude, int isParameter, int scopeId, const NxFileName& subroutinePath,
                      NxLumenString* chart, int32_t* chartId, int32_t* isStrategyItem) {
    dude.ResolveSubroutineScope(isParameter, scopeId, subroutinePath, chart, chartId, isStrategyItem);
    // A chart id of -1 has two meanings, told apart by the flag: a strategy item needs no chart,
    // whereas a subroutine item without one cannot be addressed.
    if (*chartId == -1)
        return *isStrategyItem ? ScopeForm::strategy : ScopeForm::unresolved;
    // Once a chart is found, isParameter alone decides between addressing by parameter number and
    // addressing by name.
    return isParameter ? ScopeForm::parameter : ScopeForm::local;
}

} // namespace NxValueForms

// Has three outcomes: strategy item (flag 1, id -1), subroutine item with its chart (flag 0, the
// chart's id and name), and subroutine item without a chart (flag 0, id -1). The last is stored
// before the lookups begin, so each early return below leaves it in place. chartName is written
// only when a chart is found.
void NxDebugDude::ResolveSubroutineScope(int /*isParameter*/, int scopeId, const NxFileName& subroutinePath,
                                         NxLumenString* chartName, int32_t* chartId,
                                         int32_t* isStrategyItem) {
    // Scope ids from -1 upwards belong to the strategy and those below to subroutines: -1 and 7
    // take this branch, -2 goes on to the chart lookup.
    if (scopeId >= -1) {
        *isStrategyItem = 1;
        *chartId = -1;
        return;
    }
    *isStrategyItem = 0;
    *chartId = -1;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return;
    // One subroutine can be called from several charts, so its path does not tell which call to
    // read. The chart comes from the last active subroutine document, and that document has to be
    // the one the item belongs to.
    NxFlowchartDocumentSeam* owner = app->FindSubroutineDocByPath(subroutinePath);
    NxFlowchartDocumentSeam* focused = app->GetLastActiveSubroutineDoc();
    // Compares paths rather than pointers. Without this test an item would be read in the chart
    // chosen for a different subroutine.
    if (!owner || !focused || owner->GetPathName() != focused->GetPathName())
        return;
    // The lookup hands the item over to this unique_ptr, which destroys it on return, so its id
    // and name are taken out before then.
    std::unique_ptr<NxLumenItem> chart;
    app->GetDataDude().FindItemById(chart, focused->GetDebugChartId(),
                                    NxTypeMask(0, NxTypeMaskWords::kChart, 0, 0, 0), NxScopeStrategy, -1);
    // No chart with that id leaves the scope unresolved, and the reads then send nothing.
    if (!chart)
        return;
    *chartId = chart->GetId();
    if (chartName)
        *chartName = chart->GetName();
}

// ---- Text reads ----

namespace {

// Shared path of the single-value text reads: resolve the scope into the record, build the command
// for that form, send it and leave the answer in record->reply. A result of 1 also covers the
// cases where nothing was sent, so it does not prove that a fresh value arrived.
int32_t ReadText(NxDebugDude& dude, const Commands& commands, const NxLumenString& name,
                 NxTextValueRecord* record, int isParameter, int parameterIndex, int scopeId,
                 const NxFileName& path, int connection) {
    NxLumenString chart;
    const ScopeForm form = ResolveFormInto(dude, isParameter, scopeId, path, &chart, record);
    // Nothing is sent and the reply keeps what it held; the scope block, already stored with chart
    // id -1 and flag 0, is what tells the caller that no chart was found.
    if (form == ScopeForm::unresolved)
        return 1;
    const NxLumenString command = Build(commands, form, name, parameterIndex, chart);
    // Reached when the item kind has no command in this form, as with a pointer target passed as a
    // parameter. The old reply is cleared so that it cannot pass for the current value.
    if (command.empty()) {
        record->reply.clear();
        return 1;
    }
    // The reply goes straight into the record. When the transaction fails, RunTransaction clears
    // it, so no earlier value survives a failed read.
    return Succeeded(dude.Transact(command, record->reply, 1025, connection, StatusListOf(form, false)));
}

} // namespace

int32_t NxDebugDude::ReadFloatVariable(NxLumenString name, NxTextValueRecord* record, int isParameter,
                                       int parameterIndex, int scopeId, NxFileName subroutinePath,
                                       int connection) {
    return ReadText(*this, kFloatVariable, name, record, isParameter, parameterIndex, scopeId, subroutinePath,
                    connection);
}

int32_t NxDebugDude::ReadFloatVariableFixed(NxLumenString name, NxTextValueRecord* record, int isParameter,
                                            int parameterIndex, int scopeId, NxFileName subroutinePath,
                                            int connection) {
    // Formatting waits for success because a failed read leaves an empty reply, which is no number
    // to format.
    if (!ReadText(*this, kFloatVariable, name, record, isParameter, parameterIndex, scopeId, subroutinePath,
                  connection))
        return 0;
    record->reply.FormatFixed3();
    return 1;
}

int32_t NxDebugDude::ReadIntegerVariable(NxLumenString name, NxTextValueRecord* record, int isParameter,
                                         int parameterIndex, int scopeId, NxFileName subroutinePath,
                                         int connection) {
    return ReadText(*this, kIntegerVariable, name, record, isParameter, parameterIndex, scopeId,
                    subroutinePath, connection);
}

int32_t NxDebugDude::ReadInteger64Variable(NxLumenString name, NxTextValueRecord* record, int isParameter,
                                           int parameterIndex, int scopeId, NxFileName subroutinePath,
                                           int connection) {
    return ReadText(*this, kInteger64Variable, name, record, isParameter, parameterIndex, scopeId,
                    subroutinePath, connection);
}

// For a parameter this returns 1 with an empty reply, because kPointerTarget has no parameter
// form.
int32_t NxDebugDude::ReadPointerTarget(NxLumenString name, NxTextValueRecord* record, int isParameter,
                                       int parameterIndex, int scopeId, NxFileName subroutinePath,
                                       int connection) {
    return ReadText(*this, kPointerTarget, name, record, isParameter, parameterIndex, scopeId, subroutinePath,
                    connection);
}

// Takes no scope and addresses the table by name alone: index 5 of Temps is sent as "5 }Temps
// TABLE@ F.". It passes no filter, so a failure status is not accepted silently through a list,
// and Retry in the error box sends the command again.
int32_t NxDebugDude::ReadFloatTableElement(NxLumenString name, NxLumenString* reply, int index,
                                           int connection) {
    return Succeeded(Transact(NxFormat("%ld }%s TABLE@ F.", static_cast<long>(index), name.c_str()), *reply,
                              1025, connection));
}

// Same command as the float element read, except that the closing "." prints the element as an
// integer.
int32_t NxDebugDude::ReadIntegerTableElement(NxLumenString name, NxLumenString* reply, int index,
                                             int connection) {
    return Succeeded(Transact(NxFormat("%ld }%s TABLE@ .", static_cast<long>(index), name.c_str()), *reply,
                              1025, connection));
}

// Closes with "D." for 64-bit elements; the index still travels as a plain %ld.
int32_t NxDebugDude::ReadInteger64TableElement(NxLumenString name, NxLumenString* reply, int index,
                                               int connection) {
    return Succeeded(Transact(NxFormat("%ld }%s TABLE@ D.", static_cast<long>(index), name.c_str()), *reply,
                              1025, connection));
}

// ---- Two-step parameter reads ----

namespace {

// Sends the size query of a parameter table (it pauses the task); when it fails, lets the task
// run on with a lone "CONTINUE" and answers false.
bool QueryParameterTable(NxDebugDude& dude, const char* format, int parameterIndex,
                         const NxLumenString& chart, NxLumenString& reply, int connection) {
    // The format must take the parameter number and then the chart name, in that order.
    const NxLumenString query = NxFormat(format, ParameterNumber(parameterIndex), chart.c_str());
    // On success the task may still be paused. Whether it is depends on the format:
    // kTableSizeQuery leaves the release to the caller's next command, while kParameterObjectQuery
    // contains its own CONTINUE.
    if (Succeeded(dude.Transact(query, reply, 1025, connection, StatusListOf(ScopeForm::parameter, false))))
        return true;
    NxLumenString ignored;
    // The outcome does not alter the false returned below. No filter is passed, so a failure here
    // can bring up an error box of its own.
    dude.Transact("CONTINUE", ignored, 1025, connection);
    return false;
}

// Pauses without a CONTINUE, so the table cannot change between learning its size and reading it.
// The second command therefore starts without PAUSE and ends with CONTINUE; a return added between
// the two steps would leave the task paused.
constexpr const char* kTableSizeQuery = "PAUSE %d 0 &%s LOCAL.PARAM TableSize@ . ";
// Complete in one step: it pauses, prints the name and continues, so no second command follows.
constexpr const char* kParameterObjectQuery = "PAUSE %d 0 &%s LOCAL.PARAM Obj>Name .NAME CONTINUE";

// The value starts at 0, so a reply from which no number is scanned counts as a size of 0.
int32_t DecimalOf(const NxLumenString& text) {
    long value = 0;
    NxScan(text.c_str(), "%ld", &value);
    return static_cast<int32_t>(value);
}

// Reads a run of table values in binary for both record types; the element size comes from the
// record's own values array. firstIndex and count are in-out: when a parameter's table turns out
// to have a new size, they are changed to the range actually requested, and the caller has to use
// them to place the values.
template <class Record>
int32_t ReadRange(NxDebugDude& dude, const NxLumenString& name, Record* record, int32_t* firstIndex,
                  int32_t* count, int isParameter, int parameterIndex, int scopeId, const NxFileName& path,
                  int connection) {
    constexpr int valueSize = sizeof(record->values[0]);
    // For 50 values this is 200 bytes at 4 bytes each and 400 at 8, well below the 3500-byte limit
    // of a transaction.
    constexpr int capacity = valueSize * kRangeValueCount;
    NxLumenString chart;
    const ScopeForm form = ResolveFormInto(dude, isParameter, scopeId, path, &chart, record);
    if (form == ScopeForm::unresolved)
        return 1;
    NxLumenString command;
    if (form == ScopeForm::parameter) {
        NxLumenString reply;
        // A failed query has already released the task, so returning here is enough.
        if (!QueryParameterTable(dude, kTableSizeQuery, parameterIndex, chart, reply, connection))
            return 0;
        const int32_t size = DecimalOf(reply);
        // A different size means that another table is being passed, or that the record has not
        // seen one yet, so the old position no longer applies. With an unchanged size the caller's
        // range is kept.
        if (size != record->tableSize) {
            // Remembered for the next read's comparison. The count is then cut to fit: -1 stands
            // for 50, so a size of 20 gives 20 and a size of 80 gives 50, while a count of 10
            // stays 10 in both.
            record->tableSize = size;
            *firstIndex = 0;
            *count = std::min(*count == -1 ? kRangeValueCount : *count, size);
        }
        // The last index goes before the first. Starting at 0 with 50 values of the first
        // parameter in chart Main this is "49 0 -3 0 &Main LOCAL.PARAM TRange. CONTINUE", whose
        // CONTINUE ends the pause begun by the size query.
        command = NxFormat("%d %d %d 0 &%s LOCAL.PARAM TRange. CONTINUE", *firstIndex + *count - 1,
                           *firstIndex, ParameterNumber(parameterIndex), chart.c_str());
    } else if (form == ScopeForm::strategy) {
        // The last index is inclusive: 5 values of Temps from index 10 are requested as "14 10
        // }Temps TRange.".
        command = NxFormat("%d %d }%s TRange.", *firstIndex + *count - 1, *firstIndex, name.c_str());
    } else {
        // The size is not queried in this form, so a single command carries both PAUSE and
        // CONTINUE.
        command = NxFormat("PAUSE %d %d 0 &%s LOCAL }%s TRange. CONTINUE", *firstIndex + *count - 1,
                           *firstIndex, chart.c_str(), name.c_str());
    }
    // Received into a local buffer because a failed transaction zeroes its whole destination; the
    // record thus keeps its earlier values when the read fails.
    uint8_t reply[capacity] = {};
    int length = 0;
    if (!Succeeded(dude.TransactBinaryReply(command, reply, capacity, &length, connection,
                                            StatusListOf(form, false))))
        return 0;
    // The record holds 50 values whatever count the caller asked for. Only the values that came
    // are copied: a reply shorter than asked fails the read, and the values it lacks keep what
    // the record held.
    const int values = std::clamp(*count, 0, kRangeValueCount);
    // The integer division drops a value that came only in part: 10 bytes of 4-byte values count
    // as 2.
    const int came = std::clamp(length / valueSize, 0, values);
    if (came > 0)
        std::memcpy(record->values, reply, static_cast<size_t>(came * valueSize));
    return came == values ? 1 : 0;
}

} // namespace

// Both range reads share ReadRange and differ only in the record type, which sets the width of a
// value.
int32_t NxDebugDude::ReadTableRange(NxLumenString name, NxRangeRecord4* record, int32_t* firstIndex,
                                    int32_t* count, int isParameter, int parameterIndex, int scopeId,
                                    NxFileName subroutinePath, int connection) {
    return ReadRange(*this, name, record, firstIndex, count, isParameter, parameterIndex, scopeId,
                     subroutinePath, connection);
}

int32_t NxDebugDude::ReadInteger64TableRange(NxLumenString name, NxRangeRecord8* record, int32_t* firstIndex,
                                             int32_t* count, int isParameter, int parameterIndex, int scopeId,
                                             NxFileName subroutinePath, int connection) {
    return ReadRange(*this, name, record, firstIndex, count, isParameter, parameterIndex, scopeId,
                     subroutinePath, connection);
}

// ---- Strings ----

namespace {

// Receives a string reply into the text area and terminates it inside the area: a reply that
// fills all 1025 bytes keeps 1024 of them.
int32_t ReceiveString(NxDebugDude& dude, const NxLumenString& command, char* text, uint32_t* length,
                      ScopeForm form, int connection) {
    int received = 0;
    // The text area must hold all kStringTextSize bytes whatever the string's length, because a
    // failed transaction fills the full capacity with zeros. That also leaves an empty string
    // after a failure.
    const int32_t status = dude.TransactBinaryReply(command, text, kStringTextSize, &received, connection,
                                                    StatusListOf(form, false));
    if (!Succeeded(status)) {
        *length = 0;
        return 0;
    }
    const int kept = std::clamp(received, 0, kStringTextSize - 1);
    text[kept] = '\0';
    *length = static_cast<uint32_t>(kept);
    return 1;
}

} // namespace

// The length is reported twice: *length is set on every path, record->length only after a
// completed read.
int32_t NxDebugDude::ReadStringVariable(NxLumenString name, NxStringValueRecord* record, uint32_t* length,
                                        int isParameter, int parameterIndex, int scopeId,
                                        NxFileName subroutinePath, int connection) {
    NxLumenString chart;
    const ScopeForm form = ResolveFormInto(*this, isParameter, scopeId, subroutinePath, &chart, record);
    if (form == ScopeForm::unresolved) {
        *length = 0;
        // With nothing sent, an empty text is reported as success, so an earlier string is not
        // shown for an item that has no chart.
        record->text[0] = '\0';
        return 1;
    }
    const int32_t done = ReceiveString(*this, Build(kStringVariable, form, name, parameterIndex, chart),
                                       record->text, length, form, connection);
    if (done)
        record->length = static_cast<int32_t>(*length);
    return done;
}

// A parameter's table is read in two steps, as in ReadRange, but its string width is checked along
// with its size. *index is in-out and goes back to 0 when either has changed.
int32_t NxDebugDude::ReadStringTableElement(NxLumenString name, NxStringTableRecord* record, uint32_t* length,
                                            int32_t* index, int isParameter, int parameterIndex, int scopeId,
                                            NxFileName subroutinePath, int connection) {
    NxLumenString chart;
    const ScopeForm form = ResolveFormInto(*this, isParameter, scopeId, subroutinePath, &chart, record);
    if (form == ScopeForm::unresolved) {
        *length = 0;
        record->text[0] = '\0';
        return 1;
    }
    NxLumenString command;
    if (form == ScopeForm::parameter) {
        NxLumenString reply;
        // DUP keeps the table's address for the second lookup, and SWAP brings it back on top of
        // the size. The pause stays in force until the CONTINUE of the element command.
        if (!QueryParameterTable(*this, "PAUSE %d 0 &%s LOCAL.PARAM DUP TableSize@ SWAP TableWidth@ . . ",
                                 parameterIndex, chart, reply, connection))
            return 0;
        int32_t width = 0;
        int32_t size = 0;
        // "." prints the top of the stack first, so the width comes before the size: "32 12 "
        // means 12 strings of width 32. Unless both numbers are read, both count as 0, so half a
        // reply is never stored.
        if (NxScan(reply.c_str(), "%d %d", &width, &size) != 2)
            width = size = 0;
        // Either difference is enough. A record holding size 10 and width 32 that gets "32 12 "
        // stores size 12 and starts again at index 0, since the old index may not exist in the new
        // table.
        if (size != record->tableSize || width != record->stringWidth) {
            record->tableSize = size;
            record->stringWidth = width;
            *index = 0;
        }
        // Has no PAUSE of its own because the query above already paused the task.
        command = NxFormat("%d %d 0 &%s LOCAL.PARAM $TABLE@ PRINT$ CONTINUE", *index,
                           ParameterNumber(parameterIndex), chart.c_str());
    } else if (form == ScopeForm::strategy) {
        command = NxFormat("%ld {%s $TABLE@ PRINT$", static_cast<long>(*index), name.c_str());
    } else {
        command = NxFormat("PAUSE %ld 0 &%s LOCAL {%s $TABLE@ PRINT$ CONTINUE", static_cast<long>(*index),
                           chart.c_str(), name.c_str());
    }
    return ReceiveString(*this, command, record->text, length, form, connection);
}

// Follows the two-step pattern for parameters and a single command for strategy tables; what comes
// back is the name of the object the element points to, not a value.
int32_t NxDebugDude::ReadPointerTableElement(NxLumenString name, NxPointerTableRecord* record, int32_t* index,
                                             int isParameter, int parameterIndex, int scopeId,
                                             NxFileName subroutinePath, int connection) {
    NxLumenString chart;
    const ScopeForm form = ResolveFormInto(*this, isParameter, scopeId, subroutinePath, &chart, record);
    if (form == ScopeForm::unresolved)
        return 1;
    NxLumenString command;
    if (form == ScopeForm::parameter) {
        NxLumenString reply;
        if (!QueryParameterTable(*this, kTableSizeQuery, parameterIndex, chart, reply, connection))
            return 0;
        const int32_t size = DecimalOf(reply);
        // The index is reset before the command is built, so the element requested lies at the
        // start of the new table rather than at a position taken from the old one.
        if (size != record->tableSize) {
            record->tableSize = size;
            *index = 0;
        }
        command = NxFormat("%d %d 0 &%s LOCAL.PARAM TABLE@ Obj>Name .NAME CONTINUE", *index,
                           ParameterNumber(parameterIndex), chart.c_str());
    } else if (form == ScopeForm::strategy) {
        command = NxFormat("%ld PTBL_%s TABLE@ Obj>Name .NAME", static_cast<long>(*index), name.c_str());
    } else {
        // There is no local form for pointer tables. The reply is emptied and success returned
        // without sending, the same outcome ReadText gives for a missing form.
        record->reply.clear();
        return 1;
    }
    return Succeeded(Transact(command, record->reply, 1025, connection, StatusListOf(form, false)));
}

// The position counts from 0, so position 0 is sent as -3. True with an empty name means that the
// parameter points to nothing; false means that the query failed.
bool NxDebugDude::ReadParameterObjectName(const NxLumenString& chartName, int position, NxLumenString& name,
                                          int connection) {
    // The query pauses the task; a failed one lets it run on (QueryParameterTable).
    if (!QueryParameterTable(*this, kParameterObjectQuery, position, chartName, name, connection)) {
        name.clear();
        return false;
    }
    // Trimming has to come first, or blanks around the printed name would defeat the comparison
    // with "(null)".
    name.Trim();
    // A null pointer passed for the parameter names no object.
    if (name == "(null)")
        name.clear();
    return true;
}

// ---- Blocks ----

int32_t NxDebugDude::ReadCommunicationHandle(NxLumenString name, NxHandleRecord* record, uint32_t* length,
                                             int isParameter, int parameterIndex, int scopeId,
                                             NxFileName subroutinePath, int connection) {
    NxLumenString chart;
    const ScopeForm form = ResolveFormInto(*this, isParameter, scopeId, subroutinePath, &chart, record);
    if (form == ScopeForm::unresolved) {
        *length = 0;
        record->reply[10] = 0;
        return 1;
    }
    // A failed transaction can still store a length here, so the caller's *length is taken from it
    // only on success and is 0 otherwise.
    int received = 0;
    const int32_t status =
        TransactBinaryReply(Build(kHandle, form, name, parameterIndex, chart), record->reply,
                            kHandleBlockSize, &received, connection, StatusListOf(form, false));
    *length = Succeeded(status) ? static_cast<uint32_t>(received) : 0;
    return Succeeded(status);
}

namespace {

// Shared by the plain and the extended point read, which differ in command and in markUnread. An
// unresolved scope returns 1 with the block untouched; otherwise success needs both a good status
// and the full kPointBlockSize bytes.
int32_t ReadPointBlock(NxDebugDude& dude, const Commands& commands, bool markUnread,
                       const NxLumenString& name, NxPointRecord* record, int isParameter, int parameterIndex,
                       int scopeId, const NxFileName& path, int connection) {
    NxLumenString chart;
    const ScopeForm form = ResolveFormInto(dude, isParameter, scopeId, path, &chart, record);
    if (form == ScopeForm::unresolved)
        return 1;
    int received = 0;
    const int32_t status =
        dude.TransactBinaryReply(Build(commands, form, name, parameterIndex, chart), record->block,
                                 kPointBlockSize, &received, connection, StatusListOf(form, false));
    // Has to follow the transaction, which writes the block itself and would overwrite the mark.
    // It is set whether or not the read succeeded.
    if (markUnread) {
        const int32_t unread = -1;
        // Writes -1 over bytes 31 to 34. The offset is not a multiple of 4, so the value is copied
        // bytewise instead of stored through an int32_t pointer.
        std::memcpy(record->block + 31, &unread, sizeof unread);
    }
    // A block cut short would show zeros for the fields that never came.
    return Succeeded(status) && received == kPointBlockSize;
}

} // namespace

int32_t NxDebugDude::ReadPoint(NxLumenString name, NxPointRecord* record, int isParameter, int parameterIndex,
                               int scopeId, NxFileName subroutinePath, int connection) {
    return ReadPointBlock(*this, kPoint, true, name, record, isParameter, parameterIndex, scopeId,
                          subroutinePath, connection);
}

// Passes false for markUnread, so bytes 31 to 34 stay as the extended command delivered them.
int32_t NxDebugDude::ReadPointExtended(NxLumenString name, NxPointRecord* record, int isParameter,
                                       int parameterIndex, int scopeId, NxFileName subroutinePath,
                                       int connection) {
    return ReadPointBlock(*this, kPointExtended, false, name, record, isParameter, parameterIndex, scopeId,
                          subroutinePath, connection);
}

// The destination must hold capacity bytes, since a failure zeroes that many. At most 3500 bytes
// are delivered, however large the capacity.
int32_t NxDebugDude::ReadPidLoop(NxLumenString name, uint8_t* destination, int capacity, uint32_t* length,
                                 int isParameter, int connection) {
    // For a loop named Heat this is "Heat PID@" as a parameter and "|Heat PID@P" otherwise.
    const NxLumenString command = NxFormat(isParameter ? "%s PID@" : "|%s PID@P", name.c_str());
    int received = 0;
    const bool done = Succeeded(TransactBinaryReply(command, destination, capacity, &received, connection));
    *length = done ? static_cast<uint32_t>(received) : 0;
    return done;
}

// The destination must hold 395 bytes. The received length is not passed on, so the result speaks
// for the status alone.
int32_t NxDebugDude::ReadUnitPidLoop(NxLumenString name, uint8_t* destination, int connection) {
    int received = 0;
    // The doubled percent sign yields a single one: Heat gives "%Heat BOARD.PID@P".
    return Succeeded(TransactBinaryReply(NxFormat("%%%s BOARD.PID@P", name.c_str()), destination, 395,
                                         &received, connection));
}

int32_t NxDebugDude::ReadEventReaction(NxLumenString name, uint8_t* destination, int capacity,
                                       uint32_t* length, int isParameter, int connection) {
    *length = 0;
    // An event/reaction passed as a parameter has no read command.
    if (isParameter)
        return 0;
    int received = 0;
    // For the name Alarm the command is "%~Alarm E/R@P".
    const bool done = Succeeded(TransactBinaryReply(NxFormat("%%~%s E/R@P", name.c_str()), destination,
                                                    capacity, &received, connection));
    *length = done ? static_cast<uint32_t>(received) : 0;
    return done;
}
