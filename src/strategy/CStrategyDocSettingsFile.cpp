// The strategy's settings file (".inf"): the document's own members in the framework's archive
// form. Writing always gives the newest layout (schema 21); every older one is read.

#include "strategy/CStrategyDoc.h"

#include "core/NxAppCore.h"
#include "core/UiHooks.h"
#include "instructions/NxSubroutineInfo.h"
#include "io/NxControllerPorts.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"

#include <cmath>

namespace {

constexpr uint32_t kSchema = 21;
constexpr int32_t kRecentWatchWindowSlots = 9;
constexpr int kSerialPortCount = 16;
constexpr int kObsoletePortWords = 7;
constexpr uint32_t kShowMaximized = 3;
constexpr uint32_t kRedundancyBit = 0x40;
constexpr uint32_t kRedundancyCompanionBit = 0x10000;
constexpr double kMillionths = 1000000.0;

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

template <class T> T Read(NxArchive& ar) {
    T value{};
    ar >> value;
    return value;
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
    if (s > 5) {
        ar >> settings.m_bLayoutPresent;
        if (settings.m_bLayoutPresent)
            SerializeLayout(ar, settings.m_PaneLayout);
    }
    if (s > 6)
        ar >> settings.m_bArchiveToEngine >> settings.m_bArchiveOnClose >> settings.m_bArchiveOnDownload;
    if (s > 7) {
        ar >> settings.m_nEngineArchiveSize;
        settings.m_strEngineArchivePath = ar.ReadString();
    }
    ar >> settings.m_nSavesPendingAfterCompile >> m_nDebugLevel >> settings.m_bDebugLevelChanged;
    if (s > 10)
        ar >> settings.m_nDownloadCompression;
    if (s > 11) {
        ar >> settings.m_bSavePermanentAfterDownload >> settings.m_bSetAutorunAfterDownload;
        Read<uint32_t>(ar); // reserved
    }
    if ((s >= 13 && s <= 16) || s >= 18) {
        for (int port = 0; port < kSerialPortCount; ++port) {
            const int32_t baudRate = Read<int32_t>(ar);
            const int32_t mode = Read<int32_t>(ar);
            SetPortBaudRate(port, baudRate);
            SetPortMode(port, mode);
        }
    }
    if (s > 13)
        Read<uint32_t>(ar); // reserved
    if (s > 14) {
        ar >> m_nFeatureFlags;
        if (m_nFeatureFlags & kRedundancyBit)
            m_nFeatureFlags |= kRedundancyCompanionBit;
        else
            m_nFeatureFlags &= ~kRedundancyCompanionBit;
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
    // Nothing follows the last field: more data means a record was not what it seemed (a
    // docking record with parts of another docking manager, for one).
    if (!ar.AtEnd())
        ar.Fail(NxArchiveException::badCount, "data after the last settings field");
}
