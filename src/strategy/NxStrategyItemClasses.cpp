// The item classes the strategy database builds from tag-database records and new by kind
// (database/NxItemClassTable.h).

#include "charts/NxChart.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxItemClassTable.h"
#include "io/NxAnalogIoUnit.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "io/NxDigitalIoUnit.h"
#include "io/NxDigitalPoint.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Table.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxSerialChannel.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"
#include "platform/strings/NxStrings.h"

namespace {

using C = NxItemConstruction;

// Passed to NxStrings::Get when an up timer is built, so the text is looked up at that moment and
// not stored here.
constexpr int kStringUpTimer = 913;

// Each instantiation is a plain function with the same signature, which is what lets one table
// hold a builder for every class. T needs a constructor that takes the span. The span does not own
// its bytes, so the record has to stay alive for the whole call.
template <class T> std::unique_ptr<NxLumenItem> FromRecord(std::span<const uint8_t> record) {
    return std::make_unique<T>(record);
}

// The variables and tables: global, scope, initialisation kind 0, owning document -1.
template <class T> std::unique_ptr<NxLumenItem> NewTable(const C& c) {
    // The comparison turns the flag into a bool before make_unique forwards it, so any non-zero
    // value arrives as true.
    return std::make_unique<T>(c.isGlobal != 0, c.scope, 0, -1);
}

// Items constructed with the is-global flag alone.
template <class T> std::unique_ptr<NxLumenItem> NewGlobal(const C& c) {
    // The flag is forwarded as stored, without the comparison NewTable makes, so the constructor
    // of T sees its original type and value.
    return std::make_unique<T>(c.isGlobal);
}

// I/O units: port 0, address 0, watchdog off with a time-out of 0.5, enabled.
template <class T> std::unique_ptr<NxLumenItem> NewUnit(const C& c) {
    // make_unique deduces each argument's type from the expression, so the braced forms keep the
    // port 8 bits and the address 16 bits wide; a bare 0 would be forwarded as an int.
    return std::make_unique<T>(c.isGlobal, uint8_t{0}, uint16_t{0}, 0, 0.5f, 1, c.eventReactionsAllowed);
}

// The scalar variables take their initial value ahead of the arguments NewTable passes, which is
// why they need builders of their own.
std::unique_ptr<NxLumenItem> NewIntegerVariable(const C& c) {
    return std::make_unique<NxIntegerVariable>(0, c.isGlobal != 0, c.scope, 0, -1);
}
std::unique_ptr<NxLumenItem> NewInteger64Variable(const C& c) {
    return std::make_unique<NxInteger64Variable>(int64_t{0}, c.isGlobal != 0, c.scope, 0, -1);
}
std::unique_ptr<NxLumenItem> NewFloatVariable(const C& c) {
    return std::make_unique<NxFloatVariable>(0.0f, c.isGlobal != 0, c.scope, 0, -1);
}
// A down timer; with the up-timer bit in the kind it takes the up timer's type text.
std::unique_ptr<NxLumenItem> NewTimerVariable(const C& c) {
    // The timer's constructor takes no initialisation kind, so NewTable, which passes a 0 between
    // scope and owner, does not fit it.
    auto timer = std::make_unique<NxTimerVariable>(c.isGlobal != 0, c.scope, -1);
    // Up timers have no row of their own in kRows, so the direction is settled here. With the bit
    // clear the test gives 0 and the timer keeps the type text its constructor set.
    if (c.kind.GetWord(3) & NxTypeMaskWords::kUpTimerVariable)
        timer->SetTypeText(NxStrings::Get(kStringUpTimer));
    return timer;
}
std::unique_ptr<NxLumenItem> NewStringVariable(const C& c) {
    return std::make_unique<NxStringVariable>(NxVintraString(), uint16_t{1024}, c.isGlobal != 0, c.scope, 0,
                                              -1);
}
std::unique_ptr<NxLumenItem> NewPointerTable(const C& c) {
    // The first four arguments are particular to this class and the last four match NewTable. The
    // scope appears in both groups, so a change to one has to consider the other.
    return std::make_unique<NxPointerTable>(-1, c.scope, -1, NxTypeMask(), c.isGlobal != 0, c.scope, 0, -1);
}

using R = NxItemClassTable::Registration;
using K = NxItemClass;

// Each row pairs a class with its builder from a record and its builder for a new item. The
// pointer variable has no second builder, so a null check must come before any call through that
// column.
const R kRows[] = {
    {K::pointerVariable, &FromRecord<NxPointerVariable>, nullptr},
    {K::integerVariable, &FromRecord<NxIntegerVariable>, &NewIntegerVariable},
    {K::integer64Variable, &FromRecord<NxInteger64Variable>, &NewInteger64Variable},
    {K::floatVariable, &FromRecord<NxFloatVariable>, &NewFloatVariable},
    {K::timerVariable, &FromRecord<NxTimerVariable>, &NewTimerVariable},
    {K::stringVariable, &FromRecord<NxStringVariable>, &NewStringVariable},
    {K::streamVariable, &FromRecord<NxStreamVariable>, &NewTable<NxStreamVariable>},
    {K::integerTable, &FromRecord<NxIntegerTable>, &NewTable<NxIntegerTable>},
    {K::integer64Table, &FromRecord<NxInteger64Table>, &NewTable<NxInteger64Table>},
    {K::floatTable, &FromRecord<NxFloatTable>, &NewTable<NxFloatTable>},
    {K::stringTable, &FromRecord<NxStringTable>, &NewTable<NxStringTable>},
    {K::pointerTable, &FromRecord<NxPointerTable>, &NewPointerTable},
    {K::digitalIoUnit, &FromRecord<NxDigitalIoUnit>, &NewUnit<NxDigitalIoUnit>},
    {K::analogIoUnit, &FromRecord<NxAnalogIoUnit>, &NewUnit<NxAnalogIoUnit>},
    {K::digitalAnalogIoUnit, &FromRecord<NxDigitalAnalogIoUnit>, &NewUnit<NxDigitalAnalogIoUnit>},
    {K::digitalPoint, &FromRecord<NxDigitalPoint>, &NewGlobal<NxDigitalPoint>},
    {K::analogPoint, &FromRecord<NxAnalogPoint>, &NewGlobal<NxAnalogPoint>},
    {K::serialChannel, &FromRecord<NxSerialChannel>, &NewGlobal<NxSerialChannel>},
    {K::pidLoop, &FromRecord<NxPidLoop>, &NewGlobal<NxPidLoop>},
    {K::eventReaction, &FromRecord<NxEventReaction>, &NewGlobal<NxEventReaction>},
    {K::eventReactionGroup, &FromRecord<NxEventReactionGroup>, &NewGlobal<NxEventReactionGroup>},
    {K::chart, &FromRecord<NxChart>, &NewGlobal<NxChart>},
};

} // namespace
