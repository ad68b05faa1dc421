#pragma once
// An item that sits on a channel of an I/O unit: the I/O points and the serial channel. The unit
// writes the code of the items on its channels itself: in passes 2 and 5 it asks the item on
// every occupied channel slot for its point code, with the unit's extended-declaration flag
// (NxIoUnit::UsesExtendedPointDeclaration), and widening a unit moves each item's channel.
// The unit finds the item through the database (a copy of NxLumenItem) and asks it through
// this interface, so every channel item is asked alike.

#include "core/NxLumenString.h"

#include <string>

class NxIoUnitView;
class NxTextFileWriter;

class NxChannelItem {
public:
    virtual ~NxChannelItem() = default;

    // Writes the item's code of one pass; 0 stops the unit's writer (and the compile).
    virtual int WritePointCode(NxTextFileWriter& file, int pass, int extended) = 0;
    // The id of the unit the item sits on.
    virtual int GetOwningUnitId() const = 0;
    // The channel counted over the whole unit.
    virtual int GetChannel() const = 0;
    virtual void SetChannel(int channel) = 0;
};

// "%2d %2d %%%s %d POINT.TNG %c%s\n": the position words that end the declaration of a channel
// item: its channel within the module and the module (the unit's geometry), the unit's name,
// the security level, and the item's sigil ('~' a point, '@' a serial channel) and name.
std::string NxFormatPositionWords(const NxIoUnitView& unit, const NxLumenString& unitName, int channel,
                                  int security, char sigil, const NxLumenString& itemName);
