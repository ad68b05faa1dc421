/*
 * Follows subroutine documents through creating, opening, saving, renaming and closing, together
 * with the files beside the .isb: the .lisb lock, the .irf call list, the .$isb written before a
 * replacement and the .ini with window settings. Answers to dialogs and questions are queued
 * first, then the document method runs and takes them; afterwards the tests look at the return
 * value, the shown message and the directory. Whether a lock is held is also checked by opening
 * the lock file through a second NxFileLock. One test links a subroutine to the charts that call
 * it.
 */
#include "charts/CSubroutineDoc.h"
#include "charts/ChartEditingSupport.h"
#include "charts/ChartsTestSupport.h"
#include "charts/NxChart.h"
#include "core/NxItemListsManager.h"
#include "fakes/ScriptedFileDialogService.h"
#include "instructions/NxSubOperandDescription.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxFaultSim.h"
#include "platform/system/NxFileLock.h"
#include "platform/text/NxFormat.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int kSubroutine = 2;

// Reads the bytes without text mode, so line ends written as \r\n stay visible to the comparisons.
// A file that cannot be opened gives "<missing>", which keeps it apart from an existing empty file
// such as a new Fill.irf.
std::string ReadText(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// Upper and lower case are treated as the file system treats them. The check that fill.isb is
// absent while Fill.isb exists relies on a system that distinguishes the two.
bool Exists(const std::string& path) {
    return QFileInfo::exists(QString::fromStdString(path));
}

// A subroutine document whose view state a test can set.
class ViewStateSubroutineDoc : public CSubroutineDoc {
public:
    using CSubroutineDoc::CSubroutineDoc;
    // Sets the inherited view fields directly, so settings can be written out without opening a
    // window.
    void SetViewState(const NxWindowPlacement& placement, int zoom, NxPoint origin) {
        m_Placement = placement;
        m_nZoom = zoom;
        m_ptScrollOrigin = origin;
    }
};

// A strategy that includes subroutine files and opens its closed charts from a table.
class IncludingStrategyDoc : public ChartsStrategyDoc {
public:
    // Links a subroutine file to the name under which charts list it among their used subroutines.
    void Include(const std::string& path, const std::string& name) {
        auto entry = std::make_unique<NxSubroutineInfo>();
        entry->SetFileName(NxFileName(path));
        entry->SetName(name);
        GetIncludedSubroutines().Add(std::move(entry));
    }
    // Records the request before looking it up, so a chart missing from the table leaves a trace
    // too; for such a chart the result is null. The second argument is ignored.
    CChartDoc* OpenChartById(int chartId, int) override {
        calls.push_back("open chart " + std::to_string(chartId));
        auto it = closedCharts.find(chartId);
        return it == closedCharts.end() ? nullptr : it->second;
    }
    // The documents are not owned; they live in the test and must outlast the calls to
    // OpenChartById.
    std::map<int, CChartDoc*> closedCharts;
};

class SubroutineLifecycleTest : public ::testing::Test {
protected:
    SubroutineLifecycleTest() {
        // The application takes ownership of the service and returns a reference to it. dialogs
        // keeps that address and is valid as long as app holds this service.
        dialogs = &app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
    }
    std::string Path(const std::string& name) const {
        return QDir(m_dir.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    NxDataDude& db() { return app.GetDataDude(); }
    // Builds an expected message from a string table entry that has a place for the path. Entries
    // that name no file are compared through NxStrings::Get directly.
    std::string Text(int id, const std::string& path) {
        return NxFormat(NxStrings::Get(id).c_str(), path.c_str());
    }
    // A new subroutine made through the file dialog.
    std::unique_ptr<CSubroutineDoc> Create(const std::string& name) {
        auto doc = std::make_unique<CSubroutineDoc>();
        // The answer has to be queued before OnNewDocument, which asks for the file name while it
        // runs. The check is an EXPECT because a gtest ASSERT cannot stand in a function that
        // returns a value; after a failed creation the document is still handed back.
        dialogs->QueueOpenAnswer({Path(name)});
        EXPECT_EQ(doc->OnNewDocument(), 1) << name;
        return doc;
    }

    QTemporaryDir m_dir;
    ChartsApp app;
    ScriptedFileDialogService* dialogs;
};

TEST_F(SubroutineLifecycleTest, NewSubroutineRefusesNamesAndHeldLocks) {
    // The temporary QFile creates an empty file and closes it at the end of the statement, so the
    // refusals come from the file's existence and not from an open handle.
    QFile(QString::fromStdString(Path("A1.isb"))).open(QIODevice::WriteOnly);
    NxFileLock held;
    // Held for the whole test. A lock file has the subroutine's base name and the extension .lisb,
    // so this one blocks Held.isb although no such file exists.
    ASSERT_EQ(held.Open(Path("Held.lisb")), NxFileLock::none);
    const std::string fiftyFive(55, 'a');
    struct Case {
        const char* name;
        std::string file;
        std::string text;
    };
    // The first three cases collide with A1.isb because the existence check ignores case in both
    // name and extension. A name of 55 characters is too long; one of 70 is first cut to 60, which
    // is still too long, so both give text 751.
    const Case cases[] = {
        {"existing file", "A1.isb", NxStrings::Get(2056)},
        {"existing file in another case", "a1.isb", NxStrings::Get(2056)},
        {"existing file, extension in another case", "A1.ISB", NxStrings::Get(2056)},
        {"reserved word", "while.isb", NxStrings::Get(2925)},
        {"leading digit", "1Tank.isb", NxStrings::Get(751)},
        {"55 characters", fiftyFive + ".isb", NxStrings::Get(751)},
        {"70 characters cut to 60", std::string(70, 'b') + ".isb", NxStrings::Get(751)},
        {"lock held elsewhere", "Held.isb", Text(2807, Path("Held.isb"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSubroutineDoc doc;
        // Cleared for each case, so comparing the whole list shows that a refusal gives exactly
        // one message.
        app.messages->Clear();
        dialogs->QueueOpenAnswer({Path(c.file)});
        EXPECT_EQ(doc.OnNewDocument(), 0);
        EXPECT_EQ(app.messages->Texts(), std::vector<std::string>{c.text});
    }
    EXPECT_FALSE(Exists(Path("Held.isb"))) << "a refused lock leaves no subroutine file";
    // No answer is queued here, and the dialog then acts as if it was cancelled. The request is
    // recorded all the same, so its title and filter can be read.
    CSubroutineDoc cancelled;
    EXPECT_EQ(cancelled.OnNewDocument(), 0);
    ASSERT_EQ(dialogs->Requests().back().title, "Create New Subroutine");
    EXPECT_EQ(dialogs->Requests().back().filter, "Zel Control Subroutine Files (*.isb)|*.isb||");
}

TEST_F(SubroutineLifecycleTest, NewSubroutineHoldsTheStatusParameterAndItsLock) {
    std::unique_ptr<CSubroutineDoc> doc = Create("Fill.isb");
    EXPECT_EQ(doc->GetId(), -2);
    EXPECT_EQ(doc->GetPathName(), NxFileName(Path("Fill.isb")));
    ASSERT_EQ(doc->GetParameters().GetCount(), 1u);
    EXPECT_EQ(doc->GetParameters().GetAt(0)->GetPrompt(), "Put Status In");
    EXPECT_EQ(ReadText(Path("Fill.lisb")), "Zel Control Subroutine Lock File\n");
    EXPECT_TRUE(doc->IsLockHeld());
    // Creating a subroutine saves it at once: the .isb and an empty call list exist, the .$isb is
    // gone again and the document no longer counts as new.
    EXPECT_FALSE(doc->IsNewDocument());
    EXPECT_TRUE(Exists(Path("Fill.isb")));
    EXPECT_EQ(ReadText(Path("Fill.irf")), "");
    EXPECT_FALSE(Exists(Path("Fill.$isb")));

    // A second document of the file opens from it.
    doc->OnCloseDocument();
    // This open needs the lock that the close has just released; a lock still held would refuse
    // it.
    CSubroutineDoc reopened;
    ASSERT_EQ(reopened.OnOpenDocument(Path("Fill.isb")), 1);
    // The count is still 1, so opening adds no second status parameter to the stored one.
    EXPECT_EQ(reopened.GetParameters().GetCount(), 1u);
    // Opening writes the lock text without the line end that creation puts behind it.
    EXPECT_EQ(ReadText(Path("Fill.lisb")), "Zel Control Subroutine Lock File");
}

TEST_F(SubroutineLifecycleTest, OpenRefusals) {
    std::unique_ptr<CSubroutineDoc> made = Create("Fill.isb");
    made->SetNumSubsCalledByThisSub(0);
    // The copies get names of their own, and with them lock files of their own, because made stays
    // open and holds Fill.lisb.
    QFile::copy(QString::fromStdString(Path("Fill.isb")), QString::fromStdString(Path("Locked.isb")));
    QFile::copy(QString::fromStdString(Path("Fill.isb")), QString::fromStdString(Path("Protected.isb")));
    // Without write permission the file is refused before the lock step, so no Protected.lisb may
    // appear.
    QFile(QString::fromStdString(Path("Protected.isb"))).setPermissions(QFileDevice::ReadOwner);
    {
        CSubroutineDoc missing;
        EXPECT_EQ(missing.OnOpenDocument(Path("None.isb")), 0);
        EXPECT_EQ(app.messages->Last().text, Text(2778, Path("None.isb")));
        CSubroutineDoc protectedDoc;
        EXPECT_EQ(protectedDoc.OnOpenDocument(Path("Protected.isb")), 0);
        EXPECT_EQ(app.messages->Last().text, Text(2809, Path("Protected.isb")));
        EXPECT_FALSE(Exists(Path("Protected.lisb"))) << "no lock is taken";
    }
    // Stays open to the end of the test, so Locked.isb is in use both for the refusal here and for
    // the open in Debug mode further down.
    NxFileLock other;
    ASSERT_EQ(other.Open(Path("Locked.lisb")), NxFileLock::none);
    CSubroutineDoc inUse;
    EXPECT_EQ(inUse.OnOpenDocument(Path("Locked.isb")), 0);
    EXPECT_EQ(app.messages->Last().text, Text(2777, Path("Locked.isb")));
    {
        // The simulated failure hits just the creation of Denied.lisb, so the copy in the same
        // block goes through. A lock file that cannot be created gives text 2780, while a lock
        // held by another gives 2777. The fault ends with the block.
        NxFaultScope denied([](NxFault fault, const QString& path) {
            return fault == NxFault::fileCreate && path.endsWith("Denied.lisb");
        });
        QFile::copy(QString::fromStdString(Path("Fill.isb")), QString::fromStdString(Path("Denied.isb")));
        CSubroutineDoc deniedDoc;
        EXPECT_EQ(deniedDoc.OnOpenDocument(Path("Denied.isb")), 0);
        EXPECT_EQ(app.messages->Last().text, Text(2780, Path("Denied.isb")));
    }
    app.SetMode(1);
    CSubroutineDoc debugging;
    EXPECT_EQ(debugging.OnOpenDocument(Path("Locked.isb")), 1) << "Debug mode opens without the lock";
    EXPECT_FALSE(debugging.IsLockHeld());
}

TEST_F(SubroutineLifecycleTest, WithoutAStrategyASubroutineThatCallsOthersIsRefused) {
    std::unique_ptr<CSubroutineDoc> caller = Create("Caller.isb");
    // An entry in the used list is what makes this a calling subroutine: the save counts it and
    // writes its name to the .irf.
    auto used = std::make_unique<NxLumenObject>();
    used->SetName("Drain");
    caller->GetUsedSubroutines().Add(std::move(used));
    ASSERT_EQ(caller->OnSaveDocument(NxFileName()), 1);
    EXPECT_EQ(caller->GetNumSubsCalledByThisSub(), 1) << "counted from the used list before the save";
    EXPECT_EQ(ReadText(Path("Caller.irf")), "Drain\r\n");
    // Closed first, so that the refusal below comes from the calls and not from a held lock.
    // app.strategy is not set in this test.
    caller->OnCloseDocument();
    CSubroutineDoc reopened;
    EXPECT_EQ(reopened.OnOpenDocument(Path("Caller.isb")), 0);
    EXPECT_EQ(
        app.messages->Last().text,
        "The subroutine " + Path("Caller.isb") +
            " has one or more calls to another subroutine. Editing must occur while a strategy is loaded.");
    EXPECT_FALSE(reopened.IsLockHeld());
}

TEST_F(SubroutineLifecycleTest, SaveWritesTheSiblingAndReplacesTheFile) {
    std::unique_ptr<CSubroutineDoc> doc = Create("Fill.isb");
    // The document and the file on disk both change to the upper-case extension, so the save has
    // to accept .ISB as it stands. If it did not, a second extension would be added and
    // Fill.ISB.isb would appear.
    doc->SetPathName(Path("Fill.ISB"));
    QFile::rename(QString::fromStdString(Path("Fill.isb")), QString::fromStdString(Path("Fill.ISB")));
    ASSERT_EQ(doc->OnSaveDocument(NxFileName()), 1);
    EXPECT_TRUE(Exists(Path("Fill.ISB")));
    EXPECT_FALSE(Exists(Path("Fill.$isb")));
    EXPECT_FALSE(Exists(Path("Fill.ISB.isb")));
    {
        // The replacement of the ".ISB" fails; writing the sibling and the call list does not.
        NxFaultScope refused([](NxFault fault, const QString& path) {
            // endsWith compares case here, so the fault matches Fill.ISB but neither Fill.$isb nor
            // Fill.irf.
            return fault == NxFault::fileCommit && path.endsWith(".ISB");
        });
        // Removed first, so that finding it afterwards shows the failed save wrote it.
        QFile::remove(QString::fromStdString(Path("Fill.irf")));
        EXPECT_EQ(doc->OnSaveDocument(NxFileName()), 0);
    }
    EXPECT_TRUE(Exists(Path("Fill.$isb"))) << "a failed replacement keeps the written sibling";
    EXPECT_TRUE(Exists(Path("Fill.irf"))) << "the call list is written anyway";
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SubroutineLifecycleTest, SaveAsNamesAndLocks) {
    struct Case {
        const char* chosen;
        const char* written;
    };
    // The extension is added unless the chosen name already ends in .isb, in either case: Copy
    // becomes Copy.isb, Copy2.ISB stays as it is, and x.txt keeps its .txt and becomes x.txt.isb.
    const Case cases[] = {{"Copy", "Copy.isb"}, {"Copy2.ISB", "Copy2.ISB"}, {"x.txt", "x.txt.isb"}};
    // One document goes through all cases, so each Save As starts from the name the previous one
    // left. After the loop that name is x.txt.isb, which the checks below build on.
    std::unique_ptr<CSubroutineDoc> doc = Create("Fill.isb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        dialogs->QueueSaveAnswer(Path(c.chosen));
        doc->OnFileSaveAs();
        EXPECT_EQ(doc->GetPathName(), NxFileName(Path(c.written)));
        EXPECT_TRUE(Exists(Path(c.written)));
        EXPECT_FALSE(doc->IsModified());
    }
    EXPECT_EQ(dialogs->Requests().back().title, "Save Subroutine As");
    NxFileLock probe;
    EXPECT_EQ(probe.Open(Path("x.txt.lisb")), NxFileLock::sharingViolation) << "the new name is locked";
    EXPECT_EQ(probe.Open(Path("Fill.lisb")), NxFileLock::none) << "the old lock is released";
    // The successful open made the probe the holder of Fill.lisb. It lets go here, so that the
    // refusals below come from the existing file and not from a lock.
    probe.Close();

    // An existing file is refused; a failed save goes back to the old name and lock.
    dialogs->QueueSaveAnswer(Path("Fill.isb"));
    doc->OnFileSaveAs();
    EXPECT_EQ(app.messages->Last().text, NxStrings::Get(2811));
    app.messages->Clear();
    dialogs->QueueSaveAnswer(Path("fill.isb"));
    doc->OnFileSaveAs();
    EXPECT_EQ(app.messages->Texts(), std::vector<std::string>{NxStrings::Get(2811)})
        << "the name in another case is the same name";
    EXPECT_FALSE(Exists(Path("fill.isb")));
    EXPECT_EQ(doc->GetPathName(), NxFileName(Path("x.txt.isb")));
    {
        // Each commit fails here, whatever its path. Afterwards x.txt.lisb must be held and
        // Other.lisb free, which shows that the document has its old lock and did not keep the new
        // one.
        NxFaultScope refused([](NxFault fault, const QString&) { return fault == NxFault::fileCommit; });
        dialogs->QueueSaveAnswer(Path("Other.isb"));
        doc->OnFileSaveAs();
    }
    EXPECT_EQ(doc->GetPathName(), NxFileName(Path("x.txt.isb")));
    EXPECT_EQ(probe.Open(Path("x.txt.lisb")), NxFileLock::sharingViolation);
    EXPECT_EQ(probe.Open(Path("Other.lisb")), NxFileLock::none);
    probe.Close();
    NxFileLock blocker;
    ASSERT_EQ(blocker.Open(Path("Busy.lisb")), NxFileLock::none);
    dialogs->QueueSaveAnswer(Path("Busy.isb"));
    doc->OnFileSaveAs();
    EXPECT_EQ(app.messages->Last().text, Text(2777, Path("Busy.isb")))
        << "a lock that cannot be taken is reported";
    EXPECT_EQ(doc->GetPathName(), NxFileName(Path("x.txt.isb")));
}

TEST_F(SubroutineLifecycleTest, CancelInTheCloseQuestionKeepsTheDocument) {
    std::unique_ptr<CSubroutineDoc> doc = Create("Fill.isb");
    // The modified flag brings up the close question to which the queued answers reply.
    doc->SetModifiedFlag(1);
    app.messages->QueueAnswer(IDCANCEL);
    doc->OnCloseDocument();
    EXPECT_TRUE(doc->IsLockHeld());
    EXPECT_NE(db().FindScope(kSubroutine, doc->GetId()), nullptr);
    // Answering No drops the changes and closes: lock and scope go, but the object stays alive
    // because doc owns it, so its id can still be read below.
    app.messages->QueueAnswer(IDNO);
    doc->OnCloseDocument();
    EXPECT_FALSE(doc->IsLockHeld());
    EXPECT_EQ(db().FindScope(kSubroutine, doc->GetId()), nullptr);
    EXPECT_EQ(ReadText(Path("Fill.lisb")), "Zel Control Subroutine Lock File\n") << "the lock file stays";
}

TEST_F(SubroutineLifecycleTest, WindowSettingsFile) {
    ViewStateSubroutineDoc doc(-5);
    NxWindowPlacement placement;
    placement.showCmd = 1;
    placement.rcNormalPosition = {10, 20, 300, 200};
    doc.SetViewState(placement, 150, {-4, 7});
    // The last argument selects the direction, 1 to write and 0 to read. The settings go to the
    // .ini with the base name of the subroutine file.
    doc.ExchangeWindowSettings(NxFileName(Path("Fill.isb")), 1);
    const std::string text = ReadText(Path("Fill.ini"));
    // The section line has 19 characters, and \r\n makes 21.
    EXPECT_EQ(text.substr(0, 21), "[Subroutine Window]\r\n");
    // A value is written as the hex bytes of its data, each number with its low byte first,
    // followed by one byte with the sum of those bytes modulo 256. Zoom 150 is 0x96, so the data
    // is 96 00 00 00 and the sum is 96.
    EXPECT_NE(text.find("\r\nView Zoom Level=9600000096\r\n"), std::string::npos) << text;
    // -4 gives FC FF FF FF and 7 gives 07 00 00 00. The sum 252 + 3 * 255 + 7 is 1024, or 0x400,
    // so the last byte is 00.
    EXPECT_NE(text.find("\r\nView Origin=FCFFFFFF0700000000\r\n"), std::string::npos) << text;
    // The placement consists of eleven 32-bit numbers, the first being its size of 44 bytes
    // (0x2C). The right edge 300 is 0x12C and gives the two bytes 2C and 01. The sum 44 + 1 + 10 +
    // 20 + 44 + 1 + 200 is 320, or 0x140, hence the final 40.
    const std::string placementText = "2C000000"
                                      "00000000"
                                      "01000000"
                                      "00000000"
                                      "00000000"
                                      "00000000"
                                      "00000000"
                                      "0A000000"
                                      "14000000"
                                      "2C010000"
                                      "C8000000"
                                      "40";
    EXPECT_NE(text.find("Window Placement=" + placementText + "\r\n"), std::string::npos) << text;
    EXPECT_LT(text.find("Window Placement"), text.find("View Zoom Level"));

    ViewStateSubroutineDoc read(-6);
    read.ExchangeWindowSettings(NxFileName(Path("Fill.isb")), 0);
    EXPECT_EQ(read.GetZoom(), 150);
    EXPECT_EQ(read.GetScrollOrigin().x, -4);
    EXPECT_EQ(read.GetPlacement().rcNormalPosition.right, 300);

    QFile ini(QString::fromStdString(Path("Fill.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The data bytes add up to 96, so the stored 97 does not match. The reader drops the value,
    // and the zoom stays at the 100 the document started with.
    ini.write("[Subroutine Window]\r\nView Zoom Level=9600000097\r\n");
    ini.close();
    ViewStateSubroutineDoc bad(-7);
    bad.ExchangeWindowSettings(NxFileName(Path("Fill.isb")), 0);
    EXPECT_EQ(bad.GetZoom(), 100) << "a wrong checksum leaves the zoom";
}

TEST_F(SubroutineLifecycleTest, FirstChangeAfterACompileMarksEveryCallingChart) {
    IncludingStrategyDoc strategy;
    app.strategy = &strategy;
    // The strategy scope gets its item lists before the loop below adds charts to it.
    db().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    for (int id : {3, 4, 5}) {
        NxChart chart;
        chart.SetName("Chart" + std::to_string(id));
        chart.SetId(id);
        db().AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0);
    }
    // A chart counts as a caller when its used list holds the subroutine's name.
    auto usesFill = [](CChartDoc& chart) {
        auto used = std::make_unique<NxLumenObject>();
        used->SetName("Fill");
        chart.GetUsedSubroutines().Add(std::move(used));
    };
    CompileRecordingChartDoc open(3);
    CompileRecordingChartDoc closed(4);
    CompileRecordingChartDoc unrelated(5);
    usesFill(open);
    usesFill(closed);
    // Chart 3 is found among the application's open charts, 4 and 5 through the strategy's table.
    // Chart 5 has no entry in its used list, so it must stay unmarked.
    app.charts[3] = &open;
    strategy.closedCharts = {{4, &closed}, {5, &unrelated}};

    std::unique_ptr<CSubroutineDoc> doc = Create("Fill.isb");
    strategy.Include(Path("Fill.isb"), "Fill");
    // The change from 0 to 1 sets off the marking. Without this reset the next call might find the
    // flag already set and mark nothing.
    doc->SetNeedsCompile(0); // compiled
    doc->SetNeedsCompile(1);
    EXPECT_EQ(open.needsCompileCalls, 1);
    EXPECT_EQ(closed.needsCompileCalls, 1) << "a closed chart is opened and marked";
    EXPECT_EQ(unrelated.needsCompileCalls, 0);
    // Emptied so that the check below sees just the charts opened by the second
    // SetNeedsCompile(1), which finds the flag already set.
    strategy.calls.clear();
    doc->SetNeedsCompile(1);
    EXPECT_TRUE(strategy.calls.empty()) << "a second change opens no chart";
    EXPECT_EQ(open.needsCompileCalls, 1);
}

} // namespace
