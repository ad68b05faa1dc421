/*
 * Carries what chart and subroutine documents have in common, from opening to closing, and tells
 * them apart by GetScopeKind and the id. The graphics are stored in the database under that scope;
 * the selection holds working copies, which ClearSelection writes back. Opening also runs through
 * OnNewDocument, so the grid, selection and update region are set up in one place. Repaint areas
 * gather through AddToUpdateRegion until FlushUpdateRegion hands them to the views. Code that
 * changes a graphic read from the database must store it again, as RetypeItemReferences does.
 */
#include "charts/NxFlowchartDocument.h"

#include "charts/NxFlowchartViewSeam.h"

#include "charts/NxConnection.h"
#include "charts/NxInstructionBlock.h"
#include "charts/NxOpenToCompileScope.h"
#include "charts/NxScriptBlock.h"
#include "core/NxAppCore.h"
#include "core/NxRichTextDocument.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "items/NxDeletedItemList.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

#include <QString>

#include <vector>

namespace {

constexpr int kInvalidReportTitleText = 2705;  // "Blocks Contain Invalid Instruction References"
constexpr int kInvalidReportSuffixText = 2706; // " - Invalid Instruction References"
constexpr int kSaveChangesText = 2707;         // "Do you want to save changes to %s?"

// The feature bits of the redundancy option: 0x10000 means something only together with 0x40.
constexpr int kRedundancyBit = 0x40;
constexpr int kRedundancyExtraBit = 0x10000;

bool EndsWith(const std::string& text, std::string_view suffix) {
    // The length is tested first, because a suffix longer than the text would make the unsigned
    // subtraction wrap around.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

NxFlowchartDocument::NxFlowchartDocument(int id)
    : m_Id(id), m_UsedSubroutines(std::make_unique<NxLumenObjectList<NxLumenObject>>(1)),
      m_UsedActionFiles(std::make_unique<NxLumenObjectList<NxLumenObject>>(1)),
      m_UsedConditionFiles(std::make_unique<NxLumenObjectList<NxLumenObject>>(1)) {
    m_Placement.rcNormalPosition.right = -1; // no placement known yet
}

NxFlowchartDocument::~NxFlowchartDocument() = default;

// ---- The document's life ----

void NxFlowchartDocument::SetPathName(const std::string& path) {
    m_strPathName = path;
    NxDocument::SetPathName(path);
}

void NxFlowchartDocument::SetTitle(const std::string& title) {
    // Both extensions have four characters, so "Pump.cht" is shown as "Pump".
    if (EndsWith(title, ".cht") || EndsWith(title, ".isb"))
        NxDocument::SetTitle(title.substr(0, title.size() - 4));
    else
        NxDocument::SetTitle(title);
}

void NxFlowchartDocument::SetModifiedFlag(int modified) {
    NxLumenString title = GetTitle();
    title.Trim();
    if (!title.empty()) {
        // The title shows the state by a star: "Pump" becomes "Pump*", and a second call adds no
        // other. Clearing turns every star into a space, also one inside the name, and then trims
        // the ends. An empty title is left alone.
        if (modified) {
            if (title.back() != '*')
                title += "*";
        } else {
            title.ReplaceChar('*', ' ');
            title.Trim();
        }
        SetTitle(title);
    }
    NxDocument::SetModifiedFlag(modified);
}

NxLumenString NxFlowchartDocument::PlainTitle() const {
    NxLumenString title = GetTitle();
    title.ReplaceChar('*', ' ');
    title.Trim();
    return title;
}

void NxFlowchartDocument::DeleteContents() {
    m_pSelection.reset();
    m_pUpdateRegion.reset();
}

int NxFlowchartDocument::OnNewDocument() {
    if (!NxDocument::OnNewDocument())
        return 0;
    // The window made for this document has already handed over its bar (the framework makes
    // the frame before the document's own set-up): keep it, or the bar never learns the mode.
    if (m_bNewDocument) {
        // OnOpenDocument clears the flag before it comes here, so an opened document keeps the id
        // counter and defaults it already has.
        m_NextGraphicId = 0;
        NxAppDatabase* app = NxGetAppDatabase();
        const NxStrategyDocumentSeam* strategy = app ? app->GetStrategyDoc() : nullptr;
        // The strategy's defaults come before the application's, which serve only when no strategy
        // is open.
        if (strategy)
            m_Defaults = strategy->GetDefaults();
        else if (app)
            m_Defaults = app->GetDefaults();
    }
    m_Grid.SetColor(m_Defaults.m_crefGrid);
    m_Grid.SetVisible(m_Defaults.m_bDisplayGrid);
    // Set after the copy above, which would otherwise bring along the kind of the defaults it came
    // from.
    m_Defaults.m_DefaultsKind = GetScopeKind() == 2 ? NxLumenDefaults::subroutine : NxLumenDefaults::chart;
    // DeleteContents leaves both pointers null, so they are made anew here.
    m_pSelection = std::make_unique<NxLumenGraphicList<NxLumenGraphic>>();
    m_pUpdateRegion = std::make_unique<NxRegion>();
    return 1;
}

int NxFlowchartDocument::OnOpenDocument(const std::string& path) {
    // Must precede the OnNewDocument call below, which would otherwise restart the ids and replace
    // the defaults.
    m_bNewDocument = 0;
    NxAppDatabase* app = NxGetAppDatabase();
    if (app && !app->IsBatchMode()) {
        // The report is prepared before the base class reads the document, so that it is ready
        // during loading. In batch mode none is opened.
        m_pInvalidRefReport = app->OpenReportDocument();
        if (m_pInvalidRefReport) {
            const NxLumenString name = NxFileName(path).GetFileName(false);
            const bool chart = GetScopeKind() != 2;
            NxLumenString strategyTitle;
            if (const NxStrategyDocumentSeam* strategy = app->GetStrategyDoc()) {
                strategyTitle = strategy->GetTitle();
                strategyTitle.ReplaceChar('*', ' ');
                strategyTitle.Trim();
            }
            m_pInvalidRefReport->SetPrintMargins(100, 100, 100, 100);
            // A chart fills the strategy and chart places and leaves the last one null; a
            // subroutine fills only the last one.
            m_pInvalidRefReport->WriteReportHeader(
                NxStrings::Get(kInvalidReportTitleText).c_str(), chart ? strategyTitle.c_str() : nullptr,
                chart ? name.c_str() : nullptr, chart ? nullptr : name.c_str());
            m_pInvalidRefReport->AppendNewLines(2);
            m_pInvalidRefReport->SetTitle(name + NxStrings::Get(kInvalidReportSuffixText));
        }
    }
    // The base class opens the document first and the common set-up follows; if either fails, the
    // two passes below do not run.
    if (!NxDocument::OnOpenDocument(path) || !OnNewDocument())
        return 0;
    const NxLumenString name = NxFileName(path).GetFileName(false);
    GiveSizelessBlocksTheirSize(name);
    // Blocks get their size in every open, but the connection lines are skipped while a document
    // is opened only to be compiled.
    if (!NxOpenToCompileScope::IsActive())
        GiveConnectionsWithoutVerticesTheirLine(name);
    return 1;
}

int NxFlowchartDocument::OnSaveDocument(const NxFileName& path) {
    // Open text edits end before the write, so that text still being typed can reach the file.
    EndTextEdits();
    return NxDocument::OnSaveDocument(path);
}

int NxFlowchartDocument::OnSaveDocument(const std::string& path) {
    // Goes through the other overload so that this way of saving ends the text edits as well.
    return OnSaveDocument(NxFileName(path));
}

void NxFlowchartDocument::OnCloseDocument() {
    // Runs before the base class closes the document, because it still needs this document's scope
    // kind and id.
    if (NxAppDatabase* app = NxGetAppDatabase())
        app->GetDataDude().RemoveScope(GetScopeKind(), m_Id);
    NxDocument::OnCloseDocument();
}

void NxFlowchartDocument::EndTextEdits() {
    for (NxView* view : GetViews())
        if (auto* flowchartView = dynamic_cast<NxFlowchartViewSeam*>(view))
            flowchartView->EndTextEdit();
}

int NxFlowchartDocument::SaveModified() {
    // Comes before the modified test, so that a change made by ending an edit is asked about too.
    EndTextEdits();
    if (!IsModified())
        return 1;
    const int answer = NxMessageBox(NxFormat(NxStrings::Get(kSaveChangesText).c_str(), PlainTitle().c_str()),
                                    MB_YESNOCANCEL);
    if (answer == IDCANCEL)
        return 0;
    // A failed save answers 0 like a cancel, which keeps the document open instead of losing the
    // changes.
    if (answer == IDYES)
        return OnSaveDocument(GetPathName()) ? 1 : 0;
    SetModifiedFlag(0);
    NxAppDatabase* app = NxGetAppDatabase();
    if (GetScopeKind() == 1 && app) {
        // The chart's pending item changes are dropped with its changes.
        NxStrategyDocumentSeam* strategy = app->GetStrategyDoc();
        if (strategy)
            strategy->RestoreChartDeletedItems(m_Id);
        app->GetDataDude().RemoveDocumentReferences(m_Id);
        if (NxDeletedItemsDocumentSeam* deleted = NxGetDeletedItemsDocument())
            deleted->GetDeletedItems().RemoveDocumentReferencesOfAll(m_Id);
        if (strategy)
            strategy->RemoveChangedChart(m_Id);
    }
    return 1;
}

void NxFlowchartDocument::SetNeedsCompile(int) {}

// ---- Working copies ----

void NxFlowchartDocument::ClearSelection() {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!m_pSelection || !app)
        return;
    NxDataDude& db = app->GetDataDude();
    // The loop ends only because every pass takes the head off the list, whichever branch below
    // does it.
    while (NxLumenGraphic* copy = m_pSelection->GetHead()) {
        // Deselecting a working copy unlinks it from the list; it is then ours to delete.
        copy->Select(0, this);
        std::unique_ptr<NxLumenGraphic> owned;
        // If deselecting left the copy in the list, RemoveById takes it out and hands it over;
        // otherwise the bare pointer is adopted. Either way it has one owner and is deleted once,
        // at the end of the pass.
        if (m_pSelection->GetHead() == copy)
            owned = m_pSelection->RemoveById(copy->GetId());
        else
            owned.reset(copy);
        // The working copy goes back to the database before it is deleted, or the edits made on it
        // would be lost.
        db.UpdateGraphic(*owned, GetScopeKind(), m_Id);
    }
}

// ---- Repaints ----

void NxFlowchartDocument::AddToUpdateRegion(const NxLumenBaseGraphic& graphic) {
    // FlushUpdateRegion and DeleteContents both leave the region null, so the first addition after
    // them creates it.
    if (!m_pUpdateRegion)
        m_pUpdateRegion = std::make_unique<NxRegion>();
    // A connection reports its area segment by segment; the rectangle around a long diagonal or
    // bent line would repaint far more.
    if (const auto* connection = dynamic_cast<const NxConnection*>(&graphic)) {
        NxRegion area;
        connection->GetUpdateRegion(area);
        m_pUpdateRegion->Union(area);
        return;
    }
    NxRect area = graphic.GetExtent();
    // The margin is 16 units on each side, so an extent of 100 x 50 adds an area of 132 x 82.
    area.InflateRect(16, 16);
    m_pUpdateRegion->Union(area);
}

void NxFlowchartDocument::FlushUpdateRegion() {
    // The views get a bare pointer, so the region is released only after the call. It may be null
    // when nothing was gathered.
    UpdateAllViews(nullptr, 0, m_pUpdateRegion.get());
    m_pUpdateRegion.reset();
}

// ---- Ids ----

int NxFlowchartDocument::AllocateGraphicId() {
    NxAppDatabase* app = NxGetAppDatabase();
    NxDataDude::GraphicCopy holder;
    // Ids already in use are skipped: with the counter at 3 and graphics 3 and 4 present, the
    // answer is 5 and the next search starts at 6. Without a database the counter is used
    // unchecked.
    while (app && app->GetDataDude().FindGraphicById(holder, m_NextGraphicId, GetScopeKind(), m_Id))
        ++m_NextGraphicId;
    return m_NextGraphicId++;
}

// ---- Frames and views ----

NxFrame* NxFlowchartDocument::GetFrame() const {
    NxView* view = GetFirstView();
    return view ? view->GetParentFrame() : nullptr;
}

void NxFlowchartDocument::ShowFrame(int restore) {
    NxFrame* frame = GetFrame();
    if (!frame)
        return;
    // A frame not yet visible gets its initial update first, so that it is ready when it is
    // activated below.
    if (!frame->IsWindowVisible() && GetDocTemplate())
        GetDocTemplate()->InitialUpdateFrame(frame, this, true);
    if (restore && frame->IsIconic())
        frame->ShowWindow(NxFrame::SW_RESTORE);
    frame->ActivateFrame();
    frame->BringToTop();
}

void NxFlowchartDocument::SaveViewState() {
    NxView* view = GetFirstView();
    NxFrame* frame = view ? view->GetParentFrame() : nullptr;
    // Without a frame the placement, zoom and scroll position saved earlier stay as they are.
    if (!frame)
        return;
    m_Placement = frame->GetWindowPlacement();
    m_nZoom = view->GetZoomPercent();
    m_ptScrollOrigin = view->GetScrollOrigin();
}

// ---- Whole flowchart ----

int NxFlowchartDocument::GetDisplayFilterNeeded() {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    NxDataDude& db = app->GetDataDude();
    const int kind = GetScopeKind();
    int bits = 0;
    // The blocks are read where they are stored (a chart's graphics are many and need no copy).
    // A script block's scanner calls out, so script blocks are copied and scanned after the
    // lock is let go.
    std::vector<NxDataDude::GraphicCopy> scripts;
    {
        auto lock = db.Lock();
        if (const NxDataDude::GraphicList* graphics = db.GetScopeGraphics(kind, m_Id)) {
            for (size_t i = 0; i < graphics->GetCount(); ++i) {
                // The model's run-time class answers without the compiler's cast: a paste asks
                // this of the whole chart.
                const auto* block = NxDynamicDowncast<NxInstructionBlock>(graphics->GetAt(i));
                if (!block)
                    continue;
                if (NxDynamicDowncast<NxScriptBlock>(block))
                    scripts.push_back(block->Clone());
                else
                    bits |= block->GetRequiredFeatures(kind, m_Id);
            }
        }
    }
    for (const NxDataDude::GraphicCopy& script : scripts)
        bits |= static_cast<const NxInstructionBlock&>(*script).GetRequiredFeatures(kind, m_Id);
    // Tested on the bits of all blocks together, since the two may come from different blocks.
    // 0x10000 alone becomes 0, while 0x10040 stays whole.
    if ((bits & kRedundancyExtraBit) && !(bits & kRedundancyBit))
        bits &= ~kRedundancyExtraBit;
    return bits;
}

int NxFlowchartDocument::RetypeItemReferences(const NxLumenItem& item, NxTypeMask newMask) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    NxDataDude& db = app->GetDataDude();
    int changed = 0;
    NxDataDude::GraphicCopy graphic;
    // The walk works on copies, one graphic at a time, and ends when no further one is handed out.
    db.GetFirstGraphic(graphic, GetScopeKind(), m_Id);
    while (graphic) {
        if (auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get()))
            changed |= block->RetypeItemReferences(item, newMask);
        // Every graphic is written back, changed or not; without this a new type mask would stay
        // in the copy.
        db.UpdateGraphic(*graphic, GetScopeKind(), m_Id);
        // The id is taken first because the next call replaces the copy, and it marks the place
        // from which the walk goes on.
        const int id = graphic->GetId();
        db.GetGraphicAfter(graphic, id, GetScopeKind(), m_Id);
    }
    return changed;
}

void NxFlowchartDocument::CenterFirstViewOnFirstBlock() {
    // The cast of a null view gives null, so a document without views needs no test of its own.
    if (auto* view = dynamic_cast<NxFlowchartViewSeam*>(GetFirstView()))
        view->CenterOnFirstBlock();
}
