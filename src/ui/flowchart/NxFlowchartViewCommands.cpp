// The flowchart view's commands: the selected block's or text's editor, name, colour, font,
// in-place text and justification; selecting by kind; following connections; centring; the
// grid and the block ids; the look taken from and given to the document's defaults; and the
// routing of the document's editing commands, all in one command table.

#include "ui/flowchart/NxChartViewCommandIds.h"
#include "ui/flowchart/NxFlowchartView.h"

#include "application/NxLumenApp.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxGraphicText.h"
#include "charts/NxScriptBlock.h"
#include "core/CursorService.h"
#include "core/uihooks/ChartUiHooks.h"
#include "database/NxDataDude.h"
#include "platform/gdi/NxQtPainter.h"
#include "strategy/CStrategyDoc.h"
#include "ui/flowchart/NxDlgCenterOnBlock.h"
#include "ui/flowchart/NxDlgChooseSourceBlock.h"

#include <QImage>
#include <QPainter>

namespace {

using namespace NxCommandId;

// The id of the in-place text editor window.
constexpr int kTextEditorId = 1000;
// The strategy option that allows Sync blocks (controller redundancy).
constexpr uint32_t kRedundancyFeature = 0x40;

NxDataDude* Database() {
    NxLumenApp* app = NxGetApp();
    return app ? &app->GetDataDude() : nullptr;
}

// Text measuring needs a painter: one on a small image.
template <class Use> void WithMeasuringPainter(Use&& use) {
    // The three objects are declared in this order because each uses the one before it and
    // destruction runs backwards: a QPainter must end before its paint device goes. The painter
    // given to use is therefore valid only during the call.
    QImage image(1, 1, QImage::Format_RGB32);
    QPainter qpainter(&image);
    NxQtPainter painter(qpainter);
    use(painter);
}

} // namespace

// Pairs each selecting command with the selector that OnSelectGraphics hands to
// SelectGraphicsByKind. The command table walks this list, so a new pair gets its handler without
// further code. The numbers have a gap at 9, so a selector can't be derived from its position.
const std::vector<std::pair<uint32_t, int>>& NxSelectCommandSelectors() {
    static const std::vector<std::pair<uint32_t, int>> selectors{
        {kSelectAll, 0},          {kSelectActionBlocks, 1},   {kSelectScriptBlocks, 2},
        {kSelectConditionBlocks, 3}, {kSelectContinueBlocks, 4}, {kSelectSyncBlocks, 5},
        {kSelectText, 6},         {kSelectAllConnections, 7}, {kSelectActionExits, 8},
        {kSelectTrueExits, 10},   {kSelectFalseExits, 11}};
    return selectors;
}

// ---- Shared ----

NxLumenGraphic* NxFlowchartView::FirstSelected() const {
    // A non-null result implies a non-null document, because the selection is reached through it.
    // OnFont, OnJustify and others rely on this: they test only the graphic and then use the
    // document.
    NxFlowchartDocument* document = GetFlowchartDocument();
    auto* selection = document ? document->GetSelection() : nullptr;
    return selection && !selection->IsEmpty() ? selection->GetAt(0) : nullptr;
}

// An id of -1 means that no block was found. The goto commands start with it and pass it on when
// their search fails, so the view stays where it is, as it does when the id isn't in this
// document's scope.
void NxFlowchartView::CenterOnBlockId(int blockId) {
    NxDataDude* database = Database();
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxDataDude::GraphicCopy block;
    if (blockId != -1 && database && document &&
        database->FindGraphicById(block, blockId, GetScopeKind(), document->GetId()))
        CenterOnGraphic(*block);
}

// Script blocks are tested first so that they take the branch with the clone. A null graphic fails
// both casts, which lets OnDetail pass on the result of FirstSelected untested.
void NxFlowchartView::OpenGraphicEditor(NxLumenGraphic* graphic) {
    if (dynamic_cast<NxScriptBlock*>(graphic)) {
        // The script editor works on its own copy.
        std::unique_ptr<NxLumenGraphic> copy = graphic->Clone();
        static_cast<NxScriptBlock&>(*copy).Edit(this, 0);
    } else if (auto* block = dynamic_cast<NxInstructionBlock*>(graphic)) {
        block->Edit(this, 0);
    }
}

// Moves a copy of one text from the database into m_textEdit, which then owns it. The checks that
// can fail come before EndTextEdit, so an unknown id, or the id of another kind of graphic,
// returns without reaching it.
void NxFlowchartView::BeginTextEditOf(int textId) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxDataDude* database = Database();
    if (!document || !database)
        return;
    // Comes before the lookup, so that the copy is read after the other edits have ended.
    EndOtherTextEdits();
    NxDataDude::GraphicCopy copy;
    if (!database->FindGraphicById(copy, textId, GetScopeKind(), document->GetId()))
        return;
    auto* text = dynamic_cast<NxGraphicText*>(copy.get());
    if (!text)
        return;
    // Ownership moves to m_textEdit in two steps: the copy lets go here and the reset below takes
    // over. In between only the raw pointer refers to the text, so no return may be added there.
    // The release waits for the cast, because on the early return above the copy must still delete
    // what it holds.
    copy.release();
    EndTextEdit();
    m_textEdit.text.reset(text);
    // Deselecting drops the working copy from the selection.
    m_textEdit.text->Select(0, document);
    m_textEdit.text->BeginEdit(this, ZoomFactor(), m_ptOrigin.x, m_ptOrigin.y, BackgroundColor(),
                               kTextEditorId);
    // Stored as being edited: the picture leaves it out while the editor shows it.
    document->StoreGraphic(*m_textEdit.text, NxFlowchartDocument::editStoreOnly);
    m_textEdit.active = 1;
    m_textEdit.editorShown = 1;
    viewport()->update();
}

// ---- The selected graphic ----

void NxFlowchartView::OnDetail() {
    if (GetFlowchartDocument())
        OpenGraphicEditor(FirstSelected());
}

void NxFlowchartView::OnName() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    if (!document || document->GetMode() == NxFlowchartDocument::modeDebug)
        return;
    auto* selection = document->GetSelection();
    // A name belongs to one block, so a selection of two or more is refused here, where OnColor
    // and OnFont would take the first graphic.
    if (!selection || selection->GetCount() != 1)
        return;
    auto* block = dynamic_cast<NxInstructionBlock*>(selection->GetAt(0));
    if (block && block->EditName(this))
        document->StoreGraphic(*block);
}

void NxFlowchartView::OnColor() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxLumenGraphic* graphic = FirstSelected();
    // Debug mode is not tested here but in OnUpdateColor, which RunCommand consults before it runs
    // the command.
    if (graphic && graphic->ChooseColor(document))
        document->StoreGraphic(*graphic);
}

// A colour changed in Debug mode would mark a document that cannot be saved there.
void NxFlowchartView::OnUpdateColor(NxCmdUI& ui) {
    const NxFlowchartDocument* document = GetFlowchartDocument();
    ui.Enable(document && document->GetMode() != NxFlowchartDocument::modeDebug && FirstSelected());
}

void NxFlowchartView::OnFont() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxLumenGraphic* graphic = FirstSelected();
    if (!graphic)
        return;
    // Stays 0 for a connection, which matches neither cast, so nothing is stored. For a text the
    // lambda sets it by reference before WithMeasuringPainter returns.
    int changed = 0;
    if (auto* block = dynamic_cast<NxInstructionBlock*>(graphic))
        changed = block->EditFont(this);
    else if (auto* text = dynamic_cast<NxGraphicText*>(graphic))
        WithMeasuringPainter([&](NxPainter& painter) { changed = text->OnFont(document, painter); });
    if (changed)
        document->StoreGraphic(*graphic);
}

void NxFlowchartView::OnEditText() {
    const auto* text = dynamic_cast<const NxGraphicText*>(FirstSelected());
    if (text)
        BeginTextEditOf(text->GetId());
}

// The command table passes 0 for left, 1 for centre and 2 for right, and MakeContextMenu reads the
// same numbers back for its check mark.
void NxFlowchartView::OnJustify(int justification) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxLumenGraphic* graphic = FirstSelected();
    if (auto* block = dynamic_cast<NxInstructionBlock*>(graphic))
        block->SetDescriptionJustification(justification);
    else if (auto* text = dynamic_cast<NxGraphicText*>(graphic))
        text->SetJustification(justification);
    else
        return; // a connection has nothing to justify
    document->StoreGraphic(*graphic);
    graphic->Invalidate(document);
}

// ---- Selecting ----

void NxFlowchartView::OnSelectGraphics(int selector) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    if (!document || !Database())
        return;
    const NxWaitCursor wait;
    Database()->SelectGraphicsByKind(selector, document, GetScopeKind(), document->GetId());
}

void NxFlowchartView::OnUpdateSelectSyncBlocks(NxCmdUI& ui) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    const NxLumenApp* app = NxGetApp();
    const CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    // With feature flags 0x41 the mask leaves 0x40 and the last test passes; with 0x3F it leaves 0
    // and the command is greyed. A missing strategy counts as one without the option.
    ui.Enable(document && document->GetMode() != NxFlowchartDocument::modeDebug && FirstSelected() && strategy &&
              (strategy->GetFeatureFlags() & kRedundancyFeature) != 0);
}

// Replaces the selection with the connections that touch the first selected graphic at either end.
// With block 12 selected, 12 to 20 and 5 to 12 are taken, 5 to 20 is passed over, and the block
// itself is no longer selected.
void NxFlowchartView::OnSelectConnections() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxDataDude* database = Database();
    const NxLumenGraphic* first = FirstSelected();
    if (!first || !database)
        return;
    const NxWaitCursor wait;
    // Read before ClearSelection, since first points to a graphic held by the selection.
    const int blockId = first->GetId();
    document->ClearSelection();
    const int kind = GetScopeKind();
    const int scope = document->GetId();
    NxDataDude::GraphicCopy graphic;
    database->GetFirstGraphic(graphic, kind, scope);
    while (graphic) {
        const auto* connection = dynamic_cast<const NxConnection*>(graphic.get());
        if (connection &&
            (connection->GetSourceBlockId() == blockId || connection->GetDestinationBlockId() == blockId)) {
            const int id = graphic->GetId();
            // The walk hands out copies, so selecting one isn't enough: the store carries its
            // changed state back to the database.
            graphic->Select(1, document);
            document->StoreGraphic(*graphic, NxFlowchartDocument::editStoreOnly);
            // The write may move the list's cursor: the walk goes on after this connection.
            database->GetGraphicAfter(graphic, id, kind, scope);
        } else {
            database->GetNextGraphic(graphic, kind, scope);
        }
    }
}

// ---- Following connections ----

void NxFlowchartView::OnGotoSource() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxLumenGraphic* graphic = FirstSelected();
    if (!graphic)
        return;
    const NxWaitCursor wait;
    int target = -1;
    if (const auto* connection = dynamic_cast<const NxConnection*>(graphic)) {
        target = connection->GetSourceBlockId();
    } else {
        // Several connections can lead to one block, so the user chooses among their sources.
        // Cancelling returns before the view moves.
        NxDlgChooseSourceBlock dialog(*graphic, GetScopeKind(), document->GetId(), this);
        if (dialog.DoModal() != QDialog::Accepted)
            return;
        target = dialog.m_nBlockId;
    }
    CenterOnBlockId(target);
}

void NxFlowchartView::OnGotoDestination() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxDataDude* database = Database();
    NxLumenGraphic* graphic = FirstSelected();
    if (!graphic || !database)
        return;
    const NxWaitCursor wait;
    // Stays -1 when no branch handles the graphic and when an action block has no outgoing
    // connection. Condition blocks have two exits and go through GotoConditionDestination.
    int target = -1;
    if (const auto* connection = dynamic_cast<const NxConnection*>(graphic)) {
        target = connection->GetDestinationBlockId();
    } else if (const auto* continueBlock = dynamic_cast<const NxContinueBlock*>(graphic)) {
        target = continueBlock->GetTarget();
    } else if (dynamic_cast<const NxActionBlock*>(graphic)) {
        NxDataDude::GraphicCopy walked;
        // The first connection that leaves the block settles the target. The loop only reads, so
        // it can follow the list's cursor, unlike the one in OnSelectConnections.
        for (database->GetFirstGraphic(walked, GetScopeKind(), document->GetId()); walked;
             database->GetNextGraphic(walked, GetScopeKind(), document->GetId())) {
            const auto* connection = dynamic_cast<const NxConnection*>(walked.get());
            if (connection && connection->GetSourceBlockId() == graphic->GetId()) {
                target = connection->GetDestinationBlockId();
                break;
            }
        }
    }
    CenterOnBlockId(target);
}

// sourceKind is 2 for the true exit and 3 for the false one, as the command table passes them.
// They aren't the selectors 10 and 11 that the selecting commands use for the same exits.
void NxFlowchartView::GotoConditionDestination(int sourceKind) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxDataDude* database = Database();
    const auto* condition = dynamic_cast<const NxConditionBlock*>(FirstSelected());
    if (!condition || !database)
        return;
    int target = -1;
    NxDataDude::GraphicCopy walked;
    for (database->GetFirstGraphic(walked, GetScopeKind(), document->GetId()); walked;
         database->GetNextGraphic(walked, GetScopeKind(), document->GetId())) {
        const auto* connection = dynamic_cast<const NxConnection*>(walked.get());
        // Both tests are needed: the id alone would also match the block's other exit, and the
        // kind alone would match other blocks.
        if (connection && connection->GetSourceBlockId() == condition->GetId() &&
            connection->GetSourceKind() == sourceKind) {
            target = connection->GetDestinationBlockId();
            break;
        }
    }
    CenterOnBlockId(target);
}

// ---- Centring ----

void NxFlowchartView::OpenCenterOnBlock() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    if (!document)
        return;
    const NxWaitCursor wait;
    NxDlgCenterOnBlock dialog(this, GetScopeKind(), document->GetId());
    if (dialog.exec() == QDialog::Accepted)
        CenterOnBlockId(dialog.m_nBlockId);
}

void NxFlowchartView::OnCenterOnSelected() {
    if (const NxLumenGraphic* graphic = FirstSelected())
        CenterOnGraphic(*graphic);
}

// ---- Grid and block ids: the look of the views, not the document's content ----

void NxFlowchartView::ShowGrid(int show) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    if (!document)
        return;
    // The defaults and the grid object each hold the state, and both must change together:
    // MakeContextMenu reads the defaults to choose between Show and Hide. It compares with exactly
    // 1, so show has to be 0 or 1.
    document->GetDefaults().m_bDisplayGrid = show;
    document->GetGrid().SetVisible(show);
    document->InvalidateAllViews();
}

void NxFlowchartView::ShowBlockIds(int show) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    if (!document)
        return;
    document->GetDefaults().m_bDisplayBlockNumbers = show;
    document->UpdateAllViews(nullptr, 0, nullptr);
}

// ---- The document's editing commands ----

void NxFlowchartView::OnUpdateEditDelete(NxCmdUI& ui) {
    const NxFlowchartDocument* document = GetFlowchartDocument();
    ui.Enable(document && document->GetMode() != NxFlowchartDocument::modeDebug && FirstSelected());
}

void NxFlowchartView::OnCopyFromDefault() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    auto* selection = document ? document->GetSelection() : nullptr;
    if (!selection || !Database())
        return;
    const NxWaitCursor wait;
    // The passes are separate for a reason: all graphics take their new properties, then blocks
    // and texts align, then connections, and only then is anything stored. An earlier store would
    // write positions that a later pass still changes.
    const NxLumenDefaults defaults = document->GetDefaults();
    for (size_t i = 0; i < selection->GetCount(); ++i)
        selection->GetAt(i)->SetPropertiesFromDefaults(defaults, document);
    // Blocks and texts first, so that connections align to where their blocks went.
    for (size_t i = 0; i < selection->GetCount(); ++i)
        if (!dynamic_cast<NxConnection*>(selection->GetAt(i)))
            selection->GetAt(i)->AlignToGrid(document);
    for (size_t i = 0; i < selection->GetCount(); ++i)
        if (dynamic_cast<NxConnection*>(selection->GetAt(i)))
            selection->GetAt(i)->AlignToGrid(document);
    for (size_t i = 0; i < selection->GetCount(); ++i)
        document->StoreGraphic(*selection->GetAt(i), NxFlowchartDocument::editStoreOnly);
    document->SetModifiedFlag(1);
}

void NxFlowchartView::OnSetAsDefault() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxLumenGraphic* graphic = FirstSelected();
    if (!graphic)
        return;
    // The opposite direction to OnCopyFromDefault: the first selected graphic writes its look into
    // the document's own defaults through the reference. Other selected graphics aren't consulted.
    graphic->SaveAsDefaults(document->GetDefaults());
    document->StoreGraphic(*graphic);
}

// ---- The command table ----

namespace {

// The document's editing commands through the view (the document's own handlers).
template <void (NxFlowchartDocument::*Handler)()> struct OnDocument {
    // The handler is a template argument, so Run needs no captured state and fits the table as a
    // plain function. A view without a document ignores the command.
    static void Run(NxFlowchartView& view) {
        if (NxFlowchartDocument* document = view.GetFlowchartDocument())
            (document->*Handler)();
    }
};

} // namespace

const NxCommandTable& NxFlowchartView::GetCommandTable() const {
    // Built on the first call and then shared by all views of the class, so no handler may hold a
    // particular view: each is given the one it runs on.
    static const NxCommandTable table = [] {
        // kDelete and kSelectSyncBlocks have only their Update entry in this chain; their handlers
        // are added further down. The cast at kFilePrint picks the overload of PrintFlowchart
        // without arguments.
        NxCommandTable t = NxCommandTable::Of<NxFlowchartView>()
                               .On(kCmdZoomIn, &NxFlowchartView::OnZoomIn)
                               .Update(kCmdZoomIn, &NxFlowchartView::OnUpdateZoomIn)
                               .On(kCmdZoomOut, &NxFlowchartView::OnZoomOut)
                               .Update(kCmdZoomOut, &NxFlowchartView::OnUpdateZoomOut)
                               .On(kCmdZoomReset, &NxFlowchartView::OnZoomReset)
                               .Update(kCmdZoomReset, &NxFlowchartView::OnUpdateZoomReset)
                               .On(kFilePrint, static_cast<void (NxFlowchartView::*)()>(
                                                   &NxFlowchartView::PrintFlowchart))
                               .On(kDetail, &NxFlowchartView::OnDetail)
                               .On(kBlockName, &NxFlowchartView::OnName)
                               .On(kGraphicColor, &NxFlowchartView::OnColor)
                               .Update(kGraphicColor, &NxFlowchartView::OnUpdateColor)
                               .On(kGraphicFont, &NxFlowchartView::OnFont)
                               .On(kEditText, &NxFlowchartView::OnEditText)
                               .Update(kSelectSyncBlocks, &NxFlowchartView::OnUpdateSelectSyncBlocks)
                               .On(kGotoSource, &NxFlowchartView::OnGotoSource)
                               .On(kGotoDestination, &NxFlowchartView::OnGotoDestination)
                               .On(kSelectConnections, &NxFlowchartView::OnSelectConnections)
                               .On(kCenterOnBlockDialog, &NxFlowchartView::OpenCenterOnBlock)
                               .On(kCenterOnSelectedBlock, &NxFlowchartView::OnCenterOnSelected)
                               .On(kCenterOnBlock0, &NxFlowchartView::OnCenterOnFirstBlock)
                               .On(kCenterView, &NxFlowchartView::OnCenterView)
                               .On(kCopyFromDefault, &NxFlowchartView::OnCopyFromDefault)
                               .On(kSetAsDefault, &NxFlowchartView::OnSetAsDefault)
                               .Update(kDelete, &NxFlowchartView::OnUpdateEditDelete)
                               .On(kCopy, &NxFlowchartView::OnEditCopy)
                               .Update(kCopy, &NxFlowchartView::OnUpdateEditCopy)
                               .On(kCut, &NxFlowchartView::OnEditCut)
                               .Update(kCut, &NxFlowchartView::OnUpdateEditCopy)
                               .On(kPaste, &NxFlowchartView::OnEditPaste)
                               .Update(kPaste, &NxFlowchartView::OnUpdateEditPaste);
        // For commands that need an argument or run on the document. The static cast relies on the
        // target being a flowchart view, which fits because the table is returned by that class's
        // own method.
        const auto add = [&t](uint32_t id, std::function<void(NxFlowchartView&)> run) {
            t.AddHandler(id, id, [run = std::move(run)](NxCommandTarget& target) {
                run(static_cast<NxFlowchartView&>(target));
            });
        };
        add(kJustifyLeft, [](NxFlowchartView& v) { v.OnJustify(0); });
        add(kJustifyCenter, [](NxFlowchartView& v) { v.OnJustify(1); });
        add(kJustifyRight, [](NxFlowchartView& v) { v.OnJustify(2); });
        add(kGotoTrueDestination, [](NxFlowchartView& v) { v.GotoConditionDestination(2); });
        add(kGotoFalseDestination, [](NxFlowchartView& v) { v.GotoConditionDestination(3); });
        add(kHideGrid, [](NxFlowchartView& v) { v.ShowGrid(0); });
        add(kShowGrid, [](NxFlowchartView& v) { v.ShowGrid(1); });
        add(kHideBlockId, [](NxFlowchartView& v) { v.ShowBlockIds(0); });
        add(kShowBlockId, [](NxFlowchartView& v) { v.ShowBlockIds(1); });
        // The init capture copies the selector into the lambda, because the loop variable is gone
        // when the command runs.
        for (const auto& [id, selector] : NxSelectCommandSelectors())
            add(id, [selector = selector](NxFlowchartView& v) { v.OnSelectGraphics(selector); });
        add(kDelete, &OnDocument<&NxFlowchartDocument::OnEditDelete>::Run);
        add(kBringForward, &OnDocument<&NxFlowchartDocument::OnBringForward>::Run);
        add(kBringToFront, &OnDocument<&NxFlowchartDocument::OnBringToFront>::Run);
        add(kSendBackward, &OnDocument<&NxFlowchartDocument::OnSendBackward>::Run);
        add(kSendToBack, &OnDocument<&NxFlowchartDocument::OnSendToBack>::Run);
        add(kFlowchartProperties, [](NxFlowchartView& v) {
            if (NxFlowchartDocument* document = v.GetFlowchartDocument())
                document->OnFlowchartProperties();
        });
        // Besides its handler this command needs a window for editing the defaults to be provided.
        // The requirement is kept apart from the update entries, so UpdateCommandState can ask
        // CanRun for it whatever an update handler decided.
        t.AddRequirement(kFlowchartProperties, kFlowchartProperties,
                         [](NxCommandTarget&) { return NxProvidesWindow(ChartUiOperation::EditDefaults); });
        return t;
    }();
    return table;
}
