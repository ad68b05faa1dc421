/*
 * Turns the raw bytes of a unit's record into display texts and colours. DigitalState and
 * AnalogText find a channel's place from the request flags or the unit's kind and read it in host
 * order. The information area is big-endian apart from the length at its start, so
 * InformationValues uses the Big and Swap helpers there. InformationLabels and InformationValues
 * step through the same rows in the same order, so a row added to one must be added to the other.
 */
#include "ui/inspect/NxUnitValueTexts.h"

#include "core/Faultbook.h"
#include "core/NxTypeMaskWords.h"
#include "io/NxIoUnit.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxSmallHelpers.h"
#include "platform/system/NxVersionText.h"
#include "platform/text/NxFormat.h"
#include "ui/inspect/NxUnitDisplayKinds.h"

#include <cstring>

namespace words = NxTypeMaskWords;

namespace NxUnitValueTexts {

namespace {

using namespace NxUnitDisplayKinds;

constexpr int kOnText = 2209;
constexpr int kOffText = 2208;

// Copied bytewise because the offsets need not be aligned for T.
template <class T> T HostAt(const uint8_t* bytes, size_t offset) {
    T value{};
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

uint32_t Big32(const uint8_t* bytes, size_t offset) {
    // Each byte is widened to unsigned before the shift, as a top byte of 0x80 or more would not
    // fit a signed int. Bytes 08 01 00 02 give 0x08010002.
    return uint32_t{bytes[offset]} << 24 | uint32_t{bytes[offset + 1]} << 16 |
           uint32_t{bytes[offset + 2]} << 8 | bytes[offset + 3];
}

uint16_t Big16(const uint8_t* bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

// A float stored big-endian, in host order.
float SwapFloatBytes(const uint8_t* bytes, size_t offset) {
    const uint32_t bits = Big32(bytes, offset);
    float value = 0;
    // Copying keeps the bit pattern; an assignment would convert the integer to a number.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A zero-terminated text of the status area, at most until the next field.
NxLumenString TextAt(const uint8_t* bytes, size_t offset, size_t size) {
    const auto* text = reinterpret_cast<const char*>(bytes + offset);
    return NxLumenString(text, strnlen(text, size));
}

NxLumenString MacText(const uint8_t* bytes, size_t offset) {
    const uint8_t* mac = bytes + offset;
    return NxFormat("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

NxLumenString IpText(const uint8_t* bytes, size_t offset) {
    const uint8_t* ip = bytes + offset;
    return NxFormat("%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
}

bool Bit(uint64_t word, int bit) {
    // A bit out of range reads as off, which lets callers pass -1 for a channel that has no place.
    return bit >= 0 && bit < 64 && (word >> bit) & 1;
}

// The bit of the channel in the one 64-bit word of a unit without per-module words.
int MapBit(const NxIoUnit& unit, int channel) {
    if (unit.GetNumPts() <= 64)
        return channel;
    // Unit sizes above 64 other than 512 have no place in the word, and their -1 reads as off.
    return unit.GetNumPts() == 512 ? ConvertPointIndex32To4(channel) : -1;
}

} // namespace

bool DigitalState(const NxUnitViewRecord& values, const NxIoUnit& unit, int channel, bool external) {
    const int module = unit.GetModuleOfChannel(channel);
    const int position = unit.GetChannelInModule(channel);
    // The flags are tried in a fixed order: 32-bit module words, 64-bit module words, then the
    // single map. The 16 internal words fill 64 bytes and the external ones follow, so module 3
    // external is at 64 + 12 = 76.
    if (values.flags[kModuleWords32Flag]) {
        if (module < 0 || module >= 16 || position < 0 || position >= 32)
            return false;
        return HostAt<uint32_t>(values.masks, (external ? 64 : 0) + 4 * static_cast<size_t>(module)) >>
                   position &
               1;
    }
    if (values.flags[kModuleWords64Flag]) {
        if (module < 0 || module >= 16)
            return false;
        // Here the 16 internal words take 128 bytes, so module 3 external is at 128 + 24 = 152.
        return Bit(HostAt<uint64_t>(values.masks, (external ? 128 : 0) + 8 * static_cast<size_t>(module)),
                   position);
    }
    const uint64_t word = HostAt<uint64_t>(values.masks, external ? 8 : 0);
    // These units use every fourth bit: channel 5 is bit 20, and from channel 16 on the bit is out
    // of range and reads as off.
    if (values.flags[kMap64Flag] && W2(unit.GetTypeMask(), words::kDigitalQuadRackUnit))
        return Bit(word, 4 * channel);
    return Bit(word, MapBit(unit, channel));
}

ColouredText DigitalText(bool on) {
    return on ? ColouredText{NxStrings::Get(kOnText), kNavy} : ColouredText{NxStrings::Get(kOffText), kWhite};
}

NxLumenString AnalogText(const NxUnitViewRecord& values, const NxTypeMask& kind, int channel, bool external,
                         bool converted) {
    int element = channel;
    // Each channel sits 32 elements after the last, so channel 3 is element 96, which is 384 bytes
    // into the array.
    if (W2(kind, words::kAnalogRackUnit))
        element = 32 * channel;
    else if (IsRack(kind) && converted)
        element = ConvertPointIndex64To32(channel);
    // Keeps the read within 1024 elements; a channel without a place gets an empty text.
    if (element < 0 || element >= 1024)
        return {};
    // The offset counts from the start of the whole record, not of the array, to match the pointer
    // passed below.
    const size_t offset =
        (external ? offsetof(NxUnitViewRecord, secondChannels) : offsetof(NxUnitViewRecord, firstChannels)) +
        4 * static_cast<size_t>(element);
    const float value = HostAt<float>(reinterpret_cast<const uint8_t*>(&values), offset);
    return NxFormat("%-1.7g", static_cast<double>(value));
}

bool ErrorText(int16_t status, NxLumenString& text) {
    if (status == 0) {
        text = "None";
        return true;
    }
    if (status == -52) {
        text = "Communication from control engine to I/O unit not opened";
        return true;
    }
    char buffer[256] = {};
    int length = 0;
    // The lookup takes the status as its unsigned 16-bit pattern, so -1 is passed as 65535. On
    // failure the caller's text is left untouched.
    if (!FbLookupErrorText(static_cast<uint16_t>(status), buffer, sizeof buffer, &length))
        return false;
    text.assign(buffer, static_cast<size_t>(length));
    return true;
}

// Gives 18 labels for a rack and 21 for other units, which add the ARCNET, loader version and RAM
// rows.
std::vector<NxLumenString> InformationLabels(bool rack) {
    std::vector<NxLumenString> labels{"PERFORMANCE/WARNINGS"};
    if (rack)
        labels.insert(labels.end(),
                      {"    Full-featured modules average scantime", "    Simple modules average scantime"});
    else
        labels.insert(labels.end(), {"    Analog and high-density digital scanner",
                                     "    Digital scanner (4-channel modules)", "    ARCNET reconfigs"});
    labels.push_back("HARDWARE/FIRMWARE INFORMATION");
    if (!rack)
        labels.push_back("    Loader version");
    labels.insert(labels.end(), {"    Firmware version", "    Firmware build time/date"});
    if (rack)
        labels.push_back("    Hardware name, type");
    else
        labels.insert(labels.end(), {"    Hardware name, type, revision", "    Installed RAM"});
    labels.insert(labels.end(),
                  {"ADDRESS AND NETWORK INFORMATION", "    Primary Network Interface", "        MAC address",
                   "        TCP/IP address", "        TCP/IP subnet mask", "        TCP/IP default gateway",
                   "    Secondary Network Interface", "        MAC address", "        TCP/IP address",
                   "        TCP/IP subnet mask", "        TCP/IP default gateway"});
    return labels;
}

std::vector<ColouredText> InformationValues(const uint8_t* info, bool rack, bool remote) {
    // Taking the size from the labels keeps both columns equally long. Headings are never written
    // below and keep the blank.
    const size_t rowCount = InformationLabels(rack).size();
    std::vector<ColouredText> values(rowCount, ColouredText{" ", kBlack});
    const int32_t length = HostAt<int32_t>(info, 0);
    // With a zero length nothing else in the area is read and every row stays blank.
    if (length == 0)
        return values;

    const uint32_t firmware = Big32(info, 0x20);
    // Other units need both a long enough area and a top firmware byte above 7: 0x08000000 passes,
    // 0x07010000 does not.
    const bool scanTimes = rack || (length > 327 && (firmware >> 24) > 7);
    const bool arcnet = rack || length > 327;
    const bool secondary = rack ? !remote : length > 367;

    size_t row = 1;
    // The row advances in the loop header, so the continue below still moves on to the next
    // scanner's row.
    for (int scanner = 0; scanner < 2; ++scanner, ++row) {
        if (!scanTimes) {
            values[row] = {"Not available with 7.1 or earlier firmware", kGrey};
            continue;
        }
        const float ms = SwapFloatBytes(info, scanner == 0 ? 0x144 : 0x148);
        const float limit = scanner == 0 ? 30.0f : 50.0f;
        // Exactly -1 marks a disabled scanner. It is tested before the limits, since the range
        // test would otherwise paint it red as a negative time.
        if (ms == -1.0f)
            values[row] = {"Disabled", kOrange};
        else
            values[row] = {NxFormat("%-2.3f ms between scans", static_cast<double>(ms)),
                           ms >= 0 && ms <= limit ? kGreen : kRed};
    }
    if (!rack) {
        const uint32_t reconfigurations = Big32(info, 0x104);
        values[row++] = arcnet ? ColouredText{NxFormat("%d", static_cast<int>(reconfigurations)),
                                              reconfigurations == 0 ? kGreen : kRed}
                               : ColouredText{"Not available with older firmware", kGrey};
    }
    ++row; // HARDWARE/FIRMWARE INFORMATION
    if (!rack)
        values[row++].text = FormatFirmwareVersion(Big32(info, 0x1C));
    values[row++].text = FormatFirmwareVersion(firmware);
    // Each size is the distance to the next field, 80 and 16 bytes here, so a text that fills its
    // field without a terminator stops at the border.
    values[row++].text = TextAt(info, 0xB4, 0x104 - 0xB4) + ", " + TextAt(info, 0xA4, 0xB4 - 0xA4);
    const NxLumenString hardware = TextAt(info, 0x84, 0xA4 - 0x84);
    if (rack) {
        values[row++].text = NxFormat("%s, 0x%X", hardware.c_str(), Big32(info, 0x24));
    } else {
        values[row++].text = NxFormat("%s, 0x%X, %d/%d/%d", hardware.c_str(), Big32(info, 0x24), info[0x28],
                                      info[0x29], Big16(info, 0x2A));
        // The size is formatted in place into the row's text, so the row is advanced separately
        // afterwards.
        values[row].text.FormatByteSize(Big32(info, 0x2C));
        ++row;
    }
    row += 2; // ADDRESS AND NETWORK INFORMATION, Primary Network Interface
    values[row++].text = MacText(info, 0x32);
    values[row++].text = IpText(info, 0x38);
    values[row++].text = IpText(info, 0x3C);
    values[row++].text = IpText(info, 0x40);
    ++row; // Secondary Network Interface
    // All four address rows must be filled here, because the return skips the reads below.
    if (!secondary) {
        for (int i = 0; i < 4; ++i)
            values[row++] = {"Not available on this device", kGrey};
        return values;
    }
    // The secondary fields are not laid out like the primary ones: the MAC lies after the address
    // and the mask, and the gaps differ. Each offset therefore stands on its own and can't be
    // derived from the primary block.
    values[row++].text = MacText(info, 0x15C);
    values[row++].text = IpText(info, 0x14C);
    values[row++].text = IpText(info, 0x154);
    values[row++].text = IpText(info, 0x164);
    return values;
}

} // namespace NxUnitValueTexts
