#pragma once
// The watch windows' document template: watch documents (NxWatchDoc) shown in dock windows of
// the main window (NxWatchFrame). A new window takes the name the user chose as its title; a
// window reopened from a file that was docked comes back docked at the bottom. It also keeps
// the list of open watch views that the debugger thread asks for.

#include "application/NxWatchTemplateSeam.h"

#include <QMetaObject>

#include <functional>
#include <mutex>
#include <vector>

class NxWatchDoc;
class QMainWindow;
class QObject;

class NxWatchMultiDocTemplate : public NxWatchTemplateSeam {
public:
    // Document string 397.
    static constexpr const char* kDocStrings =
        "\nWatch Window\nLumWatch\nWatch Window Files (*.wth)\n.WTH\nZEL_Control.WatchWindow\nZel Control WatchWindow";

    // The frames go into the main window the function answers (null: no frame, no view).
    using MainWindowSource = std::function<QMainWindow*()>;
    explicit NxWatchMultiDocTemplate(MainWindowSource mainWindow);
    ~NxWatchMultiDocTemplate() override;

    NxDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true) override;
    void OnModeChange(int newMode) override;
    NxDocument* GetActiveWatchDocument() const override;
    void SetActiveWatchDocument(NxWatchDoc* document) { m_pActive = document; }

    // The windows of the open watch views: a copy, safe on any thread.
    std::vector<QObject*> GetOpenViewWindows() const;

    // Takes the list of view windows again from the open documents (user-interface thread).
    void RefreshViewWindows();

private:
    MainWindowSource m_mainWindow;
    NxWatchDoc* m_pActive = nullptr;
    mutable std::mutex m_windowsMutex;
    std::vector<QObject*> m_viewWindows;
    QMetaObject::Connection m_focusConnection;
};
