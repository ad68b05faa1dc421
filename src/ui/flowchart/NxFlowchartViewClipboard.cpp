// The flowchart view's clipboard: Copy and Cut put the selected graphics, the literals and
// strategy items their instructions and scripts name and a picture of them on the clipboard;
// Paste puts them into this chart or subroutine under new ids, matching or adding the items
// when they come from elsewhere, with the Paste Report. While a text is edited in place the
// three commands work on its editor.

#include "ui/flowchart/NxFlowchartView.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxGraphicText.h"
#include "charts/NxScriptBlock.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "core/NxRichTextDocument.h"
#include "database/NxDataDude.h"
#include "instructions/NxClipboardPackage.h"
#include "instructions/NxInstruction.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxQtPainter.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxPasteMapping.h"
#include "ui/flowchart/NxChartClipboard.h"
#include "ui/flowchart/QtTextWin.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QTextEdit>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kSubroutineRefusalString = 3123;
constexpr int kKeepNamesString = 2708;
constexpr int kLostDestinationsString = 2709;
constexpr int kReselectString = 2710;
constexpr int kReportFailedString = 2661;
constexpr int kReportMargin = 100;
// Pasted groups move only by multiples of this, so a graphic keeps its position relative to a
// 16-unit grid.
constexpr int kPasteGrid = 16;
// The package's lists that a subroutine cannot take (ArchivedListMasks order): I/O units, PID
// loops, charts, pointer variables, pointer tables.
constexpr int kRefusedInSubroutine[] = {0, 7, 12, 13, 14};
// Ours: what the user is told when the clipboard's bytes are no package.
constexpr const char* kDamagedPackageText = "The clipboard does not hold graphics that can be pasted.";

// Null while there is no application object. PastePackage tests the result before it calls
// PlacePastedGraphics, which uses the database untested.
NxDataDude* Database() {
    NxLumenApp* app = NxGetApp();
    return app ? &app->GetDataDude() : nullptr;
}

// True for script, Sync and continue blocks too, since they derive from the same base.
// InstructionsOf is the narrower test.
bool IsBlock(const NxLumenGraphic* graphic) {
    return NxDynamicDowncast<NxInstructionBlock>(graphic) != nullptr;
}

// The instructions of an action or condition block (script, Sync and continue blocks carry
// none); null for other graphics.
NxInstructionBlock::InstructionList* InstructionsOf(NxLumenGraphic* graphic) {
    auto* block = NxDynamicDowncast<NxInstructionBlock>(graphic);
    // The cast above also succeeds for these three derived kinds, so they have to be excluded by
    // name.
    if (!block || NxDynamicDowncast<NxScriptBlock>(graphic) || NxDynamicDowncast<NxCheckpointBlock>(graphic) ||
        NxDynamicDowncast<NxContinueBlock>(graphic))
        return nullptr;
    return &block->GetInstructionList();
}

// Toward zero to a multiple of the step.
int TruncateTo(int value, int step) {
    // Integer division drops the remainder on both sides of zero: with step 16, 63 gives 48, -100
    // gives -96, and 15 gives 0.
    return value / step * step;
}

// The pasted graphics that join the selection, by id, and the top-left corner of their extents
// with grab squares.
struct PastedGroup {
    // These are the ids given by PlacePastedGraphics, not those the graphics had in the package,
    // so the group can only be built after that call.
    std::unordered_set<int> joined;
    // Starts at the largest value so that the first extent replaces it. With nothing joined it
    // stays there, so test joined before using it in arithmetic.
    NxPoint topLeft{INT32_MAX, INT32_MAX};
};

// Selects each pasted graphic on its own (grab squares and flag, outside any document). One
// that was selected already, or that refuses (a text being edited), does not join.
PastedGroup SelectOnTheirOwn(NxLumenGraphicList<NxLumenGraphic>& graphics) {
    PastedGroup group;
    group.joined.reserve(graphics.GetCount());
    for (size_t i = 0; i < graphics.GetCount(); ++i) {
        NxLumenGraphic* graphic = graphics.GetAt(i);
        if (graphic->IsSelected())
            continue;
        graphic->Select(1, nullptr);
        // Select reports no refusal to this code, so the flag is read back to see whether the
        // graphic took the selection.
        if (!graphic->IsSelected())
            continue;
        group.joined.insert(graphic->GetId());
        const NxRect extent = graphic->GetExtent();
        group.topLeft = {std::min(group.topLeft.x, extent.left), std::min(group.topLeft.y, extent.top)};
    }
    return group;
}

// Moves a pasted graphic with its group the way a moved selection goes: a selected graphic by
// its own offset, a connection's vertices at the ends it has in the group.
void MoveWithGroup(NxLumenGraphic& graphic, const std::unordered_set<int>& joined, int dx, int dy) {
    // Reads the flag that SelectOnTheirOwn set, so that function must have run over the whole list
    // before the first graphic is moved.
    if (graphic.IsSelected())
        graphic.Offset(dx, dy);
    auto* connection = NxDynamicDowncast<NxConnection>(&graphic);
    if (!connection)
        return;
    // Comparing with joined works because the connection's end ids were already renumbered along
    // with the blocks.
    const bool source = joined.count(connection->GetSourceBlockId()) != 0;
    const bool destination = joined.count(connection->GetDestinationBlockId()) != 0;
    // With both ends in the group the whole line moves. With only the source in it, the first
    // vertex follows the block and the rest stays; with neither, this step leaves the vertices
    // alone.
    if (source || destination)
        connection->MoveVertices(source && destination ? NxConnection::allVertices
                                 : source              ? NxConnection::firstVertex
                                                       : NxConnection::lastVertex,
                                 dx, dy);
}

} // namespace

// ---- Shared ----

QTextEdit* NxFlowchartView::InPlaceEditor() const {
    // A non-null result means a text is being edited, and Copy, Cut and Paste then go to that
    // editor and leave the graphics alone. A text without a shown editor, or an editor that is not
    // a QtTextWinHandle with a window, counts as no editing.
    if (!m_textEdit.text || !m_textEdit.editorShown)
        return nullptr;
    const auto* handle = dynamic_cast<const QtTextWinHandle*>(m_textEdit.text->GetEditor());
    return handle && handle->Window() ? &handle->Window()->Editor() : nullptr;
}

// Copy writes this path into the package and Paste compares it with the target's. Two charts of
// one strategy give the same path, so a paste between them needs no item matching. Empty when the
// document or strategy is absent.
NxLumenString NxFlowchartView::DocumentPath() const {
    NxFlowchartDocument* document = GetFlowchartDocument();
    if (GetScopeKind() == 2)
        return document ? NxLumenString(document->GetPathName()) : NxLumenString();
    const NxLumenApp* app = NxGetApp();
    const CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    return strategy ? NxLumenString(strategy->GetPathName()) : NxLumenString();
}

// Keeps a connection only if both its ends are blocks in the same list. Copy runs it on the cloned
// selection, and Paste again on what it read, before ids change.
void NxFlowchartView::DropDanglingConnections(NxLumenGraphicList<NxLumenGraphic>& graphics) {
    std::unordered_set<int> blocks;
    blocks.reserve(graphics.GetCount());
    for (size_t i = 0; i < graphics.GetCount(); ++i)
        if (IsBlock(graphics.GetAt(i)))
            blocks.insert(graphics.GetAt(i)->GetId());
    const auto has = [&blocks](int id) { return blocks.count(id) != 0; };
    // Ids are gathered first and removed afterwards, because removing inside the indexed loop
    // would shift the positions still to be visited.
    std::vector<int> dangling;
    for (size_t i = 0; i < graphics.GetCount(); ++i)
        if (const auto* connection = NxDynamicDowncast<NxConnection>(graphics.GetAt(i)))
            if (!has(connection->GetSourceBlockId()) || !has(connection->GetDestinationBlockId()))
                dangling.push_back(connection->GetId());
    for (int id : dangling)
        graphics.RemoveById(id);
}

// ---- Copy and cut ----

void NxFlowchartView::OnUpdateEditCopy(NxCmdUI& ui) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    // Copy is off in debug mode even while a text is being edited.
    if (!document || document->GetMode() == NxFlowchartDocument::modeDebug) {
        ui.Enable(false);
        return;
    }
    if (const QTextEdit* editor = InPlaceEditor()) {
        ui.Enable(editor->textCursor().hasSelection());
        return;
    }
    // One graphic that is not a connection is enough. Connections selected alone would all be
    // dropped as dangling, leaving nothing to copy.
    bool graphic = false;
    auto* selection = document->GetSelection();
    for (size_t i = 0; selection && i < selection->GetCount() && !graphic; ++i)
        graphic = NxDynamicDowncast<NxConnection>(selection->GetAt(i)) == nullptr;
    ui.Enable(graphic);
}

void NxFlowchartView::OnEditCopy() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    if (!document || document->GetMode() == NxFlowchartDocument::modeDebug)
        return;
    if (QTextEdit* editor = InPlaceEditor()) {
        editor->copy();
        return;
    }
    auto* selection = document->GetSelection();
    if (!selection || selection->IsEmpty())
        return;
    const NxWaitCursor wait;
    // Null when nothing is left after dangling connections are dropped; the clipboard then keeps
    // its former content.
    std::unique_ptr<NxCopyPasteInformation> package = MakeCopyPackage();
    if (!package)
        return;
    // The clipboard takes ownership of the mime data, hence the release of the unique pointer.
    QApplication::clipboard()->setMimeData(
        NxChartClipboard::MakeMimeData(NxClipboardPackage::WritePackage(*package), RenderSelectionImage())
            .release());
}

// Builds the package from clones, so the chart's own graphics are not altered. Returns null when
// there is no selection or nothing that can stand by itself.
std::unique_ptr<NxCopyPasteInformation> NxFlowchartView::MakeCopyPackage() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    auto* selection = document ? document->GetSelection() : nullptr;
    if (!selection)
        return nullptr;
    std::unique_ptr<NxCopyPasteInformation> package =
        NxClipboardPackage::MakePackage(NxClipboardPackage::Content::Graphics);
    for (size_t i = 0; i < selection->GetCount(); ++i) {
        std::unique_ptr<NxLumenGraphic> copy = selection->GetAt(i)->Clone();
        // The copy carries no selection of this chart.
        copy->Select(0, nullptr);
        package->m_pGraphics->Add(std::move(copy));
    }
    // Comes before the emptiness test and the item collection: a selection of connections only
    // ends up empty here.
    DropDanglingConnections(*package->m_pGraphics);
    if (package->m_pGraphics->IsEmpty())
        return nullptr;
    // Kind, path and scope id are what PastePackage later compares to decide whether items need
    // matching and whether continue targets are still reachable.
    const int kind = GetScopeKind();
    const int scope = document->GetId();
    package->m_nSourceKind = kind;
    package->m_strSourcePath = DocumentPath();
    package->m_IdOfSource = scope;
    for (size_t i = 0; i < package->m_pGraphics->GetCount(); ++i) {
        NxLumenGraphic* graphic = package->m_pGraphics->GetAt(i);
        if (auto* instructions = InstructionsOf(graphic)) {
            // Each instruction adds its own package data first and then the items it refers to,
            // both looked up in the scope the copy comes from.
            for (size_t k = 0; k < instructions->GetCount(); ++k) {
                const NxInstruction& instruction = *instructions->GetAt(k);
                instruction.AddToCopyPackage(*package, kind, scope);
                instruction.CollectReferencedItems(*package->m_pItemLists, kind, scope);
            }
        } else if (const auto* script = NxDynamicDowncast<NxScriptBlock>(graphic)) {
            // A script block has no instruction list to walk, so it reports the items named in its
            // script itself.
            script->CollectReferencedItems(*package->m_pItemLists);
        }
    }
    return package;
}

// Draws the selection at the view's current zoom, with the top-left of its bounds as the image's
// origin. The result is a null image when nothing is selected.
QImage NxFlowchartView::RenderSelectionImage() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    auto* selection = document ? document->GetSelection() : nullptr;
    if (!selection || selection->IsEmpty())
        return {};
    const NxRect bounds = selection->GetBounds();
    const float zoom = ZoomFactor();
    NxRect device = LogicalToDeviceRect(bounds, zoom, bounds.left, bounds.top);
    device.NormalizeRect();
    // At least one pixel each way, so a selection with no width or height, such as a straight
    // line, still yields a valid image.
    QImage image(std::max(1, device.Width()), std::max(1, device.Height()), QImage::Format_RGB32);
    QPainter qpainter(&image);
    NxQtPainter painter(qpainter);
    const NxLumenDefaults& defaults = document->GetDefaults();
    // A new QImage has undefined content, so the background must be filled before the grid and
    // graphics are drawn over it.
    painter.FillRect({0, 0, image.width(), image.height()}, NxBrush::Solid(defaults.m_crefFlowchartBackground));
    document->GetGrid().Draw(painter, zoom, bounds.left, bounds.top, defaults.m_bDisplayBlockNumbers);
    // Back to front, without selection handles.
    for (size_t i = selection->GetCount(); i-- > 0;) {
        // Drawing a deselected clone leaves out the handles without touching the selection state
        // of the graphic in the chart.
        std::unique_ptr<NxLumenGraphic> copy = selection->GetAt(i)->Clone();
        copy->Select(0, nullptr);
        copy->Draw(painter, zoom, bounds.left, bounds.top, defaults.m_bDisplayBlockNumbers);
    }
    return image;
}

void NxFlowchartView::OnEditCut() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    if (!document)
        return;
    if (QTextEdit* editor = InPlaceEditor()) {
        editor->cut();
        return;
    }
    if (document->GetMode() == NxFlowchartDocument::modeDebug)
        return;
    const NxWaitCursor wait;
    // Must precede the deletion, because the package and the picture are both made from the
    // current selection.
    OnEditCopy();
    document->DeleteSelection();
}

// ---- Paste ----

void NxFlowchartView::OnUpdateEditPaste(NxCmdUI& ui) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The clipboard may have no mime data at all, so the pointer is tested before either format is
    // asked for.
    if (!document || document->GetMode() == NxFlowchartDocument::modeDebug || !data) {
        ui.Enable(false);
        return;
    }
    if (InPlaceEditor()) {
        ui.Enable(data->hasText());
        return;
    }
    // Looks only at the format's presence. Whether the bytes form a readable package is found out
    // in OnEditPaste.
    ui.Enable(data->hasFormat(QString::fromLatin1(NxChartClipboard::kMimeType)));
}

void NxFlowchartView::OnEditPaste() {
    NxFlowchartDocument* document = GetFlowchartDocument();
    if (!document || document->GetMode() == NxFlowchartDocument::modeDebug)
        return;
    if (QTextEdit* editor = InPlaceEditor()) {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (data && data->hasText())
            editor->paste();
        return;
    }
    if (!NxChartClipboard::HoldsGraphics())
        return;
    const NxWaitCursor wait;
    // The whole package is read before anything changes.
    std::unique_ptr<NxCopyPasteInformation> package = NxClipboardPackage::ReadPackage(
        NxChartClipboard::ClipboardPackage(), NxClipboardPackage::Content::Graphics);
    // An unreadable package ends here, with the chart and its selection as they were.
    if (!package) {
        NxMessageBox(kDamagedPackageText, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The pasted graphics are appended to the selection later, so the old one is emptied first to
    // leave only the new group selected.
    document->ClearSelection();
    PastePackage(*package);
}

// The order matters: refuse, renumber, match items, select, then fix up, move and store each
// graphic. Instructions need the finished item map, and the move needs the new ids. The package is
// altered on the way and gives up the graphics that join the selection.
void NxFlowchartView::PastePackage(NxCopyPasteInformation& package) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxDataDude* database = Database();
    NxLumenApp* app = NxGetApp();
    if (!document || !database || !app)
        return;
    const int kind = GetScopeKind();
    const int scope = document->GetId();
    const NxLumenString targetPath = DocumentPath();
    // Foreign means that the items belong to another strategy or subroutine and must be matched.
    // Paths are compared without regard to case.
    const bool foreign =
        package.m_nSourceKind != kind || !NxEqualsNoCase(package.m_strSourcePath, targetPath);
    // Wider than foreign within one strategy: from chart 3 to chart 5 the kind and path agree, so
    // foreign is false, but the scope ids differ and this is true. It decides what becomes of
    // continue targets that were not copied.
    const bool otherDocument = (package.m_nSourceKind == kind && !NxEqualsNoCase(package.m_strSourcePath, targetPath)) ||
                               package.m_IdOfSource != scope;
    auto& graphics = *package.m_pGraphics;
    // Connections whose ends did not come along cannot be placed (the bytes are outside input).
    DropDanglingConnections(graphics);

    if (kind == 2) {
        bool refused = false;
        // The numbers index the mask table, and the mask finds the list. A list that is missing
        // counts as empty.
        for (int list : kRefusedInSubroutine) {
            const auto* items =
                package.m_pItemLists->FindListForType(NxCopyPasteInformation::ArchivedListMasks()[static_cast<size_t>(list)]);
            refused = refused || (items && !items->IsEmpty());
        }
        for (size_t i = 0; i < graphics.GetCount(); ++i)
            refused = refused || NxDynamicDowncast<NxCheckpointBlock>(graphics.GetAt(i));
        // Tested before any id is allocated or graphic stored, so a refusal adds nothing to the
        // subroutine.
        if (refused) {
            NxMessageBox(kSubroutineRefusalString, MB_OK);
            return;
        }
    }
    bool anyBlock = false;
    for (size_t i = 0; i < graphics.GetCount(); ++i)
        anyBlock = anyBlock || IsBlock(graphics.GetAt(i));
    // The question is asked only when there is a block to name. Any answer but Yes gives the
    // blocks default names.
    const bool rename = anyBlock && NxMessageBox(kKeepNamesString, MB_YESNO | MB_ICONQUESTION) != IDYES;

    std::vector<NxLumenString> lostDestinations;
    // Has to run before the graphics are selected and stored: the group is recorded by new id, and
    // the stored copies must carry the final ids, exits and reference counts.
    PlacePastedGraphics(graphics, otherDocument, lostDestinations, rename);

    NxRichTextDocument* report = nullptr;
    if (foreign) {
        // Created only for a foreign paste; the instruction loop below dereferences it under the
        // same condition.
        m_pPasteItemMap = std::make_unique<NxPasteTable>();
        report = app->OpenReportDocument();
        // Without a report the paste still goes on. The items are matched as usual and
        // WritePasteReportLine does nothing.
        if (!report) {
            NxMessageBox(kReportFailedString, MB_OK);
        } else {
            report->SetPrintMargins(kReportMargin, kReportMargin, kReportMargin, kReportMargin);
            report->WriteReportHeader(kPasteReportTitle, nullptr, kind == 1 ? targetPath.c_str() : nullptr,
                                      kind == 2 ? targetPath.c_str() : nullptr);
            report->SetTitle(kPasteReportTitle);
            report->AppendNewLine();
        }
        m_pPasteReport = report;
        // Fills the item map, so it must come before the loop that remaps operands.
        MatchPastedItems(*package.m_pItemLists, kind, scope);
    }

    // The pasted graphics are selected, and the group's top-left moved to the view's top-left
    // corner on the 16-unit grid, before they are stored: each is then copied once into the
    // store and itself goes into the selection, with no write-back and no repaint hint of its
    // own (the whole view repaints after them).
    auto* selection = document->GetSelection();
    PastedGroup group = SelectOnTheirOwn(graphics);
    // With no selection list to join, the group is emptied, which also turns off the move and the
    // transfer below.
    if (!selection)
        group.joined.clear();
    // The test for an empty group keeps the INT32_MAX start value out of the subtraction. With the
    // origin at 100 and the group's left at 37, the distance 63 becomes 48 and the group lands at
    // 85, less than one grid step from the corner.
    const int dx = group.joined.empty() ? 0 : TruncateTo(m_ptOrigin.x - group.topLeft.x, kPasteGrid);
    const int dy = group.joined.empty() ? 0 : TruncateTo(m_ptOrigin.y - group.topLeft.y, kPasteGrid);
    for (size_t i = 0; i < graphics.GetCount(); ++i) {
        NxLumenGraphic* graphic = graphics.GetAt(i);
        if (auto* instructions = InstructionsOf(graphic)) {
            for (size_t k = 0; k < instructions->GetCount(); ++k) {
                NxInstruction& instruction = *instructions->GetAt(k);
                // The instruction first takes its data from the package, then has its operand ids
                // remapped, and only then is counted, so that the counts go to the target's items
                // and not to the source's ids.
                instruction.PasteFromCopyPackage(kind, scope, package);
                if (foreign)
                    instruction.RemapOperandIds(kind, *m_pPasteItemMap);
                instruction.UpdateReferenceCounts(kind, scope, /*add=*/1);
                // Strictly below -1: a definition id of -2 is registered with the application,
                // while -1, zero and positive ids are not.
                if (instruction.GetIdOfDefinition() < -1)
                    app->AddInstructionReference(kind, scope, instruction, 1);
            }
        } else if (auto* script = NxDynamicDowncast<NxScriptBlock>(graphic)) {
            script->UpdateRefCounts(/*add=*/1, nullptr);
        }
        // Moving before storing means that the stored copy and the selected one have the same
        // position.
        if (!group.joined.empty())
            MoveWithGroup(*graphic, group.joined, dx, dy);
        document->StoreNewGraphic(*graphic, NxFlowchartDocument::editStoreOnly);
    }
    // The graphics that joined leave the package for the selection, in list order. They are
    // taken by position: their ids changed while they were in the package's list, which may
    // still file them under the ids they came with.
    if (!group.joined.empty()) {
        // Collected from the end, since taking one out shifts only positions already visited.
        // Positions 0, 1, 2 are thus gathered as 2, 1, 0, and the reverse walk below adds them as
        // 0, 1, 2.
        std::vector<std::unique_ptr<NxLumenGraphic>> joining;
        for (size_t i = graphics.GetCount(); i-- > 0;)
            if (group.joined.count(graphics.GetAt(i)->GetId()))
                joining.push_back(graphics.TakeAt(i));
        for (auto it = joining.rbegin(); it != joining.rend(); ++it)
            selection->Add(std::move(*it));
    }
    if (selection && !selection->IsEmpty())
        document->InvalidateAllViews();

    document->SetModifiedFlag(1);
    document->SetNeedsCompile(1);
    CStrategyDoc* strategy = app->GetStrategyDoc();
    // A paste within the same strategy or subroutine leaves the strategy's compile flag as it is;
    // only the receiving document is marked.
    if (foreign && strategy)
        strategy->SetNeedsCompile(1);
    // Read after the graphics are stored. A subroutine keeps the flags itself, while a chart hands
    // them to its strategy.
    const uint32_t features = static_cast<uint32_t>(document->GetDisplayFilterNeeded());
    if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(document))
        subroutine->AddFeatureFlags(features);
    else if (strategy)
        strategy->AddFeatureFlags(features);

    // Told only now, when the blocks are in the chart, so the ids listed are those the user will
    // find there.
    if (!lostDestinations.empty()) {
        std::string text = NxStrings::Get(kLostDestinationsString);
        for (const NxLumenString& entry : lostDestinations)
            text += "   " + std::string(entry) + "\n";
        text += NxStrings::Get(kReselectString);
        NxMessageBox(text, MB_OK);
    }
    if (report)
        report->ShowFrame();
    // Both members serve a single paste. The map is destroyed, but the report is only let go of:
    // its document stays open and this view does not delete it.
    m_pPasteItemMap.reset();
    m_pPasteReport = nullptr;
}

// Works in three passes: new ids for all graphics, then connection ends, then continue targets.
// The first must be complete before the others, because a connection or continue block may point
// at a graphic later in the list. The caller guarantees a document and a database.
void NxFlowchartView::PlacePastedGraphics(NxLumenGraphicList<NxLumenGraphic>& graphics, bool otherDocument,
                                          std::vector<NxLumenString>& lostDestinations, bool rename) {
    NxFlowchartDocument* document = GetFlowchartDocument();
    NxDataDude* database = Database();
    const int kind = GetScopeKind();
    const int scope = document->GetId();
    // New ids in list order; the old ones kept to renumber what points at them.
    std::unordered_map<int, NxLumenGraphic*> byOldId;
    byOldId.reserve(graphics.GetCount());
    const auto withOldId = [&byOldId](int id) -> NxLumenGraphic* {
        const auto it = byOldId.find(id);
        return it == byOldId.end() ? nullptr : it->second;
    };
    for (size_t i = 0; i < graphics.GetCount(); ++i) {
        NxLumenGraphic* graphic = graphics.GetAt(i);
        // The old id must be filed before SetId replaces it. If two graphics came with the same
        // id, the later one is found under it.
        byOldId[graphic->GetId()] = graphic;
        graphic->SetId(document->AllocateGraphicId());
        if (auto* block = NxDynamicDowncast<NxInstructionBlock>(graphic)) {
            if (rename)
                block->SetDefaultName();
            block->SetOwnerId(scope);
            block->SetOwnerKind(kind);
            // The count and exits describe the chart the block was copied from. They are cleared
            // here and built up again by the next two passes from what was actually pasted.
            block->ClearContinueBlockRefs();
            block->ClearExit(1);
            if (NxDynamicDowncast<NxConditionBlock>(block) || NxDynamicDowncast<NxContinueBlock>(block))
                block->ClearExit(2);
        }
    }
    for (size_t i = 0; i < graphics.GetCount(); ++i) {
        auto* connection = NxDynamicDowncast<NxConnection>(graphics.GetAt(i));
        if (!connection)
            continue;
        // End ids still hold old values here, so they are looked up in the map. If blocks 12 and
        // 15 became 40 and 41, a connection from 12 to 15 now runs from 40 to 41.
        auto* source = NxDynamicDowncast<NxInstructionBlock>(withOldId(connection->GetSourceBlockId()));
        NxLumenGraphic* destination = withOldId(connection->GetDestinationBlockId());
        if (source) {
            // Source kind 3 occupies the block's second exit; every other kind occupies the first.
            source->SetExit(connection->GetSourceKind() == 3 ? 2 : 1);
            connection->SetSourceBlockId(source->GetId());
        }
        if (destination)
            connection->SetDestinationBlockId(destination->GetId());
    }
    for (size_t i = 0; i < graphics.GetCount(); ++i) {
        auto* continueBlock = NxDynamicDowncast<NxContinueBlock>(graphics.GetAt(i));
        if (!continueBlock)
            continue;
        // A continue block's exit is its destination: used while it has one.
        const auto keepExit = [continueBlock] { continueBlock->SetExitUsed(continueBlock->GetTarget() != -1); };
        // A continue block copied without a target needs no renumbering, only its exit marked
        // unused.
        if (continueBlock->GetTarget() == -1) {
            keepExit();
            continue;
        }
        // A target that was pasted along wins over the original, even in the same chart, so the
        // pasted group refers to itself. Its reference count is raised before PastePackage stores
        // it.
        if (auto* target = NxDynamicDowncast<NxInstructionBlock>(withOldId(continueBlock->GetTarget()))) {
            continueBlock->SetTarget(target->GetId());
            target->AddContinueBlockRef();
        } else if (otherDocument) {
            // The old id would mean nothing, or a different block, in this document. The target is
            // cleared and the block is listed by its new id for the message.
            continueBlock->SetTarget(-1);
            lostDestinations.push_back(NxFormat("Block Id %d, Block Name \"%s\"", continueBlock->GetId(),
                                                continueBlock->GetName().c_str()));
        } else {
            // In the same document the uncopied target is still valid, so it is kept. The block
            // there gains a reference, which is made on a fetched copy and therefore has to be
            // stored back.
            NxDataDude::GraphicCopy stored;
            if (database->FindGraphicById(stored, continueBlock->GetTarget(), kind, scope)) {
                if (auto* target = NxDynamicDowncast<NxInstructionBlock>(stored.get())) {
                    target->AddContinueBlockRef();
                    document->StoreGraphic(*target, NxFlowchartDocument::editStoreOnly);
                }
            }
        }
        // Runs after the target is settled, so a block that has just lost its target ends with its
        // exit unused.
        keepExit();
    }
}

// Needs m_pPasteItemMap to exist already. The mapping fills the map and the entries in one call,
// and the entries are then written in the order they were produced.
void NxFlowchartView::MatchPastedItems(NxItemListsManager& lists, int targetKind, int targetId) {
    std::vector<NxPasteReportEntry> entries;
    MapPastedItems(*m_pPasteItemMap, lists, targetKind, targetId, entries);
    for (const NxPasteReportEntry& entry : entries)
        WritePasteReportLine(FormatPasteReportLine(entry));
}

void NxFlowchartView::WritePasteReportLine(const NxLumenString& text) {
    // The report is null when it could not be opened, and the matching still calls this for each
    // entry.
    if (!m_pPasteReport)
        return;
    m_pPasteReport->AppendString(text);
    m_pPasteReport->AppendNewLine();
}
