// The flowchart view's right button (ending a drawing tool, or the context menu), keys (zoom,
// places, nudging the selection, a temporary pan tool, scrolling under Scroll Lock), wheel,
// double click and middle button (the code preview balloon).

#include "ui/flowchart/NxChartViewCommandIds.h"
#include "ui/flowchart/NxFlowchartView.h"

#include "application/NxLumenApp.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxGraphicText.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "database/NxDataDude.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxMessageBeep.h"
#include "ui/flowchart/NxChartClipboard.h"
#include "ui/flowchart/NxChartContextMenu.h"
#include "ui/flowchart/NxFlowchartTools.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QWheelEvent>

#include <cstdlib>

namespace {

using namespace NxCommandId;

// Qt reports wheel turns in eighths of a degree; an ordinary wheel gives 120 per notch, which is
// 15 degrees.
constexpr int kWheelStep = 120;
constexpr int kNudge = 8;
constexpr int kBalloonAnchorId = 9870;
constexpr uint32_t kRedundancyFeature = 0x40;

NxDataDude* Database() {
    NxLumenApp* app = NxGetApp();
    return app ? &app->GetDataDude() : nullptr;
}

// Scroll Lock presses the program received: Qt has no query of a lock key's light.
class ScrollLockWatch : public QObject {
public:
    // Made on the first call and kept for the rest of the program. The filter is installed only if
    // the application object exists by then, so the first call must come after its creation.
    static ScrollLockWatch& Instance() {
        static ScrollLockWatch* watch = [] {
            auto* made = new ScrollLockWatch;
            if (qApp)
                qApp->installEventFilter(made);
            return made;
        }();
        return *watch;
    }
    // The count starts at 0, taken as off, and each press flips the state: after 3 presses 3 % 2 =
    // 1, so it is on. Presses before the watch was made aren't counted.
    bool IsOn() const { return (m_nPresses % 2) != 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            // Auto-repeat is left out of the count below, because a key held down would flip the
            // state again and again.
            const auto* key = static_cast<QKeyEvent*>(event);
            // Each press reaches the filter once per receiving object: count the focus widget's.
            if (key->key() == Qt::Key_ScrollLock && !key->isAutoRepeat() && watched == QApplication::focusWidget())
                ++m_nPresses;
        }
        return false;
    }

private:
    long m_nPresses = 0;
};

class ProgramKeyState : public NxFlowchartView::KeyState {
public:
    // The call creates the watch now rather than at the first IsScrollLockOn, so that presses in
    // between are counted.
    explicit ProgramKeyState(const int& qHeld) : m_qHeld(qHeld) { ScrollLockWatch::Instance(); }
    bool IsScrollLockOn() const override { return ScrollLockWatch::Instance().IsOn(); }
    bool IsQHeld() const override { return m_qHeld != 0; }

private:
    // A reference, not a copy: the present value is read at each call, and the int must outlive
    // this object.
    const int& m_qHeld;
};

// The position of a keypad digit: 7 8 9 top, 4 5 6 middle, 1 2 3 bottom.
int KeypadPosition(int digit) {
    // The index is the digit and the value is a place numbered by rows, from 0 at the top left to
    // 8 at the bottom right: digit 7 gives 0, 5 gives 4 and 3 gives 8. Digit 0 has no place, and
    // keyPressEvent handles it before calling. A digit outside 0 to 9 would read past the table.
    static constexpr int kPositions[] = {-1, 6, 7, 8, 3, 4, 5, 0, 1, 2};
    return kPositions[digit];
}

bool IsBlock(const NxLumenGraphic* graphic) {
    return dynamic_cast<const NxInstructionBlock*>(graphic) != nullptr;
}

void AddEntries(QMenu& menu, const std::vector<NxChartMenuEntry>& entries) {
    for (const NxChartMenuEntry& entry : entries) {
        if (!entry.items.empty()) {
            AddEntries(*menu.addMenu(QString::fromLatin1(entry.text)), entry.items);
        } else if (entry.id == 0) {
            menu.addSeparator();
        } else {
            QAction* action = menu.addAction(QString::fromLatin1(entry.text));
            action->setProperty("commandId", entry.id);
            action->setProperty("grayed", entry.grayed);
        }
    }
}

// Every command action of the menu and its submenus.
void ForEachAction(QMenu& menu, const std::function<void(QMenu&, QAction&)>& visit) {
    // Separators carry no commandId and are skipped. The visitor also gets the menu that holds the
    // action, which removeAction needs for entries in submenus.
    for (QAction* action : menu.actions()) {
        if (action->menu())
            ForEachAction(*action->menu(), visit);
        else if (action->property("commandId").isValid())
            visit(menu, *action);
    }
}

// The view's accelerators: the clipboard's keys (Ctrl+C and Ctrl+Insert copy, Ctrl+X and
// Shift+Delete cut, Ctrl+V and Shift+Insert paste), Name (F2) and Print (Ctrl+P); 0 for any
// other key.
uint32_t KeyCommandOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event.key();
    // The modifiers are compared exactly, with the keypad flag already masked out: Ctrl+Shift+C
    // matches no line and gives 0, while Ctrl+C gives kCopy.
    if (held == Qt::ControlModifier)
        return key == Qt::Key_C || key == Qt::Key_Insert ? kCopy
               : key == Qt::Key_X                        ? kCut
               : key == Qt::Key_V                        ? kPaste
               : key == Qt::Key_P                        ? kFilePrint
                                                         : 0;
    if (held == Qt::ShiftModifier)
        return key == Qt::Key_Delete ? kCut : key == Qt::Key_Insert ? kPaste : 0;
    if (held == Qt::NoModifier && key == Qt::Key_F2)
        return kBlockName;
    return 0;
}

} // namespace

std::unique_ptr<NxFlowchartView::KeyState> NxMakeProgramKeyState(const int& qHeld) {
    return std::make_unique<ProgramKeyState>(qHeld);
}

// ---- Commands on the view's route ----

void NxFlowchartView::UpdateCommandState(NxCmdUI& ui) {
    if (HasHandler(ui.m_nID)) {
        OnUpdateCommand(ui);
        // Comes after the update handler, so that a handler enabling the command can't override a
        // failed requirement.
        if (!CanRun(ui.m_nID))
            ui.Enable(false);
        return;
    }
    if (NxLumenApp* app = NxGetApp())
        app->RouteUpdate(ui);
    else
        ui.Enable(false);
}

// Accelerators and the context menu both come through here, so a command greyed in the menu is
// refused from the keyboard as well. The state is asked anew at each run, not taken from the menu.
// The application gets the command only if the view's own table doesn't handle it.
void NxFlowchartView::RunCommand(uint32_t id) {
    NxCmdUI ui(id);
    UpdateCommandState(ui);
    if (!ui.m_bEnabled)
        return;
    if (!OnCommand(id))
        if (NxLumenApp* app = NxGetApp())
            app->RouteCommand(id);
}

// ---- Right button and the context menu ----

void NxFlowchartView::OnRButtonDown(NxPoint point) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxLumenApp* app = NxGetApp();
    if (!document || !app)
        return;
    // With a drawing tool active the button opens no menu. Each click takes back one bend, and
    // once there is none left the next click ends the tool.
    if (app->GetCurrentTool() != NxLumenApp::toolSelect) {
        if (!m_pTools->TakeBackLastBend())
            m_pTools->EndTool();
        return;
    }
    const NxPoint p = DeviceToLogical(point);
    auto* selection = document->GetSelection();
    // A click on the selection keeps it, so the menu can act on several graphics. Elsewhere the
    // selection is replaced by the graphic under the pointer, or left empty when there is none.
    // This must come before the menu is made, because the selection decides which menu it is.
    if (selection && !selection->HitTest(p)) {
        const NxWaitCursor wait;
        document->ClearSelection();
        NxDataDude::GraphicCopy graphic;
        if (Database()->HitTestGraphic(graphic, p.x, p.y, GetScopeKind(), document->GetId()) && graphic) {
            graphic->Select(1, document);
            document->StoreGraphic(*graphic, NxFlowchartDocument::editStoreOnly);
        }
    }
    // The menu has the view as its parent, but the unique_ptr deletes it when this method ends;
    // otherwise one more menu would stay with the view after each click.
    std::unique_ptr<QMenu> menu(MakeContextMenu(ChooseContextPopup()));
    const QPoint global = viewport()->mapToGlobal(QPoint(point.x, point.y));
    if (m_showPopup)
        m_showPopup(*menu, global);
    else
        menu->exec(global);
}

int NxFlowchartView::ChooseContextPopup() const {
    using namespace NxChartPopupIndex;
    NxFlowchartDocument* document = GetFlowchartDocument();
    auto* selection = document ? document->GetSelection() : nullptr;
    const size_t count = selection ? selection->GetCount() : 0;
    const NxLumenGraphic* single = count == 1 ? selection->GetAt(0) : nullptr;
    // Debug mode comes first, because its menus depend only on whether a single block is selected.
    // Without a document single is null, which gives kDebugOther.
    if (!document || document->GetMode() == NxFlowchartDocument::modeDebug)
        return IsBlock(single) ? kDebugBlock : kDebugOther;
    if (count == 0)
        return kNothing;
    if (count > 1)
        return kMultiple;
    if (dynamic_cast<const NxConditionBlock*>(single))
        return kOneCondition;
    if (IsBlock(single))
        return kOneBlock;
    if (dynamic_cast<const NxGraphicText*>(single))
        return kOneText;
    return kOneLine;
}

QMenu* NxFlowchartView::MakeContextMenu(int popup) {
    using namespace NxChartPopupIndex;
    // popup indexes the table unchecked, so it has to be one of the NxChartPopupIndex values. The
    // caller receives a raw pointer and may delete the menu before its parent does.
    const NxChartPopup& data = NxChartMenu145()[static_cast<size_t>(popup)];
    auto* menu = new QMenu(QString::fromLatin1(data.title), this);
    menu->setObjectName(QStringLiteral("chartPopup%1").arg(popup));
    AddEntries(*menu, data.entries);
    connect(menu, &QMenu::triggered, this,
            [this](QAction* action) { RunCommand(action->property("commandId").toUInt()); });

    NxFlowchartDocument* document = GetFlowchartDocument();
    NxDataDude* database = Database();
    auto* selection = document ? document->GetSelection() : nullptr;
    const NxLumenGraphic* first = FirstSelected();
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    const bool graphicsOnClipboard = clipboard && clipboard->hasFormat(QString::fromLatin1(NxChartClipboard::kMimeType));
    const NxLumenApp* app = NxGetApp();
    const CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    const bool redundancy = strategy && (strategy->GetFeatureFlags() & kRedundancyFeature) != 0;

    // What the selected block leads from and to.
    bool hasSource = false;
    int freeExits = 0;
    const auto* block = dynamic_cast<const NxInstructionBlock*>(first);
    if (block && database && document) {
        // A block can be entered along a connection or from a continue block that targets it. The
        // second way leaves no connection to be found, so the reference count is asked too.
        hasSource = database->HasConnectionTo(block->GetId(), GetScopeKind(), document->GetId()) ||
                    block->GetContinueBlockRefCount() != 0;
        freeExits = block->HasFreeExit();
    }
    // As read here, HasFreeExit gives 0 when no exit is free, 1 when only the true exit is and 2
    // when only the false exit is. A result of 2 makes trueUsed true and falseUsed false; 3 makes
    // both false. For a block with one exit the comparison with 0 is enough.
    const bool exitUsed = freeExits == 0;
    const bool trueUsed = freeExits == 0 || freeExits == 2;
    const bool falseUsed = freeExits == 0 || freeExits == 1;
    // Starts as true only for a non-empty selection, since the loop would otherwise leave it true
    // for nothing at all.
    bool onlyConnections = selection && !selection->IsEmpty();
    for (size_t i = 0; selection && i < selection->GetCount(); ++i)
        onlyConnections = onlyConnections && dynamic_cast<const NxConnection*>(selection->GetAt(i));
    int justification = -1;
    if (const auto* text = dynamic_cast<const NxGraphicText*>(first))
        justification = text->GetJustification();
    else if (block)
        justification = block->GetDescriptionJustification();
    const NxLumenDefaults* defaults = document ? &document->GetDefaults() : nullptr;

    // Entries to drop are collected and removed after the walk, so that no menu changes while its
    // actions are being visited.
    std::vector<std::pair<QMenu*, QAction*>> removed;
    ForEachAction(*menu, [&](QMenu& owner, QAction& action) {
        const auto id = action.property("commandId").toUInt();
        NxCmdUI ui(id);
        UpdateCommandState(ui);
        // The tests below only clear enabled and none sets it, so neither the command's own state
        // nor the entry's grayed mark can be overruled.
        bool enabled = ui.m_bEnabled && !action.property("grayed").toBool();
        // This comparison and the later one with kOneText depend on the order of the popup
        // indexes; a new index has to be placed with both in mind.
        if (id == kPaste && popup <= kNothing && !graphicsOnClipboard)
            enabled = false;
        if (popup == kOneBlock) {
            const bool continueBlock = dynamic_cast<const NxContinueBlock*>(first) != nullptr;
            if (id == kGotoSource && !hasSource)
                enabled = false;
            if (id == kGotoDestination && !exitUsed)
                enabled = false;
            // A continue block's exit leads to its target, not along a connection.
            if (id == kSelectConnections && !hasSource && (continueBlock || !exitUsed))
                enabled = false;
        }
        if (popup == kOneCondition) {
            if ((id == kGotoSource && !hasSource) || (id == kGotoTrueDestination && !trueUsed) ||
                (id == kGotoFalseDestination && !falseUsed) ||
                (id == kSelectConnections && !hasSource && !trueUsed && !falseUsed))
                enabled = false;
        }
        if ((id == kCut || id == kCopy) && (popup == kOneLine || (popup == kMultiple && onlyConnections)))
            enabled = false;
        if (popup <= kOneText && (id == kJustifyLeft || id == kJustifyCenter || id == kJustifyRight)) {
            const uint32_t checked = justification == 0 ? kJustifyLeft
                                     : justification == 1 ? kJustifyCenter
                                                          : kJustifyRight;
            action.setCheckable(true);
            action.setChecked(id == checked);
        }
        action.setEnabled(enabled);
        // Of each Show and Hide pair just one entry stays, the one that would change something.
        // With m_bDisplayGrid at 1, kShowGrid is removed and kHideGrid remains. Without defaults
        // both count as hidden.
        const bool gridShown = defaults && defaults->m_bDisplayGrid == 1;
        const bool idsShown = defaults && defaults->m_bDisplayBlockNumbers == 1;
        if ((id == kShowGrid && gridShown) || (id == kHideGrid && !gridShown) || (id == kShowBlockId && idsShown) ||
            (id == kHideBlockId && !idsShown) || (id == kSelectSyncBlocks && !redundancy))
            removed.emplace_back(&owner, &action);
    });
    for (auto& [owner, action] : removed)
        owner->removeAction(action);
    return menu;
}

// ---- Keys ----

void NxFlowchartView::keyPressEvent(QKeyEvent* event) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxLumenApp* app = NxGetApp();
    const int key = event->key();
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
    if (key == Qt::Key_Q && !event->isAutoRepeat())
        m_bQHeld = 1;
    if (!document || !app) {
        event->ignore();
        return;
    }
    // The view's accelerators act as their commands would, when those are enabled.
    if (const uint32_t command = KeyCommandOf(*event)) {
        // The key counts as handled even when RunCommand finds the command disabled. Since this
        // comes first, Shift+Delete cuts and doesn't reach the Delete branch below.
        RunCommand(command);
        return;
    }
    // The keypad's digits show the places of the chart laid out as the keys are.
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Qt reports digits from the keypad only with Num Lock on; without it the same keys arrive
        // as arrows, Home and the like and go on below.
        const int digit = key - Qt::Key_0;
        if (digit == 0)
            CenterOnFirstBlock();
        else
            MoveToPosition(KeypadPosition(digit));
        viewport()->update();
        return;
    }
    // Under Scroll Lock the arrows and page keys scroll, and the else branches are skipped as a
    // whole, so Space, Delete and nudging don't act. Keys the switch doesn't know go on to the
    // test for plus and minus. Shift turns an arrow's line step into a page.
    if (m_pKeyState && m_pKeyState->IsScrollLockOn()) {
        switch (key) {
        case Qt::Key_PageUp:
            OnVScroll(SB_PAGEUP);
            return;
        case Qt::Key_PageDown:
            OnVScroll(SB_PAGEDOWN);
            return;
        case Qt::Key_Left:
            OnHScroll(shift ? SB_PAGEUP : SB_LINEUP);
            return;
        case Qt::Key_Right:
            OnHScroll(shift ? SB_PAGEDOWN : SB_LINEDOWN);
            return;
        case Qt::Key_Up:
            OnVScroll(shift ? SB_PAGEUP : SB_LINEUP);
            return;
        case Qt::Key_Down:
            OnVScroll(shift ? SB_PAGEDOWN : SB_LINEDOWN);
            return;
        default:
            break;
        }
    } else if (key == Qt::Key_Space) {
        // Repeats are swallowed without action: a second pass would save toolPan as the tool to
        // return to, and keyReleaseEvent would then restore the pan tool.
        if (!event->isAutoRepeat()) {
            m_nToolBeforeSpace = app->GetCurrentTool();
            app->SetCurrentTool(NxLumenApp::toolPan);
        }
        return;
    } else if (key == Qt::Key_0 && !keypad) {
        CenterOnFirstBlock();
        viewport()->update();
        return;
    } else if (key == Qt::Key_Z && !(event->modifiers() & Qt::ControlModifier)) {
        SetZoom(100);
        return;
    } else if (key == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        OnSelectGraphics(0);
        return;
    } else if (key == Qt::Key_D && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        // Developer chord: the document's diagnostic dump.
        if (document->WriteXmlDump())
            NxMessageBeep(MB_ICONEXCLAMATION);
        return;
    } else if (key == Qt::Key_O && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        // Developer chord: the logical origin in the middle.
        CenterOnOrigin();
        NxMessageBeep(MB_ICONEXCLAMATION);
        return;
    } else if (key == Qt::Key_Delete) {
        document->DeleteSelection();
        return;
    } else if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        auto* selection = document->GetSelection();
        if (selection && !selection->IsEmpty() && document->GetMode() != NxFlowchartDocument::modeDebug) {
            // Left alone gives dx = -8 and dy = 0; Shift+Down gives dx = 0 and dy = 16.
            const int step = shift ? 2 * kNudge : kNudge;
            const int dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
            const int dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
            // Not aligned: the arrows move by their own step.
            for (size_t i = 0; i < selection->GetCount(); ++i)
                selection->GetAt(i)->Invalidate(document);
            // The graphics are invalidated before and after the move, so that both the old and the
            // new place are repainted. The same offset goes to the selection, to the stored
            // graphics and to the connections; leaving one out would let them drift apart.
            selection->OffsetSelected(dx, dy);
            document->StoreSelectionOffset(dx, dy);
            document->MoveSelectionConnections(dx, dy);
            for (size_t i = 0; i < selection->GetCount(); ++i)
                selection->GetAt(i)->Invalidate(document);
            document->FlushUpdateRegion();
            return;
        }
    }
    // Characters: '+' and '-' zoom.
    if (event->text() == QStringLiteral("+")) {
        OnZoomIn();
        return;
    }
    if (event->text() == QStringLiteral("-")) {
        OnZoomOut();
        return;
    }
    event->ignore();
}

void NxFlowchartView::keyReleaseEvent(QKeyEvent* event) {
    NxLumenApp* app = NxGetApp();
    // Qt also sends releases during auto-repeat; without this test a held Space would bring back
    // the old tool while the key is still down.
    if (event->isAutoRepeat() || !app) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Q:
        m_bQHeld = 0;
        return;
    case Qt::Key_Escape:
        if (app->GetCurrentTool() != NxLumenApp::toolSelect)
            m_pTools->EndTool();
        return;
    case Qt::Key_Space:
        app->SetCurrentTool(m_nToolBeforeSpace);
        return;
    case Qt::Key_F:
        SetZoom(-1);
        viewport()->update();
        return;
    case Qt::Key_G:
        MoveToPosition(4);
        return;
    case Qt::Key_J:
        OpenCenterOnBlock();
        return;
    default:
        event->ignore();
        return;
    }
}

void NxFlowchartView::CenterOnOrigin() {
    const NxPoint origin{0, 0};
    CenterOnPoint(&origin);
    viewport()->update();
}

// ---- Wheel ----

// Whole steps of 120 act; smaller deltas (touchpads, fine wheels) add up until one is complete.
void NxFlowchartView::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    m_nWheelRest += angle.y() != 0 ? angle.y() : angle.x();
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    // Two events of 70 add up to 140: the second performs one step and leaves 20. One event of 240
    // performs two. The rest keeps its sign, so turning back uses it up first.
    while (std::abs(m_nWheelRest) >= kWheelStep) {
        const bool forward = m_nWheelRest > 0;
        m_nWheelRest += forward ? -kWheelStep : kWheelStep;
        if (control) {
            if (forward)
                OnZoomOut();
            else
                OnZoomIn();
        } else if (shift) {
            OnHScroll(forward ? SB_LINEUP : SB_LINEDOWN);
        } else {
            OnVScroll(forward ? SB_LINEUP : SB_LINEDOWN);
        }
    }
    event->accept();
}

// ---- Double click ----

void NxFlowchartView::OnLButtonDblClk(uint32_t flags, NxPoint point) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxDataDude* database = Database();
    NxLumenApp* app = NxGetApp();
    if (!document || !database || !app)
        return;
    const NxPoint p = DeviceToLogical(point);
    const int kind = GetScopeKind();
    const int scope = document->GetId();
    const bool readOnly = document->GetMode() == NxFlowchartDocument::modeDebug;
    const int tool = app->GetCurrentTool();
    if (tool == NxLumenApp::toolSelect && !(flags & (NxFlowchartTools::MK_SHIFT | NxFlowchartTools::MK_CONTROL))) {
        NxDataDude::GraphicCopy hit;
        database->HitTestGraphic(hit, p.x, p.y, kind, scope);
        if (!hit)
            return;
        // Only the id is kept from the hit. The graphic is read again by it after ClearSelection,
        // so the copy used below is taken after that change.
        const int id = hit->GetId();
        hit.reset();
        document->ClearSelection();
        NxDataDude::GraphicCopy graphic;
        if (!database->FindGraphicById(graphic, id, kind, scope))
            return;
        if (auto* text = dynamic_cast<NxGraphicText*>(graphic.get())) {
            if (!readOnly && !text->IsEditing())
                BeginTextEditOf(id);
            return;
        }
        if (!readOnly) {
            graphic->Select(1, document);
            document->StoreGraphic(*graphic, NxFlowchartDocument::editStoreOnly);
        }
        // Runs in Debug mode too, so a block can be opened there without being selected.
        if (IsBlock(graphic.get()))
            OpenGraphicEditor(graphic.get());
        return;
    }
    if (tool == NxLumenApp::toolConnect) {
        NxDataDude::GraphicCopy hit;
        database->HitTestGraphic(hit, p.x, p.y, kind, scope);
        // Other graphics can lie over the continue block, so the walk goes on through the hits at
        // this point until it finds one or they run out.
        while (hit && !dynamic_cast<NxContinueBlock*>(hit.get()))
            database->HitTestNextGraphic(hit, p.x, p.y, kind, scope);
        auto* continueBlock = dynamic_cast<NxContinueBlock*>(hit.get());
        if (!continueBlock)
            return;
        const int target = continueBlock->GetTarget();
        continueBlock->Edit(this, 0);
        // The target noted before the dialog shows whether anything changed; only then is the
        // block stored and the document marked as needing a compile.
        if (continueBlock->GetTarget() != target) {
            document->StoreGraphic(*continueBlock);
            document->SetNeedsCompile(1);
        }
    }
}

// ---- Middle button: the code preview ----

void NxFlowchartView::OnMButtonDown(NxPoint point) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxDataDude* database = Database();
    if (!document || !database)
        return;
    const NxPoint p = DeviceToLogical(point);
    NxDataDude::GraphicCopy graphic;
    database->HitTestGraphic(graphic, p.x, p.y, document->GetScopeKind(), document->GetId());
    const auto* block = dynamic_cast<const NxInstructionBlock*>(graphic.get());
    if (!block)
        return;
    NxLumenString title;
    NxLumenString preview;
    block->GetTipText(title, preview);
    // A hidden 2 x 2 control at the click anchors the balloon.
    auto anchor = std::make_unique<QLineEdit>(viewport());
    anchor->setProperty("controlId", kBalloonAnchorId);
    anchor->setGeometry(point.x, point.y, 2, 2);
    ShowBalloonMessage(anchor.get(), preview, title, NxBalloonIcon::information);
    // The member keeps the anchor alive after this method, while the balloon may still need it,
    // and the assignment destroys the one from the previous click. Moving the pointer doesn't move
    // the widget, so the address given to the balloon stays valid.
    m_pBalloonAnchor = std::move(anchor);
}
