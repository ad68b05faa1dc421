/*
 * Writes import messages line by line into one rich text document that is opened on demand. Append
 * asks GetDocument whether the remembered pointer is still among the application's open reports,
 * and opens and heads a new document when it is not. Close goes through the same test, so a report
 * the user has already closed is not closed again. The flag behind the failure message is shared
 * by the reports of the whole process.
 */
#include "tools/NxImportReport.h"

#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxRichTextDocument.h"
#include "platform/strings/NxStrings.h"

#include <algorithm>

namespace {

constexpr int kReportFailedString = 2661;
constexpr int kReportMargin = 100;

const NxStringEntry kImportReportStrings[] = {
    {kReportFailedString, "Couldn't create an NxRichTextDocument\nfor reporting import messages."},
};
NX_REGISTER_STRINGS(kImportReportStrings)

// Set once the message about a report that cannot be made was shown; for the whole run.
bool g_reportFailureShown = false;

} // namespace

NxRichTextDocument* NxImportReport::GetDocument() const {
    NxAppCore* app = NxGetAppCore();
    if (!m_pDocument || !app)
        return nullptr;
    // The user may have closed the report window since: such a report is never written to.
    const std::vector<NxRichTextDocument*> open = app->GetReportDocuments();
    // The stored pointer is compared by address and not dereferenced, so it can be tested even
    // after its document is gone.
    return std::find(open.begin(), open.end(), m_pDocument) != open.end() ? m_pDocument : nullptr;
}

bool NxImportReport::Append(const NxLumenString& line, const NxLumenString& headerTitle) {
    m_pDocument = GetDocument();
    if (!m_pDocument) {
        NxAppCore* app = NxGetAppCore();
        m_pDocument = app ? app->OpenReportDocument() : nullptr;
        if (!m_pDocument) {
            if (!g_reportFailureShown) {
                // Set before the box is shown, so a further failure that arrives while the box is
                // open does not raise a second one.
                g_reportFailureShown = true;
                NxMessageBox(kReportFailedString, MB_OK);
            }
            return false;
        }
        m_pDocument->SetPrintMargins(kReportMargin, kReportMargin, kReportMargin, kReportMargin);
        m_pDocument->WriteReportHeader(headerTitle.c_str(), nullptr, nullptr, nullptr);
        m_pDocument->SetTitle(m_strTitle);
        m_pDocument->AppendNewLine();
    }
    m_pDocument->AppendString(line);
    m_pDocument->AppendNewLine();
    return true;
}

void NxImportReport::Close() {
    // A non-null result implies that the application object exists, since GetDocument returns null
    // without it; that is why the next call needs no check.
    if (NxRichTextDocument* document = GetDocument())
        NxGetAppCore()->CloseReportDocument(document);
    m_pDocument = nullptr;
}

void NxImportReport::ForgetFailureShown() {
    g_reportFailureShown = false;
}
