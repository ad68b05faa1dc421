#pragma once
// The tree control base of the workspace trees: an item model over a tree of nodes, each with
// a text (code-page bytes), an image and a selected image from the control's strip, and a
// number of the owner's choosing (item data). Nodes are reached by handles (NxTreeHandle, a
// 32-bit node id, 0: none) that stay valid while the node lives and never name another node
// afterwards: the controls of a process draw their ids from one counter and never reuse one, so
// a handle left over from an earlier tree names nothing in a new one. The control maps the ids
// to its nodes. It also keeps the selected node, so that the search and the classification work
// without a view; a view follows it through the signals.

#include "core/NxLumenString.h"
#include "core/NxTreeHandle.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class NxTreeControl : public QAbstractItemModel {
    Q_OBJECT
public:
    // The roles beside the display text and the decoration.
    enum Role { ItemDataRole = Qt::UserRole + 1, ImageRole, SelectedImageRole, HandleRole };

    explicit NxTreeControl(QObject* parent = nullptr);
    ~NxTreeControl() override;

    // The insert-after positions besides a sibling's handle: the top, the end of the parent.
    static NxTreeHandle First();
    static NxTreeHandle Last();

    // ---- Images ----

    // Attaches the picture strip with that resource number, cut into images of the size;
    // false, with no images attached, when the strip does not exist or holds no image.
    bool CreateImageList(int bitmapId, int width, int height, int initialCount);
    // The owner calls it when the system colours change; the images are drawn with a
    // transparent background, so there is nothing to redo beyond a repaint.
    void ResetImageBackground();
    bool HasImageList() const { return !m_Images.empty(); }
    int GetImageCount() const { return static_cast<int>(m_Images.size()); }

    // ---- Nodes ----

    // Inserts a node under the parent (0: the top level) after the sibling (or First(), Last());
    // an after of 0 is First(). Without an image list the images are not set (-1).
    // The new node's handle; 0 when the parent or the sibling does not exist.
    NxTreeHandle InsertItem(const NxLumenString& text, NxTreeHandle parent, NxTreeHandle after, int image,
                            int selectedImage, intptr_t data);
    bool SetItemText(NxTreeHandle node, const NxLumenString& text);
    NxLumenString GetItemText(NxTreeHandle node) const;
    // The node's item data; -2 for 0 or a dead handle.
    intptr_t GetItemData(NxTreeHandle node) const;
    bool SetItemData(NxTreeHandle node, intptr_t data);
    // The images; false for a dead handle.
    bool GetItemImage(NxTreeHandle node, int& image, int& selectedImage) const;
    bool SetItemImage(NxTreeHandle node, int image, int selectedImage);
    // Deletes the node and everything below it.
    bool DeleteItem(NxTreeHandle node);
    // False when the node has no children; else deletes them (the node stays) and answers true.
    bool DeleteChildren(NxTreeHandle node);
    void DeleteAllItems();
    // True while the handle names a node.
    bool IsItem(NxTreeHandle node) const { return Find(node) != nullptr; }
    int GetCount() const { return m_nCount; }

    // ---- Walks (0 when there is no such node) ----

    NxTreeHandle GetRootItem() const; // the first top-level node
    NxTreeHandle GetParentItem(NxTreeHandle node) const;
    NxTreeHandle GetChildItem(NxTreeHandle node) const; // 0: the first top-level node
    NxTreeHandle GetLastChildItem(NxTreeHandle node) const;
    NxTreeHandle GetNextSiblingItem(NxTreeHandle node) const;
    NxTreeHandle GetPrevSiblingItem(NxTreeHandle node) const;
    int GetChildCount(NxTreeHandle node) const;
    bool ItemHasChildren(NxTreeHandle node) const { return GetChildItem(node) != 0; }
    // Display (pre-order) order.
    NxTreeHandle GetNextItemInOrder(NxTreeHandle node) const;
    NxTreeHandle GetPrevItemInOrder(NxTreeHandle node) const;
    // The last node below the node (0: of the whole tree).
    NxTreeHandle GetLastItemInOrder(NxTreeHandle node) const;

    // ---- Selection and view requests ----

    NxTreeHandle GetSelectedItem() const { return Find(m_hSelected) ? m_hSelected : 0; }
    // Selects the node (0: none) and asks the view to show it.
    void SelectItem(NxTreeHandle node);
    // The view reports the user's selection without asking back.
    void SetSelectedFromView(NxTreeHandle node) { m_hSelected = node; }
    void EnsureVisible(NxTreeHandle node);
    void Expand(NxTreeHandle node);

    // ---- Search ----

    // The first node after the start node (0: the selected one) in the direction whose text
    // holds the search text; the start node itself is never tested. Whole words: the
    // characters around the occurrence are neither letters nor '_'.
    NxTreeHandle FindText(const NxLumenString& text, bool caseSensitive, bool down, bool wholeWords,
                          bool wrap, NxTreeHandle start);
    // Whether a matching node may be the search's result.
    virtual bool IsFindValid(NxTreeHandle node) const;

    // ---- Model ----

    QModelIndex IndexOf(NxTreeHandle node) const;
    NxTreeHandle HandleOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void selectRequested(const QModelIndex& index);
    void ensureVisibleRequested(const QModelIndex& index);
    void expandRequested(const QModelIndex& index);

private:
    struct Node {
        uint32_t id = 0;
        uint32_t parent = 0;
        // Where the node stood among its siblings when last asked (RowOf): inserts and deletes
        // before it leave it behind rather than renumber every later sibling.
        mutable size_t row = 0;
        int image = -1;
        int selectedImage = -1;
        intptr_t data = 0;
        NxLumenString text;
        // The children's ids in order (half the bytes of pointers to move on an insert or a delete).
        std::vector<uint32_t> children;
    };

    // The node of a handle of this control; null for 0 and any other value.
    Node* Find(NxTreeHandle handle) const;
    // The node with that id, 0 being the invisible root above the top level.
    Node* NodeAt(uint32_t id) const;
    // The node a parent handle names: 0 is the invisible root.
    Node* ParentNode(NxTreeHandle parent) const;
    QModelIndex IndexOfNode(const Node& node) const;
    // The node's row among its siblings: its remembered row when that still holds, else the
    // nearest place around it that does (remembered for the next time).
    size_t RowOf(const Node& node) const;
    // The id of the node at the row of its siblings, remembering the row in it.
    NxTreeHandle Remembered(uint32_t id, size_t row) const;
    void Forget(Node& node);
    bool WordsAround(const std::string& text, size_t at, size_t length) const;
    bool Matches(const NxLumenString& nodeText, const std::string& search, bool caseSensitive,
                 bool wholeWords) const;

    // The invisible root above the top level (id 0) and the living nodes by id.
    Node m_Root;
    std::unordered_map<uint32_t, std::unique_ptr<Node>> m_Nodes;
    int m_nCount = 0;
    NxTreeHandle m_hSelected = 0;
    std::vector<QIcon> m_Images;
};
