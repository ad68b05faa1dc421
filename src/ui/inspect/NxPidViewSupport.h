#pragma once
// What the two PID loop views share: the loop's value record (387 bytes: the read's status,
// flags, the engine's record IVAL at 3 and the I/O unit's record XVAL at 195, 192 bytes each),
// the valid range of a source point, the error field's text, the field colours, and what Apply
// sends (the XVAL change packet and the IVAL text) and how.

#include "core/NxLumenString.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

class NxDebugDude;
class NxLumenItem;
class NxPidLoop;
class QLineEdit;
class QWidget;

namespace NxPidView {

constexpr size_t kRecordSize = 387;
constexpr size_t kIval = 3;
constexpr size_t kXval = 195;
using Record = std::array<uint8_t, kRecordSize>;

// Offsets within the engine's and the unit's records.
enum Field : size_t {
    input = 0,
    setpoint = 4,
    feedForward = 8,
    output = 12,
    gain = 16,
    tuneI = 20,
    tuneD = 24,
    feedForwardGain = 28,
    maxChange = 32,
    minChange = 36,
    inputLow = 40,
    inputHigh = 44,
    lowerClamp = 48,
    upperClamp = 52,
    scanTime = 56,
    clampLowOrUnder = 60,
    clampHighOrOver = 64,
    mode = 68,
    options = 72,
    scanCount = 152,
    statusBits = 156,
};
// Where the plot reads the input and setpoint it draws.
constexpr size_t kPlotInput = 279;
constexpr size_t kPlotSetpoint = 283;

inline int16_t Status(const Record& record) {
    int16_t status = 0;
    std::memcpy(&status, record.data(), sizeof status);
    return status;
}
inline float FloatAt(const Record& record, size_t offset) {
    float value = 0;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}
inline int32_t IntAt(const Record& record, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}
// Statuses with which the engine's record and the communication flag are still good.
inline bool IvalIsGood(int16_t status) {
    return status == 0 || status == -9 || status == -18 || status == -93;
}

// Colours of the fields.
inline const QColor kGreen{0, 255, 0};
inline const QColor kYellow{255, 255, 0};
inline const QColor kRed{255, 0, 0};
inline const QColor kOrange{255, 128, 0};
inline const QColor kMagenta{255, 0, 255};
// The field's background; white text on red.
void SetFieldColour(QLineEdit* field, const QColor& colour);
QColor FieldColour(const QLineEdit* field);
// The colours the system gives a field and a button face.
QColor WindowColour();
QColor ButtonFaceColour();

// The error texts' text of a read's status; false when they do not know it.
bool StatusText(int16_t status, QString* text);

// A float as the views show it ("%-1.7g").
QString ValueText(float value);
// The trimmed text of a field.
QString Trimmed(const QLineEdit* field);

// The range of values a source point can deliver: an analog input's scaled range widened by
// its module's margins (from the channel type of a unit of the newer families, otherwise from
// the module definition); any other point's scaled range. A definition whose range has no
// width leaves the scaled range. False (nothing set) when the point is not an analog point.
bool ValidRangeOf(const NxLumenItem& point, const NxLumenItem* unit, float* low, float* high);
// The scaled range of an analog point; false when the item is none.
bool ScaledRangeOf(const NxLumenItem& point, float* low, float* high);

// The XVAL packet: 0, 0, the values' length + 10 (int16), 2, the enable byte, the 64-bit change
// mask, then the values.
std::vector<uint8_t> XvalPacket(bool enable, uint64_t mask, const std::vector<uint8_t>& values);
// The IVAL text: the values (each "%f " or "%d "), then the mask as "%I64d..".
std::string IvalText(const std::string& values, uint64_t mask);

// The mode's bit in both masks.
constexpr uint64_t kModeBit = 0x20000;

// What Apply gathered: the changed values of the unit's record (XVAL, as bytes) and of the
// engine's record (IVAL, as text), each with the mask of their fields, and the communication
// flag.
struct Changes {
    std::vector<uint8_t> xvalValues;
    uint64_t xvalMask = 0;
    std::string ivalText;
    uint64_t ivalMask = 0;
    bool commChanged = false;
    bool enable = false;

    void AddXval(uint64_t bit, float value);
    void AddXval(uint64_t bit, int32_t value);
    void AddIval(uint64_t bit, float value);
    void AddIval(uint64_t bit, int32_t value);
};
// Writes the XVAL packet when a unit value or the flag changed, then the IVAL text when an
// engine value changed.
void WriteChanges(NxDebugDude& engine, const NxLumenString& name, int isParameter, const Changes& changes);

} // namespace NxPidView
