#pragma once
// What the tag-database load asks of the I/O units, which live above the database: bringing a
// unit's module and channel tables up to date, converting the units of strategies saved by the
// 7.2 pre-releases and checking that every unit's channel names a point standing on it. The
// I/O folder installs the one implementation when the program loads.

class NxDataDude;
class NxLumenItem;

class NxIoUnitLoadSeam {
public:
    virtual ~NxIoUnitLoadSeam() = default;

    // Rebuilds the unit's module slots (RebuildModuleSlots with 0); true when that changed a
    // channel or module slot (the unit is then written back), false when it changed none or for
    // an item that is not an I/O unit.
    virtual bool RebuildModuleSlots(NxLumenItem& unit) const = 0;
    // The conversion of the old 1024-channel units (NxDataDude::ConvertOldIoUnits).
    virtual int ConvertOldIoUnits(NxDataDude& database) const = 0;
    // NxDataDude::VerifyIoUnitPoints.
    virtual int VerifyIoUnitPoints(NxDataDude& database) const = 0;

    // The installed implementation; null when none is.
    static const NxIoUnitLoadSeam* Get();
    static void Install(const NxIoUnitLoadSeam* seam);
};
