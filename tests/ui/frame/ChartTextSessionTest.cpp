// The chart's text window in the program's own main window, a window outside the dialogs: a
// character outside the code page typed into a new text is refused there with the balloon, and
// the text the code page holds is stored, drawn and read back as typed once the strategy was
// saved and opened again.

#include "MainWindowSessionSupport.h"
#include "NxTestPaths.h"
#include "core/NxCommandIds.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/controls/NxSplashScreen.h"

#include "charts/CChartDoc.h"
#include "charts/NxGraphicText.h"
#include "database/NxDataDude.h"
#include "fakes/NxRecordingPainter.h"
#include "fakes/ScriptedFileDialogService.h"
#include "platform/docview/NxDocTemplate.h"
#include "ui/flowchart/NxFlowchartView.h"
#include "ui/flowchart/QtChartUiHooks.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace code_page_test;

// New charts are named "Main".
class MainChartHooks : public QtChartUiHooks {
public:
    // Adds the naming step to the operations the base class offers; without it the program would
    // not be told that EditFlowchartName can be called here.
    bool Provides(ChartUiOperation operation) const override {
        return operation == ChartUiOperation::EditFlowchartName || QtChartUiHooks::Provides(operation);
    }
    // Answers in place of a name dialog: fills in the name and returns 1 for accepted.
    int EditFlowchartName(int, NxLumenString& name, NxLumenString&) override {
        name = "Main";
        return 1;
    }
};

class ChartTextSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        // Points the configuration directory at the temporary one before the main window is
        // installed, so that the session neither reads nor changes the settings of whoever runs
        // the test.
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        // The application owns the service; m_dialogs only borrows it to queue answers and must
        // not be used after m_app is gone.
        m_dialogs = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        m_app.GetUiHooks().SetCharts(std::make_unique<MainChartHooks>());
        ASSERT_EQ(m_app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);
        InstallSessionMainWindow(m_app);
    }

    CMainFrame* MainWindow() { return dynamic_cast<CMainFrame*>(m_app.GetMainFrame()); }
    void Choose(uint32_t command) { ChooseSessionCommand(m_app, command); }
    // Matches the start of the title only, since a modified chart's title may carry a mark after
    // the name. Returns null while no such chart is open, which Session relies on after reopening.
    CChartDoc* Main() {
        for (NxDocument* document : m_app.GetChartTemplate()->GetDocuments())
            if (document->GetTitle().rfind("Main", 0) == 0)
                return dynamic_cast<CChartDoc*>(document);
        return nullptr;
    }
    NxFlowchartView* MainView() {
        // The view class declares no meta-object of its own: found by its C++ type.
        for (QWidget* widget : MainWindow()->findChildren<QWidget*>())
            if (auto* view = dynamic_cast<NxFlowchartView*>(widget);
                view && view->GetFlowchartDocument() == Main())
                return view;
        return nullptr;
    }
    // Takes logical chart coordinates and converts them, so the click lands on the same spot of
    // the chart however it is scrolled or zoomed. It goes to the viewport, which is the widget
    // that receives the mouse in a scroll area.
    void ClickAt(NxFlowchartView& view, NxPoint at) {
        const NxPoint device = view.LogicalToDevice(at);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(device.x, device.y));
        QCoreApplication::processEvents();
    }
    // The chart's last graphic as a text, with what it draws.
    std::string StoredText(std::vector<std::string>* drawn = nullptr) {
        CChartDoc* chart = Main();
        if (!chart)
            return "(no chart)";
        NxDataDude::GraphicCopy last;
        m_app.GetDataDude().GetLastGraphic(last, chart->GetScopeKind(), chart->GetId());
        // Points into the copy held by last, so the name is returned as a string of its own before
        // that copy goes out of scope.
        const auto* text = dynamic_cast<const NxGraphicText*>(last.get());
        if (!text)
            return "(no text)";
        if (drawn) {
            NxRecordingPainter painter;
            m_app.GetDataDude().DrawGraphics(painter, chart->GetScopeKind(), chart->GetId(), 1.0f, 0, 0,
                                             /*showBlockIds=*/0);
            *drawn = painter.Matching("DrawText");
        }
        return text->GetName();
    }

    void Session() {
        NxSplashScreen::HideSplashScreen();
        ASSERT_TRUE(ShowActive(MainWindow()));
        const std::string path = m_dir.filePath(QStringLiteral("Tank.idb")).toStdString();
        // The answer is queued first because the command asks for the file while it runs.
        m_dialogs->QueueOpenAnswer({path});
        Choose(NxCommandId::kNewStrategy);
        Choose(NxCommandId::kNewChart);
        NxFlowchartView* view = MainView();
        ASSERT_NE(view, nullptr);

        Choose(NxCommandId::kTextTool);
        // The click with the text tool places a new text and opens its editor, which is why the
        // editor can be looked up only afterwards.
        ClickAt(*view, {300, 200});
        auto* editor = view->findChild<QTextEdit*>(QStringLiteral("textEditor"));
        ASSERT_NE(editor, nullptr);
        TypeText(editor, QString::fromUtf8("Level \u2265 80"));
        // Only the refused character is missing: the spaces on both sides of it stay, which leaves
        // two in a row.
        EXPECT_EQ(editor->toPlainText(), "Level  80");
        EXPECT_TRUE(BalloonNames("2265")) << GetBalloonMessage();
        WritePicture(MainWindow(), "ChartTextSession-1-character-outside-the-code-page", CurrentBalloon());
        // Removed so that the balloon of the refused character does not linger over the steps that
        // follow.
        delete CurrentBalloon();
        // Selects what is left of the first attempt so that the kept text replaces it instead of
        // being added to it.
        editor->selectAll();
        TypeText(editor, kKeptText);
        ClickAt(*view, {100, 400}); // the text tool's next click ends the edit
        Choose(NxCommandId::kSelectTool);
        // Typed as Unicode, compared as the bytes the chart stores, before any file is involved; a
        // failure here is therefore not one of saving or loading.
        EXPECT_EQ(StoredText(), kKeptBytes);

        // Saved before closing, so the text read back further down can only come from the files.
        m_app.OnFileSaveAll();
        Choose(NxCommandId::kCloseStrategy);
        ASSERT_EQ(m_app.GetStrategyDoc(), nullptr);
        // Queued a second time, as opening asks for the path anew.
        m_dialogs->QueueOpenAnswer({path});
        Choose(session_command::kOpenStrategy);
        ASSERT_NE(Main(), nullptr) << "the chart opens with its strategy";
        std::vector<std::string> drawn;
        EXPECT_EQ(StoredText(&drawn), kKeptBytes);
        // Exactly one call may draw the text. The match covers the closing quote, so a longer text
        // starting with the same bytes does not count, while the arguments after it are left open.
        EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                                [](const std::string& call) {
                                    return call.rfind("DrawText \"" + kKeptBytes + "\"", 0) == 0;
                                }),
                  1)
            << "the text drawn as typed";
        if (NxFlowchartView* reopened = MainView()) {
            // Climbs from the view through its parents to the sub-window that holds it and
            // activates that, so the picture shows the reopened chart in front.
            for (QWidget* at = reopened; at; at = at->parentWidget())
                if (auto* window = qobject_cast<QMdiSubWindow*>(at))
                    MainWindow()->GetMdiArea().setActiveSubWindow(window);
            QCoreApplication::processEvents();
        }
        WritePicture(MainWindow(), "ChartTextSession-2-reopened");
        m_app.OnFileSaveAll(); // nothing left to ask about on the way out
    }

    // Declared before m_app and so destroyed after it: the directory still exists while the
    // application shuts down.
    QTemporaryDir m_dir;
    NxLumenApp m_app;
    ScriptedFileDialogService* m_dialogs = nullptr;
};

TEST_F(ChartTextSessionTest, TheTextWindowRefusesACharacterOutsideTheCodePageAndKeepsTheRest) {
    // The steps sit in a void method because a fatal assertion returns from the function it stands
    // in; a failed one ends Session early and still fails the test.
    EXPECT_TRUE(RunSession(m_app, [this] { Session(); }));
}

} // namespace
