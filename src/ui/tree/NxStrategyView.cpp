#include "ui/tree/NxStrategyView.h"

#include "ui_NxStrategyView.h"

#include "application/NxLumenApp.h"
#include "core/NxRichTextDocument.h"
#include "core/UiHooks.h"
#include "debugger/engine/NxDebugEvent.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxDataExchange.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxOwnKeys.h"
#include "ui/controls/NxResourceBitmaps.h"
#include "ui/controls/NxUiHelpers.h"
#include "ui/frame/CMainFrame.h"
#include "ui/tree/NxTreeLabelHit.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace {

constexpr int kFindNextText = 3139;
constexpr int kFindPreviousText = 3140;
constexpr int kSearchButtons = 3143;
constexpr int kChartKind = 23;
constexpr int kModeConfigure = 0;
constexpr int kModeDebug = 1;

NxLumenApp* App() {
    return dynamic_cast<NxLumenApp*>(NxGetAppCore());
}

} // namespace

QString NxStrategyPaneTip(int id) {
    constexpr size_t kMaxTipLength = 79;
    if (id == 0)
        return {};
    return NxCodePage::ToQString(NxStrings::Get(id).substr(0, kMaxTipLength));
}

std::string NxStrategyCaption(const std::string& title, const std::string& strategyName, bool debugMode,
                              bool modified) {
    std::string caption = title + " - " + strategyName;
    if (debugMode)
        caption += " [DEBUG]";
    if (modified)
        caption += " *";
    return caption;
}

std::vector<NxLumenString> NxPushSearchHistory(std::vector<NxLumenString> history,
                                               const NxLumenString& text) {
    const auto found = std::find_if(history.begin(), history.end(), [&text](const NxLumenString& entry) {
        return NxCompareNoCase(entry, text) == 0;
    });
    if (found == history.begin() && found != history.end())
        return history;
    if (found != history.end())
        history.erase(found);
    history.insert(history.begin(), text);
    if (history.size() > static_cast<size_t>(NxStrategyView::kMaxHistory))
        history.resize(NxStrategyView::kMaxHistory);
    return history;
}

NxStrategyView::NxStrategyView(CStrategyDoc& document, NxFrame* frame, QWidget* parent)
    : QWidget(parent), m_Document(document), m_pFrame(frame), m_ui(std::make_unique<Ui::NxStrategyView>()),
      m_Tree(document) {
    m_ui->setupUi(this);
    m_bTaskStatusWanted = 1;
    m_ui->strategyTree->setModel(&m_Tree);

    const QImage buttons = NxImageStrip(kSearchButtons, QColor(128, 0, 128));
    m_pFindNext =
        m_ui->searchToolBar->addAction(QIcon(QPixmap::fromImage(NxStripImage(buttons, {16, 16}, 0))),
                                       NxCodePage::ToQString(NxStrings::Get(kFindNextText)));
    m_pFindPrevious =
        m_ui->searchToolBar->addAction(QIcon(QPixmap::fromImage(NxStripImage(buttons, {16, 16}, 1))),
                                       NxCodePage::ToQString(NxStrings::Get(kFindPreviousText)));
    m_pFindNext->setProperty(kControlIdProperty, kFindNextText);
    m_pFindPrevious->setProperty(kControlIdProperty, kFindPreviousText);
    m_pFindNext->setToolTip(NxStrategyPaneTip(kFindNextText));
    m_pFindPrevious->setToolTip(NxStrategyPaneTip(kFindPreviousText));
    connect(m_pFindNext, &QAction::triggered, this, &NxStrategyView::OnFindNext);
    connect(m_pFindPrevious, &QAction::triggered, this, &NxStrategyView::OnFindPrevious);
    connect(m_ui->searchCombo, &NxComboBoxEnter::EnterPressed, this, &NxStrategyView::OnFindNext);
    connect(m_ui->searchCombo, &NxComboBoxEnter::SpacePressed, this, &NxStrategyView::InsertUnderscore);

    // The pane's keys win over the main window's Stop (F3) and Regenerate Reference Counts
    // (Ctrl+R) while the focus is in the pane, or for Ctrl+R in the tree in Configure mode.
    auto* paneKeys = new NxOwnKeys(*this);
    paneKeys->Claim(QKeySequence(Qt::Key_F3), [this] { OnFindKey(true); });
    paneKeys->Claim(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { OnFindKey(false); });
    auto* treeKeys = new NxOwnKeys(*m_ui->strategyTree);
    treeKeys->Claim(
        QKeySequence(Qt::CTRL | Qt::Key_R), [this] { OnRegenerateReferenceCounts(); },
        [] {
            const NxLumenApp* app = App();
            return app && app->GetMode() == kModeConfigure;
        });

    // The tree and its model keep one selection; the model asks the view to show nodes.
    connect(m_ui->strategyTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &NxStrategyView::OnTreeSelection);
    connect(&m_Tree, &NxTreeControl::selectRequested, m_ui->strategyTree, &QTreeView::setCurrentIndex);
    connect(&m_Tree, &NxTreeControl::ensureVisibleRequested, this,
            [this](const QModelIndex& index) { m_ui->strategyTree->scrollTo(index); });
    connect(&m_Tree, &NxTreeControl::expandRequested, m_ui->strategyTree, &QTreeView::expand);
    connect(m_ui->strategyTree, &QTreeView::expanded, this, &NxStrategyView::OnExpanded);
    // A double click activates a node; it neither expands nor collapses it.
    m_ui->strategyTree->setExpandsOnDoubleClick(false);
    connect(m_ui->strategyTree, &QTreeView::doubleClicked, this, &NxStrategyView::OnDoubleClicked);
    connect(m_ui->strategyTree, &QTreeView::clicked, this, &NxStrategyView::OnClicked);
    m_ui->strategyTree->installEventFilter(this);
    m_ui->strategyTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui->strategyTree, &QWidget::customContextMenuRequested, this, &NxStrategyView::OnContextMenu);
    // Items leave for watch windows by dragging, in Debug mode (the model decides).
    m_ui->strategyTree->setDragEnabled(true);
    m_ui->strategyTree->setDragDropMode(QAbstractItemView::DragOnly);
    m_ui->strategyTree->setDefaultDropAction(Qt::CopyAction);
}

NxStrategyView::~NxStrategyView() {
    Detach();
}

void NxStrategyView::Detach() {
    if (m_bDetached)
        return;
    m_bDetached = true;
    if (m_Document.GetStrategyTree() == &m_Tree)
        m_Document.SetStrategyTree(nullptr);
    if (m_Document.GetStrategyView() == this)
        m_Document.SetStrategyView(nullptr);
    // Task statuses still waiting for the pane go with it.
    NxDrainDebugEvents(this, WM_DEBUG_TASK_STATUS);
}

// ---- Initial update ----

void NxStrategyView::OnInitialUpdate() {
    SetControlTips();
    std::vector<NxLumenString> history = m_Document.GetFindHistory();
    for (const NxLumenString& entry : history)
        m_ui->searchCombo->addItem(NxCodePage::ToQString(entry));
    m_ui->searchCombo->setCurrentIndex(-1);
    FitComboDropWidth(m_ui->searchCombo);

    m_Document.SetStrategyTree(&m_Tree);
    m_Document.SetStrategyView(this);
    if (m_Tree.BuildRootAndTopFolders()) {
        const QModelIndex root = m_Tree.IndexOf(m_Tree.GetRoot());
        m_ui->strategyTree->expand(root);
        // Once per open of the strategy: a second start of a pane adds no second set of nodes.
        if (m_Document.GetTreeNeedsFilling()) {
            m_Tree.FillOnOpen();
            m_ui->strategyTree->scrollTo(root, QAbstractItemView::PositionAtTop);
            m_Tree.SelectItem(m_Tree.GetRoot());
            m_Document.SetTreeNeedsFilling(0);
        }
    }
    // The strategy's frame is shown and activated after this start: the report comes forward
    // once the opening has finished, or the frame would cover it at once.
    QMetaObject::invokeMethod(this, &NxStrategyView::BringReportForward, Qt::QueuedConnection);
    m_bInitialized = true;
    UpdateCaption();
}

void NxStrategyView::BringReportForward() {
    NxAppCore* app = NxGetAppCore();
    if (m_bDetached || !app)
        return;
    const std::vector<NxRichTextDocument*> reports = app->GetReportDocuments();
    if (!reports.empty())
        reports.front()->BringFrameToTop();
}

void NxStrategyView::SetControlTips() {
    for (QWidget* control : findChildren<QWidget*>()) {
        const QVariant id = control->property(kControlIdProperty);
        if (id.isValid())
            control->setToolTip(NxStrategyPaneTip(id.toInt()));
    }
}

void NxStrategyView::OnUpdate(NxView*, int64_t, const NxRegion*) {
    update();
    UpdateCaption();
}

std::vector<NxLumenString> NxStrategyView::GetFindHistory() const {
    std::vector<NxLumenString> history;
    // Every entry was typed through the guarded search box or read from the settings; one the
    // code page could not hold would not be kept rather than kept with '?'.
    for (int index = 0; index < m_ui->searchCombo->count(); ++index)
        if (std::optional<std::string> entry = NxCodePage::FromQString(m_ui->searchCombo->itemText(index)))
            history.push_back(std::move(*entry));
    return history;
}

// ---- Search ----

void NxStrategyView::Search(bool down) {
    // A character the code page cannot hold is refused as it is typed; one set around that is
    // named in the balloon, and nothing is searched for or remembered.
    NxLumenString text;
    if (!ReadControlText(m_ui->searchCombo, text))
        return;
    const std::vector<NxLumenString> history = NxPushSearchHistory(GetFindHistory(), text);
    if (!text.empty() && history != GetFindHistory()) {
        const QSignalBlocker blocker(m_ui->searchCombo);
        m_ui->searchCombo->clear();
        for (const NxLumenString& entry : history)
            m_ui->searchCombo->addItem(NxCodePage::ToQString(entry));
        m_ui->searchCombo->setCurrentIndex(0);
    }
    if (const NxTreeHandle found = m_Tree.FindText(text, /*caseSensitive=*/false, down, /*wholeWords=*/false,
                                                   /*wrap=*/true, m_Tree.GetSelectedItem())) {
        m_Tree.SelectItem(found);
        m_Tree.EnsureVisible(found);
    }
    m_ui->strategyTree->setFocus();
}

void NxStrategyView::OnFindKey(bool down) {
    if (m_ui->searchCombo->currentText().isEmpty()) {
        m_ui->searchCombo->setFocus();
        return;
    }
    Search(down);
}

void NxStrategyView::InsertUnderscore() {
    QLineEdit* edit = m_ui->searchCombo->lineEdit();
    if (!edit)
        return;
    edit->insert(QStringLiteral("_"));
    m_ui->searchCombo->setFocus();
}

void NxStrategyView::OnRegenerateReferenceCounts() {
    if (NxLumenApp* app = App())
        app->OnRegenerateReferenceCounts();
}

void NxStrategyView::OnTreeSelection(const QModelIndex& current) {
    m_Tree.SetSelectedFromView(m_Tree.HandleOf(current));
}

// Expanding a chart whose document is closed fills the chart's own folders: the document is
// opened for it and closed again.
void NxStrategyView::OnExpanded(const QModelIndex& index) {
    const NxTreeHandle node = m_Tree.HandleOf(index);
    int unitId = -1;
    if (m_Tree.GetItemKind(node, unitId) != kChartKind)
        return;
    const auto chartId = static_cast<int>(m_Tree.GetItemData(node));
    NxLumenApp* app = App();
    if (!app || app->FindChartDoc(chartId))
        return;
    int openedHere = 0;
    if (CChartDoc* chart = m_Document.OpenChartForBuild(chartId, openedHere); chart && openedHere)
        m_Document.CloseBuildDocument(*chart);
}

// ---- Context menu and activation ----

QMenu* NxStrategyView::MakeContextMenu(const QPoint& position) {
    QTreeView* tree = m_ui->strategyTree;
    const QModelIndex index = tree->indexAt(position);
    if (!NxHitsIconOrLabel(*tree, index, position))
        return nullptr;
    const NxTreeHandle node = m_Tree.HandleOf(index);
    m_Tree.SelectItem(node);
    int unitId = -1;
    const int kind = m_Tree.GetItemKind(node, unitId);
    QMenu* menu = NxMakeTreePopup(NxChooseTreePopup(kind, m_Tree.GetMode(), m_Tree.MenuFactsOf(node)), this);
    if (menu)
        connect(menu, &QMenu::triggered, this, &NxStrategyView::OnPopupCommand);
    return menu;
}

void NxStrategyView::OnContextMenu(const QPoint& position) {
    QMenu* menu = MakeContextMenu(position);
    if (!menu)
        return;
    menu->exec(m_ui->strategyTree->viewport()->mapToGlobal(position));
    menu->deleteLater();
}

void NxStrategyView::OnPopupCommand(QAction* action) {
    m_Tree.OnCommand(action->property(kTreeCommandProperty).toUInt());
}

void NxStrategyView::PostActivation(bool thenFocus) {
    const NxTreeHandle node = m_Tree.GetSelectedItem();
    if (!node)
        return;
    // The node opens after the mouse or key event has been handled.
    QMetaObject::invokeMethod(
        this,
        [this, node, thenFocus] {
            m_Tree.OnActivateItem(node);
            // The tree keeps the focus through a double click and gets no focus back once the
            // activation has opened its window: the focus handling runs here, so that an
            // inspection window the double click opened gets the focus.
            if (thenFocus)
                OnTreeFocusGained();
        },
        Qt::QueuedConnection);
}

void NxStrategyView::OnDoubleClicked(const QModelIndex&) {
    m_bDoubleClicked = true;
    PostActivation(true);
}

void NxStrategyView::OnClicked(const QModelIndex&) {
    m_bDoubleClicked = false;
}

void NxStrategyView::OnTreeFocusGained() {
    const QPointer<QWidget> window = m_Tree.GetLastInspectionWindow();
    m_Tree.ClearLastInspectionWindow();
    const bool afterDoubleClick = m_bDoubleClicked;
    // The double click is spent here whatever it opened: a later focus gain (a click back into
    // the tree after Enter opened another window) leaves the focus in the tree. The tree never
    // expands on a double click, so nothing else waits for the flag.
    m_bDoubleClicked = false;
    if (!afterDoubleClick || m_Tree.GetMode() != kModeDebug || !window)
        return;
    // Posted: the window takes the focus after the events of the double click, and not at all
    // once it has closed.
    QMetaObject::invokeMethod(
        window,
        [window] {
            window->raise();
            window->activateWindow();
        },
        Qt::QueuedConnection);
}

bool NxStrategyView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->strategyTree && event->type() == QEvent::FocusIn)
        OnTreeFocusGained();
    if (watched != m_ui->strategyTree || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        PostActivation();
        return true;
    }
    // Delete removes the selected object in Configure mode only; elsewhere the tree has the key.
    if (key->key() == Qt::Key_Delete && m_Tree.GetMode() == kModeConfigure) {
        m_Tree.OnDeleteItem();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Caption ----

std::string NxStrategyView::Caption() const {
    return NxStrategyCaption(CMainFrame::kTitle, m_Document.GetStrategyPath().GetFileName(false),
                             m_Document.GetMode() == kModeDebug, m_Document.IsModified() != 0);
}

void NxStrategyView::UpdateCaption() {
    if (m_bDetached)
        return;
    const std::string caption = Caption();
    if (caption == m_strCaption)
        return;
    m_strCaption = caption;
    if (NxAppCore* app = NxGetAppCore())
        app->GetUiHooks().Strategy().SetMainWindowTitle(caption);
}

void NxStrategyView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_bDetached)
        UpdateCaption();
}

// ---- Messages ----

bool NxStrategyView::event(QEvent* event) {
    if (event->type() != static_cast<QEvent::Type>(WM_DEBUG_TASK_STATUS))
        return QWidget::event(event);
    if (m_bDetached)
        return true;
    const auto& status = static_cast<const NxDebugEvent&>(*event);
    m_Document.OnTaskStatus(static_cast<int32_t>(status.WParam()), static_cast<int32_t>(status.LParam()));
    m_bTaskStatusWanted = 1;
    return true;
}
