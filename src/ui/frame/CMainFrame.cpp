#include "ui/frame/CMainFrame.h"

#include "application/NxLumenApp.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "core/NxCommandIds.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/docview/NxDocument.h"
#include "platform/docview/NxView.h"
#include "platform/settings/Settings.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxNativePath.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxEventPump.h"
#include "ui/controls/NxResourceIcons.h"
#include "ui/controls/NxSplashScreen.h"
#include "ui/controls/NxUiHelpers.h"
#include "ui/frame/NxCommandActions.h"
#include "ui/frame/NxCommandCatalogue.h"
#include "ui/frame/NxCustomizeSheet.h"
#include "ui/frame/NxDlgConfigureUserTools.h"
#include "ui/frame/NxDocumentAreaHost.h"
#include "ui/frame/NxMdiActivatedView.h"
#include "ui/frame/NxMdiChildFrame.h"
#include "ui/frame/NxMdiFrameBase.h"
#include "ui/frame/NxToolBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr int kCommandExit = NxCommandId::kExit;
constexpr int kFirstRecentFile = NxCommandId::kFirstRecentFile;
// How often the toolbar buttons ask their state.
constexpr int kToolbarUpdateMs = 250;
constexpr int kCustomizeTools = NxCommandId::kUserTools;
constexpr int kFirstUserTool = kCustomizeTools + 1;
constexpr int kShowHideToolBars = NxCommandId::kShowHideToolBars;
constexpr const char* kVersionText = "R10.5c";
// The strategy option word's controller redundancy bit.
constexpr uint32_t kRedundancyFlag = 0x10000;
constexpr const char* kWorkspaceValue = "State";
const int kModeNames[3] = {59143, 2515, 2622};

const std::vector<int> kConfigurePanes = {0, CMainFrame::kPaneVersion, CMainFrame::kPaneMode};
const std::vector<int> kDebugPanes = {0,
                                      CMainFrame::kPaneInfo,
                                      CMainFrame::kPaneWarning,
                                      CMainFrame::kPaneError,
                                      CMainFrame::kPaneVersion,
                                      CMainFrame::kPaneMode};
const std::vector<int> kRedundantDebugPanes = {0,
                                               CMainFrame::kPaneController,
                                               CMainFrame::kPaneControllerStatus,
                                               CMainFrame::kPaneInfo,
                                               CMainFrame::kPaneWarning,
                                               CMainFrame::kPaneError,
                                               CMainFrame::kPaneVersion,
                                               CMainFrame::kPaneMode};

// The text that fixes a pane's width, and the text it shows.
QString PaneSizingText(int id) {
    return id == CMainFrame::kPaneMode ? QStringLiteral(" Configure ")
                                       : NxCodePage::ToQString(NxStrings::Get(id));
}

bool IsMessagePane(int id) {
    return id == CMainFrame::kPaneInfo || id == CMainFrame::kPaneWarning || id == CMainFrame::kPaneError;
}

// The panes the strategy document answers for while a strategy is open.
bool IsDocumentPane(int id) {
    return IsMessagePane(id) || id == CMainFrame::kPaneController || id == CMainFrame::kPaneControllerStatus;
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(QString::fromLatin1(kTitle));
    // The program icon; the document windows inside show it too.
    setWindowIcon(NxResourceIcon(128));
    setAcceptDrops(true);
    resize(1024, 733);
    // The saved rectangle, when it is wholly on the screen.
    QRect saved;
    const QScreen* screen = QGuiApplication::primaryScreen();
    bool placed = false;
    if (ReadWindowPlacement(&saved, nullptr) && saved.width() > 0 && saved.height() > 0) {
        const QRect desktop = screen ? QRect(QPoint(0, 0), screen->size()) : QRect();
        const auto onScreen = [&](int x, int y) {
            return x >= 0 && y >= 0 && x <= desktop.width() && y <= desktop.height();
        };
        placed = onScreen(saved.left(), saved.top()) &&
                 onScreen(saved.left() + saved.width(), saved.top() + saved.height());
        if (placed)
            setGeometry(saved);
    }
    // At a large scale factor even the first size can exceed the screen: the window and its
    // frame are fitted to the screen's free area (without the panels), so its title bar, edges
    // and status bar stay reachable.
    if (screen) {
        const QRect area = screen->availableGeometry();
        const QRect fitted = FitWindowIntoArea(*this, geometry(), area);
        if (placed)
            setGeometry(fitted);
        else
            resize(fitted.size());
    }

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    m_mdiArea->setViewMode(QMdiArea::TabbedView);
    m_mdiArea->setTabPosition(QTabWidget::South);
    m_mdiArea->setTabsClosable(false);
    // Each document window keeps its own placement: a chart reopened maximised stays so while
    // the next chart opens in its own (normal) placement, and a tab change restores nothing.
    m_mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    m_mdiArea->setContentsMargins(5, 5, 5, 5);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::RelabelTabs);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::ActivateViews);
    if (auto* tabs = m_mdiArea->findChild<QTabBar*>())
        connect(tabs, &QTabBar::tabBarClicked, this, &CMainFrame::BringTabToFront);

    m_messagePane = new QLabel(this);
    statusBar()->setObjectName(QStringLiteral("StatusBar59393"));
    statusBar()->addWidget(m_messagePane, 1);
    SetPanes(kConfigurePanes);
    UpdateStatusBarForMode(0);

    m_toolBar = new NxToolBar(this);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    connect(m_toolBar, &NxToolBar::commandTriggered, this, &CMainFrame::RunToolBarCommand);

    // The commands, the menu bar of the state and the toolbar's updates.
    m_commands = new NxCommandActions(*this, [this](uint32_t id) {
        RunCommand(static_cast<int>(id));
        return true;
    });
    m_userTools.Load(NxUserTools::DefaultFilePath());
    OnUpdateFrameMenu();
    auto* updates = new QTimer(this);
    updates->setObjectName(QStringLiteral("frameUpdates"));
    connect(updates, &QTimer::timeout, this, [this] {
        OnUpdateFrameMenu();
        UpdateToolBarButtons();
        UpdateStatusPanes();
    });
    updates->start(kToolbarUpdateMs);
    m_toolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_toolBar, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        m_commands->FillMenu(menu, NxMenuBar(NxMenuIds::kToolbarMenu).front().items, {});
        menu.exec(m_toolBar->mapToGlobal(at));
    });

    // The developer menu: window sizes.
    auto* developer = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), this);
    connect(developer, &QShortcut::activated, this, [this] { MakeDeveloperMenu()->popup(QCursor::pos()); });

    // The toolbar and docking layout of the last session.
    std::vector<uint8_t> state;
    if (NxAppCore* app = NxGetAppCore();
        app && app->GetSettings().ReadBinary(kWorkspaceKey, kWorkspaceValue, &state) && !state.empty())
        restoreState(
            QByteArray(reinterpret_cast<const char*>(state.data()), static_cast<qsizetype>(state.size())));
    NxDocumentAreaHost::Set([this](QWidget& frame) { HostReportFrame(frame); });
}

CMainFrame::~CMainFrame() {
    // The document area's sub-windows go in ~QWidget, after this frame's own parts; the area
    // would tell the frame of every activation meanwhile.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    NxDocumentAreaHost::Set(nullptr);
    // Report windows belong to their documents: they close before the document area goes.
    if (NxAppCore* app = NxGetAppCore())
        for (NxRichTextDocument* report : app->GetReportDocuments())
            app->CloseReportDocument(report);
}

// ---- NxMainFrameSeam ----

void CMainFrame::ShowMainWindow() {
    bool maximized = false;
    if (ReadWindowPlacement(nullptr, &maximized) && maximized)
        showMaximized();
    else
        show();
}

void CMainFrame::ShowSplash() {
    NxSplashScreen::EnableSplashScreen(true);
    NxSplashScreen::ShowSplashScreen(this, NxSplashScreen::SplashBitmapFile());
}

void CMainFrame::UpdateStatusBarForMode(int mode) {
    if (mode == 1) {
        const NxLumenApp* app = NxGetApp();
        const CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
        SetPanes(strategy && (strategy->GetFeatureFlags() & kRedundancyFlag) != 0 ? kRedundantDebugPanes
                                                                                  : kDebugPanes);
        for (const auto& [id, pane] : m_panes)
            if (IsDocumentPane(id))
                pane->setCursor(Qt::PointingHandCursor);
        for (int id : {kPaneInfo, kPaneWarning, kPaneError})
            if (QLabel* pane = GetPane(id))
                LightMessagePane(id, *pane, true);
    } else {
        SetPanes(kConfigurePanes);
    }
    if (QLabel* pane = GetPane(kPaneMode))
        pane->setText(NxCodePage::ToQString(NxStrings::Get(kModeNames[mode >= 0 && mode < 3 ? mode : 0])));
    if (QLabel* pane = GetPane(kPaneVersion))
        pane->setText(QString::fromLatin1(kVersionText));
    UpdateStatusPanes();
}

int CMainFrame::SetToolbarMode(int mode) {
    m_nMode = mode;
    m_toolBar->ShowModeButtons(mode);
    m_toolBar->SetCheckedMode(mode);
    return 1;
}

void CMainFrame::CloseMainWindow() {
    close();
}

// ---- Status panes ----

void CMainFrame::SetPanes(const std::vector<int>& ids) {
    for (auto& [id, pane] : m_panes) {
        statusBar()->removeWidget(pane);
        pane->hide();
        pane->deleteLater();
    }
    m_panes.clear();
    for (int id : ids) {
        if (id == 0)
            continue;
        auto* pane = new QLabel(this);
        pane->setObjectName(QStringLiteral("Pane%1").arg(id));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setAutoFillBackground(true);
        pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(PaneSizingText(id)) + 6);
        if (id != kPaneVersion && id != kPaneMode)
            pane->setText(NxCodePage::ToQString(NxStrings::Get(id)));
        if (IsMessagePane(id))
            pane->installEventFilter(this);
        statusBar()->addPermanentWidget(pane);
        m_panes.emplace_back(id, pane);
    }
}

void CMainFrame::UpdateStatusPanes() {
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    if (!strategy)
        return;
    for (const auto& [id, pane] : m_panes) {
        if (!IsDocumentPane(id))
            continue;
        // A message pane is lit while it shows its word; the controller panes are always on.
        const bool lit = !IsMessagePane(id) || !pane->text().isEmpty();
        NxCmdUI ui(static_cast<uint32_t>(id));
        ui.Enable(lit);
        if (!strategy->OnUpdateCommand(ui))
            continue;
        if (IsMessagePane(id)) {
            if (ui.m_bEnabled != lit)
                LightMessagePane(id, *pane, ui.m_bEnabled);
            continue;
        }
        QString text = pane->text();
        if (!ui.m_bEnabled)
            text.clear();
        else if (ui.m_bTextChanged)
            text = NxCodePage::ToQString(ui.m_strText);
        // Only a changed text repaints the pane.
        if (pane->text() != text)
            pane->setText(text);
    }
}

void CMainFrame::LightMessagePane(int id, QLabel& pane, bool lit) {
    if (!lit) {
        pane.clear();
        pane.setStyleSheet(QString());
        return;
    }
    pane.setText(NxCodePage::ToQString(NxStrings::Get(id)));
    if (id == kPaneInfo)
        pane.setStyleSheet(QStringLiteral("background-color: #00ffff; color: #000000;"));
    else if (id == kPaneWarning)
        pane.setStyleSheet(QStringLiteral("background-color: #ffff00; color: #000000;"));
    else
        pane.setStyleSheet(QStringLiteral("background-color: #ff0000; color: #ffffff;"));
}

std::vector<int> CMainFrame::GetPaneIds() const {
    std::vector<int> ids{0};
    for (const auto& [id, pane] : m_panes)
        ids.push_back(id);
    return ids;
}

QLabel* CMainFrame::GetPane(int id) const {
    if (id == 0)
        return m_messagePane;
    for (const auto& [paneId, pane] : m_panes)
        if (paneId == id)
            return pane;
    return nullptr;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (const auto& [id, pane] : m_panes)
            if (pane == watched && IsMessagePane(id)) {
                RunCommand(kShowEngineMessages);
                return true;
            }
    if (event->type() == QEvent::WindowTitleChange && qobject_cast<QMdiSubWindow*>(watched))
        QTimer::singleShot(0, this, [this] { RelabelTabs(); });
    return QMainWindow::eventFilter(watched, event);
}

// ---- Placement ----

int CMainFrame::ReadWindowPlacement(QRect* rect, bool* maximized) const {
    NxAppCore* app = NxGetAppCore();
    if (!app || !app->GetSettings().OpenKey(kGeneralKey))
        return 0;
    const Settings& settings = app->GetSettings();
    if (rect) {
        std::vector<uint8_t> bytes;
        if (!settings.ReadBinary(kGeneralKey, "Window Position", &bytes) || bytes.size() != 16)
            return 0;
        int32_t r[4];
        std::memcpy(r, bytes.data(), 16);
        *rect = QRect(QPoint(r[0], r[1]), QSize(r[2] - r[0], r[3] - r[1]));
    }
    if (maximized) {
        uint32_t value = 0;
        if (!settings.ReadDword(kGeneralKey, "Window Maximized", &value))
            return 0;
        *maximized = value != 0;
    }
    return 1;
}

void CMainFrame::SaveWindowPlacement() {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    const QRect r = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    const int32_t rect[4] = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    Settings& settings = app->GetSettings();
    const Settings::Batch batch(settings);
    if (!settings.WriteBinary(kGeneralKey, "Window Position", rect, sizeof rect))
        return;
    settings.WriteDword(kGeneralKey, "Window Maximized", isMaximized() ? 1 : 0);
}

// ---- Commands ----

void CMainFrame::RunCommand(int command) {
    // A command issued while a progress window pumps runs once its operation ended.
    if (NxEventPump::DeferWhileBusy(this, [this, command] { RunCommand(command); }))
        return;
    // The menu bar changes once the outermost command returned: a question the command asks
    // runs an event loop in which a new bar would free the menu still delivering the click.
    const QPointer<CMainFrame> self(this);
    ++m_nRunningCommands;
    CarryOutCommand(command);
    if (!self)
        return;
    if (--m_nRunningCommands == 0)
        OnUpdateFrameMenu();
}

void CMainFrame::CarryOutCommand(int command) {
    if (command == kCustomizeTools) {
        OnCustomizeUserTools();
        return;
    }
    if (command >= kFirstUserTool && command < kFirstUserTool + NxUserTools::kMaxTools) {
        RunUserTool(command - kFirstUserTool);
        return;
    }
    if (command == kShowHideToolBars) {
        OnShowHideToolBars();
        return;
    }
    if (command == kCommandExit) {
        CloseMainWindow();
        return;
    }
    if (command >= kFirstRecentFile && command < kFirstRecentFile + NxLumenApp::kMaxRecentFiles) {
        OpenRecentFile(command - kFirstRecentFile);
        return;
    }
    if (m_commandHandler) {
        m_commandHandler(command);
        return;
    }
    m_commands->RunRouted(static_cast<uint32_t>(command));
}

void CMainFrame::RunToolBarCommand(int command) {
    RunCommand(command);
    // A pressed button shows the state the command left, not the click's toggle.
    UpdateToolBarButtons();
}

void CMainFrame::OpenRecentFile(int index) {
    NxLumenApp* app = NxGetApp();
    if (!app || index < 0 || static_cast<size_t>(index) >= app->GetRecentFileList().size())
        return;
    const std::string path = app->GetRecentFileList()[static_cast<size_t>(index)];
    app->OpenStrategyFile(path);
}

NxFrame* CMainFrame::GetActiveDocumentFrame() const {
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    if (!active && !m_mdiArea->subWindowList().isEmpty())
        active = m_mdiArea->currentSubWindow();
    return active ? dynamic_cast<NxFrame*>(active->widget()) : nullptr;
}

void CMainFrame::OnUpdateFrameMenu() {
    if (m_nRunningCommands > 0)
        return; // RunCommand changes the bar when the command returned
    const NxLumenApp* app = NxGetApp();
    const int menuId = NxMenuBarOfMode(app && app->GetStrategyDoc(), app ? app->GetMode() : 0);
    if (menuId == m_nMenuId)
        return;
    m_nMenuId = menuId;
    for (QAction* action : menuBar()->actions())
        if (QMenu* menu = action->menu())
            menu->deleteLater();
    m_commands->FillMenuBar(*menuBar(), menuId, [this](QMenu& menu, uint32_t place) {
        if (place == NxCommandId::kUserTools) {
            m_toolsMenu = menu.addMenu(QStringLiteral("&User Tools"));
            FillToolsMenu();
        } else {
            m_fileMenu = &menu;
            FillRecentFiles(menu);
        }
    });
    // The actions stay on the window when their menu goes: a command of the last mode gives up
    // its key now (Stop's F3 after Debug mode), not when its menu shows again.
    m_commands->UpdateAll();
}

void CMainFrame::FillRecentFiles(QMenu& menu) {
    // The entries of the menu bar's previous File menu went with it.
    m_recentEntries.clear();
    m_recentPlace = new QAction(&menu);
    m_recentPlace->setVisible(false);
    menu.addAction(m_recentPlace);
    connect(&menu, &QMenu::aboutToShow, this, &CMainFrame::RefreshRecentFiles);
    RefreshRecentFiles();
}

void CMainFrame::RefreshRecentFiles() {
    const NxLumenApp* app = NxGetApp();
    if (!app || !m_fileMenu || !m_recentPlace)
        return;
    for (QAction* entry : m_recentEntries)
        delete entry;
    m_recentEntries.clear();
    const QList<QAction*> actions = m_fileMenu->actions();
    const qsizetype place = actions.indexOf(m_recentPlace);
    QAction* before = place >= 0 && place + 1 < actions.size() ? actions[place + 1] : nullptr;
    const std::vector<std::string>& files = app->GetRecentFileList();
    for (size_t i = 0; i < files.size(); ++i) {
        const int command = kFirstRecentFile + static_cast<int>(i);
        auto* entry =
            new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(NxCodePage::ToQString(files[i])), m_fileMenu);
        connect(entry, &QAction::triggered, this, [this, command] { RunCommand(command); });
        m_fileMenu->insertAction(before, entry);
        m_recentEntries.push_back(entry);
    }
}

void CMainFrame::UpdateToolBarButtons() {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    for (int position = 0; position < NxToolBar::kButtonCount; ++position) {
        const int command = NxToolBar::CommandAt(position);
        QAction* button = m_toolBar->ActionAt(position);
        if (command == 0 || !button)
            continue;
        NxCmdUI ui(static_cast<uint32_t>(command));
        app->RouteUpdate(ui);
        button->setEnabled(ui.m_bEnabled);
        if (button->isCheckable())
            button->setChecked(ui.m_nCheck != 0);
        // The sync block button shows only while the tool can be used.
        if (command == static_cast<int>(NxCommandId::kSyncBlockTool) && app->GetMode() != 1)
            button->setVisible(ui.m_bEnabled);
    }
}

NxFrame* CMainFrame::MakeDocumentFrame(NxDocument& document) {
    auto* frame = new NxMdiChildFrame(*m_mdiArea, document);
    frame->SubWindow()->installEventFilter(this);
    return frame;
}

void CMainFrame::HostReportFrame(QWidget& frame) {
    QMdiSubWindow* window = m_mdiArea->addSubWindow(&frame);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->installEventFilter(this);
    connect(&frame, &QObject::destroyed, window, &QObject::deleteLater);
    // A report opens as a document does: maximised while the others are, else over most of the
    // area.
    NxMdiFrameBase::ShowInDefaultPlacement(*m_mdiArea, *window);
}

// ---- Tabs ----

QString CMainFrame::FitTabLabel(const QString& title, const QFontMetrics& metrics, int tabWidth) {
    const int space = tabWidth - 22;
    QString text = title;
    while (metrics.horizontalAdvance(text) > space && text.size() >= 4) {
        text.chop(3);
        text += QStringLiteral("...");
        if (text.size() <= 4)
            break;
        text.remove(text.size() - 4, 1);
    }
    return text;
}

void CMainFrame::RelabelTabs() {
    auto* tabs = m_mdiArea->findChild<QTabBar*>();
    if (!tabs)
        return;
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    for (int i = 0; i < tabs->count() && i < windows.size(); ++i)
        tabs->setTabText(i, FitTabLabel(windows[i]->windowTitle(), tabs->fontMetrics(), kMaxTabWidth));
}

void CMainFrame::BringTabToFront(int index) {
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (index < 0 || index >= windows.size())
        return;
    QMdiSubWindow* window = windows[index];
    // The area only activates the window of a tab: a hidden one stays hidden, and a normal one
    // stays behind a maximised one.
    if (!window->isVisible()) {
        auto* frame = dynamic_cast<NxMdiFrameBase*>(window->widget());
        NxDocument* document = frame ? frame->GetDocument() : nullptr;
        if (document && document->GetDocTemplate())
            document->GetDocTemplate()->InitialUpdateFrame(frame, document, true);
        else
            window->show();
    }
    const bool anotherMaximized = std::any_of(windows.begin(), windows.end(), [window](QMdiSubWindow* other) {
        return other != window && other->isVisible() && other->isMaximized();
    });
    if (anotherMaximized && !window->isMaximized())
        window->showMaximized();
    m_mdiArea->setActiveSubWindow(window);
    window->raise();
}

void CMainFrame::ActivateViews(QMdiSubWindow* window) {
    if (!window)
        return;
    // The view classes declare no meta-object of their own: found by their C++ type.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        auto* listener = dynamic_cast<NxMdiActivatedView*>(widget);
        const auto* view = dynamic_cast<const NxView*>(widget);
        if (listener && view && widget->isVisible() && view->GetDocument())
            listener->OnActivateView(1);
    }
}

// ---- User tools ----

void CMainFrame::FillToolsMenu() {
    m_toolsMenu->clear();
    m_toolsMenu->addAction(QStringLiteral("&Customize..."), this, [this] { RunCommand(kCustomizeTools); });
    const auto& tools = m_userTools.Tools();
    if (tools.empty())
        return;
    m_toolsMenu->addSeparator();
    for (size_t i = 0; i < tools.size() && i < static_cast<size_t>(NxUserTools::kMaxTools); ++i) {
        const int command = kFirstUserTool + static_cast<int>(i);
        m_toolsMenu->addAction(tools[i].menuText, this, [this, command] { RunCommand(command); });
    }
}

void CMainFrame::OnCustomizeUserTools() {
    NxDlgConfigureUserTools dialog(m_userTools.Tools(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_userTools.Tools() = dialog.Tools();
    // The tools stay in the menu for this session; the file keeps the ones saved before.
    if (!m_userTools.Save(NxUserTools::DefaultFilePath()))
        NxMessageBox("The tools could not be saved.", MB_OK | MB_ICONEXCLAMATION); // our text
    FillToolsMenu();
}

void CMainFrame::RunUserTool(int index) {
    const auto& tools = m_userTools.Tools();
    if (index < 0 || static_cast<size_t>(index) >= tools.size())
        return;
    bool started = false;
    {
        const NxWaitCursor wait;
        started = NxUserTools::Start(tools[static_cast<size_t>(index)]);
    }
    if (!started)
        NxMessageBox("Could not execute tool");
}

void CMainFrame::OnShowHideToolBars() {
    NxCustomizeSheet sheet(m_toolBar->windowTitle(), m_toolBar->isVisible() || !isVisible(), this);
    sheet.exec();
    m_toolBar->setVisible(sheet.IsToolBarChecked());
}

QMenu* CMainFrame::MakeDeveloperMenu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QSize size : {QSize(800, 565), QSize(1024, 733), QSize(1280, 989)})
        menu->addAction(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()), this, [this, size] {
            showNormal();
            resize(size);
        });
    return menu;
}

// ---- Dropped files ----

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    bool refused = false;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        // A strategy's files store their paths in the code page: a path it cannot hold is refused here.
        const QString file = url.toLocalFile();
        if (std::optional<std::string> path = NxNativePath::ToModelPath(file)) {
            paths.push_back(std::move(*path));
            continue;
        }
        NxMessageBox(NxNativePath::RefusalMessage(file), MB_OK | MB_ICONSTOP);
        refused = true;
    }
    if (paths.empty() && !refused)
        return;
    event->acceptProposedAction();
    if (paths.empty())
        return;
    OpenDroppedFiles(paths);
}

namespace {

// A chart belongs to the strategy of its folder (a folder holds one strategy): it may open only
// while that strategy is the open one. Not after the user kept another strategy open (Cancel to
// its save question), nor when its own could not be opened (in use elsewhere): a chart opened
// then would be bound to the wrong strategy's database, or to none.
bool IsChartOfOpenStrategy(const NxLumenApp& app, const std::string& chart) {
    const CStrategyDoc* strategy = app.GetStrategyDoc();
    if (!strategy)
        return false;
    const QString strategyFolder =
        QFileInfo(NxNativePath::FromModelPath(strategy->GetPathName())).absoluteDir().canonicalPath();
    const QString chartFolder = QFileInfo(NxNativePath::FromModelPath(chart)).absoluteDir().canonicalPath();
    return !strategyFolder.isEmpty() && strategyFolder == chartFolder;
}

} // namespace

void CMainFrame::OpenDroppedFiles(const std::vector<std::string>& paths) {
    NxLumenApp* app = NxGetApp();
    if (paths.empty() || !app)
        return;
    if (paths.size() > 1)
        NxMessageBox(2751, MB_OK);
    const std::string& first = paths.front();
    if (NxEndsWithNoCase(first, ".cht")) {
        // The strategy of the chart's folder, as for a chart named on the command line.
        const std::string strategy = NxLumenApp::ResolveSingleFilePath(first);
        if (strategy.empty())
            return;
        app->OpenDocumentFile(strategy);
    }
    // A chart the strategy has just reopened is activated, not read a second time.
    for (const std::string& path : paths) {
        if (NxEndsWithNoCase(path, ".cht") && !IsChartOfOpenStrategy(*app, path))
            continue;
        app->OpenDocumentFile(path);
    }
}

// ---- Close ----

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Not while a long operation runs under a progress window: the close comes after it.
    if (NxEventPump::DeferWhileBusy(this, [this] { close(); })) {
        event->ignore();
        return;
    }
    NxLumenApp* app = NxGetApp();
    // The document list, the placement and the toolbar layout are kept even when the strategy
    // then refuses the close, in one save of the settings.
    if (app) {
        const Settings::Batch batch(app->GetSettings());
        app->SaveOpenDocumentList();
        SaveWindowPlacement();
        const QByteArray state = saveState();
        app->GetSettings().WriteBinary(kWorkspaceKey, kWorkspaceValue, state.constData(),
                                       static_cast<size_t>(state.size()));
    }
    if (CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr) {
        if (app->IsBatchMode()) {
            if (strategy->IsModified())
                strategy->SaveStrategy();
        } else if (!strategy->CanCloseFrame(nullptr)) {
            event->ignore();
            return;
        }
        strategy->OnCloseDocument();
    }
    if (app) {
        if (!app->GetSubroutineTemplate().SaveAllModified()) {
            event->ignore();
            return;
        }
        app->GetSubroutineTemplate().CloseAllDocuments(false);
        app->SetClosing(1);
    }
    NxSplashScreen::HideSplashScreen();
    m_bClosed = true;
    event->accept();
    QCoreApplication::quit();
}
