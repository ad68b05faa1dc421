#pragma once
// The tag database import at work (NxTagDatabaseImport.h): the state one import keeps from line
// to line, and the handling of each record kind. One import runs at a time, on the user-
// interface thread.
//
// Lines come in pieces of at most 510 characters (a longer line is handled as several). A line
// is split into fields (NxTagLineFields) and dispatched on its keyword; a record that needs a
// field that is missing, or that a check refuses, is rejected: the report gets the line "Syntax
// of tag is incorrect" after the check's own line. Some checks only end their record with a
// report line, which does not count as a rejection.
//
// The unit that the records after a unit record belong to is kept as one working copy from its
// unit record on; the records change the copy, and it is written back to the strategy database
// before the next unit record, when reading stops and at the end.

#include "core/NxLumenString.h"
#include "tools/tags/NxTagFields.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class NxAppDatabase;
class NxDataDude;
class NxDefinitionLists;
class NxIoModuleDefinition;
class NxIoPoint;
class NxIoUnit;
class NxIoUnitAddressDefinition;
class NxLumenItem;
class NxPidLoop;
class NxRichTextDocument;
class NxTypeMask;

class NxTagImport {
public:
    // The longest piece of a line handled at once.
    static constexpr int kMaxPiece = 510;

    // Report lines go to the error text when one is given (set to the title line first),
    // otherwise to a new, hidden report document.
    NxTagImport(NxAppDatabase& app, NxLumenString* errorText);
    ~NxTagImport();
    NxTagImport(const NxTagImport&) = delete;
    NxTagImport& operator=(const NxTagImport&) = delete;

    // Handles one piece of a line (with its line feed when the line ends in it; the text must
    // stay while the call runs). False when reading must stop: the user cancelled at the
    // overwrite prompt.
    bool HandleLine(std::string_view line);
    // False when the last line handled was rejected.
    bool LastLineAccepted() const { return m_lineAccepted; }
    // Writes the working unit copy back when a record changed it.
    void StoreUnit();
    // Ends the import: stores the working unit, shows the report when it holds an error line
    // (or closes it unseen) and answers the result bits of ImportTagDatabase.
    int Finish();

private:
    enum class Outcome { accepted, rejected, cancelled };
    // Where a check's failure leaves the record: rejected (the syntax line follows) or ended.
    enum class Effect { rejects, ends };
    // A point record's kind: AIN, AOUT, DIN or DOUT.
    struct PointKind {
        std::string_view keyword;
        bool analog;
        bool input;
    };
    struct AnalogValues;
    struct DigitalValues;
    struct PidRecord;

    Outcome Dispatch(std::string_view keyword);

    // ---- Fields and report lines ----

    // The next field, remembered as the field being read; false (and an empty field being
    // read) when the line has none.
    bool Take(std::string_view& field) {
        const bool taken = m_fields.Next(field);
        m_fieldRead = field;
        return taken;
    }
    // The same for a field that may be missing: the field being read stays when it is.
    bool TakeOptional(std::string_view& field) {
        if (!m_fields.Next(field))
            return false;
        m_fieldRead = field;
        return true;
    }
    // The report line of format "...%s...%s..." filled with the line copy and the value.
    void Report(const char* format, std::string_view value);
    void Report(const char* format, int value);
    void ReportPidWarning(const char* format, std::string_view value);
    // Writes a check's report line and answers where it leaves the record.
    Outcome Fail(Effect effect, const char* format, std::string_view value);
    Outcome Fail(Effect effect, const char* format, int value);
    void Append(const std::string& line);

    // ---- Units and modules (NxTagImportUnits.cpp) ----

    Outcome UnitRecord(bool channelTypeRecord);
    // Asks whether the existing unit is to be updated; accepted for an update, cancelled, or
    // accepted with the skip flag set for "No".
    Outcome AskToUpdate(const NxLumenString& name, bool& update);
    void WarnOfSharedHostname(const NxLumenString& hostname, const NxLumenString& name,
                              std::string_view field);
    Outcome ModuleRecord();
    // The working copy of the current unit; null when there is none (the record is then
    // ignored without a report line).
    NxIoUnit* CurrentUnit() const { return m_unit.get(); }
    void MarkUnitChanged() { m_unitChanged = true; }
    // Takes the working copy as the current unit.
    void SetCurrentUnit(std::unique_ptr<NxIoUnit> unit);
    void MarkStrategyChanged();
    // The name check that unit, serial channel and PID loop names share with point names;
    // false after the report line.
    bool CheckName(const NxLumenString& name, const char* improperFormat, std::string_view field);
    // Who holds the name in the strategy (without regard to case): nobody, an item of the kinds
    // or another item.
    enum class NameHolder { none, ofKinds, other };
    NameHolder WhoHolds(const NxLumenString& name, const NxTypeMask& kinds);

    // ---- Points and serial channels (NxTagImportPoints.cpp) ----

    Outcome PointRecord(const PointKind& kind);
    Outcome ReadAnalogValues(AnalogValues& values, bool& moduleGiven, int& module, int& inModule);
    Outcome ReadDigitalValues(const PointKind& kind, DigitalValues& values, bool& moduleGiven, int& module,
                              int& inModule);
    // The placement checks of a point record in their order: the first failure's outcome, or
    // nothing when the point may be stored.
    std::optional<Outcome> CheckPlacement(const PointKind& kind, const NxIoUnit& unit,
                                          const NxIoModuleDefinition* definition, int32_t code, bool updating,
                                          const NxLumenString& name);
    std::optional<Outcome> CheckModuleConsistency(const PointKind& kind, const NxIoUnit& unit,
                                                  const NxIoModuleDefinition& definition, int32_t code);
    // The kind and definition of the point in the current unit's channel slot (the id of the
    // slot's item in the analog or digital list): looked up once, then kept (no point changes
    // its kind or definition during an import); false when there is none.
    struct PointFacts {
        int32_t id = -1;
        uint32_t w0 = 0; // the words of the point's kind
        uint32_t w1 = 0;
        int32_t definition = -1;
    };
    bool GetPointFacts(bool analog, int channel, int id, PointFacts& facts);
    // Adds the new point (its values set) to the strategy and attaches it to the unit.
    void AddPoint(NxIoPoint& point, NxIoUnit& unit, int32_t code, int32_t moduleValue, const NxTypeMask& mask,
                  const NxLumenString& name, const NxLumenString& description);
    Outcome StorePoint(const PointKind& kind, NxIoUnit& unit, int32_t code, int32_t moduleValue,
                       const NxTypeMask& mask, bool updating, const NxLumenString& name,
                       const NxLumenString& description, const AnalogValues& analog,
                       const DigitalValues& digital);
    Outcome SerialChannelRecord();

    // ---- PID loops (NxTagImportPidLoops.cpp) ----

    Outcome PidLoopRecord(bool newerFamily);
    Outcome ReadPidRecord(PidRecord& record);
    void ApplyPidRecord(const PidRecord& record, NxPidLoop& loop);
    void ApplyPidSource(const PidRecord& record, NxPidLoop& loop, bool setpoint);
    void ApplyPidOutput(const PidRecord& record, NxPidLoop& loop);
    // A copy of the strategy item of that name in the kinds' list, exactly of the kinds when
    // exact is set; null when there is none.
    std::unique_ptr<NxLumenItem> FindByName(std::string_view name, const NxTypeMask& kinds,
                                            bool exact = false);

    NxAppDatabase& m_app;
    NxDataDude& m_database;
    NxDefinitionLists& m_lists;

    // The report.
    NxLumenString* m_errorText = nullptr;
    NxRichTextDocument* m_document = nullptr;
    bool m_errorFlag = false;
    bool m_pidWarningFlag = false;

    // The line being handled.
    // The piece of a line as read, with its line feed; the caller's text, valid while it is handled.
    std::string_view m_line;
    NxTagLineFields m_fields;
    std::string_view m_fieldRead; // in m_line
    bool m_lineAccepted = true;

    // The current unit and its unit record.
    int m_unitId = -1;
    std::unique_ptr<NxIoUnit> m_unit;
    // The current unit's family and channels per module.
    bool m_unitChannelTypes = false;
    int m_unitPerModule = 0;
    bool m_unitChanged = false;
    const NxIoUnitAddressDefinition* m_definition = nullptr;
    bool m_update = false;
    bool m_yesToAll = false;
    bool m_skip = false;
    uint16_t m_lastSerialAddress = 0;

    // The points known on the current unit's channels (id -1: not known); empty on units without
    // the module check.
    std::vector<PointFacts> m_channelFacts;

    // What point records that leave them out take from the records before them.
    int m_channel = 0;
    int m_module = 0;
    int m_inModule = 0;
    float m_outputSettingA = 0.0f;
    float m_outputSettingB = 50.0f;
    float m_outputSettingC = 0.0f;
    int32_t m_outputSettingD = 0;
    bool m_outputSettingE = false;
};
