#pragma once
// The strategy database: the one object that owns every item and every chart graphic of the
// open strategy. Objects live in scopes, addressed by (scope kind, scope id):
//   0 the strategy (id -1; the id callers pass is not looked at): the 15 strategy item lists;
//   1 one chart (the chart's id, 0 or more): its 2 literal lists and its graphics;
//   2 one subroutine (its id, below -1): its 17 item lists and its graphics.
//
// Every lookup hands out a copy (the stored object's Clone) that the caller owns; the stored
// object changes only through AddItem, RemoveItem and UpdateItem. Documented exceptions:
// FindNameInScope returns the stored item itself for a name test, ViewItemById and
// ViewItemByName show the stored item to a caller that only reads it, VisitItems and WriteItemsCode hand the
// stored items to a walk that only reads them, RemoveItem hands over the unlinked stored object, and the
// AddItem that takes the caller's object over shows the caller the object it stored. Every
// operation that changes a stored strategy item marks it (NxRecordChanges), so that the next save writes its
// record. Results are 1 for done and 0 for a missing scope or list; a missing object is a null copy, not an
// error. The database reports nothing to the user.
//
// Threads. The user-interface thread makes every change; the debugger thread calls
// FindItemById while it polls. Every operation that touches the lists or the stored objects
// holds the database lock (a recursive mutex: operations call each other and the documents,
// tree and script blocks they call out to may call back in). A list lookup may build the
// list's hash index on first use, so even lookups write and the lock is exclusive. Code that
// reaches the lists directly (GetScopeItemLists, GetScopeGraphics, FindScope) holds Lock()
// while the debugger may be running. A callout made while the lock is held must not wait for
// the debugger thread; the chart retyping of UpdateItem runs without it.

#include "core/NxItemListsManager.h"
#include "core/NxLumenGraphic.h"
#include "core/NxLumenGraphicList.h"
#include "core/NxLumenItem.h"
#include "core/NxNameUsage.h"
#include "core/NxTypeMask.h"
#include "database/NxRecordBuffer.h"
#include "platform/archive/NxObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

class NxStrategyDocumentSeam;
class NxFlowchartDocumentSeam;
class NxGraphicDocument;
class NxLumenDefaults;
class NxPainter;
class NxScriptBlockReferences;
class NxTextFileWriter;
class NxArchive;
class NxItemDataList;
class NxItemTypeArrays;
class NxRecordChanges;
class NxRichTextDocument;
class ProgressWindow;
class TagVault;

enum NxScopeKind : int { NxScopeStrategy = 0, NxScopeChart = 1, NxScopeSubroutine = 2 };

// True when the name has 1 to 50 characters, starts with a letter and goes on with letters,
// digits and '_' (ASCII letters and digits only).
bool IsValidItemName(const NxLumenString& name);

class NxDataDude : public NxObject, public NxNameUsage {
    NX_DECLARE_DYNAMIC(NxDataDude)
public:
    using ItemList = NxItemListsManager::ItemList;
    using GraphicList = NxLumenGraphicList<NxLumenGraphic>;

    // The scope record.
    struct DD {
        int32_t id = -1;
        // Strategy scope: the handle of the open tag database, -1 when none is open.
        int32_t secondWord = -1;
        std::unique_ptr<NxItemListsManager> itemLists;
        std::unique_ptr<GraphicList> graphics; // always null for the strategy scope
        // The workspace-tree node of the scope (for the strategy its "Variables" folder); not saved.
        NxTreeHandle treeItem = 0;

        DD();
        DD(DD&&) noexcept;
        DD& operator=(DD&&) noexcept;
        ~DD();
    };

    NxDataDude();
    ~NxDataDude() override;
    NxDataDude(const NxDataDude&) = delete;
    NxDataDude& operator=(const NxDataDude&) = delete;

    // The database lock, for code that works on the lists directly while the debugger runs.
    std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_Mutex); }

    // The script-block service the add, update and rename operations call; null (the default)
    // searches no script block. Not owned.
    void SetScriptBlockReferences(NxScriptBlockReferences* references) { m_pScriptReferences = references; }

    // ---- Scopes ----

    // The scope record (a pointer into the database, valid until a scope is added or removed).
    // Kind 0: the strategy record, position -1. Kinds 1 and 2: the first record of that kind
    // with the id and its array position. Null and position -1 when absent.
    DD* FindScope(int kind, int id, int* position = nullptr);
    NxItemListsManager* GetScopeItemLists(int kind, int id);
    GraphicList* GetScopeGraphics(int kind, int id);
    // Appends the record of a new chart (kind 1) or subroutine (any other kind) with empty
    // lists, has the document create its start block and, for a chart, centres its view on it.
    int AddScope(const NxLumenString& scopeName, int kind, int id, NxFlowchartDocumentSeam* document);
    // Deletes the scope's item lists and graphics; chart and subroutine records leave their
    // array, the strategy record stays. 1 also when there is no such scope.
    int RemoveScope(int kind, int id);
    // Kind 0: the strategy lists become the given ones (old ones deleted, id -1). Kinds 1 and
    // 2: replaces the record's lists, or appends a record with new empty graphics.
    int SetScopeItemLists(std::unique_ptr<NxItemListsManager> itemLists, int kind, int id);

    // ---- Reading an item in place ----

    // The stored item shown read-only, with the database lock held for the view's life: for a
    // caller that reads a few fields of many items and needs no copy. Keep a view short: no
    // change of the database and nothing that waits for the debugger thread while it is held.
    class ItemView {
    public:
        ItemView() = default;
        explicit operator bool() const { return m_item != nullptr; }
        const NxLumenItem& operator*() const { return *m_item; }
        const NxLumenItem* operator->() const { return m_item; }

    private:
        friend class NxDataDude;
        ItemView(std::unique_lock<std::recursive_mutex> lock, const NxLumenItem* item)
            : m_lock(std::move(lock)), m_item(item) {}
        std::unique_lock<std::recursive_mutex> m_lock;
        const NxLumenItem* m_item = nullptr;
    };
    // The item FindItemById would copy; an empty view (no lock held) when there is none.
    // Safe on the debugger thread.
    ItemView ViewItemById(int id, NxTypeMask mask, int kind, int scopeId);
    // The item FindItemByName would copy (the name without regard to case); an empty view when
    // there is none.
    ItemView ViewItemByName(std::string_view name, const NxTypeMask& mask, int kind, int scopeId);

    // ---- Finding items (each hands out a new copy) ----

    // The item with the id in the list that the mask selects. Safe on the debugger thread.
    int FindItemById(std::unique_ptr<NxLumenItem>& item, int id, NxTypeMask mask, int kind, int scopeId);
    // The id in any list: the other lists first, then numeric variables, numeric tables,
    // string variables and string tables.
    int FindItemByIdAnyKind(std::unique_ptr<NxLumenItem>& item, int id, int kind, int scopeId);
    // The name (without regard to case) in the list that the mask selects.
    int FindItemByName(std::unique_ptr<NxLumenItem>& item, const NxLumenString& name, NxTypeMask mask,
                       int kind, int scopeId);
    // The name in the first list, in the manager's order, that holds it.
    int FindItemByNameAnyKind(std::unique_ptr<NxLumenItem>& item, const NxLumenString& name, int kind,
                              int scopeId);
    // A subroutine parameter (id below -1) of that name, in the order of FindItemByIdAnyKind.
    int FindParameterByName(std::unique_ptr<NxLumenItem>& item, const NxLumenString& name, int kind,
                            int scopeId);
    // The stored item itself (no copy) of that name in any list of the scope, for a name test;
    // null for an empty name.
    const NxLumenItem* FindNameInScope(const NxLumenString& name, int kind, int scopeId);
    // 1 when the selected list holds the name (ignoreCase 1: without regard to case).
    int IsNameUsedInKind(const NxLumenString& name, NxTypeMask mask, int kind, int scopeId, int ignoreCase);
    // 1 when FindNameInScope finds the name.
    int IsNameUsedInScope(const NxLumenString& name, int kind, int scopeId) override;

    // ---- Walking a list (the list's cursor carries the position between calls) ----
    // With typeTest set only items whose mask equals the mask are handed out. 1 when the scope
    // and list exist; the copy is null at the end.

    int GetFirstItem(std::unique_ptr<NxLumenItem>& item, NxTypeMask mask, int kind, int scopeId,
                     int typeTest);
    int GetNextItem(std::unique_ptr<NxLumenItem>& item, NxTypeMask mask, int kind, int scopeId, int typeTest);
    // The item after (before) the one with the id; a walk that changes the list between its
    // steps goes on from the last id it saw. An unknown id gives a null copy.
    int GetItemAfter(std::unique_ptr<NxLumenItem>& item, int id, NxTypeMask mask, int kind, int scopeId,
                     int typeTest);
    int GetItemBefore(std::unique_ptr<NxLumenItem>& item, int id, NxTypeMask mask, int kind, int scopeId,
                      int typeTest);
    int GetLastItem(std::unique_ptr<NxLumenItem>& item, NxTypeMask mask, int kind, int scopeId, int typeTest);
    int GetPreviousItem(std::unique_ptr<NxLumenItem>& item, NxTypeMask mask, int kind, int scopeId,
                        int typeTest);
    // A walk without copies or cursor: every stored item of the selected list, head to tail,
    // goes to visit (the lock held) while it answers true; false when a visit answered false.
    // A missing scope or list has nothing to visit. The visitor must not add, remove or
    // rename items.
    bool VisitItems(NxTypeMask mask, int kind, int scopeId, const std::function<bool(NxLumenItem&)>& visit);

    // The names of the selected list's items in list order, copied under the lock; the list's
    // cursor is not touched, so another thread may take them while a walk goes on.
    std::vector<NxLumenString> GetItemNames(NxTypeMask mask, int kind, int scopeId);

    // The walk over every named item of the strategy scope, kind by kind (the rename walk).
    int GetFirstNamedItem(std::unique_ptr<NxLumenItem>& item);
    // Replaces the current copy by the next item of the walk; 0 and null at the end.
    int GetNextNamedItem(std::unique_ptr<NxLumenItem>& item);

    // ---- Counting and testing ----

    // The selected list's count; a chart scope without scopeOnly adds the strategy's count.
    int CountItems(int& count, NxTypeMask mask, int kind, int scopeId, int typeTest, int scopeOnly);
    // 1 when a list of the scope for the mask is not empty (a chart scope without scopeOnly
    // also asks the strategy scope).
    int HasItemsOfKind(NxTypeMask mask, int kind, int scopeId, int scopeOnly);

    // ---- Adding, removing, ids ----

    // Inserts a copy of the item; with a document, the tree flag and a tree, adds its tree node
    // (the item takes the node's handle); with the script flag counts its script references.
    // 0 when the scope or list is missing. Names and ids are not checked here.
    int AddItem(NxLumenItem& item, NxStrategyDocumentSeam* document, int treeFlag, int kind, int scopeId,
                int scriptFlag);
    // As AddItem, but stores the caller's object itself instead of a copy: a caller that made
    // the item only to add it saves a copy and its deletion. The stored item, which the caller
    // may read on the user-interface thread while it stays in its list; null when the scope or
    // list is missing, the item then staying with the caller.
    const NxLumenItem* AddItem(std::unique_ptr<NxLumenItem>& item, NxStrategyDocumentSeam* document,
                               int treeFlag, int kind, int scopeId, int scriptFlag);
    // Unlinks the item with the id and hands it over (null when none has it); with the tree
    // flag deletes its tree node. 1 when the list exists.
    int RemoveItem(std::unique_ptr<NxLumenItem>& removed, int id, NxTypeMask mask,
                   NxStrategyDocumentSeam* document, int treeFlag, int kind, int scopeId);
    // As RemoveItem for the first item whose name equals the name exactly; then, with a
    // document, has the document update its views.
    int RemoveItemByName(std::unique_ptr<NxLumenItem>& removed, const NxLumenString& name, NxTypeMask mask,
                         NxStrategyDocumentSeam* document, int treeFlag, int kind, int scopeId);
    // The selected list's next id, then advances it; 0 and id untouched when there is no list.
    int AllocateItemId(int& id, NxTypeMask mask, int kind, int scopeId);
    // The selected list's next id becomes highestId + 1.
    int SetNextItemId(int highestId, NxTypeMask mask, int kind, int scopeId);

    // Writes an edited copy back into the stored item with the same id: copied in place, or
    // re-inserted when its name or kind changed (or forceFlag asks for it). 1 written back,
    // 0 nothing changed. The caller keeps the edited item.
    int UpdateItem(NxLumenItem& edited, NxStrategyDocumentSeam* document, int treeFlag, int kind, int scopeId,
                   int scriptFlag, int forceFlag);
    // Gives the new kind to every chart operand that refers to the item, opening (then saving
    // and closing) the charts that are not open. Charts that cannot be opened are passed over
    // and their ids listed in notRetyped when given. 1 when any chart changed.
    int RetypeItemReferences(const NxLumenItem& item, NxTypeMask newMask,
                             std::vector<int>* notRetyped = nullptr);
    // Names the charts (by id) that kept the item's old kind to the user; nothing when none.
    void ReportChartsNotRetyped(const NxLumenItem& item, const std::vector<int>& chartIds);

    // ---- Whole-scope operations ----

    // The item's controller code of one pass for every item of the selected list, head to
    // tail; 0 at the first item that fails (or for a missing scope or list).
    int WriteItemsCode(NxTextFileWriter& file, int pass, NxTypeMask mask, int kind, int scopeId);
    // Deletes the numeric and string literals of the scope that nothing refers to.
    int PurgeUnusedLiterals(int kind, int scopeId);
    int PrepareReferenceCounts(int kind, int scopeId);
    int ResetReferences(int kind, int scopeId);
    // Per-document reference operations on every item of the strategy scope.
    void AddDocumentRefCounts(int documentId);
    void SubtractDocumentRefCounts(int documentId);
    void RemoveDocumentReferences(int documentId);
    // Renames the strategy items by replacing text in their names (case-sensitive); a name
    // that cannot be taken is appended to failures (when given) and the item keeps its name.
    int ReplaceInItemNames(const NxLumenString& find, const NxLumenString& replacement,
                           NxStrategyDocumentSeam* document, std::vector<NxLumenString>* failures);
    // The strategy feature bits that the strategy's I/O units need.
    uint32_t GetIoUnitFeatureFlags();

    // ---- Graphics of a chart or subroutine scope (NxDataDudeGraphics.cpp) ----
    // The list of a scope is its drawing order: the head is the front. Every operation answers
    // 0 (and a null copy) for the strategy scope and for a scope that does not exist, except
    // GetGraphicsBounds. A graphic out-argument is set to null first and to a new copy on
    // success; the caller owns it.

    using GraphicCopy = std::unique_ptr<NxLumenGraphic>;

    // Stores a copy at the tail (the back); 0 when the copy fails.
    int AddGraphic(const NxLumenGraphic& graphic, int kind, int scopeId);
    // 0 when no graphic has the id.
    int FindGraphicById(GraphicCopy& graphic, int id, int kind, int scopeId);
    // The head, starting the list's cursor; 0 for an empty list.
    int GetFirstGraphic(GraphicCopy& graphic, int kind, int scopeId);
    // The next graphic from the cursor; a null copy at the end.
    int GetNextGraphic(GraphicCopy& graphic, int kind, int scopeId);
    // From the cursor on, the next graphic whose class is exactly the script block's (walks of
    // script blocks start with GetFirstGraphic).
    int GetNextScriptBlock(GraphicCopy& graphic, int kind, int scopeId);
    // The graphic after (before) the one with the id, the cursor placed there; a null copy
    // when the id is unknown or at the end, so that a walk survives the writes it makes.
    int GetGraphicAfter(GraphicCopy& graphic, int id, int kind, int scopeId);
    int GetGraphicBefore(GraphicCopy& graphic, int id, int kind, int scopeId);
    // The previous graphic from the cursor; a null copy at the head.
    int GetPreviousGraphic(GraphicCopy& graphic, int kind, int scopeId);
    // The tail, the cursor moved to the one before it; 0 for an empty list.
    int GetLastGraphic(GraphicCopy& graphic, int kind, int scopeId);
    int GetGraphicCount(int& count, int kind, int scopeId);
    // 1 when the list exists and is not empty.
    int HasGraphics(int kind, int scopeId);
    // 1 when a connection of the scope leads to the block.
    int HasConnectionTo(int blockId, int kind, int scopeId);
    // Copies the edited graphic into the stored one with its id by the kind's own assignment;
    // 1 when the stored graphic exists.
    int UpdateGraphic(const NxLumenGraphic& edited, int kind, int scopeId);
    // Unlinks the graphic with the id and hands the stored object itself over (null when
    // none); 1 when the list exists.
    int RemoveGraphic(GraphicCopy& removed, int id, int kind, int scopeId);
    // The front-most graphic whose own hit test accepts the point, remembered; 1 when the list
    // exists, also without a hit.
    int HitTestGraphic(GraphicCopy& graphic, int x, int y, int kind, int scopeId);
    // The next graphic behind the remembered hit whose extent holds the point; a null copy
    // when none is remembered or at the end (then the next call answers null too).
    int HitTestNextGraphic(GraphicCopy& graphic, int x, int y, int kind, int scopeId);
    // The first graphic with exactly that name, remembered; the next one from there with that
    // name without regard to case.
    int FindGraphicByName(GraphicCopy& graphic, const NxLumenString& name, int kind, int scopeId);
    int FindNextGraphicByName(GraphicCopy& graphic, const NxLumenString& name, int kind, int scopeId);
    // The union of the bounding rectangles; (0, 0, 0, 0) for an empty list or a missing scope.
    int GetGraphicsBounds(NxRect& bounds, int kind, int scopeId);
    // Draws every graphic from the tail to the head. With an area (logical units) the painter
    // shows nothing outside it: only the graphics that may draw there are asked to.
    int DrawGraphics(NxPainter& painter, int kind, int scopeId, float zoom, int originX, int originY,
                     int showBlockIds, const NxRect* area = nullptr);
    // Moves every selected graphic.
    int OffsetSelectedGraphics(int dx, int dy, int kind, int scopeId);
    // Selects the graphics of one category (0 to 12, NxLumenGraphic::MatchesKindSelector) and
    // deselects all others, in the document.
    int SelectGraphicsByKind(int selector, NxGraphicDocument* document, int kind, int scopeId);
    // Selects every graphic whose rectangle lies inside the band.
    int SelectGraphicsInRect(int left, int top, int right, int bottom, NxGraphicDocument* document, int kind,
                             int scopeId);
    // Every selected graphic takes the look of its kind from the record.
    int ApplyDefaultsToSelected(const NxLumenDefaults& defaults, NxGraphicDocument* document, int kind,
                                int scopeId);
    // The drawing order: one place toward the front, to the front, one place toward the back,
    // to the back. 0 without change when no graphic has the id.
    int BringGraphicForward(int id, int kind, int scopeId);
    int BringGraphicToFront(int id, int kind, int scopeId);
    int SendGraphicBackward(int id, int kind, int scopeId);
    int SendGraphicToBack(int id, int kind, int scopeId);

    // ---- The tag database (NxDataDudeTagDatabase.cpp) ----
    // One database file "<folder><title>.idb" per strategy, reached through the application's
    // tag-database library. Results: 1 done, 0 failed.

    // Opens the strategy's database and builds its items, control engines and public-access
    // entries; the file's database word goes to databaseWord. A failed open closes the
    // database again and leaves no strategy lists behind.
    int OpenStrategyFile(NxLumenString path, int32_t* databaseWord, NxStrategyDocumentSeam* document);
    // Creates the database with the strategy's first chart and saves it once.
    int CreateDatabase(NxLumenString path, int32_t databaseWord, NxStrategyDocumentSeam* document);
    // Writes the item tables, engines and public-access entries (with the flag a new save
    // time) and commits. A failure leaves what was written uncommitted. An item table is
    // written as far as it changed since it was last read or written: the records of marked
    // and moved items in their rows, the rows after the last item deleted; the file holds the
    // same rows as after writing every record.
    int SaveDatabase(int timeStamp);
    // SaveDatabase with the stamp of a file saved beside it (see SetFileStamp): the commit
    // holds both or neither, and a failed save leaves the old stamp.
    int SaveDatabaseWithStamp(int timeStamp, const std::string& key, const std::string& stamp);
    // Writes the item tables, then has the library write the database under the new path.
    int SaveDatabaseAs(NxLumenString path, int32_t databaseWord);
    // After SaveDatabaseAs: the open database continues in the file at the path (the old file
    // is let go; what was not committed there is in the copy). 0 when the new file cannot be
    // opened; the old one then stays open.
    int ReopenDatabaseAt(NxLumenString path);
    // Closes the database and drops the strategy's item lists; 1 also when none is open.
    int CloseDatabase();
    // The stamps of the files saved together with the database (NxFileContentStamp): a chart
    // file under ChartFileStampKey(id), the settings file under kSettingsFileStampKey. Set
    // writes into the open transaction (the next commit carries it; 0 without a database);
    // Get answers the stamp the open database holds, empty for none.
    static constexpr const char* kSettingsFileStampKey = "settings";
    static std::string ChartFileStampKey(int chartId);
    int SetFileStamp(const std::string& key, const std::string& stamp);
    std::string GetFileStamp(const std::string& key);
    // The stamp committed in the database file of the strategy path, read before the strategy
    // opens (empty when the file cannot be opened or holds none).
    static std::string PeekFileStamp(const NxLumenString& strategyPath, const std::string& key);
    int SaveControlEngines(int commit);
    int SavePublicAccess(int commit);
    // 1 when every occupied channel slot of every I/O unit names a point standing on it.
    int VerifyIoUnitPoints();
    // The two short texts of the open database.
    int ReadDatabaseTexts(NxLumenString& text1, NxLumenString& text2);
    // Steps of open and save.
    int LoadItemTables(int mode, NxStrategyDocumentSeam* document);
    int GetItemListFromDbDude(const NxTypeMask& kind, size_t recordSize, NxStrategyDocumentSeam* document);
    int SaveItemTables();
    int SaveItemTable(const NxTypeMask& kind, size_t recordSize);
    int ConvertOldIoUnits();
    // Commits the open transaction. A refused commit may have thrown away what it held: the
    // next save then writes every item table whole.
    int CommitWrites();
    // The handle of the open tag database; -1 when none is open.
    int32_t GetDatabaseHandle() const { return m_StrategyScope.secondWord; }

    // A scope's lists in a chart (kind 1) or subroutine (2) document archive: the load adds
    // the scope and reads its lists (always 1); the store writes them.
    int LoadScopeFromArchive(NxLumenString scopeName, int kind, int id, NxFlowchartDocumentSeam* document,
                             NxArchive& ar, int schema, NxLumenString versionText);
    int StoreScopeToArchive(int kind, int id, NxArchive& ar);

    // ---- Items by class (NxDataDudeItems.cpp) ----

    // The item a tag-database record names by its type mask; 0 and null when the record names
    // no kind that can be built.
    int AllocateItem(const uint8_t* record, size_t recordSize, std::unique_ptr<NxLumenItem>& item);
    // A new item of the class the kind selects, named, with the next id of its list in the
    // scope, a blank description and the scope id as owning document; not yet in the
    // database. 0 and null for a kind no class serves (literals included) and when the scope
    // has no list for the kind.
    int CreateItem(std::unique_ptr<NxLumenItem>& item, NxTypeMask kind, NxLumenString name, int scopeKind,
                   int scopeId);

    // ---- Listings and fills (NxDataDudeListings.cpp) ----

    // The cross-reference listing of every item list of the scope (NxItemListsManager::
    // PrintCrossReference); progress may be null. 0 for a missing scope or a failed block.
    int PrintCrossReference(NxRichTextDocument& report, ProgressWindow* progress, int kind, int scopeId);
    // Fills the combo box from the scope (NxItemListsManager::FillComboWithItems), then, for a
    // chart scope without scopeOnly, from the strategy scope. The required unit kinds come as
    // two words (all ones: every unit). 1 when the combo box has an entry; 0 for a missing scope.
    int FillComboWithItems(NxTypeMask filter, NxItemDataList& combo, int includePointers,
                           NxItemTypeArrays* arrays, int kind, int scopeId, int scopeOnly,
                           uint32_t unitKindsLow, uint32_t unitKindsHigh);
    // Adds the workspace-tree nodes of a subroutine scope's items: the local items (ids 0 and
    // up, literals left out) in list and item order, then the open subroutine's parameters in
    // the order it declares them; then the strategy ties the subroutine's folder to its called
    // subroutines. Nothing for a missing scope or without a tree.
    void FillStrategyTree(NxStrategyDocumentSeam* document, int kind, int scopeId);

    // ---- Workspace-tree handles ----

    int GetListTreeItem(NxTreeHandle& handle, NxTypeMask mask, int kind, int scopeId);
    int SetListTreeItem(NxTreeHandle handle, NxTypeMask mask, int kind, int scopeId);
    int GetScopeTreeItem(NxTreeHandle& handle, int kind, int scopeId);
    int SetScopeTreeItem(NxTreeHandle handle, int kind, int scopeId);

private:
    // A save that failed: the library's error is shown; where the failure lost the open
    // transaction the record changes are forgotten and, outside a batch, what was written after
    // the loss is taken back. Answers 0.
    int FailSave();
    ItemList* FindList(const NxTypeMask& mask, int kind, int scopeId);
    // FindScope for a caller that holds the lock already: a lookup takes it once.
    DD* FindScopeLocked(int kind, int id, int* position = nullptr);
    std::unique_ptr<NxLumenItem> Copy(const NxLumenItem* stored) const;
    // The pattern of the single-list operations: under the lock, calls use on the list of the
    // mask. 0 when the scope has no list for the mask, else 1.
    template <class Use> int WithList(NxTypeMask mask, int kind, int scopeId, Use use);
    // WithList for the queries: item becomes the copy of what pick finds in the list (none when
    // it finds nothing or there is no list).
    template <class Pick>
    int CopyFromList(std::unique_ptr<NxLumenItem>& item, NxTypeMask mask, int kind, int scopeId, Pick pick);
    // The tree flag an item of a subroutine gets: whether the strategy includes the subroutine.
    int TreeFlagFor(const NxLumenItem& item, NxStrategyDocumentSeam* document, int treeFlag) const;
    // Links the item into the list with its record mark, tree node and script references (the
    // lock held); with a caller's item, that item learns the node as AddItem says.
    NxLumenItem& StoreItem(ItemList& list, std::unique_ptr<NxLumenItem> item,
                           NxStrategyDocumentSeam* document, int treeFlag, int kind, int scopeId,
                           int scriptFlag, NxLumenItem* callers);
    // The lists of the scope in the order of FindItemByIdAnyKind.
    std::vector<ItemList*> AnyKindSearchOrder(NxItemListsManager& lists) const;
    int CopyInPlace(ItemList& list, NxLumenItem& stored, const NxLumenItem& edited);
    // The pattern of the graphic operations: under the lock, calls use on the scope's list;
    // 0 when there is none, else what use answers.
    template <class Use> int WithGraphics(int kind, int scopeId, Use use);
    // An empty graphic list for a chart or subroutine scope: it keeps a hit grid (its graphics
    // change only through the operations below).
    static std::unique_ptr<GraphicList> NewScopeGraphics();
    int Reinsert(ItemList& list, NxLumenItem& edited, NxLumenItem& stored, NxStrategyDocumentSeam* document,
                 int treeFlag, int kind, int scopeId, int scriptFlag);
    bool ScriptSearchWhenAdding() const;
    bool ScriptSearchWhenRenaming() const;
    // Tag database: the strategy scope gets new empty lists; the lists go (close).
    void ResetStrategyLists();
    void DropStrategyLists();
    int OpenFailed();
    // The stored strategy item changed: its record is written by the next save.
    void MarkChanged(const ItemList& list, const NxLumenItem& stored);
    // Calls change on every stored strategy item that holds per-document references; marks
    // those whose own count it changed.
    template <class Change> void ChangeOwnCounts(Change change);
    // The index of the stored strategy items that hold per-document references: the item was
    // stored (added or written back) in the list of the scope, or it left the strategy lists.
    void NoteDocumentReferences(int kind, ItemList& list, NxLumenItem& stored);
    void ForgetDocumentReferences(const NxLumenItem* removed);
    // The index is built again from the strategy lists (after they were replaced).
    void IndexDocumentReferences();
    // With ZEL_CHECK_SAVES: ends the program when a stored item holds per-document references
    // but is not in the index.
    void CheckDocumentReferenceIndex();

    mutable std::recursive_mutex m_Mutex;
    DD m_StrategyScope;
    std::vector<DD> m_ChartScopes;
    std::vector<DD> m_SubroutineScopes;
    NxScriptBlockReferences* m_pScriptReferences = nullptr; // not owned
    // What the open tag database holds of the strategy lists, and the change marks.
    std::unique_ptr<NxRecordChanges> m_pRecordChanges;
    // The records an open reads, kind after kind.
    NxRecordBuffer m_RecordBuffer;
    // The stored strategy items that hold per-document references, with their lists: a chart's
    // commit folds and drops its references on these alone, not on every item.
    std::unordered_map<NxLumenItem*, ItemList*> m_ItemsWithDocumentReferences;
};
