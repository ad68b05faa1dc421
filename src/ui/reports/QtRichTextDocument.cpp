/*
 * Gathers a report's text, hands it to the report window and saves it as RTF or plain text. Text
 * first goes to a document of its own, outside the view, and pieces of one style collect in a
 * string until the style changes. Flush moves that document into the view, once; from then on
 * m_pWriting is null and new text goes straight to the end of the view's document. Reading the
 * text, showing the window, placing the caret and setting the style flush first.
 */
#include "ui/reports/QtRichTextDocument.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/NxFileName.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxTextFileWriter.h"
#include "ui/frame/NxDocumentAreaHost.h"
#include "ui/reports/NxRichTextFrameWnd.h"
#include "ui/reports/NxRichTextView.h"
#include "ui/reports/NxRtfWriter.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr const char* kSaveFilter = "Rich Text Format |*.RTF|Text Document |*.TXT||";
constexpr unsigned kHelpFinder = 3;

// The text of a run as the view takes it: every line break ("\r\n", or a lone "\r" or "\n")
// one paragraph break.
QString ViewText(std::string_view bytes) {
    QString text = NxCodePage::ToQString(bytes);
    // The pairs go first; replacing a lone "\r" before them would turn each "\r\n" into two
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

bool HasRtfExtension(const std::string& path) {
    const QString name = NxFileName(path).ToNativePath();
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    // Without a dot its index is -1, which is never above the slash's, so a file named just "rtf"
    // does not count as rich.
    return dot > slash && name.mid(dot + 1).compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
}

} // namespace

QtRichTextDocument::QtRichTextDocument()
    : m_pWriting(std::make_unique<QTextDocument>()), m_writeCursor(m_pWriting.get()),
      m_pFrame(std::make_unique<NxRichTextFrameWnd>()) {
    // Written text is no step the user can undo.
    m_pWriting->setUndoRedoEnabled(false);
    m_pWriting->setDefaultFont(NxRichTextView::FormatOfStyle(plain).font());
    // One edit block spans all the writing, which spares the document a layout after each
    // insertion; Flush ends it.
    m_writeCursor.beginEditBlock();
    m_pFrame->SetCommandHandler([this](int id) { RunCommand(id); });
    m_pFrame->SetClosedHandler([this] {
        if (NxAppCore* app = NxGetAppCore())
            app->CloseReportDocument(this);
    });
}

QtRichTextDocument::~QtRichTextDocument() = default;

NxRichTextFrameWnd& QtRichTextDocument::GetFrame() const {
    return *m_pFrame;
}

NxRichTextView& QtRichTextDocument::GetView() const {
    return m_pFrame->GetView();
}

void QtRichTextDocument::SetTitle(const NxLumenString& title) {
    m_pFrame->setWindowTitle(NxCodePage::ToQString(title));
}

NxLumenString QtRichTextDocument::GetTitle() const {
    return NxRichTextView::ToCodePage(m_pFrame->windowTitle());
}

void QtRichTextDocument::SetTextStyle(uint32_t style) {
    // Stored before Flush, which gives this style to the view. The call after it serves the case
    // where the text was flushed earlier and Flush does nothing.
    m_nStyle = style;
    Flush();
    GetView().setCurrentCharFormat(NxRichTextView::FormatOfStyle(style));
}

void QtRichTextDocument::InsertText(std::string_view text, uint32_t style) {
    if (text.empty())
        return;
    m_nStyle = style;
    if (m_pWriting) {
        // Two plain pieces and then a bold one make two insertions, not three. Joining pieces of
        // one style also keeps a "\r\n" split between them a single break.
        if (style != m_nPendingStyle)
            WritePending();
        m_nPendingStyle = style;
        m_pendingText.append(text);
        return;
    }
    // Text written after the window showed goes to its end, as the undo-free writes before.
    QTextDocument* document = GetView().document();
    // Switching undo off also empties the undo history, so edits made before this write can no
    // longer be undone.
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(ViewText(text), NxRichTextView::FormatOfStyle(style));
    document->setUndoRedoEnabled(true);
}

void QtRichTextDocument::WritePending() const {
    if (m_pendingText.empty())
        return;
    m_writeCursor.insertText(ViewText(m_pendingText), NxRichTextView::FormatOfStyle(m_nPendingStyle));
    m_pendingText.clear();
}

void QtRichTextDocument::Flush() const {
    // Once the document has been handed over, further calls do nothing, so callers need not ask
    // whether it happened.
    if (!m_pWriting)
        return;
    // The last run is still in the string and must go in before the edit block ends.
    WritePending();
    m_writeCursor.endEditBlock();
    NxRichTextView& view = GetView();
    // setDocument does not take ownership, so the view is made the parent before the pointer is
    // released.
    m_pWriting->setParent(&view);
    view.setDocument(m_pWriting.release());
    m_writeCursor = QTextCursor();
    // Undo starts only now, and the modified mark is cleared, so the report as written is the
    // state the user's edits count from.
    view.document()->setUndoRedoEnabled(true);
    view.document()->setModified(false);
    view.setCurrentCharFormat(NxRichTextView::FormatOfStyle(m_nStyle));
}

void QtRichTextDocument::SetCaretPosition(int position) {
    Flush();
    NxRichTextView& view = GetView();
    QTextCursor cursor = view.textCursor();
    // The count includes the closing paragraph mark: "abc" has 4 characters and 3 as its last
    // position. A position of 10 becomes 3 and -1 becomes 0.
    const int end = view.document()->characterCount() - 1;
    cursor.setPosition(std::clamp(position, 0, std::max(end, 0)));
    view.setTextCursor(cursor);
    // Moving the caret takes over the format of the text there, so the report's style is set again
    // for typing.
    view.setCurrentCharFormat(NxRichTextView::FormatOfStyle(m_nStyle));
}

void QtRichTextDocument::SetPrintMargins(int left, int top, int right, int bottom) {
    GetView().SetPrintMargins(left, top, right, bottom);
}

void QtRichTextDocument::ShowFrame() {
    Flush();
    // While no host has taken the window, each showing tries again; once taken, it is not offered
    // again.
    if (!m_bHosted)
        m_bHosted = NxDocumentAreaHost::Take(*m_pFrame);
    m_pFrame->show();
    m_pFrame->raise();
    m_pFrame->activateWindow();
}

void QtRichTextDocument::BringFrameToTop() {
    if (auto* window = qobject_cast<QMdiSubWindow*>(m_pFrame->parentWidget())) {
        window->show();
        QMdiArea* area = window->mdiArea();
        if (!area)
            return;
        // In front of a maximised window the report keeps its size: the area would maximise
        // the window it activates.
        const bool kept = area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
        area->setActiveSubWindow(window);
        area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, kept);
        return;
    }
    // A window outside a document area is raised only if it is showing already; a hidden one stays
    // hidden.
    if (!m_pFrame->isVisible())
        return;
    m_pFrame->raise();
    m_pFrame->activateWindow();
}

std::string QtRichTextDocument::GetText() const {
    Flush();
    std::string text;
    const QTextDocument* document = GetView().document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // The break goes between blocks, so the text does not end in one: blocks "a" and "b" give
        // "a\r\nb".
        if (block != document->begin())
            text += "\r\n";
        text += NxRichTextView::ToCodePage(block.text());
    }
    return text;
}

std::string QtRichTextDocument::GetRtf() const {
    Flush();
    return NxWriteRtf(*GetView().document());
}

void QtRichTextDocument::RunCommand(int id) {
    if (id == NxRichTextFrameWnd::kSaveCommand)
        OnSave();
    else if (id == NxRichTextFrameWnd::kPrintCommand)
        GetView().OnFilePrint();
    else if (id == NxRichTextFrameWnd::kHelpCommand)
        OnHelp();
}

bool QtRichTextDocument::OnSave() {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return false;
    FileDialogRequest request;
    request.filter = kSaveFilter;
    request.defaultExtension = "rtf";
    request.options = FileDialogRequest::overwritePrompt | FileDialogRequest::hideReadOnly |
                      FileDialogRequest::pathMustExist;
    if (const NxStrategyDocumentSeam* strategy = app->NxAppDatabase::GetStrategyDoc())
        request.initialFolder = strategy->GetStrategyPath().GetDirectory();
    const std::string path = app->GetFileDialogService().GetSaveFileName(request);
    if (path.empty())
        return false;
    // The extension of the chosen name decides the format, not the filter picked in the dialog; a
    // name without .rtf is saved as plain text.
    return SaveToFile(path, HasRtfExtension(path));
}

bool QtRichTextDocument::SaveToFile(const std::string& path, bool rich) {
    std::string content;
    if (rich) {
        content = GetRtf();
    } else {
        content = GetText();
        // GetText ends lines with "\r\n" and GetRtf with "\n"; dropping "\r" gives the writer one
        // kind of line end.
        std::erase(content, '\r');
    }
    NxTextFileWriter writer;
    // The first step that fails skips the rest. The modified mark goes only after Close has
    // succeeded too, so a failed save leaves it as it was.
    if (writer.Open(NxFileName(path).ToNativePath()) && writer.Write(content) && writer.Close()) {
        GetView().document()->setModified(false);
        return true;
    }
    NxMessageBox(NxRichTextView::ToCodePage(writer.GetErrorText()), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void QtRichTextDocument::OnHelp() {
    if (NxLumenApp* app = NxGetApp())
        app->WinHelp(0, kHelpFinder);
}
