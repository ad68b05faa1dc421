// The chart windows of the program's own main window, as a user meets them in a new strategy:
// a new chart opens over most of the document area, or maximised while the chart in front is;
// each chart's tab brings its chart to the front, also a chart never shown before (Powerup of
// a new strategy), which then shows its Block 0.

#include "MainWindowSessionSupport.h"
#include "NxTestPaths.h"
#include "core/NxCommandIds.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/controls/NxSplashScreen.h"

#include "charts/CChartDoc.h"
#include "fakes/ScriptedFileDialogService.h"
#include "platform/docview/NxDocTemplate.h"
#include "ui/flowchart/NxFlowchartView.h"
#include "ui/flowchart/QtChartUiHooks.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

#include <gtest/gtest.h>

namespace {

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

    void Session() {
        NxSplashScreen::HideSplashScreen();
        ASSERT_TRUE(ShowActive(MainWindow()));
        m_dialogs->QueueOpenAnswer({m_dir.filePath(QStringLiteral("Tank.idb")).toStdString()});
        Choose(NxCommandId::kNewStrategy);
        ASSERT_NE(m_app.GetStrategyDoc(), nullptr);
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

    QTemporaryDir m_dir;
    NxLumenApp m_app;
    ScriptedFileDialogService* m_dialogs = nullptr;
    NamingChartHooks* m_names = nullptr;
};

TEST_F(ChartWindowsSessionTest, TabsBringTheirChartsForwardAndNewChartsOpenUsable) {
    EXPECT_TRUE(RunSession(m_app, [this] { Session(); }));
}

} // namespace
