/*
 * Hosts the watch view in a Qt dock widget and translates between Qt's docking state and the dock
 * fields of the watch file. The constructor builds the view and puts the frame on the bottom bar;
 * RestoreDockPlace then applies a stored place, and GetDockPlace writes the present one back. A
 * close by the user goes through the document, which may refuse it, while DestroyFrame cuts the
 * links to view and document before the widget goes. A null m_pDocument marks a frame already torn
 * down.
 */
#include "ui/watch/NxWatchFrame.h"

#include "platform/text/NxCodePage.h"
#include "strategy/watch/NxWatchFile.h"
#include "ui/watch/NxWatchDoc.h"
#include "ui/watch/NxWatchView.h"

#include <QCloseEvent>
#include <QMainWindow>

#include <cstring>

namespace {

// The bottom bar is also the answer for a frame that sits in no dock area.
int32_t DockBarOf(Qt::DockWidgetArea area) {
    switch (area) {
    case Qt::TopDockWidgetArea:
        return NxWatchFrame::kTopDockBar;
    case Qt::LeftDockWidgetArea:
        return NxWatchFrame::kLeftDockBar;
    case Qt::RightDockWidgetArea:
        return NxWatchFrame::kRightDockBar;
    default:
        return NxWatchFile::kBottomDockBar;
    }
}

// The least significant byte goes first: 59419 (0xE81B) is written as 1B E8 00 00. The cast to
// unsigned makes the shift of a negative value well defined.
void AppendInt(std::vector<uint8_t>& bytes, int32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
}

} // namespace

NxWatchFrame::NxWatchFrame(QMainWindow& mainWindow, NxWatchDoc& document)
    : QDockWidget(&mainWindow), m_mainWindow(mainWindow), m_pDocument(&document) {
    setObjectName(QStringLiteral("watchWindow"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    m_pView = new NxWatchView(document, this);
    m_pView->SetParentFrame(this);
    setWidget(m_pView);
    m_placement = document.File().m_WndPlacement;
    mainWindow.addDockWidget(Qt::BottomDockWidgetArea, this);
    OnUpdateFrameTitle();
}

NxWatchFrame::~NxWatchFrame() = default;

void NxWatchFrame::GetDockPlace(NxWatchFile& file) const {
    // The cast is there because Qt's lookup takes a non-const widget; the frame itself is not
    // changed by it.
    const Qt::DockWidgetArea area = m_mainWindow.dockWidgetArea(const_cast<NxWatchFrame*>(this));
    file.m_nDockbarId = isFloating() ? NxWatchFile::kFloatingDockBar : DockBarOf(area);
    file.m_nRow = 0;
    file.m_nColumn = 0;
    // The width is kept as a share of the main window, 400 of 1600 giving 0.25; a main window
    // without width would divide by zero and counts as 1.
    file.m_fPctWidth = m_mainWindow.width() > 0 ? static_cast<float>(width()) / static_cast<float>(m_mainWindow.width())
                                                : 1.0f;
    file.m_nHeight = height();
    // Our own record: the dock bar, floating, width and height.
    file.m_BarInfo.clear();
    AppendInt(file.m_BarInfo, file.m_nDockbarId);
    AppendInt(file.m_BarInfo, isFloating() ? 1 : 0);
    AppendInt(file.m_BarInfo, width());
    AppendInt(file.m_BarInfo, height());
}

bool NxWatchFrame::DockBarChanged(const NxWatchFile& file) const {
    const Qt::DockWidgetArea area = m_mainWindow.dockWidgetArea(const_cast<NxWatchFrame*>(this));
    const int32_t now = isFloating() ? NxWatchFile::kFloatingDockBar : DockBarOf(area);
    const int32_t kept = file.m_bDocked ? file.m_nDockbarId : NxWatchFile::kBottomDockBar;
    return now != kept;
}

void NxWatchFrame::RestoreDockPlace(const NxWatchFile& file) {
    if (!file.m_bDocked)
        return;
    if (file.m_nDockbarId == NxWatchFile::kFloatingDockBar) {
        // Floating comes first because SetWindowPlacement moves the window only while it floats.
        setFloating(true);
        SetWindowPlacement(file.m_WndPlacement);
        return;
    }
    // Every docked window comes back on the bottom bar.
    m_mainWindow.addDockWidget(Qt::BottomDockWidgetArea, this);
    if (file.m_nHeight > 0)
        m_mainWindow.resizeDocks({this}, {file.m_nHeight}, Qt::Vertical);
}

NxWindowPlacement NxWatchFrame::GetWindowPlacement() const {
    NxWindowPlacement placement = m_placement;
    if (isFloating()) {
        const QRect rect = geometry();
        // QRect's right and bottom are the last pixels inside, the stored edges lie one beyond:
        // left 100 and width 300 give right() 399 and a stored 400, from which SetWindowPlacement
        // gets 300 again.
        placement.rcNormalPosition = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    }
    return placement;
}

void NxWatchFrame::SetWindowPlacement(const NxWindowPlacement& placement) {
    m_placement = placement;
    if (isFloating()) {
        const NxRect& rect = placement.rcNormalPosition;
        setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }
}

void NxWatchFrame::ShowWindow(uint32_t) {
    show();
}

void NxWatchFrame::ActivateFrame() {
    show();
    raise();
    m_pView->setFocus();
}

NxView* NxWatchFrame::GetActiveView() const {
    return m_pView;
}

void NxWatchFrame::OnUpdateFrameTitle() {
    if (m_pDocument)
        setWindowTitle(NxCodePage::ToQString(m_pDocument->GetTitle()));
}

void NxWatchFrame::DestroyFrame() {
    m_pView->Detach();
    // With the document cleared, a close event that still arrives is accepted without a question.
    // The deletion is left to the event loop so that a handler of this frame still on the stack
    // can finish.
    m_pDocument = nullptr;
    hide();
    m_mainWindow.removeDockWidget(this);
    deleteLater();
}

void NxWatchFrame::closeEvent(QCloseEvent* event) {
    if (!m_pDocument) {
        event->accept();
        return;
    }
    if (!m_pDocument->SaveModified()) {
        event->ignore();
        return;
    }
    // The event is settled before the document closes, and nothing of the frame is used
    // afterwards, as closing may tear the frame down.
    event->accept();
    m_pDocument->OnCloseDocument();
}
