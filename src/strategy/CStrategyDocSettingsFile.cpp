// The strategy's settings file (".inf"): the document's own members in the framework's archive
// form. Writing always gives the newest layout (schema 21); every older one is read.

#include "strategy/CStrategyDoc.h"

#include "core/NxAppCore.h"
#include "core/UiHooks.h"
#include "instructions/NxSubroutineInfo.h"
#include "io/NxControllerPorts.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveStringExtent.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr uint32_t kSchema = 21;
constexpr int32_t kRecentWatchWindowSlots = 9;
constexpr int kSerialPortCount = 16;
constexpr int kObsoletePortWords = 7;
constexpr uint32_t kShowMaximized = 3;
constexpr uint32_t kRedundancyBit = 0x40;
constexpr uint32_t kRedundancyCompanionBit = 0x10000;
constexpr double kMillionths = 1000000.0;
// A docking record holds at least its fixed words, a one-byte fraction text and its bar count
// (79 bytes); another manager's information in it is taken to be below 64 KB.
constexpr size_t kSmallestDockingRecord = 16 + 8 + 16 + 1 + 24 + 12 + 2;
constexpr size_t kLargestForeignPart = 65536;

const NxRuntimeClass& StrategyDocClass() {
    static const NxRuntimeClass rc("CStrategyDoc", kSchema | NxVersionableSchema, nullptr,
                                   &NxObject::ThisClass());
    return rc;
}
[[maybe_unused]] const NxRuntimeClass& kRegisterStrategyDocClass = StrategyDocClass();

void Serialize(NxArchive& ar, NxWindowPlacement& placement) {
    if (ar.IsStoring()) {
        ar << placement.length << placement.flags << placement.showCmd << placement.ptMinPosition.x
           << placement.ptMinPosition.y << placement.ptMaxPosition.x << placement.ptMaxPosition.y
           << placement.rcNormalPosition.left << placement.rcNormalPosition.top
           << placement.rcNormalPosition.right << placement.rcNormalPosition.bottom;
        return;
    }
    ar >> placement.length >> placement.flags >> placement.showCmd >> placement.ptMinPosition.x >>
        placement.ptMinPosition.y >> placement.ptMaxPosition.x >> placement.ptMaxPosition.y >>
        placement.rcNormalPosition.left >> placement.rcNormalPosition.top >>
        placement.rcNormalPosition.right >> placement.rcNormalPosition.bottom;
    // The record is as long as the document's own, whatever its first word says.
    placement.length = NxWindowPlacement().length;
}

template <class T, size_t N> void SerializeWords(NxArchive& ar, std::array<T, N>& words) {
    for (T& word : words) {
        if (ar.IsStoring())
            ar << word;
        else
            ar >> word;
    }
}

// The pane's docking record: bar words, position, style words, the fraction as a decimal
// integer of millionths, three sizes, state words, then the counted bar ids. The docking
// manager's dock state is version 1 and the pane carries no extended information, so neither
// of the optional parts is written or read.
void Serialize(NxArchive& ar, NxPaneDockingRecord& record) {
    SerializeWords(ar, record.barWords);
    SerializeWords(ar, record.position);
    SerializeWords(ar, record.styleWords);
    if (ar.IsStoring()) {
        ar << NxFormat("%d", static_cast<int32_t>(std::llround(record.fraction * kMillionths)));
    } else {
        int32_t millionths = 0;
        NxScan(ar.ReadString().c_str(), "%d", &millionths);
        record.fraction = millionths / kMillionths;
    }
    SerializeWords(ar, record.sizes);
    SerializeWords(ar, record.stateWords);
    if (ar.IsStoring()) {
        ar << static_cast<uint16_t>(record.barIds.size());
        for (uint32_t id : record.barIds)
            ar << id;
        return;
    }
    uint16_t count = 0;
    ar >> count;
    ar.EnsureAvailable(uint64_t{count} * 4);
    record.barIds.assign(count, 0);
    for (uint32_t& id : record.barIds)
        ar >> id;
}

void SerializeLayout(NxArchive& ar, NxPaneLayout& layout) {
    if (ar.IsStoring())
        ar << layout.width << layout.height << layout.dockBar << layout.proportion << layout.row;
    else
        ar >> layout.width >> layout.height >> layout.dockBar >> layout.proportion >> layout.row;
    Serialize(ar, layout.record);
}

void StoreStrings(NxArchive& ar, const std::vector<NxLumenString>& strings) {
    ar.WriteCount(static_cast<uint32_t>(strings.size()));
    for (const NxLumenString& text : strings)
        ar << text;
}

std::vector<NxLumenString> LoadStrings(NxArchive& ar) {
    const uint32_t count = ar.ReadCount();
    std::vector<NxLumenString> strings;
    strings.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        strings.push_back(ar.ReadString());
    return strings;
}

template <class T, class Archive> T Read(Archive& ar) {
    T value{};
    ar >> value;
    return value;
}

// What follows the workspace layout's place in the file: the pane's docking record (field 22)
// and fields 23 to 43, read into copies that the document takes once the file was read to
// its end. Fields a schema does not hold keep the values the copies started with.
struct SettingsRest {
    CStrategyDocSettings settings;
    int32_t debugLevel = 0;
    uint32_t featureFlags = 0;
    std::array<std::pair<int32_t, int32_t>, kSerialPortCount> ports{}; // baud rate, mode
};

// Reads fields 23 to 43 as an archive would from one place of the file, without copying the
// file or raising: strings are stepped over, and the find history (the only list) is taken
// when its count is the number of strings that run from there to exactly where the history
// must end. Where the probe fails the archive fails too, and the numbers read are the same.
class RestProbe {
public:
    // historyRuns[p - first]: the strings from position p that end exactly at historyEnd, or
    // -1 where no run of strings does.
    RestProbe(const std::vector<uint8_t>& bytes, size_t at, size_t first, size_t historyEnd,
              const std::vector<int32_t>& historyRuns)
        : m_bytes(bytes), m_at(at), m_first(first), m_historyEnd(historyEnd), m_historyRuns(historyRuns) {}

    template <class T> RestProbe& operator>>(T& value) {
        static_assert(sizeof(T) == 4);
        uint32_t bits = 0;
        if (Take(4, bits))
            std::memcpy(&value, &bits, sizeof value);
        return *this;
    }
    std::string ReadString() {
        const size_t extent = Remaining() ? NxArchiveStringExtent(m_bytes.data() + m_at, Remaining()) : 0;
        if (extent == 0)
            m_failed = true;
        m_at += extent;
        return {};
    }
    std::vector<NxLumenString> LoadStrings() {
        uint32_t count = 0;
        if (Take(2, count) && count == 0xFFFF)
            Take(4, count);
        if (m_failed || m_at < m_first || m_at > m_historyEnd ||
            m_historyRuns[m_at - m_first] != static_cast<int64_t>(count)) {
            m_failed = true;
            return {};
        }
        m_at = m_historyEnd;
        return {};
    }
    bool AtEnd() const { return m_at >= m_bytes.size(); }
    void Fail(NxArchiveException::Cause, const char*) { m_failed = true; }
    bool Failed() const { return m_failed; }

private:
    size_t Remaining() const { return m_failed ? 0 : m_bytes.size() - m_at; }
    bool Take(size_t size, uint32_t& value) {
        if (size > Remaining()) {
            m_failed = true;
            return false;
        }
        value = 0;
        for (size_t i = 0; i < size; ++i)
            value |= static_cast<uint32_t>(m_bytes[m_at + i]) << (8 * i);
        m_at += size;
        return true;
    }

    const std::vector<uint8_t>& m_bytes;
    size_t m_at;
    size_t m_first;
    size_t m_historyEnd;
    const std::vector<int32_t>& m_historyRuns;
    bool m_failed = false;
};

std::vector<NxLumenString> LoadStrings(RestProbe& probe) {
    return probe.LoadStrings();
}

// For each position from first to historyEnd, how many strings run from it to end exactly at
// historyEnd (-1 where none do): one pass from the end, each string's run known from the
// run after it.
std::vector<int32_t> HistoryRuns(const std::vector<uint8_t>& bytes, size_t first, size_t historyEnd) {
    if (historyEnd < first)
        return {};
    std::vector<int32_t> runs(historyEnd - first + 1, -1);
    runs.back() = 0;
    for (size_t at = historyEnd; at-- > first;) {
        const size_t extent = NxArchiveStringExtent(bytes.data() + at, historyEnd - at);
        if (extent && runs[at + extent - first] >= 0)
            runs[at - first] = runs[at + extent - first] + 1;
    }
    return runs;
}

// Fields 23 to 43 of schema s; nothing may follow them (a docking record with parts of another
// docking manager, for one, leaves data behind).
template <class Archive> SettingsRest ReadRest(Archive& ar, uint32_t s, SettingsRest rest) {
    CStrategyDocSettings& settings = rest.settings;
    if (s > 6)
        ar >> settings.m_bArchiveToEngine >> settings.m_bArchiveOnClose >> settings.m_bArchiveOnDownload;
    if (s > 7) {
        ar >> settings.m_nEngineArchiveSize;
        settings.m_strEngineArchivePath = ar.ReadString();
    }
    ar >> settings.m_nSavesPendingAfterCompile >> rest.debugLevel >> settings.m_bDebugLevelChanged;
    if (s > 10)
        ar >> settings.m_nDownloadCompression;
    if (s > 11) {
        ar >> settings.m_bSavePermanentAfterDownload >> settings.m_bSetAutorunAfterDownload;
        Read<uint32_t>(ar); // reserved
    }
    if ((s >= 13 && s <= 16) || s >= 18)
        for (auto& [baudRate, mode] : rest.ports)
            ar >> baudRate >> mode;
    if (s > 13)
        Read<uint32_t>(ar); // reserved
    if (s > 14) {
        ar >> rest.featureFlags;
        if (rest.featureFlags & kRedundancyBit)
            rest.featureFlags |= kRedundancyCompanionBit;
        else
            rest.featureFlags &= ~kRedundancyCompanionBit;
        for (int i = 0; i < 4; ++i)
            Read<int32_t>(ar);
        for (int i = 0; i < 4; ++i)
            Read<float>(ar);
        for (int i = 0; i < 4; ++i)
            ar.ReadString();
    }
    if (s > 15)
        ar >> settings.m_nBackgroundDownload;
    if (s == 17) {
        // The obsolete port table.
        Read<uint32_t>(ar);
        for (int i = 0; i < kSerialPortCount * kObsoletePortWords; ++i)
            Read<uint32_t>(ar);
    }
    if (s > 18)
        ar >> settings.m_bDisableStackCleanup;
    if (s >= 20)
        settings.m_arrFindHistory = LoadStrings(ar);
    if (s > 20)
        ar >> settings.m_bStartAfterDownload;
    if (!ar.AtEnd())
        ar.Fail(NxArchiveException::badCount, "data after the last settings field");
    return rest;
}

// Whether the switches read are ones this program writes (each 0 or 1, the compression 0 to
// 10): what tells the fields after another docking manager's record from bytes inside it.
bool IsPlausible(const SettingsRest& rest) {
    const CStrategyDocSettings& settings = rest.settings;
    const auto isSwitch = [](int32_t value) { return value == 0 || value == 1; };
    return isSwitch(settings.m_bArchiveToEngine) && isSwitch(settings.m_bArchiveOnClose) &&
           isSwitch(settings.m_bArchiveOnDownload) && isSwitch(rest.debugLevel) &&
           isSwitch(settings.m_bDebugLevelChanged) && settings.m_nDownloadCompression >= 0 &&
           settings.m_nDownloadCompression <= 10 && isSwitch(settings.m_bSavePermanentAfterDownload) &&
           isSwitch(settings.m_bSetAutorunAfterDownload) && isSwitch(settings.m_nBackgroundDownload) &&
           isSwitch(settings.m_bDisableStackCleanup) && isSwitch(settings.m_bStartAfterDownload);
}

// The rest of the file from a position, as an archive of its own (no class tag follows the
// layout, so nothing refers back before it).
NxArchive RestFrom(const NxArchive& ar, size_t position) {
    const std::vector<uint8_t>& bytes = ar.GetBuffer();
    return NxArchive(bytes.data() + position, bytes.size() - position);
}

// The docking record and the fields after it. A record that another docking manager wrote
// may carry that manager's extended information, of a length only that manager knows: such a
// record is skipped whole (the pane keeps the layout values before it and takes our default
// record), and the fields after it are found as the first place from which they read to the
// end of the file with values this program writes.
SettingsRest ReadDockingRecordAndRest(NxArchive& ar, uint32_t s, const SettingsRest& start) {
    const size_t recordStart = ar.GetPosition();
    try {
        NxArchive rest = RestFrom(ar, recordStart);
        SettingsRest read = start;
        Serialize(rest, read.settings.m_PaneLayout.record);
        return ReadRest(rest, s, read);
    } catch (const NxArchiveException&) {
    }
    // Each place is probed in constant time; only the place found is read in full.
    const std::vector<uint8_t>& bytes = ar.GetBuffer();
    const size_t first = recordStart + kSmallestDockingRecord;
    const size_t end = std::min(bytes.size(), first + kLargestForeignPart);
    const size_t historyEnd = bytes.size() - std::min<size_t>(bytes.size(), s > 20 ? 4 : 0);
    const std::vector<int32_t> historyRuns =
        s >= 20 ? HistoryRuns(bytes, first, historyEnd) : std::vector<int32_t>();
    SettingsRest skipped = start;
    skipped.settings.m_PaneLayout.record = NxPaneDockingRecord();
    // The probes start from a copy without the lists read before the layout: copied at every
    // place, they would cost their length each time.
    SettingsRest probed = skipped;
    probed.settings.m_RecentWatchWindows.Clear();
    probed.settings.m_lstWatchWindows.clear();
    for (size_t at = first; at < end; ++at) {
        RestProbe probe(bytes, at, first, historyEnd, historyRuns);
        if (!IsPlausible(ReadRest(probe, s, probed)) || probe.Failed())
            continue;
        try {
            NxArchive rest = RestFrom(ar, at);
            return ReadRest(rest, s, skipped);
        } catch (const NxArchiveException&) {
        }
    }
    ar.Fail(NxArchiveException::badCount, "a docking record that cannot be read or skipped");
}

} // namespace

int CStrategyDoc::IsAnyChildMaximized() const {
    NxAppCore* app = NxGetAppCore();
    return m_pStrategyView && app && app->GetUiHooks().Strategy().IsAnyChildMaximized() ? 1 : 0;
}

void CStrategyDoc::Serialize(NxArchive& ar) {
    if (ar.IsStoring())
        StoreSettings(ar);
    else
        LoadSettings(ar);
}

void CStrategyDoc::StoreSettings(NxArchive& ar) {
    NxAppCore* app = NxGetAppCore();
    CStrategyDocSettings& settings = m_Settings;
    ar.WriteClass(&StrategyDocClass());
    ar.WriteClass(NX_RUNTIME_CLASS(NxLumenDefaults));
    m_Defaults.Serialize(ar);
    m_strVersionText = "R10.5c";
    ar << m_strVersionText << std::string_view();
    ar << static_cast<uint32_t>(m_Changes.m_bNeedsToBeCompiled)
       << static_cast<uint32_t>(m_bOnlineChangesPending);

    if (app && m_pStrategyView)
        app->GetUiHooks().Strategy().GetStrategyFramePlacement(settings.m_WndPlacement);
    NxWindowPlacement placement = settings.m_WndPlacement;
    if (IsAnyChildMaximized())
        placement.showCmd = kShowMaximized;
    ::Serialize(ar, placement);

    m_pIncludedSubroutines->Serialize(ar);
    m_pExternalActions->Serialize(ar);
    m_pExternalConditions->Serialize(ar);

    settings.m_nModeAtSave = m_nMode;
    ar << settings.m_nModeAtSave << settings.m_bSubroutineStepping;

    // The recent list from its last slot down to its first, empty strings for unused slots.
    const std::vector<NxLumenString>& recent = settings.m_RecentWatchWindows.GetEntries();
    ar << kRecentWatchWindowSlots;
    for (int slot = kRecentWatchWindowSlots - 1; slot >= 0; --slot)
        ar << (static_cast<size_t>(slot) < recent.size() ? recent[slot] : NxLumenString());
    StoreStrings(ar, settings.m_lstWatchWindows);

    // The pane layout: asked of the docking manager in interactive use; a batch run writes what
    // was read.
    if (!(app && app->IsBatchMode())) {
        NxPaneLayout layout = settings.m_PaneLayout;
        const bool docked = app && app->GetUiHooks().Strategy().GetWorkspacePaneLayout(layout);
        settings.m_bLayoutPresent = docked ? 1 : 0;
        if (docked)
            settings.m_PaneLayout = layout;
    }
    ar << settings.m_bLayoutPresent;
    if (settings.m_bLayoutPresent)
        SerializeLayout(ar, settings.m_PaneLayout);

    ar << settings.m_bArchiveToEngine << settings.m_bArchiveOnClose << settings.m_bArchiveOnDownload;
    ar << settings.m_nEngineArchiveSize << settings.m_strEngineArchivePath;
    ar << settings.m_nSavesPendingAfterCompile << m_nDebugLevel << settings.m_bDebugLevelChanged;
    ar << settings.m_nDownloadCompression << settings.m_bSavePermanentAfterDownload
       << settings.m_bSetAutorunAfterDownload << uint32_t{0};
    for (int port = 0; port < kSerialPortCount; ++port)
        ar << GetPortBaudRate(port) << GetPortMode(port);
    ar << uint32_t{0} << m_nFeatureFlags;
    for (int i = 0; i < 4; ++i)
        ar << int32_t{0};
    for (int i = 0; i < 4; ++i)
        ar << 0.0f;
    for (int i = 0; i < 4; ++i)
        ar << std::string_view();
    ar << settings.m_nBackgroundDownload << settings.m_bDisableStackCleanup;
    StoreStrings(ar, settings.m_arrFindHistory);
    ar << settings.m_bStartAfterDownload;
}

void CStrategyDoc::LoadSettings(NxArchive& ar) {
    CStrategyDocSettings& settings = m_Settings;
    ar.ReadClass(&StrategyDocClass());
    const uint32_t s = ar.GetObjectSchema();
    if (s > kSchema)
        ar.Fail(NxArchiveException::badSchema, "settings file of a newer schema " + std::to_string(s));
    ar.ReadClass(NX_RUNTIME_CLASS(NxLumenDefaults));
    m_Defaults.Serialize(ar);
    m_strVersionText = ar.ReadString();
    ar.ReadString(); // reserved
    m_Changes.m_bNeedsToBeCompiled = Read<int32_t>(ar);
    m_bOnlineChangesPending = Read<int32_t>(ar);
    ::Serialize(ar, settings.m_WndPlacement);
    m_pIncludedSubroutines->DeleteAll();
    m_pExternalActions->DeleteAll();
    m_pExternalConditions->DeleteAll();
    m_pIncludedSubroutines->Serialize(ar);
    m_pExternalActions->Serialize(ar);
    m_pExternalConditions->Serialize(ar);
    if (s > 2)
        ar >> settings.m_nModeAtSave;
    if (s > 3)
        ar >> settings.m_bSubroutineStepping;
    if (s > 4) {
        const int32_t count = Read<int32_t>(ar);
        if (count < 0)
            ar.Fail(NxArchiveException::badCount, "negative recent watch window count");
        for (int32_t i = 0; i < count; ++i)
            settings.m_RecentWatchWindows.Add(ar.ReadString());
        settings.m_lstWatchWindows = LoadStrings(ar);
    }
    bool withDockingRecord = false;
    if (s > 5) {
        ar >> settings.m_bLayoutPresent;
        if (settings.m_bLayoutPresent) {
            NxPaneLayout& layout = settings.m_PaneLayout;
            ar >> layout.width >> layout.height >> layout.dockBar >> layout.proportion >> layout.row;
            withDockingRecord = true;
        }
    }

    SettingsRest rest{settings, m_nDebugLevel, m_nFeatureFlags};
    for (int port = 0; port < kSerialPortCount; ++port)
        rest.ports[port] = {GetPortBaudRate(port), GetPortMode(port)};
    rest = withDockingRecord ? ReadDockingRecordAndRest(ar, s, rest) : ReadRest(ar, s, rest);
    settings = rest.settings;
    m_nDebugLevel = rest.debugLevel;
    m_nFeatureFlags = rest.featureFlags;
    for (int port = 0; port < kSerialPortCount; ++port) {
        SetPortBaudRate(port, rest.ports[port].first);
        SetPortMode(port, rest.ports[port].second);
    }
}
