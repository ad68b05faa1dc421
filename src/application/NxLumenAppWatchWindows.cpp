// The Watch menu: new, opened, recent and closed watch windows. The windows themselves are the
// user interface's (NxWatchTemplateSeam); the application keeps the strategy's lists of them.

#include "application/NxLumenApp.h"

#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/NxFileName.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"

#include <QFileInfo>

namespace {

// Opens, brings forward and closes watch windows through m_pWatchTemplate, and records them in two
// lists in the strategy's settings: the recent files and the windows to reopen. Files chosen in
// the dialog and files given by path both pass through OpenWatchWindowFile, which returns a title,
// or an empty string on failure. It keeps the recent list itself, while its callers add to the
// reopen list. Without a template no window is opened or closed.
constexpr const char* kOpenTitle = "Open Watch Window";
constexpr const char* kWatchFilter = "Zel Control Watch Window Files (*.wth)|*.wth||";

bool SameFile(const std::string& a, const std::string& b) {
    // Making both paths absolute lets a relative and a full spelling match. Links are not
    // resolved, so two names for one file remain different.
    const QString left = QFileInfo(NxFileName(a).ToNativePath()).absoluteFilePath();
    const QString right = QFileInfo(NxFileName(b).ToNativePath()).absoluteFilePath();
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

// The strategy reopens the watch windows open at its save.
void RememberOpenWatchWindow(CStrategyDoc& strategy, const NxLumenString& path) {
    std::vector<NxLumenString>& open = strategy.GetSettings().m_lstWatchWindows;
    // A file already listed under another spelling is not added again; the first spelling stays.
    if (std::none_of(open.begin(), open.end(),
                     [&](const NxLumenString& entry) { return SameFile(entry, path); }))
        open.push_back(path);
}

void Activate(NxDocument& document) {
    if (NxView* view = document.GetFirstView())
        if (NxFrame* frame = view->GetParentFrame()) {
            frame->ShowWindow(NxFrame::SW_SHOWNORMAL);
            frame->ActivateFrame();
        }
}

} // namespace

void NxLumenApp::SetWatchTemplate(std::unique_ptr<NxWatchTemplateSeam> watchTemplate) {
    m_pWatchTemplate = std::move(watchTemplate);
}

NxLumenString NxLumenApp::OpenWatchWindowFile(const NxLumenString& path) {
    if (!m_pWatchTemplate || path.empty())
        return {};
    for (NxDocument* document : m_pWatchTemplate->GetDocuments()) {
        // A file that is already open is brought forward instead of being opened twice, and this
        // early return leaves the recent list untouched.
        if (SameFile(document->GetPathName(), path)) {
            Activate(*document);
            return document->GetTitle();
        }
    }
    NxDocument* document = m_pWatchTemplate->OpenDocumentFile(NxFileName(path).WithNativeSeparators());
    if (!document)
        return {};
    // The recent list belongs to the strategy, so without one the window opens but is not
    // recorded.
    if (CStrategyDoc* strategy = GetStrategyDoc())
        strategy->GetSettings().m_RecentWatchWindows.Add(path);
    return document->GetTitle();
}

NxLumenString NxLumenApp::OpenWatchWindows() {
    if (!m_pWatchTemplate)
        return {};
    FileDialogRequest request;
    request.title = kOpenTitle;
    request.filter = kWatchFilter;
    request.defaultExtension = "wth";
    request.options = FileDialogRequest::allowMultiSelect | FileDialogRequest::fileMustExist |
                      FileDialogRequest::hideReadOnly;
    CStrategyDoc* strategy = GetStrategyDoc();
    if (strategy)
        request.initialFolder = strategy->GetStrategyFolder();
    NxLumenString last;
    for (const std::string& path : GetFileDialogService().GetOpenFileNames(request)) {
        const NxLumenString title = OpenWatchWindowFile(path);
        // A file that fails to open is skipped and the rest go on, so the result is the title of
        // the last one that did open.
        if (title.empty())
            continue;
        last = title;
        if (strategy)
            RememberOpenWatchWindow(*strategy, path);
    }
    return last;
}

bool NxLumenApp::OpenGivenWatchWindow(const NxLumenString& path) {
    CStrategyDoc* strategy = GetStrategyDoc();
    // As Watch > Open: only beside a strategy in Debug mode (text of ours).
    if (!strategy || GetMode() != modeDebug || !m_pWatchTemplate) {
        NxMessageBox(NxFormat("The watch window file \"%s\" can be opened only while a strategy is open in "
                              "Debug mode.",
                              path.c_str()),
                     MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // A window that was already open counts as success too; RememberOpenWatchWindow prevents a
    // second entry.
    if (OpenWatchWindowFile(path).empty())
        return false;
    RememberOpenWatchWindow(*strategy, path);
    return true;
}

void NxLumenApp::OnNewWatchWindow() {
    // A new window has no path yet, so it goes straight to the template and enters neither list.
    if (m_pWatchTemplate)
        m_pWatchTemplate->OpenDocumentFile(std::string());
}

void NxLumenApp::OnCloseWatchWindow() {
    NxDocument* document = m_pWatchTemplate ? m_pWatchTemplate->GetActiveWatchDocument() : nullptr;
    // SaveModified has to come before the closing: if it returns false, the window stays open.
    if (document && document->SaveModified())
        document->OnCloseDocument();
}
