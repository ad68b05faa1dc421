/*
 * Turns values of a loop into what the views display, and the user's changes into the two messages
 * written to the engine. Changes collects values and mask bits side by side, and WriteChanges
 * frames them as a binary packet and a line of text. The values carry no tag and are not sorted:
 * they go out in the order of the Add calls, and only the mask tells which fields they belong to.
 */
#include "ui/inspect/NxPidViewSupport.h"

#include "core/Faultbook.h"
#include "core/NxTypeMaskWords.h"
#include "debugger/engine/NxDebugDude.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "io/NxAnalogPoint.h"
#include "items/NxItemAccess.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>
#include <cstring>

namespace words = NxTypeMaskWords;

namespace NxPidView {

void SetFieldColour(QLineEdit* field, const QColor& colour) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    // Set on every call, not just for red, so that a field leaving red loses its white text again.
    palette.setColor(QPalette::Text,
                     colour == kRed ? QColor(Qt::white) : QApplication::palette().color(QPalette::Text));
    field->setPalette(palette);
}

QColor FieldColour(const QLineEdit* field) {
    return field->palette().color(QPalette::Base);
}

QColor WindowColour() {
    return QApplication::palette().color(QPalette::Base);
}

QColor ButtonFaceColour() {
    return QApplication::palette().color(QPalette::Button);
}

bool StatusText(int16_t status, QString* text) {
    char buffer[256] = {};
    int length = 0;
    // The cast keeps the 16-bit pattern of a negative status: -9 is looked up as 65527. On failure
    // the caller's text stays untouched.
    if (!FbLookupErrorText(static_cast<uint16_t>(status), buffer, sizeof buffer, &length))
        return false;
    *text = QString::fromLatin1(buffer, length);
    return true;
}

QString ValueText(float value) {
    // Seven significant digits hide the noise of widening to double: 0.1f shows as 0.1, while
    // 12345678 shows as 1.234568e+07.
    return NxCodePage::ToQString(NxFormat("%-1.7g", static_cast<double>(value)));
}

QString Trimmed(const QLineEdit* field) {
    return field->text().trimmed();
}

bool ScaledRangeOf(const NxLumenItem& item, float* low, float* high) {
    const auto* point = dynamic_cast<const NxAnalogPoint*>(&item);
    if (!point)
        return false;
    *low = point->GetZeroScaleValue();
    *high = point->GetFullScaleValue();
    return true;
}

bool ValidRangeOf(const NxLumenItem& item, const NxLumenItem* unit, float* low, float* high) {
    const auto* point = dynamic_cast<const NxAnalogPoint*>(&item);
    if (!point)
        return false;
    // The scaled range is stored first, so each early return after it leaves a complete result.
    const float scaledLow = point->GetZeroScaleValue();
    const float scaledHigh = point->GetFullScaleValue();
    *low = scaledLow;
    *high = scaledHigh;
    // Only an analog input reaches beyond its scaled range.
    if (point->GetTypeMask() != NxTypeMask(0, words::kAnalogInput, 0, 0, 0))
        return true;
    NxDefinitionLists* lists = NxItemAccess::Definitions();
    if (!lists)
        return true;
    float rangeLow = 0, rangeHigh = 0, lowest = 0, highest = 0;
    // Without a unit the point is looked up among the analog module definitions.
    const bool channelTypes = unit && unit->GetTypeMask().Intersects(
                                          NxTypeMask(0, 0, words::kModularUnits, 0, words::kAllUnitsHigh));
    if (channelTypes) {
        const NxTLMChannelDefinition* type = lists->m_TLMChannels.FindByTypeId(point->GetDefinitionId());
        if (!type)
            return true;
        lowest = type->GetFirstRangeValue();
        rangeLow = type->GetRangeLow();
        rangeHigh = type->GetRangeHigh();
        highest = type->GetFourthRangeValue();
    } else {
        const NxAnalogModuleDefinition* module = lists->m_AnalogInputs.FindById(point->GetDefinitionId());
        if (!module)
            return true;
        lowest = module->GetLowerLimit();
        rangeLow = module->GetRangeLow();
        rangeHigh = module->GetRangeHigh();
        highest = module->GetUpperLimit();
    }
    // A range without width would divide by zero: the scaled range stays.
    if (rangeHigh == rangeLow)
        return true;
    // Carries the definition's outer limits over to the scaled units. With a range of 4 to 20,
    // limits of 0 and 24 and a scale of 0 to 100, the factor is 6.25, giving -25 and 125.
    const float factor = (scaledHigh - scaledLow) / (rangeHigh - rangeLow);
    *high = (highest - rangeLow) * factor + scaledLow;
    *low = (lowest - rangeLow) * factor + scaledLow;
    return true;
}

std::vector<uint8_t> XvalPacket(bool enable, uint64_t mask, const std::vector<uint8_t>& values) {
    std::vector<uint8_t> packet(14 + values.size(), 0);
    // Counts the bytes after the length field itself: two floats make 8 bytes of values, a length
    // of 18 and a packet of 22.
    const auto length = static_cast<int16_t>(values.size() + 10);
    std::memcpy(packet.data() + 2, &length, sizeof length);
    packet[4] = 2;
    packet[5] = enable ? 1 : 0;
    // Copied bytewise because offset 6 is not aligned for a 64-bit value; the byte order is the
    // machine's own.
    std::memcpy(packet.data() + 6, &mask, sizeof mask);
    std::copy(values.begin(), values.end(), packet.begin() + 14);
    return packet;
}

std::string IvalText(const std::string& values, uint64_t mask) {
    // Each value already ends in a blank, so two blanks precede the mask: an integer 1 under
    // kModeBit gives "1  131072..".
    return NxFormat("%s %I64d..", values.c_str(), static_cast<long long>(mask));
}

namespace {

// The argument's type decides how many bytes are added, 4 for both float and int32_t; another
// width would shift the values behind it.
template <typename T> void AppendBytes(std::vector<uint8_t>& bytes, T value) {
    const auto* first = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), first, first + sizeof value);
}

// Writes from the windows go out on the user's connection.
constexpr int kUiConnection = 0;

} // namespace

// Call once per bit: a repeated call appends a second value while the mask stays the same, and the
// two no longer match.
void Changes::AddXval(uint64_t bit, float value) {
    xvalMask |= bit;
    AppendBytes(xvalValues, value);
}

void Changes::AddXval(uint64_t bit, int32_t value) {
    xvalMask |= bit;
    AppendBytes(xvalValues, value);
}

void Changes::AddIval(uint64_t bit, float value) {
    ivalMask |= bit;
    // The fixed format writes six decimals, so 0.5 becomes "0.500000 "; the trailing blank
    // separates it from the next value.
    ivalText += NxFormat("%f ", static_cast<double>(value));
}

void Changes::AddIval(uint64_t bit, int32_t value) {
    ivalMask |= bit;
    ivalText += NxFormat("%d ", value);
}

void WriteChanges(NxDebugDude& engine, const NxLumenString& name, int isParameter, const Changes& changes) {
    // A changed flag alone sends a packet with an empty mask and no values. The enable byte goes
    // out in every packet, so enable must hold the wanted state even when only values changed.
    if (changes.xvalMask != 0 || changes.commChanged) {
        const std::vector<uint8_t> packet = XvalPacket(changes.enable, changes.xvalMask, changes.xvalValues);
        engine.WritePidLoop(name, packet.data(), static_cast<int>(packet.size()), 1, isParameter,
                            kUiConnection);
    }
    if (changes.ivalMask != 0) {
        const std::string text = IvalText(changes.ivalText, changes.ivalMask);
        // The size leaves out the terminating null, and the fourth argument is 0 for text where
        // the packet passes 1.
        engine.WritePidLoop(name, reinterpret_cast<const uint8_t*>(text.c_str()),
                            static_cast<int>(text.size()), 0, isParameter, kUiConnection);
    }
}

} // namespace NxPidView
