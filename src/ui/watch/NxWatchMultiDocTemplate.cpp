/*
 * Opens watch documents, gives them dock frames in the main window, and tracks which document is
 * in use and which views are open. Opening loads the document, makes and shows its frame, then
 * refreshes the view list; later focus changes move the active document. The view list sits behind
 * a mutex and is refilled on the user-interface thread, so another thread can copy it without
 * walking the documents.
 */
#include "ui/watch/NxWatchMultiDocTemplate.h"

#include "ui/watch/NxWatchDoc.h"
#include "ui/watch/NxWatchFrame.h"
#include "ui/watch/NxWatchView.h"

#include <QApplication>
#include <QMainWindow>
#include <QThread>

NxWatchMultiDocTemplate::NxWatchMultiDocTemplate(MainWindowSource mainWindow)
    : NxWatchTemplateSeam(kDocStrings, [] { return std::make_unique<NxWatchDoc>(); }),
      m_mainWindow(std::move(mainWindow)) {
    // The main window is asked for when a frame is made, not here. A null window or a document of
    // another type gives no frame.
    SetFrameFactory([this](NxDocument& document) -> NxFrame* {
        QMainWindow* main = m_mainWindow ? m_mainWindow() : nullptr;
        auto* watch = dynamic_cast<NxWatchDoc*>(&document);
        return main && watch ? new NxWatchFrame(*main, *watch) : nullptr;
    });
    // The window the user works in is the active one.
    m_focusConnection = QObject::connect(qApp, &QApplication::focusChanged, qApp, [this](QWidget*, QWidget* now) {
        // Focus may sit on a widget inside the view, so the parents are climbed until a watch view
        // turns up. Focus that goes elsewhere or to nothing leaves the active document as it was.
        for (QWidget* widget = now; widget; widget = widget->parentWidget())
            if (auto* view = dynamic_cast<NxWatchView*>(widget)) {
                m_pActive = &view->GetWatchDocument();
                return;
            }
    });
}

NxWatchMultiDocTemplate::~NxWatchMultiDocTemplate() {
    // The handler captures this, so it must be cut before the members are destroyed.
    QObject::disconnect(m_focusConnection);
    // Frames that outlive their documents let go of them first.
    for (NxDocument* document : GetDocuments())
        if (auto* watch = dynamic_cast<NxWatchDoc*>(document))
            if (NxWatchView* view = watch->GetWatchView())
                view->Detach();
}

NxDocument* NxWatchMultiDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible) {
    NxDocument* made = CreateNewDocument();
    auto* document = dynamic_cast<NxWatchDoc*>(made);
    if (!document)
        return nullptr;
    const bool opened = path.empty() ? document->OnNewDocument() != 0 : document->OnOpenDocument(path) != 0;
    if (!opened) {
        RemoveDocument(document);
        return nullptr;
    }
    if (!path.empty())
        document->SetPathName(path);
    // Without a frame the document still counts as opened and is returned.
    if (NxFrame* frame = CreateNewFrame(*document)) {
        if (auto* watch = dynamic_cast<NxWatchFrame*>(frame))
            watch->RestoreDockPlace(document->File());
        InitialUpdateFrame(frame, document, makeVisible);
    }
    m_pActive = document;
    RefreshViewWindows();
    return document;
}

void NxWatchMultiDocTemplate::OnModeChange(int newMode) {
    const std::vector<NxDocument*> documents = GetDocuments();
    for (NxDocument* document : documents)
        if (auto* watch = dynamic_cast<NxWatchDoc*>(document))
            watch->OnModeChange(newMode);
    RefreshViewWindows();
}

NxDocument* NxWatchMultiDocTemplate::GetActiveWatchDocument() const {
    // The stored pointer is compared with the open documents, not followed, so one left from a
    // closed document answers null.
    for (NxDocument* document : GetDocuments())
        if (document == m_pActive)
            return document;
    return nullptr;
}

std::vector<QObject*> NxWatchMultiDocTemplate::GetOpenViewWindows() const {
    std::lock_guard lock(m_windowsMutex);
    return m_viewWindows;
}

void NxWatchMultiDocTemplate::RefreshViewWindows() {
    if (QThread::currentThread() != qApp->thread())
        return;
    std::vector<QObject*> windows;
    for (NxDocument* document : GetDocuments())
        if (auto* watch = dynamic_cast<NxWatchDoc*>(document))
            if (NxWatchView* view = watch->GetWatchView())
                windows.push_back(view);
    // The new list is complete before the lock is taken, so a reader waits for no more than the
    // move.
    std::lock_guard lock(m_windowsMutex);
    m_viewWindows = std::move(windows);
}
