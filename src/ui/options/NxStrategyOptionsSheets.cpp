/*
 * Connects one settings structure to the strategy and subroutine option sheets. Each Run function
 * builds a sheet whose pages start with copies of the settings, runs it modally and, after OK,
 * lets Store copy the pages' members back. Cancel skips Store, so the caller's structure is
 * unchanged. The public constructors create the pages and hand them to private ones, which pass
 * the same pointers to the base sheet and to the members that Store reads.
 */
#include "ui/options/NxStrategyOptionsSheets.h"

#include "platform/strings/NxStrings.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/options/NxDlgOptionsArchiveTab.h"
#include "ui/options/NxDlgOptionsDownloadTab.h"
#include "ui/options/NxDlgOptionsLegacyTab.h"
#include "ui/options/NxDlgOptionsQaTab.h"
#include "ui/options/NxDlgOptionsRedundancyTab.h"
#include "ui/options/NxDlgOptionsSerialPortTab.h"

namespace {

constexpr int kSheetOk = 1;
constexpr int kSheetCancel = 2;

NxDlgOptionsSerialPortTab* MakeSerialPage(const NxStrategyOptionsPages& pages) {
    // The structure keeps rate and mode together for each port, while the page wants one array of
    // each. Both arrays have four entries, so pages.ports may not hold more.
    std::array<int32_t, 4> rates{};
    std::array<int32_t, 4> use{};
    for (size_t port = 0; port < pages.ports.size(); ++port) {
        rates[port] = pages.ports[port].baudRate;
        use[port] = pages.ports[port].mode;
    }
    return new NxDlgOptionsSerialPortTab(rates, use);
}

// A template because Store belongs to the two concrete sheets and not to their common base.
template <class Sheet> int RunSheet(Sheet& sheet, NxStrategyOptionsPages& pages) {
    if (sheet.exec() != QDialog::Accepted)
        return kSheetCancel;
    // Must follow exec: check boxes and the compression reach the page members only during the
    // sheet's OK handling.
    sheet.Store(pages);
    return kSheetOk;
}

} // namespace

// The pages have to exist before the base is constructed, and their pointers are needed again for
// the members afterwards. Delegation gives them a place in between.
NxStrategyOptionsSheet::NxStrategyOptionsSheet(const NxStrategyOptionsPages& pages, QWidget* parent)
    : NxStrategyOptionsSheet(
          Pages{new NxDlgOptionsArchiveTab(pages.archiveToEngine, pages.archiveOnClose,
                                           pages.archiveOnDownload),
                new NxDlgOptionsDownloadTab(pages.compression, pages.savePermanent, pages.setAutorun,
                                            pages.backgroundDownload, pages.startAfterDownload),
                new NxDlgOptionsLegacyTab(pages.legacyFlags,
                                          NxStrings::Get(NxDlgOptionsLegacyTab::kStrategyConfirmId)),
                MakeSerialPage(pages), new NxDlgOptionsQaTab(pages.disableStackCleanup, pages.qaFlags)},
          pages.redundancyFlags, parent) {}

// By the base's order the tabs read archive, download, serial, legacy, then QA if it is revealed.
// The redundancy page is not passed to the base, so this class owns it through a unique_ptr,
// whereas the base takes the other pages.
NxStrategyOptionsSheet::NxStrategyOptionsSheet(const Pages& made, uint32_t redundancyFlags, QWidget* parent)
    : NxOptionsPropertySheet("Strategy Options", parent, 0, made.archive, made.download, made.legacy,
                             made.serial, made.qa, nullptr),
      m_pArchive(made.archive), m_pDownload(made.download), m_pLegacy(made.legacy), m_pSerial(made.serial),
      m_pQa(made.qa), m_pRedundancy(std::make_unique<NxDlgOptionsRedundancyTab>(redundancyFlags)) {}

NxStrategyOptionsSheet::~NxStrategyOptionsSheet() = default;

void NxStrategyOptionsSheet::Store(NxStrategyOptionsPages& pages) const {
    pages.archiveToEngine = m_pArchive->m_bArchiveToEngine;
    pages.archiveOnClose = m_pArchive->m_bArchiveOnClose;
    pages.archiveOnDownload = m_pArchive->m_bArchiveOnDownload;
    pages.compression = m_pDownload->m_nCompression;
    pages.savePermanent = m_pDownload->m_bSavePermanent;
    pages.setAutorun = m_pDownload->m_bSetAutorun;
    pages.backgroundDownload = m_pDownload->m_bBackgroundDownload;
    pages.startAfterDownload = m_pDownload->m_bStartAfterDownload;
    // The reverse of MakeSerialPage: entry 2 of both page arrays goes back into port 2 of the
    // structure.
    for (size_t port = 0; port < pages.ports.size(); ++port) {
        pages.ports[port].baudRate = m_pSerial->m_nBaudRate[port];
        pages.ports[port].mode = m_pSerial->m_nPortUse[port];
    }
    pages.legacyFlags = m_pLegacy->m_nFeatureFlags;
    // The redundancy page is not among the tabs, so its word comes back as it was given.
    pages.redundancyFlags = m_pRedundancy->m_nFeatureFlags;
    // Legacy and QA bits are kept in separate words, each changed by its own page. The QA values
    // are read even if the page was never revealed, and are then the ones it was built with.
    pages.qaFlags = m_pQa->m_nFeatureFlags;
    pages.disableStackCleanup = m_pQa->m_bStackCleanupDisabled;
    // Records whether the page was in the sheet at OK, be it from the start or through the chord.
    pages.showQaPage = HasQaPage() ? 1 : 0;
}

NxSubroutineOptionsSheet::NxSubroutineOptionsSheet(const NxStrategyOptionsPages& pages,
                                                   const NxLumenString& confirm, QWidget* parent)
    : NxSubroutineOptionsSheet(new NxDlgOptionsLegacyTab(pages.legacyFlags, confirm),
                               new NxDlgOptionsQaTab(pages.disableStackCleanup, pages.qaFlags), parent) {}

// The legacy page takes the third place and the other ordinary places are null, so it becomes the
// first tab.
NxSubroutineOptionsSheet::NxSubroutineOptionsSheet(NxDlgOptionsLegacyTab* legacy, NxDlgOptionsQaTab* qa,
                                                   QWidget* parent)
    : NxOptionsPropertySheet("Subroutine Options", parent, 0, nullptr, nullptr, legacy, nullptr, qa, nullptr),
      m_pLegacy(legacy), m_pQa(qa) {}

void NxSubroutineOptionsSheet::Store(NxStrategyOptionsPages& pages) const {
    pages.legacyFlags = m_pLegacy->m_nFeatureFlags;
    pages.qaFlags = m_pQa->m_nFeatureFlags;
}

int RunStrategyOptionsSheet(NxStrategyOptionsPages& pages) {
    // The sheet is a local object, so its pages live until the function returns, long enough for
    // RunSheet to call Store.
    NxStrategyOptionsSheet sheet(pages, NxDialogOwner());
    return RunSheet(sheet, pages);
}

// The caller supplies the confirmation text here, while the strategy sheet loads its own by string
// id.
int RunSubroutineOptionsSheet(NxStrategyOptionsPages& pages, const NxLumenString& confirm) {
    NxSubroutineOptionsSheet sheet(pages, confirm, NxDialogOwner());
    return RunSheet(sheet, pages);
}
