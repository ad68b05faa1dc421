// The I/O unit's texts: its block of the printed strategy database, the channel labels of the
// point lists and the position names of the inspection windows.

#include "io/NxIoUnit.h"

#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "definitions/NxIoUnitAddressDefinition.h"
#include "io/NxControllerPorts.h"
#include "io/NxIoDocumentSeam.h"
#include "io/NxIoUnitKinds.h"
#include "platform/text/NxFormat.h"

#include <iterator>

namespace words = NxTypeMaskWords;

using namespace NxIoUnitKinds;

namespace {

using Style = NxRichTextDocument::Style;

// Widths of the report's labels and values.
constexpr uint32_t kLabelWidth = 17;
constexpr uint32_t kShortLabelWidth = 13;
constexpr uint32_t kValueWidth = 33;
// What a short label is followed by, so that its value lines up with the others.
constexpr const char* kShortLabelGap = "    ";
constexpr int kRuleWidth = 80;

const char* EnabledText(int32_t flag) {
    return flag ? "Enabled" : "Disabled";
}

} // namespace

void NxIoUnit::WriteDatabaseReport(NxRichTextDocument& report, int withDescription) const {
    report.AppendCharLine(kRuleWidth, Style::plain, '_');
    report.AppendText("NAME: ", Style::bold, kLabelWidth);
    report.AppendString(m_strName, Style::italic);
    report.AppendNewLine();
    if (withDescription) {
        report.AppendText("DESCRIPTION: ", Style::bold, kLabelWidth);
        report.AppendString(m_strDescription);
        report.AppendNewLine();
    }

    // A unit whose type is missing from the definitions, or whose port has no record, says so
    // (the data model always has both).
    const NxIoUnitAddressDefinition* definition = GetUnitDefinition();
    report.AppendText("TYPE: ", Style::bold, kLabelWidth);
    report.AppendString(definition ? definition->GetName() : NxLumenString("Unknown"), Style::plain,
                        kValueWidth);
    report.AppendNewLine();

    NxIoDocumentSeam* document = NxGetIoDocument();
    const NxLumenPort* port =
        document ? document->GetControllerPorts().GetPort(m_byControllerPortAttachedTo) : nullptr;
    const int32_t portKind = port ? port->GetPortKind() : NxLumenPort::kUnsetPort;
    report.AppendText("PORT: ", Style::bold, kShortLabelWidth);
    report.AppendText(kShortLabelGap);
    if (portKind == NxLumenPort::kSerialPort)
        report.AppendString(
            NxFormat("Serial %d, RS-485, %d baud", m_byControllerPortAttachedTo,
                     document->GetControllerPorts().GetBaudRate(m_byControllerPortAttachedTo)));
    else if (portKind == NxLumenPort::kEthernetPort)
        report.AppendString(NxFormat("Ethernet %d", m_wEthernetPort));
    else
        report.AppendText("Invalid Port");
    report.AppendNewLine();

    report.AppendText("ADDRESS: ", Style::bold, kLabelWidth);
    if (portKind == NxLumenPort::kEthernetPort) {
        report.AppendString(m_strHostname, Style::plain, kValueWidth);
        if (m_dwBackupIPAddress != 0) {
            report.AppendNewLine();
            report.AppendText("BACKUP ADDRESS: ", Style::bold, kLabelWidth);
            report.AppendString(m_strBackupHostname, Style::plain, kValueWidth);
        }
    } else {
        report.AppendString(NxFormat("%d", m_wAddress), Style::plain, kValueWidth);
    }
    report.AppendNewLine();

    report.AppendText("WATCHDOG: ", Style::bold, kShortLabelWidth);
    report.AppendText(kShortLabelGap);
    report.AppendText(EnabledText(m_bIsWatchdogEnabled));
    report.AppendNewLine();
    report.AppendText("ENABLE: ", Style::bold, kLabelWidth);
    report.AppendText(EnabledText(m_bIsEnabled), Style::plain, kValueWidth);
    report.AppendNewLine();
    report.AppendText("REFERENCE COUNT: ", Style::bold, kLabelWidth);
    report.AppendString(NxFormat("%d", GetReferenceCount()));
    report.AppendNewLine();
    report.AppendNewLine();
}

NxLumenString NxIoUnit::FormatChannelLabel(int channel) const {
    return NxFormat("%d", GetChannelsPerModule() == 1 ? channel : GetChannelInModule(channel));
}

NxLumenString NxIoUnit::FormatPositionName(uint32_t positionCode) const {
    if (positionCode == 0)
        return "N/A";
    // The older units' position codes are four decimal digits; the memory-mapped, newer and
    // remote units' name a bank, a module position and a channel letter.
    if (HasW2(m_TypeMask, words::kOlderUnits))
        return NxFormat("%d%d.%d%d", static_cast<int>((positionCode >> 12) & 0xF),
                        static_cast<int>((positionCode >> 8) & 0xF),
                        static_cast<int>((positionCode >> 4) & 0xF), static_cast<int>(positionCode & 0xF));
    if (!HasW2(m_TypeMask, words::kMemoryMappedUnits) && !IsNewerOrRemote(m_TypeMask))
        return NxLumenString();

    // Bytes 0 and 1 are the numbers, byte 2 chooses the bank letter (no text for other values)
    // and byte 3 is the letter after them: 'a' to 'z', "?" past 'z'.
    static const char* const kBankFormats[] = {"A%d.%d", "B%d.%d", "R%d.%d", "S%d.%d"};
    const int b0 = static_cast<int>(positionCode & 0xFF);
    const int b1 = static_cast<int>((positionCode >> 8) & 0xFF);
    const uint32_t b2 = (positionCode >> 16) & 0xFF;
    const uint32_t b3 = positionCode >> 24;
    NxLumenString text;
    if (b2 < std::size(kBankFormats))
        text = NxFormat(kBankFormats[b2], b0, b1);
    if ('a' + b3 <= 'z')
        text += static_cast<char>('a' + b3);
    else
        text += '?';
    return text;
}
