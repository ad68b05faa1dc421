/*
 * Keeps the application object that the model reaches through NxGetAppCore, and starts it with
 * services that need no window, so code can run before an interface installs its own. The object
 * owns its services, the item on the fly and the open report documents; callers get plain pointers
 * to the documents. The batch result code is not stored here but in the message service, when that
 * is the batch one.
 */
#include "core/NxAppCore.h"

#include "core/BatchMessageService.h"
#include "core/NxLumenItem.h"
#include "core/NxPlainTextReport.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxProgramFolders.h"
#include "platform/text/NxFormat.h"

#include <QDateTime>

namespace {
NxAppCore* g_app = nullptr;
}

NxAppCore* NxGetAppCore() {
    return g_app;
}

NxAppCore::NxAppCore()
    : m_title("Zel Control Ondel"), m_settings(std::make_unique<Settings>()),
      m_messageService(std::make_unique<DefaultAnswerMessageService>()),
      m_uiHooks(std::make_unique<UiHooks>()),
      m_progressService(std::make_unique<WindowlessProgressService>()),
      m_fileDialogService(std::make_unique<NoFileDialogService>()),
      m_cursorService(std::make_unique<CursorService>()) {
    assert(!g_app && "only one application object at a time");
    m_CustomColors.fill(0xFFFFFF);
    g_app = this;
    SetProgramFolder(GetModuleFolderPath());
    SetReportDocumentFactory(nullptr);
    // The clock is read once, so date and time cannot fall on different sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    m_strStartupTimeStamp = NxFormat("D%02d%02d%d.T%02d%02d%02d", date.month(), date.day(), date.year(),
                                     time.hour(), time.minute(), time.second());
}

NxAppCore::~NxAppCore() {
    // This body runs before the members are destroyed, so NxGetAppCore already answers null while
    // the services go away.
    if (g_app == this)
        g_app = nullptr;
}

std::unique_ptr<NxLumenItem> NxAppCore::ExchangeItemOnTheFly(std::unique_ptr<NxLumenItem> item) {
    // After the swap the caller owns the previous item, which may be null; passing null takes the
    // item out without a replacement.
    std::swap(item, m_pItemOnTheFly);
    return item;
}

// ---- Identity and folders ----

void NxAppCore::SetProgramFolder(const QString& folder) {
    m_programFolder = folder.isEmpty() ? QStringLiteral("./") : folder;
    if (!m_programFolder.endsWith(QLatin1Char('/')))
        m_programFolder += QLatin1Char('/');
}

// ---- Settings ----

void NxAppCore::SetSettings(std::unique_ptr<Settings> settings) {
    assert(settings);
    m_settings = std::move(settings);
}

// ---- Appearance ----

namespace {
constexpr const char* kCustomColorsKey = "Software\\Velkor\\Zel Control\\Custom Colors";
}

void NxAppCore::LoadCustomColors() {
    for (int i = 0; i < kCustomColorCount; ++i) {
        uint32_t color = 0;
        // A colour that cannot be read keeps its present value.
        if (m_settings->ReadDword(kCustomColorsKey, NxFormat("Custom Color %02d", i), &color))
            m_CustomColors[static_cast<size_t>(i)] = color;
    }
}

int NxAppCore::SaveCustomColors() {
    for (int i = 0; i < kCustomColorCount; ++i)
        if (!m_settings->WriteDword(kCustomColorsKey, NxFormat("Custom Color %02d", i),
                                    m_CustomColors[static_cast<size_t>(i)]))
            return 0;
    return 1;
}

// ---- Report documents ----

void NxAppCore::SetReportDocumentFactory(ReportDocumentFactory factory) {
    // An empty factory is replaced by the plain-text one, so OpenReportDocument can call
    // m_reportFactory without testing it.
    m_reportFactory = factory ? std::move(factory) : [] { return std::make_unique<NxPlainTextReport>(); };
}

NxRichTextDocument* NxAppCore::OpenReportDocument() {
    std::unique_ptr<NxRichTextDocument> document = m_reportFactory();
    if (!document)
        return nullptr;
    // The vector owns the document; its growth moves only the owning pointers, so the address
    // handed out stays valid until the document is closed.
    m_reportDocuments.push_back(std::move(document));
    return m_reportDocuments.back().get();
}

void NxAppCore::CloseReportDocument(NxRichTextDocument* document) {
    auto it = std::find_if(m_reportDocuments.begin(), m_reportDocuments.end(),
                           [document](const auto& open) { return open.get() == document; });
    // Erasing destroys the document, and pointers to it held elsewhere dangle. One that is not in
    // the list, null included, is ignored.
    if (it != m_reportDocuments.end())
        m_reportDocuments.erase(it);
}

std::vector<NxRichTextDocument*> NxAppCore::GetReportDocuments() const {
    std::vector<NxRichTextDocument*> documents;
    for (const auto& document : m_reportDocuments)
        documents.push_back(document.get());
    return documents;
}

int NxAppCore::GetBatchResultCode() {
    auto* batch = dynamic_cast<BatchMessageService*>(m_messageService.get());
    // Without a batch service the answer is 0, the same as a batch run whose error number is 0.
    return batch ? batch->ErrorNumber() : 0;
}

void NxAppCore::SetBatchResultCode(int code) {
    // With another message service installed, the code is dropped.
    if (auto* batch = dynamic_cast<BatchMessageService*>(m_messageService.get()))
        batch->SetErrorNumber(code);
}
