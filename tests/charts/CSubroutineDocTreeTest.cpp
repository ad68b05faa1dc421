/*
 * Checks how a subroutine document finds, expands, clears and refills its folders in the strategy
 * tree, with a vector of nodes standing in for a tree control. The fixture joins three things by
 * one path: a file node in the tree, an entry in the strategy's list of included subroutines, and
 * the document. Tests hang captioned children under the file node, call the document, then compare
 * the handles it holds with the nodes. FindStrategyTreeFolders fills those handles, so it runs
 * before the calls that use them. The last test reaches the same code by opening and closing real
 * documents.
 */
#include "charts/CSubroutineDoc.h"
#include "charts/ChartsTestSupport.h"
#include "charts/NxFlowchartMultiDocTemplate.h"
#include "database/NxStrategyTree.h"
#include "fakes/ScriptedFileDialogService.h"
#include "instructions/NxSubroutineInfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace {

// A tree held in memory: node n has the handle n (0 is none).
class MemoryTree : public NxStrategyTree {
public:
    // Parent and children are indices into the nodes vector, not pointers, so they stay valid when
    // the vector grows and moves its elements.
    struct Node {
        std::string text;
        intptr_t parent = 0;
        std::vector<intptr_t> children;
        bool expanded = false;
        bool deleted = false;
    };
    // Takes up index 0, so that the first added node gets 1 and a handle of 0 can mean that
    // nothing was found.
    MemoryTree() { nodes.emplace_back(); } // the root, 0

    static NxTreeHandle Handle(intptr_t n) { return static_cast<NxTreeHandle>(n); }
    static intptr_t Index(NxTreeHandle h) { return static_cast<intptr_t>(h); }
    // Appends the node as the last child of its parent. In the fixture the first call returns 1
    // and the second 2.
    NxTreeHandle Add(const std::string& text, intptr_t parent) {
        nodes.push_back({text, parent, {}, false, false});
        const intptr_t n = static_cast<intptr_t>(nodes.size() - 1);
        nodes[static_cast<size_t>(parent)].children.push_back(n);
        return Handle(n);
    }
    std::vector<std::string> ChildTexts(NxTreeHandle parent) const {
        std::vector<std::string> texts;
        for (intptr_t child : nodes[static_cast<size_t>(Index(parent))].children)
            texts.push_back(nodes[static_cast<size_t>(child)].text);
        return texts;
    }

    bool HasTreeControl() const override { return true; }
    // Unlinks the node from its parent but keeps its slot and sets a mark. Erasing the slot would
    // shift the later indices and change what the handles held by tests and documents refer to.
    // The node's own children stay linked to it.
    void DeleteTreeNode(NxTreeHandle node) override {
        Node& removed = nodes[static_cast<size_t>(Index(node))];
        removed.deleted = true;
        std::erase(nodes[static_cast<size_t>(removed.parent)].children, Index(node));
    }
    void InsertItem(int, NxLumenItem&, int, int) override {}
    NxTreeHandle GetChildItem(NxTreeHandle node) const override {
        const Node& n = nodes[static_cast<size_t>(Index(node))];
        return n.children.empty() ? 0 : Handle(n.children.front());
    }
    // Returns 0 for the last child and for a node no longer in its parent's list. With children 3
    // and 4, the answer for 3 is 4 and for 4 it is 0. After DeleteTreeNode the removed node has no
    // next sibling, so a loop that deletes must fetch the sibling first.
    NxTreeHandle GetNextSiblingItem(NxTreeHandle node) const override {
        const auto& siblings =
            nodes[static_cast<size_t>(nodes[static_cast<size_t>(Index(node))].parent)].children;
        auto it = std::find(siblings.begin(), siblings.end(), Index(node));
        return it == siblings.end() || it + 1 == siblings.end() ? 0 : Handle(*(it + 1));
    }
    NxLumenString GetItemText(NxTreeHandle node) const override {
        return nodes[static_cast<size_t>(Index(node))].text;
    }
    // Inserts directly behind the given sibling, or in front of all children when that handle is
    // 0. With children 3 and 4, inserting node 5 after 3 gives 3, 5, 4. The sibling must be a
    // child of the same parent, because the position is counted from where it is found in that
    // list.
    NxTreeHandle InsertEntry(const NxLumenString& text, int, intptr_t, NxTreeHandle parent,
                             NxTreeHandle after) override {
        nodes.push_back({text, Index(parent), {}, false, false});
        const intptr_t n = static_cast<intptr_t>(nodes.size() - 1);
        auto& siblings = nodes[static_cast<size_t>(Index(parent))].children;
        auto at = after ? std::find(siblings.begin(), siblings.end(), Index(after)) + 1 : siblings.begin();
        siblings.insert(at, n);
        return Handle(n);
    }
    // A handle of 0 is ignored; it would otherwise mark the root.
    void Expand(NxTreeHandle node) override {
        if (node)
            nodes[static_cast<size_t>(Index(node))].expanded = true;
    }
    NxTreeHandle GetSubroutinesFolder() const override { return subroutinesFolder; }
    // Answers the same node for any path, so a test decides the result through the field alone.
    NxTreeHandle FindSubroutineFileNode(const NxFileName&) const override { return fileNode; }
    // Only counts. No folder nodes are made here, so a test adds the ones it wants found.
    void BuildSubroutineNode(NxSubroutineInfo&) override { ++built; }
    // Logs the node's caption together with the path, which shows both that the right node was
    // filled and that it got the full path.
    void FillExtensionFileNode(NxTreeHandle node, const NxFileName& path, NxFlowchartDocumentSeam*) override {
        filled.push_back(GetItemText(node) + " <- " + path);
    }

    std::vector<Node> nodes;
    NxTreeHandle subroutinesFolder = 0;
    NxTreeHandle fileNode = 0;
    int built = 0;
    std::vector<std::string> filled;
};

// Hands the document the memory tree; the pointer is not owned and stays null until the fixture
// sets it.
class TreeStrategyDoc : public ChartsStrategyDoc {
public:
    NxStrategyTree* GetStrategyTree() override { return tree; }
    MemoryTree* tree = nullptr;
};

class SubroutineTreeTest : public ::testing::Test {
protected:
    // Builds the smallest tree the document can work on: the subroutines folder is node 1 and the
    // file node "Fill" is node 2 below it. The list entry and the document get the same path,
    // which is what ties them together.
    SubroutineTreeTest() {
        strategy.tree = &tree;
        app.strategy = &strategy;
        tree.subroutinesFolder = tree.Add("Subroutines Included", 0);
        node = tree.Add("Fill", MemoryTree::Index(tree.subroutinesFolder));
        tree.fileNode = node;
        auto entry = std::make_unique<NxSubroutineInfo>();
        entry->SetFileName(NxFileName("C:\\Plant\\Fill.isb"));
        entry->SetName("Fill");
        strategy.GetIncludedSubroutines().Add(std::move(entry));
        doc.SetPathName("C:\\Plant\\Fill.isb");
    }
    intptr_t NodeIndex() const { return MemoryTree::Index(node); }
    NxSubroutineInfo& Entry() { return *strategy.GetIncludedSubroutines().GetAt(0); }
    // The folder handles in the order of the document's folder indices, with 0 for each folder
    // that was not found.
    std::vector<intptr_t> Handles() const {
        std::vector<intptr_t> handles;
        for (int i = 0; i < CSubroutineDoc::kTreeFolderCount; ++i)
            handles.push_back(MemoryTree::Index(doc.GetTreeFolder(i)));
        return handles;
    }

    ChartsApp app;
    MemoryTree tree;
    TreeStrategyDoc strategy;
    NxTreeHandle node;
    CSubroutineDoc doc{-3};
};

// The captions are added in a different order from the folder indices, so a lookup by position
// would put handles in the wrong slots.
TEST_F(SubroutineTreeTest, FoldersAreFoundByCaptionInAnyOrder) {
    const intptr_t n = NodeIndex();
    const NxTreeHandle extension = tree.Add("Ext. Instruction Files Included", n);
    const NxTreeHandle used = tree.Add("Subroutines Used", n);
    const NxTreeHandle variables = tree.Add("Variables", n);
    std::map<std::string, NxTreeHandle> kinds;
    for (const char* caption : {"Pointer Tables", "String Tables", "Numeric Tables", "Pointer Variables",
                                "Communication Handles", "String Variables", "Numeric Variables"})
        kinds[caption] = tree.Add(caption, MemoryTree::Index(variables));
    const NxTreeHandle parameters = tree.Add("Passed Parameters", n);
    doc.FindStrategyTreeFolders(Entry());
    auto h = [](NxTreeHandle handle) { return MemoryTree::Index(handle); };
    // Nodes 3, 4 and 5 are extension, used and variables, 6 to 12 the seven kinds in the order of
    // the loop, and 13 the parameters. The expected list is therefore 13, 5, 12, 11, 10, 9, 8, 7,
    // 6, 4, 3.
    EXPECT_EQ(Handles(), (std::vector<intptr_t>{
                             h(parameters), h(variables), h(kinds["Numeric Variables"]),
                             h(kinds["String Variables"]), h(kinds["Communication Handles"]),
                             h(kinds["Pointer Variables"]), h(kinds["Numeric Tables"]),
                             h(kinds["String Tables"]), h(kinds["Pointer Tables"]), h(used), h(extension)}));
    EXPECT_EQ(Entry().GetTreeItem(), node) << "the entry takes the file's node as its own";

    doc.ExpandStrategyTreeItems(NxFileName("C:\\Plant\\Fill.isb"));
    // Expansion is checked at three depths: the folder above the file node, the node itself, and a
    // table folder two levels below it.
    EXPECT_TRUE(tree.nodes[static_cast<size_t>(MemoryTree::Index(tree.subroutinesFolder))].expanded);
    EXPECT_TRUE(tree.nodes[static_cast<size_t>(n)].expanded);
    EXPECT_TRUE(tree.nodes[static_cast<size_t>(h(kinds["Pointer Tables"]))].expanded);
}

// The folder in front of the unknown caption keeps its handle, while "Subroutines Used" behind it
// is not reached and stays 0, although its caption is a known one.
TEST_F(SubroutineTreeTest, AnUnexpectedChildEndsTheWalk) {
    const intptr_t n = NodeIndex();
    const NxTreeHandle parameters = tree.Add("Passed Parameters", n);
    tree.Add("Something Else", n);
    tree.Add("Subroutines Used", n);
    doc.FindStrategyTreeFolders(Entry());
    EXPECT_EQ(doc.GetTreeFolder(CSubroutineDoc::folderParameters), parameters);
    EXPECT_EQ(doc.GetTreeFolder(CSubroutineDoc::folderSubroutinesUsed), 0u);
}

TEST_F(SubroutineTreeTest, ClearingDeletesTheNodesChildrenOrOnlyForgetsWithoutAStrategy) {
    const intptr_t n = NodeIndex();
    tree.Add("Passed Parameters", n);
    tree.Add("Subroutines Used", n);
    doc.FindStrategyTreeFolders(Entry());

    // The tree is reached through the application's strategy, so taking the strategy away leaves
    // the document only its own handles to reset.
    app.strategy = nullptr;
    doc.ClearStrategyTreeItems();
    EXPECT_EQ(Handles(), std::vector<intptr_t>(CSubroutineDoc::kTreeFolderCount, 0));
    EXPECT_EQ(tree.ChildTexts(node).size(), 2u) << "without a strategy the tree stays";

    app.strategy = &strategy;
    // The first clear set the handles to 0, so they are looked up again before the second one.
    doc.FindStrategyTreeFolders(Entry());
    doc.ClearStrategyTreeItems();
    EXPECT_TRUE(tree.ChildTexts(node).empty());
    EXPECT_FALSE(tree.nodes[static_cast<size_t>(n)].deleted) << "the node itself stays";
    EXPECT_EQ(Handles(), std::vector<intptr_t>(CSubroutineDoc::kTreeFolderCount, 0));
}

// The folder for extension files must exist and be found first, since the file nodes go below it.
// Each node is captioned with the bare file name, while filling it uses the full path.
TEST_F(SubroutineTreeTest, ExtensionFileNodesAreBuiltInListOrderThenRefilled) {
    const NxTreeHandle folder = tree.Add("Ext. Instruction Files Included", NodeIndex());
    doc.FindStrategyTreeFolders(Entry());
    for (const char* path : {"C:\\Ext\\Pumps.xid", "C:\\Ext\\Alarms.xid"}) {
        auto file = std::make_unique<NxLumenObject>();
        file->SetName(path);
        doc.GetExtensionFiles().Add(std::move(file));
    }
    doc.RefreshExtensionFileNodes();
    // Pumps stays in front of Alarms, so the nodes follow the list and are neither sorted nor
    // reversed.
    EXPECT_EQ(tree.ChildTexts(folder), (std::vector<std::string>{"Pumps.xid", "Alarms.xid"}));
    EXPECT_EQ(tree.filled, (std::vector<std::string>{"Pumps.xid <- C:\\Ext\\Pumps.xid",
                                                     "Alarms.xid <- C:\\Ext\\Alarms.xid"}));
    // Empties the log so that the two entries counted below come from the second refresh alone.
    tree.filled.clear();
    doc.RefreshExtensionFileNodes();
    EXPECT_EQ(tree.ChildTexts(folder).size(), 2u) << "existing nodes are refilled, not rebuilt";
    EXPECT_EQ(tree.filled.size(), 2u);
}

TEST_F(SubroutineTreeTest, ReadingAnIncludedFileBuildsItsNodeOrSharesAnOpenDocumentsFolders) {
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("Fill.isb").toStdString();
    // The application owns the service; the plain pointer is kept to queue answers later.
    auto* dialogs = &app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
    {
        // The queued answer gives this document its path. Nothing else in the test puts a file
        // there for the later opens, and it is closed before they start.
        CSubroutineDoc made;
        dialogs->QueueOpenAnswer({path});
        ASSERT_EQ(made.OnNewDocument(), 1);
        made.OnCloseDocument();
    }
    // The entry must name the temporary file, or it would still carry the fixture's path when that
    // file is opened.
    Entry().SetFileName(NxFileName(path));
    // Added by hand because the tree's BuildSubroutineNode only counts its calls.
    const NxTreeHandle parameters = tree.Add("Passed Parameters", NodeIndex());

    NxFlowchartMultiDocTemplate templ(NxFlowchartMultiDocTemplate::kSubroutineDocStrings,
                                      [] { return std::make_unique<CSubroutineDoc>(); });
    auto* first = static_cast<CSubroutineDoc*>(templ.AddDocument(std::make_unique<CSubroutineDoc>()));
    ASSERT_EQ(first->OnOpenDocument(path), 1);
    EXPECT_EQ(tree.built, 1);
    EXPECT_EQ(first->GetTreeFolder(CSubroutineDoc::folderParameters), parameters);

    app.SetMode(1); // a second document of the file shares the lock and the node
    auto* second = static_cast<CSubroutineDoc*>(templ.AddDocument(std::make_unique<CSubroutineDoc>()));
    // Gives the first document the path that the second one opens, so that both stand for the same
    // file.
    first->SetPathName(path);
    ASSERT_EQ(second->OnOpenDocument(path), 1);
    EXPECT_EQ(tree.built, 1) << "the node is not built again";
    EXPECT_EQ(second->GetTreeFolder(CSubroutineDoc::folderParameters), parameters);

    // The order of closing is the point: the node's children must outlive the first close and go
    // with the last document that shows them.
    second->OnCloseDocument();
    EXPECT_EQ(tree.ChildTexts(node).size(), 1u) << "the other document still shows the node";
    first->OnCloseDocument();
    EXPECT_TRUE(tree.ChildTexts(node).empty());
}

} // namespace
