#pragma once
// The report document of an import: made when the first line arrives, under the standard
// header and with the report's title, and then kept while the user leaves it open, so later
// imports add their lines to it. Once the user has closed it, the next line starts a new one.

#include "core/NxLumenString.h"

class NxRichTextDocument;

class NxImportReport {
public:
    // The document's title, such as "Chart Import Report".
    explicit NxImportReport(NxLumenString title) : m_strTitle(std::move(title)) {}
    NxImportReport(const NxImportReport&) = delete;
    NxImportReport& operator=(const NxImportReport&) = delete;

    // Appends the line and a line break. Without an open document one is made first, with
    // headerTitle on the header's title line, print margins of one inch and an empty line.
    // When none can be made the line is dropped (false); the first time in a run of the
    // program the user is told (string 2661).
    bool Append(const NxLumenString& line, const NxLumenString& headerTitle);
    // The open document, or null (none made yet, or closed by the user since).
    NxRichTextDocument* GetDocument() const;
    // Closes the open document unseen.
    void Close();
    // Forgets that the user was told, so the next failure tells again: what a new run of the
    // program starts with (tests call it, many runs sharing one process).
    static void ForgetFailureShown();

private:
    NxLumenString m_strTitle;
    NxRichTextDocument* m_pDocument = nullptr;
};
