#pragma once
// The layer of the application object that holds the strategy database, the options of its
// script searches and the lookups of the open documents. See NxAppCore.

#include "core/NxFileName.h"
#include "definitions/NxAppDefinitions.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class NxDataDude;
class NxDocTemplate;
class NxDocument;
class NxFileName;
class NxFlowchartDocumentSeam;
class NxInstruction;
class NxLumenItem;
class NxStrategyDocumentSeam;
class TagVault;

class NxAppDatabase : public NxAppDefinitions {
public:
    ~NxAppDatabase() override;

    // The application's one strategy database.
    NxDataDude& GetDataDude() { return *m_pDataDude; }
    // The tag-database library (SQLite unless a test puts another in its place).
    TagVault& GetTagVault() { return *m_pTagVault; }
    void SetTagVault(std::unique_ptr<TagVault> library);
    // The 33 per-kind words the tag database fills at open and is handed back at save.
    using PerKindWords = std::array<int32_t, 33>;
    PerKindWords& GetPerKindWords() { return m_PerKindWords; }

    // The start-up options "Do not search script blocks when adding items" and "Do not search
    // script blocks when renaming items" (0 or 1): when set, adding (renaming) an item leaves
    // the script blocks alone.
    int GetDoNotSearchScriptsWhenAdding() const { return m_bDoNotSearchScriptsWhenAdding; }
    void SetDoNotSearchScriptsWhenAdding(int value) { m_bDoNotSearchScriptsWhenAdding = value; }
    int GetDoNotSearchScriptsWhenRenaming() const { return m_bDoNotSearchScriptsWhenRenaming; }
    void SetDoNotSearchScriptsWhenRenaming(int value) { m_bDoNotSearchScriptsWhenRenaming = value; }

    // Ids of flowchart bodies read from subroutine files: -2 at start, each take answers the
    // next and counts down, so every loaded body has an id of its own whatever its file says.
    int TakeNextExternalId() { return m_nNextExternalId--; }
    int GetNextExternalId() const { return m_nNextExternalId; }

    // The folder of the subroutine file last chosen in a subroutine file dialog (empty before
    // the first), where the next one starts (NxSubroutineFileDialogs).
    const std::string& GetSubroutineDialogFolder() const { return m_strSubroutineDialogFolder; }
    void SetSubroutineDialogFolder(const std::string& folder) { m_strSubroutineDialogFolder = folder; }

    // ---- Open documents ----
    // The documents are kept by the document templates; the application completes these.

    // The open strategy document, or null.
    virtual NxStrategyDocumentSeam* GetStrategyDoc() const { return nullptr; }
    // The template that opens chart files into chart documents (and keeps them); null until
    // the application makes one.
    virtual NxDocTemplate* GetChartTemplate() const { return nullptr; }
    // The open chart document of the chart with this id, or null.
    virtual NxFlowchartDocumentSeam* FindChartDoc(int) const { return nullptr; }
    // The document of the main window's active document window, or null (none, or no main
    // window).
    virtual NxDocument* GetActiveDocument() const { return nullptr; }
    // The open subroutine document with this flowchart id (ids below -1), or null.
    virtual NxFlowchartDocumentSeam* FindSubroutineDoc(int) const { return nullptr; }
    // Save All: every open chart document, then the strategy, then every open subroutine
    // document. Nothing until the document templates keep the documents.
    virtual void OnFileSaveAll() {}
    // The template that opens subroutine files into subroutine documents (and keeps them);
    // null until the application makes one.
    virtual NxDocTemplate* GetSubroutineDocTemplate() const { return nullptr; }
    // The open subroutine document of the file at the path, or null.
    virtual NxFlowchartDocumentSeam* FindSubroutineDocByPath(const NxFileName&) const { return nullptr; }
    // The open subroutine document whose file name without extension is the name, both as code
    // words (non-alphanumerics "_", without regard to case: "Fill_Tank" is "Fill Tank.isb").
    virtual NxFlowchartDocumentSeam* FindSubroutineDocByName(const NxLumenString&) const { return nullptr; }
    // The subroutine document whose view had the focus last, or null. The user-interface
    // thread sets it when a subroutine view gains the focus and clears it when that document
    // goes; the debugger thread reads it.
    NxFlowchartDocumentSeam* GetLastActiveSubroutineDoc() const { return m_pLastActiveSubroutineDoc; }
    void SetLastActiveSubroutineDoc(NxFlowchartDocumentSeam* document) {
        m_pLastActiveSubroutineDoc = document;
    }
    // Clears that memory when it is the document, so the debugger thread never reaches a
    // closed one through it.
    void ForgetFocusedSubroutineDoc(NxFlowchartDocumentSeam* document) {
        m_pLastActiveSubroutineDoc.compare_exchange_strong(document, nullptr);
    }

    // ---- Usage lists of subroutines and external instructions ----
    // Kept by the strategy's included-instruction machinery, which completes these.

    // Records one call of a subroutine or external instruction by the open chart (owner kind
    // 1) or subroutine (2) with the document id; with addReference also counts the document's
    // reference on the included entry and adds the strategy-tree entry.
    virtual int AddInstructionReference(int /*ownerKind*/, int /*documentId*/,
                                        const NxInstruction& /*instruction*/, int /*addReference*/) {
        return 0;
    }
    // Removes one such call.
    virtual void RemoveInstructionReference(int /*ownerKind*/, int /*documentId*/,
                                            const NxInstruction& /*instruction*/) {}
    // At the open of the strategy (kind 0, id -1) or a subroutine (2): loads the instruction
    // files its entries name again; 0 when a chart file's head cannot be read or (strategy) a
    // subroutine in use changed.
    virtual int ReloadInstructionFiles(int /*kind*/, int /*documentId*/) { return 1; }
    // The strategy takes up the current interface of its included subroutine files (reload 1:
    // each loaded again); 0 when a file could not be read or a subroutine in use changed.
    virtual int ResolveSubroutineFiles(int /*reload*/) { return 1; }
    // Destroys the Find or Find and Replace window that searches the subroutine with the id.
    virtual void DestroyFindWindowsOfSubroutine(int /*subroutineId*/) {}
    // Drops the definitions that the strategy (id -1) or subroutine with the id loaded.
    virtual void UnloadIncludedDefinitions(int /*documentId*/) {}
    // Before a chart (kind 1) or subroutine (2) document is saved: repairs duplicate item ids in
    // its scope and rebuilds its usage lists and reference counts from its blocks.
    virtual void RebuildScopeReferences(int /*scopeKind*/, int /*scopeId*/) {}

protected:
    NxAppDatabase();

private:
    std::unique_ptr<NxDataDude> m_pDataDude;
    std::unique_ptr<TagVault> m_pTagVault;
    PerKindWords m_PerKindWords{};
    int32_t m_bDoNotSearchScriptsWhenAdding = 0;
    int32_t m_bDoNotSearchScriptsWhenRenaming = 0;
    int32_t m_nNextExternalId = -2;
    std::string m_strSubroutineDialogFolder;
    std::atomic<NxFlowchartDocumentSeam*> m_pLastActiveSubroutineDoc{nullptr};
};

// The one application object as its database layer, or null while none exists.
NxAppDatabase* NxGetAppDatabase();
