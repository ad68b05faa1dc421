#pragma once
// A PID loop that runs on an I/O unit. It reads its process input and its setpoint from an
// analog point, from a value the strategy holds (the host) or from the output of another loop,
// and writes its output to a point or to the host. Two kinds, by word 1 of the item's mask
// (the PID dialogs set it): 0x4 the loops of the newer units (scan rate in seconds, feed
// forward, algorithm, option mask, initialisation choice), 0x200 those of the older units
// (scan rate in milliseconds, setpoint clamps, mode-switch bits). The model stores what it is
// given; the dialogs validate.
//
// Tag-database record (389 bytes, little-endian, no gaps): the item head; unit (212), PID index
// (216, a byte), when initialised (217), input source (221), input data (225, written only for
// sources 0 to 2), setpoint source (229), setpoint data (233, likewise), output destination
// (237), output point (241), output kinds (245, five words), scan rate in seconds (265), gain,
// integral, derivative, feed-forward value, feed-forward gain (269 to 285), mode (289), the ten
// limits (293 to 329), enabled (333), option mask (337), algorithm (341), 32 reserved bytes
// (345), scan rate in milliseconds (377), the largest output change again (381, written only),
// the mode-switch bits to auto (385) and to manual (387), 16 bits each.

#include "core/NxLumenItem.h"
#include "core/NxTypeMaskWords.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Where the input and the setpoint come from.
namespace PidSourceKind {
enum : int32_t {
    Point = 0,   // an analog point, by id
    Host = 1,    // a value held in the loop (a float)
    PidLoop = 2, // the output of another loop, by id
};
}
// Where the output goes.
namespace PidOutputKind {
enum : int32_t { Point = 0, Host = 1 };
}

class NxPidLoop : public NxLumenItem {
    NX_DECLARE_SERIAL(NxPidLoop)
public:
    static constexpr uint32_t kNewerKind = NxTypeMaskWords::kPidLoop;
    static constexpr uint32_t kOlderKind = NxTypeMaskWords::kLegacyPidLoop;

    static constexpr size_t kUnitOffset = 212;
    static constexpr size_t kIndexOffset = 216;
    static constexpr size_t kWhenInitializedOffset = 217;
    static constexpr size_t kInputSourceOffset = 221;
    static constexpr size_t kInputDataOffset = 225;
    static constexpr size_t kSetpointSourceOffset = 229;
    static constexpr size_t kSetpointDataOffset = 233;
    static constexpr size_t kOutputDestinationOffset = 237;
    static constexpr size_t kOutputPointOffset = 241;
    static constexpr size_t kOutputMaskOffset = 245;
    static constexpr size_t kScanRateOffset = 265;
    static constexpr size_t kGainOffset = 269;
    static constexpr size_t kTuneIOffset = 273;
    static constexpr size_t kTuneDOffset = 277;
    static constexpr size_t kFeedForwardOffset = 281;
    static constexpr size_t kFeedForwardGainOffset = 285;
    static constexpr size_t kModeOffset = 289;
    static constexpr size_t kLimitsOffset = 293;
    static constexpr size_t kEnabledOffset = 333;
    static constexpr size_t kOptionMaskOffset = 337;
    static constexpr size_t kAlgorithmOffset = 341;
    static constexpr size_t kScanRateMsOffset = 377;
    static constexpr size_t kMaxChangeCopyOffset = 381;
    static constexpr size_t kBitsToAutoOffset = 385;
    static constexpr size_t kBitsToManualOffset = 387;
    static constexpr size_t kRecordSize = 389;

    // Option mask bits.
    static constexpr uint32_t kSquareRootInput = 0x1;
    static constexpr uint32_t kForceOutputWhenOutOfRange = 0x2;
    static constexpr uint32_t kManualWhenOutOfRange = 0x4;

    // The kinds of every PID loop (kPidLoops): the mask of their database list.
    static NxTypeMask AllPidLoops();

    // A new loop: no unit (-1), index 0, point sources, analog output kinds, no output point,
    // everything else 0 but enabled and initialised on run (1). The mask is left empty.
    explicit NxPidLoop(int isGlobal = 1);
    NxPidLoop(const NxPidLoop& other);
    NxPidLoop& operator=(const NxPidLoop& other) = default;
    explicit NxPidLoop(std::span<const uint8_t> record);
    ~NxPidLoop() override;
    // The item part and every member of the other loop.
    NxPidLoop& CopyFrom(const NxPidLoop& other);

    // Schemas before 4 hold no output kinds (the default stays).
    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    // Pass 2 the declaration, pass 3 the array entry, pass 4 the enable state.
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    // The PID view of the loop's kind; null when the plot is missing or the kind is neither.
    NxInspectionWindow* Inspect() override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // The owning unit's own answer (looked up in the subroutine scope for kind 2, else in the
    // strategy scope); 0 without a unit.
    int QueryOwningUnit(int kind, int id) override;
    // 0x1 "Input" to 0x80 "Loop Mode": eight values; returns 1.
    int GetWatchTypes(std::vector<NxWatchType>& types) override;
    // Brings back what the loop depends on when it is restored from the deleted items: its unit
    // (with one reference) and its input, setpoint and output points; then takes its references.
    void CheckOwningUnit(int restore) override;

    // 1 when the loop reads its input or setpoint from the analog point (any mask with an
    // analog-point bit) or writes its output to the point of exactly this mask.
    int UsesPoint(int pointId, const NxTypeMask& pointMask) const;
    // Takes (1) or gives back (0) one reference on the input, setpoint and output points;
    // stops at the first that cannot be found. Loops read as sources take none.
    void AdjustReferenceCounts(int add);

    // The loop's block of the database report.
    void PrintDatabaseEntry(NxRichTextDocument& report, int withDescription) const;

    // The PID dialog of the loop's kind on this loop: the id it reports on OK, else -1.
    int EditWithDialog(int unitId, int pidIndex);
    // The PID dialog that suits the unit, for a new loop: its id, else -1. A unit without PID
    // support is refused with a message.
    static int AddWithDialog(int unitId, int pidIndex);
    // "Configure I/O Units" for unit id -1, else "Configure PID Loops" of the unit.
    static void ConfigureWithDialog(int unitId);

    bool IsNewerKind() const { return (m_TypeMask.GetWord(1) & kNewerKind) != 0; }
    bool IsOlderKind() const { return (m_TypeMask.GetWord(1) & kOlderKind) != 0; }

    int GetUnitId() const { return m_IdOfOwningIoUnit; }
    void SetUnitId(int unitId) { m_IdOfOwningIoUnit = unitId; }
    uint8_t GetPIDIndex() const { return m_byPIDIndex; }
    void SetPIDIndex(uint8_t index) { m_byPIDIndex = index; }
    int GetWhenInitialized() const { return m_WhenInitialized; }
    int SetWhenInitialized(int value) {
        m_WhenInitialized = value;
        return 1;
    }

    int GetInputSource() const { return m_InputDataSource; }
    int GetSetpointSource() const { return m_SetpointDataSource; }
    int GetOutputDestination() const { return m_OutputDataDestination; }
    // The input and setpoint data: an item id (sources 0 and 2) or the host value (source 1).
    int GetInputId() const { return static_cast<int32_t>(m_uInputData); }
    float GetInputHostValue() const;
    int GetSetpointId() const { return static_cast<int32_t>(m_uSetpointData); }
    float GetSetpointHostValue() const;
    void SetInputItem(int source, int itemId);
    void SetInputHost(float value);
    void SetSetpointItem(int source, int itemId);
    void SetSetpointHost(float value);
    void SetOutputPoint(int pointId, const NxTypeMask& pointKinds);
    void SetOutputToHost();
    int GetOutputPointId() const { return m_IdOutputPoint; }
    NxTypeMask GetOutputTypeMask() const { return m_OutputTypeMask; }

    // ---- Settings: stored as given, edited by the PID dialogs as they stand ----
    float m_fScanRate = 0.0f;  // seconds (kind 0x4)
    uint32_t m_dwScanRate = 0; // milliseconds (kind 0x200)
    float m_fGain = 0.0f;
    float m_fTuneI = 0.0f;
    float m_fTuneD = 0.0f;
    int32_t m_Mode = 0; // 0 auto, 1 manual
    float m_fInputLowerLimit = 0.0f;
    float m_fInputUpperLimit = 0.0f;
    float m_fSetpointLowerLimit = 0.0f;
    float m_fSetpointUpperLimit = 0.0f;
    float m_fOutputLowerLimit = 0.0f;
    float m_fOutputUpperLimit = 0.0f;
    float m_fMaxOutputChange = 0.0f;
    float m_fMinOutputChange = 0.0f;
    float m_fOutputWhenInputLo = 0.0f;
    float m_fOutputWhenInputHi = 0.0f;
    uint16_t m_wBitsToChangeOnModeSwitchToAuto = 0;
    uint16_t m_wBitsToChangeOnModeSwitchToManual = 0;
    int32_t m_bIsEnabled = 1;
    float m_fFeedFwdGain = 0.0f;
    float m_fFeedFwd = 0.0f;
    uint32_t m_dwOptionMask = 0;
    int32_t m_nAlgorithm = 0; // 1 to 8, 0 none chosen

private:
    // The hexadecimal flag word of the declaration.
    uint32_t ComputeFlagWord() const;
    // The source's text in the declaration; false (with an error shown) when its item is missing.
    bool FormatSource(int source, uint32_t data, const char* what, std::string& text) const;
    bool WriteDeclaration(NxTextFileWriter& file) const;

    int32_t m_IdOfOwningIoUnit = -1;
    uint8_t m_byPIDIndex = 0;
    int32_t m_InputDataSource = PidSourceKind::Point;
    uint32_t m_uInputData = 0;
    int32_t m_SetpointDataSource = PidSourceKind::Point;
    uint32_t m_uSetpointData = 0;
    int32_t m_OutputDataDestination = PidOutputKind::Point;
    NxTypeMask m_OutputTypeMask{0, NxTypeMaskWords::kAnalogOutput, 0, 0, 0};
    int32_t m_IdOutputPoint = -1;
    int32_t m_WhenInitialized = 1; // 0 on download, 1 on run
};

// Writes the declarations (pass 2) of every PID loop of the strategy in an order where each
// loop follows the loops it reads from; loops that read each other in a circle stop the compile
// with "PID Loops with circular references are not allowed" before anything is written. 1 when
// every loop was written (also when there is none), 0 otherwise.
int WritePidLoopDeclarations(NxTextFileWriter& file);
