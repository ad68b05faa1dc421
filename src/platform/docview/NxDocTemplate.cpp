/*
 * Creates documents through a factory, keeps them, and takes them through opening, saving and
 * closing. Ownership lies in m_documents, while m_documentList repeats the same documents as plain
 * pointers for callers to walk; AddDocument and RemoveDocument change both together and set or
 * clear the document's link back to its template. Opening runs in a fixed order: document, frame,
 * contents, title, then the first view update.
 */
#include "platform/docview/NxDocTemplate.h"

#include "platform/docview/NxDocument.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"

#include <algorithm>

NxDocTemplate::NxDocTemplate(std::string docStrings, DocumentFactory makeDocument)
    : m_strDocStrings(std::move(docStrings)), m_makeDocument(std::move(makeDocument)) {}

NxDocTemplate::~NxDocTemplate() {
    // The owned documents are destroyed after this body, when the members go, so each must lose
    // its link to the template first.
    for (NxDocument* document : m_documentList)
        document->m_pDocTemplate = nullptr;
}

// With "A\nB\nC", index 1 skips past the first newline to position 2 and gives "B"; index 3 finds
// no further newline and gives an empty string.
std::string NxDocTemplate::GetDocString(DocStringIndex index) const {
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = m_strDocStrings.find('\n', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    const size_t end = m_strDocStrings.find('\n', start);
    return m_strDocStrings.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

NxDocument* NxDocTemplate::AddDocument(std::unique_ptr<NxDocument> document) {
    if (!document)
        return nullptr;
    NxDocument* added = document.get();
    added->m_pDocTemplate = this;
    m_documents.push_back(std::move(document));
    m_documentList.push_back(added);
    return added;
}

std::unique_ptr<NxDocument> NxDocTemplate::RemoveDocument(NxDocument* document) {
    auto it =
        std::find_if(m_documents.begin(), m_documents.end(),
                     [document](const std::unique_ptr<NxDocument>& held) { return held.get() == document; });
    if (it == m_documents.end())
        return nullptr;
    std::unique_ptr<NxDocument> removed = std::move(*it);
    m_documents.erase(it);
    // The document is still alive here, held by removed; the caller decides its fate, and dropping
    // the result deletes it.
    std::erase(m_documentList, document);
    removed->m_pDocTemplate = nullptr;
    return removed;
}

NxDocument* NxDocTemplate::CreateNewDocument() {
    std::unique_ptr<NxDocument> made = m_makeDocument ? m_makeDocument() : nullptr;
    return made ? AddDocument(std::move(made)) : nullptr;
}

std::string NxDocTemplate::NextUntitledTitle() const {
    std::string name = GetDocString(docName);
    if (name.empty())
        name = "Untitled";
    return name + std::to_string(m_nUntitledCount + 1);
}

NxDocument* NxDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible) {
    std::unique_ptr<NxDocument> made = m_makeDocument ? m_makeDocument() : nullptr;
    if (!made)
        return nullptr;
    NxDocument* document = AddDocument(std::move(made));
    // The frame is made before the contents are read, so its views already exist while the
    // document loads.
    NxFrame* frame = m_makeFrame ? m_makeFrame(*document) : nullptr;
    const bool opened = path.empty() ? document->OnNewDocument() != 0 : document->OnOpenDocument(path) != 0;
    if (!opened) {
        if (frame)
            frame->DestroyFrame();
        // The returned owner is dropped, which deletes the document. The frame goes first, so that
        // its views can still leave a living document.
        RemoveDocument(document);
        return nullptr;
    }
    if (path.empty()) {
        document->SetTitle(NextUntitledTitle());
        // Counted only after success, so a failed attempt uses up no number: with a count of 2 the
        // title ends in 3, and the count then becomes 3.
        ++m_nUntitledCount;
    } else {
        document->SetPathName(path);
    }
    if (frame)
        InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

void NxDocTemplate::InitialUpdateFrame(NxFrame* frame, NxDocument* document, bool makeVisible) {
    if (!frame || !document)
        return;
    for (NxView* view : document->GetViews())
        if (view->GetParentFrame() == frame)
            view->OnInitialUpdate();
    if (makeVisible) {
        frame->ShowWindow(NxFrame::SW_SHOWNORMAL);
        frame->ActivateFrame();
    }
}

void NxDocTemplate::CloseAllDocuments(bool) {
    // A copy: each document leaves the template as it closes.
    const std::vector<NxDocument*> documents = m_documentList;
    for (NxDocument* document : documents)
        document->OnCloseDocument();
}

bool NxDocTemplate::SaveAllModified() {
    // Stops at the first refusal, but documents saved before it stay saved, and none is closed
    // here.
    const std::vector<NxDocument*> documents = m_documentList;
    for (NxDocument* document : documents)
        if (!document->SaveModified())
            return false;
    return true;
}
