#pragma once
// The document templates of charts and subroutines. The flowchart template shows a frame at
// the placement its document last had (when that lies on the main window's document area),
// lets each frame refuse to close during a close of all, and finds an open document by path.
// The subroutine template opens a file in its own way: a missing subroutine file can be
// looked for elsewhere under the same name, and a subroutine can open as a tab of the window
// of the chart or subroutine that calls it.

#include "platform/docview/NxDocTemplate.h"

#include <string>

class CSubroutineDoc;
class NxFlowchartDocument;

class NxFlowchartMultiDocTemplate : public NxDocTemplate {
public:
    using NxDocTemplate::NxDocTemplate;

    // The document strings of the chart and subroutine templates.
    static const char* const kChartDocStrings;
    static const char* const kSubroutineDocStrings;

    // A document that is not new and knows its placement, shown visibly, gets that placement
    // first when a corner of its normal rectangle lies in the document area.
    void InitialUpdateFrame(NxFrame* frame, NxDocument* document, bool makeVisible = true) override;
    // As the base, but a file already open is not read again: its document is answered, its
    // frame shown and activated when makeVisible.
    NxDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true) override;
    // The open document of the file, however the path names it (relative, with "..", through a
    // link); null when none.
    NxDocument* FindDocumentOfFile(const std::string& path) const;
    // Each document closes when its frame may close (the save question); one that refuses
    // stays open and the others go on closing.
    void CloseAllDocuments(bool endSession) override;
    // The first document, in the template's order, other than the excluded one, whose path is
    // exactly the path (letter case counts); null when none.
    NxDocument* FindOpenDocument(const std::string& path, const NxDocument* excluded = nullptr) const;
};

class NxSubroutineMultiDocTemplate : public NxFlowchartMultiDocTemplate {
public:
    using NxFlowchartMultiDocTemplate::NxFlowchartMultiDocTemplate;

    // With a path: the subroutine read from it (a missing file may be located anew); without:
    // a new subroutine. The document takes the application's mode. Null (and no frame or
    // document left) when it cannot be made or opened.
    NxDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true) override;
    // The subroutine at the path opened as a new tab of the host document's frame; null (and
    // no document left) when it cannot be opened.
    CSubroutineDoc* OpenDocumentInTab(const std::string& path, NxFlowchartDocument& host);

private:
    // The path to open: the path itself when the file exists, else one the user locates under
    // the same file name (or the original after refusing another name); empty when the user
    // gave up.
    std::string LocateSubroutineFile(const std::string& path);
    // A document the template no longer keeps, with its frame when it has one.
    void Discard(NxDocument* document, NxFrame* frame);
};
