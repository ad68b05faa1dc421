// The reports that list the strategy's items: the database report, the bill of materials and
// the I/O point mappings, on the tag tests' I/O (five units on the shipped definitions, their
// points, serial channels and PID loops) with a variable or table of every other kind.

#include "ReportTestSupport.h"
#include "TagFixture.h"

#include "application/NxReportDialogs.h"
#include "fakes/ScriptedProgressService.h"
#include "io/NxDigitalPoint.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Table.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "tools/reports/NxBillOfMaterials.h"
#include "tools/reports/NxDatabaseReport.h"
#include "tools/reports/NxPointMappingsReport.h"
#include "tools/reports/NxReportFrame.h"

namespace {

using report_test::Masked;
using report_test::Reports;

// Runs the commands that list a strategy's items and checks the text of the report left open in
// the application. The fixture installs scripted dialogs, builds the tag strategy and adds
// fourteen variables and tables. A test then sets the dialogs' choices, calls a print function and
// reads the text back through OnlyReportText, which accepts exactly one open report, so a test
// that prints twice closes the first in between. Whole texts are held against golden files, with
// direct checks for titles, margins and progress. The last test needs no strategy: it formats
// single mapping lines from plain numbers.
NxVintraString Bytes(std::string_view text) {
    return NxVintraString(text.data(), static_cast<uint16_t>(text.size()));
}

// An up timer is the same class as a down timer and differs only in its type mask and type text,
// so both must be set here. A timer made without them stands for the down timer in AddVariables.
std::unique_ptr<NxTimerVariable> NewUpTimer() {
    auto timer = std::make_unique<NxTimerVariable>();
    timer->SetTypeMask(NxTypeMask(0, 0, 0, 0x2000, 0));
    timer->SetTypeText("Up Timer");
    return timer;
}

// The dialogs answer with the choices the test sets.
class ScriptedReportDialogs : public NxReportDialogs {
public:
    int ChooseDatabaseReport(int context, NxStrategyDatabaseChoices& choices) override {
        contexts.push_back(context);
        // The choices are handed over even when the answer is 0, so a cancelled dialog must be
        // told by the answer and not by the choices.
        choices = database;
        return answer;
    }
    int ChoosePointMappings(NxPointMappingsChoices& choices) override {
        choices = mappings;
        return answer;
    }
    NxStrategyDatabaseChoices database;
    // Left at its defaults this asks for the formatted style; the comma-separated tests have to
    // switch that off themselves.
    NxPointMappingsChoices mappings;
    // 1 accepts the dialog and 0 cancels it.
    int answer = 1;
    std::vector<int> contexts;
};

// Turns on the eleven choices listed; a choice added to the struct stays off in these tests until
// it is added to the list too. The list holds pointers to members, so one loop can set fields that
// have no array behind them.
NxStrategyDatabaseChoices Everything() {
    NxStrategyDatabaseChoices all;
    using Choice = int NxStrategyDatabaseChoices::*;
    for (Choice choice : std::initializer_list<Choice>{
             &NxStrategyDatabaseChoices::numericVariables, &NxStrategyDatabaseChoices::stringVariables,
             &NxStrategyDatabaseChoices::communicationHandles, &NxStrategyDatabaseChoices::numericTables,
             &NxStrategyDatabaseChoices::stringTables, &NxStrategyDatabaseChoices::pointerVariables,
             &NxStrategyDatabaseChoices::pointerTables, &NxStrategyDatabaseChoices::ioUnitsAndPoints,
             &NxStrategyDatabaseChoices::pidLoops, &NxStrategyDatabaseChoices::eventReactions,
             &NxStrategyDatabaseChoices::descriptions})
        all.*choice = 1;
    return all;
}

class ItemReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        NxReportDialogs::Install(&dialogs);
        tag_test::TagFixture(app.GetDataDude(), app.Lists()).Build();
        // The star belongs to the document title alone: the report titles checked below begin with
        // "Tank - ", without it.
        app.Document().SetTitle("Tank *");
        AddVariables();
    }
    // The dialogs are a member of this fixture and die with it, so the installed pointer must be
    // taken back before that.
    void TearDown() override { NxReportDialogs::Install(nullptr); }

    template <class T>
    void Store(std::unique_ptr<T> item, const char* name, int id, const char* description = "") {
        // Name, id and description have to be on the item before it is added. The item itself is
        // destroyed when Store returns, so callers keep no pointer to it. A failed assertion here
        // leaves only Store, not the calling test, and prints the item's name.
        item->SetName(name);
        item->SetId(id);
        item->SetDescription(description);
        ASSERT_EQ(app.GetDataDude().AddItem(*item, nullptr, 0, NxScopeStrategy, -1, 0), 1) << name;
    }
    void AddVariables() {
        Store(std::make_unique<NxIntegerVariable>(7, true, 0, 1), "nCount", 1, "Parts counted");
        // The value lies below the 32-bit minimum of -2147483648, so a report that narrowed it
        // would print another number.
        Store(std::make_unique<NxInteger64Variable>(-9000000000LL, true, 1, 4), "nBig", 2);
        Store(std::make_unique<NxFloatVariable>(1.5f), "fFlow", 3);
        Store(std::make_unique<NxTimerVariable>(), "tDown", 4);
        Store(NewUpTimer(), "tUp", 5);
        // A description of one blank is a case apart from the empty one that most of these items
        // have.
        Store(std::make_unique<NxStringVariable>(Bytes("hello"), 10), "sText", 6, " ");
        auto handle = std::make_unique<NxStreamVariable>(true, 0, 1);
        handle->SetInitializeValue(Bytes("tcp:10.0.0.1:22500"));
        Store(std::move(handle), "chPort", 7);
        Store(std::make_unique<NxPointerVariable>(1, 0, -1, NxTypeMask(0, 0, 0, 0x80000008, 0)), "pCount", 8);
        auto table = std::make_unique<NxIntegerTable>();
        table->SetNumberOfElements(10);
        Store(std::move(table), "ntCounts", 9);
        Store(std::make_unique<NxInteger64Table>(), "ntBig", 10);
        Store(std::make_unique<NxFloatTable>(), "ftLevels", 11);
        auto timers = std::make_unique<NxIntegerTable>();
        // The mask alone turns this integer table into a timer table. It is here to be left out:
        // the database report must not name it.
        timers->SetTypeMask(NxTypeMask(0, 0, 0, 0x400, 0));
        Store(std::move(timers), "ttTimers", 12);
        Store(std::make_unique<NxStringTable>(), "stNames", 13);
        Store(std::make_unique<NxPointerTable>(-1, 0, -1, NxTypeMask(0, 0, 0, 0x80000010, 0)), "ptLevels",
              14);
    }
    // Uses EXPECT and an early return because a fatal assertion cannot stand in a function that
    // returns a value; without the return, reports[0] would be read from an empty list. The date
    // and time are masked so that the text can equal a golden file on any day.
    std::string OnlyReportText() {
        const auto reports = Reports(app);
        EXPECT_EQ(reports.size(), 1u);
        if (reports.size() != 1)
            return {};
        EXPECT_TRUE(reports[0]->IsShown());
        return Masked(reports[0]->GetText());
    }

    tag_test::TagTestApp app;
    // Needs the application to exist already, so it must stay declared after it. The application
    // takes the service over, and this reference is how the tests still reach its records.
    ScriptedProgressService& progress = app.SetProgressService(std::make_unique<ScriptedProgressService>());
    ScriptedReportDialogs dialogs;
};

TEST_F(ItemReportsTest, DatabaseReportListsEveryChosenKind) {
    dialogs.database = Everything();
    PrintDatabase(app.Document());
    // The dialog was asked once, with context 0.
    EXPECT_EQ(dialogs.contexts, std::vector<int>{0});
    const std::string text = OnlyReportText();
    report_test::ExpectGoldenText(text, "Database.txt");
    EXPECT_EQ(Reports(app)[0]->GetTitle(), "Tank - Database");
    EXPECT_EQ(Reports(app)[0]->GetPrintMargins(), (std::array<int, 4>{100, 75, 100, 75}));
    // Golden files can be rewritten from the current output, so the rules that matter are also
    // checked directly.
    EXPECT_EQ(text.find("ttTimers"), std::string::npos) << "a timer table has no row";
    EXPECT_NE(text.find("\tParts counted\r\n"), std::string::npos);
    // No event/reactions: two empty lines, no heading.
    EXPECT_EQ(text.find("EVENT/REACTIONS"), std::string::npos);
    ASSERT_EQ(progress.Records().size(), 1u);
    // Eleven choices are on but the range is ten, so one of them adds no step of its own. The
    // steps reach the range, which shows the run went to its end, and the last status names event
    // reactions even though the strategy has none to list.
    EXPECT_EQ(progress.Records()[0]->upper, 10);
    EXPECT_EQ(progress.Records()[0]->steps, 10);
    EXPECT_EQ(progress.Records()[0]->statusTexts.back(), "Processing Event Reactions");
}

TEST_F(ItemReportsTest, DatabaseReportWithEveryOptionOffHoldsTheHeaderAlone) {
    PrintDatabase(app.Document());
    const std::string text = OnlyReportText();
    // The tail is 80 underscores and three line ends of two characters, 80 + 6 = 86. Nothing may
    // follow the header's closing rule but those empty lines.
    EXPECT_EQ(text.substr(text.size() - 86), std::string(80, '_') + "\r\n\r\n\r\n");
    // With nothing chosen there are no steps to count, yet a progress record is still made.
    EXPECT_EQ(progress.Records()[0]->upper, 0);

    // Cancel in the dialog shows nothing; Cancel in the progress window closes the report.
    for (NxRichTextDocument* report : app.GetReportDocuments())
        app.CloseReportDocument(report);
    dialogs.answer = 0;
    PrintDatabase(app.Document());
    EXPECT_TRUE(app.GetReportDocuments().empty());
    dialogs.answer = 1;
    dialogs.database = Everything();
    // The cancel comes at the second pump, so the newest record stops at 2 steps of its ten and
    // the half-written report must be gone from the application.
    progress.CancelAfterPumps(2);
    PrintDatabase(app.Document());
    EXPECT_TRUE(app.GetReportDocuments().empty());
    EXPECT_EQ(progress.Records().back()->steps, 2);
}

TEST_F(ItemReportsTest, BillOfMaterialsCountsBrainsAndModules) {
    PrintBillOfMaterials(app.Document());
    const std::string text = OnlyReportText();
    report_test::ExpectGoldenText(text, "BillOfMaterials.txt");
    EXPECT_EQ(Reports(app)[0]->GetTitle(), "Tank - Bill of Materials");
    EXPECT_NE(text.find("Total Brains: "), std::string::npos);
}

TEST_F(ItemReportsTest, PointMappingsFormattedAndCommaSeparated) {
    PrintIoPointMappings(app.Document());
    report_test::ExpectGoldenText(OnlyReportText(), "PointMappings.txt");
    EXPECT_EQ(Reports(app)[0]->GetTitle(), "Tank - Point Mappings");
    // OnlyReportText fails on two open reports, so the formatted one goes before the
    // comma-separated one is printed.
    for (NxRichTextDocument* report : app.GetReportDocuments())
        app.CloseReportDocument(report);

    dialogs.mappings.formatted = 0;
    dialogs.mappings.commaSeparated = 1;
    PrintIoPointMappings(app.Document());
    report_test::ExpectGoldenText(OnlyReportText(), "PointMappings.csv.txt");
}

// Serial channels and digital points number their ids apart: the channels' slots (ids 1 and 2)
// name no digital point of those ids.
TEST_F(ItemReportsTest, PointMappingsNameNoPointAtASerialChannel) {
    // Ids 1 and 2 are already held by variables, and Store still expects the points to be
    // accepted: ids need to differ only within a kind.
    auto pump = std::make_unique<NxDigitalPoint>();
    pump->SetTypeMask(NxTypeMask(0x40000000, 0, 0, 0, 0));
    Store(std::move(pump), "diPump", 1);
    auto fan = std::make_unique<NxDigitalPoint>();
    fan->SetTypeMask(NxTypeMask(0x10000000, 0, 0, 0, 0));
    Store(std::move(fan), "doFan", 2);
    dialogs.mappings.formatted = 0;
    dialogs.mappings.commaSeparated = 1;
    PrintIoPointMappings(app.Document());
    // The same golden file as in the test without these two points, so adding them must not change
    // a single character.
    report_test::ExpectGoldenText(OnlyReportText(), "PointMappings.csv.txt");
}

} // namespace

namespace {

TEST(PointMappingLine, NumbersUnderEachMappingInBothStyles) {
    NxPointMappingsChoices formatted;
    NxPointMappingsChoices csv;
    csv.formatted = 0;
    csv.commaSeparated = 1;
    // Copied from the comma-separated choices after both flags are set, so only the second flag
    // needs clearing. The two odd combinations fix which style wins: formatted whenever it is on,
    // comma-separated otherwise.
    NxPointMappingsChoices neither = csv;
    neither.commaSeparated = 0;
    NxPointMappingsChoices both = formatted;
    both.commaSeparated = 1;
    // One letter and 50 dots make 51 characters, the width of the name column in the formatted
    // style.
    const std::string dots = "P" + std::string(50, '.');
    const std::string longName(60, 'L');
    struct Case {
        const char* what;
        NxLumenString name;
        int module;
        int channel;
        // A reference to one of the choices above, which must outlive the table.
        const NxPointMappingsChoices& choices;
        // The last four cells are the point's number when modules have 4, 8, 16 or 32 channels:
        // module times size plus channel. Module 6, channel 0 gives 24, 48, 96 and 192. Module 2,
        // channel 5 gives 21, 37 and 69, but channel 5 does not exist on a 4-channel module, so
        // that cell shows dashes, or one blank in the comma-separated style. Channel 9 of module 1
        // rules out the size 8 as well and leaves 16 + 9 = 25 and 32 + 9 = 41.
        std::string line;
    } cases[] = {
        {"channel 6 of a unit without modules", "P", 6, 0, formatted, dots + "   6   0  24   48   96  192"},
        {"channel 5 of module 2, 8 per module", "P", 2, 5, formatted, dots + "   2   5  --   21   37   69"},
        {"channel 9 of module 1", "P", 1, 9, formatted, dots + "   1   9  --  ---   25   41"},
        {"comma-separated", "P", 2, 5, csv, "P,2,5, ,21,37,69"},
        {"neither style: comma-separated cells", "P", 6, 0, neither, "P,6,0,24,48,96,192"},
        {"both styles: formatted cells", "P", 6, 0, both, dots + "   6   0  24   48   96  192"},
        {"a long name cut to 51", longName, 0, 0, formatted,
         std::string(51, 'L') + "   0   0   0    0    0    0"},
        {"a long name whole in CSV", longName, 0, 0, csv, longName + ",0,0,0,0,0,0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointMappingLine(c.name, c.module, c.channel, c.choices), c.line) << c.what;
}

} // namespace
