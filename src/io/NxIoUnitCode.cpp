// The I/O unit's part of the controller code: the base lines every kind writes through
// NxIoUnit::WriteControllerCode, the walk over the channel items, and the pieces the kinds'
// declaration lines share (masks over the points, the address rule, the checked texts).

#include "io/NxIoUnit.h"

#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxControllerPorts.h"
#include "io/NxIoAccess.h"
#include "io/NxIoDocumentSeam.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxChannelItem.h"
#include "items/NxControllerText.h"
#include "items/NxLumenVariable.h"
#include "platform/system/NxNetworkAddress.h"
#include "platform/system/NxSmallHelpers.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

namespace words = NxTypeMaskWords;

using namespace NxIoUnitKinds;

namespace {

// The kind of a serial channel's slot, matched exactly.
const NxTypeMask kSerialChannelKind(0, words::kSerialChannel, 0, 0, 0);
// The ASCII-mode bit of a declaration's flags.
constexpr uint32_t kAsciiModeFlag = 0x80000000u;
constexpr int32_t kAsciiMode = 0;

} // namespace

int NxIoUnit::GetExtraFlag() const {
    return 0;
}

int NxIoUnit::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    const char* name = m_strName.c_str();
    switch (pass) {
    case NxControllerPass::Declarations:
        if (!CheckNameForControllerCode())
            return 0;
        if (m_nRetries != kDefaultRetries && !file.Write(NxFormat("%%%s %d BRD.TRIES\n", name, m_nRetries)))
            return 0;
        return WriteChannelItemsCode(file, pass);
    case NxControllerPass::ArrayEntries:
        if (!CheckNameForControllerCode())
            return 0;
        return file.Write(NxFormat("%%%s ,\n", name)) ? 1 : 0;
    case NxControllerPass::Enables: {
        if (!CheckNameForControllerCode())
            return 0;
        const auto enables = static_cast<uint32_t>(ChannelMask(PointFlag::Enabled, 1, 32));
        return file.Write(NxFormat("%u %%%s ENABLES!\n", enables, name)) ? 1 : 0;
    }
    case NxControllerPass::InitializeOnRun:
        return WriteChannelItemsCode(file, pass);
    default:
        return 1;
    }
}

int NxIoUnit::WriteChannelItemsCode(NxTextFileWriter& file, int pass) const {
    if (m_Channels.empty())
        return 1;
    const int extended = UsesExtendedPointDeclaration();
    const bool skipsPartnerChannels = !IsNewerOrRemote(m_TypeMask);
    for (size_t channel = 0; channel < m_Channels.size(); ++channel) {
        const NxIoSlot& slot = m_Channels[channel];
        if (slot.IsEmpty())
            continue;
        // A quadrature point spans two channels: its slot is on both.
        if (slot.m_Mask != kSerialChannelKind && skipsPartnerChannels && channel % 2 == 1 &&
            (slot.m_Mask.GetWord(0) & words::kQuadratureCounter))
            continue;
        std::unique_ptr<NxLumenItem> item = NxIoAccess::FindStrategyItem(slot.m_nId, slot.m_Mask);
        auto* channelItem = dynamic_cast<NxChannelItem*>(item.get());
        if (!channelItem)
            continue;
        if (!channelItem->WritePointCode(file, pass, extended))
            return 0;
    }
    return 1;
}

// ---- Pieces of the declarations ----

bool NxIoUnit::ChannelPointHas(int channel, PointFlag flag) const {
    const NxIoSlot* slot = GetChannelSlot(channel);
    if (!slot || slot->IsEmpty())
        return false;
    std::unique_ptr<NxLumenItem> item = NxIoAccess::FindStrategyItem(slot->m_nId, slot->m_Mask);
    const auto* point = dynamic_cast<const NxIoPoint*>(item.get());
    if (!point)
        return false;
    return (flag == PointFlag::Enabled ? point->IsEnabled() : point->IsWatchdogEnabled()) != 0;
}

uint64_t NxIoUnit::ChannelMask(PointFlag flag, int step, int bitCount) const {
    uint64_t mask = 0;
    for (int channel = 0; channel < static_cast<int>(m_Channels.size()); ++channel) {
        const int bit = channel * step;
        if (bit >= bitCount)
            break;
        if (ChannelPointHas(channel, flag))
            mask |= uint64_t{1} << bit;
    }
    return mask;
}

uint64_t NxIoUnit::FourPerModuleChannelMask(PointFlag flag) const {
    const bool wide = HasWideModules();
    uint64_t mask = 0;
    for (int channel = 0; channel < static_cast<int>(m_Channels.size()); ++channel) {
        if (wide && channel % 32 >= 4)
            continue;
        const int bit = wide ? ConvertPointIndex32To4(channel) : channel;
        if (bit < 64 && ChannelPointHas(channel, flag))
            mask |= uint64_t{1} << bit;
    }
    return mask;
}

NxIoUnit::IpValue NxIoUnit::ApplyAddressRule() const {
    std::string message;
    if (IsValidIpAddress(m_strHostname, message))
        return {ResolveIPv4Address(m_strHostname), false};
    return {};
}

double NxIoUnit::GetDeclaredWatchdogTimeout() const {
    return m_bIsWatchdogEnabled ? static_cast<double>(m_fWatchdogTimeoutValue) : 0.0;
}

uint32_t NxIoUnit::GetAsciiModeBit() const {
    NxIoDocumentSeam* document = NxGetIoDocument();
    if (!document)
        return 0;
    return document->GetControllerPorts().GetMode(m_byControllerPortAttachedTo) == kAsciiMode ? kAsciiModeFlag
                                                                                              : 0;
}

bool NxIoUnit::FormatHostnameWord(const NxLumenString& hostname, const char* what, std::string& word) const {
    // The host name ends the declaration line as one word that the declaring word reads after
    // the unit's name: an empty one would make it read the first word of the next line, a blank
    // or a control character (from an old or altered file) other words of the line.
    const bool oneWord = !hostname.empty() && NxControllerText::IsLineText(hostname) &&
                         hostname.find(' ') == std::string::npos;
    if (!oneWord) {
        NxMessageBox(NxFormat("Compile error: The %s \"%s\" of the I/O unit \"%s\" is empty or holds a blank "
                              "or a control character, which cannot be written into controller code.",
                              what, hostname.c_str(), m_strName.c_str()),
                     MB_OK | MB_ICONERROR);
        return false;
    }
    word = " " + hostname;
    return true;
}

bool NxIoUnit::CheckNameForControllerCode() const {
    if (IsValidItemName(m_strName))
        return true;
    NxMessageBox(
        NxFormat("Compile error: The I/O unit name \"%s\" is not a valid name. A name must start with a "
                 "letter, followed by letters, numbers and underscores.",
                 m_strName.c_str()),
        MB_OK | MB_ICONERROR);
    return false;
}
