/*
 * Implements the document's life from new or opened to closed, and its two-way link with its
 * views. A view's m_pDocument and the document's m_views must agree, so AddView, RemoveView and
 * both destructors update them together, whichever side dies first. Loading and saving both go
 * through the virtual Serialize, and archive exceptions become a report and a 0 result.
 */
#include "platform/docview/NxDocument.h"

#include "platform/archive/NxArchive.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/text/NxNativePath.h"

#include <QString>

#include <algorithm>

NxView::~NxView() {
    // RemoveView only compares and resets the pointer, so it can be called from the view's
    // destructor.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

NxCommandTarget* NxView::GetNextCommandTarget() const {
    return m_pDocument;
}

NxDocument::NxDocument() = default;

NxDocument::~NxDocument() {
    // Views that outlive their document forget it.
    for (NxView* view : m_views)
        view->m_pDocument = nullptr;
}

void NxDocument::SetTitle(const std::string& title) {
    m_strTitle = title;
    std::vector<NxFrame*> frames;
    // Several views can share one frame; each frame is collected once and so is told of the title
    // once.
    for (NxView* view : m_views)
        if (NxFrame* frame = view->GetParentFrame();
            frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    for (NxFrame* frame : frames)
        frame->OnUpdateFrameTitle();
}

void NxDocument::SetPathName(const std::string& path) {
    m_strDocPathName = path;
    // Either separator counts, whichever comes last: "a/b\c.x" gives the title "c.x". A path
    // without one becomes the title whole.
    const size_t slash = path.find_last_of("/\\");
    SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
}

int NxDocument::OnNewDocument() {
    DeleteContents();
    m_strDocPathName.clear();
    SetModifiedFlag(0);
    return 1;
}

int NxDocument::OnOpenDocument(const std::string& path) {
    DeleteContents();
    try {
        NxArchive ar = NxArchive::FromFile(NxNativePath::FromModelPath(path));
        ar.SetDocument(dynamic_cast<NxArchiveDocument*>(this));
        Serialize(ar);
    } catch (const NxArchiveException& error) {
        // Only archive exceptions are handled here; others pass to the caller. A failed read may
        // have filled part of the document, hence the second emptying.
        ReportSaveLoadException(path, error, false);
        DeleteContents();
        return 0;
    }
    // Cleared after Serialize, so that changes flagged while loading don't leave a freshly opened
    // document marked as modified.
    SetModifiedFlag(0);
    return 1;
}

int NxDocument::OnSaveDocument(const std::string& path) {
    try {
        NxArchive ar;
        ar.SetDocument(dynamic_cast<NxArchiveDocument*>(this));
        Serialize(ar);
        // Serialize has finished filling the archive's buffer before the file is touched, so an
        // exception thrown by it leaves the old file as it was. The document's own path and title
        // don't change here.
        ar.SaveToFile(NxNativePath::FromModelPath(path));
        m_nSavedSize = static_cast<int64_t>(ar.GetBuffer().size());
    } catch (const NxArchiveException& error) {
        ReportSaveLoadException(path, error, true);
        return 0;
    }
    SetModifiedFlag(0);
    return 1;
}

void NxDocument::OnCloseDocument() {
    // Destroying a frame destroys its views, which leave the document.
    std::vector<NxFrame*> frames;
    for (NxView* view : m_views)
        if (NxFrame* frame = view->GetParentFrame();
            frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    for (NxFrame* frame : frames)
        frame->DestroyFrame();
    DeleteContents();
    if (m_pDocTemplate) {
        // The template's ownership ends here: the document is deleted when this returns.
        std::unique_ptr<NxDocument> self = m_pDocTemplate->RemoveDocument(this);
    }
}

int NxDocument::SaveModified() {
    if (!IsModified())
        return 1;
    switch (AskSaveChanges()) {
    case answerCancel:
        return 0;
    case answerYes:
        // A failed save answers 0 as well, which keeps the document open with its changes.
        return OnSaveDocument(m_strDocPathName) ? 1 : 0;
    // Any answer other than Cancel or Yes counts as No and lets the document close unsaved.
    default:
        return 1;
    }
}

void NxDocument::Serialize(NxArchive&) {}

void NxDocument::AddView(NxView* view) {
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    // A view belongs to one document at a time. Leaving the old one resets m_pDocument, so this
    // must come before the new link is set.
    if (view->m_pDocument)
        view->m_pDocument->RemoveView(view);
    m_views.push_back(view);
    view->m_pDocument = this;
}

void NxDocument::RemoveView(NxView* view) {
    auto it = std::find(m_views.begin(), m_views.end(), view);
    // A view that isn't in this document is left alone, including its link to another document.
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->m_pDocument = nullptr;
}

void NxDocument::UpdateAllViews(NxView* sender, int64_t hint, const NxRegion* region) {
    // A copy: a view may leave the document while it repaints.
    const std::vector<NxView*> views = m_views;
    for (NxView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, region);
}

NxCommandTarget* NxDocument::GetNextCommandTarget() const {
    return m_pDocTemplate;
}
