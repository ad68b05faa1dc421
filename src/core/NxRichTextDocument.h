#pragma once
// The report document every textual report is written into. The model writes through this
// interface; the user interface supplies a window-backed document, tests and batch runs the
// plain-text one (NxPlainTextReport).
//
// A writer opens a document through the application (NxLumenApp::OpenReportDocument), sets its
// title, writes the header and the body, and finally either shows it (SetCaretPosition(0) and
// ShowFrame) or closes it (NxLumenApp::CloseReportDocument) when the user cancelled.

#include "core/NxLumenString.h"

#include <cstdint>
#include <ctime>
#include <string_view>

class NxRichTextDocument {
public:
    // Character effects of a text run.
    enum Style : uint32_t { plain = 0, bold = 1, italic = 2, underline = 4, strikeOut = 8 };

    virtual ~NxRichTextDocument() = default;

    virtual void SetTitle(const NxLumenString& title) = 0;
    // The style of text inserted next at the caret.
    virtual void SetTextStyle(uint32_t style) = 0;

    // Appends the text (null: nothing) at the end in the style; when it has fewer bytes than
    // width, as many blanks follow in the same style, so width 0 never pads.
    void AppendText(const char* text, uint32_t style = plain, uint32_t width = 0);
    void AppendString(const NxLumenString& text, uint32_t style = plain, uint32_t width = 0) {
        AppendText(text.c_str(), style, width);
    }
    // Formats with the program's printf rules and appends in style 0.
    void AppendFormat(const char* format, ...);
    void AppendNewLine() { AppendText("\r\n"); }
    // Appends count line breaks; returns count, or 0 when count <= 0.
    int AppendNewLines(int count);
    // The character count times in the style (nothing when count <= 0) ...
    void AppendCharRun(int count, uint32_t style, char ch);
    // ... and the same followed by a line break in that style.
    void AppendCharLine(int count, uint32_t style, char ch);
    // The standard header: title, strategy, chart and subroutine lines (null ones left out),
    // the date and time line and a line of 80 underscores.
    void WriteReportHeader(const char* title, const char* strategy, const char* chart,
                           const char* subroutine);

    virtual void SetCaretPosition(int position) = 0;
    // Hundredths of an inch; -1 stands for the printer's unprintable offset on that side.
    virtual void SetPrintMargins(int left, int top, int right, int bottom) = 0;
    // Makes the document's window visible (the writer has finished).
    virtual void ShowFrame() = 0;
    // Brings the document's window, once shown, to the top and shows it, where it stands and at
    // its size. A document without a window has nothing to bring.
    virtual void BringFrameToTop() {}

protected:
    // Inserts text at the end of the document in the style.
    virtual void InsertText(std::string_view text, uint32_t style) = 0;
    // The clock of the report header (the current time; tests fix it).
    virtual std::time_t CurrentTime() const { return std::time(nullptr); }
};
