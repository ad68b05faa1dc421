// The folders of the workspace tree: the root and the top folders, the control engines, the
// included subroutine files and their folders, the definitions of instruction extension files,
// and the filling of the whole tree when the strategy opens.

#include "ui/tree/NxStrategyTreeControl.h"

#include "charts/CSubroutineDoc.h"
#include "core/Linkwire.h"
#include "core/NxAppCore.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxControllerList.h"
#include "database/NxDataDude.h"
#include "definitions/NxInstructionDefinition.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxIncludedInstructionsSupport.h"

#include <QScopedValueRollback>

using namespace NxTypeMaskWords;

namespace {

// These are indexes into the picture strip that BuildRootAndTopFolders attaches. Folder nodes pass
// 0 and 1 as their two pictures; engines, subroutine files and definitions pass one index twice,
// so their picture stays the same.
constexpr int kFolderImage = 0;
constexpr int kOpenFolderImage = 1;
constexpr int kSubroutineImage = 3;
constexpr int kEngineImage = 40;
constexpr int kComputerEngineImage = 7;
constexpr int kRedundantEngineImage = 44;
constexpr int kActionImage = 24;
constexpr int kConditionImage = 23;

// Used both for the plain caption and for the one with the first engine's name, so the two share
// the same base text.
constexpr int kEnginesText = 230;

// The database lists of the top folders and of the folders under "Variables".
const NxTypeMask kChartsMask(0, kChart, 0, 0, 0);
// I/O units need both the low and the high word of the mask, while each of the other top-level
// lists is selected by a single word.
const NxTypeMask kUnitsMask(0, 0, kAllUnitsLow, 0, kAllUnitsHigh);
struct VariableFolderRow {
    int textId; // 0: the fixed text
    const char* fixedText;
    uint32_t word3;
};
// The row order must match the VariableFolder enum, and there must be one row per enumerator: the
// row's index is also the slot in m_hVariableFolders, and the loop that reads this table runs to
// kVariableFolderCount.
const VariableFolderRow kVariableFolders[] = {
    {213, nullptr, kNumericVariables}, {214, nullptr, kStringVariable},
    {2850, nullptr, kPointer},         {0, "Communication Handles", kCommunicationHandle},
    {215, nullptr, kNumericTables},    {216, nullptr, kStringTable},
    {2851, nullptr, kPointerTable},
};

// The folders of an included subroutine's node: under the node, and under its "Variables".
constexpr int kSubroutineNodeFolders[] = {2817, 217, 384};
// An open subroutine document finds these folders by caption, so a changed text number here also
// has to suit CSubroutineDoc::FindStrategyTreeFolders.
constexpr int kSubroutineVariableFolders[] = {213, 214, 468, 2853, 215, 216};
// Must stay one of kSubroutineNodeFolders, because the match on this number picks the parent of
// the variable folders.
constexpr int kSubroutineVariablesText = 217;

// Case does not matter, so "PUMP.ISB" counts as a subroutine file too.
bool IsSubroutineFile(const NxFileName& path) {
    return NxCompareNoCase(path.GetExtension(), ".isb") == 0;
}

// The file path with the subroutine extension.
NxFileName WithSubroutineExtension(NxFileName path) {
    // The path came in by value, so the caller's own name keeps its extension.
    path.RenameExtension(".isb");
    return path;
}

} // namespace

// Construction makes no nodes. BuildRootAndTopFolders has to run first, then FillOnOpen, which
// does nothing while the root handle is 0.
NxStrategyTreeControl::NxStrategyTreeControl(CStrategyDoc& document, QObject* parent)
    : NxTreeControl(parent), m_Document(document) {}

NxStrategyTreeControl::~NxStrategyTreeControl() = default;

// Null while there is no application database, so callers test the result before using it.
NxDataDude* NxStrategyTreeControl::Database() const {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? &app->GetDataDude() : nullptr;
}

// An unknown unit yields a struct of zero handles, the same answer as for a unit whose folders
// were not made.
NxStrategyTreeControl::UnitFolders NxStrategyTreeControl::GetUnitFolders(int unitId) const {
    const auto found = m_UnitFolders.find(unitId);
    return found == m_UnitFolders.end() ? UnitFolders() : found->second;
}

void NxStrategyTreeControl::DeleteTreeNode(NxTreeHandle node) {
    // The sort key goes together with its node, so m_SortKeys keeps no entry for this handle once
    // it is gone.
    m_SortKeys.erase(node);
    DeleteItem(node);
}

NxTreeHandle NxStrategyTreeControl::InsertEntry(const NxLumenString& text, int image, intptr_t data,
                                                NxTreeHandle parent, NxTreeHandle after) {
    // Parent 0 is what the root itself is inserted with, so it is refused here; otherwise an entry
    // without a folder would land beside the root.
    if (!parent || !IsItem(parent))
        return 0;
    // A zero position means the top of the parent, not the end.
    return NxTreeControl::InsertItem(text, parent, after ? after : First(), image, image, data);
}

// ---- The root and the top folders ----

bool NxStrategyTreeControl::BuildRootAndTopFolders() {
    // The pictures come first: on failure no handle has been set yet, so the tree stays empty and
    // later fill calls stop at their own checks.
    if (!CreateImageList(kImageStrip, kImageSize, kImageSize, 34))
        return false;
    NxDataDude* database = Database();
    // The root and the folders carry -1 as data, whereas engine, file and definition nodes carry a
    // pointer.
    m_hRoot = NxTreeControl::InsertItem(m_Document.GetStrategyPath().GetFileName(false), 0, Last(),
                                        kFolderImage, kOpenFolderImage, -1);
    auto folder = [this](const NxLumenString& text, NxTreeHandle parent, NxTreeHandle after) {
        return NxTreeControl::InsertItem(text, parent, after, kFolderImage, kOpenFolderImage, -1);
    };
    // Each folder is placed after the one made before it, which fixes the order: engines,
    // subroutines, charts, variables, units.
    m_hEngines = folder(NxStrings::Get(kEnginesText), m_hRoot, First());
    m_hSubroutines = folder(NxStrings::Get(211), m_hRoot, m_hEngines);
    m_hCharts = folder(NxStrings::Get(212), m_hRoot, m_hSubroutines);
    m_hVariables = folder(NxStrings::Get(217), m_hRoot, m_hCharts);
    NxTreeHandle after = First();
    for (int index = 0; index < kVariableFolderCount; ++index) {
        const VariableFolderRow& row = kVariableFolders[index];
        // Row 3 has text number 0, so it takes the fixed caption "Communication Handles"; the
        // others are looked up by number.
        after = folder(row.textId ? NxStrings::Get(row.textId) : row.fixedText, m_hVariables, after);
        m_hVariableFolders[static_cast<size_t>(index)] = after;
        // Without a database the folders are still made; only the link from each list to its
        // folder is left out.
        if (database)
            database->SetListTreeItem(after, NxTypeMask(0, 0, 0, row.word3, 0), NxScopeStrategy, -1);
    }
    // Placed after m_hVariables, not after the loop's last handle, because that one is a child of
    // "Variables" and not a sibling.
    m_hUnits = folder(NxStrings::Get(210), m_hRoot, m_hVariables);
    if (database) {
        database->SetListTreeItem(m_hCharts, kChartsMask, NxScopeStrategy, -1);
        database->SetListTreeItem(m_hUnits, kUnitsMask, NxScopeStrategy, -1);
        database->SetScopeTreeItem(m_hVariables, NxScopeStrategy, -1);
    }
    EnsureVisible(m_hVariables);
    EnsureVisible(m_hVariableFolders[numericVariables]);
    return true;
}

// The order matters: file nodes must exist before the open subroutines are handled, since a
// subroutine's folders hang under its file's node.
void NxStrategyTreeControl::FillOnOpen() {
    NxDataDude* database = Database();
    if (!m_hRoot || !database)
        return;
    if (NxControllerList* engines = m_Document.GetControllerList(); engines && engines->GetCount() > 0)
        BuildControlEnginesFolder(engines);
    if (m_Document.GetIncludedSubroutineFiles().GetCount() > 0 ||
        m_Document.GetIncludedExtensionFiles().GetCount() > 0)
        BuildIncludedFilesFolders(nullptr);

    // The stored items themselves take their nodes: no copies to write back.
    const NxTypeMask masks[] = {
        kChartsMask,
        NxTypeMask(0, 0, 0, kNumericVariables, 0),
        NxTypeMask(0, 0, 0, kStringVariable, 0),
        NxTypeMask(0, 0, 0, kPointer, 0),
        NxTypeMask(0, 0, 0, kCommunicationHandle, 0),
        NxTypeMask(0, 0, 0, kNumericTables, 0),
        NxTypeMask(0, 0, 0, kStringTable, 0),
        NxTypeMask(0, 0, 0, kPointerTable, 0),
        kUnitsMask,
    };
    {
        // The member points at this local map, so the block limits both. The rollback object is
        // declared second and destroyed first, which puts the pointer back to null before the map
        // goes away.
        UnitChildren unitChildren = GatherUnitChildren();
        const QScopedValueRollback filling(m_pFillingUnitChildren, &unitChildren);
        for (const NxTypeMask& mask : masks) {
            database->VisitItems(mask, NxScopeStrategy, -1, [this](NxLumenItem& item) {
                // The item is taken by reference, so the node handles are written into the stored
                // item itself.
                InsertStrategyItem(1, item, NxScopeStrategy, -1);
                return true;
            });
        }
    }
    for (CChartDoc* chart : NxOpenChartDocs()) {
        m_Document.SyncExtensionFileTreeItems(*chart);
        m_Document.SyncSubroutineTreeItems(*chart);
    }

    // The open subroutines: their folders, then their items.
    for (CSubroutineDoc* subroutine : NxOpenSubroutineDocs()) {
        CStrategyDoc::SubroutineList& entries = m_Document.GetIncludedSubroutines();
        for (size_t index = 0; index < entries.GetCount(); ++index) {
            NxSubroutineInfo& entry = *entries.GetAt(index);
            // The entry's name is compared with its extension changed to .isb, so an entry named
            // "Pump.txt" matches an open "pump.isb" in the same folder.
            if (NxCompareNoCase(WithSubroutineExtension(entry.GetFileName()), subroutine->GetPathName()) != 0)
                continue;
            BuildIncludedSubroutineNode(entry);
            // Repeated here because BuildIncludedSubroutineNode can return early without it. The
            // document needs its folder handles before the fill, as an item whose folder is
            // missing gets no node.
            subroutine->FindStrategyTreeFolders(entry);
            database->FillStrategyTree(&m_Document, NxScopeSubroutine, subroutine->GetId());
            // One entry per document is enough; a second match would fill the same items again.
            break;
        }
    }
}

// ---- Control engines ----

NxLumenString NxStrategyTreeControl::EngineNodeText(const NxVintraController& engine) const {
    // Address "Host" and name "Main" give \\Host\Main; without an address the name stands alone.
    if (engine.GetAddress().empty())
        return engine.GetName();
    return "\\\\" + engine.GetAddress() + "\\" + engine.GetName();
}

// Besides choosing the picture, this stores the engine's option word, so each caller that builds
// an engine node also refreshes that word. Without an application core it returns the default
// picture and leaves the word alone.
int NxStrategyTreeControl::EngineImage(NxVintraController& engine) const {
    int image = kEngineImage;
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return image;
    Linkwire& link = app->GetLinkwire();
    const std::string name = engine.GetName();
    if (link.LwGetEngineFlag(name.c_str()) != 0)
        image = kComputerEngineImage;
    // Tested after the flag so that it wins: an engine with the flag set and mode 2 gets picture
    // 44, not 7.
    if (engine.GetEngineMode() == 2)
        image = kRedundantEngineImage;
    // Starts at 0 so that a defined value is stored even if the call writes nothing.
    uint32_t option = 0;
    link.LwGetEngineOption(name.c_str(), &option);
    engine.SetEngineOption(static_cast<int32_t>(option));
    return image;
}

void NxStrategyTreeControl::BuildControlEnginesFolder(NxControllerList* engines) {
    if (!engines)
        engines = m_Document.GetControllerList();
    if (!m_hEngines || !engines)
        return;
    // Handles stored in the engines are stale from here until SetTreeItem replaces them in the
    // loop.
    DeleteChildren(m_hEngines);
    NxTreeHandle last = First();
    for (size_t index = 0; index < engines->GetCount(); ++index) {
        NxVintraController& engine = *engines->GetAt(index);
        const NxLumenString text = EngineNodeText(engine);
        // Only the first engine is named in the folder's caption, in parentheses after the base
        // text.
        if (index == 0)
            SetItemText(m_hEngines, NxStrings::Get(kEnginesText) + " (" + text + ")");
        const int image = EngineImage(engine);
        // The node keeps a raw pointer to the list's own engine object, so the engine must outlive
        // its node.
        last = NxTreeControl::InsertItem(text, m_hEngines, last, image, image,
                                         reinterpret_cast<intptr_t>(&engine));
        engine.SetTreeItem(last);
    }
}

// The engine must already be at the end of the list. Existing nodes stay as they are, unlike in
// BuildControlEnginesFolder, and the folder's caption is not touched.
void NxStrategyTreeControl::AddLastControlEngineNode(NxControllerList& engines) {
    const size_t count = engines.GetCount();
    if (!m_hEngines || count == 0)
        return;
    NxVintraController& engine = *engines.GetAt(count - 1);
    NxTreeHandle after = First();
    if (count > 1) {
        // With three engines, the new one is index 2 and goes after the node of index 1.
        const NxTreeHandle previousNode = engines.GetAt(count - 2)->GetTreeItem();
        // A previous engine without a node in this folder cannot serve as the position; the new
        // node then goes to the top.
        if (GetParentItem(previousNode) == m_hEngines)
            after = previousNode;
    }
    const int image = EngineImage(engine);
    const NxTreeHandle node = NxTreeControl::InsertItem(EngineNodeText(engine), m_hEngines, after, image,
                                                        image, reinterpret_cast<intptr_t>(&engine));
    engine.SetTreeItem(node);
}

// ---- Included files ----

NxTreeHandle NxStrategyTreeControl::FindSubroutineFileNode(const NxFileName& path) const {
    const CStrategyDoc::FileList& files = m_Document.GetIncludedSubroutineFiles();
    for (size_t index = 0; index < files.GetCount(); ++index) {
        const NxLumenObject& file = *files.GetAt(index);
        // The first entry with this path decides. Its stored handle is checked first, because the
        // node may have been deleted since, and a dead handle is reported as 0.
        if (NxCompareNoCase(file.GetName(), path) == 0)
            return IsItem(file.GetTreeItem()) ? file.GetTreeItem() : 0;
    }
    return 0;
}

void NxStrategyTreeControl::BuildIncludedFilesFolders(NxLumenObjectList<NxLumenObject>* files) {
    CStrategyDoc::FileList& subroutineFiles = m_Document.GetIncludedSubroutineFiles();
    if (files) {
        // One list: its first entry says which pass it is for. Strategy-level instruction files
        // have no folder, so only the subroutine pass builds anything.
        if (files->GetCount() == 0 || !IsSubroutineFile(NxFileName(files->GetAt(0)->GetName())))
            return;
    } else {
        files = &subroutineFiles;
    }
    // An empty list leaves the nodes already in the folder untouched.
    if (!m_hSubroutines || files->GetCount() == 0)
        return;
    // This also removes the folders beneath each file node, so handles kept for them stop being
    // valid.
    DeleteChildren(m_hSubroutines);
    NxTreeHandle last = First();
    CStrategyDoc::SubroutineList& entries = m_Document.GetIncludedSubroutines();
    for (size_t index = 0; index < files->GetCount(); ++index) {
        NxLumenObject& file = *files->GetAt(index);
        const NxLumenString text = NxFileName(file.GetName()).GetFileName(false);
        last = NxTreeControl::InsertItem(text, m_hSubroutines, last, kSubroutineImage, kSubroutineImage,
                                         reinterpret_cast<intptr_t>(&file));
        file.SetTreeItem(last);
        // The file entry and the subroutine entry share one node. The caption is the search key,
        // so both must use the same form of the name.
        if (NxSubroutineInfo* entry = entries.FindByName(text))
            entry->SetTreeItem(last);
    }
}

void NxStrategyTreeControl::BuildIncludedSubroutineNode(NxSubroutineInfo& entry) {
    NxAppDatabase* app = NxGetAppDatabase();
    // Null when the subroutine is not open; the folders are still made, but no document picks them
    // up.
    auto* document = dynamic_cast<CSubroutineDoc*>(
        app ? app->FindSubroutineDocByPath(WithSubroutineExtension(entry.GetFileName())) : nullptr);
    // An open document that already has its parameters folder was handled before; going on would
    // add a second set of folders.
    if (document && document->GetTreeFolder(CSubroutineDoc::folderParameters))
        return;
    // The stored handle can be dead after the file nodes were rebuilt. It is then looked up again
    // by path and the result kept, even when it is 0.
    NxTreeHandle node = IsItem(entry.GetTreeItem()) ? entry.GetTreeItem() : 0;
    if (!node) {
        node = FindSubroutineFileNode(WithSubroutineExtension(entry.GetFileName()));
        entry.SetTreeItem(node);
    }
    if (!node)
        return;
    auto folder = [this](int textId, NxTreeHandle parent, NxTreeHandle after) {
        return NxTreeControl::InsertItem(NxStrings::Get(textId), parent, after, kFolderImage,
                                         kOpenFolderImage, -1);
    };
    NxTreeHandle after = First();
    NxTreeHandle variables = 0;
    for (int textId : kSubroutineNodeFolders) {
        after = folder(textId, node, after);
        // The second of the three folders matches, and the variable folders go under it rather
        // than under the subroutine's node.
        if (textId == kSubroutineVariablesText)
            variables = after;
    }
    NxTreeHandle kindAfter = First();
    for (int textId : kSubroutineVariableFolders)
        kindAfter = folder(textId, variables, kindAfter);
    // The open document finds its folders by their captions.
    if (document)
        document->FindStrategyTreeFolders(entry);
}

// Matches catalogue definitions to the file by file name without regard to case, and lists actions
// before conditions, each in catalogue order.
void NxStrategyTreeControl::FillExtensionFileNode(NxTreeHandle node, const NxFileName& file,
                                                  NxFlowchartDocumentSeam* document) {
    if (!IsItem(node))
        return;
    // Only a call with a document clears the old children; with null, the definitions are added to
    // what is already there.
    if (document)
        DeleteChildren(node);
    NxTreeHandle last = First();
    const NxLumenString name = file.GetFileName(true);
    auto sameFile = [&name](const NxInstructionDefinition& definition) {
        return NxCompareNoCase(definition.GetFileName().GetFileName(true), name) == 0;
    };
    for (size_t index = 0; index < NxCatalogueActions().GetCount(); ++index) {
        // The node's data is the catalogue's own definition object, not a copy, so it must stay
        // alive as long as the node.
        NxActionDefinition* action = NxCatalogueActions().GetAt(index);
        if (sameFile(*action))
            last = NxTreeControl::InsertItem(action->GetName(), node, last, kActionImage, kActionImage,
                                             reinterpret_cast<intptr_t>(action));
    }
    for (size_t index = 0; index < NxCatalogueConditions().GetCount(); ++index) {
        NxConditionDefinition* condition = NxCatalogueConditions().GetAt(index);
        if (sameFile(*condition))
            last = NxTreeControl::InsertItem(condition->GetName(), node, last, kConditionImage,
                                             kConditionImage, reinterpret_cast<intptr_t>(condition));
    }
}

void NxStrategyTreeControl::BuildInstructionFileNode(const NxFileName& file, CSubroutineDoc* subroutine) {
    NxLumenObjectList<NxLumenObject>& files =
        subroutine ? subroutine->GetExtensionFiles() : m_Document.GetIncludedExtensionFiles();
    const NxLumenString name = file.GetFileName(true);
    for (size_t index = 0; index < files.GetCount(); ++index) {
        NxLumenObject& entry = *files.GetAt(index);
        if (NxCompareNoCase(NxFileName(entry.GetName()).GetFileName(true), name) == 0) {
            // The subroutine is passed on as the document, so a subroutine's file node is refilled
            // from empty while a strategy-level one is not cleared. A file not in the list does
            // nothing.
            FillExtensionFileNode(entry.GetTreeItem(), file, subroutine);
            return;
        }
    }
}

// The path must already be in the matching list, because the new node points at that list entry. A
// given subroutine takes precedence over the extension when the folder and the list are chosen.
void NxStrategyTreeControl::AddIncludedFileNode(const NxFileName& path, CSubroutineDoc* subroutine) {
    const bool subroutineFile = IsSubroutineFile(path);
    NxTreeHandle parent = subroutine       ? subroutine->GetTreeFolder(CSubroutineDoc::folderExtensionFiles)
                          : subroutineFile ? m_hSubroutines
                                           : m_hInstructionFiles;
    // Strategy-level instruction files end here, since no builder sets m_hInstructionFiles and the
    // parent is 0.
    if (!parent || !IsItem(parent))
        return;
    // Must follow the same choice as the parent above, or the position and the entry would come
    // from another folder's files.
    NxLumenObjectList<NxLumenObject>& files = subroutine       ? subroutine->GetExtensionFiles()
                                              : subroutineFile ? m_Document.GetIncludedSubroutineFiles()
                                                               : m_Document.GetIncludedExtensionFiles();
    NxLumenObject* entry = nullptr;
    NxTreeHandle after = First();
    for (size_t index = 0; index < files.GetCount(); ++index) {
        NxLumenObject& file = *files.GetAt(index);
        if (NxCompareNoCase(file.GetName(), path) == 0) {
            entry = &file;
            break;
        }
        // Keeps the nodes in list order: for a new C in A, B, C the position is B, or A when B has
        // no node in this folder.
        if (GetParentItem(file.GetTreeItem()) == parent)
            after = file.GetTreeItem();
    }
    if (!entry)
        return;
    const NxLumenString text = path.GetFileName(!subroutineFile);
    const int image = subroutineFile ? kSubroutineImage : kFolderImage;
    const NxTreeHandle node = NxTreeControl::InsertItem(text, parent, after, image,
                                                        subroutineFile ? kSubroutineImage : kOpenFolderImage,
                                                        reinterpret_cast<intptr_t>(entry));
    entry->SetTreeItem(node);
    // Subroutine files hold no definitions, so only the subroutine entry is linked to the new
    // node.
    if (subroutineFile) {
        if (NxSubroutineInfo* info = m_Document.GetIncludedSubroutines().FindByName(text))
            info->SetTreeItem(node);
        return;
    }
    // Has to come after SetTreeItem, because the definitions are placed under the handle read back
    // from the file entry.
    BuildInstructionFileNode(path, subroutine);
}
