/*
 * Opens, finds, places and closes the documents of charts and subroutines. Opening a chart first
 * looks for a document that already holds the file and otherwise leaves the work to the base
 * template. Subroutines take their own way: the document is created, LocateSubroutineFile settles
 * which file to read, and on failure Discard takes back what was made. A subroutine opened by
 * itself gets a frame of its own, while one opened in a tab joins the frame of its host.
 */
#include "charts/NxFlowchartMultiDocTemplate.h"

#include "charts/CSubroutineDoc.h"
#include "core/CursorService.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "database/NxAppDatabase.h"
#include "database/NxSubroutineFileDialogs.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxNativePath.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kCannotCreateText = 61700;    // the framework's "Failed to create empty document."
constexpr int kOpenSubroutineTitle = 2054;  // "Open Subroutine"
constexpr int kSubroutineFilterText = 2601; // "Zel Control Subroutine Files (*.isb)|*.isb||"

constexpr const char* kMissingFileText1 = "The subroutine file \n\"";
constexpr const char* kMissingFileText2 =
    "\"\ndoes not exist.\nCompile errors will result if this subroutine is "
    "referenced in charts.\n\nDo you want to specify a new location for the "
    "file?";
constexpr const char* kOtherNameText1 = "The file name you specified, \n\"";
constexpr const char* kOtherNameText2 =
    "\",\nhas a different file name than the orginal subroutine file,\n\"";
constexpr const char* kOtherNameText3 =
    "\".\nYou must specify a file name that is the same as the original file "
    "name.\n\nDo you want to specify a new location for the file?";

bool FileExists(const std::string& path) {
    return QFileInfo(NxNativePath::FromModelPath(path)).isFile();
}

int ApplicationMode() {
    NxAppCore* app = NxGetAppCore();
    return app ? app->GetMode() : 0;
}

} // namespace

// The fields are separated by newlines, and the leading newline makes the first field empty. A
// field is known by its position, so an empty one must keep its newline.
const char* const NxFlowchartMultiDocTemplate::kChartDocStrings =
    "\nChart\nLumChn\nChart Files (*.cht)\n.CHT\nZel_Control.Chart\nVelk Flowchart";
const char* const NxFlowchartMultiDocTemplate::kSubroutineDocStrings =
    "\nSubroutine\nLumSub\nSubroutine Files (*.isb)\n.ISB\nZel_Control.Subroutine\nZel Control Subroutine";

void NxFlowchartMultiDocTemplate::InitialUpdateFrame(NxFrame* frame, NxDocument* document, bool makeVisible) {
    const auto* flowchart = dynamic_cast<const NxFlowchartDocument*>(document);
    uint32_t placedShow = 0;
    if (frame && flowchart && makeVisible && !flowchart->IsNewDocument()) {
        const NxWindowPlacement& placement = flowchart->GetPlacement();
        const NxRect& normal = placement.rcNormalPosition;
        if (normal.right >= 0) {
            const NxRect client = frame->GetMdiClientRect();
            // The top left or the bottom right corner has to lie in the document area. With an
            // area from 0,0 to 1000,800, a rectangle from 900,700 to 1500,1200 is used; one from
            // 1200,100 to 1700,600 is not, and the frame stays where the framework put it.
            if (client.PtInRect(normal.TopLeft()) || client.PtInRect({normal.right, normal.bottom})) {
                frame->SetWindowPlacement(placement);
                placedShow = placement.showCmd;
            }
        }
    }
    NxDocTemplate::InitialUpdateFrame(frame, document, makeVisible);
    // The framework's update shows the frame as a normal window; a frame placed maximised (or
    // minimised) is shown so again, as it was saved.
    if (placedShow == NxFrame::SW_SHOWMAXIMIZED || placedShow == NxFrame::SW_SHOWMINIMIZED)
        frame->ShowWindow(placedShow);
}

void NxFlowchartMultiDocTemplate::CloseAllDocuments(bool endSession) {
    // A copy: each document leaves the template as it closes.
    const std::vector<NxDocument*> documents = GetDocuments();
    for (NxDocument* document : documents) {
        // The frame is fetched before any view is removed, as it is reached through the first
        // view. A document without views is asked with a null frame.
        NxView* view = document->GetFirstView();
        NxFrame* frame = view ? view->GetParentFrame() : nullptr;
        if (endSession) {
            const std::vector<NxView*> views = document->GetViews();
            for (NxView* shown : views)
                document->RemoveView(shown);
        }
        if (document->CanCloseFrame(frame))
            document->OnCloseDocument();
    }
}

NxDocument* NxFlowchartMultiDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible) {
    // A second document of one chart would share the chart's id and its database scope with
    // the first, and each would save over the other.
    if (auto* open = dynamic_cast<NxFlowchartDocument*>(path.empty() ? nullptr : FindDocumentOfFile(path))) {
        if (makeVisible)
            open->ShowFrame(/*restore=*/1);
        return open;
    }
    return NxDocTemplate::OpenDocumentFile(path, makeVisible);
}

NxDocument* NxFlowchartMultiDocTemplate::FindDocumentOfFile(const std::string& path) const {
    const QFileInfo wanted(NxNativePath::FromModelPath(path));
    // canonicalFilePath resolves links and dots but is empty for a file that does not exist, hence
    // the second comparison below. When either file is missing, charts/../a.cht and a.cht still
    // match by their cleaned absolute paths.
    const QString wantedFile = wanted.canonicalFilePath();
    for (NxDocument* document : GetDocuments()) {
        const std::string& name = document->GetPathName();
        if (name.empty())
            continue;
        const QFileInfo open(NxNativePath::FromModelPath(name));
        const QString openFile = open.canonicalFilePath();
        // A file not on disk (yet) is compared by its absolute path.
        if (!wantedFile.isEmpty() && !openFile.isEmpty()
                ? wantedFile == openFile
                : QDir::cleanPath(wanted.absoluteFilePath()) == QDir::cleanPath(open.absoluteFilePath()))
            return document;
    }
    return nullptr;
}

NxDocument* NxFlowchartMultiDocTemplate::FindOpenDocument(const std::string& path,
                                                          const NxDocument* excluded) const {
    // Compares the strings as they stand without asking the disk, so another spelling of the same
    // path, which FindDocumentOfFile would match, is not found here.
    for (NxDocument* document : GetDocuments())
        if (document != excluded && document->GetPathName() == path)
            return document;
    return nullptr;
}

void NxSubroutineMultiDocTemplate::Discard(NxDocument* document, NxFrame* frame) {
    if (frame)
        frame->DestroyFrame();
    RemoveDocument(document);
}

// Settles the path in up to three steps: the file itself if it exists, the question whether to
// look elsewhere, and a file dialog that comes back until an answer ends the loop.
std::string NxSubroutineMultiDocTemplate::LocateSubroutineFile(const std::string& path) {
    const NxWaitCursor wait;
    if (FileExists(path))
        return path;
    if (NxMessageBox(kMissingFileText1 + path + kMissingFileText2, MB_YESNO) != IDYES)
        return {};
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return {};
    const NxLumenString originalName = NxFileName(path).GetFileName(true);
    FileDialogRequest request;
    request.title = NxStrings::Get(kOpenSubroutineTitle);
    request.filter = NxStrings::Get(kSubroutineFilterText);
    request.defaultExtension = "isb";
    request.fileName = originalName;
    request.options = FileDialogRequest::fileMustExist | FileDialogRequest::hideReadOnly;
    // Suppose Pump.isb is missing. Choosing PUMP.ISB in another folder returns that path, as
    // letter case is ignored. Choosing Valve.isb brings a question: Yes opens the dialog again
    // with the same request, No returns the original path although no file was found there, and
    // the caller tries to open it. Cancelling the dialog returns an empty path.
    for (;;) {
        const std::vector<std::string> chosen = ChooseSubroutineFilesToOpen(*app, request);
        if (chosen.empty())
            return {};
        const NxLumenString chosenName = NxFileName(chosen.front()).GetFileName(true);
        if (chosenName.CompareNoCase(originalName) == 0)
            return chosen.front();
        if (NxMessageBox(kOtherNameText1 + chosenName + kOtherNameText2 + path + kOtherNameText3, MB_YESNO) !=
            IDYES)
            return path;
    }
}

NxDocument* NxSubroutineMultiDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible) {
    NxDocument* document = CreateNewDocument();
    if (!document) {
        NxMessageBox(kCannotCreateText);
        return nullptr;
    }
    // The frame is made before the file is read, so each failure below has to discard both the
    // frame and the document.
    NxFrame* frame = CreateNewFrame(*document);
    if (!path.empty()) {
        const NxWaitCursor wait;
        const std::string located = LocateSubroutineFile(path);
        if (located.empty() || !document->OnOpenDocument(located)) {
            Discard(document, frame);
            return nullptr;
        }
        // The document is tied to the file that was really read, which may lie elsewhere than the
        // path asked for.
        document->SetPathName(located);
    } else {
        document->SetTitle(NextUntitledTitle());
        if (!document->OnNewDocument()) {
            Discard(document, frame);
            return nullptr;
        }
        // Counted after success only, so a failed attempt is left out of the count.
        CountUntitled();
    }
    // The cast is unchecked and relies on this template creating flowchart documents. The mode is
    // set before the initial update, so the frame is first shown with the mode in place.
    auto* flowchart = static_cast<NxFlowchartDocument*>(document);
    flowchart->SetMode(ApplicationMode());
    InitialUpdateFrame(frame, document, makeVisible);
    if (path.empty())
        flowchart->CenterFirstViewOnFirstBlock();
    return document;
}

CSubroutineDoc* NxSubroutineMultiDocTemplate::OpenDocumentInTab(const std::string& path,
                                                                NxFlowchartDocument& host) {
    NxDocument* document = CreateNewDocument();
    // A document of another class is of no more use here than none: it is removed from the
    // template and the same message is shown.
    auto* subroutine = dynamic_cast<CSubroutineDoc*>(document);
    if (!subroutine) {
        if (document)
            RemoveDocument(document);
        NxMessageBox(kCannotCreateText);
        return nullptr;
    }
    const std::string located = LocateSubroutineFile(path);
    if (located.empty() || !subroutine->OnOpenDocument(located)) {
        Discard(subroutine, nullptr);
        return nullptr;
    }
    subroutine->SetPathName(located);
    // With a host that has no frame, the subroutine is still returned open, but no tab is added
    // for it.
    if (NxFrame* frame = host.GetFrame())
        frame->AddSubroutineTab(*subroutine);
    subroutine->SetMode(ApplicationMode());
    return subroutine;
}
