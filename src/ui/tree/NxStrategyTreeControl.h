#pragma once
// The workspace tree of an open strategy: the tree control with the strategy's folders (control
// engines, included subroutines, charts, variables, I/O units), the builders that fill them
// from the strategy document and the strategy database, the node of each strategy item and the
// classification of any node into an item kind (NxTreeItemKind). It holds no model of its own:
// every node mirrors an engine, a file entry, a definition or a database item. The strategy
// database and the documents drive it through NxStrategyTree.
//
// One class in several files by topic: NxStrategyTreeControl.cpp (folders, engines, included
// files, the filling on open), NxStrategyTreeItems.cpp (item nodes and I/O unit folders),
// NxStrategyTreeKinds.cpp (the classification), NxStrategyTreeCommands.cpp (the context menu's
// commands: charts, engines, Add and Configure), NxStrategyTreeActivation.cpp (double click and
// Enter), NxStrategyTreeModify.cpp, NxStrategyTreeDelete.cpp, NxStrategyTreeWatch.cpp (drag,
// Watch, the engine download file) and NxStrategyTreeTags.cpp (tag database files, Find).

#include "core/NxCommandIds.h"
#include "core/NxLumenObjectListFwd.h"
#include "database/NxStrategyTree.h"
#include "tools/variables/NxVariablesImport.h"
#include "ui/tree/NxStrategyTreeMenus.h"
#include "ui/tree/NxTreeControl.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CStrategyDoc;
class CSubroutineDoc;
class NxDataDude;
class NxLumenItem;
class NxLumenObject;
class NxTypeMask;
class NxVintraController;

// The kind of a node (-2 none, 0 root, 1 to 57 folders and items); see GetItemKind.
using NxTreeItemKind = int;

class NxStrategyTreeControl : public NxTreeControl, public NxStrategyTree {
    Q_OBJECT
public:
    // The tree's picture strip: 69 pictures of 18 x 18.
    static constexpr int kImageStrip = 134;
    static constexpr int kImageSize = 18;
    static constexpr int kImageCount = 69;

    // The folders of the strategy's variables, in the order they stand under "Variables".
    enum VariableFolder {
        numericVariables,
        stringVariables,
        pointerVariables,
        commHandles,
        numericTables,
        stringTables,
        pointerTables,
        kVariableFolderCount
    };
    // The three sub-folders of an I/O unit's node (0 when not made).
    struct UnitFolders {
        NxTreeHandle channels = 0;
        NxTreeHandle eventReactions = 0;
        NxTreeHandle pids = 0;
    };

    explicit NxStrategyTreeControl(CStrategyDoc& document, QObject* parent = nullptr);
    ~NxStrategyTreeControl() override;

    // ---- Folders and the filling on open (NxStrategyTreeControl.cpp) ----

    // The root node (text: the strategy file's name) and the top folders; false when the
    // pictures cannot be attached (the tree then stays empty).
    bool BuildRootAndTopFolders();
    // The engines, included files, charts, variables and units, then the open subroutines.
    void FillOnOpen();
    // Rebuilds the engine nodes from the list (null: the strategy's).
    void BuildControlEnginesFolder(NxControllerList* engines);
    // Adds the node of the engine appended last to the list.
    void AddLastControlEngineNode(NxControllerList& engines);
    // Rebuilds the nodes of the included subroutine files (the list's first entry decides
    // which pass runs; null: both of the strategy's lists).
    void BuildIncludedFilesFolders(NxLumenObjectList<NxLumenObject>* files);
    // The folders of one included subroutine's node.
    void BuildIncludedSubroutineNode(NxSubroutineInfo& entry);
    // The definition nodes under one instruction extension file's node.
    void BuildInstructionFileNode(const NxFileName& file, CSubroutineDoc* subroutine);
    // The node of one newly included file.
    void AddIncludedFileNode(const NxFileName& path, CSubroutineDoc* subroutine);

    NxTreeHandle GetRoot() const { return m_hRoot; }
    NxTreeHandle GetEnginesFolder() const { return m_hEngines; }
    NxTreeHandle GetChartsFolder() const { return m_hCharts; }
    NxTreeHandle GetVariablesFolder() const { return m_hVariables; }
    NxTreeHandle GetVariableFolder(VariableFolder folder) const { return m_hVariableFolders[folder]; }
    NxTreeHandle GetUnitsFolder() const { return m_hUnits; }
    UnitFolders GetUnitFolders(int unitId) const;

    // ---- Variables exchange (NxStrategyTreeExchange.cpp) ----

    // Carries out Import from CSV format... (32928) or Export to CSV format... (32929), entries of
    // the Generic Variable Folder's popup; false for any other id.
    bool OnVariablesExchangeCommand(uint32_t command);

    // "Export to CSV format..." (32929): writes the strategy's variables and tables to the file
    // the user chooses; items that cannot be written are named afterwards.
    void OnExportVariables();
    // "Import from CSV format..." (32928): reads the file the user chooses into the strategy and
    // shows what each line did in the report "Variables Import Report".
    void OnImportVariables();

    // ---- Item nodes (NxStrategyTreeItems.cpp) ----

    // The node of one database item in its folder (insert 0: nothing); the handles go into the
    // item. An item whose folder is missing gets no node.
    void InsertStrategyItem(int insert, NxLumenItem& item, int scopeKind, int scopeId);
    // The node after which an item owned by an I/O unit goes, or First(), Last().
    NxTreeHandle GetUnitChildInsertAfter(const NxLumenItem& item) const;

    // ---- Classification (NxStrategyTreeKinds.cpp) ----

    // The kind of the node (0: the selected one); unitId is written while the I/O units are
    // examined. Sets the subroutine scope id (-1 outside included subroutines).
    NxTreeItemKind GetItemKind(NxTreeHandle node, int& unitId);
    int GetSubroutineScopeId() const { return m_nSubroutineScopeId; }

    // ---- Commands of the context menus (NxStrategyTreeCommands.cpp) ----
    // Each acts on the selected node.

    // The mode (0 Configure, 1 Debug, 2 Online) and the facts that choose the node's popup.
    int GetMode() const;
    NxTreeMenuFacts MenuFactsOf(NxTreeHandle node);
    // Runs a command of the popups; false for an id the tree does not take.
    bool OnCommand(uint32_t id);
    void OnNewChart();
    void OnDeleteChart();
    void OnImportChart();
    void OnExportChart();
    void OnInspectChart();
    void OnSetActive();
    void OnAdd();
    void OnConfigure();
    // Included subroutines are added and removed with the Subroutines Included command.
    void OnAddIncludedSubroutine() {}
    void OnRemoveIncludedSubroutine() {}

    // ---- Activation (NxStrategyTreeActivation.cpp) ----

    // Opens what belongs to the node (a double click or Enter, posted): 0 when the node has no
    // kind and for the Charts folder outside Debug mode, else 1.
    int OnActivateItem(NxTreeHandle node);
    // The inspection window that an activation in Debug mode opened last, kept only until the
    // pane's focus handling hands the focus to it or lets it go; null once the window is gone.
    QWidget* GetLastInspectionWindow() const { return m_pLastInspectionWindow; }
    void ClearLastInspectionWindow() { m_pLastInspectionWindow = nullptr; }

    // ---- Modify and Delete (NxStrategyTreeModify.cpp, NxStrategyTreeDelete.cpp) ----

    void OnModify();
    void OnDeleteItem();
    // The Control Engines folder's caption with the active engine's name.
    void SetEnginesCaption(const NxVintraController* active);

    // ---- Drag and Watch (NxStrategyTreeWatch.cpp) ----

    // A copy of the item behind the node for a watch window; null for a node without one
    // (folders, engines, items of included subroutines).
    std::unique_ptr<NxLumenItem> BuildItemPackage(NxTreeHandle node);
    void OnWatch();
    const NxVintraController* GetSelectedEngine() override;
    // Builds the download file of the selected engine, else of the active one.
    void OnCompileEngineDownloadFile();
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // ---- Tag database files and Find (NxStrategyTreeTags.cpp) ----

    void OnExportTagDatabase();
    void OnImportTagDatabase();
    void OnExportUnitTagDatabase();
    void OnFind();
    void OnReplace();

    // ---- NxStrategyTree ----

    bool HasTreeControl() const override { return true; }
    void DeleteTreeNode(NxTreeHandle node) override;
    void InsertItem(int flag, NxLumenItem& item, int scopeKind, int scopeId) override {
        InsertStrategyItem(flag, item, scopeKind, scopeId);
    }
    NxTreeHandle GetChildItem(NxTreeHandle node) const override { return NxTreeControl::GetChildItem(node); }
    NxTreeHandle GetNextSiblingItem(NxTreeHandle node) const override {
        return NxTreeControl::GetNextSiblingItem(node);
    }
    NxLumenString GetItemText(NxTreeHandle node) const override { return NxTreeControl::GetItemText(node); }
    intptr_t GetItemData(NxTreeHandle node) const override { return NxTreeControl::GetItemData(node); }
    NxTreeHandle InsertEntry(const NxLumenString& text, int image, intptr_t data, NxTreeHandle parent,
                             NxTreeHandle after) override;
    void Expand(NxTreeHandle node) override { NxTreeControl::Expand(node); }
    void SelectNode(NxTreeHandle node) override { SelectItem(node); }
    NxTreeHandle GetSubroutinesFolder() const override { return m_hSubroutines; }
    NxTreeHandle FindSubroutineFileNode(const NxFileName& path) const override;
    void BuildSubroutineNode(NxSubroutineInfo& entry) override { BuildIncludedSubroutineNode(entry); }
    void AddIncludedFileEntry(const NxFileName& path) override { AddIncludedFileNode(path, nullptr); }
    void FillExtensionFileNode(NxTreeHandle node, const NxFileName& file,
                               NxFlowchartDocumentSeam* document) override;
    void RebuildControllerFolder(NxControllerList& engines) override { BuildControlEnginesFolder(&engines); }
    void SetTreeNodeText(NxTreeHandle node, const NxLumenString& text) override { SetItemText(node, text); }
    void SetRootText(const NxLumenString& text) override {
        if (m_hRoot)
            SetItemText(m_hRoot, text);
    }

    // The node's number among its siblings (I/O unit children keep their numbers' order).
    static int SortKeyOf(const NxLumenItem& item);

private:
    NxDataDude* Database() const;
    // Add and Configure on an I/O unit's channel folder or channel: the unit's point dialog.
    void RunUnitPointDialog(int unitId, int preselection);
    // Configure Variables for the kind's filter in the strategy, or in the current subroutine.
    void ConfigureVariables(int kind, int selectedId);
    // The open document of the current subroutine, its window brought forward; null when closed.
    CSubroutineDoc* ShowCurrentSubroutine();
    // The item behind an item node (scope 0, or 2 for the current subroutine); null when none.
    std::unique_ptr<NxLumenItem> FindNodeItem(int kind, intptr_t data, int scopeKind, int scopeId);
    // The editor of a unit's channel (Modify, activation): the result of the point editor, -1
    // when nothing was edited.
    int EditChannel(int unitId, int channel);
    // Activation helpers.
    int ActivateEditOrInspect(NxLumenItem& item, int mode, int unitId);
    // Opens the item's inspection window and keeps it as the last inspection window.
    void InspectItem(NxLumenItem& item);
    void OpenChartNode(intptr_t chartId);
    void OpenIncludedSubroutine(NxTreeHandle node);
    void ReselectByData(NxTreeHandle parent, intptr_t data);
    void ActivateRoot(int mode);
    void ModifyEngine(NxVintraController& engine);
    // Delete helpers.
    void DeleteEngine(NxTreeHandle node, NxVintraController* engine);
    void DeleteIncludedSubroutine(NxTreeHandle node);
    // True when the item was removed.
    bool DeleteStoredItem(int kind, intptr_t data, int unitId);

    // The engine node's text and images; fills the engine's option word.
    NxLumenString EngineNodeText(const NxVintraController& engine) const;
    int EngineImage(NxVintraController& engine) const;
    // The subroutine document of the scope (kind 2), or null.
    CSubroutineDoc* SubroutineDocOf(int scopeKind, int scopeId) const;
    // The parent and position of an owned item (the unit's folder); false when it gets no node.
    bool PlaceOwnedItem(const NxLumenItem& item, int scopeKind, CSubroutineDoc* subroutine,
                        NxTreeHandle& parent, NxTreeHandle& after) const;
    void BuildUnitSubtree(NxLumenItem& unit);
    void AddUnitChildren(NxTreeHandle folder, int unitId, const NxTypeMask& kinds, int image);
    // Copies of the strategy's event reactions and PID loops by the id of the unit that owns
    // them, in database order.
    using UnitChildren = std::unordered_map<int, std::vector<std::unique_ptr<NxLumenItem>>>;
    UnitChildren GatherUnitChildren();
    // The node after which a child with the key goes: the last child with a smaller key.
    NxTreeHandle ChildBefore(NxTreeHandle folder, int key) const;
    NxTreeItemKind ClassifyUnitNode(NxTreeHandle node, NxTreeHandle parent, int& unitId);
    NxTreeItemKind ClassifyChartNode(NxTreeHandle node, NxTreeHandle parent, NxTreeHandle chartNode);
    NxTreeItemKind ClassifySubroutineNode(NxTreeHandle node, NxTreeHandle parent, NxTreeHandle grandparent,
                                          NxTreeHandle greatGrandparent);

    CStrategyDoc& m_Document;
    NxTreeHandle m_hRoot = 0;
    NxTreeHandle m_hEngines = 0;
    NxTreeHandle m_hSubroutines = 0;
    // The folder of strategy-level instruction files: no builder makes it.
    NxTreeHandle m_hInstructionFiles = 0;
    NxTreeHandle m_hCharts = 0;
    NxTreeHandle m_hVariables = 0;
    std::array<NxTreeHandle, kVariableFolderCount> m_hVariableFolders{};
    NxTreeHandle m_hUnits = 0;
    std::unordered_map<int, UnitFolders> m_UnitFolders;
    // The sort keys of the nodes under I/O units' folders, by node.
    std::unordered_map<NxTreeHandle, int> m_SortKeys;
    // While FillOnOpen adds the units (null otherwise): every unit's event reactions and loops,
    // gathered in one walk, so that each unit's subtree takes its own instead of walking all of
    // the strategy's once per unit.
    UnitChildren* m_pFillingUnitChildren = nullptr;
    int m_nSubroutineScopeId = -1;
    // See GetLastInspectionWindow: the pointer clears itself when the window goes.
    QPointer<QWidget> m_pLastInspectionWindow;
    // The variables import's report: later imports add to it while it stays open.
    NxImportReport m_ImportReport{kVariablesImportReportTitle};
};
