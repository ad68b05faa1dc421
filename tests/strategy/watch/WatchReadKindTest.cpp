// Which read a watch row's kind asks the engine for: one row per read kind, and the masks where
// two kinds meet (the first that applies wins) or none applies.

#include "core/NxTypeMaskWords.h"
#include "strategy/watch/NxWatchItem.h"

#include <gtest/gtest.h>

namespace {

namespace words = NxTypeMaskWords;
using Kind = NxWatchReadKind;

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores, as GoogleTest requires.
struct ReadKindCase {
    const char* name;
    NxTypeMask mask;
    Kind kind;
};

// Fills only the fourth word of the mask. The kind constants are plain bits that do not say which
// word they belong to, so one passed to the wrong helper would test a different mask.
NxTypeMask Variable(uint32_t kinds) {
    return NxTypeMask(0, 0, 0, kinds, 0);
}
// Fills only the second word, which analog points, PID loops, event/reactions, charts and serial
// channels share.
NxTypeMask AnalogLoopOrChart(uint32_t kinds) {
    return NxTypeMask(0, kinds, 0, 0, 0);
}

// The rows with two kinds pin the order of the checks. A pointer wins over the integer it is
// combined with, and digital points win over analog ones. A pointer table comes after the variable
// kinds, so with a float it reads as the float. Alone it reads as a table element, but with the
// target marker and no target kind it gives kNone.
const ReadKindCase kReadKindCases[] = {
    {"pointer", Variable(words::kPointer), Kind::kPointer},
    {"pointerToAnInteger", Variable(words::kPointer | words::kInteger32Variable), Kind::kPointer},
    {"integer32", Variable(words::kInteger32Variable), Kind::kInteger32Variable},
    {"integer64", Variable(words::kInteger64Variable), Kind::kInteger64Variable},
    {"float", Variable(words::kFloatVariable), Kind::kFloatVariable},
    {"downTimer", Variable(words::kDownTimerVariable), Kind::kTimerVariable},
    {"upTimer", Variable(words::kUpTimerVariable), Kind::kTimerVariable},
    {"string", Variable(words::kStringVariable), Kind::kStringVariable},
    {"communicationHandle", Variable(words::kCommunicationHandle), Kind::kCommunicationHandle},
    {"digitalInput", NxTypeMask(words::kSimpleDigitalInput, 0, 0, 0, 0), Kind::kDigitalPoint},
    {"digitalCounter", NxTypeMask(words::kCounter, 0, 0, 0, 0), Kind::kDigitalPoint},
    {"pointGroup", NxTypeMask(words::kDigitalPoints, words::kAnalogInputOrOutput, 0, 0, 0),
     Kind::kDigitalPoint},
    {"analogOutput", AnalogLoopOrChart(words::kAnalogOutput), Kind::kAnalogPoint},
    {"pidLoop", AnalogLoopOrChart(words::kPidLoop), Kind::kPidLoop},
    {"olderPidLoop", AnalogLoopOrChart(words::kLegacyPidLoop), Kind::kOlderPidLoop},
    {"eventReaction", AnalogLoopOrChart(words::kSerialEventReaction), Kind::kEventReaction},
    {"integer32TableElement", Variable(words::kInteger32Table), Kind::kInteger32TableElement},
    {"integer64TableElement", Variable(words::kInteger64Table), Kind::kInteger64TableElement},
    {"floatTableElement", Variable(words::kFloatTable), Kind::kFloatTableElement},
    {"stringTableElement", Variable(words::kStringTable), Kind::kStringTableElement},
    {"chart", AnalogLoopOrChart(words::kChart), Kind::kChartStatus},
    {"pointerTable", Variable(words::kPointerTable), Kind::kPointerTableElement},
    // An element pointing to an item is read as that item.
    {"elementPointingToAFloat", Variable(words::kPointerTable | words::kFloatVariable), Kind::kFloatVariable},
    {"emptyElement", Variable(words::kPointerTable | words::kPointerTargetMarker), Kind::kNone},
    {"timerTable", Variable(words::kTimerTable), Kind::kNone},
    {"ioUnit", NxTypeMask(0, 0, words::kAnalogUnit, 0, 0), Kind::kNone},
    {"serialChannel", AnalogLoopOrChart(words::kSerialChannel), Kind::kNone},
    {"empty", NxTypeMask(), Kind::kNone},
};

class WatchReadKind : public testing::TestWithParam<ReadKindCase> {};

// Runs once for each row of the table, so one wrong kind does not hide the others. Rows expecting
// kNone check that a mask without a read is not matched by accident.
TEST_P(WatchReadKind, FollowsTheRowsKind) {
    EXPECT_EQ(NxWatchKinds::ReadKindOf(GetParam().mask), GetParam().kind);
}

// The function at the end replaces the default numeric suffix with the row's name, so a failure
// reads like Masks/WatchReadKind.FollowsTheRowsKind/pidLoop. A new row in the table becomes a test
// without further changes.
INSTANTIATE_TEST_SUITE_P(Masks, WatchReadKind, testing::ValuesIn(kReadKindCases),
                         [](const testing::TestParamInfo<ReadKindCase>& info) { return info.param.name; });

} // namespace
