#pragma once
// The two option sheets of the documents, built from what the document gives
// (NxStrategyOptionsPages) and giving it back after OK:
// - "Strategy Options": Archive, Download, Serial I/O Ports, Legacy, then QA when in use. A
//   Redundancy page is built from the feature word too but not shown, so its bits pass through.
// - "Subroutine Options": Legacy (the subroutine's confirmation) and QA.

#include "core/NxLumenString.h"
#include "core/uihooks/StrategyUiHooks.h"
#include "ui/options/NxOptionsPropertySheet.h"

class NxDlgOptionsArchiveTab;
class NxDlgOptionsDownloadTab;
class NxDlgOptionsLegacyTab;
class NxDlgOptionsRedundancyTab;
class NxDlgOptionsSerialPortTab;

class NxStrategyOptionsSheet : public NxOptionsPropertySheet {
public:
    NxStrategyOptionsSheet(const NxStrategyOptionsPages& pages, QWidget* parent);
    ~NxStrategyOptionsSheet() override;

    // What the pages hold, into the document's record.
    void Store(NxStrategyOptionsPages& pages) const;

    struct Pages {
        NxDlgOptionsArchiveTab* archive;
        NxDlgOptionsDownloadTab* download;
        NxDlgOptionsLegacyTab* legacy;
        NxDlgOptionsSerialPortTab* serial;
        NxDlgOptionsQaTab* qa;
    };

    NxDlgOptionsArchiveTab* const m_pArchive;
    NxDlgOptionsDownloadTab* const m_pDownload;
    NxDlgOptionsLegacyTab* const m_pLegacy;
    NxDlgOptionsSerialPortTab* const m_pSerial;
    NxDlgOptionsQaTab* const m_pQa;
    const std::unique_ptr<NxDlgOptionsRedundancyTab> m_pRedundancy;

private:
    NxStrategyOptionsSheet(const Pages& made, uint32_t redundancyFlags, QWidget* parent);
};

class NxSubroutineOptionsSheet : public NxOptionsPropertySheet {
public:
    // confirm: the Legacy page's confirmation ("%s": the option).
    NxSubroutineOptionsSheet(const NxStrategyOptionsPages& pages, const NxLumenString& confirm,
                             QWidget* parent);

    // The two pages' feature words.
    void Store(NxStrategyOptionsPages& pages) const;

    NxDlgOptionsLegacyTab* const m_pLegacy;
    NxDlgOptionsQaTab* const m_pQa;

private:
    NxSubroutineOptionsSheet(NxDlgOptionsLegacyTab* legacy, NxDlgOptionsQaTab* qa, QWidget* parent);
};

// Runs the sheet modally over the active window; on OK (1) pages holds what the sheet gives
// back, else (2) pages is unchanged.
int RunStrategyOptionsSheet(NxStrategyOptionsPages& pages);
int RunSubroutineOptionsSheet(NxStrategyOptionsPages& pages, const NxLumenString& confirm);
