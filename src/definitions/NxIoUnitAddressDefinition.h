#pragma once
// One I/O unit type (a brain or rack): a record of "boards.zel.def". Three lines, then any blank
// lines before the next record:
//   1. code (64-bit hex: type-mask word 2 low, word 4 high); flags (hex); name; type
//      description; second text
//   2. connection mask (decimal, one byte); then, for each header column whose bit is set in
//      the mask, in column order, the unit's product number in that connection variant
//   3. channels; module positions; output position mask (hex); input position mask (hex);
//      four-channel position mask (hex); digital point kinds (hex, type-mask word 0); option
//      word (hex); event/reaction count; PID loop count; address span
// The fields are ';'-separated. The header of the file names the connection variants, one
// column word each; only the first eight columns can be marked, since the mask is one byte.
//
// A unit of the type must fit the unit record: a record is refused when its channels are
// outside 0 to 1024, its module positions outside 0 to 32 or more than its channels (which
// would leave no channel to a module), or its event/reaction count outside 0 to 256.

#include "core/NxLumenString.h"
#include "definitions/NxDefinition.h"

#include <cstdint>
#include <string_view>
#include <vector>

class NxIoUnitAddressDefinition : public NxDefinition {
    NX_DECLARE_DYNAMIC(NxIoUnitAddressDefinition)
public:
    // Option word bits.
    static constexpr uint32_t ChoosesTemperatureUnit = 0x2;
    static constexpr uint32_t ClampsAnalogOutputs = 0x4;
    // Connection mask bits the unit editor reads.
    static constexpr uint8_t SerialConnection = 0x2;
    static constexpr uint8_t EthernetConnection = 0x8;
    // What a unit record holds.
    static constexpr int32_t MaxChannels = 1024;
    static constexpr int32_t MaxModules = 32;
    static constexpr int32_t MaxEventReactions = 256;

    // One empty part number per column of the unit type file header as the application has
    // read it so far (NxLumenApp's unit column count).
    NxIoUnitAddressDefinition();
    explicit NxIoUnitAddressDefinition(int columnCount);

    int ReadRecord(NxTextFileReader& file) override;
    // Reads the record from its three lines (without their line feeds).
    int ParseRecordLines(std::string_view first, std::string_view second, std::string_view third);

    // The unit type: low half type-mask word 2, high half word 4.
    uint64_t GetCode() const { return m_nCode; }
    NxLumenString GetTypeDescription() const { return m_strTypeDescription; }
    NxLumenString GetSecondText() const { return m_strSecondText; }
    uint8_t GetConnectionMask() const { return m_byConnectionMask; }
    int GetPartNumberCount() const { return static_cast<int>(m_PartNumbers.size()); }
    // The product number of the column's connection variant; empty outside the columns.
    NxLumenString GetPartNumber(int column) const;
    int32_t GetChannelCount() const { return m_nChannelCount; }
    int32_t GetModuleCount() const { return m_nModuleCount; }
    uint32_t GetOutputPositionMask() const { return m_dwOutputPositionMask; }
    uint32_t GetInputPositionMask() const { return m_dwInputPositionMask; }
    uint32_t GetFourChannelPositionMask() const { return m_dwFourChannelPositionMask; }
    // The positions that accept digital modules of a module class (form word): class 1 at the
    // four-channel positions; class 2 at the positions that accept input or output modules.
    // 0 for any other class.
    uint32_t GetPositionMaskForModuleClass(int moduleClass) const;
    uint32_t GetDigitalPointKinds() const { return m_dwDigitalPointKinds; }
    uint32_t GetOptionWord() const { return m_dwOptionWord; }
    int32_t GetEventReactionCount() const { return m_nEventReactionCount; }
    uint8_t GetPidLoopCount() const { return m_byPidLoopCount; }
    uint8_t GetAddressSpan() const { return m_byAddressSpan; }

private:
    uint64_t m_nCode = 0;
    NxLumenString m_strTypeDescription;
    NxLumenString m_strSecondText;
    uint8_t m_byConnectionMask = 0;
    std::vector<NxLumenString> m_PartNumbers;
    int32_t m_nChannelCount = 0;
    int32_t m_nModuleCount = 0;
    uint32_t m_dwOutputPositionMask = 0;
    uint32_t m_dwInputPositionMask = 0;
    uint32_t m_dwFourChannelPositionMask = 0;
    uint32_t m_dwDigitalPointKinds = 0;
    uint32_t m_dwOptionWord = 0;
    int32_t m_nEventReactionCount = 0;
    uint8_t m_byPidLoopCount = 0;
    uint8_t m_byAddressSpan = 0;
};
