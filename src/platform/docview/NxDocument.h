#pragma once
// A document: the data of one file (a strategy, a chart, a subroutine, a report) with its
// title, its path, its modified flag and the views that show it. A document template makes
// and keeps documents of one kind (NxDocTemplate).
//
// The life of a document: made by its template; OnNewDocument (a new, empty one) or
// OnOpenDocument (read from a file through Serialize); views added by the user interface;
// OnSaveDocument writes it through Serialize; SaveModified asks before it is closed;
// OnCloseDocument empties it, destroys its frames and, when a template keeps it, deletes it.

#include "platform/docview/NxCommandTarget.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

class NxArchive;
class NxDocTemplate;
class NxFrame;
class NxRegion;
class NxView;

class NxDocument : public NxCommandTarget {
public:
    // The answers of the save question, with the message-box numbers.
    static constexpr int answerYes = 6;
    static constexpr int answerNo = 7;
    static constexpr int answerCancel = 2;

    NxDocument();
    NxDocument(const NxDocument&) = delete;
    NxDocument& operator=(const NxDocument&) = delete;
    ~NxDocument() override;

    const std::string& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const std::string& title);
    // The file of the document as model text (code-page bytes, either separator); empty while it
    // has none. Opening and saving convert it to the native path.
    const std::string& GetPathName() const { return m_strDocPathName; }
    // Sets the path and takes the file's name (with its extension) as the title.
    virtual void SetPathName(const std::string& path);

    virtual int IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(int modified = 1) { m_bModified = modified ? 1 : 0; }

    // Empties the document for a new one; 1 when it can be used.
    virtual int OnNewDocument();
    // Empties the document and reads the file through Serialize (the archive carries this
    // document); 0 when the file cannot be read or its data are bad (the document is then
    // emptied again).
    virtual int OnOpenDocument(const std::string& path);
    // Writes the document through Serialize into the file, replacing it only when complete;
    // 0 on failure. Clears the modified flag on success.
    virtual int OnSaveDocument(const std::string& path);
    // The number of bytes the last successful OnSaveDocument wrote: what a read-back of the
    // file must find.
    int64_t GetSavedSize() const { return m_nSavedSize; }
    // Destroys the frames, empties the document and, when its template keeps it, deletes it:
    // nothing may touch the document afterwards.
    virtual void OnCloseDocument();
    // Frees what the document holds; the default holds nothing.
    virtual void DeleteContents() {}
    // Asked before the document closes: 1 when it may close (saved or not modified, or the
    // user chose not to save), 0 to keep it open.
    virtual int SaveModified();
    // Asked before a frame of the document closes.
    virtual int CanCloseFrame(NxFrame*) { return SaveModified(); }
    // The document's data in the archive; the default has none.
    virtual void Serialize(NxArchive& ar);

    // ---- Views ----

    void AddView(NxView* view);
    void RemoveView(NxView* view);
    const std::vector<NxView*>& GetViews() const { return m_views; }
    NxView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    // Every view but the sender repaints: the region (logical units) says what changed, null
    // means everything.
    void UpdateAllViews(NxView* sender, int64_t hint = 0, const NxRegion* region = nullptr);

    NxDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

protected:
    // The question of SaveModified; the default answers No (nothing is asked).
    virtual int AskSaveChanges() { return answerNo; }
    // A read or write of the file failed (the exception says why); the default reports nothing.
    virtual void ReportSaveLoadException(const std::string& /*path*/, const std::exception& /*error*/,
                                         bool /*saving*/) {}
    // Commands the document does not handle go to its template.
    NxCommandTarget* GetNextCommandTarget() const override;

private:
    friend class NxDocTemplate;

    std::string m_strTitle;
    std::string m_strDocPathName;
    int32_t m_bModified = 0;
    int64_t m_nSavedSize = 0;
    std::vector<NxView*> m_views; // not owned
    NxDocTemplate* m_pDocTemplate = nullptr;
};
