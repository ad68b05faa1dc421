// Opening a strategy: the settings file, the lock, the tag database, the repairs that strategies
// saved by older versions need, the control-engine definitions carried with the strategy and
// the charts that were open.

#include "strategy/CStrategyDoc.h"

#include "charts/NxChart.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxControllerList.h"
#include "database/NxDataDude.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "io/NxAnalogPoint.h"
#include "io/NxIoUnit.h"
#include "io/discovery/NxControllerDefinitions.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxVersionText.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "strategy/NxReferenceCounting.h"
#include "strategy/NxStrategyKindMasks.h"

#include <QFile>
#include <QFileInfo>

namespace words = NxTypeMaskWords;

namespace {

using NxStrategyKinds::kCharts;
using NxStrategyKinds::kIoUnits;

// Opens a strategy in stages: settings from the .inf file, then the lock, the tag database, the
// repairs chosen by the saved version text, and last the charts. Failures before the lock is held
// simply return 0; later ones go through a shared cleanup that undoes what was opened. Two helpers
// do the larger jobs: one fills in analog points whose scaling is all zero, the other copies
// control-engine definitions from the strategy's folder. Saving and the recount of references wait
// until the charts have been dealt with.
constexpr int kStringInterruptChart = 375;
constexpr int kStringNotFound = 2778;
constexpr int kStringWriteProtected = 2781;
constexpr int kStringChartWriteProtected = 2782;
constexpr int kStringChartNotOpened = 2845;
constexpr int kStringChartsMissing = 2846;
constexpr int kStringOnlineChangesLost = 2565;
constexpr const char* kUpgradeFailed =
    "A problem occurred while updating the strategy database. Please contact Velkor support.";
constexpr const char* kInterruptChartNotice =
    "This strategy has a chart named Interrupt, which likely originated in VelkControl.\n\nPrevious versions "
    "of Zel Control and Vostrelle did not support the Interrupt chart or commands. Beginning in Zel Control "
    "8.2, this chart will begin to operate like it did in VelkControl, which may cause unexpected "
    "behavior.\n\nPlease note the following:\n+ The Interrupt chart will always take a spot in the task "
    "queue.\n+ If the interrupt lines are connected to the controller and are generating interrupts, the "
    "Interrupt chart will be run.\n\nYou should inspect the Interrupt chart for any issues that need to be "
    "addressed.\n\nIn Zel Control, the Interrupt chart is now optional. If it is not needed, it may be "
    "deleted or renamed.\n";

constexpr int kSerialPortCount = 16;
constexpr int kModeConfigure = 0;
constexpr int kModeOnline = 2;

bool IsBatch() {
    NxAppCore* app = NxGetAppCore();
    return app && app->IsBatchMode();
}

bool IsWriteProtected(const QString& path) {
    return !(QFile::permissions(path) & QFileDevice::WriteOwner);
}

// Every item of the kind in the strategy scope, copied.
std::vector<std::unique_ptr<NxLumenItem>> StrategyItems(NxDataDude& database, const NxTypeMask& kind) {
    std::vector<std::unique_ptr<NxLumenItem>> items;
    std::unique_ptr<NxLumenItem> item;
    database.GetFirstItem(item, kind, NxScopeStrategy, -1, /*typeTest=*/0);
    while (item) {
        // The same pointer is passed on to fetch the next item, so a copy is kept here. Callers
        // can then update the database while going through the result, as RepairAnalogScaling
        // does.
        items.push_back(item->Clone());
        database.GetNextItem(item, kind, NxScopeStrategy, -1, /*typeTest=*/0);
    }
    return items;
}

} // namespace

// The ending is compared in lower case but the path is returned as given: "Plant" becomes
// "Plant.idb" and "Plant.IDB" stays. "Plant.cdb" stays only with cdbToo, otherwise it becomes
// "Plant.cdb.idb". A path of four characters or fewer cannot hold a name and an extension, so it
// always gets one.
std::string CStrategyDoc::WithStrategyExtension(const std::string& path, bool cdbToo) {
    if (path.size() <= 4)
        return path + ".idb";
    const std::string tail = NxToLowerAscii(path.substr(path.size() - 4));
    return tail == ".idb" || (cdbToo && tail == ".cdb") ? path : path + ".idb";
}

NxFileName CStrategyDoc::GetStrategyFileWithExtension(const char* extension) const {
    NxFileName path = GetStrategyPath();
    path.RenameExtension(extension);
    return path;
}

int CStrategyDoc::OnOpenDocument(const std::string& requested) {
    const NxWaitCursor wait;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    NxDataDude& database = app->GetDataDude();
    m_bClosing = 0;
    m_Lifecycle.m_bNewStrategy = 0;
    const std::string path = WithStrategyExtension(requested, false);
    const NxFileName strategyPath(path);

    if (!QFileInfo::exists(strategyPath.ToNativePath())) {
        if (!IsBatch())
            NxMessageBox(NxFormat(NxStrings::Get(kStringNotFound).c_str(), path.c_str()), MB_OK);
        return 0;
    }
    if (!RecoverSettingsFile(strategyPath))
        return 0;
    NxFileName infPath(path);
    infPath.RenameExtension(".inf");
    // The base class reads the .inf file, not the .idb the user picked. This has to come before
    // the version checks and the saved mode, which use what was loaded.
    if (!NxDocument::OnOpenDocument(infPath.WithNativeSeparators()))
        return 0;
    KeepSavedState();

    // Must precede TakeStrategyLock, which derives the lock file's name from the strategy path.
    SetStrategyPath(strategyPath);
    SetPathName(path);
    app->AddToRecentFileList(path);
    SetTitle(strategyPath.GetFileName(false));

    if (IsWriteProtected(strategyPath.ToNativePath())) {
        NxMessageBox(NxFormat(NxStrings::Get(kStringWriteProtected).c_str(), GetPathName().c_str()), MB_OK);
        return 0;
    }
    if (!TakeStrategyLock(1))
        return 0;

    // Anything that fails from here on leaves nothing open: no chart, database or lock.
    auto failed = [&] {
        // Charts opened by the loop further down may already be on screen when a later chart
        // fails. The lock goes last, so that the strategy stays held until its database is closed.
        if (NxDocTemplate* charts = app->GetChartTemplate())
            charts->CloseAllDocuments(false);
        database.CloseDatabase();
        ReleaseStrategyLock();
        return 0;
    };

    // Copied once so that each check below compares with the version the strategy was saved by.
    // The literal comes first in those calls: they ask whether that release is newer than the
    // saved one.
    const NxLumenString version = m_strVersionText;
    const bool upgrade = IsVersionNewer("A7.2a", version);
    const bool preRelease72 = IsPreRelease72Strategy() != 0;
    bool savePending = preRelease72;

    if (!database.OpenStrategyFile(path, &m_nDatabaseWord, this))
        return failed();
    // A chart name becomes a file name: a strategy holding one that cannot is not opened
    // (nothing renamed or dropped). Then the saves an ended program left halfway are finished.
    const std::vector<std::unique_ptr<NxLumenItem>> charts = StrategyItems(database, kCharts);
    // This one snapshot of the charts also serves the Interrupt notice and the opening loop below.
    if (!CheckChartNames(charts) || !RecoverSavedFiles(charts))
        return failed();

    if (upgrade || preRelease72) {
        if (!database.VerifyIoUnitPoints()) {
            NxMessageBox(kUpgradeFailed, MB_OK | MB_ICONSTOP);
            return failed();
        }
        AddFeatureFlags(database.GetIoUnitFeatureFlags());
        // Only noted here; the save itself runs after the chart loop, so an open that fails there
        // never reaches it.
        savePending = true;
    }

    if (IsVersionNewer("B8.1a", version)) {
        bool serialUnit = false;
        for (const auto& unit : StrategyItems(database, kIoUnits))
            serialUnit = serialUnit || (unit->GetTypeMask().GetWord(2) & words::kOlderUnits) != 0;
        // All 16 ports are reset first, because the loop would otherwise wipe out the mode given
        // to port 2 when an older unit is present.
        for (int port = 0; port < kSerialPortCount; ++port)
            SetPortMode(port, -1);
        if (serialUnit)
            SetPortMode(2, 1);
    }

    if (IsVersionNewer("A8.2a", version)) {
        const NxLumenString interrupt = NxStrings::Get(kStringInterruptChart);
        for (const auto& chart : charts) {
            if (NxEqualsNoCase(chart->GetName(), interrupt)) {
                NxMessageBox(kInterruptChartNotice, MB_OK | MB_ICONINFORMATION);
                break;
            }
        }
    }

    RepairAnalogScaling();
    ImportControllerDefinitions();

    // The reload comes first in the condition so that it runs whatever the saved mode. Its failure
    // matters only for a strategy saved online, which then falls back to configure mode.
    if (!app->ReloadInstructionFiles(0, -1) && m_Settings.m_nModeAtSave == kModeOnline) {
        NxMessageBox(NxStrings::Get(kStringOnlineChangesLost), MB_OK | MB_ICONSTOP);
        m_Settings.m_nModeAtSave = kModeConfigure;
    }

    // The saved setting, the application and the document are all put in configure mode so that
    // they agree. The strategy is marked modified, but this branch does not ask for a save itself.
    if (IsVersionNewer("R10.5c", version)) {
        m_Settings.m_nModeAtSave = kModeConfigure;
        app->SetMode(kModeConfigure);
        SetMode(kModeConfigure);
        DiscardOnlineChanges();
        SetNeedsCompile(1);
        SetModifiedFlag(1);
        m_Settings.m_nSavesPendingAfterCompile = 1;
    }

    // Missing charts are gathered over the whole loop so that one message can name them all. A
    // write-protected chart ends the open at once, while one that merely fails to open gets a
    // message and the strategy still opens.
    NxLumenString missing;
    for (const auto& item : charts) {
        const auto* chart = dynamic_cast<const NxChart*>(item.get());
        if (!chart)
            continue;
        const NxFileName chartPath = GetChartFile(chart->GetName(), ".cht");
        const QString native = chartPath.ToNativePath();
        if (!QFileInfo::exists(native)) {
            missing += chartPath + "      \n";
            continue;
        }
        if (IsWriteProtected(native)) {
            NxMessageBox(NxFormat(NxStrings::Get(kStringChartWriteProtected).c_str(), GetPathName().c_str(),
                                  chartPath.c_str()),
                         MB_OK);
            return failed();
        }
        if (chart->m_bOpen && !OpenChart(chart->GetName(), chart->m_bOpen))
            NxMessageBox(NxFormat(NxStrings::Get(kStringChartNotOpened).c_str(), chart->GetName().c_str()),
                         MB_OK);
    }
    if (!missing.empty()) {
        NxMessageBox(NxStrings::Get(kStringChartsMissing) + missing, MB_OK);
        return failed();
    }

    if (savePending) {
        SetModifiedFlag(1);
        app->OnFileSaveAll();
    }
    if (m_bRegenerateReferenceCounts) {
        RegenerateReferenceCounts(0, -1, 1);
        m_bRegenerateReferenceCounts = 0;
    }
    return 1;
}

// Only a point whose four readings are all exactly zero counts as unscaled; a single nonzero value
// leaves it untouched. A definition ranging from 4 to 20 leads to SetReadings(4, 4, 20, 20).
void CStrategyDoc::RepairAnalogScaling() {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return;
    NxDataDude& database = app->GetDataDude();
    NxDefinitionLists& lists = app->GetDefinitionLists();
    for (const auto& item : StrategyItems(database, kIoUnits)) {
        const auto* unit = dynamic_cast<const NxIoUnit*>(item.get());
        if (!unit)
            continue;
        const NxTypeMask unitMask = unit->GetTypeMask();
        // Decides which definition list is searched and by which key: TLM channels by type id for
        // these units, analog inputs by id for the rest. A point without a definition there keeps
        // its zeros.
        const bool newerFamily =
            (unitMask.GetWord(2) & words::kModularUnits) != 0 || unitMask.GetWord(4) != 0;
        // The loop has no channel count; it ends at the first null slot.
        for (int channel = 0; const NxIoSlot* slot = unit->GetChannelSlot(channel); ++channel) {
            if (slot->m_nId == -1 || !(slot->m_Mask.GetWord(1) & words::kAnalogInputOrOutput))
                continue;
            std::unique_ptr<NxLumenItem> found;
            database.FindItemById(found, slot->m_nId, slot->m_Mask, NxScopeStrategy, -1);
            auto* point = dynamic_cast<NxAnalogPoint*>(found.get());
            if (!point || point->GetLowerRealReading() != 0.0f || point->GetLowerScaledReading() != 0.0f ||
                point->GetUpperRealReading() != 0.0f || point->GetUpperScaledReading() != 0.0f)
                continue;
            float low = 0.0f;
            float high = 0.0f;
            if (newerFamily) {
                const NxTLMChannelDefinition* definition =
                    lists.m_TLMChannels.FindByTypeId(point->GetDefinitionId());
                if (!definition)
                    continue;
                low = definition->GetRangeLow();
                high = definition->GetRangeHigh();
            } else {
                const NxAnalogModuleDefinition* definition =
                    lists.m_AnalogInputs.FindById(point->GetDefinitionId());
                if (!definition)
                    continue;
                low = definition->GetRangeLow();
                high = definition->GetRangeHigh();
            }
            point->SetReadings(low, low, high, high);
            // The point is owned by this pass of the loop and destroyed at its end, so the new
            // readings last only if written back here.
            database.UpdateItem(*point, this, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/0,
                                /*forceFlag=*/0);
        }
    }
}

void CStrategyDoc::ImportControllerDefinitions() {
    NxControllerList* engines = GetControllerList();
    if (!engines || engines->GetCount() == 0) {
        m_pActiveController = nullptr;
        return;
    }
    // The first engine in the list becomes the active one; with no engines the pointer is cleared
    // so that it cannot refer to an old entry.
    m_pActiveController = engines->GetAt(0);
    NxLumenString folder = GetStrategyFolder() + "Control Engine Files\\";
    if (!QFileInfo::exists(NxFileName(folder + "ControllerNames.ini").ToNativePath()))
        folder = GetStrategyFolder();
    const QString nativeFolder = NxFileName(folder).ToNativePath();

    // The library keeps one current directory, so each read or write below depends on the last
    // directory set. It is switched between the strategy's folder and null, and must be left at
    // null on the way out.
    NxControllerDefinitions& library = NxControllerDefinitionsLibrary();
    library.SetControllerNamesDirectory(nativeFolder);
    const int count = library.GetNumControllers();
    // Names arrive in one block of fixed-size slots. A negative count is raised to 0 first, since
    // converting it to size_t would ask for a huge buffer.
    std::vector<char> names(static_cast<size_t>(std::max(count, 0)) * NxControllerDefinitions::kNameSize);
    if (count > 0 && library.GetControllerNames(names, count) == NxControllerDefinitions::kOk) {
        for (int n = 0; n < count; ++n) {
            const char* at = names.data() + static_cast<size_t>(n) * NxControllerDefinitions::kNameSize;
            // Bounded by the slot size, so a name that fills its slot without a terminator does
            // not run into the next.
            const NxLumenString name(at, strnlen(at, NxControllerDefinitions::kNameSize));
            std::vector<uint8_t> record;
            library.SetControllerNamesDirectory(nullptr);
            // Only a definition reported as not defined is imported, so one already present is
            // never overwritten by the strategy's copy. For a missing one the directory goes to
            // the strategy's folder for the read and back to null for the write.
            if (library.ReadCDef(name, record) != NxControllerDefinitions::kNotDefined)
                continue;
            library.SetControllerNamesDirectory(nativeFolder);
            if (library.ReadCDef(name, record) == NxControllerDefinitions::kOk) {
                library.SetControllerNamesDirectory(nullptr);
                library.WriteCDef(name, record);
            }
        }
    }
    library.SetControllerNamesDirectory(nullptr);
}
