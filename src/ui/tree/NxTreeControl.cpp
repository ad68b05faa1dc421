/*
 * Keeps a tree of text nodes and serves it to Qt views as a one-column item model. Nodes live in a
 * map keyed by number, and each holds its parent's number and an ordered list of its children's
 * numbers. A hidden root, number 0, carries the top level, so 0 can also mean "no node" to
 * callers. Inserts and deletes change map, child list and count between Qt's begin and end calls.
 * A node's stored row is only a hint, which RowOf corrects when it is next needed. Selecting,
 * expanding and scrolling are passed on as signals, and the text search follows the same walks
 * that callers use.
 */
#include "ui/tree/NxTreeControl.h"

#include "platform/text/NxCodePage.h"
#include "ui/controls/NxResourceBitmaps.h"

#include <QPixmap>

#include <algorithm>
#include <atomic>

namespace {

// The special insert-after positions: above every node id the counter hands out.
constexpr NxTreeHandle kFirstId = UINT32_MAX;
// Also the limit for NextId: the highest number it hands out is one below this, so a real node
// can't be mistaken for an insert position.
constexpr NxTreeHandle kLastId = UINT32_MAX - 1;

const QColor kStripMask(128, 0, 128);

// Works on plain ASCII ranges and leaves other bytes as they are, whatever the locale. Accented
// letters of a code page therefore match only in the same case.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Changes bytes in place without altering the length, so a position found in the lowered text is
// also valid in the original.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), LowerAscii);
    return text;
}

// A word character of the whole-word search: an ASCII letter or '_'; digits are not.
bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

} // namespace

namespace {
// The node ids of every control of the process: never handed out twice, 0 never.
std::atomic<uint32_t> g_lastId{0};

// The next id; 0 once the ids below the insert-after positions are spent.
uint32_t NextId() {
    // A failed exchange loads the current counter into last, so the limit is tested again on each
    // attempt before a number is taken.
    uint32_t last = g_lastId.load();
    do {
        if (last + 1 >= kLastId)
            return 0;
    } while (!g_lastId.compare_exchange_weak(last, last + 1));
    return last + 1;
}
} // namespace

NxTreeControl::NxTreeControl(QObject* parent) : QAbstractItemModel(parent) {}

NxTreeControl::~NxTreeControl() = default;

NxTreeHandle NxTreeControl::First() {
    return kFirstId;
}

NxTreeHandle NxTreeControl::Last() {
    return kLastId;
}

// Number 0 gives the hidden root, which is not in the map. An unknown or deleted number gives
// null, and since numbers are not reused, an old handle can't reach a newer node.
NxTreeControl::Node* NxTreeControl::NodeAt(uint32_t id) const {
    if (id == 0)
        return const_cast<Node*>(&m_Root);
    const auto found = m_Nodes.find(id);
    return found == m_Nodes.end() ? nullptr : found->second.get();
}

// For calls that need a real node: 0 gives null, so the hidden root can't be renamed, deleted or
// given data through a handle.
NxTreeControl::Node* NxTreeControl::Find(NxTreeHandle handle) const {
    return handle == 0 ? nullptr : NodeAt(handle);
}

// For calls where 0 means the top level, such as inserting or listing children. A nonzero handle
// without a node still gives null and does not fall back to the root.
NxTreeControl::Node* NxTreeControl::ParentNode(NxTreeHandle parent) const {
    return parent ? Find(parent) : NodeAt(0);
}

// ---- Images ----

bool NxTreeControl::CreateImageList(int bitmapId, int width, int height, int initialCount) {
    // The old images go first, so a failed call leaves the list empty.
    m_Images.clear();
    const QImage strip = NxImageStrip(bitmapId, kStripMask);
    if (strip.isNull() || width <= 0 || height <= 0)
        return false;
    // The count only reserves memory. How many images there are is decided by the strip: cutting
    // goes on until NxStripImage returns a null image.
    m_Images.reserve(static_cast<size_t>(std::max(initialCount, 0)));
    for (int index = 0;; ++index) {
        const QImage image = NxStripImage(strip, QSize(width, height), index);
        if (image.isNull())
            break;
        m_Images.emplace_back(QPixmap::fromImage(image));
    }
    if (m_Images.empty())
        return false;
    // Any node at all implies at least one at the top level, so rowCount() - 1 is a valid row
    // here.
    if (m_nCount > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
    return true;
}

void NxTreeControl::ResetImageBackground() {
    if (m_nCount > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

// ---- Nodes ----

NxTreeHandle NxTreeControl::InsertItem(const NxLumenString& text, NxTreeHandle parent, NxTreeHandle after,
                                       int image, int selectedImage, intptr_t data) {
    Node* parentNode = ParentNode(parent);
    if (!parentNode)
        return 0;
    // Row 0 stands for both First() and an after of 0. Last() appends, and a sibling at row 2
    // gives row 3. A sibling that is unknown or sits under another parent makes the insert fail.
    size_t row = 0;
    if (after == Last()) {
        row = parentNode->children.size();
    } else if (after && after != First()) {
        const Node* sibling = Find(after);
        if (!sibling || sibling->parent != parentNode->id)
            return 0;
        row = RowOf(*sibling) + 1;
    }
    // The last step that can fail comes before beginInsertRows, because returning between the
    // begin and end calls would leave the views waiting for an insert that never finishes.
    const uint32_t id = NextId();
    if (id == 0)
        return 0;

    auto node = std::make_unique<Node>();
    node->id = id;
    node->parent = parentNode->id;
    node->text = text;
    node->data = data;
    // Image numbers are kept only if the image list exists at this moment, so it has to be created
    // before the nodes that use it are inserted.
    if (HasImageList()) {
        node->image = image;
        node->selectedImage = selectedImage;
    }

    // Qt must hear of the new row while the model still shows the old state. The later siblings
    // keep their old row hints, now one too low, and RowOf corrects each when asked.
    const int qtRow = static_cast<int>(row);
    beginInsertRows(parentNode->id == 0 ? QModelIndex() : IndexOfNode(*parentNode), qtRow, qtRow);
    node->row = row;
    m_Nodes.emplace(id, std::move(node));
    parentNode->children.insert(parentNode->children.begin() + static_cast<std::ptrdiff_t>(row), id);
    ++m_nCount;
    endInsertRows();
    return id;
}

// Gives the node's present place among its siblings, trusting the stored row only if the node's
// number really stands there. Otherwise it searches outwards and stores what it finds. With a hint
// of 40 in a long list, it reads rows 24 to 39, then 40 to 55, then with the doubled window 0 to
// 23 and 56 to 87.
size_t NxTreeControl::RowOf(const Node& node) const {
    const std::vector<uint32_t>& siblings = NodeAt(node.parent)->children;
    const size_t hint = node.row;
    if (hint < siblings.size() && siblings[hint] == node.id)
        return hint;
    // The siblings before it changed since: the node moved by as many places as were inserted or
    // deleted there. Windows growing around the old place find it after about that many ids
    // read, a contiguous read each; renumbering every later sibling at each change instead made
    // deleting one by one from a large folder quadratic.
    const auto first = siblings.begin();
    // After deletes the hint can lie beyond the end, so it is cut to the list's size before it
    // serves as the starting point.
    size_t low = std::min(hint, siblings.size());
    size_t high = low; // [low, high) is searched
    for (size_t window = 16;; window *= 2) {
        const size_t lower = low > window ? low - window : 0;
        const size_t higher = std::min(siblings.size(), high + window);
        const auto below = std::find(first + static_cast<std::ptrdiff_t>(lower),
                                     first + static_cast<std::ptrdiff_t>(low), node.id);
        if (below != first + static_cast<std::ptrdiff_t>(low))
            return node.row = static_cast<size_t>(below - first);
        const auto above = std::find(first + static_cast<std::ptrdiff_t>(high),
                                     first + static_cast<std::ptrdiff_t>(higher), node.id);
        if (above != first + static_cast<std::ptrdiff_t>(higher))
            return node.row = static_cast<size_t>(above - first);
        if (lower == 0 && higher == siblings.size())
            return node.row = 0; // not reached: every living node stands among its parent's children
        // The part already searched becomes the gap between the two windows, so no number is read
        // twice.
        low = lower;
        high = higher;
    }
}

bool NxTreeControl::SetItemText(NxTreeHandle node, const NxLumenString& text) {
    Node* found = Find(node);
    if (!found)
        return false;
    found->text = text;
    const QModelIndex at = IndexOfNode(*found);
    emit dataChanged(at, at, {Qt::DisplayRole});
    return true;
}

NxLumenString NxTreeControl::GetItemText(NxTreeHandle node) const {
    const Node* found = Find(node);
    return found ? found->text : NxLumenString();
}

// An unknown node gives -2. A node may hold -2 as its own data, so the value alone does not prove
// that the node is missing.
intptr_t NxTreeControl::GetItemData(NxTreeHandle node) const {
    const Node* found = Find(node);
    return found ? found->data : -2;
}

bool NxTreeControl::SetItemData(NxTreeHandle node, intptr_t data) {
    Node* found = Find(node);
    if (!found)
        return false;
    found->data = data;
    return true;
}

bool NxTreeControl::GetItemImage(NxTreeHandle node, int& image, int& selectedImage) const {
    const Node* found = Find(node);
    if (!found)
        return false;
    image = found->image;
    selectedImage = found->selectedImage;
    return true;
}

bool NxTreeControl::SetItemImage(NxTreeHandle node, int image, int selectedImage) {
    Node* found = Find(node);
    if (!found)
        return false;
    found->image = image;
    found->selectedImage = selectedImage;
    const QModelIndex at = IndexOfNode(*found);
    emit dataChanged(at, at, {Qt::DecorationRole});
    return true;
}

// Takes a node and everything below it out of the map and the count, children first because the
// node owns their list. The list of its parent is left to the caller. The node is destroyed at the
// end, so the reference must not be used afterwards.
void NxTreeControl::Forget(Node& node) {
    for (uint32_t child : node.children)
        Forget(*NodeAt(child));
    --m_nCount;
    m_Nodes.erase(node.id);
}

bool NxTreeControl::DeleteItem(NxTreeHandle node) {
    Node* found = Find(node);
    if (!found)
        return false;
    Node& parent = *NodeAt(found->parent);
    // The row has to be found while the node is still in its parent's list, since RowOf searches
    // that list.
    const size_t row = RowOf(*found);
    beginRemoveRows(parent.id == 0 ? QModelIndex() : IndexOfNode(parent), static_cast<int>(row),
                    static_cast<int>(row));
    // Unlinked before it is destroyed, so the parent's list does not name a node that is gone.
    // After Forget the found pointer is dead.
    parent.children.erase(parent.children.begin() + static_cast<std::ptrdiff_t>(row));
    Forget(*found);
    endRemoveRows();
    return true;
}

// Removes all children as one block of rows and keeps the node itself. It returns false when there
// is nothing to remove, as an empty range may not be announced to Qt. Handle 0 is refused too;
// DeleteAllItems clears the whole tree.
bool NxTreeControl::DeleteChildren(NxTreeHandle node) {
    Node* found = Find(node);
    if (!found || found->children.empty())
        return false;
    beginRemoveRows(IndexOfNode(*found), 0, static_cast<int>(found->children.size()) - 1);
    for (uint32_t child : found->children)
        Forget(*NodeAt(child));
    found->children.clear();
    endRemoveRows();
    return true;
}

// A model reset replaces the row-by-row messages, and views drop their indexes. The number counter
// is not set back, so handles from before stay unknown.
void NxTreeControl::DeleteAllItems() {
    beginResetModel();
    m_Nodes.clear();
    m_Root.children.clear();
    m_nCount = 0;
    m_hSelected = 0;
    endResetModel();
}

// ---- Walks ----

NxTreeHandle NxTreeControl::GetRootItem() const {
    return GetChildItem(0);
}

// A top-level node gives 0, the root's number, which callers read as "no parent".
// GetNextItemInOrder relies on this to end its climb.
NxTreeHandle NxTreeControl::GetParentItem(NxTreeHandle node) const {
    const Node* found = Find(node);
    return found ? found->parent : 0;
}

NxTreeHandle NxTreeControl::GetChildItem(NxTreeHandle node) const {
    const Node* found = ParentNode(node);
    return found && !found->children.empty() ? found->children.front() : 0;
}

NxTreeHandle NxTreeControl::GetLastChildItem(NxTreeHandle node) const {
    const Node* found = ParentNode(node);
    return found && !found->children.empty() ? found->children.back() : 0;
}

NxTreeHandle NxTreeControl::GetNextSiblingItem(NxTreeHandle node) const {
    const Node* found = Find(node);
    if (!found)
        return 0;
    const std::vector<uint32_t>& siblings = NodeAt(found->parent)->children;
    // The row is brought up to date once, and the sibling's own hint is then set from it, so a
    // loop over siblings does not search again at each step.
    const size_t next = RowOf(*found) + 1;
    return next < siblings.size() ? Remembered(siblings[next], next) : 0;
}

NxTreeHandle NxTreeControl::GetPrevSiblingItem(NxTreeHandle node) const {
    const Node* found = Find(node);
    if (!found)
        return 0;
    const size_t row = RowOf(*found);
    return row == 0 ? 0 : Remembered(NodeAt(found->parent)->children[row - 1], row - 1);
}

NxTreeHandle NxTreeControl::Remembered(uint32_t id, size_t row) const {
    // A walk over the siblings after inserts or deletes before them then finds each next row at
    // once instead of searching around a stale one.
    NodeAt(id)->row = row;
    return id;
}

int NxTreeControl::GetChildCount(NxTreeHandle node) const {
    const Node* found = ParentNode(node);
    return found ? static_cast<int>(found->children.size()) : 0;
}

// Next node from top to bottom, as if all were expanded: the first child, or else the next sibling
// of the node or of its nearest ancestor that has one. If A holds B and D, B holds C, and E
// follows A, the order is A, B, C, D, E; from C the climb to B finds D.
NxTreeHandle NxTreeControl::GetNextItemInOrder(NxTreeHandle node) const {
    if (!Find(node))
        return 0;
    if (NxTreeHandle child = GetChildItem(node))
        return child;
    for (NxTreeHandle at = node; at; at = GetParentItem(at)) {
        if (NxTreeHandle next = GetNextSiblingItem(at))
            return next;
    }
    return 0;
}

// The reverse of GetNextItemInOrder: the deepest last node below the previous sibling, or the
// parent if there is no such sibling. With the same tree, E leads to D, D to C, and B to A.
NxTreeHandle NxTreeControl::GetPrevItemInOrder(NxTreeHandle node) const {
    if (!Find(node))
        return 0;
    if (NxTreeHandle previous = GetPrevSiblingItem(node))
        return GetLastItemInOrder(previous);
    return GetParentItem(node);
}

// Follows last children down to a node without any. With 0 it starts at the last top-level node
// and so finds the end of the whole tree, or 0 if the tree is empty.
NxTreeHandle NxTreeControl::GetLastItemInOrder(NxTreeHandle node) const {
    NxTreeHandle at = node ? node : GetLastChildItem(0);
    while (NxTreeHandle last = at ? GetLastChildItem(at) : 0)
        at = last;
    return at;
}

// ---- Selection and view requests ----

void NxTreeControl::SelectItem(NxTreeHandle node) {
    m_hSelected = Find(node) ? node : 0;
    emit selectRequested(IndexOf(m_hSelected));
}

void NxTreeControl::EnsureVisible(NxTreeHandle node) {
    if (Find(node))
        emit ensureVisibleRequested(IndexOf(node));
}

void NxTreeControl::Expand(NxTreeHandle node) {
    if (Find(node))
        emit expandRequested(IndexOf(node));
}

// ---- Search ----

bool NxTreeControl::IsFindValid(NxTreeHandle) const {
    return true;
}

// Checks only the characters next to the hit; the start and end of the text count as borders. As
// digits are not word characters, "buy" is a whole word in "buy2" but not in "buyer".
bool NxTreeControl::WordsAround(const std::string& text, size_t at, size_t length) const {
    if (at > 0 && IsWordCharacter(text[at - 1]))
        return false;
    const size_t end = at + length;
    return end >= text.size() || !IsWordCharacter(text[end]);
}

// The search text must already be lowered when case is ignored, and must not be empty, or from
// would not advance. Looking for the whole word "cat" in "concat cat", the hit at 3 fails because
// of the "n" before it, the search resumes at 6, and the hit at 7 succeeds.
bool NxTreeControl::Matches(const NxLumenString& nodeText, const std::string& search, bool caseSensitive,
                            bool wholeWords) const {
    const std::string text = caseSensitive ? std::string(nodeText) : Lowered(nodeText);
    for (size_t from = 0;;) {
        const size_t at = text.find(search, from);
        if (at == std::string::npos)
            return false;
        if (!wholeWords || WordsAround(text, at, search.size()))
            return true;
        from = at + search.size();
    }
}

NxTreeHandle NxTreeControl::FindText(const NxLumenString& text, bool caseSensitive, bool down,
                                     bool wholeWords, bool wrap, NxTreeHandle start) {
    if (text.empty())
        return 0;
    // Without a start node the search begins at the selection; without that too, at the first node
    // going down or the last going up.
    if (!start)
        start = GetSelectedItem();
    const std::string search = caseSensitive ? std::string(text) : Lowered(text);
    auto step = [&](NxTreeHandle node) { return down ? GetNextItemInOrder(node) : GetPrevItemInOrder(node); };
    auto restart = [&] { return down ? GetRootItem() : GetLastItemInOrder(0); };

    // Past the end the search goes round to the other end only when it wraps.
    NxTreeHandle candidate = start ? step(start) : 0;
    if (!candidate && (wrap || !start))
        candidate = restart();
    bool wrapped = false;
    // The start node itself is not tested: reaching it again means the round is complete. A
    // wrapping search from the only matching node therefore returns 0.
    while (candidate && candidate != start) {
        if (Matches(Find(candidate)->text, search, caseSensitive, wholeWords) && IsFindValid(candidate))
            return candidate;
        NxTreeHandle next = step(candidate);
        if (!next) {
            // Once round the whole tree at most: without a start node a second pass would not end.
            if (!wrap || !start || wrapped)
                return 0;
            wrapped = true;
            next = restart();
        }
        candidate = next;
    }
    return 0;
}

// ---- Model ----

QModelIndex NxTreeControl::IndexOfNode(const Node& node) const {
    return node.id == 0 ? QModelIndex()
                        : createIndex(static_cast<int>(RowOf(node)), 0, static_cast<quintptr>(node.id));
}

QModelIndex NxTreeControl::IndexOf(NxTreeHandle node) const {
    const Node* found = Find(node);
    return found ? IndexOfNode(*found) : QModelIndex();
}

// Gives 0 for an index of another model, such as a proxy, whose internal number would mean nothing
// here, and for a node deleted since.
NxTreeHandle NxTreeControl::HandleOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this)
        return 0;
    const auto id = static_cast<uint32_t>(index.internalId());
    return Find(id) ? id : 0;
}

QModelIndex NxTreeControl::index(int row, int column, const QModelIndex& parent) const {
    const Node* parentNode =
        parent.isValid() ? NodeAt(static_cast<uint32_t>(parent.internalId())) : NodeAt(0);
    if (!parentNode || column != 0 || row < 0 || static_cast<size_t>(row) >= parentNode->children.size())
        return {};
    return createIndex(row, 0, static_cast<quintptr>(parentNode->children[static_cast<size_t>(row)]));
}

// The parent of a top-level node is the root, which IndexOfNode turns into the invalid index that
// Qt expects.
QModelIndex NxTreeControl::parent(const QModelIndex& child) const {
    const Node* node = child.isValid() ? NodeAt(static_cast<uint32_t>(child.internalId())) : nullptr;
    return node ? IndexOfNode(*NodeAt(node->parent)) : QModelIndex();
}

// Only column 0 has children, by Qt's convention for trees. The invalid index has column -1,
// passes this test and gets the number of top-level nodes.
int NxTreeControl::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    const Node* node = parent.isValid() ? NodeAt(static_cast<uint32_t>(parent.internalId())) : NodeAt(0);
    return node ? static_cast<int>(node->children.size()) : 0;
}

int NxTreeControl::columnCount(const QModelIndex&) const {
    return 1;
}

bool NxTreeControl::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QVariant NxTreeControl::data(const QModelIndex& index, int role) const {
    const Node* node = index.isValid() ? NodeAt(static_cast<uint32_t>(index.internalId())) : nullptr;
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return NxCodePage::ToQString(node->text);
    case Qt::DecorationRole: {
        const bool selected = node->id == m_hSelected;
        const int image = selected ? node->selectedImage : node->image;
        // An image number outside the list, negative ones included, shows no picture, while
        // ImageRole still returns the number as stored.
        if (image < 0 || static_cast<size_t>(image) >= m_Images.size())
            return {};
        return m_Images[static_cast<size_t>(image)];
    }
    case ItemDataRole:
        return QVariant::fromValue<qintptr>(node->data);
    case ImageRole:
        return node->image;
    case SelectedImageRole:
        return node->selectedImage;
    case HandleRole:
        return QVariant::fromValue<quintptr>(node->id);
    default:
        return {};
    }
}

Qt::ItemFlags NxTreeControl::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
