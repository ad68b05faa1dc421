// The tools that create or move the view: the placing tools put a block where the outline
// stands, the connect tool builds a connection click by click, the text tool opens an editor
// where the outline stands, the pan tool drags the view, the breakpoint tool hands its click to
// the debugger.

#include "ui/flowchart/NxFlowchartTools.h"

#include "application/NxBreakpointTool.h"
#include "application/NxLumenApp.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxGraphicText.h"
#include "core/MessageService.h"
#include "core/NxGrid.h"
#include "database/NxDataDude.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/strings/NxStrings.h"
#include "ui/controls/NxToolCursor.h"

namespace {

constexpr int kNoSubroutineBreakpointsText = 2711;
constexpr int kTextEditorId = 1000;

} // namespace

// ---- Placing ----

void NxFlowchartTools::PlaceMove(NxPoint p) {
    if (!m_pDragGraphic)
        return;
    ChangeFeedback([&] { CentreDragGraphic(NxGrid::AlignTo8(p)); });
}

void NxFlowchartTools::CatchUpOutline(int tool, NxPoint point) {
    // The pointer's entering reaches the view as a posted event, which comes after a click that
    // came in with the pointer (a page clicked straight after a tool button, with no move in
    // between). Without this the block would take the size of a prototype never sized.
    NxLumenGraphic* prototype = Prototype(tool);
    if (!prototype || m_pDragGraphic == prototype || m_host.TextEdit().editorShown)
        return;
    ShowPlacementOutline(tool, point);
    PlaceMove(ToLogical(point));
}

void NxFlowchartTools::PlaceRelease(int tool) {
    NxFlowchartDocument* document = Document();
    const auto* prototype = dynamic_cast<const NxInstructionBlock*>(Prototype(tool));
    if (!document || !prototype || (tool == NxLumenApp::toolSync && ScopeKind() == 2))
        return;
    // A block without a size is never stored: nobody could see or pick it.
    if (prototype->GetRectBounding().IsRectEmpty())
        return;
    std::unique_ptr<NxLumenGraphic> created = prototype->Clone();
    auto* block = static_cast<NxInstructionBlock*>(created.get());
    block->SetId(document->AllocateGraphicId());
    block->SetDefaultName();
    block->SetOwnerId(document->GetId());
    block->SetOwnerKind(ScopeKind());
    document->StoreNewGraphic(*block);
    block->Invalidate(document);
    document->SetNeedsCompile(1);
}

// ---- Connecting ----

void NxFlowchartTools::ConnectMove(NxPoint p) {
    const std::unique_ptr<NxInstructionBlock> block = BlockAt(p);
    NxConnection& connection = m_NewConnection;
    if (connection.GetSourceBlockId() == -1) {
        SetCursor(!block                 ? NxCursorId::kCross
                  : block->HasFreeExit() ? NxCursorId::kArrow
                                         : NxCursorId::kNoEntry);
        return;
    }
    ChangeFeedback([&] {
        bool attach = false;
        if (block && block->GetId() == connection.GetSourceBlockId()) {
            if (connection.GetVertexList().GetCount() == 1) {
                // Back over the source before a bend: the start point goes and is found again
                // where the pointer leaves the block.
                while (connection.GetVertexList().GetCount() > 0)
                    connection.RemoveLastVertex();
                m_bOverSourceBlock = 1;
                m_bConnectionEndDrawn = 0;
            } else {
                attach = connection.GetVertexList().GetCount() > 1;
            }
        } else {
            m_bOverSourceBlock = 0;
            attach = block != nullptr;
        }
        if (!m_bOverSourceBlock && connection.GetVertexList().GetCount() == 0) {
            StartConnectionTowards(p);
            m_bConnectionEndDrawn = 0;
        }
        if (connection.GetVertexList().GetCount() == 0) {
            SetCursor(NxCursorId::kCross);
            return;
        }
        if (attach) {
            m_ptConnectionEnd = block->GetNearestConnectionPoint(p.x, p.y);
            SetCursor(NxCursorId::kArrow);
        } else {
            m_ptConnectionEnd = Align(p);
            SetCursor(NxCursorId::kCross);
        }
        m_bConnectionEndDrawn = 1;
    });
}

void NxFlowchartTools::StartConnectionTowards(NxPoint p) {
    NxDataDude::GraphicCopy source;
    if (NxLumenApp* app = NxGetApp())
        app->GetDataDude().FindGraphicById(source, m_NewConnection.GetSourceBlockId(), ScopeKind(),
                                           ScopeId());
    if (const auto* sourceBlock = dynamic_cast<const NxInstructionBlock*>(source.get())) {
        const NxPoint start = sourceBlock->GetNearestConnectionPoint(p.x, p.y);
        m_NewConnection.AddVertex(start.x, start.y);
    }
}

void NxFlowchartTools::ConnectRelease(NxPoint p) {
    NxFlowchartDocument* document = Document();
    if (!NxGetApp())
        return;
    std::unique_ptr<NxInstructionBlock> block = BlockAt(p);
    NxConnection& connection = m_NewConnection;
    if (connection.GetSourceBlockId() == -1) {
        // Continue blocks are no source.
        if (!block || block->HasFreeExit() == 0 || dynamic_cast<const NxContinueBlock*>(block.get())) {
            Beep();
            return;
        }
        const bool condition = dynamic_cast<const NxConditionBlock*>(block.get()) != nullptr;
        const int conditionExit = condition ? ChooseConditionExit(block->HasFreeExit()) : 1;
        if (conditionExit == 0) {
            connection = NxConnection();
            return;
        }
        int kind = 0;
        int exit = 1;
        NxColorRef color = 0;
        TakeSourceKind(*block, conditionExit, kind, exit, color);
        connection.SetSourceBlockId(block->GetId());
        connection.SetSourceKind(kind);
        connection.SetColor(color);
        block->SetExit(exit);
        m_bOverSourceBlock = 1;
        Capture(true);
        StartTracking();
        document->StoreGraphic(*block, NxFlowchartDocument::editStoreOnly);
        block->Invalidate(document);
        return;
    }

    bool destination = false;
    if (block) {
        if (block->GetId() == connection.GetSourceBlockId() && connection.GetVertexList().GetCount() <= 1) {
            Beep();
            block.reset();
        } else {
            connection.SetDestinationBlockId(block->GetId());
            connection.SetDestinationKind(DestinationKindOf(*block));
            Capture(false);
            StopTracking();
            destination = true;
        }
    }
    ChangeFeedback([&] {
        m_bConnectionEndDrawn = 0;
        // A destination clicked with no move since the source (or its exit question) finds no
        // line begun: it starts and ends as the move would have, so no connection is stored
        // without a point to draw, pick or delete it by.
        if (destination && connection.GetVertexList().GetCount() == 0) {
            StartConnectionTowards(p);
            m_ptConnectionEnd = block->GetNearestConnectionPoint(p.x, p.y);
        }
        if (connection.GetVertexList().GetCount() >= 1)
            connection.AddVertex(m_ptConnectionEnd.x, m_ptConnectionEnd.y);
    });
    if (!destination)
        return;
    std::unique_ptr<NxLumenGraphic> made = connection.Clone();
    made->SetId(document->AllocateGraphicId());
    ChangeFeedback([&] {
        connection = NxConnection();
        m_bOverSourceBlock = 0;
        m_ptConnectionEnd = {0, 0};
        m_bConnectionEndDrawn = 0;
    });
    document->StoreNewGraphic(*made);
    made->Invalidate(document);
    document->SetNeedsCompile(1);
}

void NxFlowchartTools::CancelConnection() {
    if (CurrentTool() != NxLumenApp::toolConnect || m_NewConnection.GetSourceBlockId() == -1)
        return;
    NxFlowchartDocument* document = Document();
    Capture(false);
    StopTracking();
    const NxConnection connection = m_NewConnection;
    ChangeFeedback([&] {
        m_bConnectionEndDrawn = 0;
        m_NewConnection = NxConnection();
        m_bOverSourceBlock = 0;
    });
    NxDataDude::GraphicCopy source;
    if (NxLumenApp* app = NxGetApp())
        app->GetDataDude().FindGraphicById(source, connection.GetSourceBlockId(), ScopeKind(), ScopeId());
    auto* block = dynamic_cast<NxInstructionBlock*>(source.get());
    if (!block || !document)
        return;
    const bool falseExit = dynamic_cast<const NxConditionBlock*>(block) && connection.GetSourceKind() != 2;
    block->ClearExit(falseExit ? 2 : 1);
    document->StoreGraphic(*block, NxFlowchartDocument::editStoreOnly);
    block->Invalidate(document);
}

void NxFlowchartTools::EndTool() {
    CancelConnection();
    if (!m_host.TextEdit().editorShown)
        ChangeFeedback([&] { m_pDragGraphic = nullptr; });
    else
        m_pDragGraphic = nullptr;
    if (NxLumenApp* app = NxGetApp())
        app->SelectTool(NxLumenApp::toolSelect);
    SetCursor(NxCursorId::kArrow);
}

bool NxFlowchartTools::TakeBackLastBend() {
    if (CurrentTool() != NxLumenApp::toolConnect || m_NewConnection.GetSourceBlockId() == -1 ||
        m_NewConnection.GetVertexList().GetCount() < 2)
        return false;
    // The region the connection covered repaints with the feedback (no graphic is drawn again).
    ChangeFeedback([&] {
        m_NewConnection.RemoveLastVertex();
        m_bConnectionEndDrawn = 1;
    });
    return true;
}

// ---- Text ----

void NxFlowchartTools::TextPress() {
    m_host.EndOtherTextEdits();
    NxInPlaceTextEdit& edit = m_host.TextEdit();
    if (!edit.editorShown)
        return;
    SetCursor(NxCursorId::kArrow);
    // A text already stored is written back, not added a second time.
    if (edit.active) {
        EndEditedText();
        edit.editorShown = 1;
        return;
    }
    StoreNewText();
}

void NxFlowchartTools::StoreNewText() {
    NxFlowchartDocument* document = Document();
    std::unique_ptr<NxGraphicText>& text = m_host.TextEdit().text;
    if (text && document && text->GetEditor() && !text->GetEditor()->GetText().empty()) {
        WithMeasuringPainter([&](NxPainter& painter) { text->TakeEditorText(painter, /*relayout=*/1); });
        text->EndEdit();
        text->SetId(document->AllocateGraphicId());
        document->StoreNewGraphic(*text);
        text->Invalidate(document);
    } else if (text) {
        text->EndEdit();
    }
    // An empty new text is dropped.
    text.reset();
}

void NxFlowchartTools::EndTextEdit() {
    NxInPlaceTextEdit& edit = m_host.TextEdit();
    if (edit.active) {
        EndEditedText();
        return;
    }
    if (!edit.text)
        return;
    StoreNewText();
    // The text tool's outline shows again where the editor was.
    ChangeFeedback([&] { edit.editorShown = 0; });
}

void NxFlowchartTools::TextRelease() {
    NxFlowchartDocument* document = Document();
    NxInPlaceTextEdit& edit = m_host.TextEdit();
    if (edit.editorShown) {
        ChangeFeedback([&] { edit.editorShown = 0; });
        return;
    }
    const NxLumenDefaults& defaults = document->GetDefaults();
    auto text = std::make_unique<NxGraphicText>(m_pProtoText->GetRectBounding());
    text->SetFont(defaults.m_fontText);
    text->SetJustification(defaults.m_TextJustification);
    text->SetColor(defaults.m_crefText);
    const NxPoint origin = m_host.GetOrigin();
    text->BeginEdit(&m_host.EditorView(), m_host.ZoomFactor(), origin.x, origin.y, BackgroundColor(),
                    kTextEditorId);
    edit.text = std::move(text);
    SetCursor(NxCursorId::kArrow);
    // The editor takes the outline's place.
    ChangeFeedback([&] { edit.editorShown = 1; });
}

// ---- Panning ----

void NxFlowchartTools::PanPress(NxPoint device) {
    SetCursor(NxCursorId::kClosedHand);
    Capture(true);
    m_ptPanStart = device;
    m_ptPanOrigin = m_host.GetOrigin();
}

void NxFlowchartTools::PanMove(NxPoint device) {
    // One pixel of the pointer is one pixel of the picture; the bars wait for the release.
    const NxPoint delta = DeviceToLogicalPoint({m_ptPanStart.x - device.x, m_ptPanStart.y - device.y},
                                               m_host.ZoomFactor(), 0, 0);
    m_host.SetOrigin({m_ptPanOrigin.x + delta.x, m_ptPanOrigin.y + delta.y});
}

void NxFlowchartTools::PanRelease() {
    m_ptPanStart = {0, 0};
    m_ptPanOrigin = {0, 0};
    m_host.SyncScrollBars();
    Capture(false);
    SetCursor(NxCursorId::kOpenHand);
}

// ---- Breakpoints ----

void NxFlowchartTools::BreakpointRelease(NxPoint p) {
    NxFlowchartDocument* document = Document();
    const NxBreakpointTool::Result result = NxBreakpointTool::OnClick(*document, p);
    if (result == NxBreakpointTool::exclamation) {
        Beep();
        return;
    }
    if (result != NxBreakpointTool::notHandled)
        return;
    if (ScopeKind() == 2)
        NxMessageBox(NxStrings::Get(kNoSubroutineBreakpointsText), MB_OK | MB_ICONEXCLAMATION);
    else
        Beep();
}
