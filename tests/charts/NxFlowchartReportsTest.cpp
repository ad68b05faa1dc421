/*
 * Checks what a chart document writes out: the instruction report and the command that shows it,
 * the script cross-reference and the XML dump. Blocks are stored through the editing fixture, the
 * document prints into a recording report, and the result is compared as text. The expected
 * entries come from the blocks themselves, so these tests fix headings, order and the notes for
 * empty sections but not the layout of an entry. The cross-reference test swaps in a scanner of
 * its own and has to take it out again before its log goes away.
 */
#include "charts/ChartEditingSupport.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxScriptBlock.h"
#include "charts/NxScriptScanner.h"
#include "core/NxXmlDump.h"
#include "fakes/NxRecordingReport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <regex>

namespace {

const char* const kNoScripts = "There are no VelkScript blocks in this flowchart.\r\n";
const char* const kNoConditions = "There are no condition blocks in this flowchart.\r\n";
const char* const kNoContinues = "There are no continue blocks in this flowchart.\r\n";

class ReportsTest : public ChartEditingTest {
protected:
    template <class Block> void AddNamed(int id, const char* name) {
        // Each id gets its own band, so blocks do not overlap: id 2 spans 200 to 248 from top to
        // bottom.
        auto block = MakeBlock<Block>(id, {0, id * 100, 96, id * 100 + 48});
        block->SetName(name);
        Add(*block);
    }
    // What the block writes for itself into the report.
    std::string EntryOf(int id) {
        NxRecordingReport entry;
        // Works on the stored block, so it must be added first. A block of neither type gives an
        // empty text.
        std::unique_ptr<NxLumenGraphic> block = Stored(id);
        if (auto* action = dynamic_cast<NxActionBlock*>(block.get()))
            action->WriteReportEntry(entry);
        else if (auto* sync = dynamic_cast<NxCheckpointBlock*>(block.get()))
            sync->WriteReportEntry(entry);
        return entry.Text();
    }
    // A blank line stands between heading and note here. The ACTIONS section differs: its note or
    // entries follow directly on the next line.
    static std::string EmptySection(const char* heading, const char* none) {
        return std::string("\r\n\r\n    ") + heading + "\r\n\r\n        " + none;
    }
    // The ids of the entries in report order.
    static std::vector<int> EntryIds(const std::string& text) {
        std::vector<int> ids;
        // Takes the number out of "(Id: 5)". The iterators refer to both the expression and the
        // text, so both must outlive the loop.
        static const std::regex id(R"(\(Id: (\d+)\))");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator(); ++it)
            ids.push_back(std::stoi((*it)[1]));
        return ids;
    }
};

TEST_F(ReportsTest, OneActionBlockGivesItsEntryAndTheEmptySections) {
    AddNamed<NxActionBlock>(0, "Start");
    NxRecordingReport report;
    doc.PrintInstructions(report, 1);

    EXPECT_EQ(report.Text(), "    ACTIONS\r\n" + EntryOf(0) + EmptySection("SCRIPTS", kNoScripts) +
                                 EmptySection("CONDITIONS", kNoConditions) +
                                 EmptySection("CONTINUE BLOCKS", kNoContinues) + "\r\n");
    const uint32_t headingStyle = NxRichTextDocument::bold | NxRichTextDocument::underline;
    // The heading is a run that holds the word alone, so its indent is not part of the underlined
    // run.
    EXPECT_EQ(report.Runs()[1], (NxRecordingReport::Run{"ACTIONS", headingStyle}));
    // Searched by text, because the run's index depends on how many runs the entry before it
    // wrote.
    const auto none = std::find_if(report.Runs().begin(), report.Runs().end(),
                                   [](const auto& run) { return run.text == kNoScripts; });
    ASSERT_NE(none, report.Runs().end());
    EXPECT_EQ(none->style, NxRichTextDocument::bold);
}

TEST_F(ReportsTest, SyncBlocksComeLastUnderTheirOwnHeading) {
    AddNamed<NxCheckpointBlock>(1, "Sync A");
    AddNamed<NxCheckpointBlock>(2, "Sync B");
    NxRecordingReport report;
    doc.PrintInstructions(report, 0);

    const std::string text = report.Text();
    const std::string tail = "\r\n\r\n\r\n    SYNC BLOCKS\r\n" + EntryOf(1) + EntryOf(2);
    // If the report were shorter than the tail, the subtraction below would wrap around and substr
    // would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // Position 0 means the report begins with this, so the sync blocks did not count as actions.
    EXPECT_EQ(text.find("    ACTIONS\r\n        There are no action blocks in this flowchart.\r\n"), 0u);
}

TEST_F(ReportsTest, EntriesSortByNameIgnoringCaseOrById) {
    AddNamed<NxActionBlock>(2, "beta");
    AddNamed<NxActionBlock>(5, "Alpha");
    AddNamed<NxActionBlock>(1, "Gamma");
    AddNamed<NxCheckpointBlock>(4, "also sync"); // another section, whatever its name
    struct Case {
        const char* name;
        int byName;
        std::vector<int> ids;
    };
    // Ignoring case gives Alpha, beta, Gamma, which is 5, 2, 1; comparing case would put Gamma
    // before beta. Block 4 would come second by name and third by id if the sections were sorted
    // together, but it stays last in both.
    const Case cases[] = {{"by name", 1, {5, 2, 1, 4}}, {"by id", 0, {1, 2, 5, 4}}};
    for (const Case& c : cases) {
        NxRecordingReport report;
        doc.PrintInstructions(report, c.byName);
        EXPECT_EQ(EntryIds(report.Text()), c.ids) << c.name;
    }
    // The report copies are gone; the masters stay.
    EXPECT_EQ(Order().size(), 4u);
}

TEST_F(ReportsTest, InstructionsCommandTitlesTheReportWithoutTheModifiedMark) {
    AddNamed<NxActionBlock>(0, "Start");
    std::vector<NxRecordingReport*> reports;
    // The bare pointer is noted before ownership passes on, so the test can read the report after
    // the command has returned.
    app.SetReportDocumentFactory([&] {
        auto report = std::make_unique<NxRecordingReport>();
        reports.push_back(report.get());
        return std::unique_ptr<NxRichTextDocument>(std::move(report));
    });
    doc.SetTitle("Main");
    doc.SetModifiedFlag(1);
    ASSERT_EQ(doc.GetTitle(), "Main*");

    // The hooks' initial answer cancels. The question is still asked, but no report may be
    // created.
    doc.OnViewPrintInstructions(); // cancelled
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(app.hooks->calls.back(), "sort 1");

    app.hooks->sortAnswer = 1;
    doc.OnViewPrintInstructions();
    ASSERT_EQ(reports.size(), 1u);
    // The title is built from "Main", without the asterisk that the modified flag added to the
    // window title.
    EXPECT_EQ(reports[0]->Title(), "Main - Instructions");
    EXPECT_NE(reports[0]->Text().find("Chart Block Instructions"), std::string::npos);
    EXPECT_NE(reports[0]->Text().find("    ACTIONS\r\n"), std::string::npos);
    EXPECT_TRUE(reports[0]->shown);
}

// Logs what is handed over for cross-referencing, as in 1 "x = 1;", and does nothing for the other
// requests. The log belongs to the caller and must outlive the scanner.
class XrefScanner : public NxScriptScanner {
public:
    std::vector<std::string>* log;
    explicit XrefScanner(std::vector<std::string>* out) : log(out) {}
    void CountReferences(const NxScriptBlock&, const NxLumenString&, int, const NxLumenItem*) override {}
    int ScanFeatures(const NxScriptBlock&, const NxLumenString&) override { return 0; }
    void CollectCrossReferences(const NxScriptBlock& block, const NxLumenString& code) override {
        log->push_back(std::to_string(block.GetId()) + " \"" + code + "\"");
    }
    int GetLastTokenLine() const override { return 0; }
    int GetLastTokenColumn() const override { return 0; }
};

TEST_F(ReportsTest, CrossReferencesScanEveryScriptBlockOnce) {
    std::vector<std::string> log;
    // The scanner is installed outside the document and would stay in place after this test,
    // pointing at a log that no longer exists, hence the reset once the report is printed.
    NxSetScriptScanner(std::make_unique<XrefScanner>(&log));
    AddNamed<NxActionBlock>(0, "Start");
    for (int id : {1, 2}) {
        auto script = MakeBlock<NxScriptBlock>(id, {0, 0, 96, 48});
        script->SetCode("x = " + std::to_string(id) + ";");
        Add(*script);
    }
    doc.PrintCrossReference();
    NxSetScriptScanner(nullptr);
    // Action block 0 is absent, and each script appears once with its code unchanged.
    EXPECT_EQ(log, (std::vector<std::string>{"1 \"x = 1;\"", "2 \"x = 2;\""}));
}

TEST_F(ReportsTest, XmlDumpGoesBesideASavedChartOnly) {
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("Main.cht").toStdString();
    const std::string xml = QDir(dir.path()).filePath("Main.xml").toStdString();
    doc.SetPathName(path);
    // A path alone is not enough: nothing has been saved under it yet, so the dump declines and
    // leaves no file.
    EXPECT_EQ(doc.WriteXmlDump(), 0); // never saved
    EXPECT_FALSE(QFile::exists(QString::fromStdString(xml)));

    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(doc.WriteXmlDump(), 1);
    EXPECT_EQ(NxXmlDump::MakeXmlPath(path), xml);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(xml)));
    // A direct call writes the dump although dumping is not enabled in general.
    EXPECT_FALSE(NxXmlDump::IsEnabled());
}

} // namespace
