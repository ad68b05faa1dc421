// The tag database file written by the export: the whole file of a strategy that holds every
// record kind against its golden file, the rules each record follows, and the export commands'
// file handling (the extension, the unit picked, failures that leave the old file).

#include "TagFixture.h"
#include "fakes/NxGoldenFile.h"
#include "fakes/NxTestRowName.h"

#include "platform/system/NxFaultSim.h"
#include "platform/text/NxTextFileWriter.h"
#include "tools/tags/NxTagDatabaseExport.h"
#include "tools/tags/NxTagDatabaseWriter.h"

#include <functional>
#include <map>
#include <optional>

using namespace tag_test;

namespace {

// Exports the fixture strategy to a tag file in a temporary folder and checks the file as text,
// split into lines and comma-separated fields. One test holds the whole file against a golden
// file; the others look at the shape of the records, single fields picked by keyword and item
// name, the order of the units and the way the file is named and replaced. Every test builds its
// own strategy and folder, so a change to either reaches no other test. An export answers 1 on
// success, and a failed one answers 0 and keeps the old file.
class TagExport : public ::testing::Test {
protected:
    TagExport() { TagFixture(app.GetDataDude(), app.Lists()).Build(); }

    QString Path(const char* name) const { return QDir(m_dir.path()).filePath(name); }
    // Exports every unit to the file and answers what it holds.
    std::string ExportAll() {
        // A fatal assertion cannot stand in a function that returns a string, so a failed export
        // is noted here and the test goes on with whatever the file holds.
        EXPECT_EQ(ExportTagDatabase(Path("fixture.vtg").toStdString()), 1);
        return ReadBytes(Path("fixture.vtg"));
    }
    // The fields of the record whose keyword and name (field nameField) are given.
    std::vector<std::string> Record(const std::string& text, const std::string& keyword, size_t nameField,
                                    const std::string& name) {
        // The first matching record wins. The field count is compared before the name is read
        // because the kinds have different lengths. The keyword is matched whole, so "IOUNIT" does
        // not pick an "IOUNIT2" record.
        for (const std::string& line : Lines(text)) {
            const std::vector<std::string> fields = Fields(line);
            if (fields.front() == keyword && fields.size() > nameField && fields[nameField] == name)
                return fields;
        }
        // The caller gets an empty list and must check its size before taking a field from it.
        ADD_FAILURE() << "no " << keyword << " record of " << name;
        return {};
    }

    TagTestApp app;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(TagExport, TheFileOfEveryRecordKindMatchesItsGoldenFile) {
    const std::string text = ExportAll();
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(bytes, NxGoldenBytes("tags/fixture.vtg", bytes)) << text;
}

TEST_F(TagExport, EveryRecordHasTheFieldsOfItsKindAndNoEmptyFieldInside) {
    // The number of fields is fixed for each kind, whatever the item leaves unset. A record that
    // gains or loses a field needs its number changed here.
    const std::map<std::string, size_t> fieldCounts = {
        {"IOUNIT", 13}, {"IOUNIT2", 12}, {"MODULE", 4},        {"DIN", 14},     {"DOUT", 21},
        {"AIN", 35},    {"AOUT", 35},    {"SERIALCHANNEL", 7}, {"PIDLOOP", 29}, {"PIDVINTRA", 26}};
    std::map<std::string, int> seen;
    const std::string text = ExportAll();
    ASSERT_GE(text.size(), 2u);
    // The last record ends its line like the others, so the file does not stop in the middle of
    // one.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (const std::string& line : Lines(text)) {
        SCOPED_TRACE(line);
        // A lone line feed left inside a line would break the record in two for a reader that
        // splits on it.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        const std::vector<std::string> fields = Fields(line);
        // Stops at an unknown keyword, for which the lookup on the next line would throw.
        ASSERT_TRUE(fieldCounts.count(fields.front()));
        EXPECT_EQ(fields.size(), fieldCounts.at(fields.front()));
        // The last field is left out of the check because it may be empty: a serial unit ends with
        // an empty backup host name. Inside a record an empty text is written as one blank.
        for (size_t i = 0; i + 1 < fields.size(); ++i)
            EXPECT_FALSE(fields[i].empty()) << "field " << i + 1;
        ++seen[fields.front()];
    }
    // Unknown keywords have already failed, so equal sizes mean that every kind in the table was
    // seen at least once. Without this a kind that the export dropped would go unnoticed.
    EXPECT_EQ(seen.size(), fieldCounts.size()) << "a record kind is missing from the fixture";
}

namespace {

// One row looks at one field of one record. The place of the name has to be given because it
// differs by kind: field 3 in IOUNIT, 2 in IOUNIT2 and 4 in DIN.
struct FieldRow {
    const char* what;
    const char* keyword;
    size_t nameField; // 0-based index of the item's name
    const char* name;
    size_t field; // 0-based index of the field looked at
    const char* expected;
};

// Channel 5 of a unit without modules counts as module 5, place 0, and its four-per-module number
// is 5 * 4 + 0 = 20. Commas in a description must go because they would shift the fields after
// them. The exponent has three digits, where the C library may write two. Module words are padded
// to eight hexadecimal digits, so -1 is 0xFFFFFFFF, while feature codes and option masks are not
// padded.
const FieldRow kFieldRows[] = {
    {"commas of a description become blanks", "IOUNIT", 3, "BRAIN_A16", 4, "Tank farm  analog brain"},
    {"an empty description is one blank", "DIN", 4, "PUMP_RUN", 5, " "},
    {"a serial unit writes its address in decimal", "IOUNIT", 3, "MIXSER", 7, "7"},
    {"a serial unit ends with an empty backup host name", "IOUNIT", 3, "DIG_RACK", 12, ""},
    {"a network unit writes its host name", "IOUNIT", 3, "BRAIN_A16", 7, "brain-a16"},
    {"a watchdog time-out is fixed point", "IOUNIT", 3, "BRAIN_A16", 9, "2.500000"},
    {"an analog unit in Fahrenheit", "IOUNIT", 3, "BRAIN_A16", 11, "1"},
    {"a digital-only unit is always Celsius", "IOUNIT", 3, "DIG_RACK", 11, "0"},
    {"a channel-type family unit names its type", "IOUNIT2", 2, "T8RACK", 1, "ZB-T8"},
    {"channel 5 without modules is four-per-module 20", "AIN", 3, "TANK_LEVEL", 5, "20"},
    {"channel 5 without modules is module 5", "AIN", 3, "TANK_LEVEL", 19, "5"},
    {"channel 5 without modules is place 0", "AIN", 3, "TANK_LEVEL", 20, "0"},
    {"a module word of -1", "AIN", 3, "T8_VOLTS", 32, "0xFFFFFFFF"},
    {"the module word of an older unit is the definition code", "DOUT", 4, "DO_VALVE", 20, "0x000004E3"},
    {"a coefficient has a three-digit exponent", "AIN", 3, "AI_TEMP", 25, "1.074000e-007"},
    {"a zero coefficient", "AIN", 3, "AI_TEMP", 24, "0.000000e+000"},
    {"the module type name of a channel type", "AIN", 3, "T8_CURRENT", 2, "4 to 20 mA"},
    {"a four-channel module is not wide", "DOUT", 4, "HEATER", 13, "FALSE"},
    {"a channel-type family module is wide", "DIN", 4, "T8_SWITCH", 11, "TRUE"},
    {"the feature code of a quadrature input", "DIN", 4, "FLOW_COUNT", 2, "0x2"},
    {"a serial channel's code", "SERIALCHANNEL", 3, "SER_1", 1, "0x00000001"},
    {"a serial channel's place in its module", "SERIALCHANNEL", 3, "SER_1", 6, "1"},
    {"a host setpoint's word", "PIDLOOP", 2, "LOOP_A", 12, "HOST"},
    {"a host setpoint's value", "PIDLOOP", 2, "LOOP_A", 13, "12.500000"},
    {"algorithm 0 is NONE", "PIDLOOP", 2, "LOOP_A", 25, "NONE"},
    {"an empty loop description is one blank", "PIDLOOP", 2, "LOOP_A", 3, " "},
    {"the option mask in upper-case hexadecimal", "PIDLOOP", 2, "LOOP_A", 6, "0x3"},
    {"a loop read as a source is named", "PIDLOOP", 2, "LOOP_B", 11, "LOOP_A"},
    {"a digital output point as the output is named", "PIDLOOP", 2, "LOOP_B", 21, "DO_VALVE"},
    {"initialisation on download", "PIDLOOP", 2, "LOOP_B", 28, "ON_DOWNLOAD"},
    {"an older loop's setpoint data as a float", "PIDVINTRA", 2, "OLD_LOOP", 12, "12.500000"},
    {"an older loop's host setpoint", "PIDVINTRA", 2, "OLD_LOOP", 16, "12.500000"},
    {"an older loop's output has no word", "PIDVINTRA", 2, "OLD_LOOP", 20, "PUMP_SPEED"},
};

// Takes the strategy from the fixture and the row from the parameter, so each row runs as a test
// of its own with a fresh export.
class TagExportFields : public TagExport, public ::testing::WithParamInterface<FieldRow> {};

} // namespace

TEST_P(TagExportFields, RecordFieldIsWritten) {
    const FieldRow& row = GetParam();
    const std::vector<std::string> fields = Record(ExportAll(), row.keyword, row.nameField, row.name);
    // Guards the index below, also when Record found nothing and returned an empty list.
    ASSERT_GT(fields.size(), row.field);
    EXPECT_EQ(fields[row.field], row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, TagExportFields, ::testing::ValuesIn(kFieldRows), NxTestRowName());

TEST_F(TagExport, ModulesWithoutPointsAreWrittenOnlyWhenTheirSlotIsSet) {
    // The second field is the module's position, the third its kind in hexadecimal without
    // padding, and the last its word in decimal. A word of -1 counts as not set, so the kind alone
    // does not earn a module a line.
    std::vector<std::string> modules;
    for (const std::string& line : Lines(ExportAll()))
        if (line.rfind("MODULE,", 0) == 0)
            modules.push_back(line);
    // MIXSER's module 6 has a kind but the word -1; the modules holding points have none.
    EXPECT_EQ(modules, (std::vector<std::string>{"MODULE,3,0x10000000,701", "MODULE,5,0x40000000,1201",
                                                 "MODULE,7,0x1,1610612774"}));
}

TEST_F(TagExport, UnitsComeInTheDatabaseOrderAndABareUnitIsOneLine) {
    std::vector<std::string> lines = Lines(ExportAll());
    std::vector<std::string> units;
    // The prefix matches both unit keywords, and the name sits one field earlier in IOUNIT2, hence
    // the choice between 2 and 3. Each unit must turn up once, under one keyword or the other.
    for (const std::string& line : lines)
        if (line.rfind("IOUNIT", 0) == 0)
            units.push_back(Fields(line)[line.rfind("IOUNIT2", 0) == 0 ? 2 : 3]);
    EXPECT_EQ(units, (std::vector<std::string>{"BARE_UNIT", "BRAIN_A16", "DIG_RACK", "MIXSER", "T8RACK"}));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("IOUNIT,1,ZB-D32R,BARE_UNIT,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("IOUNIT,33554432,ZB-A16E,BRAIN_A16,", 0), 0u) << lines[1];
}

TEST_F(TagExport, ATwoChannelInputHidesTheChannelAfterIt) {
    // A second input on the channel a quadrature input also takes is not written.
    std::unique_ptr<NxIoUnit> rack = app.FindUnit(2);
    ASSERT_TRUE(rack);
    // The new point has a valid kind and a name of its own, so its channel is the only reason for
    // it to be left out.
    auto hidden = NewPoint<NxDigitalPoint>(*rack, "HIDDEN", 20, 5, W0(0x40000000), 605, 605);
    app.Store(*hidden);
    std::string text;
    // Writes into a string instead of a file, so one unit can be checked without the export
    // commands. The text is read only after Close has succeeded.
    NxTextFileWriter file(&text);
    EXPECT_EQ(WriteIoUnitTags(file, *rack), 1);
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(text.find("HIDDEN"), std::string::npos) << text;
    // Without this check an empty text would pass as well.
    EXPECT_NE(text.find("FLOW_COUNT"), std::string::npos) << text;
}

TEST_F(TagExport, TheFileGetsTheTagExtensionWhateverThePathHas) {
    // An extension that is given is replaced and a missing one is added, so both names lead to
    // units.vtg.
    for (const char* given : {"units.txt", "units"}) {
        SCOPED_TRACE(given);
        // The file of the first round would otherwise satisfy the second.
        QFile::remove(Path("units.vtg"));
        EXPECT_EQ(ExportTagDatabase(Path(given).toStdString()), 1);
        EXPECT_TRUE(QFile::exists(Path("units.vtg")));
    }
    EXPECT_FALSE(QFile::exists(Path("units.txt")));
}

TEST_F(TagExport, OneUnitIsFoundByItsNameWithoutRegardToCase) {
    // The name is in lower case while the record keeps the unit's own spelling. The path has no
    // extension, so this command must add it too.
    ASSERT_EQ(ExportUnitTagDatabase("dig_rack", Path("one").toStdString()), 1);
    const std::vector<std::string> lines = Lines(ReadBytes(Path("one.vtg")));
    // Only this unit's records are in the file: its own line and three more.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("IOUNIT,8192,ZB-D16F,DIG_RACK,", 0), 0u) << lines[0];
}

TEST_F(TagExport, AStrategyWithoutUnitsWritesAnEmptyFile) {
    // Replaces the strategy's lists with new, empty ones, which takes away the units the fixture
    // built.
    app.GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    // No units is not a failure: the answer is 1 and the file exists with no bytes in it.
    EXPECT_EQ(ExportTagDatabase(Path("empty").toStdString()), 1);
    EXPECT_EQ(ReadBytes(Path("empty.vtg")), "");
}

// Every failure answers 0 and leaves the file that was there before as it was.
TEST_F(TagExport, AFailedExportLeavesTheOldFile) {
    struct Row {
        const char* what;
        std::function<int()> run;
        // Empty for the rows that fail on the unit's name, before any file fault is needed.
        std::optional<NxFault> fault;
    };
    // The rows' functions hold this by reference, so it must be declared before them and outlive
    // them.
    const std::string path = Path("kept.vtg").toStdString();
    const Row rows[] = {
        {"a unit name the strategy no longer holds", [&] { return ExportUnitTagDatabase("GONE", path); }, {}},
        {"the name of an item that is not a unit",
         [&] { return ExportUnitTagDatabase("PUMP_RUN", path); },
         {}},
        {"the file cannot be made", [&] { return ExportTagDatabase(path); }, NxFault::fileCreate},
        {"a write fails", [&] { return ExportTagDatabase(path); }, NxFault::fileWrite},
        {"the new file cannot replace the old", [&] { return ExportTagDatabase(path); }, NxFault::fileCommit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Written afresh for each row and before the faults are switched on, so that the old file
        // is there whatever the previous row did.
        WriteBytes(Path("kept.vtg"), "old content\r\n");
        {
            // The faults last only for this inner block, so reading the file back is not
            // disturbed. The three faults strike at making the new file, writing to it and putting
            // it in the old one's place, so the old content must survive up to the very last step.
            NxFaultScope faults(
                [&](NxFault fault, const QString&) { return row.fault && fault == *row.fault; });
            EXPECT_EQ(row.run(), 0);
        }
        EXPECT_EQ(ReadBytes(Path("kept.vtg")), "old content\r\n");
    }
}
