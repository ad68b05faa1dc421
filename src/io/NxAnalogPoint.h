#pragma once
// The item of one analog input or analog output channel of an I/O unit. Its kind is its type
// mask (word 1: 0x1 input, 0x2 output), never its class. On top of the point base it holds the
// engineering units, a two-point scaling with the zero-scale and full-scale values the
// controller receives, clamping limits in module units, offset and gain, an input filter, a
// simple moving average, a default value, the value of an output on a watchdog time-out, and
// four coefficients for the special input modules.
//
// The scaling pairs (lower real, lower scaled) and (upper real, upper scaled) define a straight
// line; the zero-scale and full-scale values are what the ends of the module's range become on
// it. The point editor keeps them consistent and sets the scaled flag.
//
// Stored forms: archive schema 6 (clamps from schema 3, offset/gain and filter from 4, the
// coefficients from 5, the moving average from 6), then the point base; tag-database record of
// 399 bytes (kRecordSize), the point part then the fields at the offsets below (the gain before
// the offset; the units a NUL-terminated text of at most 50 bytes).
//
// Controller code (WritePointCode): pass 2 the declaration ("APOINT" or "XPOINT" with its
// position words) and its setting lines (SET.PT.PARMS, SET.SCALE, SET.UNITS, SET.RANGE), pass 3
// the array entry, pass 5 the default value, pass 8 the public tag name "aio.name[.rw]".

#include "io/NxIoPoint.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class NxAnalogModuleDefinition;
class NxRichTextDocument;
class NxTLMChannelDefinition;

class NxAnalogPoint : public NxIoPoint {
    NX_DECLARE_SERIAL(NxAnalogPoint)
public:
    static constexpr size_t kRecordSize = 399;
    static constexpr size_t kHasDefaultValueOffset = 252;
    static constexpr size_t kDefaultValueOffset = 256;
    static constexpr size_t kWatchdogValueOffset = 260;
    static constexpr size_t kIsScaledOffset = 264;
    static constexpr size_t kUnitsOffset = 268;
    static constexpr size_t kUnitsFieldSize = 51;
    static constexpr size_t kLowerRealOffset = 319;
    static constexpr size_t kLowerScaledOffset = 323;
    static constexpr size_t kUpperRealOffset = 327;
    static constexpr size_t kUpperScaledOffset = 331;
    static constexpr size_t kZeroScaleOffset = 335;
    static constexpr size_t kFullScaleOffset = 339;
    static constexpr size_t kIsClampedOffset = 343;
    static constexpr size_t kLowerClampOffset = 347;
    static constexpr size_t kUpperClampOffset = 351;
    static constexpr size_t kUseOffsetGainOffset = 355;
    static constexpr size_t kGainOffset = 359;
    static constexpr size_t kOffsetOffset = 363;
    static constexpr size_t kUseFilterOffset = 367;
    static constexpr size_t kFilterWeightOffset = 371;
    static constexpr size_t kCoefficientsOffset = 375;
    static constexpr size_t kUseMovingAverageOffset = 391;
    static constexpr size_t kMovingAverageSamplesOffset = 395;
    // The longest units text (the record's field holds it and its NUL).
    static constexpr size_t kMaxUnitsLength = kUnitsFieldSize - 1;

    // A point with the defaults: no default value, no scaling, units " ", gain 1.0, every other
    // value 0; the archive creates it with 1.
    explicit NxAnalogPoint(int isGlobal = 1);
    // A point on a channel of the unit (the automatic point creation): the point base's
    // constructor (definition code from the module definition, normalised; enabled), the
    // readings and the zero-scale and full-scale values at the ends of the module's range, the
    // module's units; everything else as the defaults. A null definition leaves the defaults.
    NxAnalogPoint(NxLumenString name, int owningUnitId, int channel,
                  const NxAnalogModuleDefinition* definition, int isGlobal = 1);
    // The same from a channel type of the newer and remote families (its range and units), with
    // the quality indicator on.
    NxAnalogPoint(NxLumenString name, int owningUnitId, int channel,
                  const NxTLMChannelDefinition* channelType, int isGlobal = 1);
    NxAnalogPoint(const NxAnalogPoint& other);
    // From a tag-database record. When the point is not scaled and its units are one blank, the
    // units are taken from its channel type (newer and remote units) or its module definition.
    // Raises std::out_of_range for a record shorter than kRecordSize.
    explicit NxAnalogPoint(std::span<const uint8_t> record);
    ~NxAnalogPoint() override;
    // The point base and every field, as they are.
    NxAnalogPoint& operator=(const NxAnalogPoint& other);

    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // Opens the analog point view; null when none opened.
    NxInspectionWindow* Inspect() override;
    // One entry: 1 "Current Value".
    int GetWatchTypes(std::vector<NxWatchType>& types) override;
    // 0 for a file that is not open; in pass 2 also for a missing unit or module definition, a
    // name, units text or value that cannot be written, or a module range of zero width under
    // scaled clamps; else 1.
    int WritePointCode(NxTextFileWriter& file, int pass, int extended) override;
    // On the paired analog units (two channels per module): adds a copy of this point on each
    // empty channel of its pair and attaches it to the unit.
    void FillChannelGroup() override;
    // On the paired analog units: gives the point on the other channel of the pair this point's
    // definition code.
    void SyncChannelGroup() override;

    // The point's analog module definition (the application list's own entry), or null.
    const NxAnalogModuleDefinition* GetModuleDefinition() const;

    // The information pane of the analog point view.
    void FormatInfoText(NxLumenString& text) const;
    // The point's rows of the printed strategy database.
    void WriteDatabaseReport(NxRichTextDocument& report, int withDescription) const;

    // ---- Fields ----

    bool IsInput() const;
    int HasDefaultValue() const { return m_bHasDefaultValue; }
    float GetDefaultValue() const { return m_fDefaultValue; }
    void SetDefaultValue(int hasDefault, float value) {
        m_bHasDefaultValue = hasDefault;
        m_fDefaultValue = value;
    }
    float GetWatchdogValue() const { return m_fWatchdogValue; }
    void SetWatchdogValue(float value) { m_fWatchdogValue = value; }
    NxLumenString GetUnits() const { return m_strUnits; }
    void SetUnits(NxLumenString units) { m_strUnits = std::move(units); }
    // The scaling pairs and the values at the ends of the module's range.
    int IsScaled() const { return m_bIsScaled; }
    void SetScaled(int scaled) { m_bIsScaled = scaled; }
    float GetLowerRealReading() const { return m_fLowerRealReading; }
    float GetLowerScaledReading() const { return m_fLowerScaledReading; }
    float GetUpperRealReading() const { return m_fUpperRealReading; }
    float GetUpperScaledReading() const { return m_fUpperScaledReading; }
    void SetReadings(float lowerReal, float lowerScaled, float upperReal, float upperScaled);
    float GetZeroScaleValue() const { return m_fZeroScaleValue; }
    float GetFullScaleValue() const { return m_fFullScaleValue; }
    void SetScaleValues(float zeroScale, float fullScale) {
        m_fZeroScaleValue = zeroScale;
        m_fFullScaleValue = fullScale;
    }
    // Clamps in module units.
    int IsClamped() const { return m_bIsClamped; }
    float GetLowerClamp() const { return m_fLowerClamp; }
    float GetUpperClamp() const { return m_fUpperClamp; }
    void SetClamps(int clamped, float lower, float upper);
    int UsesOffsetGain() const { return m_bUseOffsetGain; }
    float GetOffset() const { return m_fOffset; }
    float GetGain() const { return m_fGain; }
    void SetOffsetGain(int use, float offset, float gain);
    int UsesFilter() const { return m_bUseFilter; }
    float GetFilterWeight() const { return m_fFilterWeight; }
    void SetFilter(int use, float weight) {
        m_bUseFilter = use;
        m_fFilterWeight = weight;
    }
    int UsesMovingAverage() const { return m_bUseMovingAverage; }
    int GetMovingAverageSamples() const { return m_nMovingAverageSamples; }
    void SetMovingAverage(int use, int samples) {
        m_bUseMovingAverage = use;
        m_nMovingAverageSamples = samples;
    }
    // Coefficient 0 to 3 (0.0 outside).
    float GetCoefficient(int index) const;
    void SetCoefficient(int index, float value);

private:
    // Every field of the analog part (the copy and the assignment share it).
    void CopyOwnFields(const NxAnalogPoint& other);
    // What the point's texts show of its type and module range, from the owning unit's kind.
    struct TypeInfo;
    TypeInfo DescribeType(const NxIoUnit* unit) const;
    // The units shown for the point: its own, or on a temperature type "Degrees C", "Degrees F"
    // when the unit (when known) reports Fahrenheit.
    NxLumenString ShownUnits(const NxIoUnit* unit, bool temperature) const;
    // Pass 2: the declaration and its setting lines into text; 0 when nothing may be written.
    int FormatDeclaration(int extended, std::string& text) const;

    int32_t m_bHasDefaultValue = 0;
    float m_fDefaultValue = 0.0f;
    float m_fWatchdogValue = 0.0f;
    int32_t m_bIsScaled = 0;
    NxLumenString m_strUnits{" "};
    float m_fLowerRealReading = 0.0f;
    float m_fLowerScaledReading = 0.0f;
    float m_fUpperRealReading = 0.0f;
    float m_fUpperScaledReading = 0.0f;
    float m_fZeroScaleValue = 0.0f;
    float m_fFullScaleValue = 0.0f;
    int32_t m_bIsClamped = 0;
    float m_fUpperClamp = 0.0f;
    float m_fLowerClamp = 0.0f;
    int32_t m_bUseOffsetGain = 0;
    float m_fOffset = 0.0f;
    float m_fGain = 1.0f;
    int32_t m_bUseFilter = 0;
    float m_fFilterWeight = 0.0f;
    int32_t m_bUseMovingAverage = 0;
    int32_t m_nMovingAverageSamples = 0;
    float m_fCoefficient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
