// The control engine record: its tag-database record, comparison, copies and the download
// time estimate.

#include "DatabaseTestSupport.h"

#include "core/NxRecordBytes.h"
#include "database/NxControllerList.h"
#include "database/NxVintraController.h"
#include "fakes/ScriptedMessageService.h"
#include "io/NxLumenPort.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace NxRecordBytes;

// The buffer starts as 0xEE bytes, so a byte that ToDatabaseRecord leaves untouched shows up in a
// comparison instead of passing for a zero.
std::vector<uint8_t> RecordOf(const NxVintraController& engine) {
    std::vector<uint8_t> record(NxVintraController::kRecordSize, 0xEE);
    engine.ToDatabaseRecord(record);
    return record;
}

TEST(NxVintraControllerTest, ADefaultEngineSurvivesItsRecord) {
    NxVintraController engine("Boiler", "10.1.2.3");
    const std::vector<uint8_t> record = RecordOf(engine);
    std::unique_ptr<NxVintraController> read = NxVintraController::LoadFromDatabaseRecord(record);
    EXPECT_EQ(read->GetName(), "Boiler");
    EXPECT_EQ(read->GetAddress(), "10.1.2.3");
    EXPECT_EQ(read->GetBeforeRunFiles().GetCount(), 0u);
    EXPECT_EQ(read->GetAfterRunFiles().GetCount(), 0u);
    EXPECT_EQ(read->m_arrnPortBaudRate, engine.m_arrnPortBaudRate);
    EXPECT_EQ(read->m_arrnPortValue2, engine.m_arrnPortValue2);
    EXPECT_EQ(read->m_arrnPortValue3, engine.m_arrnPortValue3);
    EXPECT_EQ(read->m_arrnPortValue4, engine.m_arrnPortValue4);
    EXPECT_EQ(read->m_arrnPortValue5, engine.m_arrnPortValue5);
    EXPECT_EQ(read->m_arrnPortValue6, engine.m_arrnPortValue6);
    EXPECT_EQ(read->m_nPortOptions, 0);
    // Writing the loaded engine again must give the same bytes, which also catches a difference in
    // anything the field checks above leave out.
    EXPECT_EQ(RecordOf(*read), record);
    // Defaults: 115200 baud, 1, and table 3 by port.
    EXPECT_EQ(GetInt32(record, 5662 + 4 * 32), 115200);
    // A port table has 33 entries of four bytes, indexes 0 to 32. The baud rates start at 5662, so
    // the next table starts at 5662 + 4 * 33 = 5794.
    EXPECT_EQ(GetInt32(record, 5794), 1);
    EXPECT_EQ(GetInt32(record, 6326 + 4 * 3), 0);
    EXPECT_EQ(GetInt32(record, 6326 + 4 * 8), 3);
    EXPECT_EQ(GetInt32(record, 6326 + 4 * 11), 7);
    // Bytes no field uses are zero.
    EXPECT_EQ(record[257 + 8], 0);
}

TEST(NxVintraControllerTest, PortTable3StandsLastInTheRecord) {
    std::vector<uint8_t> record = RecordOf(NxVintraController());
    // Table 3 starts at 6326, after the options value at 6322, and not beside the other port
    // tables. Each value put in here is different, so a table read from a wrong offset gives a
    // wrong number below.
    PutInt32(record, 6326 + 4 * 5, 9);
    PutInt32(record, 6058 + 4 * 32, 1); // the port-set-up mark
    PutInt32(record, 6322, 44);
    std::unique_ptr<NxVintraController> read = NxVintraController::LoadFromDatabaseRecord(record);
    EXPECT_EQ(read->m_arrnPortValue3[5], 9);
    EXPECT_EQ(read->m_arrnPortValue4[5], 0);
    EXPECT_EQ(read->m_arrnPortValue5[32], 1);
    EXPECT_EQ(read->m_nPortOptions, 44);
}

TEST(NxVintraControllerTest, ReadsStayWithinTheirFieldsAndWritesKeepTheLimits) {
    // A stored record with counts outside 0..10 and texts without a NUL.
    std::vector<uint8_t> record(NxVintraController::kRecordSize, 'x');
    // The first count follows two texts of 257 bytes, at 514. Ten file slots of 257 bytes come
    // after it, which puts the second count at 514 + 4 + 2570 = 3088. Loading must bring 99 down
    // to 10 and -4 up to 0.
    PutInt32(record, 514, 99);
    PutInt32(record, 3088, -4);
    std::unique_ptr<NxVintraController> read = NxVintraController::LoadFromDatabaseRecord(record);
    // With no NUL in its field a text ends after 256 characters, so the name does not run on into
    // the address.
    EXPECT_EQ(read->GetName().size(), 256u);
    EXPECT_EQ(read->GetAddress().size(), 256u);
    ASSERT_EQ(read->GetBeforeRunFiles().GetCount(), 10u);
    EXPECT_EQ(read->GetBeforeRunFiles().GetAt(9)->size(), 256u);
    EXPECT_EQ(read->GetAfterRunFiles().GetCount(), 0u);

    // Written back: every text NUL-terminated within its 257 bytes, at most 10 files.
    NxVintraController engine(std::string(300, 'n'), std::string(257, 'a'));
    // The list may hold more files than the record has slots. An eleventh slot would start at 3092
    // + 10 * 257 = 5662 and overwrite the baud rates, so writing has to stop at ten.
    for (int f = 0; f < 12; ++f)
        engine.GetAfterRunFiles().AddTail(std::make_unique<NxFileName>(std::string(400, 'p')));
    const std::vector<uint8_t> written = RecordOf(engine);
    EXPECT_EQ(written[256], 0);
    EXPECT_EQ(written[257 + 256], 0);
    EXPECT_EQ(GetInt32(written, 3088), 10);
    for (int f = 0; f < 10; ++f)
        EXPECT_EQ(written[3092 + 257 * f + 256], 0) << f;
    // The last table ends at 6326 + 132 = 6458, the full record length. A record one byte short is
    // refused with an exception, not loaded in part.
    EXPECT_THROW(NxVintraController::LoadFromDatabaseRecord(std::vector<uint8_t>(6457, 0)),
                 std::out_of_range);
}

TEST(NxVintraControllerTest, EnginesAreEqualByNameAndAddressAndCopiesKeepTheEngineOption) {
    NxVintraController a("Boiler", "10.1.2.3");
    EXPECT_TRUE(a.IsEqualTo(NxVintraController("Boiler", "10.1.2.3")));
    EXPECT_FALSE(a.IsEqualTo(NxVintraController("Boiler", "10.1.2.4")));
    // Names are compared with case.
    EXPECT_FALSE(a.IsEqualTo(NxVintraController("boiler", "10.1.2.3")));

    a.GetBeforeRunFiles().AddTail(std::make_unique<NxFileName>("C:\\a.txt"));
    a.m_arrnPortValue6[2] = 8;
    a.SetEngineOption(5);
    NxVintraController b;
    b.SetEngineOption(3);
    b.CopyFrom(a);
    EXPECT_EQ(b.GetEngineOption(), 3);
    // The records match although the options are 5 and 3, so the engine option is not part of the
    // record. It has to be checked separately, as above.
    EXPECT_EQ(RecordOf(b), RecordOf(a));
    a.GetBeforeRunFiles().DeleteAll();
    EXPECT_EQ(b.GetBeforeRunFiles().GetCount(), 1u) << "the copy owns its own list";
    // A clone starts with option 0; it does not take over the 5 set on its source.
    EXPECT_EQ(a.Clone()->GetEngineOption(), 0);
}

class DownloadEstimateTest : public DatabaseTest {
protected:
    // The application owns the message service. The fixture keeps a plain pointer to read the
    // recorded messages, valid as long as the application keeps that service.
    DownloadEstimateTest() { messages = &app.SetMessageService(std::make_unique<ScriptedMessageService>()); }
    // Opening for writing empties an existing file, so a test may ask for the same name twice. The
    // file is closed on return, before an estimate looks at its size.
    std::string File(const char* name, qint64 size) {
        const QString path = QDir(dir.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(size);
        return path.toStdString();
    }
    QTemporaryDir dir;
    ScriptedMessageService* messages = nullptr;
};

TEST_F(DownloadEstimateTest, EachFileCounts1500Plus400Per64KiBTimesFive) {
    NxVintraController engine;
    int32_t time = -1;
    ASSERT_TRUE(engine.EstimateDownloadTime(File("run.bin", 65536), time));
    // One full 64 KiB: (1500 + 400) * 5 = 9500.
    EXPECT_EQ(time, 9500);
    engine.GetBeforeRunFiles().AddTail(std::make_unique<NxFileName>(File("before.txt", 0)));
    engine.GetAfterRunFiles().AddTail(std::make_unique<NxFileName>(File("after.txt", 32768)));
    ASSERT_TRUE(engine.EstimateDownloadTime(File("run.bin", 65536), time));
    // An empty file still costs its fixed 1500, and 32768 bytes cost half of the 400. A part of 64
    // KiB counts in proportion and is not rounded up: 5100 * 5 = 25500.
    EXPECT_EQ(time, (1900 + 1500 + 1700) * 5);
    EXPECT_TRUE(messages->Texts().empty());
}

TEST_F(DownloadEstimateTest, AMissingFileIsNamedAndTheEstimateFails) {
    NxVintraController engine;
    const std::string missingRun = QDir(dir.path()).filePath("none.bin").toStdString();
    int32_t time = -1;
    EXPECT_FALSE(engine.EstimateDownloadTime(missingRun, time));
    // The result is set to 0 on failure, so the caller's earlier value (-1 here) does not survive.
    EXPECT_EQ(time, 0);
    EXPECT_EQ(messages->Last().text, "Could not find the compiled strategy run file: " + missingRun);

    const std::string missingAfter = QDir(dir.path()).filePath("gone.txt").toStdString();
    engine.GetAfterRunFiles().AddTail(std::make_unique<NxFileName>(missingAfter));
    // The run file exists this time, so the failure comes from the after-run list, and the part
    // already counted is dropped.
    EXPECT_FALSE(engine.EstimateDownloadTime(File("run.bin", 10), time));
    EXPECT_EQ(time, 0);
    EXPECT_EQ(messages->Last().text, "Can't find download file:\n" + missingAfter);
}

// The strategy document with an active engine.
class ActiveEngineDoc : public FakeStrategyDoc {
public:
    using FakeStrategyDoc::FakeStrategyDoc;
    const NxVintraController* GetActiveEngine() const override { return active; }
    // Not owned; null stands for a strategy without an active engine.
    const NxVintraController* active = nullptr;
};

TEST(NxVintraControllerTest, OnlyTheActiveEngineResetsTheStrategysPorts) {
    FakeApp app;
    CallLog log;
    ActiveEngineDoc doc(log);
    app.m_strategy = &doc;
    NxVintraController active("Main", "a");
    NxVintraController other("Spare", "a");
    // Port 9 gets a kind other than the one a reset gives it, so the checks can tell whether a
    // reset took place.
    doc.GetPort(9)->SetPortKind(1);

    active.ResetStrategyPortsIfActive();
    EXPECT_EQ(doc.GetPort(9)->GetPortKind(), 1) << "no active engine";
    doc.active = &active;
    other.ResetStrategyPortsIfActive();
    EXPECT_EQ(doc.GetPort(9)->GetPortKind(), 1);
    // The name alone decides: "Main" counts as active with another address, while "Spare" did not,
    // although it shares the active engine's address.
    EXPECT_TRUE(NxVintraController("Main", "b").IsActiveEngine());
    active.ResetStrategyPortsIfActive();
    // The kind depends on the port number: 0 for port 2, 3 for port 9, 7 for port 20. The table 3
    // defaults checked in the first test follow the same steps.
    EXPECT_EQ(doc.GetPort(9)->GetPortKind(), 3);
    EXPECT_EQ(doc.GetPort(2)->GetPortKind(), 0);
    EXPECT_EQ(doc.GetPort(20)->GetPortKind(), 7);
}

} // namespace
