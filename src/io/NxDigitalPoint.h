#pragma once
// The item of one digital channel of an I/O unit: an input or an output, optionally with a
// feature (counter, quadrature, pulse measurement, time-proportional output ...). Its kind is
// word 0 of its type mask: 0x80000000 and 0x40000000 the input kinds, 0x20000000 and
// 0x10000000 the output kinds; the low 28 bits are the id of its feature definition in the
// application's input or output feature list (0: no feature).
//
// Its own words: a reserved word, the default state set at run (0 Last, 1 Off, 2 On, 3 No),
// the state on a watchdog time-out (1 On, else Off), the period in seconds, and four output
// parameters of the tag exchange. The archive (schema 2) keeps the first three, before the
// point base; the tag-database record (kRecordSize, 268 bytes) the first four; the last four
// only travel with copies and the tag exchange.
//
// Controller code (WritePointCode): pass 2 the declaration (the two-line legacy "SPOINT" form,
// or with the unit's extended flag the module-family "$code" form or the extended "SPOINT"
// form), pass 3 the array entry, pass 5 the default state of a point without a feature, pass 8
// the public tag name "dio.name[.rw]".

#include "io/NxIoPoint.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class NxDigitalModuleDefinition;
class NxRichTextDocument;
class NxTLMChannelDefinition;

class NxDigitalPoint : public NxIoPoint {
    NX_DECLARE_SERIAL(NxDigitalPoint)
public:
    static constexpr size_t kRecordSize = 268;
    static constexpr size_t kReservedOffset = 252;
    static constexpr size_t kDefaultStateOffset = 256;
    static constexpr size_t kWatchdogStateOffset = 260;
    static constexpr size_t kPeriodOffset = 264;

    // Default states.
    static constexpr int32_t kStateLast = 0;
    static constexpr int32_t kStateOff = 1;
    static constexpr int32_t kStateOn = 2;
    static constexpr int32_t kStateNo = 3;
    // The watchdog state that means On (any other value is Off).
    static constexpr int32_t kWatchdogOn = 1;

    // A point with the defaults (every word 0); the archive creates it with 1.
    explicit NxDigitalPoint(int isGlobal = 1);
    // A point on a channel of the unit (the automatic point creation): the point base's
    // constructors (definition code from the module definition, normalised, or the channel
    // type's id; enabled), then the defaults.
    NxDigitalPoint(NxLumenString name, int owningUnitId, int channel,
                   const NxDigitalModuleDefinition* definition, int isGlobal = 1);
    NxDigitalPoint(NxLumenString name, int owningUnitId, int channel,
                   const NxTLMChannelDefinition* channelType, int isGlobal = 1);
    NxDigitalPoint(const NxDigitalPoint& other);
    // From a tag-database record: the point base, then the reserved word, the default and
    // watchdog states and the period; the four parameters keep their defaults. Raises
    // std::out_of_range for a record shorter than kRecordSize.
    explicit NxDigitalPoint(std::span<const uint8_t> record);
    ~NxDigitalPoint() override;
    // The point base and all eight words.
    NxDigitalPoint& operator=(const NxDigitalPoint& other);

    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // Opens the digital point view; null when none opened.
    NxInspectionWindow* Inspect() override;
    // The watchable values by kind and feature (1 "State", 2 "On-Latch", 4 "Off-Latch", 8
    // "Value"; outputs with a feature 2 "TPO Period", 4 "TPO Percent"); returns 1.
    int GetWatchTypes(std::vector<NxWatchType>& types) override;
    // 0 for a file that is not open; in pass 2 also for a missing unit or feature definition,
    // or an extended declaration on a unit outside the module families without the point's
    // module definition; else 1.
    int WritePointCode(NxTextFileWriter& file, int pass, int extended) override;
    // On the older digital units (four channels per module group): adds a copy of this point on
    // each empty channel of its group of four and attaches it to the unit.
    void FillChannelGroup() override;
    // On the older digital units: gives the other points of the group this point's definition
    // code.
    void SyncChannelGroup() override;

    // The point's digital module definition (the application list's own entry), or null.
    const NxDigitalModuleDefinition* GetModuleDefinition() const;

    // The information pane of the digital point view.
    void FormatInfoText(NxLumenString& text) const;
    // The point's rows of the printed strategy database.
    void WriteDatabaseReport(NxRichTextDocument& report, int withDescription) const;

    // ---- Fields ----

    // An input: word 0 has a bit of 0xC0000000 or of the input features 0x3FF.
    bool IsInput() const;
    int32_t GetReserved() const { return m_nReserved; }
    void SetReserved(int32_t value) { m_nReserved = value; }
    int32_t GetDefaultState() const { return m_nDefaultState; }
    void SetDefaultState(int32_t state) { m_nDefaultState = state; }
    int32_t GetWatchdogState() const { return m_nWatchdogState; }
    void SetWatchdogState(int32_t state) { m_nWatchdogState = state; }
    float GetPeriod() const { return m_fPeriod; }
    void SetPeriod(float seconds) { m_fPeriod = seconds; }
    // The output parameters of the tag exchange.
    float GetParam2() const { return m_fParam2; }
    float GetParam3() const { return m_fParam3; }
    int32_t GetParam4() const { return m_nParam4; }
    int32_t GetParam5() const { return m_bParam5; }
    void SetParams(float param2, float param3, int32_t param4, int32_t param5);

private:
    // The point's type as the texts show it, by the owning unit's kind.
    NxLumenString FormatTypeText(const NxIoUnit* unit) const;
    // Pass 2: the declaration into text; 0 when nothing may be written.
    int FormatDeclaration(int extended, std::string& text) const;

    int32_t m_nReserved = 0;
    int32_t m_nDefaultState = kStateLast;
    int32_t m_nWatchdogState = 0;
    float m_fPeriod = 0.0f;
    float m_fParam2 = 0.0f;
    float m_fParam3 = 0.0f;
    int32_t m_nParam4 = 0;
    int32_t m_bParam5 = 0;
};
