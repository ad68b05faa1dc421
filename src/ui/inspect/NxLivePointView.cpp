/*
 * Gives the point views one cycle of pausing, writing and resuming, and one way of switching
 * layouts. A paused view leaves the pause by Escape or by WritePointAndResume, and both end in
 * Resume, which asks for a full repaint and registers again. The control pointers are used without
 * a test, so BindControls has to run before scanning starts, the links are shown or the layout is
 * toggled.
 */
#include "ui/inspect/NxLivePointView.h"

#include "application/NxLumenApp.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "ui/controls/CLinkButton.h"
#include "ui/controls/NxResizeButton.h"
#include "ui/controls/NxSysColors.h"

#include <QKeyEvent>
#include <QPushButton>

namespace words = NxTypeMaskWords;

NxLivePointView::NxLivePointView(int templateId, const NxIoPoint& point, const char* placeName)
    : NxLiveInspectDialog(templateId, point, placeName) {
    point.GetOwningUnit(m_pIoUnit);
}

NxLivePointView::~NxLivePointView() = default;

void NxLivePointView::BindControls(const Controls& controls) {
    m_Controls = controls;
    connect(controls.expandButton, &QPushButton::clicked, this, &NxLivePointView::ToggleExpanded);
    connect(controls.applyButton, &QPushButton::clicked, this, &NxLivePointView::OnApply);
    connect(controls.watchButton, &QPushButton::clicked, this, &NxLivePointView::OnAddWatch);
    connect(controls.openParentLink, &QAbstractButton::clicked, this, &NxLivePointView::OnOpenParent);
}

void NxLivePointView::ShowLinks() {
    m_Controls.moreInfoLink->SetText(tr("More Info"));
    m_Controls.openParentLink->SetText(tr("Open Parent"));
    m_Controls.moreInfoLink->SetBitmap(979, 16, 16, NxRGB(0x80, 0x00, 0x80));
    m_Controls.moreInfoLink->SetImageIndex(2);
    m_Controls.openParentLink->SetBitmap(979, 16, 16, NxRGB(0x80, 0x00, 0x80));
    m_Controls.openParentLink->SetImageIndex(1);
}

// True when the unit's type mask has a kModularUnits bit in word 2 or any bit at all in word 4;
// false when the point gave no unit.
bool NxLivePointView::IsNewerFamilyUnit() const {
    if (!m_pIoUnit)
        return false;
    const NxTypeMask kind = m_pIoUnit->GetTypeMask();
    return (kind.GetWord(2) & words::kModularUnits) || kind.GetWord(4) != 0;
}

void NxLivePointView::OnDestroy() {
    // The size has to be restored before the base class saves the place. A height of 0, the
    // initial value, means no expanded height is known, and the size stays as it is.
    if (m_bCollapsed && m_nExpandedHeight > 0)
        resize(width(), m_nExpandedHeight);
    NxLiveInspectDialog::OnDestroy();
}

// ---- Layout ----

void NxLivePointView::ToggleExpanded() {
    m_bCollapsed = !m_bCollapsed;
    ApplyLayout(m_bCollapsed ? 1 : 0);
    m_Controls.expandButton->setFocus();
    m_bRepaintAll = true;
    update();
}

void NxLivePointView::changeEvent(QEvent* event) {
    // The minimise and maximise boxes toggle the layout; the view itself never minimises.
    if (event->type() == QEvent::WindowStateChange && (isMinimized() || isMaximized())) {
        // Removing both states raises another WindowStateChange, but that one finds neither set
        // and does not toggle again. It also means the base class below reads the view as not
        // minimised, so the engine is not told otherwise.
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        ToggleExpanded();
    }
    NxLiveInspectDialog::changeEvent(event);
}

// ---- Pausing and writing ----

void NxLivePointView::Resume() {
    // Set before registering, so that the first record after the pause already finds it.
    m_bRepaintAll = true;
    SetScanning(true);
}

void NxLivePointView::SetScanning(bool on) {
    NxLiveInspectDialog::SetScanning(on);
    // Only resuming touches Apply; a pause leaves it as it is.
    if (on) {
        m_Controls.applyButton->setEnabled(false);
        m_Controls.applyButton->setDefault(false);
    }
}

void NxLivePointView::keyPressEvent(QKeyEvent* event) {
    // While paused Escape ends the pause without writing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !IsScanning()) {
        m_Controls.expandButton->setFocus();
        Resume();
        event->accept();
        return;
    }
    NxLiveInspectDialog::keyPressEvent(event);
}

void NxLivePointView::WritePointAndResume(const NxPointRecord& record) {
    // Without an engine nothing is written, yet the view still leaves its pause.
    if (NxDebugDude* engine = Engine())
        engine->WritePoint(GetInspectName(), record, m_bInspectIsParam, m_nInspectParamIndex, m_nInspectScope,
                           m_InspectSubroutinePath, 0);
    m_Controls.expandButton->setFocus();
    Resume();
}

void NxLivePointView::OnOpenParent() {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    std::unique_ptr<NxLumenItem> unit;
    // The mask admits units only, so an item of another kind with the same id is not taken for the
    // parent.
    app->GetDataDude().FindItemById(unit, m_pItem->GetOwningUnitId(),
                                    NxTypeMask(0, 0, words::kAllUnitsLow, 0, words::kAllUnitsHigh),
                                    NxScopeStrategy, -1);
    if (unit)
        unit->Inspect();
}
