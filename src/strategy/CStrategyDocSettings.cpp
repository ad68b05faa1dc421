// The strategy document's own options: the recent watch windows, the background download and
// the "Strategy Options" sheet.

#include "strategy/CStrategyDoc.h"

#include "core/NxAppCore.h"
#include "core/UiHooks.h"

#include <algorithm>

namespace {

// Maintains the list of recent watch windows and runs the options sheet as one edit: current
// settings, ports and feature flags are copied into a page structure, and only an OK brings that
// copy back. Changes are worked out against the old values before these are overwritten, because
// they decide whether the strategy becomes modified and whether it must be compiled again.
constexpr int kSheetOk = 1;
constexpr int kOptionPorts = 4;
// The feature bits of the QA page; the page is shown when one of them is set.
constexpr uint32_t kQaFeatureBits = 0x1 | 0x10;

} // namespace

void NxRecentWatchWindows::Add(const NxLumenString& path) {
    if (path.empty())
        return;
    // Removing equal entries before the insert keeps a path from appearing twice: adding one of
    // nine again leaves nine, while a new path makes ten and the last is cut off.
    std::erase(m_Entries, path);
    m_Entries.insert(m_Entries.begin(), path);
    if (m_Entries.size() > kCapacity)
        m_Entries.resize(kCapacity);
}

void CStrategyDoc::SetBackgroundDownload(int32_t value) {
    // Other values leave the old setting in place.
    if (value == 0 || value == 1)
        m_Settings.m_nBackgroundDownload = value;
}

void CStrategyDoc::EditStrategyOptions() {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    CStrategyDocSettings& settings = m_Settings;
    NxStrategyOptionsPages pages;
    pages.archiveOnClose = settings.m_bArchiveOnClose;
    pages.archiveOnDownload = settings.m_bArchiveOnDownload;
    pages.archiveToEngine = settings.m_bArchiveToEngine;
    pages.compression = settings.m_nDownloadCompression;
    pages.savePermanent = settings.m_bSavePermanentAfterDownload;
    pages.setAutorun = settings.m_bSetAutorunAfterDownload;
    pages.backgroundDownload = settings.m_nBackgroundDownload;
    pages.startAfterDownload = settings.m_bStartAfterDownload;
    for (int port = 0; port < kOptionPorts; ++port)
        pages.ports[port] = {GetPortMode(port), GetPortBaudRate(port)};
    pages.featureFlags = m_nFeatureFlags;
    // Each of the three pages starts from the full set of flags.
    pages.legacyFlags = pages.redundancyFlags = pages.qaFlags = m_nFeatureFlags;
    pages.disableStackCleanup = settings.m_bDisableStackCleanup;
    // The page also appears when the clean-up is already disabled, so that switch stays within
    // reach without either feature bit.
    pages.showQaPage = (m_nFeatureFlags & kQaFeatureBits) != 0 || settings.m_bDisableStackCleanup ? 1 : 0;

    if (app->GetUiHooks().Strategy().RunStrategyOptionsSheet(pages) != kSheetOk)
        return;

    bool portsChanged = false;
    // Once one port differs the result stays true, whatever the later ports hold.
    for (int port = 0; port < kOptionPorts; ++port)
        portsChanged = portsChanged || pages.ports[port].mode != GetPortMode(port) ||
                       pages.ports[port].baudRate != GetPortBaudRate(port);
    const uint32_t pageFlags = pages.legacyFlags | pages.redundancyFlags | pages.qaFlags;
    const bool archiveToEngineChanged = pages.archiveToEngine != settings.m_bArchiveToEngine;
    const bool stackCleanupChanged = pages.disableStackCleanup != settings.m_bDisableStackCleanup;
    // Flags count as a change only when the pages bring a bit not yet set: 0x1 joined with 0x11
    // differs from 0x1, but 0x11 joined with 0x1 is still 0x11.
    const bool modified = portsChanged || archiveToEngineChanged ||
                          pages.archiveOnClose != settings.m_bArchiveOnClose ||
                          pages.archiveOnDownload != settings.m_bArchiveOnDownload ||
                          pages.compression != settings.m_nDownloadCompression ||
                          pages.savePermanent != settings.m_bSavePermanentAfterDownload ||
                          pages.startAfterDownload != settings.m_bStartAfterDownload ||
                          pages.setAutorun != settings.m_bSetAutorunAfterDownload ||
                          pages.backgroundDownload != (settings.m_nBackgroundDownload == 1 ? 1 : 0) ||
                          m_nFeatureFlags != (m_nFeatureFlags | pageFlags) || stackCleanupChanged;
    if (modified)
        SetModifiedFlag(1);
    // The remaining options, such as compression or autorun, mark the strategy modified without
    // asking for a compile.
    if (archiveToEngineChanged || stackCleanupChanged || portsChanged)
        SetNeedsCompile(1);

    settings.m_bArchiveToEngine = pages.archiveToEngine;
    settings.m_bArchiveOnClose = pages.archiveOnClose;
    settings.m_bArchiveOnDownload = pages.archiveOnDownload;
    settings.m_nDownloadCompression = pages.compression;
    settings.m_bStartAfterDownload = pages.startAfterDownload;
    settings.m_bSavePermanentAfterDownload = pages.savePermanent;
    settings.m_bSetAutorunAfterDownload = pages.setAutorun;
    settings.m_bDisableStackCleanup = pages.disableStackCleanup;
    AddFeatureFlags(pageFlags);
    // A nonzero page value becomes 1, since SetBackgroundDownload would ignore a 2.
    SetBackgroundDownload(pages.backgroundDownload != 0 ? 1 : 0);
    for (int port = 0; port < kOptionPorts; ++port) {
        SetPortMode(port, pages.ports[port].mode);
        SetPortBaudRate(port, pages.ports[port].baudRate);
    }
}
