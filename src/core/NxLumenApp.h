#pragma once
// The application object: the process-wide state of the program (definition lists, options,
// services, open documents). The model reaches it through NxGetApp(); tests create a fresh
// one per test.

#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/NxLumenString.h"
#include "core/NxRichTextDocument.h"
#include "core/ProgressService.h"
#include "core/UiHooks.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CChartDoc;
class CStrategyDoc;
class CSubroutineDoc;
class NxDataDude;
class NxDefinitionLists;
class NxFileName;
class NxTypeMaskDefinition;
template <class T> class NxDefinitionList;
class NxNameUsage;
class NxSubroutineParameters;
class Settings;

class NxLumenApp {
public:
    NxLumenApp();
    virtual ~NxLumenApp();
    NxLumenApp(const NxLumenApp&) = delete;
    NxLumenApp& operator=(const NxLumenApp&) = delete;

    // Starts the program with its command-line arguments; returns the exit code.
    int Run(const QStringList& arguments);

    // ---- Identity and folders ----

    // The application title: the caption of message boxes and the main window.
    const std::string& GetTitle() const { return m_title; }
    // The folder of the executable, ending in '/'; tests point it at their fixtures.
    const QString& GetProgramFolder() const { return m_programFolder; }
    void SetProgramFolder(const QString& folder);

    // ---- Settings ----

    // The per-user settings; in memory only until start-up opens the user's settings file, so
    // tests never touch it.
    Settings& GetSettings() { return *m_settings; }
    void SetSettings(std::unique_ptr<Settings> settings);

    // ---- Mode ----

    enum Mode : int { modeConfigure = 0, modeDebug = 1, modeOnline = 2 };
    int GetMode() const { return m_nMode; }
    void SetMode(int mode) { m_nMode = static_cast<int16_t>(mode); }

    // ---- Services ----
    // Each defaults to the scripted (or do-nothing) version; the user interface and batch mode
    // install theirs at start-up, tests their own. A Set function answers the service it took.

    MessageService& GetMessageService() { return *m_messageService; }
    template <class T> T& SetMessageService(std::unique_ptr<T> service) {
        return Install(m_messageService, service);
    }
    UiHooks& GetUiHooks() { return *m_uiHooks; }
    template <class T> T& SetUiHooks(std::unique_ptr<T> hooks) { return Install(m_uiHooks, hooks); }
    ProgressService& GetProgressService() { return *m_progressService; }
    template <class T> T& SetProgressService(std::unique_ptr<T> service) {
        return Install(m_progressService, service);
    }
    FileDialogService& GetFileDialogService() { return *m_fileDialogService; }
    template <class T> T& SetFileDialogService(std::unique_ptr<T> service) {
        return Install(m_fileDialogService, service);
    }

    // ---- Report documents ----

    // Makes the documents that OpenReportDocument hands out (default: NxPlainTextReport).
    using ReportDocumentFactory = std::function<std::unique_ptr<NxRichTextDocument>()>;
    void SetReportDocumentFactory(ReportDocumentFactory factory);
    // A new, hidden report document kept by the application until it is closed; null when the
    // factory made none (the report then ends without a message).
    NxRichTextDocument* OpenReportDocument();
    // Closes and deletes a document that OpenReportDocument handed out.
    void CloseReportDocument(NxRichTextDocument* document);
    // The open report documents, oldest first.
    std::vector<NxRichTextDocument*> GetReportDocuments() const;

    // ---- Open documents ----

    // The open strategy document, or null. The documents are kept by the document templates
    // of the user interface; until then (and in tests) the answers come from overrides.
    virtual CStrategyDoc* GetStrategyDoc() const { return nullptr; }
    // The open chart document of the chart with this id, or null.
    virtual CChartDoc* FindChartDoc(int) const { return nullptr; }
    // The open subroutine document with this flowchart id (ids below -1), or null.
    virtual CSubroutineDoc* FindSubroutineDoc(int flowchartId) const;
    // The parameter list of that open subroutine document, or null (the document's parameters
    // as the core reads them; tests answer with their own).
    virtual const NxSubroutineParameters* FindSubroutineParameters(int) const { return nullptr; }

    // ---- Definitions ----

    // The definition lists, created empty with the application and filled at start-up.
    NxDefinitionLists& GetDefinitionLists() { return *m_pDefinitionLists; }
    const NxDefinitionLists& GetDefinitionLists() const { return *m_pDefinitionLists; }
    // The type-mask definitions in load order; NxTypeMask names kinds from them.
    NxDefinitionList<NxTypeMaskDefinition>& GetTypeMaskDefinitions();
    const NxDefinitionList<NxTypeMaskDefinition>& GetTypeMaskDefinitions() const;

    // The column names of the I/O unit type file's header, read by ReadUnitTypeColumns before
    // the I/O unit types (which size their per-column values by the count).
    uint16_t GetUnitColumnCount() const { return m_nUnitColumnCount; }
    const std::vector<NxLumenString>& GetUnitColumnNames() const { return m_UnitColumnNames; }

    // The folder of the definition files: "def/" in the program folder.
    NxFileName GetDefinitionFolder() const;
    // The definition steps of the start-up, in order; each shows its own message and the
    // first failure (0) ends the start-up: the tag-database library version, the unit type
    // columns, then every definition file of the folder.
    int LoadStartupDefinitions(const NxFileName& folder);
    // 1 when the loaded tag-database library is the version the program was built for;
    // otherwise shows which was loaded and which was expected, and 0.
    int CheckTagDatabaseVersion();
    // Reads the column names from the header of the folder's I/O unit type file; 0 when the
    // file does not open or its header cannot be read. Shows nothing itself.
    int ReadUnitTypeColumns(const NxFileName& folder);
    // Loads every definition file of the folder into the definition lists, in their fixed
    // order, checking the check words of the checked files. At the first file that cannot be
    // loaded or was altered it shows why and returns 0 (what was loaded stays in the lists).
    int LoadDefinitionFiles(const NxFileName& folder);

    // ---- Strategy database ----

    // The application's one strategy database.
    NxDataDude& GetDataDude() { return *m_pDataDude; }
    // The start-up options "Do not search script blocks when adding items" and "Do not search
    // script blocks when renaming items" (0 or 1): when set, adding (renaming) an item leaves
    // the script blocks alone.
    int GetDoNotSearchScriptsWhenAdding() const { return m_bDoNotSearchScriptsWhenAdding; }
    void SetDoNotSearchScriptsWhenAdding(int value) { m_bDoNotSearchScriptsWhenAdding = value; }
    int GetDoNotSearchScriptsWhenRenaming() const { return m_bDoNotSearchScriptsWhenRenaming; }
    void SetDoNotSearchScriptsWhenRenaming(int value) { m_bDoNotSearchScriptsWhenRenaming = value; }

    // The name test that generated names use: the strategy database unless a test replaces it.
    NxNameUsage* GetNameUsage() const { return m_pNameUsage; }
    void SetNameUsage(NxNameUsage* usage) { m_pNameUsage = usage; }

    // ---- Public tags ----

    // The public-access switch: 1 from construction on; compile pass 8 and the public tag
    // tables are produced only while it is 1.
    int IsPublicAccessEnabled() const { return m_bPublicAccessEnabled; }
    // The public tag names collected by pass 8, in the order added, and the length of the
    // longest name added since the list was last emptied.
    const std::vector<NxLumenString>& GetPublicTags() const { return m_lstPublicTags; }
    int GetLongestPublicTag() const { return m_nLongestPublicTag; }
    // Empties the list and sets the longest length to 0 (the start of pass 8).
    void ClearPublicTags() {
        m_lstPublicTags.clear();
        m_nLongestPublicTag = 0;
    }
    // Appends the name, then raises the longest length to its length when it is longer.
    void AddPublicTag(const NxLumenString& name) {
        m_lstPublicTags.push_back(name);
        m_nLongestPublicTag = std::max(m_nLongestPublicTag, static_cast<int>(name.size()));
    }

private:
    template <class Base, class T>
    static T& Install(std::unique_ptr<Base>& slot, std::unique_ptr<T>& service) {
        assert(service && "a service cannot be removed, only replaced");
        T& installed = *service;
        slot = std::move(service);
        return installed;
    }

    // Identity and folders
    std::string m_title;
    QString m_programFolder;
    // Settings and mode
    std::unique_ptr<Settings> m_settings;
    int16_t m_nMode = modeConfigure;
    // Services
    std::unique_ptr<MessageService> m_messageService;
    std::unique_ptr<UiHooks> m_uiHooks;
    std::unique_ptr<ProgressService> m_progressService;
    std::unique_ptr<FileDialogService> m_fileDialogService;
    // Report documents
    ReportDocumentFactory m_reportFactory;
    std::vector<std::unique_ptr<NxRichTextDocument>> m_reportDocuments;

    // Definitions
    std::unique_ptr<NxDefinitionLists> m_pDefinitionLists;
    std::vector<NxLumenString> m_UnitColumnNames;
    uint16_t m_nUnitColumnCount = 0;
    NxNameUsage* m_pNameUsage = nullptr; // not owned
    // Strategy database
    std::unique_ptr<NxDataDude> m_pDataDude;
    int32_t m_bDoNotSearchScriptsWhenAdding = 0;
    int32_t m_bDoNotSearchScriptsWhenRenaming = 0;
    // Public tags
    int32_t m_bPublicAccessEnabled = 1;
    std::vector<NxLumenString> m_lstPublicTags;
    int32_t m_nLongestPublicTag = 0;
};

// The one application object, or null while none exists.
NxLumenApp* NxGetApp();
