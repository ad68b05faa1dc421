/*
 * The document behind a watch window: it creates and saves the watch file and edits its list of
 * items. The items are a flat list in tree order, where a row's block is the row and the deeper
 * rows right after it; finding siblings and moving rows rest on that. Window placement, dock place
 * and column widths live in m_file too, and SaveModified copies them from the live window before
 * writing. The strategy's settings list the watch windows: OnNewDocument adds a path and
 * OnCloseDocument may take it out.
 */
#include "ui/watch/NxWatchDoc.h"

#include "application/NxLumenApp.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/NxFileName.h"
#include "platform/archive/NxArchive.h"
#include "platform/docview/NxFrame.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxNativePath.h"
#include "ui/watch/NxWatchFrame.h"
#include "ui/watch/NxWatchListCtrl.h"
#include "ui/watch/NxWatchListModel.h"
#include "ui/watch/NxWatchView.h"

#include <QFileInfo>
#include <QHeaderView>

namespace {

constexpr int kStringCreateTitle = 2900;
constexpr int kStringWatchFilter = 2898;

// The result can be null, so every caller tests it.
CStrategyDoc* Strategy() {
    NxLumenApp* app = NxGetApp();
    return app ? app->GetStrategyDoc() : nullptr;
}

} // namespace

NxWatchDoc::NxWatchDoc() = default;

NxWatchDoc::~NxWatchDoc() = default;

NxWatchView* NxWatchDoc::GetWatchView() const {
    return dynamic_cast<NxWatchView*>(NxDocument::GetFirstView());
}

void NxWatchDoc::SetPathName(const std::string& path) {
    NxDocument::SetPathName(path);
    SetTitle(NxFileName(path).GetFileName(/*withExtension=*/false));
}

// The title is renewed only when storing with a strategy open; otherwise m_file keeps the one it
// has.
void NxWatchDoc::Serialize(NxArchive& ar) {
    if (ar.IsStoring())
        if (CStrategyDoc* strategy = Strategy())
            m_file.m_strStrategyTitle = NxWatchFile::StoredStrategyTitle(strategy->GetTitle());
    m_file.Serialize(ar);
}

// Returns 0 when there is no application, the user cancels, the file exists or the base class
// fails; the strategy's list is changed only after all of these have passed.
int NxWatchDoc::OnNewDocument() {
    FileDialogRequest request;
    request.title = NxStrings::Get(kStringCreateTitle);
    request.filter = NxStrings::Get(kStringWatchFilter);
    request.defaultExtension = "wth";
    request.options = FileDialogRequest::hideReadOnly | FileDialogRequest::pathMustExist;
    CStrategyDoc* strategy = Strategy();
    if (strategy)
        request.initialFolder = strategy->GetStrategyFolder();
    NxLumenApp* app = NxGetApp();
    if (!app)
        return 0;
    const std::string path = app->GetFileDialogService().GetSaveFileName(request);
    if (path.empty())
        return 0;
    // An existing file is refused, not overwritten.
    if (QFileInfo::exists(NxNativePath::FromModelPath(path))) {
        NxMessageBox(kNameInUse, MB_OK);
        return 0;
    }
    if (!NxDocument::OnNewDocument())
        return 0;
    if (strategy)
        strategy->GetSettings().m_lstWatchWindows.push_back(path);
    SetPathName(path);
    return 1;
}

// Returns 1 when closing may go on and 0 when the user wants to stay after a failed save. A
// document not yet marked as modified is first compared with its window, so that a mere move,
// resize, docking or column change is saved as well.
int NxWatchDoc::SaveModified() {
    NxWatchView* view = GetWatchView();
    if (!IsModified() && view) {
        if (NxFrame* frame = view->GetParentFrame()) {
            const NxRect now = frame->GetWindowPlacement().rcNormalPosition;
            const NxRect& kept = m_file.m_WndPlacement.rcNormalPosition;
            if (now.left != kept.left || now.top != kept.top || now.right != kept.right || now.bottom != kept.bottom)
                SetModifiedFlag();
            // Docked again after floating, or on another bar: the rectangle alone does not say.
            if (auto* watchFrame = dynamic_cast<NxWatchFrame*>(frame);
                watchFrame && watchFrame->DockBarChanged(m_file))
                SetModifiedFlag();
        }
        for (size_t column = 0; column < m_file.m_arrColumnWidths.size(); ++column)
            if (view->List().header()->sectionSize(static_cast<int>(column)) != m_file.m_arrColumnWidths[column])
                SetModifiedFlag();
    }
    // Nothing in m_file has been touched up to here, so an unchanged window leaves without writing
    // the file.
    if (!IsModified())
        return 1;
    UpdateDockInfo();
    if (view) {
        if (NxFrame* frame = view->GetParentFrame())
            m_file.m_WndPlacement = frame->GetWindowPlacement();
        // The loop runs over the widths kept in the file, so their number decides how many header
        // sections are read.
        for (size_t column = 0; column < m_file.m_arrColumnWidths.size(); ++column)
            m_file.m_arrColumnWidths[column] =
                static_cast<uint16_t>(view->List().header()->sectionSize(static_cast<int>(column)));
    }
    // The question comes only after a failed save. No returns with the document still marked as
    // modified; Yes goes on as after a save, and the flag is cleared.
    if (!OnSaveDocument(GetPathName()) && AskCloseAnyway() == IDNO)
        return 0;
    SetModifiedFlag(0);
    if (CStrategyDoc* strategy = Strategy())
        strategy->GetSettings().m_RecentWatchWindows.Add(GetPathName());
    return 1;
}

int NxWatchDoc::AskCloseAnyway() {
    return NxMessageBox(kSaveFailed, MB_YESNO | MB_ICONQUESTION);
}

void NxWatchDoc::OnCloseDocument() {
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = Strategy();
    // In any other mode the path stays in the strategy's list.
    if (app && strategy && app->GetMode() == NxAppCore::modeDebug) {
        // A window the user closes is not reopened.
        std::vector<NxLumenString>& open = strategy->GetSettings().m_lstWatchWindows;
        const auto found = std::find(open.begin(), open.end(), NxLumenString(GetPathName()));
        if (found != open.end())
            open.erase(found);
    }
    // Scanning ends before the base class closes the document, while the view can still be
    // reached.
    if (NxWatchView* view = GetWatchView())
        view->StopScanning();
    NxDocument::OnCloseDocument();
}

// Debug mode leaves the window open; a change to any other mode saves and closes it. Saving has to
// come first, because SaveModified reads the placement and column widths from the live window.
int NxWatchDoc::OnModeChange(int newMode) {
    if (newMode == NxAppCore::modeDebug)
        return 1;
    if (NxWatchView* view = GetWatchView())
        view->StopScanning();
    SaveModified();
    OnCloseDocument();
    return 1;
}

// Without a watch frame the stored dock place stays as it was. GetDockPlace gets m_file after the
// flag is set, so whatever it writes there stands.
void NxWatchDoc::UpdateDockInfo() {
    NxWatchView* view = GetWatchView();
    auto* frame = view ? dynamic_cast<NxWatchFrame*>(view->GetParentFrame()) : nullptr;
    if (!frame)
        return;
    m_file.m_bDocked = 1;
    frame->GetDockPlace(m_file);
}

void NxWatchDoc::AddWatchItem(std::unique_ptr<NxWatchItem> item) {
    NxWatchView* view = GetWatchView();
    if (!view || !item)
        return;
    // The move empties item, so the view is given the entry now at the end of the list.
    Items().push_back(std::move(item));
    view->InsertWatchRow(*Items().back(), static_cast<int>(Items().size()) - 1, /*restart=*/true);
    SetModifiedFlag();
}

// Changes the list alone: unlike AddWatchItem it neither tells the view nor marks the document as
// modified, which is left to the caller. Without a view the item is destroyed.
void NxWatchDoc::InsertWatchItem(std::unique_ptr<NxWatchItem> item, int index) {
    if (!GetWatchView() || !item)
        return;
    // With 3 items, an index of 7 becomes 3, which appends, and -2 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(Items().size()));
    Items().insert(static_cast<size_t>(index), std::move(item));
}

// Clears the mark on every item first, so at most one row carries it; a row out of range leaves
// none marked and returns 0.
int NxWatchDoc::SetCurrentRow(int row) {
    for (auto& item : Items())
        item->m_bCurrentRow = 0;
    if (row < 0 || row >= static_cast<int>(Items().size()))
        return 0;
    Items()[static_cast<size_t>(row)]->m_bCurrentRow = 1;
    return 1;
}

// Returns the row after the block. With levels 0, 1, 2, 1, 0, row 0 gives 4 and row 1 gives 3. The
// row must be valid, as it is not tested here.
int NxWatchDoc::BlockEnd(int row) const {
    const NxWatchItems& items = m_file.m_arrWatchItems;
    const int level = items[static_cast<size_t>(row)]->m_nTreeLevel;
    int end = row + 1;
    while (end < static_cast<int>(items.size()) && items[static_cast<size_t>(end)]->m_nTreeLevel > level)
        ++end;
    return end;
}

int NxWatchDoc::NextSibling(int row) const {
    const NxWatchItems& items = m_file.m_arrWatchItems;
    if (row < 0 || row >= static_cast<int>(items.size()))
        return -1;
    // The row after the block is never deeper than this one, so it is either a sibling or belongs
    // further up the tree. With levels 0, 1, 2, 1, 0, row 1 gives 3, while row 3 meets level 0 and
    // gives -1.
    const int end = BlockEnd(row);
    return end < static_cast<int>(items.size()) &&
                   items[static_cast<size_t>(end)]->m_nTreeLevel == items[static_cast<size_t>(row)]->m_nTreeLevel
               ? end
               : -1;
}

int NxWatchDoc::PreviousSibling(int row) const {
    const NxWatchItems& items = m_file.m_arrWatchItems;
    if (row <= 0 || row >= static_cast<int>(items.size()))
        return -1;
    const int level = items[static_cast<size_t>(row)]->m_nTreeLevel;
    // Deeper rows on the way up belong to the sibling's block and are passed over; a shallower one
    // is the parent, so there is no earlier sibling. With levels 0, 1, 2, 1, row 3 passes row 2
    // and gives 1.
    for (int previous = row - 1; previous >= 0; --previous) {
        const int previousLevel = items[static_cast<size_t>(previous)]->m_nTreeLevel;
        if (previousLevel == level)
            return previous;
        if (previousLevel < level)
            return -1;
    }
    return -1;
}

// Swaps two neighbouring blocks; second must be the row where the block of first ends. With first
// 1, second 3 and secondEnd 4, rows 1, 2, 3 come out in the order 3, 1, 2.
void NxWatchDoc::MoveBlocks(int first, int second) {
    NxWatchView* view = GetWatchView();
    if (!view)
        return;
    NxWatchItems& items = Items();
    // Taken before the rotation, which changes the levels found at these rows.
    const int secondEnd = BlockEnd(second);
    NxWatchItem* moved = nullptr;
    view->StopScanning();
    // The second block goes before the first.
    std::rotate(items.begin() + first, items.begin() + second, items.begin() + secondEnd);
    (void)moved;
    // Scanning was stopped while rows changed places; its state is reset before the views hear of
    // the new order.
    view->ResetScan();
    SetModifiedFlag();
    UpdateAllViews(nullptr, NxWatchUpdateHint(first, secondEnd));
}

void NxWatchDoc::MoveRowDown(int row) {
    const int next = NextSibling(row);
    NxWatchView* view = GetWatchView();
    if (next < 0 || !view)
        return;
    // The list holds pointers, so the item stays at its address while its row changes, and RowOf
    // can find it afterwards.
    NxWatchItem* moving = Items()[static_cast<size_t>(row)].get();
    MoveBlocks(row, next);
    view->SelectRow(view->Model().RowOf(moving));
}

void NxWatchDoc::MoveRowUp(int row) {
    const int previous = PreviousSibling(row);
    NxWatchView* view = GetWatchView();
    if (previous < 0 || !view)
        return;
    NxWatchItem* moving = Items()[static_cast<size_t>(row)].get();
    // Moving up is the same swap seen from the other side: this row's block goes before its
    // previous sibling's.
    MoveBlocks(previous, row);
    view->SelectRow(view->Model().RowOf(moving));
}
