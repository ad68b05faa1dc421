#pragma once
// An I/O unit as the items below the I/O model see it: serial channels, PID loops,
// event/reactions and their groups find their unit through the strategy database (a copy of
// NxLumenItem) and reach it through this interface, which NxIoUnit implements. Channels are
// counted over the whole unit; see NxIoUnit for the rules of each operation.

#include "core/NxTypeMask.h"

#include <cstdint>

class NxIoUnitView {
public:
    virtual ~NxIoUnitView() = default;

    // The unit type: low half type-mask word 2, high half word 4.
    virtual uint64_t GetDefinitionId() const = 0;

    // ---- Geometry ----
    virtual int GetNumPts() const = 0;
    virtual int GetNumModules() const = 0;
    virtual int GetChannelsPerModule() const = 0;
    // -1 outside the channels or without geometry.
    virtual int GetModuleOfChannel(int channel) const = 0;
    virtual int GetChannelInModule(int channel) const = 0;
    virtual bool HasWideModules() const = 0;

    // ---- Slots ----
    // The kind and id of the item on the channel, or the kind and definition code of the
    // module; 0 (outputs untouched) outside the table.
    virtual int GetChannelItem(int channel, NxTypeMask& mask, int& id) const = 0;
    virtual int GetModuleItem(int module, NxTypeMask& mask, int& code) const = 0;
    // Attach an item to a channel (with its unit reference), or detach it; 0 outside the table.
    virtual int AttachPoint(NxTypeMask mask, int itemId, int channel, int moduleCode) = 0;
    virtual int SetModuleAt(NxTypeMask mask, int itemId, int channel, int moduleCode) = 0;
    virtual int DetachPoint(NxTypeMask mask, int channel, int moduleCode) = 0;

    // ---- Event/reactions and PID loops ----
    virtual int GetNumERs() const = 0;
    // The event/reaction group of block index (16 positions each), -1 for none or outside.
    virtual int GetErGroupWord(int index) const = 0;
    virtual int SetErGroupWord(int index, int groupId) = 0;
    // The PID loops the unit supports; -1 while unknown.
    virtual int GetMaxNumPIDs() = 0;
};
