// The folders of an included subroutine's node in the strategy tree: found by their captions,
// expanded, cleared, and the folder of the subroutine's instruction extension files.

#include "charts/CSubroutineDoc.h"

#include "charts/NxFlowchartMultiDocTemplate.h"
#include "core/NxAppCore.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "database/NxStrategyTree.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/strings/NxStrings.h"

#include <utility>

namespace {

// The captions of the folders directly under the subroutine's node, and under "Variables".
constexpr std::pair<int, int> kNodeFolders[] = {{2817, CSubroutineDoc::folderParameters},
                                                {2818, CSubroutineDoc::folderExtensionFiles},
                                                {384, CSubroutineDoc::folderSubroutinesUsed},
                                                {2819, CSubroutineDoc::folderVariables}};
// The second value of each pair is a slot of m_hTreeFolders. Lookup goes by caption, so the order
// of the pairs does not have to follow the order of the folders in the tree.
constexpr std::pair<int, int> kVariableFolders[] = {
    {2820, CSubroutineDoc::folderNumericVariables}, {2821, CSubroutineDoc::folderStringVariables},
    {468, CSubroutineDoc::folderCommHandles},       {2853, CSubroutineDoc::folderPointerVariables},
    {2822, CSubroutineDoc::folderNumericTables},    {2823, CSubroutineDoc::folderStringTables},
    {2854, CSubroutineDoc::folderPointerTables}};

// Null both without an application database and without a strategy document, so callers need only
// one test before they use the result.
NxStrategyDocumentSeam* OpenStrategy() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? app->GetStrategyDoc() : nullptr;
}

// The folder index of a caption at its level; -1 for none.
template <size_t N> int FolderOf(const NxLumenString& text, const std::pair<int, int> (&captions)[N]) {
    // The captions are fetched from the string table at each call and compared with the text the
    // node shows. A folder is therefore recognised only while its node carries the very text of
    // its string entry.
    for (const auto& [stringId, folder] : captions)
        if (text == NxStrings::Get(stringId))
            return folder;
    return -1;
}

// The subroutine's node: the entry's own, else the strategy's node of the file (which the
// entry then takes).
NxTreeHandle SubroutineNode(NxStrategyTree& tree, NxSubroutineInfo& entry) {
    // A handle the entry already holds is used as it stands; the tree is searched by file name
    // only when the entry has none.
    if (NxTreeHandle node = entry.GetTreeItem())
        return node;
    NxTreeHandle node = tree.FindSubroutineFileNode(entry.GetFileName());
    entry.SetTreeItem(node);
    return node;
}

} // namespace

// Walks two levels below the subroutine's node and writes each recognised folder into its slot of
// m_hTreeFolders. Slots are not reset first, so a folder that is not met keeps the handle it had
// before.
void CSubroutineDoc::FindStrategyTreeFolders(NxSubroutineInfo& entry) {
    NxStrategyDocumentSeam* strategy = OpenStrategy();
    NxStrategyTree* tree = strategy ? strategy->GetStrategyTree() : nullptr;
    if (!tree)
        return;
    const NxTreeHandle node = SubroutineNode(*tree, entry);
    if (!node)
        return;
    for (NxTreeHandle child = tree->GetChildItem(node); child; child = tree->GetNextSiblingItem(child)) {
        const int folder = FolderOf(tree->GetItemText(child), kNodeFolders);
        if (folder < 0)
            return; // an unexpected child ends the walk
        // The folder constants double as array indexes, so a new folder needs both a caption pair
        // and a slot in the array.
        m_hTreeFolders[static_cast<size_t>(folder)] = child;
        if (folder != folderVariables)
            continue;
        for (NxTreeHandle kind = tree->GetChildItem(child); kind; kind = tree->GetNextSiblingItem(kind)) {
            const int variables = FolderOf(tree->GetItemText(kind), kVariableFolders);
            // This leaves the whole method, not just the inner loop: folders that follow
            // "Variables" under the node are then not recorded either, while the slots filled so
            // far keep their handles.
            if (variables < 0)
                return;
            m_hTreeFolders[static_cast<size_t>(variables)] = kind;
        }
    }
}

void CSubroutineDoc::ExpandStrategyTreeItems(const NxFileName& path) {
    NxStrategyDocumentSeam* strategy = OpenStrategy();
    NxSubroutineInfo entry;
    if (!strategy || !strategy->FindIncludedSubroutine(path, &entry))
        return;
    NxStrategyTree* tree = strategy->GetStrategyTree();
    if (!tree)
        return;
    // Opened from the outside in: the folder of all subroutines, this subroutine's node, then the
    // folders recorded by FindStrategyTreeFolders or copied from another document.
    tree->Expand(tree->GetSubroutinesFolder());
    tree->Expand(SubroutineNode(*tree, entry));
    for (NxTreeHandle folder : m_hTreeFolders)
        tree->Expand(folder);
}

// Empties the subroutine's node but leaves the node itself in the tree.
void CSubroutineDoc::ClearStrategyTreeItems() {
    NxStrategyDocumentSeam* strategy = OpenStrategy();
    NxSubroutineInfo entry;
    if (strategy && strategy->FindIncludedSubroutine(GetPathName(), &entry)) {
        if (NxStrategyTree* tree = strategy->GetStrategyTree()) {
            if (const NxTreeHandle node = SubroutineNode(*tree, entry)) {
                // The first child is asked for anew each time, because a deleted node can no
                // longer lead to its next sibling.
                while (NxTreeHandle child = tree->GetChildItem(node))
                    tree->DeleteTreeNode(child);
            }
        }
    }
    // Done even when no strategy or node was found: the handles may belong to nodes just deleted
    // and must not be used again.
    m_hTreeFolders.fill(0);
}

// Replaces the children of the extension files folder by one node per file of m_ExtensionFiles, in
// list order.
void CSubroutineDoc::RebuildExtensionFileNodes() {
    NxStrategyDocumentSeam* strategy = OpenStrategy();
    NxStrategyTree* tree = strategy ? strategy->GetStrategyTree() : nullptr;
    const NxTreeHandle folder = m_hTreeFolders[folderExtensionFiles];
    if (!tree || m_ExtensionFiles->GetCount() == 0)
        return;
    while (NxTreeHandle child = tree->GetChildItem(folder))
        tree->DeleteTreeNode(child);
    NxTreeHandle last = 0;
    for (size_t i = 0; i < m_ExtensionFiles->GetCount(); ++i) {
        NxLumenObject& file = *m_ExtensionFiles->GetAt(i);
        const NxFileName path(file.GetName());
        const NxTreeHandle node = tree->InsertEntry(path.GetFileName(true), 0, 0, folder, last);
        // Each new node is passed to the next insertion, which chains the nodes in the order of
        // the list.
        last = node;
        // RefreshExtensionFileNodes reads this handle back to fill the node in place, so it has to
        // be renewed whenever the nodes are recreated.
        file.SetTreeItem(node);
        tree->FillExtensionFileNode(node, path, this);
    }
}

// Keeps existing nodes and only fills them again; an empty folder is handed to
// RebuildExtensionFileNodes. The in-place path relies on each file holding the handle of its node.
void CSubroutineDoc::RefreshExtensionFileNodes() {
    NxStrategyDocumentSeam* strategy = OpenStrategy();
    NxStrategyTree* tree = strategy ? strategy->GetStrategyTree() : nullptr;
    if (!tree)
        return;
    if (!tree->GetChildItem(m_hTreeFolders[folderExtensionFiles])) {
        RebuildExtensionFileNodes();
        return;
    }
    for (size_t i = 0; i < m_ExtensionFiles->GetCount(); ++i) {
        NxLumenObject& file = *m_ExtensionFiles->GetAt(i);
        tree->FillExtensionFileNode(file.GetTreeItem(), NxFileName(file.GetName()), this);
    }
}

// Connects a loaded document to the strategy tree, provided the strategy includes the file. The
// folder handles come either from another open document of the same file or from a node built
// here.
void CSubroutineDoc::LinkToStrategyAfterLoad(const NxFileName& path) {
    NxStrategyDocumentSeam* strategy = OpenStrategy();
    NxSubroutineInfo entry;
    if (!strategy || !strategy->FindIncludedSubroutine(path, &entry))
        return;
    if (const auto* templ = dynamic_cast<const NxFlowchartMultiDocTemplate*>(GetDocTemplate())) {
        if (const auto* other = dynamic_cast<const CSubroutineDoc*>(templ->FindOpenDocument(path, this))) {
            // The other document's handles are shared and the node is not built again, so both
            // documents work on the same folders.
            CopyTreeFolders(*other);
            return;
        }
    }
    // Not null here: OpenStrategy could only return a strategy through this same database object.
    NxAppDatabase* app = NxGetAppDatabase();
    if (app->IsBatchMode())
        return;
    NxStrategyTree* tree = strategy->GetStrategyTree();
    if (!tree)
        return;
    // The order matters: the node must have its folders before FindStrategyTreeFolders can look
    // for their captions, and the handles are recorded before the tree is filled with the data of
    // the scope m_Id.
    tree->BuildSubroutineNode(entry);
    FindStrategyTreeFolders(entry);
    app->GetDataDude().FillStrategyTree(strategy, NxScopeSubroutine, m_Id);
}
