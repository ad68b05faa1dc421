#pragma once
// The report document of the user interface: the report's text lives in the view of its own
// window (NxRichTextFrameWnd), which the writer shows when it has finished. The window saves
// the text as RTF or plain text, prints it and finds in it; closing the window closes the
// document (the application forgets it), and nothing asks to save it.

#include "core/NxRichTextDocument.h"

#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <string>

class NxRichTextFrameWnd;
class NxRichTextView;

class QtRichTextDocument : public NxRichTextDocument {
public:
    QtRichTextDocument();
    ~QtRichTextDocument() override;

    void SetTitle(const NxLumenString& title) override;
    NxLumenString GetTitle() const;
    void SetTextStyle(uint32_t style) override;
    void SetCaretPosition(int position) override;
    void SetPrintMargins(int left, int top, int right, int bottom) override;
    // Shows the window and activates it: the first time in the main window's document area
    // (NxDocumentAreaHost) when there is one, else as a window of its own. The document keeps
    // owning the frame.
    void ShowFrame() override;
    // A window still being written (not yet shown) stays hidden. In the document area the
    // report's sub-window becomes the one in front.
    void BringFrameToTop() override;

    NxRichTextFrameWnd& GetFrame() const;
    NxRichTextView& GetView() const;

    // The text with "\r\n" line ends in the program's code page, as a plain-text save writes it
    // (less the CR LF the file makes of every line end).
    std::string GetText() const;
    // The rich-text file of the text.
    std::string GetRtf() const;

    // The Save command: the save dialog (in the strategy's folder when one is open), then the
    // text saved as RTF when the extension is "rtf" in any case, else as plain text. The title
    // and the window stay as they are. False when cancelled or not written.
    bool OnSave();
    // Saves to the path: RTF when rich is true, plain text (CR LF) otherwise. A failure shows
    // the reason and answers false.
    bool SaveToFile(const std::string& path, bool rich);
    // The help command: the help file at its default topic.
    void OnHelp();

protected:
    void InsertText(std::string_view text, uint32_t style) override;

private:
    // Gives the view the text written so far: until the window shows it or it is read, the
    // text is written into a document of its own (a view lays out every line as it comes).
    void Flush() const;
    void RunCommand(int id);
    void WritePending() const;

    mutable std::unique_ptr<QTextDocument> m_pWriting;
    mutable QTextCursor m_writeCursor;
    // The last run written, kept until a run of another style follows (one insertion per run).
    mutable std::string m_pendingText;
    uint32_t m_nPendingStyle = plain;
    uint32_t m_nStyle = plain;
    std::unique_ptr<NxRichTextFrameWnd> m_pFrame;
    bool m_bHosted = false;
};
