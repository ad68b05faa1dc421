/*
 * Keeps the one application object that NxGetApp returns, with its services, program folder and
 * report documents. The constructor registers the object and fills in defaults, so it is usable
 * before a caller installs its own settings or report factory. Open reports are owned here;
 * callers hold plain pointers that end with CloseReportDocument or the application.
 */
#include "core/NxLumenApp.h"

#include "core/NxPlainTextReport.h"
#include "core/ScriptedFileDialogService.h"
#include "core/ScriptedMessageService.h"
#include "core/ScriptedProgressService.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxProgramFolders.h"

#include <algorithm>
#include <cassert>

namespace {
// Does not own the object; null before construction and after destruction.
NxLumenApp* g_app = nullptr;
}

NxLumenApp* NxGetApp() {
    return g_app;
}

NxLumenApp::NxLumenApp()
    : m_title("Zel Control"), m_settings(std::make_unique<Settings>()),
      m_messageService(std::make_unique<ScriptedMessageService>()), m_uiHooks(std::make_unique<UiHooks>()),
      m_progressService(std::make_unique<ScriptedProgressService>()),
      m_fileDialogService(std::make_unique<ScriptedFileDialogService>()),
      m_pDefinitionLists(std::make_unique<NxDefinitionLists>()), m_pDataDude(std::make_unique<NxDataDude>()) {
    assert(!g_app && "only one application object at a time");
    g_app = this;
    SetProgramFolder(QString::fromStdString(GetModuleFolder()));
    // Null selects the plain text report, so a factory is in place before the first
    // OpenReportDocument.
    SetReportDocumentFactory(nullptr);
    // Generated names are tested against the application's strategy database unless a test
    // installs its own name test.
    m_pNameUsage = m_pDataDude.get();
}

NxLumenApp::~NxLumenApp() {
    // The comparison keeps the registration of another object if this one is not the registered
    // one.
    if (g_app == this)
        g_app = nullptr;
}

int NxLumenApp::Run(const QStringList&) {
    return 0;
}

// ---- Identity and folders ----

void NxLumenApp::SetProgramFolder(const QString& folder) {
    // Code that appends a file name relies on the closing slash: "" gives "./", "a/b" gives
    // "a/b/", and "a/b/" stays.
    m_programFolder = folder.isEmpty() ? QStringLiteral("./") : folder;
    if (!m_programFolder.endsWith(QLatin1Char('/')))
        m_programFolder += QLatin1Char('/');
}

// ---- Settings ----

void NxLumenApp::SetSettings(std::unique_ptr<Settings> settings) {
    assert(settings);
    m_settings = std::move(settings);
}

// ---- Report documents ----

void NxLumenApp::SetReportDocumentFactory(ReportDocumentFactory factory) {
    // An empty factory is replaced here because OpenReportDocument calls the stored one without a
    // test.
    m_reportFactory = factory ? std::move(factory) : [] { return std::make_unique<NxPlainTextReport>(); };
}

NxRichTextDocument* NxLumenApp::OpenReportDocument() {
    std::unique_ptr<NxRichTextDocument> document = m_reportFactory();
    // A factory may decline with null; nothing is stored then, so the list holds no null
    // documents.
    if (!document)
        return nullptr;
    m_reportDocuments.push_back(std::move(document));
    return m_reportDocuments.back().get();
}

void NxLumenApp::CloseReportDocument(NxRichTextDocument* document) {
    // The pointer is just compared, so null or a document already closed changes nothing. A match
    // is destroyed by the erase.
    auto it = std::find_if(m_reportDocuments.begin(), m_reportDocuments.end(),
                           [document](const auto& open) { return open.get() == document; });
    if (it != m_reportDocuments.end())
        m_reportDocuments.erase(it);
}

// Returns a separate vector, so a caller can close documents while walking it.
std::vector<NxRichTextDocument*> NxLumenApp::GetReportDocuments() const {
    std::vector<NxRichTextDocument*> documents;
    for (const auto& document : m_reportDocuments)
        documents.push_back(document.get());
    return documents;
}

// ---- Open documents ----

// Subroutine documents are not kept by the application yet.
CSubroutineDoc* NxLumenApp::FindSubroutineDoc(int) const {
    return nullptr;
}
