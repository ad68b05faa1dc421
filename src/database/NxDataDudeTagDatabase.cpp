// The strategy database and its tag database: open, create, save, save as, close, the item,
// control-engine and public-access tables, and a scope's lists in a document archive.

#include "core/Faultbook.h"
#include "core/MessageService.h"
#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxCommitDeferral.h"
#include "database/NxControllerList.h"
#include "database/NxDataDude.h"
#include "database/NxIoUnitLoadSeam.h"
#include "database/NxItemKindTable.h"
#include "database/NxRecordChanges.h"
#include "database/NxStrategyDocumentSeam.h"
#include "database/TagVault.h"
#include "platform/archive/NxArchive.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxVersionText.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <vector>

using namespace NxTypeMaskWords;

namespace {

// Message numbers for NxMessageBox. The first serves both the control-engine and the public-access
// buffer, the second the item records, the third a record that AllocateItem refuses.
constexpr int kStringNoEngineBuffer = 2640;
constexpr int kStringNoItemBuffer = 2641;
constexpr int kStringAllocateItemFailed = 2642;
// Bit passed to the document's AddFeatureFlags from two places: an opened file that carries the
// marker byte, and a new strategy when the per-user switch is 1.
constexpr uint32_t kClearInitFeature = 0x20;
constexpr int kBackupArchive = 4;

// The per-user switch that gives every new strategy the ClearInit feature.
constexpr const char* kClearInitSwitchKey = "Software\\Velkor";
constexpr const char* kClearInitSwitchValue = "{5D2B9A61-3C47-4E0F-8B1A-7F6E2C9D4A10}";

// The two %s are filled in this order: the version read from the file, then the version this
// library was built for.
constexpr const char* kNewerVersionText =
    "The strategy you're attempting to open was last saved with a newer version (%s)\nof the Zel Control "
    "database than the one used by this version of Zel Control (%s).\n\nYou will need a newer version of "
    "Zel Control to open this strategy.";
// Our own text: names are cut to 50 characters when stored, so two items can come back with one
// name; the later one keeps its record under a new name.
constexpr const char* kDuplicateNamesText =
    "These items had the name of an item of the same kind loaded before them and were given a new name:\n";
constexpr const char* kDuplicateSuffix = "_DUP";

// The name's first characters, "_DUP" and the first number from 1 that makes a name none of the
// names has (compared without regard to case), within 50 characters.
NxLumenString FreeDuplicateName(const NxLumenString& name,
                                const std::set<NxLumenString, NxLessNoCase>& names) {
    // The room shrinks as the number grows, so the result keeps to the limit: a 50-character name
    // gives 45 characters + "_DUP" + "1", and from 10 on 44 characters + "_DUP" + "10". The loop
    // ends because each number gives a different candidate and the set is finite.
    for (int n = 1;; ++n) {
        const std::string number = std::to_string(n);
        const size_t room = NxLumenItem::kMaxNameLength - std::strlen(kDuplicateSuffix) - number.size();
        NxLumenString candidate = name.Left(static_cast<int>(room)) + kDuplicateSuffix + number;
        if (!names.count(candidate))
            return candidate;
    }
}

// The folder (UNC server, drive and directory, ending with a separator) and the title (the
// file name without extension) of a strategy path, never cut.
struct SplitPath {
    // Both parts are copies owned by the struct. The callers hand their c_str() to the library, so
    // the SplitPath has to live until that call returns.
    explicit SplitPath(const NxLumenString& path) {
        const NxFileName name(path);
        folder = name.GetFolder();
        title = name.GetFileName(/*withExtension=*/false);
    }
    NxLumenString folder;
    NxLumenString title;
};

// Null when there is no application database object; the methods below test for it before they use
// the library.
TagVault* Library() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? &app->GetTagVault() : nullptr;
}

NxStrategyDocumentSeam* StrategyDocument() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? app->GetStrategyDoc() : nullptr;
}

void ShowLibraryError(int16_t status, const char* extra = nullptr) {
    // The cast keeps the 16-bit pattern of a negative status: -2 reaches the error box as 65534.
    FbShowErrorBox(static_cast<uint16_t>(status), 0, extra);
}

// True when the item no longer makes the record it was read from; record is the room to make
// it in (the record's size), kept from one item to the next.
bool RecordChangedByReading(const NxLumenItem& item, const uint8_t* read, std::vector<uint8_t>& record) {
    // Cleared first because the buffer still holds the previous item's record; bytes that ToRecord
    // leaves unwritten would otherwise be compared with that item's data. The buffer's size sets
    // how many bytes of read are compared.
    std::fill(record.begin(), record.end(), uint8_t{0});
    item.ToRecord(record);
    return std::memcmp(record.data(), read, record.size()) != 0;
}

// A zeroed buffer of the size; false when it cannot be had.
bool Allocate(std::vector<uint8_t>& buffer, size_t size) {
    // A size of 0 succeeds with an empty buffer. A size beyond what a vector can hold throws
    // length_error rather than bad_alloc, so both are caught and the callers need to handle only
    // one kind of failure.
    try {
        buffer.assign(size, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// The six fields of a local time.
TagVaultTime ToSaveTime(const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    // The order is month, day, year, then hour, minute, second; anything finer than a second is
    // dropped.
    return TagVaultTime{date.month(), date.day(), date.year(), time.hour(), time.minute(), time.second()};
}

// The save time: the modification time of a new, uniquely named file in the strategy's folder
// (the file system's clock), or the current time when none can be made there.
TagVaultTime NewSaveTime(const NxLumenString& folder) {
    // An empty folder stands for the current directory. The temporary file deletes itself when it
    // goes out of scope, so its time has to be read before the function returns.
    const QString directory = folder.empty() ? QDir::currentPath() : NxFileName(folder).ToNativePath();
    QTemporaryFile file(QDir(directory).filePath("zelsave-XXXXXX.tmp"));
    if (file.open()) {
        file.close();
        const QDateTime modified = QFileInfo(file.fileName()).lastModified();
        if (modified.isValid())
            return ToSaveTime(modified);
    }
    return ToSaveTime(QDateTime::currentDateTime());
}

// The scope lists of a document archive, in order (the graphics come first).
const NxTypeMask kChartScopeLayout[] = {NxTypeMask(0, 0, 0, kNumericLiterals, 0),
                                        NxTypeMask(0, 0, 0, kStringLiterals, 0)};
// Load and store walk these rows in this order and write nothing here to say which list comes
// next, so moving or inserting a row changes what an existing archive is read as.
const NxTypeMask kSubroutineScopeLayout[] = {NxTypeMask(0, 0, kAllUnitsLow, 0, kAllUnitsHigh),
                                             NxTypeMask(0, 0, 0, kNumericVariables, 0),
                                             NxTypeMask(0, 0, 0, kNumericTables, 0),
                                             NxTypeMask(0, 0, 0, kStringVariable, 0),
                                             NxTypeMask(0, 0, 0, kCommunicationHandle, 0),
                                             NxTypeMask(0, 0, 0, kStringTable, 0),
                                             NxTypeMask(kDigitalInputsOrOutputs, 0, 0, 0, 0),
                                             NxTypeMask(0, kAnalogInput | kAnalogOutput, 0, 0, 0),
                                             NxTypeMask(0, kPidLoops, 0, 0, 0),
                                             NxTypeMask(0, kEventReactions, 0, 0, 0),
                                             NxTypeMask(0, 0, 0, kNumericLiterals, 0),
                                             NxTypeMask(0, 0, 0, kStringLiterals, 0),
                                             NxTypeMask(0, kEventReactionGroup, 0, 0, 0),
                                             NxTypeMask(0, kChart, 0, 0, 0),
                                             NxTypeMask(0, 0, 0, kPointer, 0),
                                             NxTypeMask(0, 0, 0, kPointerTable, 0),
                                             NxTypeMask(0, kSerialChannel, 0, 0, 0)};
// Places in kSubroutineScopeLayout, counted from 0. The load compares its loop index with them, so
// they have to move along with the rows they point at; the serial channels must stay the last row,
// because the loop stops there.
constexpr size_t kSubroutineAnalogPoints = 7;
constexpr size_t kSubroutineNumericVariables = 1;
constexpr size_t kSubroutineSerialChannels = 16;

} // namespace

// ---- Strategy lists ----

void NxDataDude::ResetStrategyLists() {
    // The notes about stored records and document references belong to the lists being replaced,
    // so they go together. The handle in secondWord is left alone: an open has already stored it
    // when it calls here. The list manager gets 0 for the strategy, where chart and subroutine
    // scopes get 1 and 2.
    auto lock = Lock();
    m_pRecordChanges->Forget();
    m_ItemsWithDocumentReferences.clear();
    m_StrategyScope.id = -1;
    m_StrategyScope.itemLists = std::make_unique<NxItemListsManager>(0);
    m_StrategyScope.graphics.reset();
}

// Unlike ResetStrategyLists this leaves no list manager at all, which is why the table load and
// save test itemLists for null. The handle is not touched; the callers set it to -1 themselves
// where needed.
void NxDataDude::DropStrategyLists() {
    auto lock = Lock();
    m_pRecordChanges->Forget();
    m_ItemsWithDocumentReferences.clear();
    m_StrategyScope.itemLists.reset();
    m_StrategyScope.graphics.reset();
}

// The way out for an open that fails after its handle was stored: closes that handle, marks the
// database as not open (-1) and drops the half-filled lists. It returns 0 so that a caller can
// return its result directly.
int NxDataDude::OpenFailed() {
    if (TagVault* library = Library(); library && m_StrategyScope.secondWord != -1)
        library->Close(m_StrategyScope.secondWord);
    m_StrategyScope.secondWord = -1;
    DropStrategyLists();
    return 0;
}

// ---- Open ----

int NxDataDude::OpenStrategyFile(NxLumenString path, int32_t* databaseWord,
                                 NxStrategyDocumentSeam* document) {
    // The steps run in a fixed order: open the file, empty the lists, read the per-kind words, the
    // item tables, the database word, the save time, the engines and the public-access records. Up
    // to the point where the handle is stored a failure simply returns 0; after it, each failure
    // leaves through OpenFailed.
    TagVault* library = Library();
    if (!library || !document)
        return 0;
    const SplitPath split(path);
    m_StrategyScope.id = -1;

    uint8_t info[TagVault::kOpenInfoSize] = {};
    int32_t handle = -1;
    const int16_t status = library->OpenDatabase(&handle, split.folder.c_str(), split.title.c_str(), 1, info,
                                                 NxGetAppDatabase()->IsBatchMode());
    // Three outcomes are told apart: a newer file gets a message with both versions, a refused
    // open stays silent, and the rest show the library's error. No handle has been stored yet, so
    // there is nothing to close.
    if (status != TagVault::kOk) {
        if (status == TagVault::kNewerVersion) {
            const NxLumenString fileVersion =
                NxRecordBytes::GetText(info, TagVault::kOpenVersionOffset,
                                       TagVault::kOpenInfoSize - TagVault::kOpenVersionOffset - 1);
            NxMessageBox(NxFormat(kNewerVersionText, fileVersion.c_str(), TagVault::BuiltForVersion),
                         MB_OK | MB_ICONEXCLAMATION);
        } else if (status != TagVault::kOpenRefused) {
            ShowLibraryError(status);
        }
        return 0;
    }
    // Stored before anything else is read, since LoadItemTables and OpenFailed take the handle
    // from here and not from a parameter.
    m_StrategyScope.secondWord = handle;
    const NxLumenString fileVersion = NxRecordBytes::GetText(
        info, TagVault::kOpenVersionOffset, TagVault::kOpenInfoSize - TagVault::kOpenVersionOffset - 1);
    if (info[TagVault::kOpenMarkerOffset] == TagVault::kClearInitMarker)
        document->AddFeatureFlags(kClearInitFeature);

    // Has to come before LoadItemTables: without a list manager GetItemListFromDbDude finds no
    // list and the open would fail.
    ResetStrategyLists();

    // A reference, so the words are read straight into the application object; SaveItemTables
    // later writes the same words back.
    NxAppDatabase::PerKindWords& words = NxGetAppDatabase()->GetPerKindWords();
    for (int k = 0; k < TagVault::kPerKindWordCount; ++k) {
        if (const int16_t wordStatus = library->ReadPerKindWord(handle, k, &words[k])) {
            ShowLibraryError(wordStatus);
            return OpenFailed();
        }
    }

    if (!LoadItemTables(0, document))
        return OpenFailed();

    int32_t word = 0;
    if (const int16_t wordStatus = library->ReadDatabaseWord(handle, &word)) {
        ShowLibraryError(wordStatus);
        return OpenFailed();
    }
    // The caller may pass null when it does not want the word; it is read all the same, and a
    // failure to read it still ends the open.
    if (databaseWord)
        *databaseWord = word;
    TagVaultTime saveTime;
    if (const int16_t timeStatus = library->ReadSaveTime(handle, &saveTime)) {
        ShowLibraryError(timeStatus);
        return OpenFailed();
    }
    // Kept in the document because a later save in a batch takes the time from there instead of
    // making a new one.
    document->SetSaveTime(saveTime);

    if (NxControllerList* engines = document->GetControllerList()) {
        int32_t count = 0;
        if (const int16_t countStatus = library->CountEngines(handle, &count)) {
            ShowLibraryError(countStatus);
            return OpenFailed();
        }
        if (count > 0) {
            std::vector<uint8_t> buffer;
            if (!Allocate(buffer, static_cast<size_t>(count) * TagVault::kEngineRecordSize)) {
                NxMessageBox(kStringNoEngineBuffer, MB_OK);
                return OpenFailed();
            }
            if (const int16_t readStatus = library->ReadEngines(handle, count, buffer.data())) {
                ShowLibraryError(readStatus);
                return OpenFailed();
            }
            // Engine e starts at e * kEngineRecordSize and is added at the tail, so the list keeps
            // the stored order. The span runs on to the end of the buffer, so the reader must take
            // only the first record's bytes from it.
            for (int32_t e = 0; e < count; ++e)
                engines->AddTail(NxVintraController::LoadFromDatabaseRecord(
                    std::span<const uint8_t>(buffer).subspan(e * TagVault::kEngineRecordSize)));
        }
    }

    // The same question guards SavePublicAccess, so a document without these records neither reads
    // nor writes their table.
    if (document->HasPublicAccessRecords()) {
        int32_t count = 0;
        if (const int16_t countStatus = library->CountPublicAccess(handle, &count)) {
            ShowLibraryError(countStatus);
            return OpenFailed();
        }
        if (count > 0) {
            std::vector<uint8_t> buffer;
            if (!Allocate(buffer, static_cast<size_t>(count) * TagVault::kPublicAccessRecordSize)) {
                NxMessageBox(kStringNoEngineBuffer, MB_OK);
                return OpenFailed();
            }
            if (const int16_t readStatus = library->ReadPublicAccess(handle, count, buffer.data())) {
                ShowLibraryError(readStatus);
                return OpenFailed();
            }
            document->LoadPublicAccessRecords(buffer, count);
        }
    }

    // Asked last, when everything has been read, so an open that fails makes no archive. Batch
    // mode skips it.
    if (!NxGetAppDatabase()->IsBatchMode() && IsVersionOlder(fileVersion, TagVault::BuiltForVersion))
        document->ArchiveStrategy(kBackupArchive, fileVersion);
    return 1;
}

// Mode 0 is the one mode handled; another value returns 0 before anything is read. The kinds share
// one record buffer, which grows as needed through Reserve and is released on each way out of the
// loop.
int NxDataDude::LoadItemTables(int mode, NxStrategyDocumentSeam* document) {
    if (mode != 0)
        return 0;
    const auto& kinds = NxItemKindTable::Kinds();
    for (int k = 0; k < NxItemKindTable::kCount; ++k) {
        if (!GetItemListFromDbDude(kinds[k].mask, kinds[k].recordSize, document)) {
            m_RecordBuffer.Release();
            return 0;
        }
        // The conversion runs right after the serial channels' table has been loaded and before
        // the loop goes on, so it can count on the kinds up to that one and on no later kind.
        if (k == NxItemKindTable::kSerialChannels && document && document->IsPreRelease72Strategy() &&
            !ConvertOldIoUnits()) {
            m_RecordBuffer.Release();
            return 0;
        }
    }
    m_RecordBuffer.Release();
    // Every unit's module and channel tables brought up to date; a unit whose slots that
    // changed is written back.
    if (const NxIoUnitLoadSeam* units = NxIoUnitLoadSeam::Get()) {
        const NxTypeMask unitKinds = kinds[NxItemKindTable::kIoUnits].mask;
        // The walk holds its own copy of each unit, so a rebuild changes only the copy until
        // UpdateItem puts it into the list. Without that call the new slots would be lost at the
        // next step.
        std::unique_ptr<NxLumenItem> unit;
        GetFirstItem(unit, unitKinds, NxScopeStrategy, -1, /*typeTest=*/0);
        while (unit) {
            if (units->RebuildModuleSlots(*unit))
                UpdateItem(*unit, document, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/1,
                           /*forceFlag=*/0);
            // The next unit is asked for by the current one's id, so the rebuild and the update
            // must leave the id as it was.
            GetItemAfter(unit, unit->GetId(), unitKinds, NxScopeStrategy, -1, /*typeTest=*/0);
        }
    }
    // Cleared only after both the old units' conversion and the rebuild of the module slots have
    // run, and only when the load succeeded.
    if (document)
        document->ClearChannelRenumbering();
    return 1;
}

// Loads one kind in stages: count the records, read them all into one buffer, make an item of
// each, then fill the list and note what the table holds. A table that is empty or cannot be
// counted returns 1 and the open goes on; a return of 0 fails the whole open.
int NxDataDude::GetItemListFromDbDude(const NxTypeMask& kind, size_t recordSize,
                                      NxStrategyDocumentSeam* document) {
    TagVault* library = Library();
    ItemList* list = m_StrategyScope.itemLists ? m_StrategyScope.itemLists->FindListForType(kind) : nullptr;
    if (!library || !list)
        return 0;
    const int32_t handle = m_StrategyScope.secondWord;
    // Negative for a kind that is not in the kind table. Its items are loaded all the same, but no
    // notes are kept about its records.
    const int kindIndex = NxItemKindTable::IndexOf(kind);
    int32_t count = 0;
    // A count that fails counts as no records; what the table holds is then not known.
    if (library->CountRecords(handle, kind, &count) != TagVault::kOk) {
        auto lock = Lock();
        if (kindIndex >= 0)
            m_pRecordChanges->Forget(kindIndex);
        return 1;
    }
    if (count <= 0) {
        auto lock = Lock();
        // Here the table is known to be empty, and that is noted as a load with no records. After
        // a failed count, above, nothing may be assumed, so the notes are forgotten instead.
        if (kindIndex >= 0)
            m_pRecordChanges->Loaded(kindIndex, *list, {}, recordSize);
        return 1;
    }
    // The memory belongs to m_RecordBuffer and is released by LoadItemTables. It must not be
    // reused before this method ends, because the I/O units are compared with it once the list is
    // filled.
    uint8_t* const buffer = m_RecordBuffer.Reserve(static_cast<size_t>(count) * recordSize);
    if (!buffer) {
        NxMessageBox(kStringNoItemBuffer, MB_OK);
        return 0;
    }
    if (const int16_t status = library->ReadRecords(handle, kind, count, buffer)) {
        char text[TagVault::kErrorTextSize] = {};
        // The library's last error is preferred because it comes with a text; when it reports
        // none, the status of the read itself is shown.
        if (const int16_t precise = library->ReadLastError(handle, text))
            ShowLibraryError(precise, text);
        else
            ShowLibraryError(status);
        return 0;
    }
    // Taken only now, so the list lock is not held while the library counts and reads.
    auto lock = Lock();
    // Items are all made before the first one goes into the list, so a refused record leaves the
    // list as it was.
    std::vector<std::unique_ptr<NxLumenItem>> items(static_cast<size_t>(count));
    for (int32_t r = 0; r < count; ++r) {
        // AllocateItem picks the class from the mask inside the record, not from the kind asked
        // for. The mask starts at byte 187 and takes 20 bytes, so a record shorter than 207 bytes
        // is refused, and one refused record stops the open.
        if (!AllocateItem(buffer + static_cast<size_t>(r) * recordSize, recordSize, items[r])) {
            NxMessageBox(kStringAllocateItemFailed, MB_OK);
            return 0;
        }
    }
    int highestId = -1;
    NxLumenString renamed;
    // Every record's name, gathered at the first duplicate (most files have none).
    std::set<NxLumenString, NxLessNoCase> names;
    // The item of each record, place by place.
    std::vector<const NxLumenItem*> stored(static_cast<size_t>(count), nullptr);
    std::vector<const NxLumenItem*> renamedItems;
    for (size_t r = 0; r < items.size(); ++r) {
        std::unique_ptr<NxLumenItem>& item = items[r];
        // Taken before the list gets the item, since the unique pointer gives up its ownership on
        // the way. The code below relies on the list keeping this same object.
        const NxLumenItem* record = item.get();
        // Records come in list order: each one usually goes to the tail.
        if (list->AddUnlessNameTaken(item)) {
            // A record whose name an earlier one took is kept under a name no record has.
            if (names.empty())
                for (size_t k = 0; k < items.size(); ++k)
                    names.insert(k < r ? stored[k]->GetName() : items[k]->GetName());
            // The set holds the names of records already listed and of those still to come; a
            // listed item has left its slot, so its name is read through stored. With the records
            // "Pump", "Pump" and "Pump_DUP1", the second becomes "Pump_DUP2", because the third
            // already owns the first choice.
            const NxLumenString free = FreeDuplicateName(item->GetName(), names);
            renamed += "\n" + item->GetName() + " -> " + free;
            // Added at once, so that a third "Pump" does not get the name just given to the
            // second.
            names.insert(free);
            item->SetName(free);
            renamedItems.push_back(record);
            list->Add(std::move(item));
        }
        // Indexed by the record's place in the table, which is what the notes about stored records
        // need; the item's place in the list may differ.
        stored[r] = record;
        highestId = std::max(highestId, record->GetId());
    }
    // New ids start above the highest one loaded, and never below 1: a highest id of 7 gives 8,
    // while 0 or -1 gives 1.
    list->SetNextId(std::max(highestId + 1, 1));
    if (kindIndex >= 0) {
        // The state of the table is noted first and the exceptions are marked afterwards, for the
        // items that no longer match the record they came from.
        m_pRecordChanges->Loaded(kindIndex, *list, stored, recordSize);
        // A renamed item's record still holds the name it was read with.
        for (const NxLumenItem* item : renamedItems)
            m_pRecordChanges->MarkChanged(*list, *item);
        // An I/O unit that reading repaired (a 64-channel rack widened, an old module code
        // translated...) is saved as it now is.
        if (kindIndex == NxItemKindTable::kIoUnits) {
            // One scratch record serves all units; it needs exactly recordSize bytes, as its size
            // decides how much is compared.
            std::vector<uint8_t> record(recordSize);
            for (size_t r = 0; r < stored.size(); ++r)
                if (RecordChangedByReading(*stored[r], buffer + r * recordSize, record))
                    m_pRecordChanges->MarkChanged(*list, *stored[r]);
        }
    }
    if (!renamed.empty()) {
        // The new names exist only in memory so far, so the document is marked as modified. The
        // message is shown even when there is no document.
        if (document) {
            document->SetSkippedDuplicateNames(1);
            document->SetModifiedFlag(1);
        }
        NxMessageBox(kDuplicateNamesText + renamed, MB_OK | MB_ICONEXCLAMATION);
    }
    return 1;
}

// Returns 1 when no unit seam is installed: having nothing to convert with does not fail the load.
int NxDataDude::ConvertOldIoUnits() {
    const NxIoUnitLoadSeam* units = NxIoUnitLoadSeam::Get();
    return units ? units->ConvertOldIoUnits(*this) : 1;
}

int NxDataDude::VerifyIoUnitPoints() {
    const NxIoUnitLoadSeam* units = NxIoUnitLoadSeam::Get();
    return units ? units->VerifyIoUnitPoints(*this) : 1;
}

// ---- Create ----

int NxDataDude::CreateDatabase(NxLumenString path, int32_t databaseWord, NxStrategyDocumentSeam* document) {
    TagVault* library = Library();
    if (!library || !document)
        return 0;
    const SplitPath split(path);
    // The lists are emptied before the powerup chart is made, as a later reset would throw away
    // whatever the chart adds to them.
    ResetStrategyLists();
    document->CreatePowerupChart(NxFileName(path));
    int32_t handle = -1;
    if (library->CreateDatabase(&handle, split.folder.c_str(), split.title.c_str(), databaseWord) !=
        TagVault::kOk) {
        DropStrategyLists();
        return 0;
    }
    m_StrategyScope.secondWord = handle;
    // Only the value 1 turns the feature on; a missing switch reads as 0.
    if (NxGetAppDatabase()->GetSettings().GetDword(kClearInitSwitchKey, kClearInitSwitchValue, 0) == 1)
        document->AddFeatureFlags(kClearInitFeature);
    // The new database gets its first contents through an ordinary save. That save works on the
    // application's strategy document and not on the parameter, so the two have to be the same.
    return SaveDatabase(1);
}

// ---- Save ----

int NxDataDude::SaveDatabase(int timeStamp) {
    // Writes the item tables, the engines, the public-access records and the save time, then
    // finishes and commits. From the first write on, a step that fails goes through FailSave, so
    // the user is told and the notes about stored records are put right.
    TagVault* library = Library();
    NxStrategyDocumentSeam* document = StrategyDocument();
    if (!library || !document || m_StrategyScope.secondWord == -1)
        return 0;
    const SplitPath split(document->GetStrategyPath());
    const int32_t handle = m_StrategyScope.secondWord;
    // The zeros keep the two calls from committing on their own; a single commit at the end covers
    // the whole save.
    if (!SaveItemTables() || !SaveControlEngines(0) || !SavePublicAccess(0))
        return FailSave();
    if (timeStamp) {
        // The saves of a batch share one commit, and so the save time of its first save.
        const TagVaultTime saveTime =
            NxCommitDeferral::SaveTimeWaiting() ? document->GetSaveTime() : NewSaveTime(split.folder);
        document->SetSaveTime(saveTime);
        if (library->WriteSaveTime(handle, saveTime) != TagVault::kOk)
            return FailSave();
        // Noted only once the time has been written, so that the next save of the batch reuses a
        // time the database really got.
        NxCommitDeferral::NoteSaveTime();
    }
    if (library->FinishSave(handle) != TagVault::kOk)
        return FailSave();
    // In a batch this is 1 as soon as the commit has been noted as waiting; the writes are
    // committed later.
    return CommitWrites() ? 1 : FailSave();
}

int NxDataDude::FailSave() {
    TagVault* library = Library();
    if (!library)
        return 0;
    const int32_t handle = m_StrategyScope.secondWord;
    char text[TagVault::kErrorTextSize] = {};
    // Read before the call to DropLostWrites, because a further library call may replace the last
    // error.
    const int16_t precise = library->ReadLastError(handle, text);
    // A failure that took the open transaction back took this save's earlier writes with it:
    // the next save writes every record. Outside a batch what was written after it goes too,
    // so the next commit holds a whole save; a batch's commit fails for all of its saves.
    const bool batch = NxCommitDeferral::Active() || NxCommitDeferral::Waiting();
    // In a batch the test ends at its first half and DropLostWrites is not called. Outside one, a
    // result other than kOk means the earlier writes can no longer be relied on, so the notes
    // about them are forgotten.
    if (batch || library->DropLostWrites(handle) != TagVault::kOk) {
        auto lock = Lock();
        m_pRecordChanges->Forget();
    }
    // Whatever step the library refused, the user hears of it: nothing was committed.
    ShowLibraryError(precise ? precise : TagVault::kSqlFailed, text[0] ? text : nullptr);
    return 0;
}

// The stamp is written before the save so that one commit covers both: the database does not name
// a new file without the data that belongs to it.
int NxDataDude::SaveDatabaseWithStamp(int timeStamp, const std::string& key, const std::string& stamp) {
    // Without an open database there is nothing to save, as for SaveDatabase.
    if (!Library() || m_StrategyScope.secondWord == -1)
        return 0;
    const std::string previous = GetFileStamp(key);
    if (!SetFileStamp(key, stamp))
        return FailSave();
    if (SaveDatabase(timeStamp))
        return 1;
    // The open transaction may still hold the new stamp: it names the old file again.
    SetFileStamp(key, previous);
    // No FailSave here: SaveDatabase has already called it for a step that was refused.
    return 0;
}

// Writes the fixed block, the per-kind words and then the table of each kind, stopping at the
// first failure. It does not commit; SaveDatabase and SaveDatabaseAs both build on it and go on
// from there.
int NxDataDude::SaveItemTables() {
    TagVault* library = Library();
    if (!library)
        return 0;
    const int32_t handle = m_StrategyScope.secondWord;
    std::vector<uint8_t> block(TagVault::kTableBlockEntries * TagVault::kTableBlockEntrySize, 0x55);
    if (library->WriteTableBlock(handle, TagVault::kTableBlockEntries, block.data()) != TagVault::kOk)
        return 0;
    NxAppDatabase::PerKindWords& words = NxGetAppDatabase()->GetPerKindWords();
    for (int k = 0; k < TagVault::kPerKindWordCount; ++k)
        if (library->WritePerKindWord(handle, k, &words[k]) != TagVault::kOk)
            return 0;
    for (const NxItemKind& kind : NxItemKindTable::Kinds())
        if (!SaveItemTable(kind.mask, kind.recordSize))
            return 0;
    return 1;
}

int NxDataDude::SaveItemTable(const NxTypeMask& kind, size_t recordSize) {
    TagVault* library = Library();
    if (!library)
        return 0;
    auto lock = Lock();
    // A missing list counts as nothing to save and returns 1, whereas the load treats it as a
    // failure.
    ItemList* list = m_StrategyScope.itemLists ? m_StrategyScope.itemLists->FindListForType(kind) : nullptr;
    if (!list)
        return 1;
    const int kindIndex = NxItemKindTable::IndexOf(kind);
    const size_t count = list->GetCount();
    NxRecordChanges::Writes plan;
    if (kindIndex >= 0)
        plan = m_pRecordChanges->PlanWrites(kindIndex, *list);
    if (plan.Nothing(count)) {
        m_pRecordChanges->Written(kindIndex, *list, plan, recordSize); // only checks, when checking
        return 1;
    }
    // With 200 items and the changed places 3 and 17, written is 2: item 3 goes into the first
    // slot of the buffer, item 17 into the second, and the library gets 200 as the table's count
    // along with the two places. A whole write puts item i into slot i.
    const size_t written = plan.whole ? count : plan.places.size();
    std::vector<uint8_t> buffer;
    if (!Allocate(buffer, written * recordSize))
        return 0;
    for (size_t i = 0; i < written; ++i)
        list->GetAt(plan.whole ? i : static_cast<size_t>(plan.places[i]))
            ->ToRecord(std::span<uint8_t>(buffer).subspan(i * recordSize, recordSize));
    const int32_t handle = m_StrategyScope.secondWord;
    // An emptied list is still written, with a null pointer in place of the empty buffer's
    // address.
    const uint8_t* records = written ? buffer.data() : nullptr;
    const int16_t status =
        plan.whole ? library->WriteRecords(handle, kind, static_cast<int32_t>(count), records)
                   : library->WriteRecordsAt(handle, kind, static_cast<int32_t>(count),
                                             static_cast<int32_t>(written), plan.places.data(), records);
    if (kindIndex < 0)
        return status == TagVault::kOk ? 1 : 0;
    if (status != TagVault::kOk) {
        // The table may hold a part of the writes.
        m_pRecordChanges->Forget(kindIndex);
        return 0;
    }
    // Noted as written although the commit is still to come. Should that fail, CommitWrites
    // forgets the notes of every kind, and the next save starts from scratch.
    m_pRecordChanges->Written(kindIndex, *list, plan, recordSize);
    return 1;
}

// A return of 1 means committed or, within a batch, left waiting in the open transaction. After a
// failed commit the notes about stored records are dropped, since the tables may not hold what
// they say.
int NxDataDude::CommitWrites() {
    TagVault* library = Library();
    if (!library)
        return 0;
    // A batch of saves commits once, at its end; its writes stay in the open transaction.
    if (NxCommitDeferral::Active()) {
        NxCommitDeferral::NoteWaitingCommit();
        return 1;
    }
    if (library->Commit(m_StrategyScope.secondWord) == TagVault::kOk) {
        NxCommitDeferral::Committed();
        return 1;
    }
    {
        // The inner block ends the lock before CommitFailed is called.
        auto lock = Lock();
        m_pRecordChanges->Forget();
    }
    NxCommitDeferral::CommitFailed();
    return 0;
}

int NxDataDude::SaveControlEngines(int commit) {
    TagVault* library = Library();
    NxStrategyDocumentSeam* document = StrategyDocument();
    if (!library)
        return 0;
    // A strategy without an engine list is not an error: there is nothing to write and the save
    // goes on.
    NxControllerList* engines = document ? document->GetControllerList() : nullptr;
    if (!engines)
        return 1;
    const size_t count = engines->GetCount();
    std::vector<uint8_t> buffer;
    if (!Allocate(buffer, count * TagVault::kEngineRecordSize))
        return 0;
    for (size_t e = 0; e < count; ++e)
        engines->GetAt(e)->ToDatabaseRecord(
            std::span<uint8_t>(buffer).subspan(e * TagVault::kEngineRecordSize));
    const int32_t handle = m_StrategyScope.secondWord;
    // Written for an empty list too, with a count of 0 and no data, so that the library hears the
    // engines are gone.
    if (library->WriteEngines(handle, static_cast<int32_t>(count), count ? buffer.data() : nullptr) !=
        TagVault::kOk)
        return 0;
    // Reads as (!commit || CommitWrites()) ? 1 : 0: without the flag the writes stay uncommitted
    // and the result is 1.
    return !commit || CommitWrites() ? 1 : 0;
}

int NxDataDude::SavePublicAccess(int commit) {
    TagVault* library = Library();
    NxStrategyDocumentSeam* document = StrategyDocument();
    if (!library)
        return 0;
    if (!document || !document->HasPublicAccessRecords())
        return 1;
    std::vector<uint8_t> buffer;
    // The document sizes and fills the buffer itself and returns the number of records, so count
    // and buffer have to agree.
    const int count = document->StorePublicAccessRecords(buffer);
    const int32_t handle = m_StrategyScope.secondWord;
    if (library->WritePublicAccess(handle, count, count ? buffer.data() : nullptr) != TagVault::kOk)
        return 0;
    return !commit || CommitWrites() ? 1 : 0;
}

int NxDataDude::SaveDatabaseAs(NxLumenString path, int32_t databaseWord) {
    TagVault* library = Library();
    // The open database gets the current item tables first, because the copy is made from its
    // handle. That handle stays in use afterwards; ReopenDatabaseAt is what moves to another file.
    if (!library || !SaveItemTables())
        return 0;
    const SplitPath split(path);
    if (library->SaveAsCopy(m_StrategyScope.secondWord, split.folder.c_str(), split.title.c_str(),
                            databaseWord) == TagVault::kOk)
        return 1;
    // The refused copy may have found the open transaction lost: the next save writes all.
    auto lock = Lock();
    m_pRecordChanges->Forget();
    return 0;
}

int NxDataDude::ReopenDatabaseAt(NxLumenString path) {
    TagVault* library = Library();
    if (!library || m_StrategyScope.secondWord == -1)
        return 0;
    const SplitPath split(path);
    uint8_t info[TagVault::kOpenInfoSize] = {};
    int32_t handle = -1;
    // The new file is opened before the old one is closed, so a failure leaves the current
    // database in use. The lists and the notes about stored records are kept as they are, so the
    // file at path has to hold the same records as the one being left.
    if (library->OpenDatabase(&handle, split.folder.c_str(), split.title.c_str(), 1, info,
                              NxGetAppDatabase()->IsBatchMode()) != TagVault::kOk)
        return 0;
    library->Close(m_StrategyScope.secondWord);
    m_StrategyScope.secondWord = handle;
    return 1;
}

// ---- Close and texts ----

int NxDataDude::CloseDatabase() {
    const int32_t handle = m_StrategyScope.secondWord;
    // Closing a database that is not open counts as success.
    if (handle == -1)
        return 1;
    TagVault* library = Library();
    if (!library)
        return 0;
    NxStrategyDocumentSeam* document = StrategyDocument();
    if (document && document->RewritesChartsOnClose()) {
        // Relies on the charts being the first entry of the kind table. Only their table is
        // written, and it is committed before the close.
        const NxItemKind& charts = NxItemKindTable::Kinds()[0];
        if (!SaveItemTable(charts.mask, charts.recordSize) || !CommitWrites())
            return 0;
    }
    // When the library refuses to close, the handle and the lists are kept, so the strategy stays
    // usable and the close can be tried again.
    if (library->Close(handle) != TagVault::kOk)
        return 0;
    DropStrategyLists();
    m_StrategyScope.secondWord = -1;
    return 1;
}

// ---- File stamps ----

std::string NxDataDude::ChartFileStampKey(int chartId) {
    // Chart 12 gets the key "chart 12".
    return "chart " + std::to_string(chartId);
}

int NxDataDude::SetFileStamp(const std::string& key, const std::string& stamp) {
    TagVault* library = Library();
    if (!library || m_StrategyScope.secondWord == -1)
        return 0;
    // Writes into the open transaction without committing; the stamp becomes lasting with the next
    // commit, normally that of SaveDatabaseWithStamp.
    return library->WriteFileStamp(m_StrategyScope.secondWord, key.c_str(), stamp.c_str()) == TagVault::kOk
               ? 1
               : 0;
}

std::string NxDataDude::GetFileStamp(const std::string& key) {
    TagVault* library = Library();
    char stamp[TagVault::kFileStampSize] = {};
    if (!library || m_StrategyScope.secondWord == -1 ||
        library->ReadFileStamp(m_StrategyScope.secondWord, key.c_str(), stamp) != TagVault::kOk)
        return {};
    // The length is bounded by the buffer, so a stamp that fills it without a terminating zero is
    // still read correctly.
    return std::string(stamp, strnlen(stamp, sizeof stamp));
}

// Reads a stamp from a strategy that need not be the open one: it uses a handle of its own and
// leaves secondWord and the lists alone.
std::string NxDataDude::PeekFileStamp(const NxLumenString& strategyPath, const std::string& key) {
    TagVault* library = Library();
    if (!library)
        return {};
    const SplitPath split(strategyPath);
    uint8_t info[TagVault::kOpenInfoSize] = {};
    int32_t handle = -1;
    if (library->OpenDatabase(&handle, split.folder.c_str(), split.title.c_str(), 1, info,
                              NxGetAppDatabase()->IsBatchMode()) != TagVault::kOk)
        return {};
    char stamp[TagVault::kFileStampSize] = {};
    const int16_t status = library->ReadFileStamp(handle, key.c_str(), stamp);
    // Closed before the status is looked at, so the handle is given back whether or not the read
    // worked.
    library->Close(handle);
    return status == TagVault::kOk ? std::string(stamp, strnlen(stamp, sizeof stamp)) : std::string();
}

int NxDataDude::ReadDatabaseTexts(NxLumenString& text1, NxLumenString& text2) {
    TagVault* library = Library();
    if (!library)
        return 0;
    char first[TagVault::kShortTextSize] = {};
    char second[TagVault::kShortTextSize] = {};
    if (library->ReadTexts(m_StrategyScope.secondWord, first, second) != TagVault::kOk)
        return 0;
    // Both texts are set only after the read succeeded; a failure leaves the caller's strings
    // unchanged.
    text1 = NxLumenString(first, strnlen(first, sizeof first));
    text2 = NxLumenString(second, strnlen(second, sizeof second));
    return 1;
}

// ---- Scope archives ----

int NxDataDude::LoadScopeFromArchive(NxLumenString, int kind, int id, NxFlowchartDocumentSeam*, NxArchive& ar,
                                     int schema, NxLumenString versionText) {
    DD* scope = nullptr;
    {
        auto lock = Lock();
        DD record;
        record.id = id;
        record.graphics = NewScopeGraphics();
        record.itemLists = std::make_unique<NxItemListsManager>(kind == NxScopeChart ? 1 : 2);
        std::vector<DD>& scopes = kind == NxScopeChart ? m_ChartScopes : m_SubroutineScopes;
        scopes.push_back(std::move(record));
        // Taken after push_back, which may move the vector's elements. The pointer holds until
        // another scope is added to or removed from the same vector.
        scope = &scopes.back();
    }
    // A mask without a list reads nothing, and the store skips it in the same way, which keeps the
    // two in step within the archive.
    auto read = [&](const NxTypeMask& mask) {
        if (ItemList* list = scope->itemLists->FindListForType(mask))
            list->Serialize(ar);
    };
    scope->graphics->Serialize(ar);
    if (kind == NxScopeChart) {
        for (const NxTypeMask& mask : kChartScopeLayout)
            read(mask);
        return 1;
    }
    // In archives of these two versions the serial channels follow the analog points, so rows are
    // read in the order 0 to 7, 16, 8 to 15.
    const bool serialAfterAnalog = versionText == "R10.1a" || versionText == "B10.1b";
    for (size_t l = 0; l < std::size(kSubroutineScopeLayout); ++l) {
        // The last row is kept out of the loop because its place depends on the archive: after the
        // analog points for the two versions above, or at the end from schema 6 on. An older
        // schema of another version has no such list to read.
        if (l == kSubroutineSerialChannels)
            break;
        read(kSubroutineScopeLayout[l]);
        if (l == kSubroutineNumericVariables)
            if (ItemList* list = scope->itemLists->FindListForType(kSubroutineScopeLayout[l]))
                list->RemoveByName("Not Available");
        if (l == kSubroutineAnalogPoints && serialAfterAnalog)
            read(kSubroutineScopeLayout[kSubroutineSerialChannels]);
    }
    if (schema >= 6)
        read(kSubroutineScopeLayout[kSubroutineSerialChannels]);
    return 1;
}

int NxDataDude::StoreScopeToArchive(int kind, int id, NxArchive& ar) {
    auto lock = Lock();
    // A kind other than the chart is looked up as a subroutine, matching the load. A scope that is
    // missing or incomplete returns 0 before anything is written.
    DD* scope = FindScope(kind == NxScopeChart ? NxScopeChart : NxScopeSubroutine, id);
    if (!scope || !scope->itemLists || !scope->graphics)
        return 0;
    scope->graphics->Serialize(ar);
    const auto write = [&](const NxTypeMask& mask) {
        if (ItemList* list = scope->itemLists->FindListForType(mask))
            list->Serialize(ar);
    };
    if (kind == NxScopeChart) {
        for (const NxTypeMask& mask : kChartScopeLayout)
            write(mask);
    } else {
        // All 17 rows are written, serial channels last. That is the layout the load expects from
        // schema 6 on, so the archive has to carry such a schema number.
        for (const NxTypeMask& mask : kSubroutineScopeLayout)
            write(mask);
    }
    return 1;
}
