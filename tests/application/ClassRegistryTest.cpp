// Every persistent class of the program can be made again from the name an archive stores.

#include "platform/archive/NxRuntimeClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Only the lookup by name is tried; no object is made. The names are written out as text, so
// renaming a class in the code without its entry here fails the test.
TEST(ClassRegistry, ThePersistentClassesResolveByName) {
    const char* const names[] = {
        "NxActionBlock",
        "NxAction",
        "NxAnalogPoint",
        "NxAnalogIoUnit",
        "NxLumenBaseGraphic",
        "NxChart",
        "CChartDoc",
        "NxCheckpointBlock",
        "NxConditionBlock",
        "NxCondition",
        "NxConnection",
        "NxContinueBlock",
        "NxCopyPasteInformation",
        "NxFloatTable",
        "NxFloatVariable",
        "NxIntegerTable",
        "NxLumenItem",
        "NxIntegerVariable",
        "NxInteger64Table",
        "NxInteger64Variable",
        "NxLumenObject",
        "NxStringTable",
        "NxStringVariable",
        "NxLumenTable",
        "NxTimerVariable",
        "NxLumenVariable",
        "NxDigitalAnalogIoUnit",
        "NxLumenDefaults",
        "NxDigitalIoUnit",
        "NxDigitalPoint",
        "NxExternalDefInfo",
        "NxEventReactionGroup",
        "NxEventReaction",
        "NxExternalDefAction",
        "NxExternalDefCondition",
        "NxFlowchartDocument",
        "NxLumenGraphic",
        "NxGraphicText",
        "NxInstructionBlock",
        "NxInstruction",
        "NxIoPoint",
        "NxIoUnit",
        "NxVintraString",
        "NxVintraController",
        "NxNumericLiteral",
        "NxOperandDescription",
        "NxOperandSpecifier",
        "NxPageSetup",
        "NxPidLoop",
        "NxPointerTable",
        "NxPointerVariable",
        "NxPublicAccessRepresentation",
        "NxScriptBlock",
        "NxSerialChannel",
        "CStrategyDoc",
        "NxStreamVariable",
        "NxStringLiteral",
        "NxSubroutineAction",
        "CSubroutineDoc",
        "NxSubroutineInfo",
        "NxSubOperandDescription",
        "NxTypeMask",
        "NxConnectionVertex",
        "NxWatchDoc",
        "NxWatchItem",
        "NxXrefDatum",
    };
    // Guards against an entry being dropped or added unnoticed. A new persistent class needs both
    // its name above and a new total here.
    ASSERT_EQ(std::size(names), 66u);
    // Classes of windows that do not exist yet.
    const std::vector<std::string> later = {"NxWatchDoc", "NxWatchItem"};
    for (const char* name : names) {
        // The list holds std::string, so names are compared by content and not by pointer. Two
        // names are skipped, which leaves 64 that must resolve.
        if (std::find(later.begin(), later.end(), name) != later.end())
            continue;
        // An EXPECT with the name in its message lets one run report every class that does not
        // resolve.
        EXPECT_NE(NxRuntimeClass::FromName(name), nullptr) << name;
    }
    // An unknown name must give null. Without this check, a lookup that answered every name with
    // some class would pass the loop above.
    EXPECT_EQ(NxRuntimeClass::FromName("NxNoSuchClass"), nullptr);
}

} // namespace
