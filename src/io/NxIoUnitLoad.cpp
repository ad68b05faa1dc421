// What the tag-database load asks of the I/O units (database/NxIoUnitLoadSeam.h).

#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "database/NxIoUnitLoadSeam.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "platform/system/NxSmallHelpers.h"

#include <algorithm>
#include <vector>

namespace {

// The kinds mask takes in both the low and the high unit words, so both walks below, the
// conversion and the check, see the same units.
const NxTypeMask kUnitKinds(0, 0, NxTypeMaskWords::kAllUnitsLow, 0, NxTypeMaskWords::kAllUnitsHigh);
// The units of the 7.2 pre-releases that held 1024 channel slots.
constexpr uint32_t kConvertedUnitsW2 = NxTypeMaskWords::kMixedEthernetRackUnits |
                                       NxTypeMaskWords::kMixed64ChannelEthernetBrainUnit |
                                       NxTypeMaskWords::kMixed64ChannelWirelessUnit;
constexpr int kOldChannelCount = 1024;

constexpr const char* kConversionFailedText =
    "Due to differences between Vostrelle 7.2 and Zel Control 8.0, this strategy\nhas issues that must be "
    "corrected by Velkor Engineering.\n\nPlease send the strategy to engineering.support@velkor.example for "
    "fixing.";

// Calls visit with a copy of every I/O unit of the strategy scope until it answers false.
template <class Visit> void ForEachUnit(NxDataDude& database, Visit visit) {
    // The visitor gets the walk's own copy, so whatever it changes stays in that copy unless it
    // calls UpdateItem itself.
    std::unique_ptr<NxLumenItem> item;
    database.GetFirstItem(item, kUnitKinds, NxScopeStrategy, -1, /*typeTest=*/0);
    while (item) {
        // The id is taken before the visit because GetItemAfter refills the same pointer and needs
        // the place to go on from. An item that is not an NxIoUnit is passed over without ending
        // the walk.
        const int id = item->GetId();
        if (auto* unit = dynamic_cast<NxIoUnit*>(item.get()); unit && !visit(*unit))
            return;
        database.GetItemAfter(item, id, kUnitKinds, NxScopeStrategy, -1, /*typeTest=*/0);
    }
}

// Moves the unit's points from the 1024-channel numbering to the 64-channel one; false at the
// first point that cannot be moved.
bool ConvertUnit(NxDataDude& database, NxIoUnit& unit) {
    // ConvertOldIoUnits calls this only for a unit on which slot 1023 exists, and the slot
    // pointers are dereferenced here without a test on the strength of that.
    for (int i = 0; i < kOldChannelCount; ++i) {
        // The slot is copied because SetChannelSlot below writes to the same table while the loop
        // is still reading it.
        const NxIoSlot slot = *unit.GetChannelSlot(i);
        // Only the first four channels of each group of 32 have a place in the new numbering.
        // Channel 35 gives r = 3 and is moved, while channel 36 gives r = 4 and must be empty, or
        // the conversion fails.
        const int r = i % 32;
        if (r >= 4) {
            if (!slot.IsEmpty())
                return false;
            continue;
        }
        const int newIndex = ConvertPointIndex32To4(i);
        if (!slot.IsEmpty()) {
            std::unique_ptr<NxLumenItem> item;
            database.FindItemById(item, slot.m_nId, slot.m_Mask, NxScopeStrategy, -1);
            auto* point = dynamic_cast<NxIoPoint*>(item.get());
            if (!point)
                return false;
            // A point keeps its own channel number besides the slot that names it. Both must
            // change together, since VerifyIoUnitPoints compares the two.
            point->SetChannel(newIndex);
            database.UpdateItem(*point, nullptr, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/1,
                                /*forceFlag=*/0);
        }
        // Empty slots are carried over too, so that a place in the new numbering does not keep
        // what the old numbering had there.
        unit.SetChannelSlot(newIndex, slot.m_Mask, slot.m_nId);
    }
    return true;
}

// A unit's channel and module slots, to tell whether a repair changed any.
struct SlotTables {
    std::vector<NxIoSlot> channels;
    std::vector<NxIoSlot> modules;

    explicit SlotTables(const NxIoUnit& unit) {
        for (int channel = 0; channel < unit.GetNumPts(); ++channel)
            if (const NxIoSlot* slot = unit.GetChannelSlot(channel))
                channels.push_back(*slot);
        for (int module = 0; module < unit.GetNumModules(); ++module)
            if (const NxIoSlot* slot = unit.GetModuleSlot(module))
                modules.push_back(*slot);
    }
    bool operator==(const SlotTables& other) const {
        const auto same = [](const NxIoSlot& a, const NxIoSlot& b) {
            return a.m_nId == b.m_nId && a.m_Mask == b.m_Mask;
        };
        // The four-iterator form of std::equal also compares the lengths, so tables of different
        // sizes count as different.
        return std::equal(channels.begin(), channels.end(), other.channels.begin(), other.channels.end(),
                          same) &&
               std::equal(modules.begin(), modules.end(), other.modules.begin(), other.modules.end(), same);
    }
};

class IoUnitLoad : public NxIoUnitLoadSeam {
public:
    IoUnitLoad() { Install(this); }
    ~IoUnitLoad() override { Install(nullptr); }

    bool RebuildModuleSlots(NxLumenItem& item) const override {
        auto* unit = dynamic_cast<NxIoUnit*>(&item);
        if (!unit)
            return false;
        // Most units come out as they went in: writing them all back made the first save after
        // every open rewrite every unit.
        const SlotTables before(*unit);
        // With force 0 the unit decides by its own rebuild flag, except that newer and remote
        // units have their module codes normalized on every call.
        unit->RebuildModuleSlots(0);
        return !(SlotTables(*unit) == before);
    }

    int ConvertOldIoUnits(NxDataDude& database) const override {
        bool failed = false;
        ForEachUnit(database, [&](NxIoUnit& unit) {
            // The unit must hold exactly 1024 slots: 1023 is there and 1024 is not. SetNumPts
            // below gives a converted unit the legacy count, which keeps it out of a later run.
            const bool needsConverting = (unit.GetTypeMask().GetWord(2) & kConvertedUnitsW2) != 0 &&
                                         unit.GetChannelSlot(kOldChannelCount - 1) &&
                                         !unit.GetChannelSlot(kOldChannelCount);
            if (!needsConverting)
                return true;
            // The analog test comes first, so a unit with analog modules fails before any of its
            // points is touched.
            failed = unit.UsesAnalogModules() || !ConvertUnit(database, unit);
            unit.SetNumPts(NxIoUnit::kLegacyChannelCount);
            database.UpdateItem(unit, nullptr, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/1,
                                /*forceFlag=*/0);
            return !failed;
        });
        if (failed) {
            NxMessageBox(kConversionFailedText, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        return 1;
    }

    int VerifyIoUnitPoints(NxDataDude& database) const override {
        bool ok = true;
        ForEachUnit(database, [&](NxIoUnit& unit) {
            // The table ends at the first null slot, and the ok test stops the scan at the first
            // mismatch.
            for (int c = 0; ok && unit.GetChannelSlot(c); ++c) {
                const NxIoSlot& slot = *unit.GetChannelSlot(c);
                if (slot.m_nId == -1 || !slot.m_Mask.IsNonEmpty())
                    continue;
                std::unique_ptr<NxLumenItem> item;
                database.FindItemById(item, slot.m_nId, slot.m_Mask, NxScopeStrategy, -1);
                const auto* point = dynamic_cast<const NxIoPoint*>(item.get());
                // The point must exist and name this very channel. If slot 5 names a point whose
                // channel is 4, the result is 0. A point named by two slots fails as well, as its
                // channel can match just one of them.
                ok = point && point->GetChannel() == c;
            }
            return ok;
        });
        return ok ? 1 : 0;
    }
};

// Constructing this object installs the seam during static initialization, and its destruction
// takes it out again. Nothing in this file refers to it by name.
const IoUnitLoad kIoUnitLoad;

} // namespace
