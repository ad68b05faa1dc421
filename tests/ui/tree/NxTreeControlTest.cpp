// The tree control base: handles, item data, deleting, the order walks and the text search,
// checked on the model alone (with Qt's model tester watching every change).

#include "ui/tree/NxTreeControl.h"
#include "ui/controls/DialogTestSupport.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks NxTreeControl without any view: it is itself a Qt item model, so node handles and model
// indexes are compared with each other through IndexOf and HandleOf. Handle 0 means no node
// throughout: as a parent it puts a node at the top level, as a result it reports a refusal, no
// match or the end of a walk. Each test starts from the same eight nodes under two top-level ones
// and changes its own copy. Tests that insert or delete also depend on the attached tester, which
// stops the run when the model breaks Qt's rules.
class TreeControlTest : public ::testing::Test {
protected:
    // Plant / {Tank1, Tank Level, Tank_1, MyTank / {Inlet}}, Pump / {Tank Valve}
    TreeControlTest() {
        DialogTestApp();
        root = Add("Plant", 0);
        tank1 = Add("Tank1", root);
        tankLevel = Add("Tank Level", root);
        tankUnderscore = Add("Tank_1", root);
        myTank = Add("MyTank", root);
        inlet = Add("Inlet", myTank);
        pump = Add("Pump", 0);
        valve = Add("Tank Valve", pump);
    }
    // Appends after the last sibling, so the order of the calls in the constructor is the display
    // order the tests expect. The item data is 7 for each of these nodes.
    NxTreeHandle Add(const char* text, NxTreeHandle parent) {
        return tree.InsertItem(text, parent, NxTreeControl::Last(), 0, 1, 7);
    }
    // Turns handle 0 into the word null, so a search without a result can stand in a table next to
    // node names.
    std::string Text(NxTreeHandle node) { return node ? std::string(tree.GetItemText(node)) : "null"; }

    NxTreeControl tree;
    // Declared after the tree, so it watches from the first insert and is destroyed before the
    // model it points to. Fatal ends the run at the first broken rule instead of logging it.
    QAbstractItemModelTester tester{&tree, QAbstractItemModelTester::FailureReportingMode::Fatal};
    NxTreeHandle root, tank1, tankLevel, tankUnderscore, myTank, inlet, pump, valve;
};

TEST_F(TreeControlTest, ItemDataOfNullAndDeletedHandlesIsMinusTwo) {
    EXPECT_EQ(tree.GetItemData(0), -2);
    EXPECT_EQ(tree.GetItemData(tank1), 7);
    // The data -1 is a proper value a caller may store, so -2 has to stay the separate answer for
    // no such node.
    const NxTreeHandle folder = tree.InsertItem("Folder", root, NxTreeControl::First(), 0, 1, -1);
    EXPECT_EQ(tree.GetItemData(folder), -1);
    ASSERT_TRUE(tree.DeleteItem(folder));
    EXPECT_EQ(tree.GetItemData(folder), -2);
    // A later node never takes a dead handle.
    EXPECT_NE(Add("Later", root), folder);
}

TEST_F(TreeControlTest, AHandleOfAnEarlierTreeNamesNothingInALaterOne) {
    // The ids are 32 bits wide and counted for the whole process.
    NxTreeControl later;
    const NxTreeHandle top = later.InsertItem("Top", 0, NxTreeControl::Last(), 0, 0, 3);
    for (NxTreeHandle earlier : {root, tank1, valve}) {
        EXPECT_FALSE(later.IsItem(earlier));
        EXPECT_EQ(later.GetItemData(earlier), -2);
        // An unknown parent is refused with 0; the child is not put at the top level instead.
        EXPECT_EQ(later.InsertItem("Child", earlier, NxTreeControl::Last(), 0, 0, 0), 0u);
    }
    EXPECT_FALSE(tree.IsItem(top));
    tree.DeleteAllItems();
    EXPECT_FALSE(tree.IsItem(root));
    // Emptying the tree does not start the count again, so an old handle cannot come to name a new
    // node.
    EXPECT_NE(Add("Again", 0), root);
    // First() is a placement mark for InsertItem and names no node.
    EXPECT_EQ(tree.GetItemData(NxTreeControl::First()), -2);
}

TEST_F(TreeControlTest, DeleteChildrenKeepsTheNodeAndRefusesALeaf) {
    // False means there was nothing to delete; the count of 8 shows that the leaf itself stays.
    EXPECT_FALSE(tree.DeleteChildren(tank1));
    EXPECT_EQ(tree.GetCount(), 8);
    EXPECT_TRUE(tree.DeleteChildren(root));
    EXPECT_TRUE(tree.IsItem(root));
    EXPECT_FALSE(tree.IsItem(inlet));
    EXPECT_EQ(tree.GetChildItem(root), 0u);
    // Five of the eight go: the four children of Plant and Inlet below MyTank. Plant, Pump and
    // Tank Valve remain.
    EXPECT_EQ(tree.GetCount(), 3);
}

TEST_F(TreeControlTest, InsertPlacesAfterTheSiblingAndRefusesAStranger) {
    // With 0 as the sibling to insert after, the node becomes the first child.
    const NxTreeHandle first = tree.InsertItem("First", root, 0, 0, 0, 0);
    const NxTreeHandle second = tree.InsertItem("Second", root, first, 0, 0, 0);
    EXPECT_EQ(tree.GetChildItem(root), first);
    EXPECT_EQ(tree.GetNextSiblingItem(first), second);
    EXPECT_EQ(tree.GetNextSiblingItem(second), tank1);
    // valve is a live node, but its parent is pump, so it cannot mark a place under root.
    EXPECT_EQ(tree.InsertItem("Stranger", root, valve, 0, 0, 0), 0u);
    EXPECT_EQ(tree.IndexOf(second).row(), 1);
    // Two nodes now stand before Tank1, which moves it from row 0 to row 2.
    EXPECT_EQ(tree.IndexOf(tank1).row(), 2);
}

TEST_F(TreeControlTest, WithoutAnImageListNodesHaveNoImages) {
    // Started at 0 so that the -1 below must have been written by the call. Tank1 was inserted
    // with images 0 and 1, yet reports none while there is no list.
    int image = 0, selected = 0;
    ASSERT_TRUE(tree.GetItemImage(tank1, image, selected));
    EXPECT_EQ(image, -1);
    EXPECT_EQ(selected, -1);
    ASSERT_TRUE(tree.CreateImageList(134, 18, 18, 34));
    EXPECT_EQ(tree.GetImageCount(), 69);
    const NxTreeHandle withImages = tree.InsertItem("New", root, 0, 4, 5, 0);
    ASSERT_TRUE(tree.GetItemImage(withImages, image, selected));
    EXPECT_EQ(image, 4);
    EXPECT_EQ(selected, 5);
    // An image list that cannot be loaded is reported as false.
    EXPECT_FALSE(tree.CreateImageList(99999, 18, 18, 34));
}

TEST_F(TreeControlTest, OrderWalksFollowTheDisplay) {
    std::vector<std::string> down, up;
    // Goes down depth first: a node, then its children, then its next sibling, so Inlet comes
    // between MyTank and Pump.
    for (NxTreeHandle at = tree.GetRootItem(); at; at = tree.GetNextItemInOrder(at))
        down.push_back(Text(at));
    // With 0 the start is the last node of the whole tree, Tank Valve, which lies inside the last
    // top-level node.
    for (NxTreeHandle at = tree.GetLastItemInOrder(0); at; at = tree.GetPrevItemInOrder(at))
        up.push_back(Text(at));
    const std::vector<std::string> expected = {"Plant",  "Tank1", "Tank Level", "Tank_1",
                                               "MyTank", "Inlet", "Pump",       "Tank Valve"};
    EXPECT_EQ(down, expected);
    // Walking up must give exactly the downward order reversed.
    EXPECT_EQ(up, std::vector<std::string>(expected.rbegin(), expected.rend()));
}

TEST_F(TreeControlTest, FindText) {
    struct Case {
        const char* name;
        const char* text;
        // In the order in which FindText takes them.
        bool caseSensitive, down, wholeWords, wrap;
        NxTreeHandle start;
        const char* expected;
    };
    // A digit or a blank ends a word, an underscore or a letter does not. From Tank Level
    // downwards, Tank_1 and MyTank are therefore passed over, Inlet and Pump do not hold the text,
    // and Tank Valve matches. Going up from Pump, the same two are passed over and Tank Level is
    // found.
    const Case cases[] = {
        {"whole word at the end of the name", "Tank", false, true, true, true, root, "Tank1"},
        {"whole word before a blank", "Tank", false, true, true, true, tank1, "Tank Level"},
        {"neither after '_' nor after a letter", "Tank", false, true, true, true, tankLevel, "Tank Valve"},
        {"a later occurrence counts", "Valve", false, true, true, true, root, "Tank Valve"},
        {"part of a word without whole words", "tank", false, true, false, true, tankUnderscore, "MyTank"},
        {"case-sensitive", "tank", true, true, false, true, root, "null"},
        {"down from the last node wraps to the top", "Plant", false, true, false, true, valve, "Plant"},
        {"down from the last node without wrap", "Plant", false, true, false, false, valve, "null"},
        {"up", "Tank", false, false, true, true, pump, "Tank Level"},
        {"up from the top wraps to the last node", "Valve", false, false, false, true, root, "Tank Valve"},
        {"the start node is never tested", "Inlet", false, true, false, true, inlet, "null"},
        {"no start node: the selected one", "Pump", false, true, false, false, 0, "Pump"},
        {"empty text", "", false, true, false, true, root, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(tree.FindText(c.text, c.caseSensitive, c.down, c.wholeWords, c.wrap, c.start)),
                  c.expected);
    }
}

// A live start node also marks where a wrapped search has come full round. A deleted one is never
// met again, so the search needs another way to end, or it would loop for ever.
TEST_F(TreeControlTest, FindTextFromADeadStartEndsAfterOneRound) {
    const NxTreeHandle gone = Add("Gone", root);
    tree.SelectItem(gone);
    tree.DeleteItem(gone);
    // Deleting the selected node leaves nothing selected, not a dead handle.
    EXPECT_EQ(tree.GetSelectedItem(), 0u);
    EXPECT_EQ(tree.FindText("Nothing", false, true, false, true, gone), 0u);
}

TEST_F(TreeControlTest, ModelRowsFollowTheNodes) {
    EXPECT_EQ(tree.rowCount(), 2);
    const QModelIndex plant = tree.IndexOf(root);
    EXPECT_EQ(tree.rowCount(plant), 4);
    EXPECT_EQ(tree.HandleOf(tree.index(3, 0, plant)), myTank);
    EXPECT_EQ(tree.data(tree.IndexOf(tankLevel), Qt::DisplayRole).toString(), QStringLiteral("Tank Level"));
    tree.DeleteItem(tankLevel);
    EXPECT_EQ(tree.HandleOf(tree.index(1, 0, plant)), tankUnderscore);
    // Only Tank Level, at row 1, was deleted: Tank_1 moves from row 2 to 1 and MyTank from 3 to 2.
    EXPECT_EQ(tree.IndexOf(myTank).row(), 2);
    // Names are code-page bytes.
    tree.SetItemText(tank1, "Tr\xe9s\x80");
    // Byte 0x80 settles which code page applies: in Windows-1252 it is the euro sign, in Latin-1 a
    // control character.
    EXPECT_EQ(tree.data(tree.IndexOf(tank1), Qt::DisplayRole).toString(), QString::fromUtf8("Trés€"));
}

// Inserts and deletes anywhere in a folder keep every later sibling's row, its model index and
// the sibling walks in one order.
TEST_F(TreeControlTest, RowsFollowInsertsAndDeletesAnywhereInAFolder) {
    // Walks the siblings while counting rows and checks at each node that handle to row, row to
    // handle and the step back all agree. It returns the names, so each change below is followed
    // by a full check of the folder.
    const auto children = [this](NxTreeHandle parent) {
        std::vector<std::string> texts;
        int row = 0;
        for (NxTreeHandle node = tree.GetChildItem(parent); node;
             node = tree.GetNextSiblingItem(node), ++row) {
            texts.push_back(Text(node));
            EXPECT_EQ(tree.IndexOf(node).row(), row) << Text(node);
            EXPECT_EQ(tree.HandleOf(tree.index(row, 0, tree.IndexOf(parent))), node) << Text(node);
            // The first child has nothing before it and must answer 0.
            EXPECT_EQ(tree.GetPrevSiblingItem(node),
                      row ? tree.HandleOf(tree.index(row - 1, 0, tree.IndexOf(parent))) : 0);
        }
        EXPECT_EQ(row, tree.GetChildCount(parent));
        return texts;
    };
    // Placed between two existing siblings, so Tank_1 and MyTank each move down one row.
    const NxTreeHandle middle = tree.InsertItem("Middle", root, tankLevel, 0, 1, 0);
    EXPECT_EQ(children(root),
              (std::vector<std::string>{"Tank1", "Tank Level", "Middle", "Tank_1", "MyTank"}));
    tree.DeleteItem(tank1); // the first
    EXPECT_EQ(children(root), (std::vector<std::string>{"Tank Level", "Middle", "Tank_1", "MyTank"}));
    tree.DeleteItem(myTank); // the last, with its child
    EXPECT_FALSE(tree.IsItem(inlet));
    EXPECT_EQ(children(root), (std::vector<std::string>{"Tank Level", "Middle", "Tank_1"}));
    tree.DeleteItem(middle);
    EXPECT_EQ(children(root), (std::vector<std::string>{"Tank Level", "Tank_1"}));
    tree.InsertItem("Top", root, NxTreeControl::First(), 0, 1, 0);
    EXPECT_EQ(children(root), (std::vector<std::string>{"Top", "Tank Level", "Tank_1"}));
    // From 8: Middle added makes 9, Tank1 gone 8, MyTank with Inlet gone 6, Middle gone 5, Top
    // added 6.
    EXPECT_EQ(tree.GetCount(), 6);
}

// Many changes in a large folder before any row is asked again: each node's row, found from far
// from where it last stood, is its place in the folder.
TEST_F(TreeControlTest, RowsHoldAfterManyChangesBeforeThem) {
    const NxTreeHandle folder = Add("Folder", pump);
    // A plain vector kept in step with the folder: each change to the tree is repeated here at the
    // same position.
    std::vector<NxTreeHandle> expected;
    for (int i = 0; i < 300; ++i)
        expected.push_back(Add(("Item " + std::to_string(i)).c_str(), folder));
    // Every other one of the first 200 deleted, from the front, then one near the end and an
    // insert after a node that stood 100 rows later than it now does.
    for (int i = 0; i < 100; ++i) {
        // Index i moves on by two items each time, because the list has already shrunk by i: pass
        // 0 deletes Item 0, pass 1 Item 2, pass 2 Item 4, up to Item 198. That leaves 200 nodes.
        ASSERT_TRUE(tree.DeleteItem(expected[static_cast<size_t>(i)]));
        expected.erase(expected.begin() + i);
    }
    // Index 180 now holds Item 280, as 100 nodes before it are gone.
    ASSERT_TRUE(tree.DeleteItem(expected[180]));
    expected.erase(expected.begin() + 180);
    // Index 150 holds Item 250, which was created at row 250. The new node must land right behind
    // it, at 151, wherever the tree last knew that row to be.
    const NxTreeHandle inserted = tree.InsertItem("Inserted", folder, expected[150], 0, 1, 0);
    ASSERT_NE(inserted, 0u);
    expected.insert(expected.begin() + 151, inserted);
    // A change near the front, made last, moves nearly all rows once more; Item 250 ends at row
    // 149. In all, 199 nodes are left.
    ASSERT_TRUE(tree.DeleteItem(expected[3]));
    expected.erase(expected.begin() + 3);

    ASSERT_EQ(tree.GetChildCount(folder), static_cast<int>(expected.size()));
    // Asked from the back first (no walk has brought the rows up to date), then walked.
    for (size_t row = expected.size(); row-- > 0;)
        EXPECT_EQ(tree.IndexOf(expected[row]).row(), static_cast<int>(row)) << Text(expected[row]);
    std::vector<NxTreeHandle> walked;
    for (NxTreeHandle node = tree.GetChildItem(folder); node; node = tree.GetNextSiblingItem(node))
        walked.push_back(node);
    EXPECT_EQ(walked, expected);
    std::vector<NxTreeHandle> backwards;
    // Each node goes in at the front, so a correct backward walk gives the same order as the
    // forward one.
    for (NxTreeHandle node = tree.GetLastChildItem(folder); node; node = tree.GetPrevSiblingItem(node))
        backwards.insert(backwards.begin(), node);
    EXPECT_EQ(backwards, expected);
}

} // namespace
