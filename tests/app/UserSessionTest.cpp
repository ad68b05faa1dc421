// A user's whole session, offscreen, through the program's own start-up (NxProgramSetup and
// NxLumenApp::Run, as main.cpp runs them) against the built zel-fake-engine: nothing of the
// program is scripted; the test clicks and types into the real widgets and answers each modal
// window as it shows among the top-level widgets (UserSessionWindows). Any message box a step
// does not expect fails the test with its text. A picture per step goes to ZEL_UI_SNAPSHOTS
// (scripts/docs-pictures.sh keeps three of them for the README).
//
// The engine's time moves only when the test ticks it, so every wait below is bounded by engine
// ticks, never by the clock on the wall.

#include "NxTestPaths.h"
#include "UserSessionWindows.h"
#include "app/NxProgramSetup.h"
#include "core/NxOwnedAs.h"
#include "fakes/engine/FakeEngineDebuggers.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxInstructionBlock.h"
#include "charts/NxScriptBlock.h"
#include "core/NxCommandIds.h"
#include "database/NxDataDude.h"
#include "database/NxVintraController.h"
#include "debugger/engine/NxDebugDude.h"
#include "fakes/DebuggerProcessState.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/docview/NxDocument.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxCrcStamp.h"
#include "ui/blocks/NxDlgDetails.h"
#include "ui/blocks/NxDlgEditScript.h"
#include "ui/blocks/NxDlgEditSubroutineParameter.h"
#include "ui/blocks/NxDlgInEdit.h"
#include "ui/blocks/NxDlgLumenExtensions.h"
#include "ui/blocks/NxDlgSubroutineConfigure.h"
#include "ui/blocks/NxEditorCtrl.h"
#include "ui/blocks/NxInstructionScroll.h"
#include "ui/blocks/NxSaveStrategy.h"
#include "ui/controls/NxDialogBarEditControl.h"
#include "ui/controls/NxLumenDialog.h"
#include "ui/controls/NxSplashScreen.h"
#include "ui/controls/NxSysColors.h"
#include "ui/debug/NxDlgConfigVintraCntlr.h"
#include "ui/debug/NxDlgDebugPrompt.h"
#include "ui/debug/NxDlgDownloadProgress.h"
#include "ui/debug/NxDlgEngineDefinition.h"
#include "ui/debug/NxDlgProgress.h"
#include "ui/exchange/NxDlgExportChart.h"
#include "ui/exchange/NxDlgImportChart.h"
#include "ui/flowchart/CLumDialogBar.h"
#include "ui/flowchart/CMDITabbedWnd.h"
#include "ui/flowchart/NxDlgConnectionType.h"
#include "ui/flowchart/NxDlgContinueBlockExit.h"
#include "ui/flowchart/NxDlgNameFlowchart.h"
#include "ui/flowchart/NxFlowchartView.h"
#include "ui/flowchart/NxFlowchartWnd.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/NxCommandActions.h"
#include "ui/frame/NxProgramIdentity.h"
#include "ui/frame/NxToolBar.h"
#include "ui/inspect/NxChartStatusModel.h"
#include "ui/inspect/NxDlgChartStatus.h"
#include "ui/inspect/NxDlgVariableInspect.h"
#include "ui/iounits/NxDlgConfigureER.h"
#include "ui/iounits/NxDlgConfigureModule.h"
#include "ui/iounits/NxDlgConfigurePID.h"
#include "ui/iounits/NxDlgConfigurePoint2.h"
#include "ui/iounits/NxDlgEditIOUnit.h"
#include "ui/iounits/NxModPtTreeModel.h"
#include "ui/points/NxDlgEditAnalogPoint.h"
#include "ui/points/NxDlgEditDigitalPoint.h"
#include "ui/reports/NxDlgFind.h"
#include "ui/reports/NxDlgReplace.h"
#include "ui/reports/NxRichTextFrameWnd.h"
#include "ui/reports/QtRichTextDocument.h"
#include "ui/variables/NxDlgEditEventReaction.h"
#include "ui/variables/NxDlgEditPID2.h"
#include "ui/variables/NxDlgEditVariable.h"
#include "ui/watch/NxDlgAddWatch.h"
#include "ui/watch/NxWatchListCtrl.h"
#include "ui/watch/NxWatchListModel.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace NxCommandId;

// ---- A person's hands: keys and clicks on the controls of a window ----

void Click(const QWidget& window, int id) {
    auto* button = Control<QAbstractButton>(window, id);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << "control " << id << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
}

// QTest's release of Ctrl still says Ctrl is down, and the program asks the keyboard whether
// it is held (Ctrl with Compile All opens the run file): a plain release as a keyboard sends.
void LetGoOfCtrl(QWidget* widget) {
    QTest::keyRelease(widget, Qt::Key_Control, Qt::NoModifier);
}

// Selects what the field holds and types the text over it.
void Type(const QWidget& window, int id, const QString& text) {
    auto* field = Control<QLineEdit>(window, id);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    LetGoOfCtrl(field);
    QTest::keyClicks(field, text);
}

// Picks the entry of a drop-down list with the keyboard: Home, then Down to the entry.
void Pick(const QWidget& window, int id, const QString& entry) {
    auto* combo = Control<QComboBox>(window, id);
    ASSERT_NE(combo, nullptr);
    const int row = combo->findText(entry);
    ASSERT_GE(row, 0) << "no entry " << entry.toStdString() << " in control " << id;
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int step = 0; step < row; ++step)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentText(), entry);
}

class UserSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        ResetDebuggerProcessState();
        // As main.cpp: the program's name and settings place, and the main window ends the program.
        NxSetProgramIdentity();
        qApp->setQuitOnLastWindowClosed(false);
        ASSERT_FALSE(m_engine.Address().empty()) << "the built fake engine did not start";
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        m_setup = std::make_unique<NxProgramSetup>(m_app);
        auto* messages = dynamic_cast<QtMessageService*>(&m_app.GetMessageService());
        ASSERT_NE(messages, nullptr);
        m_windows = std::make_unique<UserSessionWindows>(*messages);
        // The debugger's pauses move the engine's time (the engine runs with no clock of its own).
        Linkwire& link = m_app.GetLinkwire();
        char definition[kLwDefinitionSize];
        ASSERT_EQ(link.LwMakeDefinition(definition, m_engine.Address().c_str(), "Clock"), 0);
        ASSERT_EQ(link.LwOpen(&m_link, definition, 0), 0);
        m_clock = std::make_unique<FakeEngineClock>(link, m_link);
        MakeDebuggersOnEngineTime(m_app, *m_clock, m_dir.path());
        // The strategies' folder: in the temporary folder, or the one ZEL_SESSION_FOLDER names
        // (the README's pictures show the strategy's path in the status bar). It starts empty.
        const QString named = qEnvironmentVariable("ZEL_SESSION_FOLDER");
        m_strategies.setPath(named.isEmpty() ? m_dir.filePath(QStringLiteral("Strategies")) : named);
        ASSERT_TRUE(m_strategies.isEmpty()) << m_strategies.path().toStdString() << " is not empty";
        ASSERT_TRUE(QDir().mkpath(m_strategies.path()));
    }
    void TearDown() override {
        m_app.GetLinkwire().LwClose(&m_link);
        ResetDebuggerProcessState();
    }

    // ---- The program ----

    CMainFrame* MainWindow() { return dynamic_cast<CMainFrame*>(m_app.GetMainFrame()); }
    CStrategyDoc* Strategy() { return m_app.GetStrategyDoc(); }
    QString StrategyPath() const { return m_strategies.filePath(QStringLiteral("Tank/Tank.idb")); }

    // The command chosen as a click on its menu item does.
    void Choose(uint32_t command) {
        QAction* action = MainWindow()->findChild<QAction*>(QStringLiteral("command%1").arg(command));
        ASSERT_NE(action, nullptr) << "no menu item for command " << command;
        MainWindow()->GetCommands().UpdateAll();
        ASSERT_TRUE(action->isEnabled()) << "command " << command << " is disabled";
        action->trigger();
        BackToTheEventLoop();
    }
    // What the program's event loop does between two of the person's actions. The session runs
    // inside one call from that loop, where windows closed with deleteLater would stay until the
    // session ends: they go here, as they would once the loop has them.
    static void BackToTheEventLoop() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The command's toolbar button (a command the menus do not hold).
    void ClickToolbarButton(uint32_t command) {
        auto* toolbar = MainWindow()->findChild<NxToolBar*>();
        ASSERT_NE(toolbar, nullptr);
        MainWindow()->UpdateToolBarButtons();
        for (int position = 0; position < NxToolBar::kButtonCount; ++position)
            if (NxToolBar::CommandAt(position) == static_cast<int>(command)) {
                QAction* button = toolbar->ActionAt(position);
                ASSERT_NE(button, nullptr);
                ASSERT_TRUE(button->isEnabled()) << "the toolbar button of " << command << " is disabled";
                button->trigger();
                BackToTheEventLoop();
                return;
            }
        ADD_FAILURE() << "no toolbar button for command " << command;
    }
    // A key with Ctrl in the main window.
    void PressInMainWindow(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        MainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow(), 60000))
            << "the main window did not become active";
        QTest::keyClick(MainWindow(), key, modifiers);
        LetGoOfCtrl(MainWindow());
    }

    // The file dialog: the path pasted into the name box (typed key by key the dialog would
    // follow each folder) and Enter.
    void ExpectFileDialog(const char* what, const QString& path) {
        m_windows->Expect<QFileDialog>(what, [path](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
    }

    // ---- The strategy tree ----

    QTreeView& Tree() {
        auto* tree = MainWindow()->findChild<QTreeView*>(QStringLiteral("strategyTree"));
        EXPECT_NE(tree, nullptr);
        return *tree;
    }
    // The node at the path of node texts, each found anywhere below the one before (a text
    // matches a node's text up to " (", as in "Control Engines (Fake)"), its parents expanded.
    QModelIndex Node(const QStringList& path) {
        QTreeView& tree = Tree();
        QModelIndex parent;
        for (const QString& name : path) {
            const QModelIndex found = FindBelow(parent, name);
            if (!found.isValid()) {
                ADD_FAILURE() << "no node " << name.toStdString() << " in the tree:\n" << TreeText();
                return {};
            }
            parent = found;
        }
        for (QModelIndex above = parent.parent(); above.isValid(); above = above.parent())
            tree.expand(above);
        tree.scrollTo(parent);
        return parent;
    }
    // Level by level: the strategy's own node before a same-named one deeper down (the folders
    // of an included subroutine repeat the strategy's).
    QModelIndex FindBelow(const QModelIndex& parent, const QString& name) {
        QAbstractItemModel* model = Tree().model();
        std::vector<QModelIndex> level{parent};
        while (!level.empty()) {
            std::vector<QModelIndex> next;
            for (const QModelIndex& node : level)
                for (int row = 0; row < model->rowCount(node); ++row) {
                    const QModelIndex child = model->index(row, 0, node);
                    const QString text = child.data().toString();
                    if (text == name || text.startsWith(name + QStringLiteral(" (")))
                        return child;
                    next.push_back(child);
                }
            level.swap(next);
        }
        return {};
    }
    std::string TreeText(const QModelIndex& parent = {}, int depth = 0) {
        QAbstractItemModel* model = Tree().model();
        std::string text;
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex child = model->index(row, 0, parent);
            text += std::string(static_cast<size_t>(depth) * 2, ' ') + child.data().toString().toStdString() +
                    "\n";
            text += TreeText(child, depth + 1);
        }
        return text;
    }
    // A right click on the node and the entry of its context menu.
    void TreeCommand(const QStringList& path, const QString& entry) {
        const QModelIndex node = Node(path);
        ASSERT_TRUE(node.isValid());
        m_windows->ExpectMenuEntry(entry);
        QWidget* viewport = Tree().viewport();
        // On the middle of the label, as a user clicks: beside it the tree shows no menu.
        const QRect row = Tree().visualRect(node);
        const int iconAndGap = 20;
        const QPoint at(row.left() + iconAndGap +
                            Tree().fontMetrics().horizontalAdvance(node.data().toString()) / 2,
                        row.center().y());
        QTest::mouseClick(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &menu);
        QCoreApplication::processEvents();
    }

    // ---- Step 1: a new strategy and its control engine ----

    void NewStrategyWithTheFakeEngine() {
        ASSERT_TRUE(QDir().mkpath(m_strategies.filePath(QStringLiteral("Tank"))));
        ExpectFileDialog("the new strategy's file dialog", StrategyPath());
        Choose(kNewStrategy);
        ASSERT_NE(Strategy(), nullptr) << "no strategy was made";
        EXPECT_EQ(Strategy()->GetTitle(), "Tank");

        const QString address = QString::fromStdString(m_engine.Address());
        m_windows->Expect<NxDlgConfigVintraCntlr>(
            "Configure Control Engines", [this, address](auto& engines) {
                m_windows->Expect<NxDlgEngineDefinition>(
                    "the engine's name and address", [address](auto& engine) {
                        Type(engine, NxDlgEngineDefinition::kNameId, QStringLiteral("Fake"));
                        Type(engine, NxDlgEngineDefinition::kAddressId, address);
                        Click(engine, NxLumenDialog::kOkId);
                    });
                Click(engines, NxDlgConfigVintraCntlr::kAddId);
                EXPECT_EQ(Control<QLineEdit>(engines, NxDlgConfigVintraCntlr::kActiveEngineId)->text(),
                          QStringLiteral("\\\\%1\\Fake").arg(address));
                m_windows->Picture(&engines, "control-engines");
                Click(engines, NxLumenDialog::kOkId);
            });
        Choose(kConfigureControlEngines);
        ASSERT_NE(Strategy()->GetActiveController(), nullptr);
        EXPECT_EQ(Strategy()->GetActiveController()->GetName(), "Fake");
        m_windows->ExpectAllAnswered("new strategy");
        m_windows->Picture(MainWindow(), "new-strategy");
    }

    // ---- Step 2: variables, an I/O unit with points, a PID loop and an event/reaction ----

    struct NewVariable {
        const char* folder;
        const char* name;
        const char* type;
        const char* initialValue; // empty: left as offered
        const char* size;         // a table's length or a string's width; empty: none
    };

    void AddVariable(const NewVariable& variable) {
        m_windows->Expect<NxDlgEditVariable>(std::string("Add Variable ") + variable.name, [variable](
                                                                                               auto& dialog) {
            Type(dialog, NxDlgEditVariable::kNameId, QString::fromLatin1(variable.name));
            Pick(dialog, NxDlgEditVariable::kTypeId, QString::fromLatin1(variable.type));
            if (*variable.size)
                Type(dialog,
                     QString::fromLatin1(variable.type).contains(QStringLiteral("Table"))
                         ? NxDlgEditVariable::kTableLengthId
                         : NxDlgEditVariable::kStringWidthId,
                     QString::fromLatin1(variable.size));
            if (*variable.initialValue)
                Type(dialog, NxDlgEditVariable::kInitialValueId, QString::fromLatin1(variable.initialValue));
            Click(dialog, NxLumenDialog::kOkId);
        });
        TreeCommand({QString::fromLatin1(variable.folder)}, QStringLiteral("Add..."));
        std::unique_ptr<NxLumenItem> stored;
        m_app.GetDataDude().FindItemByNameAnyKind(stored, variable.name, NxScopeStrategy, -1);
        EXPECT_NE(stored, nullptr) << variable.name << " was not added";
    }

    void AddVariables() {
        const NewVariable variables[] = {
            {"Numeric Variables", "nCount", "Integer 32", "0", ""},
            {"Numeric Variables", "fLevel", "Float", "1.5", ""},
            {"String Variables", "sMessage", "String", "hello", "32"},
            {"Numeric Tables", "tRecipe", "Integer 32 Table", "", "4"},
        };
        for (const NewVariable& variable : variables)
            AddVariable(variable);
        m_windows->ExpectAllAnswered("variables");
    }

    // A click on the row of a tree or list view (a double click opens it).
    static void ClickRow(QAbstractItemView& view, const QModelIndex& index, bool twice = false) {
        ASSERT_TRUE(index.isValid());
        view.scrollTo(index);
        const QPoint at = view.visualRect(index).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    }

    // A module added at the position of the points dialog: its kind's radio button and the
    // first model offered, its points left to the point dialogs.
    void AddModule(NxDlgConfigurePoint2& points, int position, int kindRadio) {
        m_windows->Expect<NxDlgConfigureModule>("Add Module", [kindRadio](auto& module) {
            Click(module, kindRadio);
            auto* models = Control<QTreeWidget>(module, NxDlgConfigureModule::kModuleListId);
            ASSERT_GT(models->topLevelItemCount(), 0);
            QTest::mouseClick(models->viewport(), Qt::LeftButton, {},
                              models->visualItemRect(models->topLevelItem(0)).center());
            if (auto* autoCreate = Control<QCheckBox>(module, NxDlgConfigureModule::kAutoCreateId);
                autoCreate->isVisible() && autoCreate->isChecked())
                QTest::mouseClick(autoCreate, Qt::LeftButton);
            Click(module, NxLumenDialog::kOkId);
        });
        auto& tree = *Control<QTreeView>(points, NxDlgConfigurePoint2::kTreeId);
        ClickRow(tree, points.Model().FindModuleNode(position));
        Click(points, NxDlgConfigurePoint2::kAddId);
    }

    // The I/O Units folder's Add... and the unit dialog: its name, type, port (empty: the one
    // the dialog offers) and address.
    void AddIoUnit(const QString& name, const QString& type, const QString& port, const QString& address) {
        m_windows->Expect<NxDlgEditIOUnit>("Add I/O Unit " + name.toStdString(), [=](auto& unit) {
            Type(unit, NxDlgEditIOUnit::kNameId, name);
            Pick(unit, NxDlgEditIOUnit::kTypeId, type);
            if (!port.isEmpty())
                Pick(unit, NxDlgEditIOUnit::kPortId, port);
            Type(unit, NxDlgEditIOUnit::kPrimaryAddressId, address);
            Click(unit, NxLumenDialog::kOkId);
        });
        TreeCommand({QStringLiteral("I/O Units")}, QStringLiteral("Add..."));
        m_windows->ExpectAllAnswered("I/O unit");
    }

    void AddIoUnitWithPoints() {
        AddIoUnit(QStringLiteral("Rack1"), QStringLiteral("ZB-M64"), QString(), QStringLiteral("127.0.0.1"));

        m_windows->Expect<NxDlgConfigurePoint2>("Modules and Points", [this](auto& points) {
            AddModule(points, 0, NxDlgConfigureModule::kDigitalInputId);
            m_windows->Expect<NxDlgEditDigitalPoint>("Add Digital Point", [](auto& point) {
                Type(point, NxDlgEditDigitalPoint::kNameId, QStringLiteral("diPump"));
                Click(point, NxLumenDialog::kOkId);
            });
            auto& tree = *Control<QTreeView>(points, NxDlgConfigurePoint2::kTreeId);
            tree.expandAll();
            ClickRow(tree, points.Model().FindChannelNode(0));
            Click(points, NxDlgConfigurePoint2::kAddId);

            AddModule(points, 1, NxDlgConfigureModule::kAnalogOutputId);
            m_windows->Expect<NxDlgEditAnalogPoint>("Add Analog Point", [](auto& point) {
                Type(point, NxDlgEditAnalogPoint::kNameId, QStringLiteral("aoValve"));
                Click(point, NxLumenDialog::kOkId);
            });
            tree.expandAll();
            ClickRow(tree, points.Model().FindChannelNode(4));
            Click(points, NxDlgConfigurePoint2::kAddId);
            tree.expandAll();
            m_windows->Picture(&points, "io-points");
            Click(points, NxLumenDialog::kOkId);
        });
        TreeCommand({QStringLiteral("Rack1"), QStringLiteral("Modules and Points")},
                    QStringLiteral("Add..."));
        for (const char* name : {"diPump", "aoValve"}) {
            std::unique_ptr<NxLumenItem> point;
            m_app.GetDataDude().FindItemByNameAnyKind(point, name, NxScopeStrategy, -1);
            EXPECT_NE(point, nullptr) << name << " was not added";
        }
        m_windows->ExpectAllAnswered("I/O points");
    }

    // A PID loop of the unit through the unit's PID list and the loop's editor: its input the
    // analog point, its output the one the editor offers first.
    void AddPidLoop() {
        m_windows->Expect<NxDlgConfigurePID>("Configure PID Loops", [this](auto& loops) {
            m_windows->Expect<NxDlgEditPID2>("Add PID Loop", [](auto& loop) {
                Type(loop, NxDlgEditPID2::kNameId, QStringLiteral("pidLevel"));
                Click(loop, NxLumenDialog::kOkId);
            });
            Click(loops, NxDlgConfigurePID::kAddId);
            m_windows->Picture(&loops, "pid-loops");
            Click(loops, NxLumenDialog::kOkId);
        });
        TreeCommand({QStringLiteral("Rack1"), QStringLiteral("PIDs")}, QStringLiteral("Add..."));
        std::unique_ptr<NxLumenItem> loop;
        m_app.GetDataDude().FindItemByNameAnyKind(loop, "pidLevel", NxScopeStrategy, -1);
        EXPECT_NE(loop, nullptr) << "the PID loop was not added";
        m_windows->ExpectAllAnswered("PID loop");
        for (const char* shown : {"nCount", "sMessage", "tRecipe", "aoValve", "pidLevel"})
            Node({QString::fromLatin1(shown)});
        m_windows->Picture(MainWindow(), "variables-and-io");
    }

    // The mixed rack carries no event/reactions; a digital four-address rack does (the tree
    // shows it an E/Rs folder). Rack2 is added on the Ethernet port through the I/O
    // unit dialog; the folder's Add... lists the unit's event/reaction positions, and Add opens
    // the event/reaction editor: a pattern of the inputs as the event (it names no point), the
    // outputs set as the reaction; OK, then Close.
    void AddEventReaction() {
        AddIoUnit(QStringLiteral("Rack2"), QStringLiteral("ZB-D16F"), QStringLiteral("Ethernet"),
                  QStringLiteral("127.0.0.2"));

        m_windows->Expect<NxDlgConfigureER>("Configure Event/Reactions", [this](auto& positions) {
            m_windows->Expect<NxDlgEditEventReaction>("Add Event/Reaction", [this](auto& edit) {
                Type(edit, NxDlgEditEventReaction::kNameId, QStringLiteral("erPattern"));
                Pick(edit, NxDlgEditEventReaction::kEventTypeId, QStringLiteral("Inputs Match Pattern"));
                Pick(edit, NxDlgEditEventReaction::kReactionTypeId, QStringLiteral("Set Outputs"));
                m_windows->Picture(&edit, "event-reaction");
                Click(edit, NxLumenDialog::kOkId);
            });
            Click(positions, NxDlgConfigureER::kAddId);
            m_windows->ExpectAllAnswered("event/reaction editor");
            m_windows->Picture(&positions, "event-reactions");
            Click(positions, NxLumenDialog::kOkId); // Close
        });
        TreeCommand({QStringLiteral("Rack2"), QStringLiteral("E/Rs")}, QStringLiteral("Add..."));
        m_windows->ExpectAllAnswered("event/reactions");
        std::unique_ptr<NxLumenItem> stored;
        m_app.GetDataDude().FindItemByNameAnyKind(stored, "erPattern", NxScopeStrategy, -1);
        ASSERT_NE(stored, nullptr) << "the event/reaction was not added";
        EXPECT_TRUE(
            Node({QStringLiteral("Rack2"), QStringLiteral("E/Rs"), QStringLiteral("erPattern")}).isValid());
    }

    // ---- Step 3: the chart ----

    // The chart (or subroutine) the person works on (m_chart) and the view it shows in.
    NxFlowchartDocument& Chart() {
        std::string titles;
        for (NxDocTemplate* kind :
             {m_app.GetChartTemplate(), static_cast<NxDocTemplate*>(&m_app.GetSubroutineTemplate())})
            for (NxDocument* document : kind->GetDocuments()) {
                if (auto* chart = dynamic_cast<NxFlowchartDocument*>(document);
                    chart && (chart->GetTitle() == m_chart || chart->GetTitle() == m_chart + "*"))
                    return *chart;
                titles += " [" + document->GetTitle() + "]";
            }
        throw std::runtime_error("the chart " + m_chart + " is not open:" + titles);
    }
    NxFlowchartView& ChartView() {
        NxFlowchartDocument& chart = Chart();
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<NxFlowchartView*>(widget);
                view && view->isVisible() && view->GetFlowchartDocument() == &chart)
                return *view;
        throw std::runtime_error("no window shows the chart " + m_chart);
    }
    void NewChart() {
        m_windows->Expect<NxDlgNameFlowchart>("New Chart", [](auto& name) {
            Type(name, NxDlgNameFlowchart::kNameId, QStringLiteral("Main"));
            Click(name, NxLumenDialog::kOkId);
        });
        Choose(kNewChart);
        m_windows->ExpectAllAnswered("new chart");
        // The chart's window made as large as the main window allows (its maximize button).
        for (QWidget* frame = ChartView().parentWidget(); frame; frame = frame->parentWidget())
            if (auto* window = qobject_cast<QMdiSubWindow*>(frame)) {
                window->showMaximized();
                break;
            }
        QCoreApplication::processEvents();
    }

    std::unique_ptr<NxInstructionBlock> Block(int id) {
        NxDataDude::GraphicCopy graphic;
        m_app.GetDataDude().FindGraphicById(graphic, id, Chart().GetScopeKind(), Chart().GetId());
        return NxOwnedAs<NxInstructionBlock>(std::move(graphic));
    }
    // Where the block shows in the chart's view.
    QPoint OnScreen(int id) {
        const std::unique_ptr<NxInstructionBlock> block = Block(id);
        EXPECT_NE(block, nullptr) << "no block " << id;
        if (!block)
            return {};
        const NxRect r = block->GetRectBounding();
        const NxPoint centre = ChartView().LogicalToDevice({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        return {centre.x, centre.y};
    }

    // The pointer comes over the widget at the point: the enter and the move a mouse makes.
    static void PointerTo(QWidget* widget, QPoint at) {
        QCursor::setPos(widget->mapToGlobal(at));
        QEnterEvent enter(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
        QCoreApplication::sendEvent(widget, &enter);
        QCoreApplication::processEvents();
        QTest::mouseMove(widget, at);
    }
    // A drawing tool from the toolbar: the pointer leaves the chart for the toolbar and comes back.
    void PickTool(uint32_t tool) {
        PointerTo(MainWindow()->menuBar(), {5, 5});
        Choose(tool);
    }
    void ClickChart(QPoint at, bool twice = false) {
        QWidget* viewport = ChartView().viewport();
        PointerTo(viewport, at);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // A click on the page straight after the tool's button, with no move between: the pointer's
    // entering arrives, as on a display, behind the press and release it came with.
    void ClickChartAtOnce(QPoint at) {
        QWidget* viewport = ChartView().viewport();
        QCursor::setPos(viewport->mapToGlobal(at));
        QEnterEvent enter(at, viewport->mapTo(viewport->window(), at), viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &enter);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // The size the chart's defaults give a new block of the tool's kind.
    NxSize DefaultSize(uint32_t tool) {
        const NxLumenDefaults& defaults = Chart().GetDefaults();
        switch (tool) {
        case kConditionBlockTool:
            return defaults.m_szConditionBlock;
        case kContinueBlockTool:
            return defaults.m_szContinueBlock;
        case kScriptBlockTool:
            return defaults.m_szScriptBlock;
        default:
            return defaults.m_szActionBlock;
        }
    }
    // The tool's block where the person clicks; its id. The block has its kind's size and the
    // chart's window shows it where the click was.
    int PlaceBlock(uint32_t tool, QPoint at) {
        const int id = Chart().GetNextGraphicId();
        PickTool(tool);
        ClickChartAtOnce(at);
        const std::unique_ptr<NxInstructionBlock> block = Block(id);
        EXPECT_NE(block, nullptr) << "the click placed no block";
        if (!block)
            return id;
        const NxRect r = block->GetRectBounding();
        const NxSize size = DefaultSize(tool);
        EXPECT_EQ(r.Width(), size.cx) << "block " << id << " placed without its width";
        EXPECT_EQ(r.Height(), size.cy) << "block " << id << " placed without its height";
        const QImage shown = ChartView().viewport()->grab().toImage();
        EXPECT_NE(shown.pixelColor(at), ToQColor(Chart().GetDefaults().m_crefFlowchartBackground))
            << "block " << id << " is not drawn where it was placed";
        return id;
    }
    // The connect tool: a click on the source (a condition block asks which exit: True or
    // False), a click on empty space for each bend, a click on the destination.
    void Connect(int from, int to, int conditionExit = 0, const std::vector<QPoint>& bends = {},
                 QPoint intoDestination = {}) {
        PickTool(kLineTool);
        if (conditionExit)
            m_windows->Expect<NxDlgConnectionType>(
                "True or False", [conditionExit](auto& exit) { Click(exit, conditionExit); });
        const QPoint source = OnScreen(from);
        const QPoint destination = OnScreen(to) + intoDestination;
        ClickChart(source);
        m_windows->ExpectAllAnswered("connection's exit");
        // Out of the source block towards the first bend or the destination.
        PointerTo(ChartView().viewport(), (source + (bends.empty() ? destination : bends.front())) / 2);
        for (const QPoint& bend : bends)
            ClickChart(bend);
        ClickChart(destination);
    }
    // The select tool's double click on a continue block asks where it goes on.
    void ContinueAt(int block, const QString& target) {
        m_windows->Expect<NxDlgContinueBlockExit>(
            "Select Continue Block Destination", [target](auto& choose) {
                auto* list = Control<QTreeView>(choose, NxDlgContinueBlockExit::kListId);
                ASSERT_NE(list, nullptr);
                const QModelIndexList found = list->model()->match(
                    list->model()->index(0, 1), Qt::DisplayRole, target, 1, Qt::MatchExactly);
                ASSERT_FALSE(found.isEmpty()) << "no block " << target.toStdString() << " to go on at";
                ClickRow(*list, found.front());
                Click(choose, NxLumenDialog::kOkId);
            });
        PickTool(kSelectTool);
        ClickChart(OnScreen(block), /*twice=*/true);
        m_windows->ExpectAllAnswered("continue block");
        const std::unique_ptr<NxInstructionBlock> stored = Block(block);
        const auto* onward = dynamic_cast<const NxContinueBlock*>(stored.get());
        ASSERT_NE(onward, nullptr);
        EXPECT_NE(onward->GetTarget(), -1) << "the continue block goes nowhere";
    }
    // The select tool's double click on the block opens its instructions; Add, the command
    // chosen from the list, its operands as offered, OK; then Close.
    void AddInstruction(int block, const QString& command) {
        m_windows->Expect<NxDlgDetails>("the block's instructions", [this, command](auto& details) {
            m_windows->Expect<NxDlgInEdit>("Add Instruction " + command.toStdString(), [command](auto& add) {
                Pick(add, NxDlgInEdit::kInstructionComboId, command);
                Click(add, NxLumenDialog::kOkId);
            });
            Click(details, NxDlgDetails::kAddId);
            m_windows->ExpectAllAnswered("Add Instruction");
            m_windows->Picture(&details, "instructions");
            Click(details, NxLumenDialog::kOkId); // Close
        });
        PickTool(kSelectTool);
        ClickChart(OnScreen(block), /*twice=*/true);
        m_windows->ExpectAllAnswered("instructions");
        EXPECT_EQ(Block(block)->GetInstructionList().GetCount(), 1) << "no instruction was added";
    }

    // The person's click on a window makes it the active one (on a display the window manager
    // does that): its fields then take the focus, and leave it, as the dialog's checks expect.
    static void Activate(QWidget& window) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60000)) << "the window did not become active";
    }

    // Types the text into an operand's name field as a person does: its text selected, typed
    // over, then Tab to the next field (leaving the field is when the dialog reads the name).
    static void TypeOperand(QComboBox& name, const QString& text) {
        ASSERT_NE(name.lineEdit(), nullptr);
        name.setFocus();
        QTest::keyClick(name.lineEdit(), Qt::Key_A, Qt::ControlModifier);
        LetGoOfCtrl(name.lineEdit());
        QTest::keyClicks(name.lineEdit(), text);
        QTest::keyClick(name.lineEdit(), Qt::Key_Tab);
        // The field hands Tab to its dialog through the event loop.
        QCoreApplication::processEvents();
    }

    // Add Instruction with an operand naming an item nobody has made yet: Move fLevel into
    // fTarget, the second typed as a float variable's name. Leaving the field the dialog says
    // the item does not exist and offers to add it (Yes): the variable dialog opens with the
    // name filled in, OK makes the variable, and the field names it.
    void AddInstructionNamingANewItem(int block) {
        m_windows->Expect<NxDlgDetails>("the block's instructions", [this](auto& details) {
            m_windows->Expect<NxDlgInEdit>("Add Instruction Move", [this](auto& add) {
                Pick(add, NxDlgInEdit::kInstructionComboId, QStringLiteral("Move"));
                NxInstructionScroll* operands = add.GetOperandPanel();
                ASSERT_NE(operands, nullptr);
                ASSERT_EQ(operands->GetRowCount(), 2);
                ASSERT_NO_FATAL_FAILURE(Activate(add));
                ASSERT_NO_FATAL_FAILURE(TypeOperand(*operands->GetNameCombo(0), QStringLiteral("fLevel")));
                Pick(add, NxInstructionScroll::TypeId(1), QStringLiteral("Float Variable"));
                m_windows->ExpectMessage("does not exist", QMessageBox::Yes);
                m_windows->Expect<NxDlgEditVariable>("Add Variable fTarget on the fly", [](auto& variable) {
                    EXPECT_EQ(Control<QLineEdit>(variable, NxDlgEditVariable::kNameId)->text(),
                              QStringLiteral("fTarget"));
                    Click(variable, NxLumenDialog::kOkId);
                });
                ASSERT_NO_FATAL_FAILURE(TypeOperand(*operands->GetNameCombo(1), QStringLiteral("fTarget")));
                m_windows->ExpectAllAnswered("the new item");
                EXPECT_EQ(operands->GetNameCombo(1)->currentText(), QStringLiteral("fTarget"));
                m_windows->Picture(&add, "new-item-on-the-fly");
                Click(add, NxLumenDialog::kOkId);
            });
            Click(details, NxDlgDetails::kAddId);
            m_windows->ExpectAllAnswered("Add Instruction");
            Click(details, NxLumenDialog::kOkId); // Close
        });
        PickTool(kSelectTool);
        ClickChart(OnScreen(block), /*twice=*/true);
        m_windows->ExpectAllAnswered("instructions with a new item");
        std::unique_ptr<NxLumenItem> made;
        m_app.GetDataDude().FindItemByNameAnyKind(made, "fTarget", NxScopeStrategy, -1);
        ASSERT_NE(made, nullptr) << "fTarget was not made";
        EXPECT_EQ(MovesInto("fTarget"), "fLevel");
    }
    // The operand a Move of the chart moves into the named variable; empty when none does.
    std::string MovesInto(const std::string& target) {
        const int chart = Chart().GetId();
        for (int id = 0; id < Chart().GetNextGraphicId(); ++id)
            if (const std::unique_ptr<NxInstructionBlock> block = Block(id))
                for (size_t i = 0; i < block->GetInstructionList().GetCount(); ++i)
                    if (const NxInstruction& move = *block->GetInstructionList().GetAt(i);
                        move.GetOperandCount() == 2 && move.GetOperandName(1, NxScopeChart, chart) == target)
                        return move.GetOperandName(0, NxScopeChart, chart);
        return {};
    }

    // Block 0 -> an action block -> a condition block: True to a continue block that goes on at
    // Block 0, False back into the action block.
    void DrawChart() {
        const QPoint first = OnScreen(0);
        const int action = PlaceBlock(kActionBlockTool, first + QPoint(0, 120));
        const int condition = PlaceBlock(kConditionBlockTool, first + QPoint(0, 240));
        const int onward = PlaceBlock(kContinueBlockTool, first + QPoint(240, 240));
        ASSERT_NO_FATAL_FAILURE(Connect(0, action));
        ASSERT_NO_FATAL_FAILURE(Connect(action, condition));
        ASSERT_NO_FATAL_FAILURE(Connect(condition, onward, NxDlgConnectionType::kTrueId));
        // False, the exit left (no question), goes round by the left into the action block's side.
        const QPoint from = OnScreen(condition), to = OnScreen(action);
        ASSERT_NO_FATAL_FAILURE(Connect(
            condition, action, 0, {from - QPoint(112, 0), QPoint(from.x() - 112, to.y())}, QPoint(-40, 0)));
        ASSERT_NO_FATAL_FAILURE(ContinueAt(onward, QStringLiteral("Block 0")));
        ASSERT_NO_FATAL_FAILURE(AddInstruction(action, QStringLiteral("Increment Variable")));
        ASSERT_NO_FATAL_FAILURE(AddInstruction(condition, QStringLiteral("Greater?")));
        PickTool(kSelectTool);
        ClickChart(OnScreen(onward) + QPoint(0, 160)); // empty space: nothing stays selected
        m_windows->Picture(MainWindow(), "chart");
        ASSERT_NO_FATAL_FAILURE(CopyPasteAndDelete(action));
        ASSERT_NO_FATAL_FAILURE(ScriptBlock());
        ASSERT_NO_FATAL_FAILURE(Zoom());
        ASSERT_NO_FATAL_FAILURE(PrintPreview());
    }

    // The action block selected with a click, Ctrl+C and Ctrl+V (the names not kept): a new
    // action block with the same instruction; the Delete key takes it away again.
    void CopyPasteAndDelete(int block) {
        PickTool(kSelectTool);
        ClickChart(OnScreen(block));
        const int pasted = Chart().GetNextGraphicId();
        QWidget* viewport = ChartView().viewport();
        m_windows->ExpectMessage("keep the\nblock names", QMessageBox::No);
        QTest::keyClick(viewport, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(viewport, Qt::Key_V, Qt::ControlModifier);
        LetGoOfCtrl(viewport);
        BackToTheEventLoop();
        m_windows->ExpectAllAnswered("paste");
        const std::unique_ptr<NxInstructionBlock> copy = Block(pasted);
        ASSERT_NE(copy, nullptr) << "nothing was pasted";
        EXPECT_EQ(copy->GetInstructionList().GetCount(), 1);
        EXPECT_EQ(std::string(copy->GetName()), "Block " + std::to_string(pasted)) << "a name of its own";
        m_windows->Picture(MainWindow(), "pasted");
        m_windows->ExpectMessage("delete the selected blocks", QMessageBox::Yes);
        QTest::keyClick(ChartView().viewport(), Qt::Key_Delete);
        BackToTheEventLoop();
        m_windows->ExpectAllAnswered("delete");
        EXPECT_EQ(Block(pasted), nullptr) << "Delete left the pasted block";
    }

    // '+' zooms in, 'Z' goes back to 100 percent.
    void Zoom() {
        QWidget* viewport = ChartView().viewport();
        QTest::keyClicks(viewport, QStringLiteral("+"));
        EXPECT_GT(ChartView().GetZoom(), 100);
        QTest::keyClick(viewport, Qt::Key_Z);
        EXPECT_EQ(ChartView().GetZoom(), 100);
    }

    // Chart > Print Preview shows the chart's page; the person looks and closes it.
    void PrintPreview() {
        m_windows->Expect<QPrintPreviewDialog>("Print Preview", [this](auto& preview) {
            QCoreApplication::processEvents();
            m_windows->Picture(&preview, "print-preview");
            preview.reject();
        });
        Choose(kPrintPreviewChart);
        m_windows->ExpectAllAnswered("print preview");
    }

    // A script block beside the action block: its editor (a window of its own) takes the typed
    // text and Save stores it in the block; Compile All compiles it later.
    void ScriptBlock() {
        const int script = PlaceBlock(kScriptBlockTool, OnScreen(1) + QPoint(240, 0));
        PickTool(kSelectTool);
        ClickChart(OnScreen(script), /*twice=*/true);
        NxDlgEditScript* editor = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = dynamic_cast<NxDlgEditScript*>(window); found && found->isVisible())
                editor = found;
        ASSERT_NE(editor, nullptr) << "no script editor";
        editor->Editor().setFocus();
        // The second line mixes a float into a bitwise or: the compiler warns about it, so the
        // compile window shows and waits to be read.
        QTest::keyClicks(&editor->Editor(), QStringLiteral("nCount = nCount + 1;"));
        QTest::keyClick(&editor->Editor(), Qt::Key_Return);
        QTest::keyClicks(&editor->Editor(), QStringLiteral("nCount = nCount bitor 2.0;"));
        m_windows->Picture(editor, "script");
        Click(*editor, NxLumenDialog::kOkId);
        BackToTheEventLoop();
        const std::unique_ptr<NxInstructionBlock> block = Block(script);
        const auto* stored = dynamic_cast<const NxScriptBlock*>(block.get());
        ASSERT_NE(stored, nullptr);
        EXPECT_NE(std::string(stored->GetCode()).find("nCount = nCount + 1;"), std::string::npos)
            << stored->GetCode();
    }

    // Powerup, the chart the engine runs first, starts Main: a double click on it in the tree
    // brings its window forward; the instruction's chart is the one offered first, Main.
    // Powerup's tab, Main maximised: Powerup comes to the front (it was never shown), as
    // large and centred on its Block 0.
    void PowerupStartsMain() {
        auto* tabs = MainWindow()->GetMdiArea().findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        int powerupTab = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).startsWith(QStringLiteral("Powerup")))
                powerupTab = i;
        ASSERT_GE(powerupTab, 0) << "no tab for Powerup";
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(powerupTab).center());
        BackToTheEventLoop();
        m_chart = "Powerup";
        ASSERT_EQ(m_app.GetActiveDocument(), &Chart()) << "Powerup's tab did not bring Powerup forward";
        ChartView().viewport()->repaint(); // as the display's first paint of the window does
        EXPECT_TRUE(ChartView().IsBlockVisible(0)) << "Powerup's Block 0 is out of sight";
        m_windows->Picture(MainWindow(), "powerup-tab");
        ASSERT_NO_FATAL_FAILURE(AddInstruction(0, QStringLiteral("Start Chart")));
        m_chart = "Main";
        ClickRow(Tree(), Node({QStringLiteral("Main")}), /*twice=*/true);
    }

    // ---- Step 3: a subroutine with a parameter, called from Main ----

    // Main's action block and condition block (the first blocks drawn after Block 0).
    static constexpr int kMainAction = 1;
    static constexpr int kMainCondition = 2;

    // The person's click in the main window makes it the active window again (a window of its
    // own, like the chart status window, took that), so that its active document window gets
    // the commands; a double click on the node in the tree brings the chart's window forward.
    void ActivateMainWindow() {
        MainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow(), 60000))
            << "the main window did not become active";
    }
    // The window of the chart (or subroutine) made as large as the main window allows (its
    // maximize button).
    void MaximizeChartWindow() {
        for (QWidget* frame = ChartView().parentWidget(); frame; frame = frame->parentWidget())
            if (auto* window = qobject_cast<QMdiSubWindow*>(frame)) {
                window->showMaximized();
                break;
            }
        QCoreApplication::processEvents();
    }
    void BringForwardFromTheTree(const QString& name) {
        ASSERT_NO_FATAL_FAILURE(ActivateMainWindow());
        ClickRow(Tree(), Node({name}), /*twice=*/true);
        BackToTheEventLoop();
        NxDocument* active = m_app.GetActiveDocument();
        ASSERT_NE(active, nullptr) << "no document window is active";
        EXPECT_EQ(active->GetTitle().substr(0, name.size()), name.toStdString());
        // The status bar follows the window brought forward: a chart shows its strategy's
        // path, a subroutine its own.
        const NxDocument* owner = dynamic_cast<CSubroutineDoc*>(active) ? active : m_app.GetStrategyDoc();
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(MainWindow()->statusBar()->currentMessage().toStdString(),
                  std::string(owner->GetPathName()))
            << "the status bar shows another window's path";
    }

    // The operand row's name picked from its list (the Add Instruction dialog's operand panel).
    static void PickOperand(NxDlgInEdit& add, int row, const QString& name) {
        Pick(add, NxInstructionScroll::NameId(row), name);
    }

    // Subroutine > New... makes Fill_Tank (its file dialog); Subroutine > Configure Parameters... gives
    // it the parameter pCount (an integer variable passed in); an action block drawn in its
    // window increments pCount. Saved, then included in the strategy (Configure > Subroutines
    // Included...), and Main's action block calls it with nCalls, a variable made for it (its
    // status into nStatus): each round of Main counts in nCalls.
    void SubroutineCalledFromMain() {
        AddVariable({"Numeric Variables", "nCalls", "Integer 32", "0", ""});
        AddVariable({"Numeric Variables", "nStatus", "Integer 32", "0", ""});
        ExpectFileDialog("the new subroutine's file",
                         m_strategies.filePath(QStringLiteral("Tank/Fill_Tank.isb")));
        Choose(kNewSubroutine);
        m_windows->ExpectAllAnswered("new subroutine");
        m_chart = "Fill_Tank";
        ASSERT_NO_THROW(Chart()) << "no subroutine window";
        MaximizeChartWindow();

        m_windows->Expect<NxDlgSubroutineConfigure>("Configure Subroutine Parameters", [this](
                                                                                           auto& parameters) {
            m_windows->Expect<NxDlgEditSubroutineParameter>("Add Subroutine Parameter", [](auto& parameter) {
                Type(parameter, NxDlgEditSubroutineParameter::kPromptId, QStringLiteral("Counter"));
                Pick(parameter, NxDlgEditSubroutineParameter::kTypeId, QStringLiteral("Integer 32 Variable"));
                Type(parameter, NxDlgEditSubroutineParameter::kNameId, QStringLiteral("pCount"));
                Click(parameter, NxLumenDialog::kOkId);
            });
            Click(parameters, NxDlgSubroutineConfigure::kAddId);
            m_windows->ExpectAllAnswered("Add Subroutine Parameter");
            m_windows->Picture(&parameters, "subroutine-parameters");
            Click(parameters, NxLumenDialog::kOkId);
        });
        Choose(kConfigureParameters);
        m_windows->ExpectAllAnswered("subroutine parameters");

        const int bump = PlaceBlock(kActionBlockTool, OnScreen(0) + QPoint(0, 120));
        ASSERT_NO_FATAL_FAILURE(Connect(0, bump));
        ASSERT_NO_FATAL_FAILURE(AddInstruction(bump, QStringLiteral("Increment Variable")));
        PickTool(kSelectTool);
        ClickChart(OnScreen(bump) + QPoint(0, 160));
        m_windows->Picture(MainWindow(), "subroutine");
        Choose(kSaveSubroutine);
        ASSERT_FALSE(Chart().IsModified()) << "the subroutine was not saved";

        // Back in Main: the strategy includes the subroutine; Fill_Tank is a command of its own now.
        m_chart = "Main";
        ASSERT_NO_FATAL_FAILURE(BringForwardFromTheTree(QStringLiteral("Main")));
        m_windows->Expect<NxDlgLumenExtensions>("Subroutines Included", [this](auto& included) {
            ExpectFileDialog("the subroutine's file",
                             m_strategies.filePath(QStringLiteral("Tank/Fill_Tank.isb")));
            Click(included, NxDlgLumenExtensions::kAddId);
            m_windows->ExpectAllAnswered("subroutine file");
            Click(included, NxLumenDialog::kOkId);
        });
        Choose(kIncludeSubroutines);
        m_windows->ExpectAllAnswered("subroutines included");
        Node({QStringLiteral("Fill_Tank")});

        m_windows->Expect<NxDlgDetails>("Main's action block", [this](auto& details) {
            m_windows->Expect<NxDlgInEdit>("Add Instruction Fill_Tank", [](auto& add) {
                Pick(add, NxDlgInEdit::kInstructionComboId, QStringLiteral("Fill_Tank"));
                PickOperand(add, 0, QStringLiteral("nCalls"));
                PickOperand(add, 1, QStringLiteral("nStatus"));
                Click(add, NxLumenDialog::kOkId);
            });
            Click(details, NxDlgDetails::kAddId);
            m_windows->ExpectAllAnswered("Add Instruction Fill_Tank");
            m_windows->Picture(&details, "call");
            Click(details, NxLumenDialog::kOkId); // Close
        });
        const size_t before = Block(kMainAction)->GetInstructionList().GetCount();
        PickTool(kSelectTool);
        ClickChart(OnScreen(kMainAction), /*twice=*/true);
        m_windows->ExpectAllAnswered("the call");
        EXPECT_EQ(Block(kMainAction)->GetInstructionList().GetCount(), before + 1)
            << "Main's action block does not call Fill_Tank";
    }

    // ---- Step 4: save, close and open again ----

    // What the strategy holds, as the tree lists it and as the charts' graphics are stored:
    // one line per node and one per graphic (kind, id, name, place).
    std::vector<std::string> Contents() {
        std::vector<std::string> lines;
        std::string tree = TreeText();
        for (size_t at = 0, end; (end = tree.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(tree.substr(at, end - at));
        NxDataDude& database = m_app.GetDataDude();
        const int chart = Chart().GetId();
        for (int id = 0; id < Chart().GetNextGraphicId(); ++id) {
            NxDataDude::GraphicCopy graphic;
            if (!database.FindGraphicById(graphic, id, NxScopeChart, chart))
                continue;
            const NxRect r = graphic->GetRectBounding();
            const auto* block = dynamic_cast<const NxInstructionBlock*>(graphic.get());
            lines.push_back(std::string(typeid(*graphic).name()) + " " + std::to_string(id) + " " +
                            (block ? std::string(block->GetName()) : std::string()) + " " +
                            std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                            std::to_string(r.right) + "," + std::to_string(r.bottom) +
                            (block ? " instructions " + std::to_string(block->GetInstructionList().GetCount())
                                   : std::string()));
        }
        return lines;
    }

    // The main window's title as the person reads it.
    std::string Title() { return MainWindow()->windowTitle().toStdString(); }
    static bool EndsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    // Each chart window of the main window: maximised or not, and its zoom, by chart.
    std::map<std::string, std::pair<bool, int>> ChartWindows() {
        std::map<std::string, std::pair<bool, int>> windows;
        for (QMdiSubWindow* window : MainWindow()->findChildren<QMdiSubWindow*>()) {
            auto* view = window->findChild<NxFlowchartView*>();
            if (!view || !window->isVisible())
                continue;
            std::string title = window->windowTitle().toStdString();
            title.erase(std::remove(title.begin(), title.end(), '*'), title.end());
            while (!title.empty() && title.back() == ' ')
                title.pop_back();
            windows[title] = {window->isMaximized(), view->GetZoom()};
        }
        return windows;
    }

    void SaveCloseAndReopen() {
        // Main zoomed out a step ('-'): the reopen shows it maximised at that zoom again.
        QTest::keyClicks(ChartView().viewport(), QStringLiteral("-"));
        EXPECT_LT(ChartView().GetZoom(), 100);
        const std::map<std::string, std::pair<bool, int>> windows = ChartWindows();
        ASSERT_EQ(windows.count("Main"), 1u) << "Main's window is not open";
        EXPECT_TRUE(windows.at("Main").first) << "Main's window is not maximised";
        EXPECT_TRUE(EndsWith(Title(), " *")) << Title();
        // With charts changed the save lists them, all chosen.
        m_windows->Expect<NxSaveStrategy>("Save Strategy", [](auto& charts) {
            // (Including the subroutine saved the charts that were changed then: Main only now.)
            auto* list = Control<QListWidget>(charts, NxSaveStrategy::kChartListId);
            EXPECT_EQ(list->selectedItems().size(), list->count()) << "every changed chart chosen";
            EXPECT_EQ(list->findItems(QStringLiteral("Main"), Qt::MatchExactly).size(), 1)
                << "Main is not listed";
            Click(charts, NxLumenDialog::kOkId);
        });
        PressInMainWindow(Qt::Key_S);
        m_windows->ExpectAllAnswered("save");
        ASSERT_FALSE(Strategy()->IsModified()) << "Ctrl+S did not save";
        EXPECT_EQ(Title(), std::string(CMainFrame::kTitle) + " - Tank") << "the title does not show the save";
        const std::vector<std::string> before = Contents();
        Choose(kCloseStrategy);
        ASSERT_EQ(Strategy(), nullptr);
        // The first of the recent strategies at the bottom of the File menu: a click on File in
        // the menu bar opens the menu, a click on the entry opens the strategy.
        ASSERT_FALSE(m_app.GetRecentFileList().empty()) << "no recent strategy";
        const QString recent = QString::fromStdString(m_app.GetRecentFileList().front());
        EXPECT_TRUE(recent.endsWith(QStringLiteral("Tank.idb"))) << recent.toStdString();
        m_windows->ExpectMenuEntry(QStringLiteral("1 ") + recent);
        QMenuBar* bar = MainWindow()->menuBar();
        ASSERT_FALSE(bar->actions().isEmpty());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().front()).center());
        BackToTheEventLoop();
        m_windows->ExpectAllAnswered("recent strategy");
        QCoreApplication::processEvents();
        ASSERT_NE(Strategy(), nullptr) << "the recent strategy did not open";
        EXPECT_EQ(Strategy()->GetTitle(), "Tank");
        if (MainWindow()->findChildren<NxFlowchartView*>().isEmpty())
            ClickRow(Tree(), Node({QStringLiteral("Main")}), /*twice=*/true);
        QCoreApplication::processEvents();
        EXPECT_EQ(Contents(), before);
        // Each chart reopens as it was saved: maximised or not, and at its zoom.
        const std::map<std::string, std::pair<bool, int>> reopened = ChartWindows();
        ASSERT_EQ(reopened.size(), windows.size());
        for (const auto& [chart, placement] : windows) {
            EXPECT_EQ(reopened.at(chart).first, placement.first) << chart << " did not open as placed";
            EXPECT_EQ(reopened.at(chart).second, placement.second)
                << chart << " did not open at its saved zoom";
        }
        m_windows->Picture(MainWindow(), "reopened");
        // Back to 100 percent for the steps that follow.
        QTest::keyClick(ChartView().viewport(), Qt::Key_Z);
        m_windows->ExpectAllAnswered("reopen");
    }

    // The reopened strategy still includes Fill_Tank with its parameter; a double click on it in the
    // tree opens its window, which holds the block that increments the parameter.
    void SubroutineIsStillThere() {
        Node({QStringLiteral("Subroutines Included"), QStringLiteral("Fill_Tank"), QStringLiteral("pCount")});
        ASSERT_NO_FATAL_FAILURE(BringForwardFromTheTree(QStringLiteral("Fill_Tank")));
        m_chart = "Fill_Tank";
        MaximizeChartWindow();
        const std::unique_ptr<NxInstructionBlock> block = Block(1);
        ASSERT_NE(block, nullptr) << "the subroutine lost its block";
        EXPECT_EQ(block->GetInstructionList().GetCount(), 1);
        m_windows->Picture(MainWindow(), "subroutine-reopened");
        m_chart = "Main";
        ASSERT_NO_FATAL_FAILURE(BringForwardFromTheTree(QStringLiteral("Main")));
        m_windows->ExpectAllAnswered("subroutine reopened");
    }

    // ---- Step 5: compile ----

    // What the compile window says: its lines and its labels (the counts).
    static std::string LogText(const QWidget& log) {
        std::string text;
        for (QListWidget* lines : log.findChildren<QListWidget*>())
            for (int row = 0; row < lines->count(); ++row)
                text += lines->item(row)->text().toStdString() + "\n";
        for (QLabel* shown : log.findChildren<QLabel*>())
            text += shown->text().toStdString() + "\n";
        return text;
    }
    // The command runs the build under the compile window. The window shows only when the build
    // takes long or meets warnings or errors, and then waits for Close: the person reads it once
    // it says "Done." (the failure quotes it), wants no errors, and closes it. With a picture
    // name the window must have shown (the script block's warning makes it) and is pictured.
    void CompileUnderTheLog(uint32_t command, const char* picture = nullptr) {
        QTimer closer;
        bool read = false;
        QObject::connect(&closer, &QTimer::timeout, [this, picture, &read] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* log = dynamic_cast<NxDlgProgress*>(window);
                auto* close = log ? log->findChild<QPushButton*>(QStringLiteral("cancelButton")) : nullptr;
                if (!log || !log->isVisible() || !close || close->text() != QStringLiteral("Close"))
                    continue;
                const std::string text = LogText(*log);
                if (text.find("Done.") == std::string::npos)
                    continue;
                EXPECT_NE(text.find("Errors: 0"), std::string::npos) << text;
                if (picture && !read) {
                    EXPECT_NE(text.find("Using floats with a bitwise operator is not recommended."),
                              std::string::npos)
                        << text;
                    m_windows->Picture(log, picture);
                }
                read = true;
                QTest::mouseClick(close, Qt::LeftButton);
            }
        });
        closer.start(0);
        Choose(command);
        closer.stop();
        if (picture) {
            EXPECT_TRUE(read) << "the compile window did not show the script block's warning";
        }
        m_windows->ExpectAllAnswered("compile");
    }

    std::string FileText(const QString& name) {
        QFile file(m_strategies.filePath(QStringLiteral("Tank/") + name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no file " << name.toStdString();
        return file.readAll().toStdString();
    }

    // Compile All leaves the run file with its stamps, the checksum a placeholder; the engine's
    // download file, made on request, carries the checksum of its lines.
    void Compile() {
        ASSERT_NO_FATAL_FAILURE(CompileUnderTheLog(kCompileAll, "compile-log"));
        const std::string run = FileText(QStringLiteral("Tank.crn"));
        for (const char* stamp : {": FILENAME", ": DATESTAMP", ": TIMESTAMP"})
            EXPECT_NE(run.find(stamp), std::string::npos) << "the run file has no" << stamp;
        const NxLumenString placeholder = NxReadCrcStamp(run);
        EXPECT_EQ(placeholder, "00112233445566778899AABBCCDDEEFF");

        ASSERT_NO_FATAL_FAILURE(CompileUnderTheLog(kCompileDownloadFile));
        const std::string download = FileText(QStringLiteral("Tank.Fake.cdf"));
        EXPECT_NE(download.find(run.substr(0, run.find(": CRCSTAMP"))), std::string::npos)
            << "the download file does not hold the run file";
        const NxLumenString stamp = NxReadCrcStamp(download);
        ASSERT_EQ(stamp.size(), 32u) << "the download file has no checksum";
        EXPECT_NE(stamp, placeholder) << "the download file was not stamped";
        // The closing commands come after the stamp and are not part of it.
        std::string stamped = download.substr(0, download.rfind("MAKECHECK "));
        NxStampCrc(stamped);
        EXPECT_EQ(NxReadCrcStamp(stamped), stamp) << "the checksum does not verify";
    }

    // The download file holds the subroutine's code and Main's call of it.
    void SubroutineIsCompiled() {
        const std::string download = FileText(QStringLiteral("Tank.Fake.cdf"));
        EXPECT_NE(download.find("SUBR &Fill_Tank"), std::string::npos)
            << "no subroutine in the download file";
        EXPECT_NE(download.find("&Fill_Tank CALL.SUB"), std::string::npos) << "Main does not call Fill_Tank";
    }

    // ---- Step 6: Debug mode against the fake engine ----

    // See AwaitEngineTicks.
    template <class Condition> bool Await(Condition condition) {
        return AwaitEngineTicks(*m_clock, condition);
    }
    // The value the first row of the watch window shows.
    QString WatchedValue() {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* list = dynamic_cast<NxWatchListCtrl*>(widget);
                list && list->isVisible() && list->model()->rowCount() > 0)
                return list->model()->index(0, NxWatchListModel::ivalColumn).data().toString();
        return {};
    }

    // What the engine answers on the test's own connection.
    std::string EngineSays(const std::string& command) {
        char reply[1025] = {};
        m_app.GetLinkwire().LwTransactText(m_link, command.c_str(), reply, sizeof reply);
        return reply;
    }
    // A double click on nCount in the tree inspects it; ">>" opens the value for editing, a
    // value typed and Apply write it; the engine holds it and the window reads it back.
    void InspectWriteAndReadBack() {
        ClickRow(Tree(), Node({QStringLiteral("nCount")}), /*twice=*/true);
        NxDlgVariableInspect* inspect = nullptr;
        const auto shown = [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* found = dynamic_cast<NxDlgVariableInspect*>(window); found && found->isVisible())
                    inspect = found;
            return inspect && Control<QLineEdit>(*inspect, NxDlgVariableInspect::kValueId)->text() ==
                                  QStringLiteral("0");
        };
        ASSERT_TRUE(Await(shown)) << "no inspection window shows nCount's 0";
        Click(*inspect, NxDlgVariableInspect::kLayoutId);
        // The person's click makes the window the active one (on a display the window manager
        // does that; the focus in the field holds the refresh while the value is typed).
        inspect->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(inspect, 60000))
            << "the inspection window did not become active";
        Type(*inspect, NxDlgVariableInspect::kValueId, QStringLiteral("42"));
        Click(*inspect, NxDlgVariableInspect::kApplyId);
        ASSERT_TRUE(Await([&] { return EngineSays("^nCount @@ .") == "42 "; }))
            << "the engine did not take 42";
        // Read back: the window's next refresh shows what the engine holds.
        EngineSays("43 ^nCount @!");
        ASSERT_TRUE(Await([&] {
            return Control<QLineEdit>(*inspect, NxDlgVariableInspect::kValueId)->text() ==
                   QStringLiteral("43");
        })) << "the window does not follow the engine";
        m_windows->Picture(inspect, "inspect");
        inspect->close();
    }

    // A double click on the tree's Charts folder opens the chart status window: a row for each
    // chart; Main shows where its breakpoint holds it (at: the block as the window names it).
    void ChartStatusShowsMainPaused(const QString& at = QStringLiteral("Block 1"),
                                    const char* picture = "chart-status") {
        ClickRow(Tree(), Node({QStringLiteral("Charts")}), /*twice=*/true);
        NxDlgChartStatus* status = nullptr;
        std::string rows;
        const auto mainPaused = [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* found = dynamic_cast<NxDlgChartStatus*>(window); found && found->isVisible())
                    status = found;
            if (!status)
                return false;
            QAbstractItemModel* model = Control<QTreeView>(*status, NxDlgChartStatus::kListId)->model();
            rows.clear();
            bool paused = false;
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString name = model->index(row, NxChartStatusModel::nameColumn).data().toString();
                const QString shown = model->index(row, NxChartStatusModel::pausedAtColumn).data().toString();
                for (int column = 0; column < NxChartStatusModel::kColumns; ++column)
                    rows += model->index(row, column).data().toString().toStdString() + "|";
                rows += "\n";
                paused |= name == QStringLiteral("Main") && shown == at;
            }
            return paused;
        };
        ASSERT_TRUE(Await(mainPaused)) << "the chart status window shows\n" << rows;
        m_windows->Picture(status, picture);
        status->close();
    }

    // ---- Step 6: stepping into, out of and over the call of Fill_Tank ----

    // Where Main stands in the engine: the block word and line at the call level (0 Main's own),
    // and how deep in calls it is.
    std::string MainAt(int level) { return EngineSays(std::to_string(level) + " &Main CUR.BLOCK?"); }
    std::string MainDepth() { return EngineSays("&Main CALL.DEPTH ."); }
    std::string MainsValue(const char* name) { return EngineSays(std::string("^") + name + " @@ ."); }

    // Main's window and its tabs (the chart's own first, then the block editor's and the calls').
    CMDITabbedWnd& MainWindowOfMain() {
        for (NxDocument* document : m_app.GetChartTemplate()->GetDocuments())
            if (auto* chart = dynamic_cast<CChartDoc*>(document);
                chart && chart->GetTitle().rfind("Main", 0) == 0)
                if (auto* window = dynamic_cast<CMDITabbedWnd*>(chart->GetFrame()))
                    return *window;
        throw std::runtime_error("Main has no window");
    }
    CLumDialogBar& MainsBar() {
        auto* bar = MainWindowOfMain().GetFlowchartWnd().findChild<CLumDialogBar*>();
        if (!bar)
            throw std::runtime_error("Main's window has no bar");
        return *bar;
    }
    // What Main's bar shows in its run, step and breakpoint fields, "hidden" when they are not
    // shown (the chart's bar keeps its state whichever tab the window shows).
    std::string BarFields() {
        CLumDialogBar& bar = MainsBar();
        std::string text;
        for (int id : {CLumDialogBar::kRunStateField, CLumDialogBar::kStepModeField,
                       CLumDialogBar::kBreakpointField}) {
            auto* field = Control<NxDialogBarEditControl>(bar, id);
            if (!field || !field->isVisibleTo(&bar))
                return "hidden";
            text += field->GetStatusText().toStdString() + "|";
        }
        return text;
    }
    // The step field's word for Main's status word in the engine.
    std::string StepWord() {
        return (std::stoul(EngineSays("&Main ?BITSTAT .")) & 0x04) ? "Step On" : "Step Off";
    }
    // Main stands at its breakpoint: its bar shows it running with breakpoints on, the step
    // field as the status word says, and the time since the pause. Suspended in the engine
    // (what Suspend Chart sends) it shows "Suspended"; continued, "Running" again.
    void BarFollowsMain() {
        const auto atBreakpoint = [&] { return BarFields() == "Running|" + StepWord() + "|Break On|"; };
        ASSERT_TRUE(Await(atBreakpoint)) << "Main's bar shows " << BarFields();
        // The time field fills on a later poll than the state fields.
        const auto time = [&] {
            return Control<NxDialogBarEditControl>(MainsBar(), CLumDialogBar::kTimeField)->GetStatusText();
        };
        EXPECT_TRUE(Await([&] { return time().endsWith(QStringLiteral(" Sec.")); })) << time().toStdString();
        m_windows->Picture(&MainsBar(), "chart-bar");
        EngineSays("&Main SUSP.T DROP");
        ASSERT_TRUE(Await([&] { return BarFields().rfind("Suspended|", 0) == 0; }))
            << "Main's bar shows " << BarFields();
        m_windows->Picture(&MainsBar(), "chart-bar-suspended");
        EngineSays("&Main CONT.T DROP");
        ASSERT_TRUE(Await(atBreakpoint)) << "Main's bar shows " << BarFields();
    }
    // The block editor's tab and back to the chart's, as a person clicks them: Main's bar still
    // shows its state.
    void BarStaysAcrossTabs() {
        auto* tabs = MainWindowOfMain().findChild<QTabWidget*>(QStringLiteral("tabWindow"));
        ASSERT_NE(tabs, nullptr);
        ASSERT_TRUE(Await([&] { return tabs->count() >= 2; })) << "Main's window shows no block editor tab";
        const int shown = tabs->currentIndex();
        for (int tab : {CMDITabbedWnd::kBlockEditorTab, 0}) {
            tabs->setCurrentIndex(tab);
            BackToTheEventLoop();
            ASSERT_TRUE(Await([&] { return BarFields() == "Running|" + StepWord() + "|Break On|"; }))
                << "after tab " << tab << " Main's bar shows " << BarFields();
        }
        tabs->setCurrentIndex(shown);
        BackToTheEventLoop();
    }
    // The document of the call of Fill_Tank that Main stepped into, or null.
    CSubroutineDoc* SteppedCall() {
        for (NxDocument* document : m_app.GetSubroutineTemplate().GetDocuments())
            if (auto* call = dynamic_cast<CSubroutineDoc*>(document);
                call && call->GetRunningChartId() == Chart().GetId())
                return call;
        return nullptr;
    }

    // The chart's window shows the chart (not a block's instructions or a call in its tabs).
    bool ChartShows() {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<NxFlowchartView*>(widget);
                view && view->isVisible() && view->GetFlowchartDocument() == &Chart())
                return true;
        return false;
    }

    // Main's window shows a call of Fill_Tank in a tab of its own (Fill_Tank stepped into from Main).
    bool SteppingInFillTank() {
        const int main = Chart().GetId();
        for (NxDocument* document : m_app.GetSubroutineTemplate().GetDocuments())
            if (auto* bump = dynamic_cast<CSubroutineDoc*>(document);
                bump && bump->GetRunningChartId() == main)
                return bump->GetTitle().find("Fill_Tank") != std::string::npos;
        return false;
    }

    // The step command's toolbar button once the program knows Main is paused (its debugger
    // reads the chart's state in its own time).
    void Step(uint32_t command) {
        auto* toolbar = MainWindow()->findChild<NxToolBar*>();
        ASSERT_NE(toolbar, nullptr);
        QAction* button = nullptr;
        for (int position = 0; position < NxToolBar::kButtonCount; ++position)
            if (NxToolBar::CommandAt(position) == static_cast<int>(command))
                button = toolbar->ActionAt(position);
        ASSERT_NE(button, nullptr) << "no toolbar button for command " << command;
        ASSERT_TRUE(Await([&] {
            MainWindow()->UpdateToolBarButtons();
            return button->isEnabled();
        })) << "the toolbar button of "
            << command << " stays disabled";
        button->trigger();
        BackToTheEventLoop();
    }

    // Main stands at its action block's start, held there by its breakpoint. Step Into goes to
    // the block's first line, the call of Fill_Tank, and into the call: the program opens Fill_Tank's
    // window at its first block. Step Out runs the rest of the call (nCalls counted) and stops
    // in Main after the call; Step Over runs the rest of the block: Main stands at the
    // condition block. The person clicks the main window first: the chart status window took
    // the activation, and without it no document window gets the toolbar's commands.
    void StepIntoOutOfAndOverTheCall() {
        // Step Into and Out need the line marks of a Full Debug download: a new strategy's level,
        // checked in the Configure menu.
        QAction* fullDebug = MainWindow()->findChild<QAction*>(QStringLiteral("command%1").arg(kFullDebug));
        ASSERT_NE(fullDebug, nullptr);
        MainWindow()->GetCommands().UpdateAll();
        EXPECT_TRUE(fullDebug->isChecked()) << "the strategy was not downloaded with Full Debug";
        ASSERT_NO_FATAL_FAILURE(BringForwardFromTheTree(QStringLiteral("Main")));
        const std::string block = MainAt(0);
        ASSERT_EQ(block.substr(block.size() - 2), " 0") << block;
        const std::string word = block.substr(0, block.size() - 2);
        const std::string calls = MainsValue("nCalls");

        ASSERT_NO_FATAL_FAILURE(Step(kStepInto));
        ASSERT_TRUE(Await([&] { return MainAt(0) == word + " 1"; })) << "Step Into: Main at " << MainAt(0);
        ASSERT_NO_FATAL_FAILURE(BarStaysAcrossTabs());
        ASSERT_NO_FATAL_FAILURE(Step(kStepInto));
        ASSERT_TRUE(Await([&] { return MainDepth() == "1 "; })) << "Step Into did not go into the call";
        EXPECT_EQ(MainAt(1), "&Fill_Tank.0 0") << "not at Fill_Tank's first block";
        ASSERT_TRUE(Await([&] { return SteppingInFillTank(); }))
            << "Main's window shows no step into Fill_Tank";
        m_windows->Picture(MainWindow(), "step-into");
        EXPECT_EQ(BarFields(), "hidden") << "while Main steps inside the call";

        // Ctrl+F in the call's tab searches Fill_Tank; Step Out takes the Find window with the call.
        ASSERT_NO_FATAL_FAILURE(PressInMainWindow(Qt::Key_F));
        const CSubroutineDoc* call = SteppedCall();
        ASSERT_NE(call, nullptr);
        ASSERT_NE(m_app.GetFindWindow(), nullptr) << "Ctrl+F opened no Find window";
        EXPECT_TRUE(m_app.GetFindWindow()->SearchesSubroutine(call->GetId()))
            << "the Find window searches elsewhere";
        ASSERT_NO_FATAL_FAILURE(ActivateMainWindow());

        ASSERT_NO_FATAL_FAILURE(Step(kStepOut));
        ASSERT_TRUE(Await([&] { return MainDepth() == "0 "; })) << "Step Out did not leave the call";
        ASSERT_TRUE(Await([&] { return !SteppingInFillTank(); })) << "Main's window still shows the call";
        BackToTheEventLoop();
        EXPECT_EQ(m_app.GetFindWindow(), nullptr) << "the call's Find window outlived it";
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(dynamic_cast<NxDlgFind*>(window) && window->isVisible()) << "a Find window is left";
        EXPECT_NE(BarFields(), "hidden") << "after the call Main's bar shows its state again";
        EXPECT_EQ(MainAt(0), word + " 1") << "in Main after the call";
        EXPECT_EQ(std::stoi(MainsValue("nCalls")), std::stoi(calls) + 1) << "Fill_Tank did not count";
        ASSERT_TRUE(Await([&] { return !SteppingInFillTank(); })) << "Main's window still shows the call";
        m_windows->Picture(MainWindow(), "step-out");

        ASSERT_NO_FATAL_FAILURE(Step(kStepOver));
        ASSERT_TRUE(Await([&] {
            const std::string at = MainAt(0);
            return at.substr(0, word.size()) != word;
        })) << "Step Over: Main stays at "
            << MainAt(0);
        // Main's window leaves the action block's instructions for the chart.
        ASSERT_TRUE(Await([&] { return ChartShows(); })) << "Main's window does not show the chart";
        m_windows->Picture(MainWindow(), "step-over");
    }

    // The breakpoint tool moves Main's breakpoint from its action block to its condition block
    // and sets one on Fill_Tank's block (in Fill_Tank's own window, brought forward from the tree); Pause
    // Chart takes Main out of step mode and it runs on, from the condition block round to the
    // action block and into the call, where Fill_Tank's breakpoint stops it: Main's window shows
    // the call at Fill_Tank's block. Step Out brings Main back after the call.
    void BreakpointInTheSubroutine() {
        PointerTo(MainWindow()->menuBar(), {5, 5});
        ASSERT_NO_FATAL_FAILURE(ClickToolbarButton(kBreakpointTool));
        ClickChart(OnScreen(kMainAction));    // off again
        ClickChart(OnScreen(kMainCondition)); // Main's breakpoints stay on
        ASSERT_NO_FATAL_FAILURE(BringForwardFromTheTree(QStringLiteral("Fill_Tank")));
        m_chart = "Fill_Tank";
        const std::string fillTankBlock = Block(1)->GetName().JoinLines();
        PointerTo(MainWindow()->menuBar(), {5, 5});
        ASSERT_NO_FATAL_FAILURE(ClickToolbarButton(kBreakpointTool));
        ClickChart(OnScreen(1));
        m_windows->ExpectAllAnswered("subroutine breakpoint");
        PickTool(kSelectTool);
        m_chart = "Main";
        ASSERT_NO_FATAL_FAILURE(BringForwardFromTheTree(QStringLiteral("Main")));

        ASSERT_NO_FATAL_FAILURE(Step(kPauseChart));
        const auto stoppedInFillTank = [&] {
            return MainDepth() == "1 " && MainAt(1) == "&Fill_Tank.1 0" &&
                   (std::stoul(EngineSays("&Main ?BITSTAT .")) & 0x10) != 0;
        };
        ASSERT_TRUE(Await(stoppedInFillTank)) << "Main did not stop at Fill_Tank's breakpoint; it stands at "
                                              << MainAt(0) << " / " << MainAt(1);
        ASSERT_TRUE(Await([&] { return SteppingInFillTank(); }))
            << "Main's window shows no call of Fill_Tank";
        m_windows->Picture(MainWindow(), "subroutine-breakpoint");
        // The chart status window names the block of Fill_Tank where Main stands.
        ASSERT_NO_FATAL_FAILURE(ChartStatusShowsMainPaused(QStringLiteral("Sub: Fill_Tank - Block: ") +
                                                               QString::fromStdString(fillTankBlock),
                                                           "chart-status-subroutine"));
        ASSERT_NO_FATAL_FAILURE(BringForwardFromTheTree(QStringLiteral("Main")));

        ASSERT_NO_FATAL_FAILURE(Step(kStepOut));
        ASSERT_TRUE(Await([&] { return MainDepth() == "0 "; })) << "Step Out did not leave the call";
        ASSERT_TRUE(Await([&] { return !SteppingInFillTank(); })) << "Main's window still shows the call";
    }

    // Debug mode downloads the strategy (the engine holds none); Run starts it, Powerup starts
    // Main and Main counts fLevel up, as a watch window made from the tree shows; Stop and back
    // to Configure mode.
    void Debug() {
        m_windows->ExpectMessage("memory has been cleared", QMessageBox::Yes);
        m_windows->ExpectToEndByItself<NxDlgDownloadProgress>("the download");
        Choose(kDebugMode);
        m_windows->ExpectAllAnswered("debug mode");
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeDebug);
        EXPECT_EQ(Title(), std::string(CMainFrame::kTitle) + " - Tank [DEBUG]");

        m_windows->Expect<NxDlgDebugPrompt>("Run the strategy?",
                                            [](auto& ask) { Click(ask, NxLumenDialog::kOkId); });
        Choose(kRun);
        m_windows->ExpectAllAnswered("run");

        m_windows->Expect<NxDlgAddWatch>("Add Watch Entry", [this](auto& add) {
            ExpectFileDialog("the new watch window's file",
                             m_strategies.filePath(QStringLiteral("Tank/Tank.wth")));
            Click(add, NxDlgAddWatch::kNewId);
            // The keyboard has moved on from New... to OK: Enter adds the entry, and asks for no
            // second window.
            QWidget* focus = add.focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus, Control<QWidget>(add, NxLumenDialog::kOkId));
            QTest::keyClick(focus, Qt::Key_Return);
        });
        TreeCommand({QStringLiteral("fLevel")}, QStringLiteral("Watch..."));
        m_windows->ExpectAllAnswered("watch");
        QString first;
        ASSERT_TRUE(Await([&] { return !(first = WatchedValue()).isEmpty(); }))
            << "the watch window shows no value";
        ASSERT_TRUE(Await([&] { return WatchedValue() != first; })) << "fLevel stays " << first.toStdString();
        // The strategy's window learns from the engine's task status that it runs.
        ASSERT_TRUE(Await([&] { return Strategy()->GetStrategyRunning() != 0; }))
            << "the strategy does not run";
        ASSERT_TRUE(Await([&] { return BarFields() == "Running|Step Off|Break Off|"; }))
            << "Main's bar shows " << BarFields();
        MainWindow()->UpdateToolBarButtons(); // as the toolbar's next update does
        m_windows->Picture(MainWindow(), "debug");

        ASSERT_NO_FATAL_FAILURE(InspectWriteAndReadBack());

        // The breakpoint tool (its toolbar button) on Main's action block: Main stops there.
        PointerTo(MainWindow()->menuBar(), {5, 5});
        ASSERT_NO_FATAL_FAILURE(ClickToolbarButton(kBreakpointTool));
        ClickChart(OnScreen(1));
        const auto paused = [this] {
            const std::string status = EngineSays("&Main ?BITSTAT .");
            return !status.empty() && (std::stoul(status) & 0x10) != 0;
        };
        ASSERT_TRUE(Await(paused)) << "Main did not stop at the breakpoint";
        PickTool(kSelectTool);
        m_windows->Picture(MainWindow(), "breakpoint");
        ASSERT_NO_FATAL_FAILURE(BarFollowsMain());
        ASSERT_NO_FATAL_FAILURE(ChartStatusShowsMainPaused());
        ASSERT_NO_FATAL_FAILURE(StepIntoOutOfAndOverTheCall());
        ASSERT_NO_FATAL_FAILURE(BreakpointInTheSubroutine());

        m_windows->Expect<NxDlgDebugPrompt>("Stop the strategy?",
                                            [](auto& ask) { Click(ask, NxLumenDialog::kOkId); });
        Choose(kStop);
        m_windows->ExpectAllAnswered("stop");
        // Leaving Debug mode asks about the breakpoints, kept, and Main's step mode, cleared.
        m_windows->ExpectMessage("clear all breakpoints", QMessageBox::No);
        m_windows->ExpectMessage("out of step mode", QMessageBox::Yes);
        Choose(kConfigureMode);
        m_windows->ExpectAllAnswered("configure mode");
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeConfigure);
        EXPECT_EQ(BarFields(), "hidden") << "outside Debug mode";
        ASSERT_NO_FATAL_FAILURE(BreakpointsComeBack());
        EXPECT_EQ(Title().find("[DEBUG]"), std::string::npos) << Title();
    }

    // Debug mode again reads the breakpoints back from the engine: the one in Fill_Tank is its
    // block's again (the engine names the subroutine Fill_Tank). Leaving clears them.
    void BreakpointsComeBack() {
        m_chart = "Fill_Tank";
        EXPECT_FALSE(Block(1)->HasBlockBreakpoint()) << "marked outside Debug mode";
        Choose(kDebugMode);
        m_windows->ExpectAllAnswered("debug mode again");
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeDebug);
        EXPECT_TRUE(Block(1)->HasBlockBreakpoint())
            << "Fill_Tank's breakpoint is not marked after Debug entry";
        m_chart = "Main";
        m_windows->ExpectMessage("clear all breakpoints", QMessageBox::Yes);
        Choose(kConfigureMode);
        m_windows->ExpectAllAnswered("configure mode again");
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeConfigure);
    }

    // ---- Step 7: find ----

    // Edit > Find...: fLevel as an operand in every chart; the hit is Main's action block.
    void FindWhereFLevelIsUsed() {
        Choose(kFind);
        NxDlgFind* find = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = dynamic_cast<NxDlgFind*>(window); found && found->isVisible())
                find = found;
        ASSERT_NE(find, nullptr) << "no Find window";
        Click(*find, NxDlgFind::kGlobalId);
        Click(*find, NxDlgFind::kOperandId);
        Pick(*find, NxDlgFind::kNameComboId, QStringLiteral("fLevel"));
        Click(*find, NxDlgFind::kFindId);
        auto* results = Control<QTreeView>(*find, NxDlgFind::kResultListId);
        ASSERT_NE(results, nullptr);
        std::string hits;
        const auto found = [&] {
            QCoreApplication::processEvents();
            hits.clear();
            for (int row = 0; row < results->model()->rowCount(); ++row)
                for (int column = 0; column < results->model()->columnCount(); ++column)
                    hits += results->model()->index(row, column).data().toString().toStdString() + "|";
            return Control<QAbstractButton>(*find, NxDlgFind::kFindId)->isEnabled() && !hits.empty();
        };
        for (int pump = 0; pump < 1000 && !found(); ++pump)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        EXPECT_NE(hits.find("Main"), std::string::npos) << hits;
        EXPECT_NE(hits.find("Block 1"), std::string::npos) << hits;
        m_windows->Picture(find, "find");
        Click(*find, NxDlgFind::kCloseId);
        BackToTheEventLoop();
    }

    // Chart > Export... writes Main into an export file chosen with Select...; Chart > Import...
    // makes the new chart Copy from it, with Main's blocks.
    void ExportAndImportMain() {
        const QString file = m_strategies.filePath(QStringLiteral("Main.cxf"));
        m_windows->Expect<NxDlgExportChart>("Export Chart", [this, file](auto& exporting) {
            EXPECT_EQ(Control<QComboBox>(exporting, NxDlgExportChart::kChartId)->currentText(),
                      QStringLiteral("Main"));
            ExpectFileDialog("the export file's dialog", file);
            Click(exporting, NxDlgExportChart::kSelectId);
            m_windows->ExpectAllAnswered("export file");
            Click(exporting, NxLumenDialog::kOkId);
        });
        Choose(kExportChart);
        m_windows->ExpectAllAnswered("export");
        ASSERT_TRUE(QFile::exists(file)) << "no export file";

        m_windows->Expect<NxDlgImportChart>("Import Chart", [this, file](auto& importing) {
            Click(importing, NxDlgImportChart::kCreateNewId);
            ExpectFileDialog("the import file's dialog", file);
            Click(importing, NxDlgImportChart::kSelectId);
            m_windows->ExpectAllAnswered("import file");
            Type(importing, NxDlgImportChart::kNewNameId, QStringLiteral("Copy"));
            m_windows->Picture(&importing, "import");
            Click(importing, NxLumenDialog::kOkId);
        });
        Choose(kImportChart);
        BackToTheEventLoop();
        m_windows->ExpectAllAnswered("import");
        m_chart = "Copy";
        const int blocks = [&] {
            int count = 0;
            for (int id = 0; id < Chart().GetNextGraphicId(); ++id)
                count += Block(id) != nullptr;
            return count;
        }();
        m_chart = "Main";
        EXPECT_EQ(blocks, 5) << "Main's five blocks";
        Node({QStringLiteral("Copy")});
    }

    // File > Cross Reference: a report window lists the strategy's items with the charts that
    // use them; fLevel with Main.
    void CrossReference() {
        const size_t before = m_app.GetReportDocuments().size();
        Choose(kPrintCrossReference);
        m_windows->ExpectAllAnswered("cross reference");
        const std::vector<NxRichTextDocument*> reports = m_app.GetReportDocuments();
        ASSERT_EQ(reports.size(), before + 1) << "no report window";
        const auto* report = dynamic_cast<const QtRichTextDocument*>(reports.back());
        ASSERT_NE(report, nullptr);
        const std::string text = report->GetText();
        const size_t level = text.find("fLevel");
        ASSERT_NE(level, std::string::npos) << text;
        EXPECT_NE(text.find("Main", level), std::string::npos) << text;
        m_windows->Picture(MainWindow(), "cross-reference");
    }

    // How many operands of the chart's blocks name the item.
    int OperandsNaming(const std::string& name) {
        const int chart = Chart().GetId();
        int count = 0;
        for (int id = 0; id < Chart().GetNextGraphicId(); ++id)
            if (const std::unique_ptr<NxInstructionBlock> block = Block(id))
                for (size_t i = 0; i < block->GetInstructionList().GetCount(); ++i) {
                    const NxInstruction& instruction = *block->GetInstructionList().GetAt(i);
                    for (int operand = 0; operand < instruction.GetOperandCount(); ++operand)
                        count += instruction.GetOperandName(operand, NxScopeChart, chart) == name;
                }
        return count;
    }

    // Edit > Replace...: fLevel, wherever a chart names it as an operand, replaced by fTarget
    // (the variable made on the fly) with Replace All; Main then names fTarget in its place.
    void ReplaceFLevelAcrossCharts() {
        const int levels = OperandsNaming("fLevel"), targets = OperandsNaming("fTarget");
        ASSERT_GT(levels, 0) << "Main names no fLevel to replace";
        Choose(kReplace);
        NxDlgReplace* replace = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = dynamic_cast<NxDlgReplace*>(window); found && found->isVisible())
                replace = found;
        ASSERT_NE(replace, nullptr) << "no Replace window";
        Click(*replace, NxDlgReplace::kGlobalId);
        Click(*replace, NxDlgReplace::kOperandId);
        Pick(*replace, NxDlgReplace::kNameComboId, QStringLiteral("fLevel"));
        Pick(*replace, NxDlgReplace::kReplaceNameComboId, QStringLiteral("fTarget"));
        m_windows->Picture(replace, "replace");
        Click(*replace, NxDlgReplace::kReplaceAllId);
        BackToTheEventLoop();
        m_windows->ExpectAllAnswered("replace all");
        EXPECT_EQ(OperandsNaming("fLevel"), 0) << "Replace All left fLevel in Main";
        EXPECT_EQ(OperandsNaming("fTarget"), targets + levels);
        Click(*replace, NxDlgReplace::kCloseId);
        BackToTheEventLoop();
    }

    // The report window's Save (a button of its toolbar): the save dialog takes a .txt name and
    // the report is written as plain text, as the window shows it.
    void SaveTheReport() {
        ASSERT_FALSE(m_app.GetReportDocuments().empty());
        auto* report = dynamic_cast<QtRichTextDocument*>(m_app.GetReportDocuments().back());
        ASSERT_NE(report, nullptr);
        NxRichTextFrameWnd& frame = report->GetFrame();
        QWidget* save =
            frame.GetToolBar().widgetForAction(frame.GetCommand(NxRichTextFrameWnd::kSaveCommand));
        ASSERT_NE(save, nullptr) << "the report window has no Save button";
        const QString file = m_strategies.filePath(QStringLiteral("Tank/CrossReference.txt"));
        ExpectFileDialog("the report's save dialog", file);
        QTest::mouseClick(save, Qt::LeftButton);
        BackToTheEventLoop();
        m_windows->ExpectAllAnswered("save report");
        m_windows->Picture(&frame, "saved-report");
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "the report was not saved";
        const QByteArray text = saved.readAll();
        EXPECT_TRUE(text.contains("fLevel") && text.contains("Main")) << text.toStdString();
        EXPECT_EQ(text.toStdString(), [&] {
            std::string shown = report->GetText();
            std::erase(shown, '\r');
            size_t at = 0;
            while ((at = shown.find('\n', at)) != std::string::npos) {
                shown.insert(at, 1, '\r');
                at += 2;
            }
            return shown;
        }()) << "the file does not hold what the window shows";
    }

    // File > New Strategy again: Tank2 in a folder of its own, with a float variable fLevel of
    // its own. Chart > Import... brings Main from the export file as a new chart Main: the
    // import matches every item the chart names against Tank2's (fLevel is matched, the rest
    // added) and its report says so; Main comes with its blocks. Then Tank again, from the
    // File menu's recent strategies.
    void ImportMainIntoASecondStrategy() {
        ASSERT_TRUE(QDir().mkpath(m_strategies.filePath(QStringLiteral("Tank2"))));
        const int blocks = [&] {
            int count = 0;
            for (int id = 0; id < Chart().GetNextGraphicId(); ++id)
                count += Block(id) != nullptr;
            return count;
        }();
        ExpectFileDialog("the second strategy's file dialog",
                         m_strategies.filePath(QStringLiteral("Tank2/Tank2.idb")));
        Choose(kNewStrategy);
        m_windows->ExpectAllAnswered("second strategy");
        ASSERT_NE(Strategy(), nullptr);
        ASSERT_EQ(Strategy()->GetTitle(), "Tank2");
        ASSERT_NO_FATAL_FAILURE(AddVariable({"Numeric Variables", "fTarget", "Float", "", ""}));

        const QString file = m_strategies.filePath(QStringLiteral("Main.cxf"));
        m_windows->Expect<NxDlgImportChart>("Import Chart into Tank2", [this, file](auto& importing) {
            Click(importing, NxDlgImportChart::kCreateNewId);
            ExpectFileDialog("the import file's dialog", file);
            Click(importing, NxDlgImportChart::kSelectId);
            m_windows->ExpectAllAnswered("import file");
            Type(importing, NxDlgImportChart::kNewNameId, QStringLiteral("Main"));
            Click(importing, NxLumenDialog::kOkId);
        });
        const size_t reports = m_app.GetReportDocuments().size();
        Choose(kImportChart);
        BackToTheEventLoop();
        m_windows->ExpectAllAnswered("import into Tank2");
        EXPECT_EQ(Chart().GetTitle(), "Main");
        const int imported = [&] {
            int count = 0;
            for (int id = 0; id < Chart().GetNextGraphicId(); ++id)
                count += Block(id) != nullptr;
            return count;
        }();
        EXPECT_EQ(imported, blocks) << "Main's blocks";
        // The matching: Tank2's own fLevel stands in for Tank's; the variables it lacked were added.
        ASSERT_EQ(m_app.GetReportDocuments().size(), reports + 1) << "no import report";
        const auto* report = dynamic_cast<const QtRichTextDocument*>(m_app.GetReportDocuments().back());
        ASSERT_NE(report, nullptr);
        const std::string text = report->GetText();
        EXPECT_NE(text.find("[fTarget] Was Matched"), std::string::npos) << text;
        EXPECT_NE(text.find("[nCount] Was Added"), std::string::npos) << text;
        for (const char* name : {"fTarget", "nCount", "Main"})
            Node({QString::fromLatin1(name)});
        m_windows->Picture(MainWindow(), "imported-into-a-second-strategy");
    }

    // Tank again from the File menu's recent strategies: a click on File in the menu bar, a
    // click on Tank's entry (the second now, under Tank2).
    void BackToTank() {
        const std::string tank = StrategyPath().toStdString();
        const std::vector<std::string>& recent = m_app.GetRecentFileList();
        const auto at = std::find(recent.begin(), recent.end(), tank);
        ASSERT_NE(at, recent.end()) << "Tank is not among the recent strategies";
        m_windows->ExpectMenuEntry(QStringLiteral("%1 %2").arg(at - recent.begin() + 1).arg(StrategyPath()));
        QMenuBar* bar = MainWindow()->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().front()).center());
        BackToTheEventLoop();
        m_windows->ExpectAllAnswered("back to Tank");
        ASSERT_NE(Strategy(), nullptr);
        ASSERT_EQ(Strategy()->GetTitle(), "Tank");
        // The replacement made before Tank was left is still there.
        ClickRow(Tree(), Node({QStringLiteral("Main")}), /*twice=*/true);
        BackToTheEventLoop();
        EXPECT_EQ(OperandsNaming("fLevel"), 0);
        EXPECT_GT(OperandsNaming("fTarget"), 0);
    }

    // File > Archive Strategy: the program loads the zip library for its first zip and writes
    // Tank's archive; No to opening the file browser.
    void ArchiveTank() {
        if (Strategy()->IsModified())
            m_windows->ExpectMessage("The archive operation will save the changes", QMessageBox::Yes);
        m_windows->ExpectMessage("The strategy was archived at", QMessageBox::No);
        Choose(NxCommandId::kArchiveStrategy);
        m_windows->ExpectAllAnswered("archive");
        const QFileInfoList zips = QDir(QFileInfo(StrategyPath()).path() + QStringLiteral("/Archives"))
                                       .entryInfoList({QStringLiteral("Tank.*.Archive.*.zip")}, QDir::Files);
        ASSERT_EQ(zips.size(), 1) << "no archive of Tank";
        QFile zip(zips.front().filePath());
        ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
        EXPECT_TRUE(zip.read(4).startsWith("PK\x03\x04")) << "the archive is no zip";
    }

    // ---- Step 8: exit with a change unsaved ----

    void ExitSavingTheChange() {
        AddVariable({"Numeric Variables", "nLate", "Integer 32", "7", ""});
        ASSERT_TRUE(Strategy()->IsModified());
        m_windows->ExpectMessage("Save changes to Tank?", QMessageBox::Yes);
        Choose(kExit);
        m_exited = true;
    }

    // The session; each step leaves the program as the next one needs it.
    void Session() {
        NxSplashScreen::HideSplashScreen();
        ASSERT_NO_FATAL_FAILURE(NewStrategyWithTheFakeEngine());
        ASSERT_NO_FATAL_FAILURE(AddVariables());
        ASSERT_NO_FATAL_FAILURE(AddIoUnitWithPoints());
        ASSERT_NO_FATAL_FAILURE(AddPidLoop());
        ASSERT_NO_FATAL_FAILURE(AddEventReaction());
        ASSERT_NO_FATAL_FAILURE(NewChart());
        ASSERT_NO_FATAL_FAILURE(DrawChart());
        ASSERT_NO_FATAL_FAILURE(AddInstructionNamingANewItem(kMainAction));
        ASSERT_NO_FATAL_FAILURE(PowerupStartsMain());
        ASSERT_NO_FATAL_FAILURE(SubroutineCalledFromMain());
        ASSERT_NO_FATAL_FAILURE(SaveCloseAndReopen());
        ASSERT_NO_FATAL_FAILURE(SubroutineIsStillThere());
        EXPECT_EQ(MovesInto("fTarget"), "fLevel") << "the Move into the variable made on the fly is gone";
        ASSERT_NO_FATAL_FAILURE(Compile());
        ASSERT_NO_FATAL_FAILURE(SubroutineIsCompiled());
        ASSERT_NO_FATAL_FAILURE(Debug());
        ASSERT_NO_FATAL_FAILURE(FindWhereFLevelIsUsed());
        ASSERT_NO_FATAL_FAILURE(ReplaceFLevelAcrossCharts());
        ASSERT_NO_FATAL_FAILURE(ExportAndImportMain());
        ASSERT_NO_FATAL_FAILURE(CrossReference());
        ASSERT_NO_FATAL_FAILURE(SaveTheReport());
        ASSERT_NO_FATAL_FAILURE(ImportMainIntoASecondStrategy());
        ASSERT_NO_FATAL_FAILURE(BackToTank());
        ASSERT_NO_FATAL_FAILURE(ArchiveTank());
        ASSERT_NO_FATAL_FAILURE(ExitSavingTheChange());
    }

    // Ends the program whatever the session left: a session that failed half-way leaves
    // changes the closing would ask about; they are dropped.
    void EndProgram() {
        if (!MainWindow() || m_exited)
            return;
        m_windows->ExpectAllAnswered("end");
        for (NxDocTemplate* kind :
             {static_cast<NxDocTemplate*>(&m_app.GetStrategyTemplate()), m_app.GetChartTemplate(),
              static_cast<NxDocTemplate*>(&m_app.GetSubroutineTemplate())})
            for (NxDocument* document : kind->GetDocuments())
                document->SetModifiedFlag(0);
        MainWindow()->CloseMainWindow();
    }

    bool m_exited = false;
    std::string m_chart = "Main";
    LwHandle m_link{};
    std::unique_ptr<FakeEngineClock> m_clock;
    QTemporaryDir m_dir;
    QDir m_strategies;
    FakeEngineProcess m_engine;
    NxLumenApp m_app;
    std::unique_ptr<NxProgramSetup> m_setup;
    std::unique_ptr<UserSessionWindows> m_windows;
};

TEST_F(UserSessionTest, AUsersWholeSessionThroughTheProgramsOwnWindows) {
    bool ran = false;
    // The session starts once the main window shows (the splash comes first).
    std::function<void()> start = [this, &ran, &start] {
        if (!MainWindow() || !MainWindow()->isVisible()) {
            QTimer::singleShot(0, start);
            return;
        }
        Session();
        ran = true;
        EndProgram();
    };
    QTimer::singleShot(0, start);
    EXPECT_EQ(m_app.Run({QCoreApplication::applicationFilePath()}), 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(m_exited) << "the session did not reach File > Exit";
    // Yes to the save question saved the variable added last.
    QFile saved(StrategyPath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("nLate")) << "the change was not saved on exit";
}

} // namespace
