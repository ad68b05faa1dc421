// The strategy database's tag database: the calls it makes (recording fake), the statuses it
// reports, how it loads, and the real library on files in a temporary folder.

#include "DatabaseTestSupport.h"

#include "core/Faultbook.h"
#include "database/NxControllerList.h"
#include "database/NxItemKindTable.h"
#include "database/TagVaultSqlite.h"
#include "fakes/NxRecordingTagVault.h"
#include "fakes/NxTestRowName.h"
#include "fakes/ScriptedMessageService.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoUnit.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerVariable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "platform/system/NxFaultSim.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace {

// Ends each entry with a newline, the last one too, so expected texts need a closing "\n". No
// calls at all give an empty string.
std::string Joined(const std::vector<std::string>& calls) {
    std::string all;
    for (const std::string& call : calls)
        all += call + "\n";
    return all;
}

// One item of every kind the database builds, with the kind it is asked for.
const NxTypeMask kOneOfEachKind[] = {
    W1(0x100),   W2(0x1),   W2(0x8),   W2(0x10),   W0(0x40000000), W1(0x1),     W3(0x8),
    W3(0x4000),  W3(0x10),  W3(0x20),  W3(0x2000), W3(0x40),       W3(0x40000), W3(0x100),
    W3(0x10000), W3(0x200), W3(0x800), W1(0x4),    W1(0x8),        W1(0x80),    W3(0x1000)};

using RecordMap = std::map<std::string, std::vector<uint8_t>>;

// Names the items that are missing, added or changed, with the first byte that differs.
std::string RecordDifferences(const RecordMap& actual, const RecordMap& expected) {
    // Returns an empty string when both maps agree, so a test compares with "" and a failure
    // prints the names. The first loop finds missing and changed items, the second those found
    // only in actual.
    std::string differences;
    for (const auto& [name, record] : expected) {
        auto it = actual.find(name);
        if (it == actual.end()) {
            differences += name + " missing\n";
            continue;
        }
        // The form with both ends stops at the shorter record. If four expected bytes match the
        // start of a six-byte record, the first iterator is at its end but the second is not, and
        // the item is reported as differing at byte 4.
        const auto mismatch =
            std::mismatch(record.begin(), record.end(), it->second.begin(), it->second.end());
        if (mismatch.first != record.end() || mismatch.second != it->second.end())
            differences +=
                name + " differs at byte " + std::to_string(mismatch.first - record.begin()) + "\n";
    }
    for (const auto& [name, record] : actual)
        if (!expected.count(name))
            differences += name + " added\n";
    return differences;
}

class TagDatabaseTest : public DatabaseTest {
protected:
    // Sets up what an open or save reaches through app and doc. The folder keeps its closing slash
    // because the recorded calls show it that way, and the public access list must exist before
    // tests add entries to it.
    TagDatabaseTest() {
        // The app owns the service, and messages only points to it for reading the shown texts. It
        // must not be used after the app replaces the service.
        messages = &app.SetMessageService(std::make_unique<ScriptedMessageService>());
        path = QDir(dir.path()).filePath("plant.zstr").toStdString();
        folder = QDir(dir.path()).path().toStdString() + "/";
        doc.SetStrategyPath(NxFileName(path));
        doc.SetPublicAccessList(std::make_unique<NxPublicAccessRepresentationList>());
    }

    // Call this before the database is created or opened, so that all of its operations reach the
    // fake. The app takes ownership, and the reference serves to script failures and read calls.
    // Tests that skip it work with the library the app already has.
    NxRecordingTagVault& UseFake() {
        auto fake = std::make_unique<NxRecordingTagVault>();
        NxRecordingTagVault& installed = *fake;
        app.SetTagVault(std::move(fake));
        return installed;
    }

    // An item of every kind (the pointer variable made directly), each added to the strategy.
    void AddOneOfEachKind() {
        // Numbers the names from Item0. The increment happens in the CreateItem call, so the
        // description and the failure text show one more: Item0 is "described 1".
        int n = 0;
        for (const NxTypeMask& kind : kOneOfEachKind) {
            std::unique_ptr<NxLumenItem> item;
            ASSERT_EQ(db.CreateItem(item, kind, "Item" + std::to_string(n++), NxScopeStrategy, -1), 1) << n;
            item->SetDescription("described " + std::to_string(n));
            // A unit's type follows its mask, as a unit read from a record has it.
            if (auto* unit = dynamic_cast<NxIoUnit*>(item.get()))
                unit->SetDefinitionId(kind.GetWord(2) | uint64_t{kind.GetWord(4)} << 32);
            ASSERT_EQ(db.AddItem(*item, nullptr, 0, NxScopeStrategy, -1, 0), 1);
        }
        // Named apart from the numbered items because Records keys by name, where a repeated name
        // would hide a record. It brings the total to one more than kOneOfEachKind has.
        NxPointerVariable pointer(-1, 0, -1, W3(0x8));
        pointer.SetName("Pointer");
        pointer.SetId(3);
        pointer.SetTypeMask(W3(0x80000000u));
        ASSERT_EQ(db.AddItem(pointer, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }

    // The record of every strategy item by name.
    std::map<std::string, std::vector<uint8_t>> Records() {
        // Takes the records from the lists in memory, not from the file. A test therefore
        // snapshots them before closing and calls this again after reopening to compare the two.
        std::map<std::string, std::vector<uint8_t>> records;
        for (const NxItemKind& kind : NxItemKindTable::Kinds()) {
            NxDataDude::ItemList* list =
                db.GetScopeItemLists(NxScopeStrategy, -1)->FindListForType(kind.mask);
            for (size_t i = 0; list && i < list->GetCount(); ++i) {
                // Starts from zeros, so bytes that ToRecord leaves alone are equal in two
                // snapshots and cannot show up as differences.
                std::vector<uint8_t> record(kind.recordSize, 0);
                list->GetAt(i)->ToRecord(record);
                records[list->GetAt(i)->GetName()] = record;
            }
        }
        return records;
    }

    // QTemporaryDir deletes the folder with its contents when the fixture goes, so each test
    // starts without files left by another.
    QTemporaryDir dir;
    std::string path;
    std::string folder;
    ScriptedMessageService* messages = nullptr;
};

// ---- The calls (recording fake) ----

TEST_F(TagDatabaseTest, AnEmptyStrategyIsCreatedSavedOpenedAndClosedWithThePinnedCalls) {
    NxRecordingTagVault& fake = UseFake();
    std::string kinds15;
    std::string kinds13;
    // The expected lines follow the order of the kind table, since the whole log is compared as
    // one text. A reordered table changes the expectation with it, but a save that walks the kinds
    // in another order fails.
    for (const NxItemKind& kind : NxItemKindTable::Kinds()) {
        kinds15 += "15 handle=7 kind=" + NxRecordingTagVault::KindText(kind.mask) + " count=0 null\n";
        kinds13 += "13 handle=7 kind=" + NxRecordingTagVault::KindText(kind.mask) + "\n";
    }
    std::string wordsWritten;
    std::string wordsRead;
    for (int k = 0; k < 33; ++k) {
        wordsWritten += "30 handle=7 index=" + std::to_string(k) + " word=0\n";
        wordsRead += "29 handle=7 index=" + std::to_string(k) + "\n";
    }
    // These calls come at the start of both saves and of the save under a new name: operation 12,
    // then the 33 words by index. The two in others follow the item tables and show null because
    // there are no engines or entries yet.
    const std::string head = "12 handle=7 count=33 bytes=1056 of55=1056\n" + wordsWritten;
    const std::string others = "23 handle=7 count=0 null\n34 handle=7 count=0 null\n";

    // A new database has every item table written whole.
    ASSERT_EQ(db.CreateDatabase(path, 5, &doc), 1);
    EXPECT_EQ(Joined(fake.calls), "2 folder=" + folder + " title=plant word=5\n" + head + kinds15 + others +
                                      "8 handle=7\n25 handle=7\n4 handle=7\n");
    // Nothing changed since: no item table is written again.
    fake.calls.clear();
    // With 0 the save makes no call 8, which the creation above did make. The words, engines and
    // entries are written again even though nothing changed, and operations 25 and 4 still close
    // the save.
    ASSERT_EQ(db.SaveDatabase(0), 1);
    EXPECT_EQ(Joined(fake.calls), head + others + "25 handle=7\n4 handle=7\n");
    fake.calls.clear();
    // The new name appears in operation 5 with its own word, 9, after the words have been written
    // to the open handle. No operation 4 follows here, and the handle stays 7.
    ASSERT_EQ(db.SaveDatabaseAs(folder + "copy.zstr", 9), 1);
    EXPECT_EQ(Joined(fake.calls), head + "5 handle=7 folder=" + folder + " title=copy word=9\n");
    fake.calls.clear();
    ASSERT_EQ(db.CloseDatabase(), 1);
    EXPECT_EQ(Joined(fake.calls), "6 handle=7\n");
    EXPECT_EQ(db.GetDatabaseHandle(), -1);
    // Closing also takes the strategy scope away, so its lists must be fetched anew after the next
    // open.
    EXPECT_EQ(db.GetScopeItemLists(NxScopeStrategy, -1), nullptr);
    fake.calls.clear();

    // The original was created with word 5, while 9 went only to the copy. Reading 5 here shows
    // that the save under a new name did not change the first file's word.
    int32_t word = 0;
    ASSERT_EQ(db.OpenStrategyFile(path, &word, &doc), 1);
    EXPECT_EQ(Joined(fake.calls), "31 folder=" + folder + " title=plant mode=1 batch=0\n" + wordsRead +
                                      kinds13 + "10 handle=7\n7 handle=7\n21 handle=7\n32 handle=7\n");
    EXPECT_EQ(word, 5);
    EXPECT_TRUE(messages->Texts().empty());
}

TEST_F(TagDatabaseTest, AFullStrategyWritesEveryKindEngineAndEntry) {
    NxRecordingTagVault& fake = UseFake();
    ASSERT_EQ(db.CreateDatabase(path, 0, &doc), 1);
    AddOneOfEachKind();
    doc.GetControllerList()->AddTail(std::make_unique<NxVintraController>("Engine", "10.0.0.5"));
    doc.GetPublicAccessList()->AddTail(std::make_unique<NxPublicAccessRepresentation>());
    // Index 32 is the last of the 33 words, so finding 77 in the last operation 30 shows that the
    // loop reaches its end.
    app.GetPerKindWords()[32] = 77;
    // Drops the calls of the creation. Without this the whole-table writes would still be in the
    // log, and the check for no operation 15 would fail.
    fake.calls.clear();

    ASSERT_EQ(db.SaveDatabase(1), 1);
    // Keyed by the names in NxItemKindTable. The lookup below uses at(), which throws for a kind
    // not listed, so a new kind needs a row here even when its count is zero.
    const std::map<std::string, int> expectedCounts = {{"charts", 2},
                                                       {"I/O units", 3},
                                                       {"digital points", 1},
                                                       {"analog points", 1},
                                                       {"serial channels", 0},
                                                       {"numeric variables", 5},
                                                       {"string variables", 1},
                                                       {"communication handles", 1},
                                                       {"numeric tables", 3},
                                                       {"string tables", 1},
                                                       {"PID loops", 1},
                                                       {"event/reactions", 1},
                                                       {"event/reaction groups", 1},
                                                       {"pointer variables", 1},
                                                       {"pointer tables", 1}};
    // The tables were written whole when the database was made: each kind that gained items
    // now has them written into its rows, the others are not written.
    EXPECT_TRUE(fake.CallsOf(15).empty());
    std::vector<std::string> expected;
    for (int k = 0; k < NxItemKindTable::kCount; ++k) {
        const NxItemKind& kind = NxItemKindTable::Kinds()[k];
        const int count = expectedCounts.at(kind.name) - (k == 0 ? 1 : 0); // the fake makes no powerup chart
        // Places count from 0 within a kind, so the three I/O units give "0,1,2". A kind without
        // items, like the serial channels, gets no expected line.
        std::string places;
        for (int place = 0; place < count; ++place)
            places += (place ? "," : "") + std::to_string(place);
        if (count)
            expected.push_back("38 handle=7 kind=" + NxRecordingTagVault::KindText(kind.mask) +
                               " count=" + std::to_string(count) + " places=" + places);
    }
    EXPECT_EQ(fake.CallsOf(38), expected);
    EXPECT_EQ(fake.CallsOf(23), std::vector<std::string>{"23 handle=7 count=1"});
    EXPECT_EQ(fake.CallsOf(34), std::vector<std::string>{"34 handle=7 count=1"});
    EXPECT_EQ(fake.CallsOf(30).back(), "30 handle=7 index=32 word=77");
    // Save time, then operation 25, then the commit, last.
    const std::vector<std::string> tail(fake.calls.end() - 3, fake.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"8 handle=7", "25 handle=7", "4 handle=7"}));
}

TEST_F(TagDatabaseTest, EnginesAndEntriesAreWrittenAloneWithOrWithoutACommit) {
    NxRecordingTagVault& fake = UseFake();
    ASSERT_EQ(db.CreateDatabase(path, 0, &doc), 1);
    doc.GetControllerList()->AddTail(std::make_unique<NxVintraController>("Engine", "10.0.0.5"));
    fake.calls.clear();
    // The argument decides the commit: 1 adds operation 4 after the engines, while 0 writes the
    // entries and leaves the transaction open. The entry list is empty here, hence count=0 and
    // null.
    ASSERT_EQ(db.SaveControlEngines(1), 1);
    ASSERT_EQ(db.SavePublicAccess(0), 1);
    EXPECT_EQ(Joined(fake.calls), "23 handle=7 count=1\n4 handle=7\n34 handle=7 count=0 null\n");
    NxLumenString first;
    NxLumenString second;
    ASSERT_EQ(db.ReadDatabaseTexts(first, second), 1);
    EXPECT_EQ(first + "/" + second, "first/second");
}

TEST_F(TagDatabaseTest, FoldersAndTitlesAreNeverCut) {
    NxRecordingTagVault& fake = UseFake();
    // The folder is 302 characters long with its slashes and the title 80. Both must arrive whole
    // in the first call, with only the extension removed.
    const std::string longFolder = "/" + std::string(300, 'f') + "/";
    const std::string longTitle = std::string(80, 't');
    ASSERT_EQ(db.CreateDatabase(longFolder + longTitle + ".zstr", 0, &doc), 1);
    EXPECT_EQ(fake.calls.front(), "2 folder=" + longFolder + " title=" + longTitle + " word=0");
}

// ---- Statuses ----

struct OpenStatusRow {
    // One scripted result of operation 31: the status it returns, the version text placed in the
    // open information, and the messages the user must see. An empty expected text means that no
    // message is shown.
    const char* what;
    int16_t status;
    const char* fileVersion;
    std::string expectedMessage;
};
void PrintTo(const OpenStatusRow& row, std::ostream* os) {
    *os << row.what;
}

// The lookup takes the status as an unsigned 16-bit number, so -440 is passed as 65096. The cast
// keeps the same bits.
std::string StatusText(int16_t status) {
    char text[200];
    FbErrorText(static_cast<uint16_t>(status), text, sizeof text, 0);
    return text;
}

class OpenStatusTest : public TagDatabaseTest, public ::testing::WithParamInterface<OpenStatusRow> {};

TEST_P(OpenStatusTest, AFailedOpenReportsAsTheStatusAsksAndLeavesNothingOpen) {
    const OpenStatusRow& row = GetParam();
    NxRecordingTagVault& fake = UseFake();
    fake.failures[31] = row.status;
    std::strcpy(reinterpret_cast<char*>(fake.info + TagVault::kOpenVersionOffset), row.fileVersion);
    // A value the open would not produce by itself here, so finding it unchanged shows that a
    // failed open does not write to the caller's word.
    int32_t word = -3;
    EXPECT_EQ(db.OpenStrategyFile(path, &word, &doc), 0);
    EXPECT_EQ(Joined(messages->Texts()), row.expectedMessage);
    EXPECT_EQ(word, -3);
    EXPECT_EQ(db.GetDatabaseHandle(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, OpenStatusTest,
    ::testing::Values(
        OpenStatusRow{
            "newer_version", -429, "R10.6a",
            "The strategy you're attempting to open was last saved with a newer version (R10.6a)\nof the "
            "Zel Control database than the one used by this version of Zel Control (R10.5b).\n\nYou "
            "will need a newer version of Zel Control to open this strategy.\n"},
        OpenStatusRow{"refused_silently", -445, "R10.5b", ""},
        OpenStatusRow{"missing_file_error_box", -440, "", StatusText(-440) + "\n"}),
    NxTestRowName());

TEST_F(TagDatabaseTest, AFailedReadShowsTheLibrarysPreciseErrorAndItsText) {
    NxRecordingTagVault& fake = UseFake();
    // Joins the five numeric variable masks of kOneOfEachKind: 0x8, 0x10, 0x20, 0x2000 and 0x4000
    // add up to 0x6038. The fake is keyed by the text of the whole mask, so a single kind such as
    // 0x8 would not match.
    const NxTypeMask integers = W3(0x6038);
    // A kind with count 0 is not read at all, so one record has to be announced before operation
    // 14 is made and can fail.
    fake.counts[NxRecordingTagVault::KindText(integers)] = 1;
    fake.failures[14] = -442;
    // Differs from the returned -442 on purpose: the message must show the library's last error,
    // -441, followed by its text.
    fake.lastError = -441;
    fake.lastErrorText = "file is not a database";
    EXPECT_EQ(db.OpenStrategyFile(path, nullptr, &doc), 0);
    EXPECT_EQ(Joined(messages->Texts()), StatusText(-441) + "\n\nfile is not a database\n");
    EXPECT_EQ(db.GetScopeItemLists(NxScopeStrategy, -1), nullptr) << "a failed open leaves no lists";
    EXPECT_EQ(fake.CallsOf(6).size(), 1u) << "a failed open closes the database";

    messages->Clear();
    // Without a last error the returned status is shown instead. The error text is still set in
    // the fake, but it must not appear.
    fake.lastError = 0;
    EXPECT_EQ(db.OpenStrategyFile(path, nullptr, &doc), 0);
    EXPECT_EQ(Joined(messages->Texts()), StatusText(-442) + "\n");
}

TEST_F(TagDatabaseTest, OlderFilesGetABackupArchiveButNotInBatchMode) {
    NxRecordingTagVault& fake = UseFake();
    std::strcpy(reinterpret_cast<char*>(fake.info + TagVault::kOpenVersionOffset), "R10.4a");
    ASSERT_EQ(db.OpenStrategyFile(path, nullptr, &doc), 1);
    EXPECT_EQ(log.calls.back(), "archive 4 R10.4a");
    ASSERT_EQ(db.CloseDatabase(), 1);
    // Clears the archive call of the first open, so the empty log further down speaks for the
    // batch-mode open alone.
    log.calls.clear();
    app.SetBatchMode(1);
    ASSERT_EQ(db.OpenStrategyFile(path, nullptr, &doc), 1);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(fake.CallsOf(31).back(), "31 folder=" + folder + " title=plant mode=1 batch=1");
}

TEST_F(TagDatabaseTest, TheMarkerOfTheOpenInformationSetsFeatureFlag0x20) {
    NxRecordingTagVault& fake = UseFake();
    ASSERT_EQ(db.OpenStrategyFile(path, nullptr, &doc), 1);
    // Tests the one bit only, so other feature flags may be set without affecting the result.
    EXPECT_EQ(doc.GetFeatureFlags() & 0x20u, 0u);
    ASSERT_EQ(db.CloseDatabase(), 1);
    fake.info[TagVault::kOpenMarkerOffset] = '{';
    ASSERT_EQ(db.OpenStrategyFile(path, nullptr, &doc), 1);
    EXPECT_EQ(doc.GetFeatureFlags() & 0x20u, 0x20u);
}

// ---- Loading ----

TEST_F(TagDatabaseTest, LoadingSetsTheNextIdsAndKeepsRecordsOfTakenNamesUnderNewOnes) {
    NxRecordingTagVault& fake = UseFake();
    const NxTypeMask numeric = W3(0x6038);
    const std::string long46(46, 'L');
    std::vector<uint8_t> records;
    // Each entry serves a case: B and C have no clash, the second A clashes directly, a_dup1 takes
    // the first replacement name, and the two long names differ only in the case of their last
    // four letters. The ids have gaps, so a next id taken from the number of records would be
    // wrong.
    for (auto [name, id] : std::vector<std::pair<std::string, int>>{{"A", 0},
                                                                    {"B", 4},
                                                                    {"C", 9},
                                                                    {"A", 12},
                                                                    {"a_dup1", 14},
                                                                    {long46 + "xxxx", 15},
                                                                    {long46 + "XXXX", 16}}) {
        NxIntegerVariable variable(1);
        variable.SetName(name);
        variable.SetId(id);
        // Grows the buffer by one record and then writes into its tail. The span must be made
        // after the resize, which may move the data.
        records.resize(records.size() + NxIntegerVariable::kRecordSize);
        variable.ToRecord(std::span<uint8_t>(records).last(NxIntegerVariable::kRecordSize));
    }
    // The count has to match the records packed into the buffer, here seven. The fake holds the
    // two separately.
    fake.records[NxRecordingTagVault::KindText(numeric)] = records;
    fake.counts[NxRecordingTagVault::KindText(numeric)] = 7;

    ASSERT_EQ(db.OpenStrategyFile(path, nullptr, &doc), 1);
    // The second A finds A_DUP1 taken by a later record, names compared without regard to case;
    // a long name is cut so that the whole stays within 50 characters.
    const std::string longRenamed = long46.substr(0, 45) + "_DUP1";
    // The list is sorted without regard to case, not in load order. The renamed long name comes
    // before the other because at the 46th character "_" sorts before a lower-case "l".
    EXPECT_EQ(Names(numeric),
              (std::vector<std::string>{"A", "a_dup1", "A_DUP2", "B", "C", longRenamed, long46 + "xxxx"}));
    NxItemListsManager* lists = db.GetScopeItemLists(NxScopeStrategy, -1);
    // A renamed record keeps its id, so it can still be found by the id it had in the file.
    EXPECT_EQ(lists->FindListForType(numeric)->FindById(12)->GetName(), "A_DUP2");
    EXPECT_EQ(lists->FindListForType(numeric)->FindById(16)->GetName(), longRenamed);
    // The highest id is 16, held by a renamed record, so the next one is 17. Leaving that record
    // out would give 16 and hand out an id already in use.
    EXPECT_EQ(lists->FindListForType(numeric)->GetNextId(), 17) << "every record's id counts";
    EXPECT_EQ(lists->FindListForType(W3(0x40))->GetNextId(),
              NxItemListsManager(0).FindListForType(W3(0x40))->GetNextId())
        << "a kind without records keeps its initial next id";
    // Renaming changes the strategy in memory against its file, so the document must count as
    // modified and ask for its reference counts to be made again.
    EXPECT_EQ(doc.GetRegenerateReferenceCounts(), 1);
    EXPECT_TRUE(doc.IsModified());
    // All renames of a kind are gathered into one message with a line for each, so the user is not
    // stopped once per item.
    EXPECT_EQ(
        messages->Texts(),
        std::vector<std::string>{"These items had the name of an item of the same kind loaded before them "
                                 "and were given a new name:\n\nA -> A_DUP2\n" +
                                 long46 + "XXXX -> " + longRenamed});
}

TEST_F(TagDatabaseTest, TwoLongNamesSharingTheirFirstFiftyCharactersBothComeBack) {
    ASSERT_EQ(db.CreateDatabase(path, 0, &doc), 1);
    const std::string shared(50, 'T');
    // In memory the names have 56 and 57 characters and are different, so both can be added. They
    // become equal only when the file's records keep the first 50.
    for (auto [tail, id] : {std::pair{"_first", 1}, std::pair{"_second", 2}}) {
        NxIntegerVariable variable(id);
        variable.SetName(shared + tail);
        variable.SetId(id);
        ASSERT_EQ(db.AddItem(variable, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }
    ASSERT_EQ(db.SaveDatabase(1), 1);
    ASSERT_EQ(db.CloseDatabase(), 1);
    // Adding the items may have marked the document, so the flag is cleared before reopening.
    // IsModified below then reports the rename alone.
    doc.SetModifiedFlag(0);

    ASSERT_EQ(db.OpenStrategyFile(path, nullptr, &doc), 1);

    const std::string renamed = shared.substr(0, 45) + "_DUP1";
    // The new name is 45 characters plus the five of "_DUP1", exactly 50 again. It sorts first
    // because "_" comes before a lower-case "t".
    EXPECT_EQ(Names(W3(0x8)), (std::vector<std::string>{renamed, shared}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(messages->Count(), 1u);
}

TEST_F(TagDatabaseTest, ARecordNoClassServesStopsTheLoadWithMessage2642) {
    NxRecordingTagVault& fake = UseFake();
    const NxTypeMask numeric = W3(0x6038);
    // The mask is part of the record, and with all zeros there is no class to build from. The load
    // must stop with a message and close the database, not skip the record.
    fake.records[NxRecordingTagVault::KindText(numeric)] = std::vector<uint8_t>(266, 0); // mask all zero
    fake.counts[NxRecordingTagVault::KindText(numeric)] = 1;
    EXPECT_EQ(db.OpenStrategyFile(path, nullptr, &doc), 0);
    EXPECT_EQ(messages->Texts(),
              std::vector<std::string>{"Call to AllocateItem() failed in GetItemListFromDbDude(). "});
    EXPECT_EQ(db.GetDatabaseHandle(), -1);
}

// ---- The real library ----

TEST_F(TagDatabaseTest, TheRealLibraryKeepsEveryRecordEngineEntryAndWord) {
    ASSERT_EQ(db.CreateDatabase(path, 1234, &doc), 1);
    AddOneOfEachKind();
    auto engine = std::make_unique<NxVintraController>("Engine", "10.0.0.5");
    engine->GetBeforeRunFiles().AddTail(std::make_unique<NxFileName>("C:\\run\\before.txt"));
    engine->m_arrnPortValue5[32] = 1;
    doc.GetControllerList()->AddTail(std::move(engine));
    auto entry = std::make_unique<NxPublicAccessRepresentation>();
    entry->m_nRepresentationNumber = 3;
    entry->m_IdOfOwner = 17;
    doc.GetPublicAccessList()->AddTail(std::move(entry));
    // Gives every word its own value, from 1 to 97 and never zero, so a word that is swapped or
    // not read back shows.
    for (int k = 0; k < 33; ++k)
        app.GetPerKindWords()[k] = 3 * k + 1;
    ASSERT_EQ(db.SaveDatabase(1), 1);
    // Taken after the save, because saving sets the save time, and before the close, which removes
    // the lists. These copies are what the reopened strategy is compared with.
    const auto records = Records();
    const TagVaultTime saved = doc.GetSaveTime();
    std::vector<uint8_t> engineRecord(NxVintraController::kRecordSize);
    doc.GetControllerList()->GetAt(0)->ToDatabaseRecord(engineRecord);
    std::vector<uint8_t> entries;
    doc.StorePublicAccessRecords(entries);
    ASSERT_EQ(db.CloseDatabase(), 1);
    // The strategy path ends in .zstr, but the database stands beside it under the same title with
    // the extension .idb.
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("plant.idb")));

    // Empties everything that lives outside the database object. Otherwise the old values would
    // still be in app and doc, and the checks after the open would pass even if nothing were read.
    app.GetPerKindWords().fill(0);
    doc.GetControllerList()->DeleteAll();
    doc.SetPublicAccessList(std::make_unique<NxPublicAccessRepresentationList>());
    doc.SetSaveTime({});
    int32_t word = 0;
    ASSERT_EQ(db.OpenStrategyFile(path, &word, &doc), 1);
    EXPECT_EQ(word, 1234);
    EXPECT_EQ(RecordDifferences(Records(), records), "");
    // 21 kinds and the pointer make 22 records. The check guards against two items sharing a name,
    // which would drop one from the map and leave it uncompared.
    EXPECT_EQ(records.size(), std::size(kOneOfEachKind) + 1);
    const TagVaultTime read = doc.GetSaveTime();
    EXPECT_EQ(std::tie(read.year, read.month, read.day, read.hour, read.minute, read.second),
              std::tie(saved.year, saved.month, saved.day, saved.hour, saved.minute, saved.second));
    EXPECT_GE(saved.year, 2024);
    for (int k = 0; k < 33; ++k)
        EXPECT_EQ(app.GetPerKindWords()[k], 3 * k + 1) << k;
    ASSERT_EQ(doc.GetControllerList()->GetCount(), 1u);
    std::vector<uint8_t> engineRead(NxVintraController::kRecordSize);
    // Engines are compared through their database record, so what the record does not hold is not
    // checked here.
    doc.GetControllerList()->GetAt(0)->ToDatabaseRecord(engineRead);
    EXPECT_EQ(engineRead, engineRecord);
    std::vector<uint8_t> entriesRead;
    doc.StorePublicAccessRecords(entriesRead);
    EXPECT_EQ(entriesRead, entries);
    EXPECT_TRUE(messages->Texts().empty());
    // The new strategy's Powerup chart is made beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"plant.idb", "Powerup.cht"}))
        << "no temporary file stays";
}

// The open reads into a buffer kept from kind to kind without clearing it: the library writes
// every record it is asked for, a place past the table's rows as zeros.
TEST_F(TagDatabaseTest, TheRealLibraryWritesEveryRecordItIsAskedFor) {
    TagVaultSqlite library;
    int32_t handle = 0;
    ASSERT_EQ(library.CreateDatabase(&handle, folder.c_str(), "rows", 1), TagVault::kOk);
    const NxTypeMask kind = kOneOfEachKind[0];
    const size_t size = NxItemKindTable::Kinds()[NxItemKindTable::IndexOf(kind)].recordSize;
    std::vector<uint8_t> written(2 * size);
    // Values run from 1 to 251 and then start again, so no written byte is zero or looks like an
    // untouched zero row.
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<uint8_t>(i % 251 + 1);
    ASSERT_EQ(library.WriteRecords(handle, kind, 2, written.data()), TagVault::kOk);
    // Room for three records although only two were written. The filler is neither zero nor left
    // to chance, so a third record the library does not write stays visible.
    std::vector<uint8_t> read(3 * size, 0xAB); // what an earlier kind left
    ASSERT_EQ(library.ReadRecords(handle, kind, 3, read.data()), TagVault::kOk);
    EXPECT_TRUE(std::equal(written.begin(), written.end(), read.begin()));
    // The number of zeros in the third record must equal its whole size, meaning that every byte
    // of the filler was replaced.
    EXPECT_EQ(std::count(read.begin() + static_cast<std::ptrdiff_t>(2 * size), read.end(), 0),
              static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(library.Close(handle), TagVault::kOk);
}

TEST_F(TagDatabaseTest, TheRealLibraryRefusesAFileOfANewerVersion) {
    // Set before the database is created, so the file itself carries R10.6a. The override is
    // static and outlives the call, so it is taken back below before the open, which must run as
    // the current version.
    TagVault::OverrideVersionTextForTesting(NxLumenString("R10.6a"));
    ASSERT_EQ(db.CreateDatabase(path, 0, &doc), 1);
    ASSERT_EQ(db.CloseDatabase(), 1);
    TagVault::OverrideVersionTextForTesting(std::nullopt);
    EXPECT_EQ(db.OpenStrategyFile(path, nullptr, &doc), 0);
    ASSERT_EQ(messages->Count(), 1u);
    EXPECT_NE(messages->Last().text.find("newer version (R10.6a)"), std::string::npos);
    EXPECT_NE(messages->Last().text.find("(R10.5b)"), std::string::npos);
}

// The SQLite library with the writes of one kind failing.
class FailingTagVault : public TagVaultSqlite {
public:
    // Both ways of writing items are overridden, the whole table here and single rows below,
    // because a save may use either. The refused kind never reaches SQLite, while the other kinds
    // are really written into the open transaction.
    int16_t WriteRecords(int32_t handle, const NxTypeMask& kind, int32_t count,
                         const uint8_t* buffer) override {
        if (failKind == kind)
            return kSqlFailed;
        return TagVaultSqlite::WriteRecords(handle, kind, count, buffer);
    }
    int16_t WriteRecordsAt(int32_t handle, const NxTypeMask& kind, int32_t count, int32_t placeCount,
                           const int32_t* places, const uint8_t* buffer) override {
        if (failKind == kind)
            return kSqlFailed;
        return TagVaultSqlite::WriteRecordsAt(handle, kind, count, placeCount, places, buffer);
    }
    // Compared with the whole mask, so it has to be the table's own mask for the kind: W3(0x8)
    // would not match the combined numeric mask W3(0x6038). A default mask turns the failure off.
    NxTypeMask failKind;
};

TEST_F(TagDatabaseTest, ASaveFailingHalfWayLeavesTheCommittedFileAsItWas) {
    auto library = std::make_unique<FailingTagVault>();
    FailingTagVault& failing = *library;
    app.SetTagVault(std::move(library));
    ASSERT_EQ(db.CreateDatabase(path, 0, &doc), 1);
    AddOneOfEachKind();
    ASSERT_EQ(db.SaveDatabase(1), 1);
    // The state of the last good commit. The two items added next exist only in memory and in the
    // save that fails.
    const auto committed = Records();

    for (const auto& [kind, name] : {std::pair(W3(0x8), "Later"), std::pair(W3(0x40), "LaterText")}) {
        std::unique_ptr<NxLumenItem> item;
        ASSERT_EQ(db.CreateItem(item, kind, name, NxScopeStrategy, -1), 1);
        ASSERT_EQ(db.AddItem(*item, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }
    failing.failKind = W3(0x40); // string variables, after the numeric variables were written
    EXPECT_EQ(db.SaveDatabase(1), 0);
    // Closing without a commit drops the open transaction, including the numeric variables already
    // written. A leftover would show below as "Later added".
    ASSERT_EQ(db.CloseDatabase(), 1);

    failing.failKind = NxTypeMask();
    ASSERT_EQ(db.OpenStrategyFile(path, nullptr, &doc), 1);
    EXPECT_EQ(RecordDifferences(Records(), committed), "");
}

// A file stamp belongs to the commit that carries it: written into the open transaction, seen
// by another reader of the file only once committed, taken back with a refused commit, and
// copied by a save under a new name.
TEST_F(TagDatabaseTest, AFileStampIsPartOfTheFileOnlyWithTheCommitThatCarriesIt) {
    ASSERT_EQ(db.CreateDatabase(path, 0, &doc), 1);
    // The stamp is kept under a key made for chart 3. Other keys are independent of it, as the
    // settings key shows below.
    const std::string key = NxDataDude::ChartFileStampKey(3);
    EXPECT_EQ(db.GetFileStamp(key), "") << "never written";

    ASSERT_EQ(db.SetFileStamp(key, "first"), 1);
    EXPECT_EQ(db.GetFileStamp(key), "first");
    // GetFileStamp asks through the open database and sees its own uncommitted write, while
    // PeekFileStamp is given only a path and sees what the file has committed.
    EXPECT_EQ(NxDataDude::PeekFileStamp(path, key), "") << "not committed yet";
    ASSERT_EQ(db.SaveDatabase(0), 1);
    EXPECT_EQ(NxDataDude::PeekFileStamp(path, key), "first");
    EXPECT_EQ(NxDataDude::PeekFileStamp(path, NxDataDude::kSettingsFileStampKey), "") << "another key";

    ASSERT_EQ(db.SetFileStamp(key, "second"), 1);
    {
        // The fault is active only inside these braces and makes the commit fail. It must end
        // before the save under a new name, which is expected to succeed.
        NxFaultScope refused([](NxFault fault, const QString&) { return fault == NxFault::fileCommit; });
        EXPECT_EQ(db.SaveDatabase(0), 0);
    }
    const std::string copy = QDir(dir.path()).filePath("copy.idb").toStdString();
    ASSERT_EQ(db.SaveDatabaseAs(copy, 0), 1);
    EXPECT_EQ(NxDataDude::PeekFileStamp(copy, key), "second") << "the copy holds what was written";
    // The close gives up the uncommitted "second", so the original file falls back to the last
    // committed stamp, "first".
    ASSERT_EQ(db.CloseDatabase(), 1);
    EXPECT_EQ(NxDataDude::PeekFileStamp(path, key), "first") << "the refused commit left the file as it was";
    // A file that does not exist gives the same empty text as a key never written, so a caller
    // cannot tell the two apart by the result.
    EXPECT_EQ(NxDataDude::PeekFileStamp(QDir(dir.path()).filePath("missing.idb").toStdString(), key), "");
}

} // namespace
