#include "ui/flowchart/CMDITabbedWnd.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxFlowchartDocument.h"
#include "core/NxAppCore.h"
#include "core/UiHooks.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxFindControl.h"
#include "ui/flowchart/CLumenChartView.h"
#include "ui/flowchart/NxFlowchartWnd.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/NxMdiActivatedView.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The debugger's state bits of a flowchart during which its editor tab may not close the window.
constexpr uint32_t kStepping = 0x4;
constexpr uint32_t kAtBreakpoint = 0x8;

// A block name on one line: every CR LF pair becomes one blank.
NxLumenString OneLine(const NxLumenString& name) {
    NxLumenString line;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\r' && i + 1 < name.size() && name[i + 1] == '\n') {
            line += ' ';
            ++i;
        } else {
            line += name[i];
        }
    }
    return line;
}

QString Text(const std::string& bytes) {
    return NxCodePage::ToQString(bytes);
}

// Whether the window's bar shows the debug status fields: while the chart is in Debug mode,
// except while it steps inside a subroutine call (the call's tab shows where it stands). A
// subroutine's own window never shows them.
bool ShowsStatusFields(NxFlowchartDocument* document) {
    if (!document || document->GetMode() != NxFlowchartDocument::modeDebug ||
        document->GetDebugState().stepping)
        return false;
    const auto* subroutine = dynamic_cast<const CSubroutineDoc*>(document);
    return !subroutine || subroutine->GetCallerChartId() != -1;
}

} // namespace

CMDITabbedWnd::CMDITabbedWnd(QMdiArea& area, NxFlowchartDocument& document) : NxMdiFrameBase(area, document) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("tabWindow"));
    m_pTabs->setProperty(kControlIdProperty, kTabWindowId);
    m_pTabs->setTabPosition(QTabWidget::South);
    m_pTabs->setDocumentMode(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTabs);

    m_pFlowchartWnd = new NxFlowchartWnd;
    m_pFlowchartWnd->setObjectName(QStringLiteral("No Name"));
    m_pFlowchartWnd->setProperty(kControlIdProperty, kFlowchartWindowId);
    m_pView = NxMakeFlowchartView(*this, document);
    document.AddView(m_pView);
    m_pFlowchartWnd->SetView(m_pView);
    const char* label = dynamic_cast<CChartDoc*>(&document)        ? "Chart"
                        : dynamic_cast<CSubroutineDoc*>(&document) ? "Subroutine"
                                                                   : "";
    m_pTabs->addTab(m_pFlowchartWnd, QString::fromLatin1(label));
    m_pFlowchartWnd->SetReady();
    document.SetFlowchartWnd(m_pFlowchartWnd);
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CMDITabbedWnd::OnTabChanged);
    AttachContent(*this);
    OnUpdateFrameTitle();
}

NxFrame* CMDITabbedWnd::Make(CMainFrame& mainFrame, NxDocument& document) {
    auto* flowchart = dynamic_cast<NxFlowchartDocument*>(&document);
    if (!flowchart)
        return mainFrame.MakeDocumentFrame(document);
    auto* frame = new CMDITabbedWnd(mainFrame.GetMdiArea(), *flowchart);
    // The main window labels its tabs from the window titles.
    frame->SubWindow()->installEventFilter(&mainFrame);
    return frame;
}

// The sub-window owns the window: it goes when the sub-window goes.
CMDITabbedWnd::~CMDITabbedWnd() {
    if (m_pDocument)
        DetachViews();
}

NxFlowchartDocument* CMDITabbedWnd::Document() const {
    return dynamic_cast<NxFlowchartDocument*>(m_pDocument);
}

void CMDITabbedWnd::DetachViews() {
    m_pDocument->RemoveView(m_pView);
    if (auto* document = Document(); document && document->GetFlowchartWnd() == m_pFlowchartWnd)
        document->SetFlowchartWnd(nullptr);
}

// ---- Tab labels ----

std::string CMDITabbedWnd::BlockEditorLabel(NxBlockEditorWindow::EditorKind editor, int blockKind,
                                            const NxLumenString* blockName, int blockId) {
    const char* kind = editor == NxBlockEditorWindow::script ? "VelkScript Block"
                       : blockKind == 1                      ? "Condition Block"
                                                             : "Action Block";
    if (!blockName)
        return kind;
    return NxFormat("%s - \"%s\" - Id #%d", kind, OneLine(*blockName).c_str(), blockId);
}

std::string CMDITabbedWnd::SubroutineLabel(const NxLumenString& name) {
    return NxFormat("Subroutine \"%s\"", name.c_str());
}

// ---- Tabs ----

void CMDITabbedWnd::ShowTab(int index) {
    m_pTabs->setCurrentIndex(index);
}

void CMDITabbedWnd::AddBlockEditorTab(QWidget* editor) {
    if (!editor)
        return;
    std::string label;
    if (auto* blockEditor = dynamic_cast<NxBlockEditorWindow*>(editor)) {
        std::unique_ptr<NxLumenGraphic> block;
        NxAppDatabase* app = NxGetAppDatabase();
        NxFlowchartDocument* document = Document();
        if (app && document)
            app->GetDataDude().FindGraphicById(block, blockEditor->GetEditedBlockId(),
                                               document->GetScopeKind(), document->GetId());
        const NxLumenString name = block ? block->GetName() : NxLumenString();
        label = BlockEditorLabel(blockEditor->GetEditorKind(), blockEditor->GetEditedBlockKind(),
                                 block ? &name : nullptr, blockEditor->GetEditedBlockId());
    }
    ShowTab(m_pTabs->addTab(editor, Text(label)));
}

void CMDITabbedWnd::RemoveTab(QWidget* window) {
    const int index = m_pTabs->indexOf(window);
    if (index < 0)
        return;
    // The tab goes with its window: leaving it is no reason to close that window again, so the
    // tab widget's own change of tab is not taken as the user's.
    {
        const QSignalBlocker quiet(m_pTabs);
        m_pTabs->removeTab(index);
        if (m_pTabs->count() > 0)
            m_pTabs->setCurrentIndex(m_pTabs->count() - 1);
    }
    if (index == m_nActiveTab)
        m_nActiveTab = -1;
    else if (index < m_nActiveTab)
        --m_nActiveTab;
    if (m_pTabs->count() > 0)
        OnTabChanged(m_pTabs->currentIndex());
}

void CMDITabbedWnd::RemoveSubroutineTab(const NxLumenString& name) {
    const QString label = Text(SubroutineLabel(name));
    for (int index = 0; index < m_pTabs->count(); ++index) {
        if (!m_pTabs->tabText(index).contains(label))
            continue;
        QWidget* window = m_pTabs->widget(index);
        RemoveTab(window);
        delete window;
        ShowTab(0);
        ShowTab(std::max(index - 1, 0));
        return;
    }
}

int CMDITabbedWnd::AddTab(void* window, const std::string& label) {
    auto* widget = static_cast<QWidget*>(window);
    if (!widget)
        return 0;
    ShowTab(m_pTabs->addTab(widget, Text(label)));
    return 1;
}

int CMDITabbedWnd::CloseTab(const std::string& label) {
    for (int index = 1; index < m_pTabs->count(); ++index)
        if (m_pTabs->tabText(index) == Text(label)) {
            QWidget* window = m_pTabs->widget(index);
            RemoveTab(window);
            window->close();
            return 1;
        }
    return 0;
}

NxView* CMDITabbedWnd::AddSubroutineTab(NxDocument& document) {
    auto* window = new NxFlowchartWnd;
    window->setObjectName(QStringLiteral("Sub No Name"));
    window->setProperty(kControlIdProperty, kSubroutineWindowId);
    NxFlowchartView* view = NxMakeFlowchartView(*this, document);
    document.AddView(view);
    window->SetView(view);
    view->OnInitialUpdate();
    window->SetReady();
    auto* subroutine = dynamic_cast<CSubroutineDoc*>(&document);
    // The tab's bar shows the state of the chart whose call the subroutine follows while the
    // chart's own bar hides its debug controls.
    if (subroutine)
        subroutine->SetFlowchartWnd(window);
    const NxLumenString name =
        subroutine ? subroutine->GetSubroutineName() : NxLumenString(document.GetTitle());
    ShowTab(m_pTabs->addTab(window, Text(SubroutineLabel(name))));
    return view;
}

void CMDITabbedWnd::OnTabChanged(int index) {
    if (index < 0)
        return;
    // The status fields follow the chart's debugging, not the tab (the chart's own tab is index
    // 0): whichever tab was shown last, they stay while the chart is debugged.
    m_pFlowchartWnd->ShowDebugControls(ShowsStatusFields(Document()) ? 1 : 0);
    if (m_nActiveTab == kBlockEditorTab && index != kBlockEditorTab)
        CloseBlockEditor();
    m_nActiveTab = index;
    UpdateCloseCommand();
    // The tab's view becomes the window's active view: while this is the active window, it
    // hears so (the status bar then shows a called subroutine's path, or the chart's again).
    const QMdiSubWindow* window = SubWindow();
    if (window && window->mdiArea() && window->mdiArea()->activeSubWindow() == window)
        if (auto* tab = dynamic_cast<NxFlowchartWnd*>(m_pTabs->widget(index)))
            if (auto* view = dynamic_cast<NxMdiActivatedView*>(tab->GetView()))
                view->OnActivateView(1);
}

NxView* CMDITabbedWnd::GetActiveView() const {
    if (auto* window = dynamic_cast<NxFlowchartWnd*>(m_pTabs->currentWidget()))
        if (auto* view = dynamic_cast<NxView*>(window->GetView()))
            return view;
    return m_pView;
}

// ---- Closing ----

void CMDITabbedWnd::UpdateCloseCommand() {
    const NxFlowchartDocument* document = Document();
    m_bCloseEnabled = !(m_nActiveTab == kBlockEditorTab && document &&
                        (document->GetChartStatus() & (kStepping | kAtBreakpoint)));
    if (!m_subWindow)
        return;
    for (QAction* action : m_subWindow->systemMenu()->actions())
        if (action->shortcut() == QKeySequence(QKeySequence::Close) || action->text().remove('&') == "Close")
            action->setEnabled(m_bCloseEnabled);
}

void CMDITabbedWnd::CloseBlockEditor() {
    if (NxFlowchartDocument* document = Document())
        document->CloseBlockEditor();
}

void CMDITabbedWnd::closeEvent(QCloseEvent* event) {
    if (!m_bCloseEnabled) {
        event->ignore();
        return;
    }
    CloseBlockEditor();
    CloseThroughDocument(*event);
}

void CMDITabbedWnd::OnUpdateFrameTitle() {
    ShowDocumentTitle(*this);
}
