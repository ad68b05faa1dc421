// The chart windows of the program's own main window, as a user meets them in a new strategy:
// a new chart opens over most of the document area, or maximised while the chart in front is;
// each chart's tab brings its chart to the front, also a chart never shown before (Powerup of
// a new strategy), which then shows its Block 0. A report window opens as a chart does and
// goes with its strategy, as does the path in the status bar; a press outside the chart ends a
// connection being drawn and leaves no line behind.

#include "MainWindowSessionSupport.h"
#include "NxTestPaths.h"
#include "core/NxCommandIds.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/controls/NxSplashScreen.h"

#include "application/NxStrategyReports.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxGraphicText.h"
#include "core/UiHooks.h"
#include "core/uihooks/StrategyUiHooks.h"
#include "database/NxDataDude.h"
#include "fakes/ScriptedFileDialogService.h"
#include "platform/docview/NxDocTemplate.h"
#include "strategy/NxStrategyViewSeam.h"
#include "tools/reports/NxStrategyReportsTool.h"
#include "ui/debug/NxDlgProgress.h"
#include "ui/flowchart/NxFlowchartTools.h"
#include "ui/flowchart/NxFlowchartView.h"
#include "ui/flowchart/QtChartUiHooks.h"
#include "ui/frame/NxToolBar.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/reports/NxRichTextFrameWnd.h"
#include "ui/reports/QtRichTextDocument.h"
#include "ui/tree/NxStrategyFrame.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <deque>

#include <gtest/gtest.h>

namespace {

// The toolbar's Select Tool button.
constexpr int kSelectToolPosition = 25;

// New charts take the names the test queues.
class NamingChartHooks : public QtChartUiHooks {
public:
    bool Provides(ChartUiOperation operation) const override {
        return operation == ChartUiOperation::EditFlowchartName || QtChartUiHooks::Provides(operation);
    }
    int EditFlowchartName(int, NxLumenString& name, NxLumenString&) override {
        if (m_names.empty())
            return 0;
        name = m_names.front();
        m_names.pop_front();
        return 1;
    }
    std::deque<std::string> m_names;
};

class ChartWindowsSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        m_dialogs = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        // The program's strategy windows: the pane docks as a strategy opens, Save Strategy asks
        // which charts to save in the program's own list.
        m_app.GetUiHooks().SetStrategy(std::make_unique<QtStrategyUiHooks>());
        m_names = &m_app.GetUiHooks().SetCharts(std::make_unique<NamingChartHooks>());
        ASSERT_EQ(m_app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);
        InstallSessionMainWindow(m_app);
    }

    CMainFrame* MainWindow() { return dynamic_cast<CMainFrame*>(m_app.GetMainFrame()); }
    QMdiArea& Area() { return MainWindow()->GetMdiArea(); }
    void Choose(uint32_t command) { ChooseSessionCommand(m_app, command); }

    CChartDoc* ChartNamed(const std::string& name) {
        for (NxDocument* document : m_app.GetChartTemplate()->GetDocuments())
            if (document->GetTitle() == name || document->GetTitle() == name + "*")
                return dynamic_cast<CChartDoc*>(document);
        return nullptr;
    }
    // The sub-window and view that show the chart.
    QMdiSubWindow* WindowOf(const std::string& name) {
        for (QMdiSubWindow* window : Area().subWindowList())
            if (window->windowTitle().startsWith(QString::fromStdString(name)))
                return window;
        ADD_FAILURE() << "no window of " << name;
        return nullptr;
    }
    NxFlowchartView* ViewOf(const std::string& name) {
        // The view class declares no meta-object of its own: found by its C++ type.
        for (QWidget* widget : MainWindow()->findChildren<QWidget*>())
            if (auto* view = dynamic_cast<NxFlowchartView*>(widget);
                view && view->GetFlowchartDocument() == ChartNamed(name))
                return view;
        ADD_FAILURE() << "no view of " << name;
        return nullptr;
    }
    void NewChart(const std::string& name) {
        m_names->m_names.push_back(name);
        Choose(NxCommandId::kNewChart);
        ASSERT_NE(ChartNamed(name), nullptr) << "no chart " << name;
    }
    // A click on the tab that reads the title, as the person clicks it.
    void ClickTab(const QString& title) {
        auto* tabs = Area().findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).startsWith(title)) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
                QCoreApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no tab " << title.toStdString();
    }

    // The main window shown and the new strategy Tank open in it.
    void NewStrategy() {
        NxSplashScreen::HideSplashScreen();
        ASSERT_TRUE(ShowActive(MainWindow()));
        m_dialogs->QueueOpenAnswer({m_dir.filePath(QStringLiteral("Tank.idb")).toStdString()});
        Choose(NxCommandId::kNewStrategy);
        ASSERT_NE(m_app.GetStrategyDoc(), nullptr);
    }
    // The document area's windows that show a report.
    std::vector<QMdiSubWindow*> ReportWindows() {
        std::vector<QMdiSubWindow*> reports;
        for (QMdiSubWindow* window : Area().subWindowList())
            if (dynamic_cast<NxRichTextFrameWnd*>(window->widget()))
                reports.push_back(window);
        return reports;
    }

    // ---- The mouse in the chart view, as the window system hands it to the view ----

    QPoint InWindow(QWidget* widget, QPoint at) { return widget->mapTo(MainWindow(), at); }
    static QPoint InView(NxFlowchartView& view, NxPoint logical) {
        const NxPoint device = view.LogicalToDevice(logical);
        return {device.x, device.y};
    }
    static void Mouse(NxFlowchartView& view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QWidget* viewport = view.viewport();
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        QCoreApplication::processEvents();
    }
    static void MoveTo(NxFlowchartView& view, QPoint at) { Mouse(view, QEvent::MouseMove, at, Qt::NoButton); }
    static void ClickAt(NxFlowchartView& view, QPoint at) {
        MoveTo(view, at);
        Mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    // The view's picture as the screen shows it, and as a repaint of the whole view draws it.
    QImage Shown(NxFlowchartView& view) {
        QCoreApplication::processEvents();
        const QRect area(InWindow(view.viewport(), QPoint(0, 0)), view.viewport()->size());
        return MainWindow()
            ->screen()
            ->grabWindow(MainWindow()->winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage Repainted(NxFlowchartView& view) {
        return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    void Session() {
        ASSERT_NO_FATAL_FAILURE(NewStrategy());
        CChartDoc* powerup = ChartNamed("Powerup");
        ASSERT_NE(powerup, nullptr);
        QMdiSubWindow* powerupWindow = WindowOf("Powerup");
        ASSERT_NE(powerupWindow, nullptr);
        ASSERT_FALSE(powerupWindow->isVisible()) << "Powerup of a new strategy is not shown yet";

        // The first chart opens as a window over most of the area, not at its content's size.
        ASSERT_NO_FATAL_FAILURE(NewChart("Main"));
        QMdiSubWindow* main = WindowOf("Main");
        ASSERT_NE(main, nullptr);
        const QSize area = Area().viewport()->size();
        EXPECT_TRUE(main->isVisible());
        EXPECT_GE(main->width(), area.width() / 2)
            << "Main opened " << main->width() << " wide in " << area.width();
        EXPECT_GE(main->height(), area.height() / 2)
            << "Main opened " << main->height() << " high in " << area.height();
        WriteSnapshot(MainWindow(), "ChartWindowsSession-1-new-chart");

        // Main maximised, Powerup's tab: Powerup comes to the front, maximised, on its Block 0.
        main->showMaximized();
        QCoreApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(ClickTab(QStringLiteral("Powerup")));
        EXPECT_TRUE(powerupWindow->isVisible());
        EXPECT_TRUE(powerupWindow->isMaximized());
        EXPECT_EQ(Area().activeSubWindow(), powerupWindow);
        EXPECT_EQ(m_app.GetActiveDocument(), powerup);
        NxFlowchartView* powerupView = ViewOf("Powerup");
        ASSERT_NE(powerupView, nullptr);
        powerupView->viewport()->repaint(); // as the display's first paint of the window does
        EXPECT_TRUE(powerupView->IsBlockVisible(0)) << "Powerup's Block 0 is out of sight";
        WriteSnapshot(MainWindow(), "ChartWindowsSession-2-powerup-tab");

        // Main's tab brings Main back; a new chart opens maximised as Main is.
        ASSERT_NO_FATAL_FAILURE(ClickTab(QStringLiteral("Main")));
        EXPECT_EQ(Area().activeSubWindow(), main);
        EXPECT_EQ(m_app.GetActiveDocument(), ChartNamed("Main"));
        ASSERT_NO_FATAL_FAILURE(NewChart("Fill"));
        QMdiSubWindow* fill = WindowOf("Fill");
        ASSERT_NE(fill, nullptr);
        EXPECT_TRUE(fill->isMaximized()) << "a new chart opens maximised while the active one is";
        EXPECT_EQ(Area().activeSubWindow(), fill);
        WriteSnapshot(MainWindow(), "ChartWindowsSession-3-maximised-new-chart");
        m_app.OnFileSaveAll(); // nothing left to ask about on the way out
    }

    void ReportSession() {
        // The program's reports, in windows of their own.
        struct ProgramReports {
            explicit ProgramReports(NxLumenApp& app) {
                NxStrategyReports::Install(&tool);
                app.SetReportDocumentFactory([] { return std::make_unique<QtRichTextDocument>(); });
            }
            ~ProgramReports() { NxStrategyReports::Install(nullptr); }
            NxStrategyReportsTool tool;
        } reports(m_app);
        m_app.SetProgressService(std::make_unique<QtProgressService>());
        ASSERT_NO_FATAL_FAILURE(NewStrategy());
        ASSERT_NO_FATAL_FAILURE(NewChart("Main"));
        QMdiSubWindow* main = WindowOf("Main");
        ASSERT_NE(main, nullptr);
        const std::string path = m_app.GetStrategyDoc()->GetPathName();
        EXPECT_EQ(MainWindow()->statusBar()->currentMessage().toStdString(), path);

        // With the chart maximised the report opens maximised in front of it.
        main->showMaximized();
        QCoreApplication::processEvents();
        Choose(NxCommandId::kPrintCrossReference);
        std::vector<QMdiSubWindow*> windows = ReportWindows();
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_TRUE(windows[0]->isVisible());
        EXPECT_TRUE(windows[0]->isMaximized()) << "a report opens maximised while the chart is";
        EXPECT_EQ(Area().activeSubWindow(), windows[0]);
        WriteSnapshot(MainWindow(), "ChartWindowsSession-4-report-maximised");

        // With the chart a normal window the next report covers most of the area.
        windows[0]->close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_app.GetReportDocuments().empty()) << "closing its window closes the report";
        main->showNormal();
        Choose(NxCommandId::kPrintCrossReference);
        windows = ReportWindows();
        ASSERT_EQ(windows.size(), 1u);
        const QSize area = Area().viewport()->size();
        EXPECT_FALSE(windows[0]->isMaximized());
        EXPECT_GE(windows[0]->width(), area.width() / 2)
            << "the report opened " << windows[0]->width() << " wide in " << area.width();
        EXPECT_GE(windows[0]->height(), area.height() / 2)
            << "the report opened " << windows[0]->height() << " high in " << area.height();
        EXPECT_EQ(Area().activeSubWindow(), windows[0]);
        WriteSnapshot(MainWindow(), "ChartWindowsSession-5-report");

        // Closing the strategy closes its report, and the status bar forgets its path.
        m_app.OnFileSaveAll();
        Choose(NxCommandId::kCloseStrategy);
        ASSERT_EQ(m_app.GetStrategyDoc(), nullptr);
        EXPECT_TRUE(m_app.GetReportDocuments().empty());
        EXPECT_TRUE(ReportWindows().empty()) << "a report outlived its strategy";
        EXPECT_EQ(MainWindow()->statusBar()->currentMessage(), QString());
        WriteSnapshot(MainWindow(), "ChartWindowsSession-6-strategy-closed");
    }

    // Tank closed and opened again, its pane then going to the dock as it does for a strategy
    // saved so: the chart window in front is the active one and its tab the current one, not the
    // hidden frame the pane left.
    void ReopenSession() {
        ASSERT_NO_FATAL_FAILURE(NewStrategy());
        ASSERT_NO_FATAL_FAILURE(NewChart("Main"));
        const std::string path = m_app.GetStrategyDoc()->GetPathName();
        m_app.OnFileSaveAll();
        Choose(NxCommandId::kCloseStrategy);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_dialogs->QueueOpenAnswer({path});
        Choose(NxCommandId::kOpenStrategy);
        ASSERT_NE(m_app.GetStrategyDoc(), nullptr);
        const auto* pane = dynamic_cast<const NxView*>(m_app.GetStrategyDoc()->GetFirstView());
        auto* frame = dynamic_cast<NxStrategyFrame*>(pane ? pane->GetParentFrame() : nullptr);
        ASSERT_NE(frame, nullptr);
        QMdiSubWindow* strategyWindow = frame->SubWindow();
        ASSERT_NE(strategyWindow, nullptr);
        QCoreApplication::processEvents();
        ASSERT_FALSE(strategyWindow->isVisible()) << "the program's strategy hooks dock the pane as it opens";

        QMdiSubWindow* active = Area().activeSubWindow();
        ASSERT_NE(active, nullptr);
        EXPECT_TRUE(active->isVisible())
            << "the active window " << active->windowTitle().toStdString() << " is hidden";
        const QList<QMdiSubWindow*> stacked = Area().subWindowList(QMdiArea::StackingOrder);
        QMdiSubWindow* front = nullptr;
        for (QMdiSubWindow* window : stacked)
            if (window->isVisible())
                front = window;
        EXPECT_EQ(active, front) << "the active window is not the one in front";
        auto* tabs = Area().findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_TRUE(active->windowTitle().startsWith(
            tabs->tabText(tabs->currentIndex()).remove(QStringLiteral("..."))))
            << "the current tab reads " << tabs->tabText(tabs->currentIndex()).toStdString();
        WriteSnapshot(MainWindow(), "ChartWindowsSession-9-reopened");
    }

    // Main kept, at its save, where the document area no longer holds it (as at another scale
    // factor): reopened with its strategy, it lies inside the area, moved, and shrunk only when
    // larger; one kept wholly outside opens where a new chart does.
    void KeptPlacementSession() {
        ASSERT_NO_FATAL_FAILURE(NewStrategy());
        ASSERT_NO_FATAL_FAILURE(NewChart("Main"));
        const std::string path = m_app.GetStrategyDoc()->GetPathName();
        const QRect area = Area().viewport()->rect();
        const QSize half = area.size() / 2;
        const struct {
            const char* name;
            QRect kept;
            bool keepsSize;
        } cases[] = {
            {"past the right edge", QRect(QPoint(area.width() - 100, 10), half), true},
            {"past the bottom edge", QRect(QPoint(10, area.height() - 60), half), true},
            {"larger than the area", QRect(QPoint(0, 0), 2 * area.size()), false},
            {"wholly outside", QRect(QPoint(area.width() + 40, 10), half), false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            QMdiSubWindow* main = WindowOf("Main");
            ASSERT_NE(main, nullptr);
            main->showNormal();
            main->setGeometry(c.kept);
            ChartNamed("Main")->SetModifiedFlag(1);
            m_app.OnFileSaveAll();
            Choose(NxCommandId::kCloseStrategy);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            m_dialogs->QueueOpenAnswer({path});
            Choose(NxCommandId::kOpenStrategy);
            ASSERT_NE(m_app.GetStrategyDoc(), nullptr);
            QCoreApplication::processEvents();
            main = WindowOf("Main");
            ASSERT_NE(main, nullptr);
            ASSERT_FALSE(main->isMaximized());
            const QRect shown = main->geometry();
            EXPECT_TRUE(Area().viewport()->rect().contains(shown))
                << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " in "
                << area.width() << "x" << area.height();
            if (c.keepsSize) {
                EXPECT_EQ(shown.size(), c.kept.size());
            }
            WriteSnapshot(MainWindow(), "ChartWindowsSession-10-kept-placement");
        }
        m_app.OnFileSaveAll();
    }

    // A connection from Block 1 with two bends, the pointer beyond them: ended by the step, it
    // leaves no connection, no bend outside the chart and no line on the screen.
    void ConnectionSession() {
        ASSERT_NO_FATAL_FAILURE(NewStrategy());
        ASSERT_NO_FATAL_FAILURE(NewChart("Main"));
        CChartDoc* chart = ChartNamed("Main");
        ASSERT_NE(chart, nullptr);
        NxActionBlock block;
        block.SetId(chart->AllocateGraphicId());
        block.SetName("Block 1");
        block.SetOwnerId(chart->GetId());
        block.SetOwnerKind(NxScopeChart);
        block.SetRect(96, 96, 192, 144);
        ASSERT_EQ(m_app.GetDataDude().AddGraphic(block, NxScopeChart, chart->GetId()), 1);
        // Beside the docked strategy pane the chart gets the rest of the area: the bends lie in it.
        WindowOf("Main")->showMaximized();
        QCoreApplication::processEvents();
        NxFlowchartView* view = ViewOf("Main");
        ASSERT_NE(view, nullptr);
        view->viewport()->repaint();
        QWidget* selectTool = MainWindow()->GetToolBar().WidgetAt(kSelectToolPosition);
        ASSERT_NE(selectTool, nullptr);
        ASSERT_TRUE(selectTool->isVisible());

        struct Case {
            const char* name;
            std::function<void()> end;
        };
        const Case cases[] = {
            // The view holds the mouse: the window system hands it the click on the toolbar.
            {"a click on the toolbar",
             [&] {
                 ASSERT_EQ(QWidget::mouseGrabber(), view->viewport());
                 const QPoint onTool = view->viewport()->mapFrom(
                     MainWindow(), InWindow(selectTool, selectTool->rect().center()));
                 ASSERT_FALSE(view->viewport()->rect().contains(onTool));
                 ClickAt(*view, onTool);
             }},
            {"Escape",
             [&] {
                 view->setFocus();
                 QTest::keyClick(view, Qt::Key_Escape);
             }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Choose(NxCommandId::kLineTool);
            ClickAt(*view, InView(*view, {144, 120}));
            MoveTo(*view, InView(*view, {250, 110}));
            ClickAt(*view, InView(*view, {250, 110}));
            MoveTo(*view, InView(*view, {250, 160}));
            ClickAt(*view, InView(*view, {250, 160}));
            MoveTo(*view, InView(*view, {300, 160}));
            for (const NxPoint point :
                 {NxPoint{144, 120}, NxPoint{250, 110}, NxPoint{250, 160}, NxPoint{300, 160}})
                ASSERT_TRUE(view->viewport()->rect().contains(InView(*view, point)))
                    << "a point beyond the view";
            ASSERT_EQ(view->GetTools().GetNewConnection().GetVertexList().GetCount(), 3u)
                << "the line is drawn";
            WriteSnapshot(MainWindow(), "ChartWindowsSession-7-connection-drawn");

            c.end();
            EXPECT_EQ(view->GetTools().GetNewConnection().GetSourceBlockId(), -1) << "the connection ended";
            EXPECT_EQ(view->GetTools().GetNewConnection().GetVertexList().GetCount(), 0u);
            NxDataDude::GraphicCopy graphic;
            for (m_app.GetDataDude().GetFirstGraphic(graphic, NxScopeChart, chart->GetId()); graphic;
                 m_app.GetDataDude().GetGraphicAfter(graphic, graphic->GetId(), NxScopeChart, chart->GetId()))
                EXPECT_EQ(dynamic_cast<NxConnection*>(graphic.get()), nullptr) << "a connection was stored";
            const QImage shown = Shown(*view);
            const QImage repainted = Repainted(*view);
            EXPECT_TRUE(shown == repainted) << "the screen keeps pixels of the line";
            WriteSnapshot(MainWindow(), "ChartWindowsSession-8-connection-ended");
            // A click in the chart now is the tool's again, not the end of a taken press.
            m_app.SelectTool(NxLumenApp::toolSelect);
        }
        m_app.OnFileSaveAll();
    }

    // The texts of the chart's text graphics.
    std::vector<std::string> ChartTexts(const CChartDoc& chart) {
        std::vector<std::string> texts;
        NxDataDude::GraphicCopy graphic;
        for (m_app.GetDataDude().GetFirstGraphic(graphic, NxScopeChart, chart.GetId()); graphic;
             m_app.GetDataDude().GetGraphicAfter(graphic, graphic->GetId(), NxScopeChart, chart.GetId()))
            if (auto* text = dynamic_cast<NxGraphicText*>(graphic.get()))
                texts.push_back(text->GetName());
        return texts;
    }

    // A new text typed with the Text tool, the editor then left as a user leaves it: the text
    // stays in the chart, the chart is marked modified, and Ctrl+S (Save Strategy, which lists
    // the modified chart) writes it to the chart's file.
    void TextSession() {
        ASSERT_NO_FATAL_FAILURE(NewStrategy());
        ASSERT_NO_FATAL_FAILURE(NewChart("Main"));
        CChartDoc* chart = ChartNamed("Main");
        ASSERT_NE(chart, nullptr);
        NxFlowchartView* view = ViewOf("Main");
        ASSERT_NE(view, nullptr);
        // Ctrl+S with the modified chart chosen in the Save Strategy list.
        const auto save = [&](QWidget* focus) {
            WhenModal([](QWidget* modal) {
                QTest::mouseClick(Control<QPushButton>(*modal, IDOK), Qt::LeftButton);
            });
            // Keys reach the main window's shortcuts only while it is the active window.
            MainWindow()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(MainWindow()));
            focus->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
            QCoreApplication::processEvents();
        };
        struct Case {
            const char* name;
            const char* typed;
            std::function<void(QWidget* editor)> leave;
            bool saved; // the way of leaving saved the chart
        };
        const Case cases[] = {
            {"the Select tool, then a click elsewhere", "Hello",
             [&](QWidget*) {
                 Choose(NxCommandId::kSelectTool);
                 ClickAt(*view, InView(*view, {500, 420}));
             },
             false},
            {"another tool picked", "Tank level", [&](QWidget*) { Choose(NxCommandId::kActionBlockTool); },
             false},
            {"Ctrl+S while typing", "Pump", save, true},
        };
        std::vector<std::string> expected;
        int row = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Choose(NxCommandId::kTextTool);
            ClickAt(*view, InView(*view, {150, int32_t(100 + 80 * row++)}));
            auto* editor = view->findChild<QTextEdit*>();
            ASSERT_NE(editor, nullptr);
            ASSERT_TRUE(editor->isVisible());
            editor->setFocus();
            QTest::keyClicks(editor, c.typed);
            WriteSnapshot(MainWindow(), "ChartWindowsSession-9-new-text-typed");
            c.leave(editor);
            expected.push_back(c.typed);
            EXPECT_EQ(ChartTexts(*chart), expected);
            QTextEdit* left = view->findChild<QTextEdit*>();
            EXPECT_FALSE(left && left->isVisible()) << "the editor is gone";
            if (!c.saved) {
                EXPECT_TRUE(chart->IsModified());
                view->setFocus();
                save(view);
            }
            EXPECT_FALSE(chart->IsModified());
            EXPECT_NE(ReadBytes(m_dir.filePath(QStringLiteral("Main.cht"))).find(c.typed), std::string::npos)
                << "the save wrote the text";
        }
        m_app.SelectTool(NxLumenApp::toolSelect);
        WriteSnapshot(MainWindow(), "ChartWindowsSession-10-texts-kept");
    }

    static std::string ReadBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    QTemporaryDir m_dir;
    NxLumenApp m_app;
    ScriptedFileDialogService* m_dialogs = nullptr;
    NamingChartHooks* m_names = nullptr;
};

TEST_F(ChartWindowsSessionTest, TabsBringTheirChartsForwardAndNewChartsOpenUsable) {
    EXPECT_TRUE(RunSession(m_app, [this] { Session(); }));
}

TEST_F(ChartWindowsSessionTest, AReportOpensAsAChartDoesAndGoesWithItsStrategy) {
    EXPECT_TRUE(RunSession(m_app, [this] { ReportSession(); }));
}

TEST_F(ChartWindowsSessionTest, AReopenedStrategyWithItsPaneDockedActivatesTheChartInFront) {
    EXPECT_TRUE(RunSession(m_app, [this] { ReopenSession(); }));
}

// Also run at QT_SCALE_FACTOR=2 (entry ui_frame_placements_scale_2).
TEST_F(ChartWindowsSessionTest, AKeptPlacementOpensInsideTheDocumentArea) {
    EXPECT_TRUE(RunSession(m_app, [this] { KeptPlacementSession(); }));
}

TEST_F(ChartWindowsSessionTest, APressOutsideTheChartOrEscapeEndsAConnectionWithoutTrace) {
    EXPECT_TRUE(RunSession(m_app, [this] { ConnectionSession(); }));
}

TEST_F(ChartWindowsSessionTest, ANewTextIsKeptHoweverTheEditorIsLeft) {
    EXPECT_TRUE(RunSession(m_app, [this] { TextSession(); }));
}

} // namespace
