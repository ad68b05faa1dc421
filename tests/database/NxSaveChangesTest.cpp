// A save writes only the records that changed since the tag database was read or written (the
// marked items into their rows, the items that moved, the rows after the last item), and the
// file then holds exactly the rows a save of every record gives. The real library on files in
// a temporary folder; every write of records is logged.

#include "DatabaseTestSupport.h"

#include "database/NxItemKindTable.h"
#include "database/NxRecordChanges.h"
#include "database/TagVaultSqlite.h"
#include "fakes/NxTestRowName.h"
#include "fakes/ScriptedMessageService.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "platform/system/NxFaultSim.h"

#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <map>

namespace {

const NxTypeMask kIntegers = W3(0x8);
const NxTypeMask kStrings = W3(0x40);
const int kNumericVariables = 5; // their table in NxItemKindTable

// The real library, logging each write of records as "<kind> whole <count>" (operation 15) or
// "<kind> <count> at <places>" (operation 38), and failing the writes of one kind when told.
class LoggingTagVault : public TagVaultSqlite {
public:
    int16_t WriteRecords(int32_t handle, const NxTypeMask& kind, int32_t count,
                         const uint8_t* buffer) override {
        writes.push_back(KindName(kind) + " whole " + std::to_string(count));
        return failKind == kind ? kSqlFailed : TagVaultSqlite::WriteRecords(handle, kind, count, buffer);
    }
    int16_t WriteRecordsAt(int32_t handle, const NxTypeMask& kind, int32_t count, int32_t placeCount,
                           const int32_t* places, const uint8_t* buffer) override {
        std::string at;
        for (int32_t p = 0; p < placeCount; ++p)
            at += (p ? "," : "") + std::to_string(places[p]);
        writes.push_back(KindName(kind) + " " + std::to_string(count) + " at " + (at.empty() ? "-" : at));
        return failKind == kind
                   ? kSqlFailed
                   : TagVaultSqlite::WriteRecordsAt(handle, kind, count, placeCount, places, buffer);
    }
    static std::string KindName(const NxTypeMask& kind) {
        return NxItemKindTable::Kinds()[NxItemKindTable::IndexOf(kind)].name;
    }

    std::vector<std::string> writes;
    NxTypeMask failKind;
};

// Item records by (kind, place).
using Rows = std::map<std::pair<int, int>, std::vector<uint8_t>>;

// The steps are public: the rows of the change table call them.
class SaveChangesTest : public DatabaseTest {
public:
    SaveChangesTest() {
        app.SetMessageService(std::make_unique<ScriptedMessageService>());
        path = QDir(dir.path()).filePath("plant.zstr").toStdString();
        doc.SetStrategyPath(NxFileName(path));
        doc.SetPublicAccessList(std::make_unique<NxPublicAccessRepresentationList>());
        auto vault = std::make_unique<LoggingTagVault>();
        library = vault.get();
        app.SetTagVault(std::move(vault));
    }

    // A saved strategy of five integer variables and a string variable (beside what a new
    // strategy has); the log starts empty.
    void MakeStrategy() {
        ASSERT_EQ(db.CreateDatabase(path, 0, &doc), 1);
        for (const char* name : {"Alpha", "Bravo", "Delta", "Echo", "Golf"})
            AddItem(kIntegers, name);
        AddItem(kStrings, "Text");
        ASSERT_EQ(db.SaveDatabase(0), 1);
        library->writes.clear();
    }

    void AddItem(const NxTypeMask& kind, const std::string& name) {
        std::unique_ptr<NxLumenItem> item;
        ASSERT_EQ(db.CreateItem(item, kind, name, NxScopeStrategy, -1), 1);
        ASSERT_EQ(db.AddItem(*item, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }
    // Changes a copy of the item and writes it back.
    template <class Change> void Edit(const NxTypeMask& kind, const std::string& name, Change change) {
        std::unique_ptr<NxLumenItem> copy;
        db.FindItemByName(copy, name, kind, NxScopeStrategy, -1);
        ASSERT_NE(copy, nullptr) << name;
        change(*copy);
        ASSERT_EQ(db.UpdateItem(*copy, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1) << name;
    }
    void Remove(const NxTypeMask& kind, const std::string& name) {
        std::unique_ptr<NxLumenItem> copy;
        db.FindItemByName(copy, name, kind, NxScopeStrategy, -1);
        ASSERT_NE(copy, nullptr) << name;
        std::unique_ptr<NxLumenItem> removed;
        db.RemoveItem(removed, copy->GetId(), kind, nullptr, 0, NxScopeStrategy, -1);
        ASSERT_NE(removed, nullptr) << name;
    }
    void SaveAndForgetTheWrites() {
        ASSERT_EQ(db.SaveDatabase(0), 1);
        library->writes.clear();
    }

    std::string FilePath() const { return QDir(dir.path()).filePath("plant.idb").toStdString(); }

    // The committed item records of the file, as another reader sees them.
    Rows FileRows() const {
        Rows rows;
        sqlite3* file = nullptr;
        EXPECT_EQ(sqlite3_open_v2(FilePath().c_str(), &file, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(file, "SELECT kind, place, data FROM records WHERE kind < 100", -1, &select,
                           nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(select, 2));
            rows[{sqlite3_column_int(select, 0), sqlite3_column_int(select, 1)}] =
                std::vector<uint8_t>(data, data + sqlite3_column_bytes(select, 2));
        }
        sqlite3_finalize(select);
        sqlite3_close(file);
        return rows;
    }
    // The rows a save of every record gives: each list's records in list order.
    Rows ListRows() {
        Rows rows;
        for (int k = 0; k < NxItemKindTable::kCount; ++k) {
            const NxItemKind& kind = NxItemKindTable::Kinds()[k];
            NxDataDude::ItemList* list =
                db.GetScopeItemLists(NxScopeStrategy, -1)->FindListForType(kind.mask);
            for (size_t place = 0; list && place < list->GetCount(); ++place) {
                std::vector<uint8_t> record(kind.recordSize, 0);
                list->GetAt(place)->ToRecord(record);
                rows[{k, static_cast<int>(place)}] = record;
            }
        }
        return rows;
    }
    // Runs a statement on the closed file.
    void ChangeFile(const char* sql) const {
        sqlite3* file = nullptr;
        ASSERT_EQ(sqlite3_open_v2(FilePath().c_str(), &file, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(file, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(file);
        sqlite3_close(file);
    }
    void Reopen() {
        ASSERT_EQ(db.CloseDatabase(), 1);
        ASSERT_EQ(db.OpenStrategyFile(path, nullptr, &doc), 1);
    }

    QTemporaryDir dir;
    std::string path;
    LoggingTagVault* library = nullptr;
};

struct ChangeRow {
    const char* what;
    void (*change)(SaveChangesTest& test);
    std::vector<std::string> writes;
};
void PrintTo(const ChangeRow& row, std::ostream* out) {
    *out << row.what;
}

class SaveChangesRowTest : public SaveChangesTest, public ::testing::WithParamInterface<ChangeRow> {};

// The integers stand Alpha 0, Bravo 1, Delta 2, Echo 3, Golf 4.
const ChangeRow kChanges[] = {
    {"nothing_changed", [](SaveChangesTest&) {}, {}},
    {"an_item_edited",
     [](SaveChangesTest& t) { t.Edit(kIntegers, "Delta", [](NxLumenItem& i) { i.SetDescription("new"); }); },
     {"numeric variables 5 at 2"}},
    {"items_of_two_kinds_edited",
     [](SaveChangesTest& t) {
         t.Edit(kStrings, "Text", [](NxLumenItem& i) { i.SetDescription("new"); });
         t.Edit(kIntegers, "Golf", [](NxLumenItem& i) { i.SetDescription("new"); });
     },
     {"numeric variables 5 at 4", "string variables 1 at 0"}},
    {"an_item_added_between",
     [](SaveChangesTest& t) { t.AddItem(kIntegers, "Charlie"); },
     {"numeric variables 6 at 2,3,4,5"}},
    {"an_item_added_last",
     [](SaveChangesTest& t) { t.AddItem(kIntegers, "Hotel"); },
     {"numeric variables 6 at 5"}},
    {"the_last_item_deleted",
     [](SaveChangesTest& t) { t.Remove(kIntegers, "Golf"); },
     {"numeric variables 4 at -"}},
    {"an_item_deleted_between",
     [](SaveChangesTest& t) { t.Remove(kIntegers, "Bravo"); },
     {"numeric variables 4 at 1,2,3"}},
    {"an_item_renamed",
     [](SaveChangesTest& t) { t.Edit(kIntegers, "Alpha", [](NxLumenItem& i) { i.SetName("Foxtrot"); }); },
     {"numeric variables 5 at 0,1,2,3"}},
    {"a_deleted_item_replaced_where_it_stood",
     [](SaveChangesTest& t) {
         t.Remove(kIntegers, "Delta");
         t.AddItem(kIntegers, "Dora");
     },
     {"numeric variables 5 at 2"}},
    {"references_folded_for_a_chart",
     [](SaveChangesTest& t) {
         t.Edit(kIntegers, "Echo", [](NxLumenItem& i) { i.AddReference(9); });
         t.SaveAndForgetTheWrites();
         t.db.AddDocumentRefCounts(9);
     },
     {"numeric variables 5 at 3"}},
    {"references_taken_back_for_a_chart",
     [](SaveChangesTest& t) {
         t.Edit(kIntegers, "Echo", [](NxLumenItem& i) { i.AddReference(9); });
         t.db.AddDocumentRefCounts(9);
         t.SaveAndForgetTheWrites();
         t.db.SubtractDocumentRefCounts(9);
     },
     {"numeric variables 5 at 3"}},
    {"references_reset",
     [](SaveChangesTest& t) {
         t.Edit(kIntegers, "Bravo", [](NxLumenItem& i) { i.AddReference(-1); });
         t.SaveAndForgetTheWrites();
         t.db.ResetReferences(NxScopeStrategy, -1);
     },
     {"numeric variables 5 at 1"}},
    {"counts_prepared",
     [](SaveChangesTest& t) { t.db.PrepareReferenceCounts(NxScopeStrategy, -1); },
     {"numeric variables whole 5", "string variables whole 1"}},
};

TEST_P(SaveChangesRowTest, ASaveWritesWhatChangedAndTheFileHoldsWhatASaveOfEveryRecordGives) {
    const ChangeRow& row = GetParam();
    MakeStrategy();
    row.change(*this);
    ASSERT_EQ(db.SaveDatabase(0), 1);
    EXPECT_EQ(library->writes, row.writes);
    EXPECT_EQ(FileRows(), ListRows());

    // What was read back is what was saved, and nothing needs writing again.
    const Rows saved = ListRows();
    Reopen();
    EXPECT_EQ(ListRows(), saved);
    library->writes.clear();
    ASSERT_EQ(db.SaveDatabase(0), 1);
    EXPECT_TRUE(library->writes.empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, SaveChangesRowTest, ::testing::ValuesIn(kChanges), NxTestRowName());

TEST_F(SaveChangesTest, ARefusedCommitHasTheNextSaveWriteEveryTableWhole) {
    MakeStrategy();
    Edit(kIntegers, "Delta", [](NxLumenItem& i) { i.SetDescription("new"); });
    {
        // A refused commit may have thrown away what the transaction held.
        NxFaultScope refused([](NxFault fault, const QString&) { return fault == NxFault::fileCommit; });
        EXPECT_EQ(db.SaveDatabase(0), 0);
    }
    EXPECT_EQ(library->writes, std::vector<std::string>{"numeric variables 5 at 2"});
    library->writes.clear();
    ASSERT_EQ(db.SaveDatabase(0), 1);
    EXPECT_EQ(library->writes.size(), static_cast<size_t>(NxItemKindTable::kCount));
    for (const std::string& write : library->writes)
        EXPECT_NE(write.find(" whole "), std::string::npos) << write;
    EXPECT_EQ(FileRows(), ListRows());
}

// A commit that fails as on a full disk takes back what the save wrote. The next save still
// writes as one transaction: a commit refused after it leaves the file as it was (where each
// write committed on its own, half the save would be there), and the save after that puts
// everything in the file.
TEST_F(SaveChangesTest, ACommitTakenBackLeavesTheNextSaveOneTransaction) {
    MakeStrategy();
    const Rows old = FileRows();
    Edit(kIntegers, "Delta", [](NxLumenItem& i) { i.SetDescription("new"); });
    AddItem(kIntegers, "Hotel");
    {
        NxFaultScope full(
            [](NxFault fault, const QString&) { return fault == NxFault::fileCommitRolledBack; });
        EXPECT_EQ(db.SaveDatabase(0), 0);
    }
    EXPECT_EQ(FileRows(), old);
    {
        NxFaultScope busy([](NxFault fault, const QString&) { return fault == NxFault::fileCommit; });
        EXPECT_EQ(db.SaveDatabase(0), 0);
    }
    EXPECT_EQ(FileRows(), old) << "the writes of the save after it are one transaction";
    ASSERT_EQ(db.SaveDatabase(0), 1);
    EXPECT_EQ(FileRows(), ListRows());
    EXPECT_NE(FileRows(), old);
}

TEST_F(SaveChangesTest, AFailedWriteHasTheNextSaveWriteThatTableWhole) {
    MakeStrategy();
    Edit(kIntegers, "Alpha", [](NxLumenItem& i) { i.SetDescription("new"); });
    Edit(kStrings, "Text", [](NxLumenItem& i) { i.SetDescription("new"); });
    library->failKind = kStrings;
    EXPECT_EQ(db.SaveDatabase(0), 0);
    library->failKind = NxTypeMask();
    library->writes.clear();
    // The integer written before the failure waits in the open transaction.
    ASSERT_EQ(db.SaveDatabase(0), 1);
    EXPECT_EQ(library->writes, std::vector<std::string>{"string variables whole 1"});
    EXPECT_EQ(FileRows(), ListRows());
}

TEST_F(SaveChangesTest, RecordsStoredOutOfOrderArePutInOrderByTheNextSave) {
    MakeStrategy();
    ASSERT_EQ(db.CloseDatabase(), 1);
    // Alpha and Bravo change places in the file.
    ChangeFile("UPDATE records SET place = 9 WHERE kind = 5 AND place = 0;"
               "UPDATE records SET place = 0 WHERE kind = 5 AND place = 1;"
               "UPDATE records SET place = 1 WHERE kind = 5 AND place = 9;");
    ASSERT_EQ(db.OpenStrategyFile(path, nullptr, &doc), 1);
    EXPECT_EQ(Names(kIntegers), (std::vector<std::string>{"Alpha", "Bravo", "Delta", "Echo", "Golf"}));
    library->writes.clear();
    ASSERT_EQ(db.SaveDatabase(0), 1);
    EXPECT_EQ(library->writes, std::vector<std::string>{"numeric variables 5 at 0,1"});
    EXPECT_EQ(FileRows(), ListRows());
}

TEST_F(SaveChangesTest, ARecordWhoseNameAnEarlierOneTookIsSavedAsTheOpenLeftIt) {
    MakeStrategy();
    AddItem(kIntegers, "ALPHA"); // names are not checked here: the file gets both
    SaveAndForgetTheWrites();
    Reopen();
    library->writes.clear();
    ASSERT_EQ(db.SaveDatabase(0), 1);
    ASSERT_EQ(library->writes.size(), 1u);
    EXPECT_EQ(library->writes[0].find("numeric variables "), 0u) << library->writes[0];
    EXPECT_EQ(FileRows(), ListRows());
}

// The check the test programs switch on (ZEL_CHECK_SAVES=1): a stored item changed behind the
// database's back, without a change mark, stops the save that would have kept its old record.
TEST_F(SaveChangesTest, AChangeWithoutAMarkStopsACheckedSave) {
    if (!NxRecordChanges::Checking())
        GTEST_SKIP() << "ZEL_CHECK_SAVES is not 1";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MakeStrategy();
    NxLumenItem* stored =
        db.GetScopeItemLists(NxScopeStrategy, -1)->FindListForType(kIntegers)->FindByName("Echo");
    stored->SetDescription("behind its back");
    EXPECT_DEATH(db.SaveDatabase(0),
                 "\"Echo\" \\(id [0-9]+, numeric variables, place 3\\) changed without a change mark");
}

} // namespace
