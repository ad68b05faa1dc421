/*
 * Exercises the application object as the owner of replaceable services: messages, progress,
 * cursor, file dialogs, settings and report documents. The defaults must work without any window,
 * and several tests install a fake through a Set call, which returns a reference for inspecting it
 * afterwards. The scripted fakes are checked too, as a wrong answer from them would mislead the
 * tests that use them.
 */
#include "application/NxLumenApp.h"
#include "core/NxPlainTextReport.h"
#include "fakes/NxRecordingCursorService.h"
#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "fakes/ScriptedProgressService.h"
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// MB_DEFBUTTON2 makes No the default of a Yes/No box, so IDNO shows that the button is taken from
// the flags and is not simply the first one.
TEST(NxLumenAppServicesTest, DefaultsNeedNoWindowAndNoUserFiles) {
    NxLumenApp app;
    // Constructing the object is enough to make it the one NxGetApp returns.
    EXPECT_EQ(NxGetApp(), &app);
    EXPECT_EQ(app.GetTitle(), "Zel Control Ondel");
    EXPECT_TRUE(app.GetSettings().FilePath().isEmpty()) << "tests must not write the user's settings";
    // Nothing is shown: the default button answers, no progress window opens, every file dialog
    // is cancelled.
    EXPECT_EQ(app.GetMessageService().Show({"Save?", "", MB_YESNO | MB_DEFBUTTON2}), IDNO);
    EXPECT_EQ(app.GetProgressService().Open("Compiling", 1), nullptr);
    EXPECT_TRUE(app.GetFileDialogService().GetOpenFileNames({}).empty());
    EXPECT_TRUE(app.GetFileDialogService().GetSaveFileName({}).empty());
    EXPECT_EQ(app.GetMode(), NxLumenApp::modeConfigure);
    EXPECT_EQ(app.FindSubroutineDoc(-2), nullptr);
    EXPECT_TRUE(app.GetProgramFolder().endsWith('/'));
}

TEST(NxLumenAppServicesTest, AWaitCursorShowsOnceForNestedGuardsAndGoesWhicheverWayTheyEnd) {
    {
        // Must come before the application is constructed, since it covers a guard that finds no
        // application.
        const NxWaitCursor withoutApplication; // nothing to show it: nothing happens
    }
    NxLumenApp app;
    {
        const NxWaitCursor byDefault; // the default service shows nothing (batch runs, tests)
        EXPECT_EQ(app.GetCursorService().GetWaitDepth(), 1);
    }
    // The application owns the service and this is a plain reference to it, so it may be used just
    // while that service stays installed.
    auto& cursor = app.SetCursorService(std::make_unique<NxRecordingCursorService>());
    {
        const NxWaitCursor outer;
        {
            const NxWaitCursor inner;
            EXPECT_EQ(cursor.GetWaitDepth(), 2);
        }
        // Leaving the inner guard takes the depth from 2 to 1 and records nothing. The cursor goes
        // when the depth reaches 0, which adds the false expected next.
        EXPECT_EQ(cursor.shown, std::vector<bool>{true});
    }
    EXPECT_EQ(cursor.shown, (std::vector<bool>{true, false}));
    try {
        const NxWaitCursor wait;
        // Unwinding destroys the guard before the handler is entered, so a failing operation must
        // not leave the wait cursor up.
        throw std::runtime_error("the operation failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(cursor.shown, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(cursor.GetWaitDepth(), 0);
}

TEST(NxLumenAppServicesTest, ProgramFolderAlwaysEndsInASlash) {
    NxLumenApp app;
    app.SetProgramFolder("/opt/zel");
    EXPECT_EQ(app.GetProgramFolder(), "/opt/zel/");
    // A slash already present must not be doubled.
    app.SetProgramFolder("/opt/zel/");
    EXPECT_EQ(app.GetProgramFolder(), "/opt/zel/");
}

TEST(NxLumenAppServicesTest, ModeAndSettingsCanBeReplaced) {
    NxLumenApp app;
    app.SetMode(NxLumenApp::modeOnline);
    EXPECT_EQ(app.GetMode(), 2);
    app.GetSettings().WriteDword("K", "v", 1);
    // The new store replaces the old one whole: the key written above is gone and nothing is
    // carried over.
    app.SetSettings(std::make_unique<Settings>());
    EXPECT_FALSE(app.GetSettings().OpenKey("K"));
}

TEST(NxLumenAppServicesTest, ReportDocumentsLiveUntilClosed) {
    NxLumenApp app;
    NxRichTextDocument* first = app.OpenReportDocument();
    NxRichTextDocument* second = app.OpenReportDocument();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<NxPlainTextReport*>(first), nullptr);
    EXPECT_EQ(app.GetReportDocuments(), (std::vector<NxRichTextDocument*>{first, second}));
    // The pointer must not be used after this call. The second document stays open and keeps its
    // place in the list.
    app.CloseReportDocument(first);
    EXPECT_EQ(app.GetReportDocuments(), std::vector<NxRichTextDocument*>{second});

    // A factory may yield nothing. The caller then gets null, and no empty entry joins the list,
    // which still holds just the second document.
    app.SetReportDocumentFactory([] { return std::unique_ptr<NxRichTextDocument>(); });
    EXPECT_EQ(app.OpenReportDocument(), nullptr);
    EXPECT_EQ(app.GetReportDocuments().size(), 1u);
}

TEST(NxLumenAppServicesTest, ScriptedProgressRecordsTheWindowAndCancels) {
    NxLumenApp app;
    auto& progress = app.SetProgressService(std::make_unique<ScriptedProgressService>());
    // The first pump leaves the window running and the second cancels it, so code that polls
    // between steps can be stopped at a known point.
    progress.CancelAfterPumps(2);
    {
        std::unique_ptr<ProgressWindow> window =
            app.GetProgressService().Open("Regenerating Reference Counts", 1);
        ASSERT_TRUE(window);
        window->SetRange(0, 12);
        window->SetStep(1);
        window->StepIt();
        window->SetStatusTextById(2155);
        window->PumpMessages();
        EXPECT_FALSE(window->IsCancelled());
        window->PumpMessages();
        EXPECT_TRUE(window->IsCancelled());
    }
    ASSERT_EQ(progress.Records().size(), 1u);
    // The record outlives the window, which was destroyed at the end of the scope above. That
    // destruction is what sets closed.
    const ScriptedProgressService::Record& record = *progress.Records().front();
    EXPECT_EQ(record.upper, 12);
    EXPECT_EQ(record.position, 1);
    EXPECT_EQ(record.statusTexts, std::vector<std::string>{"Clearing Old Reference Counts"});
    EXPECT_TRUE(record.closed);

    // Stands for a window that cannot be created, so callers have to cope with a null result.
    progress.FailToOpen(/*fail=*/true);
    EXPECT_EQ(app.GetProgressService().Open("x", 2), nullptr);
}

// Answers are used up in the order they were queued, and an empty queue counts as cancelling.
TEST(NxLumenAppServicesTest, ScriptedFileDialogsCancelUnlessScripted) {
    ScriptedFileDialogService dialogs;
    FileDialogRequest save;
    save.defaultExtension = "rtf";
    EXPECT_EQ(dialogs.GetSaveFileName(save), "");
    dialogs.QueueSaveAnswer("/tmp/report");
    dialogs.QueueSaveAnswer("/tmp/v1.2/report.TXT");
    // The dot belongs to the folder, not to the file name, so the extension is still added.
    // Backslashes must therefore count as separators just as slashes do.
    dialogs.QueueSaveAnswer("C:\\dir.x\\report");
    EXPECT_EQ(dialogs.GetSaveFileName(save), "/tmp/report.rtf");
    EXPECT_EQ(dialogs.GetSaveFileName(save), "/tmp/v1.2/report.TXT");
    EXPECT_EQ(dialogs.GetSaveFileName(save), "C:\\dir.x\\report.rtf");

    FileDialogRequest open;
    open.options = FileDialogRequest::allowMultiSelect;
    dialogs.QueueOpenAnswer({"a.wth", "b.wth"});
    EXPECT_EQ(dialogs.GetOpenFileNames(open), (std::vector<std::string>{"a.wth", "b.wth"}));
    EXPECT_TRUE(dialogs.GetOpenFileNames(open).empty());
    // Cancelled requests are recorded too: four for saving and two for opening.
    EXPECT_EQ(dialogs.Requests().size(), 6u);
}

} // namespace
