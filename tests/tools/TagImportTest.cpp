// The tag database import: how a file is read and split, the result, the unit records with the
// overwrite prompt, the report lines of every check, and the values points and loops take.

#include "TagTestSupport.h"
#include "core/NxOwnedAs.h"
#include "fakes/NxTestRowName.h"

#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileReader.h"
#include "tools/tags/NxTagDatabaseImport.h"
#include "tools/tags/NxTagFields.h"

using namespace tag_test;

namespace {

// Record lines of the shipped unit types.
const std::string kMixedRack = "IOUNIT,256,ZB-HX64S,MIXSER,Pump room,2,2001,7,FALSE,0.500000,TRUE,0,\n";
// An IOUNIT2 record has no numeric type code, so its fields stand one place earlier than in an
// IOUNIT record. The description is a blank and not empty, because two commas in a row count as
// one separator and would shift the later fields.
const std::string kT8Rack = "IOUNIT2,ZB-T8,T8RACK, ,8,2001,t8host,FALSE,0.500000,TRUE,0,\n";
// The code is the decimal form of 0x2000000. The last field is the backup host name, which the
// other records leave out.
const std::string kAnalogBrain = "IOUNIT,33554432,ZB-A16E,BRAIN, ,8,2001,brain,TRUE,1.500000,TRUE,1,backup\n";
// On a serial unit the field after 2001 is the address, 12 here, where an Ethernet unit has its
// host name.
const std::string kDigitalRack = "IOUNIT,8192,ZB-D16F,DRACK, ,1,2001,12,FALSE,0.500000,TRUE,0,\n";
const std::string kDigitalBrain = "IOUNIT,2,ZB-D16S,DBRAIN, ,0,2001,3,FALSE,0.500000,TRUE,0,\n";
const std::string kRemoteInputs = "IOUNIT2,ZB-D9C,REMOTE, ,8,2001,remote,FALSE,0.500000,TRUE,0,\n";
// A unit type of the tests: 256 channels on 16 modules (16 per module), no simple board.
const std::string kRack16 = "IOUNIT,32,RACK16,R16_%d, ,8,2001,r16-%d,FALSE,0.500000,TRUE,0,\n";
// A simple board of the tests (code 4), whose outputs have no watchdog.
const std::string kSimpleBoard = "IOUNIT,4,SIMPLE,SIMPLE1, ,0,2001,1,FALSE,0.500000,TRUE,0,\n";

// The number goes into the unit name and into the host name, as racks sharing a host name would
// bring a warning into the report.
std::string Rack16(int n) {
    return NxFormat(kRack16.c_str(), n, n);
}

// An analog point record of 19 fields (the required ones).
std::string Ain(const std::string& name, int code, const std::string& channel, const char* keyword = "AIN") {
    // No line feed is added, so a test can append optional fields before ending the line itself.
    // The same layout serves for outputs with the keyword AOUT.
    return NxFormat("%s,%d,type,%s,desc,%s,FALSE,0.000000,FALSE,0.000000,TRUE,0.000000,10.000000,FALSE,V,"
                    "0.000000,0.000000,10.000000,10.000000",
                    keyword, code, name.c_str(), channel.c_str());
}
// The two last fields are the default state and the enabled flag. Optional fields for the module
// and the channel within it may be appended, as in ",2,1".
std::string Din(const std::string& name, int code, const char* feature, const std::string& channel) {
    return NxFormat("DIN,%d,%s,type,%s,desc,%s,1,TRUE", code, feature, name.c_str(), channel.c_str());
}
std::string Dout(const std::string& name, int code, const char* feature, const std::string& channel,
                 const char* watchdog = "FALSE") {
    // The code is printed as a signed number, so a code above 0x7FFFFFFF comes out negative:
    // 0x90000012 stands in the record as -1879048174.
    return NxFormat("DOUT,%d,%s,type,%s,desc,%s,2,%s,1,TRUE", code, feature, name.c_str(), channel.c_str(),
                    watchdog);
}
std::string Serial(const std::string& name, const char* code, int module, int inModule) {
    // The type code is passed as text because the report quotes it as written, leading zeros
    // included. The place is given as module and channel within it: 7 and 1 on a rack of
    // four-channel modules is channel 29.
    return NxFormat("SERIALCHANNEL,%s,type,%s,desc,%d,%d", code, name.c_str(), module, inModule);
}

// Every test gets a new object, and with it a new application. Within one test the strategy
// carries over from import to import, so a second record of the same unit meets a stored one and
// needs an answer for the overwrite prompt.
class TagImport : public ::testing::Test {
protected:
    TagImport() {
        // The type code is hexadecimal text: "20" is the 32 that the RACK16 records carry.
        app.AddUnitType("20", 256, 16, 0, 1, "RACK16");
        app.AddUnitType("4", 16, 16, 0, 1, "SIMPLE");
        // An output of one channel that every unit kind takes, and an input like it.
        app.AddDigitalModule(/*input=*/false, 9001, 1);
        // The code is the same as that of the output on purpose: only then can a test show that an
        // input and an output of one code may not share a module.
        app.AddDigitalModule(/*input=*/true, 9001, 1);
        app.AddAnalogModule(/*input=*/true, 9002, 1);
    }

    // Without an error text the findings go to a report document; with one they go into that text.
    // Each call is an import of its own, so neither a current unit nor a carried channel is left
    // from the call before.
    int Import(const std::string& text, NxLumenString* errors = nullptr) {
        NxTextFileReader file(text);
        return ImportTagDatabaseText(file, errors);
    }
    // The text of the report shown by the last import; empty when none is open.
    std::string ShownReport() {
        const auto reports = app.Reports();
        if (reports.empty())
            return std::string();
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(reports.back()->IsShown());
        return reports.back()->GetText();
    }
    // The kinds limit the search, so a name held by an item of another kind gives null, just as an
    // unknown name does. Fetch the item again after an import to see its new values.
    template <class Item> std::unique_ptr<Item> Find(const char* name, const NxTypeMask& kinds) {
        std::unique_ptr<NxLumenItem> item;
        app.GetDataDude().FindItemByName(item, name, kinds, NxScopeStrategy, -1);
        return NxOwnedAs<Item>(std::move(item));
    }
    std::unique_ptr<NxIoUnit> Unit(const char* name) {
        return Find<NxIoUnit>(name, NxIoUnitKinds::AllUnits());
    }
    std::unique_ptr<NxAnalogPoint> Analog(const char* name) {
        return Find<NxAnalogPoint>(name, NxTagFile::AnalogPoints());
    }
    std::unique_ptr<NxDigitalPoint> Digital(const char* name) {
        return Find<NxDigitalPoint>(name, NxTagFile::DigitalPoints());
    }
    std::unique_ptr<NxPidLoop> Loop(const char* name) {
        return Find<NxPidLoop>(name, NxPidLoop::AllPidLoops());
    }

    TagTestApp app;
};

} // namespace

// ---- Reading, splitting and the result ----

TEST(TagLineFields, CommasAndLineFeedsSeparateAndRunsCountAsOne) {
    const std::pair<std::string, std::vector<std::string>> rows[] = {
        {"", {}},
        {"\n", {}},
        {",,,", {}},
        {"IOUNIT", {"IOUNIT"}},
        {",,a,,b,\n", {"a", "b"}},
        {"a b, c ,\n", {"a b", " c "}},
        {"x\ny", {"x", "y"}},
        // Separators on and around the eight-byte steps the splitter takes.
        {"1234567,89abcdef,", {"1234567", "89abcdef"}},
        {"12345678,,,,,,,,9", {"12345678", "9"}},
        {"0123456789abcdefghij,k\n", {"0123456789abcdefghij", "k"}},
    };
    // One splitter serves all rows, so Reset must also drop whatever the line before left behind.
    NxTagLineFields fields;
    for (const auto& [line, expected] : rows) {
        fields.Reset(line);
        std::vector<std::string> got;
        // The fields are views that own no text, so they are copied into strings before the
        // comparison.
        for (std::string_view field; fields.Next(field);)
            got.emplace_back(field);
        EXPECT_EQ(got, expected) << line;
    }
}

// In report mode the result speaks for the last line alone. A rejected line followed by a good one
// gives 0, so a caller has to look at the report to learn of earlier errors.
TEST_F(TagImport, TheResultTellsWhetherTheLastLineWasRejected) {
    EXPECT_EQ(Import("IOUNIT,1\n" + kMixedRack), 0) << "the last line was taken";
    EXPECT_NE(ShownReport().find("TAG: IOUNIT,1\n"), std::string::npos) << "...yet the report is shown";
    EXPECT_EQ(Import(kT8Rack + "IOUNIT,1\n"), kTagImportRejected);
}

TEST_F(TagImport, AnEmptyLineGivesOnlyTheSyntaxLine) {
    EXPECT_EQ(Import("\n"), kTagImportRejected);
    // The finding is made up of a two-blank indent, the offending field and " - " with the
    // message. The field is empty here, which is why three blanks stand before the dash. The line
    // feed after "TAG: " is the record's own.
    EXPECT_EQ(ShownReport(), "\r\n\r\n\r\nTAG: \n\r\n   - Syntax of tag is incorrect");
    // Fatal, because back() on an empty list in the next line would be undefined.
    ASSERT_FALSE(app.Reports().empty());
    EXPECT_EQ(app.Reports().back()->GetTitle(), "Tag Database Import Errors");
}

TEST_F(TagImport, WithAnErrorTextTheLinesGoThereAndSetTheResultBits) {
    NxLumenString errors;
    EXPECT_EQ(Import("BOGUS\n" + kMixedRack, &errors), 0) << "unknown keywords are passed over";
    // The heading is written even when nothing was wrong, so an import without findings cannot be
    // told by an empty text.
    EXPECT_EQ(errors, "Tag Database Import Errors\r\n");
    // The bad line comes first and the last line is good, and still the result says rejected. In
    // report mode the same order gives 0.
    EXPECT_EQ(Import("IOUNIT,1\n" + kT8Rack, &errors), kTagImportRejected);
    EXPECT_NE(errors.find("Syntax of tag is incorrect"), std::string::npos);
    // NOPOINT names no stored point. A source that cannot be found sets the warning bit alone and
    // does not reject the record.
    EXPECT_EQ(Import(kAnalogBrain +
                         "PIDLOOP,0,LOOP1, ,TRUE,AUTO,0x0,1.0,0,100,IO,NOPOINT,HOST,5,0,100,0,1,0,0,"
                         "HOST, ,1,0,0,NONE,0,0,ON_RUN\n",
                     &errors),
              kTagImportPidWarnings);
    EXPECT_TRUE(app.Reports().empty()) << "no report document is made";
}

TEST_F(TagImport, AFileThatCannotBeReadIsAFailureWithoutAReport) {
    // Both bits are set, so a caller that tests only for a rejection notices the unread file too.
    EXPECT_EQ(ImportTagDatabase("/nonexistent/folder/units.vtg"), kTagImportNotRead | kTagImportRejected);
    EXPECT_TRUE(app.Reports().empty());
    EXPECT_FALSE(app.Document().IsModified());
}

TEST_F(TagImport, ALongLineIsReadInPiecesOf510Characters) {
    // The first piece is passed over as an unknown keyword; the rest is a unit record.
    const std::string line = std::string(510, 'X') + kMixedRack;
    ASSERT_GT(line.size(), 570u);
    EXPECT_EQ(Import(line), 0);
    EXPECT_TRUE(Unit("MIXSER"));
}

TEST_F(TagImport, ARunOfCommasIsOneSeparatorSoTheFieldsMoveUp) {
    // The empty description: the controller port is read from the Ethernet port's place, and a
    // value that does not fit a port is refused as written, never cut to 209.
    EXPECT_EQ(Import("IOUNIT,33554432,ZB-A16E,BRAIN,,8,2001,host,FALSE,0.5,TRUE,0\n"), kTagImportRejected);
    // One record gives two entries, the failed check and then the syntax line, and both repeat the
    // whole record and quote the same field.
    EXPECT_EQ(ShownReport(), "\r\n\r\nTAG: IOUNIT,33554432,ZB-A16E,BRAIN,,8,2001,host,FALSE,0.5,TRUE,0\n\r\n"
                             "  2001 - An invalid Controller Port has been entered for an Ethernet I/O Unit"
                             "\r\n\r\nTAG: IOUNIT,33554432,ZB-A16E,BRAIN,,8,2001,host,FALSE,0.5,TRUE,0\n\r\n"
                             "  2001 - Syntax of tag is incorrect");
    EXPECT_FALSE(Unit("BRAIN"));
}

TEST_F(TagImport, LowerCaseKeywordsAndRecordsWithoutAUnitChangeNothing) {
    // The keyword in lower case is unknown, so no unit becomes current, and the MODULE and AIN
    // records after it are passed over for want of one. None of this counts as an error.
    EXPECT_EQ(Import("iounit,256,ZB-HX64S,MIXSER, ,2,2001,7,FALSE,0.5,TRUE,0\nMODULE,1,0x1,3\n" +
                     Ain("AI_1", 1001, "4") + "\n"),
              0);
    EXPECT_TRUE(app.Reports().empty());
    EXPECT_FALSE(Unit("MIXSER"));
    EXPECT_FALSE(Analog("AI_1"));
}

// ---- Unit records ----

namespace {

// An empty report text on a row that is not stored means that no particular finding is looked for;
// the closing syntax line is still required.
struct UnitRow {
    const char* what;
    std::string line;
    std::string report; // what follows "TAG: <line>\r\n  "
    bool stored;
};

// The rows name their unit U1, as that is the name the test looks up. Ports 259 and 264 are 256 +
// 3 and 256 + 8: cut to one byte they would turn into the valid serial port 3 and the Ethernet
// port 8, so they show that the whole number is checked.
const UnitRow kUnitRows[] = {
    {"an unknown code", "IOUNIT,12345,X,U1, ,8,2001,h,FALSE,0.5,TRUE,0\n",
     "12345 - Incompatible I/O unit type", false},
    {"a code with an upper-case X reads as 0", "IOUNIT,0X8,X,U1, ,0,2001,1,FALSE,0.5,TRUE,0\n",
     "0X8 - Incompatible I/O unit type", false},
    {"a hexadecimal code", "IOUNIT,0x8,ZB-A4S,U1, ,0,2001,1,FALSE,0.5,TRUE,0\n", "", true},
    {"a decimal code", "IOUNIT,8,ZB-A4S,U1, ,0,2001,1,FALSE,0.5,TRUE,0\n", "", true},
    {"a type name in another letter case", "IOUNIT2,zb-t8,U1, ,8,2001,h,FALSE,0.5,TRUE,0\n",
     "zb-t8 - Incompatible I/O unit type", false},
    {"a serial unit on port 4", "IOUNIT,8,ZB-A4S,U1, ,4,2001,1,FALSE,0.5,TRUE,0\n",
     "4 - An invalid Controller Port has been entered for a Serial I/O Unit", false},
    {"a serial unit on port 259", "IOUNIT,8,ZB-A4S,U1, ,259,2001,1,FALSE,0.5,TRUE,0\n",
     "259 - An invalid Controller Port has been entered for a Serial I/O Unit", false},
    {"an Ethernet unit on port 7", "IOUNIT2,ZB-T8,U1, ,7,2001,h,FALSE,0.5,TRUE,0\n",
     "7 - An invalid Controller Port has been entered for an Ethernet I/O Unit", false},
    {"an Ethernet unit on port 264", "IOUNIT2,ZB-T8,U1, ,264,2001,h,FALSE,0.5,TRUE,0\n",
     "264 - An invalid Controller Port has been entered for an Ethernet I/O Unit", false},
    {"host name 0", "IOUNIT2,ZB-T8,U1, ,8,2001,0,FALSE,0.5,TRUE,0\n",
     "0 - An invalid IP address has been entered\r\n", false},
    {"host name 0.0.0.0", "IOUNIT2,ZB-T8,U1, ,8,2001,0.0.0.0,FALSE,0.5,TRUE,0\n",
     "0.0.0.0 - An invalid IP address has been entered\r\n", false},
    {"an improper unit name", "IOUNIT2,ZB-T8,9U, ,8,2001,h,FALSE,0.5,TRUE,0\n",
     "9U - This I/O unit name is improperly formatted", false},
    {"a missing field", "IOUNIT2,ZB-T8,U1, ,8,2001,h,FALSE,0.5,TRUE\n", "", false},
};

// The fixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TagImportUnits : public TagImport, public ::testing::WithParamInterface<UnitRow> {};

} // namespace

TEST_P(TagImportUnits, RecordIsCheckedAndReported) {
    const UnitRow& row = GetParam();
    EXPECT_EQ(Import(row.line), row.stored ? 0 : kTagImportRejected);
    EXPECT_EQ(static_cast<bool>(Unit("U1")), row.stored);
    const std::string report = ShownReport();
    if (row.stored) {
        EXPECT_EQ(report, "");
        return;
    }
    if (!row.report.empty()) {
        EXPECT_NE(report.find("\r\nTAG: " + row.line + "\r\n  " + row.report), std::string::npos) << report;
    }
    // The syntax line follows every rejection, last.
    const std::string syntax = " - Syntax of tag is incorrect";
    // The last occurrence has to end exactly where the report ends, so text after the syntax line
    // fails the test as well.
    EXPECT_EQ(report.rfind(syntax), report.size() - syntax.size()) << report;
}

INSTANTIATE_TEST_SUITE_P(Checks, TagImportUnits, ::testing::ValuesIn(kUnitRows), NxTestRowName());

TEST_F(TagImport, ANewUnitTakesTheRecordAndItsTypesTables) {
    ASSERT_EQ(Import(kAnalogBrain), 0);
    const auto unit = Unit("BRAIN");
    ASSERT_TRUE(unit);
    EXPECT_TRUE(dynamic_cast<NxAnalogIoUnit*>(unit.get()));
    // The record's 33554432 is 0x2000000. It is kept as the definition id and also forms the third
    // word of the type mask.
    EXPECT_EQ(unit->GetDefinitionId(), 0x2000000u);
    EXPECT_EQ(unit->GetTypeMask(), NxTypeMask(0, 0, 0x2000000, 0, 0));
    EXPECT_EQ(unit->GetControllerPort(), 8);
    EXPECT_EQ(unit->GetHostname(), "brain");
    EXPECT_EQ(unit->GetBackupHostname(), "backup");
    EXPECT_EQ(unit->IsWatchdogEnabled(), 1);
    EXPECT_FLOAT_EQ(unit->GetWatchdogTimeout(), 1.5f);
    EXPECT_EQ(unit->GetExtraFlag(), 1);
    EXPECT_EQ(unit->GetNumPts(), 16);
    // The last of the 16 channels: the table is there in full although the record lists no
    // channels.
    EXPECT_TRUE(unit->GetChannelSlot(15));
    EXPECT_EQ(unit->IsErAllowed(), 0) << "the type has no event/reactions";
}

TEST_F(TagImport, AHostNameOfAnotherUnitIsWarnedOfOncePerRecord) {
    const std::string warning =
        " - Warning! - The IP address or Hostname is being used by another I/O unit\r\n";
    const auto count = [&](const std::string& report) {
        size_t n = 0;
        for (size_t at = report.find(warning); at != std::string::npos; at = report.find(warning, at + 1))
            ++n;
        return n;
    };
    // The unit of the same name holding the host name is no other unit.
    ASSERT_EQ(Import(kT8Rack), 0);
    // T8RACK is stored by now, so the same record raises the overwrite prompt and goes through the
    // update.
    app.Prompt().m_answers = {IoUiHooks::unitExistsYes};
    ASSERT_EQ(Import(kT8Rack), 0);
    EXPECT_EQ(ShownReport(), "");
    // Two records of other units: one warning each, and the records go on.
    ASSERT_EQ(Import("IOUNIT2,ZB-T8,SECOND, ,8,2001,t8host,FALSE,0.5,TRUE,0\n"
                     "IOUNIT2,ZB-T8,THIRD, ,8,2001,t8host,FALSE,0.5,TRUE,0\n"),
              0);
    const std::string report = ShownReport();
    EXPECT_EQ(count(report), 2u) << report;
    EXPECT_NE(
        report.find("TAG: IOUNIT2,ZB-T8,THIRD, ,8,2001,t8host,FALSE,0.5,TRUE,0\n\r\n  t8host" + warning),
        std::string::npos)
        << report;
    EXPECT_TRUE(Unit("THIRD"));
}

TEST_F(TagImport, AnExistingUnitIsUpdatedOnlyAsThePromptSays) {
    ASSERT_EQ(Import(kMixedRack + kT8Rack), 0);
    const int mixedId = Unit("MIXSER")->GetId();
    // Cleared so that the check after the update proves that the update itself marks the document
    // as modified.
    app.Document().SetModifiedFlag(0);

    // Yes: the description and settings change; the serial address and kind stay.
    app.Prompt().m_answers = {IoUiHooks::unitExistsYes};
    // The name is in lower case and still finds MIXSER. The record also brings address 99, which
    // the update must leave aside while it takes port 3.
    ASSERT_EQ(Import("IOUNIT,256,ZB-HX64S,mixser,New text,3,2001,99,TRUE,2.000000,FALSE,1,\n"), 0);
    ASSERT_EQ(app.Prompt().m_prompts.size(), 1u);
    EXPECT_EQ(
        app.Prompt().m_prompts[0],
        "I/O Unit Already Exists: The I/O Unit \"mixser\" already exists in the strategy.\nWould you like "
        "to update it?");
    auto unit = Unit("MIXSER");
    EXPECT_EQ(unit->GetId(), mixedId);
    EXPECT_EQ(unit->GetDescription(), "New text");
    EXPECT_EQ(unit->GetControllerPort(), 3);
    EXPECT_EQ(unit->GetAddress(), 7) << "an updated serial unit keeps its address";
    EXPECT_EQ(unit->IsEnabled(), 0);
    EXPECT_EQ(unit->GetExtraFlag(), 1);
    EXPECT_TRUE(app.Document().IsModified());
    EXPECT_EQ(app.Document().GetNeedsCompile(), 1);

    // No: the unit's records are passed over silently up to the next unit record.
    app.Prompt().m_answers = {IoUiHooks::unitExistsNo};
    // Up to the next unit record even a line that makes no sense draws no finding. The record of
    // BRAIN, a new unit, ends the skipping.
    EXPECT_EQ(Import(kMixedRack + Ain("SKIPPED", 1001, "4") + "\nBOGUS LINE\n" + kAnalogBrain), 0);
    EXPECT_FALSE(Analog("SKIPPED"));
    EXPECT_TRUE(Unit("BRAIN"));
    EXPECT_TRUE(app.Reports().empty());

    // Yes to All: later existing units are updated without asking.
    app.Prompt().m_prompts.clear();
    app.Prompt().m_answers = {IoUiHooks::unitExistsYesToAll};
    EXPECT_EQ(Import(kMixedRack + kT8Rack + kAnalogBrain), 0);
    EXPECT_EQ(app.Prompt().m_prompts.size(), 1u);
    // The description was "New text" until here, as the answer No had left it alone. The value
    // from the record shows that this import really updated the unit.
    EXPECT_EQ(Unit("MIXSER")->GetDescription(), "Pump room");
}

TEST_F(TagImport, CancelStopsTheImportAndKeepsWhatWasStored) {
    ASSERT_EQ(Import(kMixedRack), 0);
    app.Prompt().m_answers = {IoUiHooks::unitExistsCancel};
    // MIXSER is the one unit already stored, so the prompt comes up at the third record. The
    // user's cancel is no rejection, and the result stays 0.
    EXPECT_EQ(Import(kT8Rack + Din("T8_IN", 0x5000000E, "0x0", "0") + "\n" + kMixedRack + kAnalogBrain), 0);
    EXPECT_EQ(app.Messages().Texts(), std::vector<std::string>{"The Import operation will be aborted."});
    EXPECT_TRUE(Digital("T8_IN")) << "stored before the cancel";
    // The unit's channel slot holds the point's id, so what was stored before the cancel fits
    // together on both sides.
    EXPECT_EQ(Unit("T8RACK")->GetChannelSlot(0)->m_nId, Digital("T8_IN")->GetId());
    EXPECT_FALSE(Unit("BRAIN")) << "nothing after the cancel";
}

TEST_F(TagImport, AfterTheUpdateTheFieldsFollowTheNameEvenWhenItsTextCameBefore) {
    // The name "ZB" also stands inside the unit type name before it.
    ASSERT_EQ(Import("IOUNIT,8192,ZB-D16F,ZB,first,1,2001,12,FALSE,0.500000,TRUE,0,\n"), 0);
    app.Prompt().m_answers = {IoUiHooks::unitExistsYes};
    // Looking for the first "ZB" in the line would end up inside "ZB-D16F" and read the
    // description from the wrong field.
    ASSERT_EQ(Import("IOUNIT,8192,ZB-D16F,ZB,second,2,2001,12,FALSE,0.500000,TRUE,0,\n"), 0);
    EXPECT_EQ(Unit("ZB")->GetDescription(), "second");
    EXPECT_EQ(Unit("ZB")->GetControllerPort(), 2);
}

TEST_F(TagImport, AUnitNameHeldByAnotherKindIsRefused) {
    ASSERT_EQ(Import(kMixedRack + Ain("AI_1", 1001, "4") + "\n"), 0);
    // Unit names and point names share one space: the analog point AI_1 blocks a unit of that
    // name.
    EXPECT_EQ(Import("IOUNIT2,ZB-T8,AI_1, ,8,2001,h,FALSE,0.5,TRUE,0\n"), kTagImportRejected);
    EXPECT_NE(ShownReport().find("  AI_1 - This I/O unit name is already used"), std::string::npos);
    EXPECT_FALSE(Unit("AI_1"));
}

TEST_F(TagImport, AModuleRecordSetsTheSlotInsideTheModuleTableOnly) {
    EXPECT_EQ(Import(kMixedRack + "MODULE,5,0x40000000,1201\nMODULE,2,0x2,1101\n"), 0);
    const auto unit = Unit("MIXSER");
    // The record has a single mask number, yet the two land in different words: 0x40000000 in the
    // first, the 0x2 of the other record in the second.
    EXPECT_EQ(unit->GetModuleSlot(5)->m_Mask, W0(0x40000000));
    EXPECT_EQ(unit->GetModuleSlot(5)->m_nId, 1201);
    EXPECT_EQ(unit->GetModuleSlot(2)->m_Mask, W1(0x2));
    // The unit of the import before does not stay current, so the record finds no unit and is
    // passed over.
    EXPECT_EQ(Import("MODULE,1,0x1,3\n"), 0) << "no current unit: ignored";
    app.Prompt().m_answers = {IoUiHooks::unitExistsYes};
    EXPECT_EQ(Import(kMixedRack + "MODULE,16,0x1,3\n"), kTagImportRejected) << "16 modules: 0 to 15";
    EXPECT_NE(ShownReport().find("  16 - Syntax of tag is incorrect"), std::string::npos);
}

TEST_F(TagImport, AUnitWithoutModulesRefusesPointsInsteadOfDividingByZero) {
    // A stored module-based unit whose module table was lost: no channels per module.
    auto broken = io_test::MakeUnit(io_test::W2(0x20), 256, 0, 1, "EMPTY");
    app.Store(*broken);
    app.Prompt().m_answers = {IoUiHooks::unitExistsYes};
    EXPECT_EQ(
        Import("IOUNIT,32,RACK16,EMPTY, ,8,2001,h,FALSE,0.5,TRUE,0\n" + Din("DI_1", 9001, "0x0", "0") + "\n"),
        kTagImportRejected);
    EXPECT_NE(ShownReport().find("  0 - Syntax of tag is incorrect"), std::string::npos);
    EXPECT_FALSE(Digital("DI_1"));
}

// ---- Point and serial channel records: every check's line and effect ----

namespace {

// With rejects, the finding is followed by the syntax line and the result carries the rejection.
// With ends, the record is dropped after its own finding and the result stays 0, even though it
// was the last line.
enum class Effect { rejects, ends };

// The number at the head of a finding is not always the channel in the record. It can be the
// module (channel 100 gives 25 and 9 gives 2, at four per module), the place within the module
// (channel 6 gives 2), or the channel worked out from module and place (module 99, place 0 gives
// 396).
struct PointRow {
    const char* what;
    std::string lines;        // the last line is the one reported
    std::vector<int> answers; // of the overwrite prompt
    std::string report;       // what follows "TAG: <last line>\r\n  "
    Effect effect;
    const char* notStored; // an item name the record must not have stored, or null
};

// These rows are put together at start-up from the record strings and helpers above, which must
// therefore stay ahead of this table in the file. The lines before the last one prepare the
// ground. A second record of the same unit there opens the update path and needs its answer.
const PointRow kPointRows[] = {
    {"AIN type missing",
     kMixedRack + Ain("P", 9999, "0"),
     {},
     "9999 - Analog input point type does not exist",
     Effect::rejects,
     "P"},
    {"AOUT type missing",
     kMixedRack + Ain("P", 9999, "0", "AOUT"),
     {},
     "9999 - Analog output point type does not exist",
     Effect::rejects,
     "P"},
    {"AIN type of another unit kind",
     kMixedRack + Ain("P", 30, "0"),
     {},
     "30 - Wrong analog input point type for this I/O unit",
     Effect::rejects,
     "P"},
    {"DOUT type missing",
     kMixedRack + Dout("P", 9999, "0x0", "0"),
     {},
     "9999 - Digital output point type does not exist",
     Effect::rejects,
     "P"},
    {"DIN type missing",
     kMixedRack + Din("P", 9999, "0x0", "0"),
     {},
     "9999 - Digital input point type does not exist",
     Effect::ends,
     "P"},
    {"DIN type of another unit kind",
     kMixedRack + Din("P", 605, "0x2", "0"),
     {},
     "605 - Wrong digital input point type for this I/O unit",
     Effect::ends,
     "P"},
    {"DOUT feature of another point type",
     kMixedRack + Dout("P", 1251, "0x1", "0"),
     {},
     "0x1 - Wrong digital feature for this point type",
     Effect::rejects,
     "P"},
    {"DIN feature the unit lacks",
     kT8Rack + Din("P", 0x5000000E, "0x1000", "0"),
     {},
     "0x1000 - Wrong digital feature for this type of I/O unit",
     Effect::ends,
     "P"},
    {"AIN improper name",
     kMixedRack + Ain("1P", 1001, "4"),
     {},
     "1P - This point name is improperly formatted",
     Effect::rejects,
     nullptr},
    {"DIN improper name",
     kMixedRack + Din("P-1", 1201, "0x0", "0"),
     {},
     "P-1 - This point name is improperly formatted",
     Effect::rejects,
     nullptr},
    {"AIN name in use",
     kMixedRack + Din("TAKEN", 1201, "0x0", "0") + "\n" + Ain("taken", 1001, "4"),
     {},
     "taken - This point name is already used",
     Effect::rejects,
     nullptr},
    {"AIN name of a digital point on update",
     kMixedRack + Din("TAKEN", 1201, "0x0", "0") + "\n" + kMixedRack + Ain("TAKEN", 1001, "4"),
     {IoUiHooks::unitExistsYes},
     "TAKEN - This point name is already used by a digital point",
     Effect::rejects,
     nullptr},
    {"DOUT name of an analog point on update",
     kMixedRack + Ain("TAKEN", 1001, "4") + "\n" + kMixedRack + Dout("TAKEN", 1251, "0x0", "8"),
     {IoUiHooks::unitExistsYes},
     "TAKEN - This point name is already used by a analog point",
     Effect::rejects,
     nullptr},
    {"DOUT watchdog on a simple board",
     kSimpleBoard + Dout("P", 9001, "0x0", "0", "TRUE"),
     {},
     "TRUE - Watchdog is not supported on dumb/simple boards",
     Effect::rejects,
     "P"},
    {"AIN channel past the unit",
     kAnalogBrain + Ain("P", 1, "100"),
     {},
     "25 - The channel number is out of range",
     Effect::rejects,
     "P"},
    {"DOUT channel past the unit",
     kMixedRack + Dout("P", 1251, "0x0", "255"),
     {},
     "255 - The channel number is out of range",
     Effect::ends,
     "P"},
    {"DIN four-per-module channel 260",
     kMixedRack + Din("P", 1201, "0x0", "260"),
     {},
     "260 - The channel number is out of range",
     Effect::rejects,
     "P"},
    {"AOUT on a module without outputs",
     kRemoteInputs + Ain("P", 0x60000001, "0", "AOUT"),
     {},
     "0 - Analog output not allowed on this module",
     Effect::rejects,
     "P"},
    {"DOUT on a module without outputs",
     kRemoteInputs + Dout("P", 0x90000012, "0x0", "0"),
     {},
     "0 - Digital output not allowed on this module",
     Effect::ends,
     "P"},
    {"DIN of a class-1 module where none may sit",
     kDigitalBrain + Din("P", 2, "0x0", "20"),
     {},
     "5 - Digital point not allowed on this module",
     Effect::ends,
     "P"},
    {"AIN on a channel in use",
     kMixedRack + Ain("FIRST", 1001, "4") + "\n" + Ain("P", 1001, "4"),
     {},
     "4 - A point is already configured at this channel",
     Effect::rejects,
     "P"},
    {"DIN on a channel in use",
     kMixedRack + Din("FIRST", 1201, "0x0", "0") + "\n" + Din("P", 1201, "0x0", "0"),
     {},
     "0 - A point is already configured at this channel",
     Effect::ends,
     "P"},
    {"DIN on a channel in use of an updated unit",
     kMixedRack + Din("FIRST", 1201, "0x0", "0") + "\n" + kMixedRack + Din("P", 1201, "0x0", "0"),
     {IoUiHooks::unitExistsYes},
     "0 - A point is already configured at this channel",
     Effect::ends,
     "P"},
    {"AIN beside a digital point",
     kMixedRack + Din("FIRST", 1201, "0x0", "0") + "\n" + Ain("P", 1001, "1"),
     {},
     "0 - Analog and digital points not allowed on the same module",
     Effect::ends,
     "P"},
    {"DIN beside an analog point",
     kMixedRack + Ain("FIRST", 1001, "0") + "\n" + Din("P", 1201, "0x0", "1"),
     {},
     "0 - Analog and digital points not allowed on the same module",
     Effect::ends,
     "P"},
    {"AIN of another module type",
     kMixedRack + Ain("FIRST", 1001, "4") + "\n" + Ain("P", 1030, "5"),
     {},
     "1 - Points of different types cannot be configured on the same module",
     Effect::ends,
     "P"},
    {"DOUT beside an input of its definition",
     kMixedRack + Din("FIRST", 9001, "0x0", "8") + "\n" + Dout("P", 9001, "0x0", "9"),
     {},
     "2 - Points of different types cannot be configured on the same module",
     Effect::ends,
     "P"},
    {"DOUT of another definition",
     kMixedRack + Dout("FIRST", 1251, "0x0", "8") + "\n" + Dout("P", 9001, "0x0", "9"),
     {},
     "2 - Points of different types cannot be configured on the same module",
     Effect::ends,
     "P"},
    {"AIN of one channel past it",
     kMixedRack + Ain("P", 9002, "6"),
     {},
     "2 - Point is in the wrong position on this module",
     Effect::rejects,
     "P"},
    {"DOUT of one channel past it",
     kMixedRack + Dout("P", 9001, "0x0", "6"),
     {},
     "2 - Point is in the wrong position on this module",
     Effect::ends,
     "P"},
    {"quadrature input on an odd channel",
     kDigitalRack + Din("P", 605, "0x2", "5"),
     {},
     "5 - Quadrature Point in wrong position on this module",
     Effect::ends,
     "P"},
    {"AIN update on another channel",
     kMixedRack + Ain("MOVED", 1001, "4") + "\n" + kMixedRack + Ain("MOVED", 1001, "8"),
     {IoUiHooks::unitExistsYes},
     "8 - Warning! The point being imported is not at the same channel number as the existing point",
     Effect::ends,
     nullptr},
    {"serial type missing",
     kMixedRack + Serial("P", "0x00000063", 7, 0),
     {},
     "0x00000063 - Serial Module channel type does not exist",
     Effect::ends,
     "P"},
    {"serial type of another unit kind",
     kDigitalRack + Serial("P", "0x00000001", 3, 0),
     {},
     "0x00000001 - Wrong serial channel type for this I/O unit",
     Effect::ends,
     "P"},
    {"serial name in use",
     kMixedRack + Din("TAKEN", 1201, "0x0", "0") + "\n" + Serial("TAKEN", "0x1", 7, 0),
     {},
     "TAKEN - This channel name is already used",
     Effect::rejects,
     nullptr},
    {"serial improper name",
     kMixedRack + Serial("S 1", "0x1", 7, 0),
     {},
     "S 1 - This channel name is improperly formatted",
     Effect::rejects,
     nullptr},
    {"serial channel past the unit",
     kMixedRack + Serial("P", "0x1", 99, 0),
     {},
     "396 - The channel number is out of range",
     Effect::rejects,
     "P"},
    {"serial channel in use",
     kMixedRack + Din("FIRST", 1201, "0x0", "0") + "\n" + Serial("P", "0x1", 0, 0),
     {},
     "0 - A point is already configured at this channel",
     Effect::rejects,
     "P"},
    {"serial update on another channel",
     kMixedRack + Serial("SER", "0x1", 7, 1) + "\n" + kMixedRack + Serial("SER", "0x1", 7, 0),
     {IoUiHooks::unitExistsYes},
     "28 - Warning! The channel being imported is not at the same channel number as the existing channel",
     Effect::ends,
     nullptr},
};

class TagImportPoints : public TagImport, public ::testing::WithParamInterface<PointRow> {};

} // namespace

TEST_P(TagImportPoints, RecordIsCheckedAndReported) {
    const PointRow& row = GetParam();
    app.Prompt().m_answers.assign(row.answers.begin(), row.answers.end());
    const std::string lines = row.lines + "\n";
    // The search starts before the closing line feed and so finds the one that ends the line
    // before. If there is only one line, npos + 1 wraps to 0 and the whole text is taken.
    const std::string last = lines.substr(lines.rfind('\n', lines.size() - 2) + 1);
    EXPECT_EQ(Import(lines), row.effect == Effect::rejects ? kTagImportRejected : 0);
    const std::string report = ShownReport();
    const std::string line = "\r\nTAG: " + last + "\r\n  " + row.report;
    const size_t at = report.find(line);
    ASSERT_NE(at, std::string::npos) << report;
    const std::string after = report.substr(at + line.size());
    if (row.effect == Effect::rejects) {
        // Position 0 means that the second entry for the same record follows at once, with nothing
        // in between.
        EXPECT_EQ(after.find("\r\n\r\nTAG: " + last + "\r\n  "), 0u) << "the syntax line follows: " << report;
    } else {
        EXPECT_EQ(after, "") << "the record ends with its line only";
    }
    if (row.notStored) {
        // The name is looked up without a kind, so the test also fails if the record was stored as
        // another kind of item.
        EXPECT_FALSE(app.GetDataDude().FindNameInScope(row.notStored, NxScopeStrategy, -1));
    }
}

INSTANTIATE_TEST_SUITE_P(Checks, TagImportPoints, ::testing::ValuesIn(kPointRows), NxTestRowName());

TEST_F(TagImport, TheFourPerModuleChannelAndTheModuleFieldsPlaceAPoint) {
    // 16 channels per module: 9 is module 2, channel 1, that is channel 33.
    ASSERT_EQ(Import(Rack16(1) + Din("BY_NUMBER", 1210, "0x0", "9") + "\n" + Rack16(2) +
                     Din("BY_MODULE", 1210, "0x0", "0") + ",2,1\n" + Rack16(3) +
                     Din("CARRIED", 1210, "0x0", "-1") + "\n"),
              0)
        << ShownReport();
    EXPECT_EQ(Digital("BY_NUMBER")->GetChannel(), 33);
    // The channel field of this record says 0, but the module fields 2 and 1 appended to it win: 2
    // * 16 + 1 = 33.
    EXPECT_EQ(Digital("BY_MODULE")->GetChannel(), 33);
    EXPECT_EQ(Digital("CARRIED")->GetChannel(), 33) << "-1 takes the channel of the record before";
    EXPECT_EQ(Unit("R16_3")->GetChannelSlot(33)->m_nId, Digital("CARRIED")->GetId());
    // The first point record of an import with -1 lands on channel 0.
    ASSERT_EQ(Import(Rack16(4) + Din("FIRST", 1210, "0x0", "-1") + "\n"), 0);
    // The carried channel does not outlive its import: the one before ended on 33, and this one
    // starts from 0 again.
    EXPECT_EQ(Digital("FIRST")->GetChannel(), 0);
}

TEST_F(TagImport, AQuadratureInputOnAnEvenChannelIsStored) {
    ASSERT_EQ(Import(kDigitalRack + Din("QUAD", 605, "0x2", "4") + "\n"), 0) << ShownReport();
    const auto point = Digital("QUAD");
    // The feature 0x2 from the record is joined to the digital input mask 0x40000000.
    EXPECT_EQ(point->GetTypeMask(), W0(0x40000002));
    EXPECT_EQ(Unit("DRACK")->GetChannelSlot(4)->m_nId, point->GetId());
    // Channel 4 of a rack with four channels per module lies on module 1.
    EXPECT_EQ(Unit("DRACK")->GetModuleSlot(1)->m_nId, 605) << "the module takes the definition code";
}

TEST_F(TagImport, OutputSettingsLeftOutAreThoseOfTheOutputBefore) {
    ASSERT_EQ(Import(kMixedRack + Dout("FIRST", 1251, "0x0", "8") + ",2,0,FALSE\n" +
                     Dout("SET", 1251, "0x0", "9") + ",2,1,FALSE,1.5,2.5,3.5,4,TRUE,FALSE,0x000004E3\n" +
                     Dout("AFTER", 1251, "0x0", "10") + "\n"),
              0)
        << ShownReport();
    const auto first = Digital("FIRST");
    // No output came before this one, so these are the values an import starts with. They are zero
    // except for Param2, which starts at 50.
    EXPECT_EQ(first->GetPeriod(), 0.0f);
    EXPECT_EQ(first->GetParam2(), 50.0f);
    EXPECT_EQ(first->GetParam3(), 0.0f);
    EXPECT_EQ(first->GetParam4(), 0);
    EXPECT_EQ(first->GetParam5(), 0);
    EXPECT_EQ(first->IsQualityIndicatorEnabled(), 1);
    EXPECT_EQ(first->IsWatchdogEnabled(), 0);
    EXPECT_EQ(first->GetDefaultState(), 2);
    EXPECT_EQ(Digital("SET")->IsQualityIndicatorEnabled(), 0);
    const auto after = Digital("AFTER");
    // AFTER has none of the optional fields and takes over what SET gave. The order of the output
    // records in a file thus decides what is stored, and sorting them could change the values.
    EXPECT_EQ(after->GetPeriod(), 1.5f);
    EXPECT_EQ(after->GetParam2(), 2.5f);
    EXPECT_EQ(after->GetParam3(), 3.5f);
    EXPECT_EQ(after->GetParam4(), 4);
    EXPECT_EQ(after->GetParam5(), 1);
}

TEST_F(TagImport, AnAnalogRecordOfNineteenFieldsTakesTheDefaults) {
    ASSERT_EQ(Import(kMixedRack + Ain("SHORT", 1001, "4") + "\n"), 0) << ShownReport();
    const auto point = Analog("SHORT");
    // The gain starts at 1 and the offset at 0, so a short record leaves a reading as it is.
    EXPECT_EQ(point->GetGain(), 1.0f);
    EXPECT_EQ(point->GetOffset(), 0.0f);
    EXPECT_EQ(point->UsesOffsetGain(), 0);
    EXPECT_EQ(point->IsQualityIndicatorEnabled(), 1);
    EXPECT_EQ(point->UsesMovingAverage(), 0);
    EXPECT_EQ(point->GetCoefficient(3), 0.0f);
    EXPECT_EQ(point->GetUnits(), "V");
    EXPECT_EQ(point->GetFullScaleValue(), 10.0f);
    // Storing the point also fills the slot of its module: channel 4 / 4 is module 1.
    EXPECT_EQ(Unit("MIXSER")->GetModuleSlot(1)->m_nId, 1001);
}

TEST_F(TagImport, AnAnalogInputCodeIsNormalised) {
    ASSERT_EQ(Import(kT8Rack + Ain("OLD_CODE", 3000, "0") + "\n"), 0) << ShownReport();
    // The point is stored under another code than the 3000 in the record, so a stored definition
    // id cannot be compared directly with the number in a file.
    EXPECT_EQ(Analog("OLD_CODE")->GetDefinitionId(), 0x60000014);
}

TEST_F(TagImport, AnUpdatedPointKeepsItsPlaceAndTakesTheValues) {
    ASSERT_EQ(Import(kMixedRack + Din("RUN", 1201, "0x0", "0") + "\n"), 0);
    const int id = Digital("RUN")->GetId();
    app.Prompt().m_answers = {IoUiHooks::unitExistsYes};
    // A name in use is accepted here because the unit itself is being updated; under a new unit it
    // would be refused. The channel must be the stored one, 0, as a different one ends the record
    // with a warning.
    ASSERT_EQ(Import(kMixedRack + "DIN,1201,0x0,type,RUN,changed,0,3,FALSE\n"), 0) << ShownReport();
    const auto point = Digital("RUN");
    EXPECT_EQ(point->GetId(), id);
    EXPECT_EQ(point->GetDescription(), "changed");
    EXPECT_EQ(point->GetDefaultState(), 3);
    EXPECT_EQ(point->IsEnabled(), 0);
    EXPECT_EQ(Unit("MIXSER")->GetChannelSlot(0)->m_nId, id);
}

// ---- PID loop records ----

namespace {

// The input, setpoint and output arguments each carry two fields, a source word and a name or
// value, as in "IO,PV". For "HOST, " the blank keeps the second field from vanishing in the run of
// commas. Unlike the point helpers, this one adds the line feed itself.
std::string PidLoop(const std::string& name, const std::string& mode, const std::string& input,
                    const std::string& setpoint, const std::string& output, const std::string& algorithm) {
    return "PIDLOOP,3," + name + ",desc,TRUE," + mode + ",0x5,0.250000,0,100," + input + "," + setpoint +
           ",0,10,0.1,1,0,0," + output + ",2,0.5,0.25," + algorithm + ",1,0,ON_DOWNLOAD\n";
}

// The channels 4, 12, 0 and 8 put the four points on modules 1, 3, 0 and 2, since analog and
// digital points may not share a module. The set holds an input and an output of either kind for
// the loops to refer to.
const std::string kLoopPoints = kMixedRack + Ain("PV", 1001, "4") + "\n" + Ain("CV", 1101, "12", "AOUT") +
                                "\n" + Din("DI_1", 1201, "0x0", "0") + "\n" + Dout("DO_1", 1251, "0x0", "8") +
                                "\n";

} // namespace

TEST_F(TagImport, ANewLoopTakesTheRecordAndOneReferenceOfItsUnit) {
    ASSERT_EQ(Import(kLoopPoints), 0);
    // Only the difference matters below, so the test does not depend on how many references a new
    // unit starts with.
    const int references = Unit("MIXSER")->GetRefCount();
    ASSERT_EQ(Import(PidLoop("L1", "manual", "IO,PV", "host,12.5", "IO,CV", "VELOCITY")), 0)
        << "no current unit in a new import: ignored";
    EXPECT_FALSE(Loop("L1"));
    app.Prompt().m_answers = {IoUiHooks::unitExistsYesToAll};
    ASSERT_EQ(Import(kMixedRack + PidLoop("L1", "manual", "IO,PV", "host,12.5", "IO,CV", "VELOCITY")), 0)
        << ShownReport();
    const auto loop = Loop("L1");
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->GetTypeMask(), NxTagFile::NewerPidLoops());
    EXPECT_EQ(loop->GetUnitId(), Unit("MIXSER")->GetId());
    EXPECT_EQ(loop->GetPIDIndex(), 3);
    EXPECT_EQ(loop->m_Mode, 1);
    EXPECT_EQ(loop->m_nAlgorithm, 1) << "VELOCITY is VELOCITY_TYPEB";
    EXPECT_EQ(loop->m_dwOptionMask, 0x5u);
    EXPECT_EQ(loop->GetInputSource(), PidSourceKind::Point);
    EXPECT_EQ(loop->GetInputId(), Analog("PV")->GetId());
    // The source word was written "host" in the record: unlike the record keywords, it is read in
    // lower case too.
    EXPECT_EQ(loop->GetSetpointSource(), PidSourceKind::Host);
    EXPECT_EQ(loop->GetSetpointHostValue(), 12.5f);
    EXPECT_EQ(loop->GetOutputPointId(), Analog("CV")->GetId());
    EXPECT_EQ(loop->GetWhenInitialized(), 0);
    EXPECT_EQ(Unit("MIXSER")->GetRefCount(), references + 1);
    // Updating it takes no further reference.
    app.Prompt().m_answers = {IoUiHooks::unitExistsYesToAll};
    // The same loop with other values: the mode goes back to automatic, the setpoint comes from a
    // point and the output goes to the host.
    ASSERT_EQ(Import(kMixedRack + PidLoop("L1", "AUTO", "IO,PV", "IO,PV", "HOST, ", "ISA")), 0);
    EXPECT_EQ(Unit("MIXSER")->GetRefCount(), references + 1);
    EXPECT_EQ(Loop("L1")->m_Mode, 0);
    EXPECT_EQ(Loop("L1")->GetOutputDestination(), PidOutputKind::Host);
}

TEST_F(TagImport, TheModeWordIsAutoOnlyForAuto) {
    const std::pair<const char*, int> rows[] = {
        {"AUTO", 0}, {"auto", 0}, {"manual", 1}, {"MANUAL", 1}, {"HAND", 1}};
    // All loops belong to one unit, and that unit is new, so a name used twice would be refused;
    // the running number keeps the names apart.
    std::string text = kLoopPoints;
    int n = 0;
    for (const auto& [word, mode] : rows)
        text += PidLoop("MODE_" + std::to_string(n++), word, "IO,PV", "IO,PV", "IO,CV", "NONE");
    ASSERT_EQ(Import(text), 0) << ShownReport();
    // Starts over so that each row finds the loop made from it in the first pass.
    n = 0;
    for (const auto& [word, mode] : rows)
        EXPECT_EQ(Loop(("MODE_" + std::to_string(n++)).c_str())->m_Mode, mode) << word;
}

TEST_F(TagImport, SourceWordsAreCheckedByFamily) {
    EXPECT_EQ(Import(kLoopPoints + PidLoop("L1", "AUTO", "XX,PV", "IO,PV", "IO,CV", "NONE")),
              kTagImportRejected);
    EXPECT_NE(ShownReport().find("  XX - The Input Data Source needs to be IO, HOST or PID.\r\n\r\nTAG: "),
              std::string::npos);
    // PID is a valid input source in the newer record but not in this older one, and the message
    // leaves it out accordingly.
    EXPECT_EQ(Import(kAnalogBrain +
                     "PIDVINTRA,0,OLD, ,TRUE,AUTO,100,0,0,100,PID,X,0,0,100,HOST,5,1,0,10,OUT,1,0,0,0,0\n"),
              kTagImportRejected);
    EXPECT_NE(ShownReport().find("  PID - The Input Data Source needs to be IO, or HOST."),
              std::string::npos);
    // The first import stored MIXSER and its points although its last record was rejected, so the
    // same text now meets an existing unit.
    app.Prompt().m_answers = {IoUiHooks::unitExistsYesToAll};
    EXPECT_EQ(Import(kLoopPoints + PidLoop("L2", "AUTO", "IO,PV", "IO,PV", "PID,CV", "NONE")),
              kTagImportRejected);
    EXPECT_NE(ShownReport().find("  PID - The Output Data Destination needs to be IO or HOST."),
              std::string::npos);
    EXPECT_FALSE(Loop("L1"));
    EXPECT_FALSE(Loop("L2"));
}

TEST_F(TagImport, AnOlderLoopNeedsAllItsFields) {
    const std::string full =
        "PIDVINTRA,1,OLD, ,TRUE,AUTO,250,0,0,100,HOST,5,0,0,90,HOST,12.5,0.5,0,10,OUT,1.25,0.125,0,3,5";
    // Cutting at the last comma leaves 25 of the 26 fields, and one missing field is enough to
    // refuse the record.
    EXPECT_EQ(Import(kAnalogBrain + full.substr(0, full.rfind(',')) + "\n"), kTagImportRejected);
    EXPECT_FALSE(Loop("OLD"));
    // BRAIN is stored since the first import, so a second unit with its own host name is used,
    // which avoids both the prompt and the host name warning. The older record names its output by
    // the bare point name OUT, with no IO before it.
    EXPECT_EQ(Import("IOUNIT,33554432,ZB-A16E,BRAIN2, ,8,2001,b2,TRUE,1.5,TRUE,1,\n" +
                     Ain("OUT", 101, "0", "AOUT") + "\n" + full + "\n"),
              0)
        << ShownReport();
    const auto loop = Loop("OLD");
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->GetTypeMask(), NxTagFile::OlderPidLoops());
    EXPECT_EQ(loop->m_dwScanRate, 250u);
    EXPECT_EQ(loop->m_fSetpointUpperLimit, 90.0f);
    EXPECT_EQ(loop->GetSetpointHostValue(), 12.5f);
    EXPECT_EQ(loop->m_wBitsToChangeOnModeSwitchToManual, 5);
    EXPECT_EQ(loop->GetOutputPointId(), Analog("OUT")->GetId());
    EXPECT_EQ(loop->GetWhenInitialized(), 1) << "the record has no word: the loop keeps its own";
}

TEST_F(TagImport, ASourceDefinedLaterWarnsAndASecondImportResolvesIt) {
    const std::string text = kLoopPoints +
                             PidLoop("CASCADE", "AUTO", "PID,INNER", "IO,PV", "IO,DI_1", "ISA") +
                             PidLoop("INNER", "AUTO", "IO,PV", "IO,PV", "IO,DO_1", "ISA");
    // Two sources cannot be found here: INNER comes later in the file, and DI_1 is an input and
    // cannot serve as an output. Without an error text even the warning bit is missing from the
    // result, so the caller learns nothing of them.
    ASSERT_EQ(Import(text), 0);
    EXPECT_TRUE(app.Reports().empty()) << "warnings alone close the report unseen";
    // The kind of source is stored although the loop it names was not found.
    EXPECT_EQ(Loop("CASCADE")->GetInputSource(), PidSourceKind::PidLoop);
    EXPECT_EQ(Loop("INNER")->GetOutputPointId(), Digital("DO_1")->GetId())
        << "a digital output as the output";
    // The mask is that of a digital output, which tells the point apart from an analog one with
    // the same id.
    EXPECT_EQ(Loop("INNER")->GetOutputTypeMask(), W0(0x10000000));

    NxLumenString errors;
    app.Prompt().m_answers = {IoUiHooks::unitExistsYesToAll};
    EXPECT_EQ(Import(text, &errors), kTagImportPidWarnings);
    // The whole text is compared, which proves that a single warning is left. INNER is in the
    // database by now and is found; DI_1 stays an input however often the file is imported.
    EXPECT_EQ(errors, "Tag Database Import Errors\r\n"
                      "\r\nTAG: " +
                          PidLoop("CASCADE", "AUTO", "PID,INNER", "IO,PV", "IO,DI_1", "ISA") +
                          "\r\n  Warning, unable to find point DI_1 for PID Loop Output Destination");
    EXPECT_EQ(Loop("CASCADE")->GetInputId(), Loop("INNER")->GetId()) << "resolved by the second import";
}

TEST_F(TagImport, LoopNamesAreCheckedLikePointNames) {
    EXPECT_EQ(Import(kLoopPoints + PidLoop("2L", "AUTO", "IO,PV", "IO,PV", "IO,CV", "NONE")),
              kTagImportRejected);
    EXPECT_NE(ShownReport().find("  2L - This PID Loop name is improperly formatted"), std::string::npos);
    // PV is an analog point stored by the import before: loops and points share one space of
    // names, even across units.
    EXPECT_EQ(Import(kT8Rack + PidLoop("PV", "AUTO", "IO,PV", "IO,PV", "IO,CV", "NONE")), kTagImportRejected);
    EXPECT_NE(ShownReport().find("  PV - This PID Loop name is already used"), std::string::npos);
    app.Prompt().m_answers = {IoUiHooks::unitExistsYes};
    ASSERT_EQ(Import(kT8Rack + PidLoop("L1", "AUTO", "HOST,1", "HOST,2", "HOST, ", "NONE")), 0);
    // The name differs from L1 in letter case only and is still taken as the same one.
    EXPECT_EQ(Import("IOUNIT2,ZB-T8,T8B, ,8,2001,t8b,FALSE,0.5,TRUE,0,\n" +
                     PidLoop("l1", "AUTO", "HOST,1", "HOST,2", "HOST, ", "NONE")),
              kTagImportRejected)
        << "a new unit does not update loops";
    EXPECT_NE(ShownReport().find("  l1 - This PID Loop name is already used"), std::string::npos);
}
