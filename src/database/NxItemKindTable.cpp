/*
 * Builds the fixed list of item kinds, each with its name, type mask and record size, and finds a
 * kind's place in that list from its mask.
 */
#include "database/NxItemKindTable.h"

#include "core/NxTypeMaskWords.h"

using namespace NxTypeMaskWords;

const std::array<NxItemKind, NxItemKindTable::kCount>& NxItemKindTable::Kinds() {
    // kIoUnits (1) and kSerialChannels (4) are places in this list, so a row put in above them
    // shifts both. Rows and kCount must change together: with fewer rows than kCount the array
    // still compiles, and its last kinds have a null name.
    static const std::array<NxItemKind, kCount> kinds = {{
        {"charts", NxTypeMask(0, kChart, 0, 0, 0), 296},
        {"I/O units", NxTypeMask(0, 0, kAllUnitsLow, 0, kAllUnitsHigh), 26213},
        {"digital points", NxTypeMask(kDigitalInputsOrOutputs, 0, 0, 0, 0), 268},
        {"analog points", NxTypeMask(0, kAnalogInput | kAnalogOutput, 0, 0, 0), 399},
        {"serial channels", NxTypeMask(0, kSerialChannel, 0, 0, 0), 224},
        {"numeric variables", NxTypeMask(0, 0, 0, kNumericVariables, 0), 266},
        {"string variables", NxTypeMask(0, 0, 0, kStringVariable, 0), 1255},
        {"communication handles", NxTypeMask(0, 0, 0, kCommunicationHandle, 0), 1255},
        {"numeric tables", NxTypeMask(0, 0, 0, kNumericTables, 0), 278},
        {"string tables", NxTypeMask(0, 0, 0, kStringTable, 0), 1267},
        {"PID loops", NxTypeMask(0, kPidLoops, 0, 0, 0), 389},
        {"event/reactions", NxTypeMask(0, kEventReactions, 0, 0, 0), 269},
        {"event/reaction groups", NxTypeMask(0, kEventReactionGroup, 0, 0, 0), 218},
        {"pointer variables", NxTypeMask(0, 0, 0, kPointer, 0), 240},
        {"pointer tables", NxTypeMask(0, 0, 0, kPointerTable, 0), 272},
    }};
    return kinds;
}

// Compares whole masks, not shared bits, so a mask holding only part of a row's bits gives -1.
int NxItemKindTable::IndexOf(const NxTypeMask& mask) {
    for (int k = 0; k < kCount; ++k)
        if (Kinds()[k].mask == mask)
            return k;
    return -1;
}
