// The I/O unit's stored forms: the archive (copy/paste packages, chart export, the XML
// diagnostic dump) and the tag-database record.

#include "io/NxIoUnit.h"

#include "core/NxRecordBytes.h"
#include "core/NxXmlDump.h"
#include "io/NxChannelRenumbering.h"
#include "io/NxIoDocumentSeam.h"
#include "io/NxIoUnitKinds.h"
#include "io/NxModuleCodes.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"

#include <algorithm>
#include <stdexcept>
#include <string>

using namespace NxIoUnitKinds;

namespace {

// Bytes of one stored mask, four for each word. Reading and writing both step through the mask
// tables by this size.
constexpr size_t kMaskSize = 4 * NxTypeMask::kWordCount;

// The unused words the archive keeps where older versions stored fields.
constexpr int kReservedArchiveWords = 4;

NxTypeMask ReadMask(std::span<const uint8_t> record, size_t offset) {
    uint32_t words[NxTypeMask::kWordCount];
    for (int i = 0; i < NxTypeMask::kWordCount; ++i)
        words[i] = NxRecordBytes::GetUInt32(record, offset + 4 * static_cast<size_t>(i));
    return NxTypeMask(words[0], words[1], words[2], words[3], words[4]);
}

// A record keeps ids and masks in separate tables, so one slot is put together from two offsets.
NxIoSlot ReadSlot(std::span<const uint8_t> record, size_t idOffset, size_t maskOffset) {
    NxIoSlot slot;
    slot.Set(ReadMask(record, maskOffset), NxRecordBytes::GetInt32(record, idOffset));
    return slot;
}

// Writes a table of slots: an id (4 bytes) each from idsOffset and a mask each from
// masksOffset, `capacity` of each; the places past the used slots hold the empty slot (id -1,
// empty mask). Each table's range is checked once, not each field: a record has over a thousand
// slots, and every unit a strategy's open reads is written again to see whether reading
// repaired it.
void WriteSlots(std::span<uint8_t> record, size_t idsOffset, size_t masksOffset, size_t capacity,
                std::span<const NxIoSlot> used) {
    NxRecordBytes::CheckField(record.size(), idsOffset, 4 * capacity);
    NxRecordBytes::CheckField(record.size(), masksOffset, kMaskSize * capacity);
    uint8_t* id = record.data() + idsOffset;
    uint8_t* mask = record.data() + masksOffset;
    for (size_t i = 0; i < capacity; ++i, id += 4, mask += kMaskSize) {
        // Past the used slots the pointer is null, which selects the empty slot's values below.
        // The whole capacity is written, so nothing the buffer held before remains in the tables.
        const NxIoSlot* slot = i < used.size() ? &used[i] : nullptr;
        // The empty id -1 is stored as four bytes of 0xFF.
        NxRecordBytes::StoreLE(id, static_cast<uint32_t>(slot ? slot->m_nId : -1));
        for (int w = 0; w < NxTypeMask::kWordCount; ++w)
            NxRecordBytes::StoreLE(mask + 4 * static_cast<size_t>(w), slot ? slot->m_Mask.GetWord(w) : 0u);
    }
}

// The slots a table's count says are in use, as far as the unit holds them.
std::span<const NxIoSlot> UsedSlots(const std::vector<NxIoSlot>& table, int32_t count) {
    // A negative count, such as the module count -1, gives an empty span, and a count above the
    // table's size is cut to that size. A count of 512 over 64 slots yields 64.
    const size_t used = std::min(table.size(), static_cast<size_t>(std::max(count, 0)));
    return {table.data(), used};
}

// Dotted decimal of an address in host order (first octet highest).
NxLumenString DottedAddress(uint32_t address) {
    return NxFormat("%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                    address & 0xFF);
}

void CheckCount(NxArchive& ar, int32_t value, int32_t low, int32_t high, const char* what) {
    // Both bounds are themselves accepted values.
    if (value < low || value > high)
        ar.Fail(NxArchiveException::badCount, std::string("I/O unit ") + what + " " + std::to_string(value) +
                                                  " outside " + std::to_string(low) + " .. " +
                                                  std::to_string(high));
}

void ReadSlotFromArchive(NxArchive& ar, NxIoSlot& slot) {
    // The order of class, mask and id must stay the same as in WriteSlotToArchive, since the
    // archive stream is read strictly in sequence.
    ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
    slot.m_Mask.Serialize(ar);
    ar >> slot.m_nId;
}

void WriteSlotToArchive(NxArchive& ar, NxIoSlot& slot) {
    ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
    slot.m_Mask.Serialize(ar);
    ar << slot.m_nId;
}

} // namespace

// ---- Archive ----

void NxIoUnit::Serialize(NxArchive& ar) {
    // Storing writes the full current layout, while loading below takes it in steps by schema
    // number. A new field therefore goes after the existing ones and before the base class part,
    // with a higher schema to guard its reading.
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxIoUnit>");
        // The old 32-bit place is kept so that the fields after it do not shift. The real
        // definition id follows near the end as m_DefinitionId.
        const int32_t oldDefinitionId = kOldDefinitionIdPlaceholder;
        ar << m_byControllerPortAttachedTo << m_wAddress << m_bIsWatchdogEnabled << m_bERAllowed
           << m_fWatchdogTimeoutValue << m_bIsEnabled << oldDefinitionId << m_nNumERs << m_nMaxNumPIDs;
        NxXmlDump::WriteField(&m_byControllerPortAttachedTo, "m_byControllerPortAttachedTo");
        NxXmlDump::WriteField(&m_wAddress, "m_wAddress");
        NxXmlDump::WriteField(&m_bIsWatchdogEnabled, "m_bIsWatchdogEnabled");
        NxXmlDump::WriteField(&m_bERAllowed, "m_bERAllowed");
        NxXmlDump::WriteField(&m_fWatchdogTimeoutValue, "m_fWatchdogTimeoutValue");
        NxXmlDump::WriteField(&m_bIsEnabled, "m_bIsEnabled");
        NxXmlDump::WriteField(&oldDefinitionId, "oldDefinitionId");
        NxXmlDump::WriteField(&m_nNumERs, "m_nNumERs");
        NxXmlDump::WriteField(&m_nMaxNumPIDs, "m_nMaxNumPIDs");
        ar << m_nNumPts;
        NxXmlDump::WriteField(&m_nNumPts, "m_nNumPts");
        for (int channel = 0; channel < m_nNumPts; ++channel) {
            // A channel without a slot is written as an empty one, so the number of slots in the
            // archive matches the count written just before them.
            NxIoSlot slot = GetChannelSlot(channel) ? *GetChannelSlot(channel) : NxIoSlot();
            WriteSlotToArchive(ar, slot);
        }
        // The group words are present only if the flag is set, and the reader tests the same flag.
        // The division drops an incomplete last group.
        if (m_bERAllowed)
            for (int i = 0; i < m_nNumERs / kErsPerGroupWord; ++i)
                ar << static_cast<int32_t>(GetErGroupWord(i));
        ar << m_dwIPAddress << m_nNumModules;
        NxXmlDump::WriteField(&m_dwIPAddress, "m_dwIPAddress");
        NxXmlDump::WriteField(&m_nNumModules, "m_nNumModules");
        // A module count of -1 writes no slots, and the loading side then expects none.
        for (int module = 0; module < m_nNumModules; ++module) {
            NxIoSlot slot = GetModuleSlot(module) ? *GetModuleSlot(module) : NxIoSlot();
            WriteSlotToArchive(ar, slot);
        }
        ar << m_wEthernetPort;
        NxXmlDump::WriteField(&m_wEthernetPort, "m_wEthernetPort");
        ar << m_dwBackupIPAddress << m_strHostname << m_strBackupHostname;
        NxXmlDump::WriteField(&m_dwBackupIPAddress, "m_dwBackupIPAddress");
        NxXmlDump::WriteText(&m_strHostname, "m_strHostname");
        NxXmlDump::WriteText(&m_strBackupHostname, "m_strBackupHostname");
        for (int i = 0; i < kReservedArchiveWords; ++i)
            ar << uint32_t{0};
        ar << m_DefinitionId;
        NxXmlDump::WriteField(&m_DefinitionId, "m_DefinitionId");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
        NxLumenItem::Serialize(ar);
        NxXmlDump::CloseObject("</NxIoUnit>");
        return;
    }

    const uint32_t schema = ar.GetObjectSchema();
    // An archive below schema 3 sets none of the unit's own fields here; only the base class part
    // is read from it.
    if (schema >= 3) {
        int32_t oldDefinitionId = 0;
        ar >> m_byControllerPortAttachedTo >> m_wAddress >> m_bIsWatchdogEnabled >> m_bERAllowed >>
            m_fWatchdogTimeoutValue >> m_bIsEnabled >> oldDefinitionId >> m_nNumERs >> m_nMaxNumPIDs >>
            m_nNumPts;
        // Counts come from outside (clipboard, chart export): a unit holds what a record can.
        CheckCount(ar, m_nNumERs, 0, kMaxEventReactions, "event/reaction count");
        CheckCount(ar, m_nNumPts, 0, kMaxChannels, "channel count");
        // The old id is sign-extended to 64 bits, so a stored -1 becomes 0xFFFFFFFFFFFFFFFF. From
        // schema 8 on, the id read at the end replaces it.
        m_DefinitionId = static_cast<uint64_t>(static_cast<int64_t>(oldDefinitionId));
        // A table that already has the right size is reused, as the loop overwrites each of its
        // slots.
        if (m_Channels.size() != static_cast<size_t>(m_nNumPts))
            AllocateChannels(m_nNumPts, 1);
        for (NxIoSlot& slot : m_Channels) {
            ReadSlotFromArchive(ar, slot);
            slot.Normalize();
        }
        if (m_bERAllowed) {
            if (m_ErGroupWords.size() != static_cast<size_t>(m_nNumERs / kErsPerGroupWord))
                AllocateErGroups(m_nNumERs);
            for (int32_t& word : m_ErGroupWords)
                ar >> word;
        }
    }
    if (schema >= 4) {
        ar >> m_dwIPAddress >> m_nNumModules;
        // Unlike the other counts this one may be -1, which is taken as zero slots in the size
        // test below.
        CheckCount(ar, m_nNumModules, -1, kMaxModules, "module count");
        if (m_Modules.size() != static_cast<size_t>(std::max(m_nNumModules, 0)))
            AllocateModules();
        for (NxIoSlot& slot : m_Modules) {
            ReadSlotFromArchive(ar, slot);
            // The code is normalized before the slot, so that Normalize sees the final code.
            NormalizeModuleCode(slot.m_nId);
            slot.Normalize();
        }
    }
    if (schema >= 5)
        ar >> m_wEthernetPort;
    if (schema >= 6) {
        std::string hostname;
        std::string backupHostname;
        ar >> m_dwBackupIPAddress >> hostname >> backupHostname;
        m_strHostname = std::move(hostname);
        m_strBackupHostname = std::move(backupHostname);
    }
    // These words must be consumed although their values are dropped; otherwise the definition id
    // would be read from the wrong place.
    if (schema >= 7)
        for (int i = 0; i < kReservedArchiveWords; ++i) {
            uint32_t unused = 0;
            ar >> unused;
        }
    if (schema >= 8)
        ar >> m_DefinitionId;
    // The base class part comes last for all schemas, as in storing. Unlike the record
    // constructor, this path leaves a 64-channel table as it is; ConvertTo512Channels widens it in
    // a separate call.
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
    NxLumenItem::Serialize(ar);
}

// ---- Record ----

NxIoUnit::NxIoUnit(std::span<const uint8_t> record)
    : NxLumenItem(record), m_byControllerPortAttachedTo(NxRecordBytes::GetUInt8(record, kPortOffset)),
      m_wEthernetPort(NxRecordBytes::GetUInt16(record, kEthernetPortOffset)),
      m_wAddress(NxRecordBytes::GetUInt16(record, kAddressOffset)),
      m_dwIPAddress(NxRecordBytes::GetUInt32(record, kIpAddressOffset)),
      m_dwBackupIPAddress(NxRecordBytes::GetUInt32(record, kBackupIpAddressOffset)),
      m_strHostname(NxRecordBytes::GetText(record, kHostnameOffset, kHostnameFieldSize - 1)),
      m_strBackupHostname(NxRecordBytes::GetText(record, kBackupHostnameOffset, kHostnameFieldSize - 1)),
      m_bIsWatchdogEnabled(NxRecordBytes::GetInt32(record, kWatchdogEnabledOffset)),
      m_bERAllowed(NxRecordBytes::GetInt32(record, kErAllowedOffset)),
      m_fWatchdogTimeoutValue(NxRecordBytes::GetFloat(record, kWatchdogTimeoutOffset)),
      m_fCommunicationTimeout(NxRecordBytes::GetFloat(record, kCommunicationTimeoutOffset)),
      m_fSecondTimingValue(NxRecordBytes::GetFloat(record, kSecondTimingOffset)),
      m_bIsEnabled(NxRecordBytes::GetInt32(record, kEnabledOffset)),
      m_nNumERs(NxRecordBytes::GetInt32(record, kNumErsOffset)),
      m_nNumPts(NxRecordBytes::GetInt32(record, kNumPtsOffset)),
      m_nNumModules(NxRecordBytes::GetInt32(record, kNumModulesOffset)),
      m_nRetries(NxRecordBytes::GetInt32(record, kRetriesOffset)) {
    NxRecordBytes::GetUInt8(record, kRecordSize - 1); // the whole record must be there
    // Only the upper limits are tested here. Zero or negative counts pass and simply lead to no
    // entries being read below.
    if (m_nNumPts > kMaxChannels || m_nNumModules > kMaxModules || m_nNumERs > kMaxEventReactions)
        throw std::out_of_range("I/O unit record " + m_strName + " holds more than a record can (" +
                                std::to_string(m_nNumPts) + " channels, " + std::to_string(m_nNumModules) +
                                " module positions, " + std::to_string(m_nNumERs) + " event/reactions)");
    // The text of a zero address stands for no backup, and an empty name is how the unit expresses
    // that.
    if (m_strBackupHostname == "0.0.0.0")
        m_strBackupHostname.clear();
    // A record without a hostname gets its names from the numeric addresses, and a zero address
    // gives no name. If there is a hostname, the backup name stays as stored, even when it is
    // empty.
    if (m_strHostname.empty()) {
        if (m_dwIPAddress)
            m_strHostname = DottedAddress(m_dwIPAddress);
        if (m_dwBackupIPAddress)
            m_strBackupHostname = DottedAddress(m_dwBackupIPAddress);
    }
    // The flag makes the next RebuildModuleSlots call fill the module table from the points, even
    // without force.
    if (m_nNumModules == -1)
        m_bRebuildModuleTable = 1;

    // The channel entries as stored; a widened rack lays its 64 entries out anew first.
    std::vector<NxIoSlot> entries;
    const int stored = std::max(m_nNumPts, 0);
    for (int i = 0; i < stored; ++i)
        entries.push_back(ReadSlot(record, kChannelIdsOffset + 4 * static_cast<size_t>(i),
                                   kChannelMasksOffset + kMaskSize * static_cast<size_t>(i)));
    // This has to run after the entries were read with the stored count and before
    // AllocateChannels uses the new one. The unit's id is noted in the document's renumbering, if
    // there is a document.
    if (m_nNumPts == kLegacyChannelCount && Is64ChannelLegacy(m_TypeMask)) {
        if (NxIoDocumentSeam* document = NxGetIoDocument())
            document->GetChannelRenumbering().AddWidenedUnit(m_Id);
        m_nNumPts = kWidenedChannelCount;
        // The new table starts out as default slots, and each old entry i moves to
        // WidenChannel(i). Positions that no old entry maps to keep the default slot.
        std::vector<NxIoSlot> widened(static_cast<size_t>(kWidenedChannelCount));
        for (size_t i = 0; i < entries.size(); ++i)
            widened[static_cast<size_t>(NxChannelRenumbering::WidenChannel(static_cast<int>(i)))] =
                entries[i];
        entries = std::move(widened);
    }
    if (m_nNumPts > 0) {
        AllocateChannels(m_nNumPts, 1);
        // Indexing entries by the channel table relies on both having m_nNumPts elements, which
        // holds for widened and unwidened units alike.
        for (size_t i = 0; i < m_Channels.size(); ++i) {
            m_Channels[i] = entries[i];
            m_Channels[i].Normalize();
        }
    }
    if (m_nNumModules > 0) {
        if (m_Modules.size() != static_cast<size_t>(m_nNumModules))
            AllocateModules();
        for (size_t i = 0; i < m_Modules.size(); ++i) {
            NxIoSlot& slot = m_Modules[i];
            slot = ReadSlot(record, kModuleCodesOffset + 4 * i, kModuleMasksOffset + kMaskSize * i);
            NormalizeModuleCode(slot.m_nId);
            slot.Normalize();
        }
    }
    // The words are read only if the flag is set and at least one complete group exists.
    if (m_bERAllowed && m_nNumERs / kErsPerGroupWord > 0) {
        AllocateErGroups(m_nNumERs);
        for (size_t i = 0; i < m_ErGroupWords.size(); ++i)
            m_ErGroupWords[i] = NxRecordBytes::GetInt32(record, kErGroupWordsOffset + 4 * i);
    }
    // The id is derived from the type mask and not read from the record, although ToRecord stores
    // one.
    m_DefinitionId = UnitTypeOf(m_TypeMask);
    // A stored 0 is replaced by the default, and ToRecord will then write that default.
    if (m_nRetries == 0)
        m_nRetries = kDefaultRetries;
    // These words are kept as read so that ToRecord can put them back unchanged.
    for (size_t i = 0; i < 3; ++i)
        m_nReserved[i] = NxRecordBytes::GetInt32(record, kReservedOffset + 4 * i);
}

void NxIoUnit::ToRecord(std::span<uint8_t> record) const {
    // The base class writes its part first. Each offset used below must agree with the
    // constructor's, which reads the same fields back.
    NxLumenItem::ToRecord(record);
    NxRecordBytes::PutUInt8(record, kPortOffset, m_byControllerPortAttachedTo);
    NxRecordBytes::PutUInt16(record, kEthernetPortOffset, m_wEthernetPort);
    NxRecordBytes::PutUInt16(record, kAddressOffset, m_wAddress);
    NxRecordBytes::PutUInt32(record, kIpAddressOffset, m_dwIPAddress);
    NxRecordBytes::PutInt32(record, kWatchdogEnabledOffset, m_bIsWatchdogEnabled);
    NxRecordBytes::PutInt32(record, kErAllowedOffset, m_bERAllowed);
    NxRecordBytes::PutFloat(record, kWatchdogTimeoutOffset, m_fWatchdogTimeoutValue);
    NxRecordBytes::PutFloat(record, kCommunicationTimeoutOffset, m_fCommunicationTimeout);
    NxRecordBytes::PutFloat(record, kSecondTimingOffset, m_fSecondTimingValue);
    NxRecordBytes::PutInt32(record, kEnabledOffset, m_bIsEnabled);
    // Both slot tables are written at full capacity whatever the unit holds, so the record layout
    // does not depend on its counts.
    WriteSlots(record, kChannelIdsOffset, kChannelMasksOffset, kMaxChannels,
               UsedSlots(m_Channels, m_nNumPts));
    WriteSlots(record, kModuleCodesOffset, kModuleMasksOffset, kMaxModules,
               UsedSlots(m_Modules, m_nNumModules));
    // Group words beyond the unit's own complete groups are filled with -1.
    for (int i = 0; i < kMaxErGroupWords; ++i)
        NxRecordBytes::PutInt32(record, kErGroupWordsOffset + 4 * static_cast<size_t>(i),
                                i < m_nNumERs / kErsPerGroupWord ? GetErGroupWord(i) : -1);
    NxRecordBytes::PutUInt64(record, kDefinitionIdOffset, m_DefinitionId);
    NxRecordBytes::PutInt32(record, kNumErsOffset, m_nNumERs);
    // A widened rack stores its new count here, so the next read does not match the legacy count
    // and leaves the channels where they are.
    NxRecordBytes::PutInt32(record, kNumPtsOffset, m_nNumPts);
    NxRecordBytes::PutInt32(record, kNumModulesOffset, m_nNumModules);
    NxRecordBytes::PutUInt32(record, kBackupIpAddressOffset, m_dwBackupIPAddress);
    // The constructor reads back at most one character less than this field size.
    NxRecordBytes::PutText(record, kHostnameOffset, kHostnameFieldSize, m_strHostname);
    NxRecordBytes::PutText(record, kBackupHostnameOffset, kHostnameFieldSize, m_strBackupHostname);
    NxRecordBytes::PutInt32(record, kRetriesOffset, m_nRetries);
    for (size_t i = 0; i < 3; ++i)
        NxRecordBytes::PutInt32(record, kReservedOffset + 4 * i, m_nReserved[i]);
}
