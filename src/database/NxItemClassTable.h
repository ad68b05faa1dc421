#pragma once
// The item classes the strategy database builds by itself: from a tag-database record
// (NxDataDude::AllocateItem) and new by kind (NxDataDude::CreateItem). The classes live in the
// folders above the database; each is registered once, with its two construction functions,
// by the strategy folder (strategy/NxStrategyItemClasses.cpp).

#include "core/NxLumenItem.h"
#include "core/NxTypeMask.h"

#include <cstdint>
#include <memory>
#include <span>

enum class NxItemClass : int {
    pointerVariable,
    integerVariable,
    integer64Variable,
    floatVariable,
    timerVariable,
    stringVariable,
    streamVariable,
    integerTable,
    integer64Table,
    floatTable,
    stringTable,
    pointerTable,
    digitalIoUnit,
    analogIoUnit,
    digitalAnalogIoUnit,
    digitalPoint,
    analogPoint,
    pidLoop,
    eventReaction,
    eventReactionGroup,
    chart,
    serialChannel,
    count
};

// The arguments a new item of a class is constructed with (NxDataDude::CreateItem): the kind
// asked for, the is-global flag, the variable scope code (variables and tables) and, for I/O
// units, whether event/reactions are allowed.
struct NxItemConstruction {
    NxTypeMask kind;
    int isGlobal = 1;
    int scope = 0;
    int eventReactionsAllowed = 1;
};

class NxItemClassTable {
public:
    // The item of the class built from a record; raises std::out_of_range (or
    // NxRecordException) for a record the class cannot read.
    using FromRecordFunction = std::unique_ptr<NxLumenItem> (*)(std::span<const uint8_t> record);
    using CreateFunction = std::unique_ptr<NxLumenItem> (*)(const NxItemConstruction& construction);

    struct Registration {
        Registration(NxItemClass itemClass, FromRecordFunction fromRecord, CreateFunction create);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        NxItemClass m_Class;
    };

    // Null when the class is not registered.
    static FromRecordFunction FromRecord(NxItemClass itemClass);
    static CreateFunction Create(NxItemClass itemClass);
};
