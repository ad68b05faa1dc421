/*
 * Runs the commands of a subroutine document and checks when they are enabled, what the options
 * and parameter dialogs change, and what the reports contain. The fixture adds a scope to the
 * database and puts a document on it. Commands reach the scripted dialogs through the
 * application's hooks; these answer from fields the test sets and log their calls, so answers must
 * be set before the command runs. The report factory notes each report it makes, which lets a test
 * read title, text and margins afterwards.
 */
#include "charts/CSubroutineDoc.h"
#include "charts/ChartsTestSupport.h"
#include "core/NxCommandIds.h"
#include "core/NxPlainTextReport.h"
#include "core/UiHooks.h"
#include "definitions/NxDefinitionLists.h"
#include "fakes/ScriptedFileDialogService.h"
#include "instructions/NxOperandSpecifier.h"
#include "instructions/NxSubOperandDescription.h"
#include "instructions/NxSubroutineInfo.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Variable.h"
#include "platform/strings/NxStrings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// The scope kind passed with a subroutine's id whenever the tests add or find something in the
// database.
constexpr int kSubroutine = 2;

// The subroutine dialogs answering from the test.
class SubroutineDialogs : public StrategyUiHooks {
public:
    std::vector<std::string> calls;
    // The defaults all answer as cancelled, so a test that sets nothing sees the command given up.
    int optionsAnswer = IDCANCEL;
    uint32_t legacyBits = 0;
    int parametersAnswer = 0;
    std::function<void(CSubroutineDoc&)> editParameters;
    int databaseAnswer = 0;
    NxDatabaseReportChoices databaseChoices;

    int RunSubroutineOptionsSheet(NxStrategyOptionsPages& pages, const NxLumenString&) override {
        // The flags are logged as they come in, before the answer is added. That is how a test can
        // tell what the document passed to the sheet.
        calls.push_back("options " + std::to_string(pages.featureFlags));
        // Bits are only added here, never taken away, and they are added even when the answer is a
        // cancel. The document has to ignore them in that case.
        pages.legacyFlags |= legacyBits;
        return optionsAnswer;
    }
    int ConfigureSubroutineParameters(CSubroutineDoc& subroutine) override {
        calls.push_back("parameters");
        // The edit runs only when the dialog is going to report a change, as the two belong
        // together.
        if (parametersAnswer && editParameters)
            editParameters(subroutine);
        return parametersAnswer;
    }
    int ChooseDatabaseReport(int mode, NxDatabaseReportChoices& choices) override {
        calls.push_back("database " + std::to_string(mode));
        // Choices are filled in whatever the answer is; the return value alone says whether they
        // count.
        choices = databaseChoices;
        return databaseAnswer;
    }
};

class SubroutineCommandsTest : public ::testing::Test {
protected:
    static constexpr int kId = -5;
    SubroutineCommandsTest() {
        dialogs = &app.GetUiHooks().SetStrategy(std::make_unique<SubroutineDialogs>());
        // The report goes to the caller, and only a plain pointer is kept here. The tests read
        // through it while the report is still alive.
        app.SetReportDocumentFactory([this] {
            auto report = std::make_unique<NxPlainTextReport>();
            reports.push_back(report.get());
            return report;
        });
        db().AddScope("Fill", kSubroutine, kId, nullptr);
        // The qualified name calls the base class version directly and so passes by any override
        // in CSubroutineDoc.
        doc.NxFlowchartDocument::OnNewDocument();
        // The file lies in the temporary folder, so the test that saves writes nowhere else.
        doc.SetPathName(QDir(m_dir.path()).filePath("Fill.isb").toStdString());
    }
    NxDataDude& db() { return app.GetDataDude(); }
    // Asks the document the way a menu does: it fills in the command's state, and the result is
    // read back.
    bool Enabled(uint32_t command) {
        NxCmdUI ui(command);
        doc.OnUpdateCommand(ui);
        return ui.m_bEnabled;
    }

    QTemporaryDir m_dir;
    ChartsApp app;
    SubroutineDialogs* dialogs = nullptr; // owned by the application's hooks
    std::vector<NxPlainTextReport*> reports;
    // Declared last and therefore destroyed first, while the application and the temporary folder
    // still exist.
    CSubroutineDoc doc{kId};
};

TEST_F(SubroutineCommandsTest, EnablingFollowsTheModeAndTheStepState) {
    struct Case {
        const char* name;
        int mode;
        uint32_t status;
        bool close;
        bool configure;
    };
    // Status 0x4 appears under all three modes with different results, so neither the mode nor the
    // status decides alone. Close is off only in mode 1 with 0x4 or 0x8. The three configuring
    // commands are off in each mode 1 case and on in modes 0 and 2.
    const Case cases[] = {
        {"Configure", 0, 0x4, true, true},
        {"Debug, stepping", 1, 0x4, false, false},
        {"Debug, breakpoints on", 1, 0x8, false, false},
        {"Debug, running", 1, 0x1, true, false},
        {"Online, code not downloaded: stays editable", 2, 0x4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.SetMode(c.mode);
        doc.SetChartStatus(c.status);
        EXPECT_EQ(Enabled(NxCommandId::kCloseSubroutine), c.close);
        for (uint32_t command : {NxCommandId::kSubroutineProperties, NxCommandId::kSubroutineOptions,
                                 NxCommandId::kConfigureParameters})
            EXPECT_EQ(Enabled(command), c.configure) << command;
    }
}

TEST_F(SubroutineCommandsTest, OptionsOnlyAddBitsAndAlwaysMarkModified) {
    doc.AddFeatureFlags(0x1);
    // Cleared after the flags are added, so that a set flag below can only come from the command.
    doc.SetModifiedFlag(0);
    doc.OnSubroutineOptions();
    EXPECT_FALSE(doc.IsModified()) << "cancelled";
    dialogs->optionsAnswer = IDOK;
    doc.OnSubroutineOptions();
    EXPECT_TRUE(doc.IsModified()) << "OK with nothing new enabled";
    EXPECT_EQ(doc.GetFeatureFlags(), 0x1u);
    // Flags 0x1 with the dialog's 0x8 added give 0x9.
    dialogs->legacyBits = 0x8;
    doc.OnSubroutineOptions();
    EXPECT_EQ(doc.GetFeatureFlags(), 0x9u);
    // The last sheet was still shown 1, the flags from before its own answer was added.
    EXPECT_EQ(dialogs->calls.back(), "options 1");
}

TEST_F(SubroutineCommandsTest, ChangedParametersOfAnIncludedSubroutineAreSavedOnYes) {
    ChartsStrategyDoc strategy;
    app.strategy = &strategy;
    auto entry = std::make_unique<NxSubroutineInfo>();
    // The entry carries the document's own path, which ties this subroutine to the strategy that
    // includes it.
    entry->SetFileName(doc.GetPathName());
    entry->SetName("Fill");
    strategy.GetIncludedSubroutines().Add(std::move(entry));
    // Stands for the call as the strategy knows it. Group 99 differs from the 12 set by the edit,
    // so it shows whether the definition was brought up to date.
    auto call = std::make_unique<NxActionDefinition>();
    call->SetName("Fill");
    call->SetGroup(99);
    app.GetDefinitionLists().m_Actions.Add(std::move(call));
    dialogs->parametersAnswer = 1;
    dialogs->editParameters = [](CSubroutineDoc& subroutine) {
        subroutine.SetInstructionGroup(12);
        subroutine.SetModifiedFlag(1);
    };

    // With No, the document holds the new group and needs compiling, but the definition list keeps
    // 99. The answer is queued first because the question comes up inside the command.
    app.messages->QueueAnswer(IDNO);
    doc.OnConfigureParameters();
    EXPECT_EQ(doc.GetNeedsToBeCompiled(), 1);
    EXPECT_EQ(app.messages->Last().text, NxStrings::Get(2810));
    EXPECT_EQ(app.GetDefinitionLists().m_Actions.FindByName("Fill")->GetGroup(), 99) << "No changes nothing";

    // The same edit again, now with Yes: the document is saved and the definition takes group 12.
    app.messages->QueueAnswer(IDYES);
    doc.OnConfigureParameters();
    EXPECT_FALSE(doc.IsModified()) << "saved";
    EXPECT_EQ(app.GetDefinitionLists().m_Actions.FindByName("Fill")->GetGroup(), 12);
}

TEST_F(SubroutineCommandsTest, RenumberingSwapsParameterReferences) {
    auto block = MakeBlock<NxActionBlock>(0, {0, 0, 96, 48});
    auto instruction = MakeInstruction<NxAction>(1);
    // Three ids named in the renumbering and a 4 that is not.
    for (int id : {-3, -2, -1, 4})
        instruction->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(NxTypeMask(), id, 0));
    block->GetInstructionList().AddTail(std::move(instruction));
    db().AddGraphic(*block, kSubroutine, kId);
    // The arrays are read in pairs: -3 becomes -2, -2 becomes -3, and -1 is paired with 0. Each
    // operand may be replaced only once; going through the pairs one after another would turn -3
    // into -2 and then back into -3.
    const int oldIds[] = {-3, -2, -1};
    const int newIds[] = {-2, -3, 0};
    doc.RemapParameterOperands(oldIds, newIds);
    // Read from the database again, because the renumbering works on the stored block and not on
    // the local one.
    NxDataDude::GraphicCopy stored;
    db().FindGraphicById(stored, 0, kSubroutine, kId);
    auto& operands = static_cast<NxActionBlock&>(*stored).GetInstructionList().GetAt(0)->GetOperandList();
    std::vector<int> ids;
    for (size_t i = 0; i < operands.GetCount(); ++i)
        ids.push_back(operands.GetAt(i)->GetOperandId());
    // The pair with 0 leaves its operand at -1, and 4 is untouched.
    EXPECT_EQ(ids, (std::vector<int>{-2, -3, -1, 4}));
}

TEST_F(SubroutineCommandsTest, InstructionAndCrossReferenceReportsAreTitledWithoutTheModifiedMark) {
    // Set on purpose, so that a mark for unsaved changes would turn up in the titles if it were
    // not left out.
    doc.SetModifiedFlag(1);
    doc.OnViewPrintInstructions();
    EXPECT_TRUE(reports.empty()) << "sort dialog cancelled";
    // Answers the sort dialog, which had cancelled the first attempt, so the first report made is
    // the one with instructions.
    app.hooks->sortAnswer = 1;
    doc.OnViewPrintInstructions();
    doc.OnViewPrintCrossReference();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]->GetTitle(), "Fill - Instructions");
    EXPECT_NE(reports[0]->GetText().find("Subroutine Block Instructions"), std::string::npos);
    EXPECT_NE(reports[0]->GetText().find("ACTIONS"), std::string::npos);
    EXPECT_EQ(reports[1]->GetTitle(), "Fill - Cross Reference");
    EXPECT_NE(reports[1]->GetText().find("Subroutine Cross References"), std::string::npos);
    EXPECT_EQ(reports[1]->GetPrintMargins(), (std::array<int, 4>{75, 75, -1, 75}));
    EXPECT_TRUE(reports[1]->IsShown());
}

TEST_F(SubroutineCommandsTest, DatabaseReportWritesOnlySectionsWithItems) {
    NxFloatVariable level;
    level.SetName("Level");
    level.SetId(0);
    NxInteger64Variable count;
    count.SetName("Count");
    count.SetId(1);
    // Kept out of the first scope; it is added below to a scope of its own, where its negative id
    // matters.
    NxFloatVariable hidden;
    hidden.SetName("Hidden");
    hidden.SetId(-2);
    db().AddItem(level, nullptr, 0, kSubroutine, kId, 0);
    db().AddItem(count, nullptr, 0, kSubroutine, kId, 0);
    dialogs->databaseAnswer = 1;
    // Both sections are asked for, but the scope holds numeric variables only. The missing string
    // section is thus due to the lack of items, not to the choice.
    dialogs->databaseChoices.numericVariables = 1;
    dialogs->databaseChoices.stringVariables = 1;
    doc.SetModifiedFlag(1);
    doc.OnViewPrintDatabase();
    ASSERT_EQ(reports.size(), 1u);
    const std::string& text = reports[0]->GetText();
    EXPECT_EQ(reports[0]->GetTitle(), "Fill - Database") << "the title without the modified mark";
    EXPECT_NE(text.find("Subroutine Database"), std::string::npos);
    // The heading fixes the column widths: a name takes 50 characters (4 letters and 46 blanks),
    // the type 8, the init column 5 and the value 10, with one blank between columns.
    const std::string head = std::string(38, ' ') + "NUMERIC VARIABLES\r\n\r\n" + "NAME" +
                             std::string(46, ' ') + " " + "TYPE    " + " " + "INIT." + " " + "VALUE     " +
                             " " + "REF. COUNT\r\n\r\n";
    EXPECT_NE(text.find(head), std::string::npos) << text;
    EXPECT_NE(text.find("Level"), std::string::npos);
    EXPECT_NE(text.find("Count"), std::string::npos) << "a 64-bit integer has its own line";
    EXPECT_EQ(text.find("STRING VARIABLES"), std::string::npos) << "no string variable, no section";
    EXPECT_EQ(reports[0]->GetPrintMargins(), (std::array<int, 4>{100, 75, 100, 75}));
    EXPECT_TRUE(reports[0]->IsShown());
    // A subroutine asks for the database choices with mode 2.
    EXPECT_EQ(dialogs->calls.back(), "database 2");

    // A scope whose only numeric variable has a negative id writes no section.
    db().AddScope("Other", kSubroutine, -9, nullptr);
    db().AddItem(hidden, nullptr, 0, kSubroutine, -9, 0);
    CSubroutineDoc other(-9);
    other.NxFlowchartDocument::OnNewDocument();
    // The dialog still answers 1 with the same choices, so a report is made here too, only without
    // the section.
    other.OnViewPrintDatabase();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1]->GetText().find("NUMERIC VARIABLES"), std::string::npos);
}

} // namespace
