#pragma once
// A document template makes and keeps the open documents of one kind and, through the user
// interface's frame factory, the frames that show them. It owns its documents: a document
// that closes leaves the template and is deleted.
//
// Its strings are the newline-separated fields of the kind's resource string, in order: window
// title, document name (the base of new titles), new-file name, filter name, filter extension,
// file-type id and file-type name.

#include "platform/docview/NxCommandTarget.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NxDocument;
class NxFrame;

class NxDocTemplate : public NxCommandTarget {
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    using DocumentFactory = std::function<std::unique_ptr<NxDocument>()>;
    // Makes the frame (with its view) for a document; null when it cannot. The user interface
    // installs it; without one, documents have no frame.
    using FrameFactory = std::function<NxFrame*(NxDocument&)>;

    NxDocTemplate(std::string docStrings, DocumentFactory makeDocument);
    NxDocTemplate(const NxDocTemplate&) = delete;
    NxDocTemplate& operator=(const NxDocTemplate&) = delete;
    ~NxDocTemplate() override;

    void SetFrameFactory(FrameFactory makeFrame) { m_makeFrame = std::move(makeFrame); }
    // A field of the template's strings; empty when there is none.
    std::string GetDocString(DocStringIndex index) const;

    // With a path, a new document read from the file (OnOpenDocument); without one, a new
    // empty document titled by the document name and the next untitled number
    // (OnNewDocument). Then its frame, shown when makeVisible. Null when the document could
    // not be made or read (nothing is left behind).
    virtual NxDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true);
    // Shows a frame for the document for the first time (its views' initial update).
    virtual void InitialUpdateFrame(NxFrame* frame, NxDocument* document, bool makeVisible = true);
    // Closes every document (OnCloseDocument); with endSession the documents are not asked.
    virtual void CloseAllDocuments(bool endSession);
    // Asks every modified document (SaveModified); false as soon as one says no.
    bool SaveAllModified();

    // The open documents, in the order they were opened.
    const std::vector<NxDocument*>& GetDocuments() const { return m_documentList; }
    // Takes the document over (it becomes one of this template's).
    NxDocument* AddDocument(std::unique_ptr<NxDocument> document);
    // Hands the document back to the caller; null when the template does not hold it.
    std::unique_ptr<NxDocument> RemoveDocument(NxDocument* document);

    int GetUntitledCount() const { return m_nUntitledCount; }

protected:
    // The pieces of OpenDocumentFile for templates that open in their own way: a new document
    // kept by the template (null when none can be made), and its frame (null without one).
    NxDocument* CreateNewDocument();
    NxFrame* CreateNewFrame(NxDocument& document) { return m_makeFrame ? m_makeFrame(document) : nullptr; }
    // The title of a new document: the document name and the next untitled number.
    std::string NextUntitledTitle() const;
    void CountUntitled() { ++m_nUntitledCount; }

private:
    std::string m_strDocStrings;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    std::vector<std::unique_ptr<NxDocument>> m_documents;
    std::vector<NxDocument*> m_documentList;
    int m_nUntitledCount = 0;
};
