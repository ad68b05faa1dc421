// The nodes of strategy items: the picture and folder by the item's kind, the place among the
// folder's children, and the subtree of an I/O unit (its channel, E/Rs and PIDs folders).

#include "ui/tree/NxStrategyTreeControl.h"

#include "charts/CSubroutineDoc.h"
#include "charts/NxFlowchartDocument.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "io/NxIoUnit.h"
#include "items/NxChannelItem.h"
#include "items/NxLumenVariable.h"
#include "items/events/NxEventReaction.h"
#include "items/pid/NxPidLoop.h"
#include "platform/strings/NxStrings.h"

#include <algorithm>

using namespace NxTypeMaskWords;

namespace {

// Turns database items into tree nodes: LookOf picks picture and folder from the type mask,
// InsertStrategyItem finds parent and predecessor, inserts the node and stores its handle in the
// item. A new I/O unit then gets its folders and their contents from BuildUnitSubtree and
// AddUnitChildren. Nodes inside a unit's folders are ordered by number through m_SortKeys, which
// must be filled at each insertion, because ChildBefore searches by it. m_UnitFolders remembers
// the folders per unit id, and the classification of nodes depends on them.
constexpr int kSubroutinesUsedText = 384;
constexpr int kEventReactionsText = 219;
constexpr int kPidsText = 220;

// The picture of a node and, for an item of an included subroutine, the folder it goes into.
struct ItemLook {
    int image = 0;
    int subroutineFolder = -1; // CSubroutineDoc::TreeFolder, -1 none
    bool owned = false;        // belongs to an I/O unit
};

// One row of the picture table: the bits tested in a word, the pictures (persistent, other,
// initialised on download; one number for kinds without scope) and the subroutine folder.
struct KindRow {
    int word;
    uint32_t bits;
    int persistent, other, onDownload;
    int subroutineFolder;
};

constexpr int kNone = -1;
// LookOf takes the first row that matches, so the order counts: the pointer row stands first and
// wins over whatever other bits a pointer's mask carries. As an example, a 32-bit integer variable
// shows picture 29 when persistent, 50 when initialised on download and 16 otherwise.
const KindRow kVariableRows[] = {
    {3, kPointer, 25, 25, 25, CSubroutineDoc::folderPointerVariables},
    {1, kChart, 4, 4, 4, kNone},
    {3, kInteger32Variable, 29, 16, 50, CSubroutineDoc::folderNumericVariables},
    {3, kInteger64Variable, 35, 34, 54, CSubroutineDoc::folderNumericVariables},
    {3, kFloatVariable, 27, 14, 48, CSubroutineDoc::folderNumericVariables},
    {3, kDownTimerVariable, 20, 20, 20, CSubroutineDoc::folderNumericVariables},
    {3, kUpTimerVariable, 8, 8, 8, CSubroutineDoc::folderNumericVariables},
    {3, kStringVariable, 31, 18, 52, CSubroutineDoc::folderStringVariables},
    {3, kCommunicationHandle, 39, 38, 56, CSubroutineDoc::folderCommHandles},
    {3, kInteger32Table, 30, 17, 51, CSubroutineDoc::folderNumericTables},
    {3, kInteger64Table, 37, 36, 55, CSubroutineDoc::folderNumericTables},
    {3, kFloatTable, 28, 15, 49, CSubroutineDoc::folderNumericTables},
    {3, kStringTable, 32, 19, 53, CSubroutineDoc::folderStringTables},
    {3, kPointerTable, 26, 26, 26, CSubroutineDoc::folderPointerVariables},
    {2, kDigitalUnits, 6, 6, 6, kNone},
    {2, kAnalogUnits, 5, 5, 5, kNone},
    {2, kHighDensityMixedUnit, 42, 42, 42, kNone},
};

bool Has(const NxTypeMask& mask, int word, uint32_t bits) {
    // One shared bit is enough, so a constant that combines several kinds matches an item of any
    // of them.
    return (mask.GetWord(word) & bits) != 0;
}

bool IsPointer(const NxTypeMask& mask) {
    return Has(mask, 3, kPointer);
}
bool IsDigitalPoint(const NxTypeMask& mask) {
    return Has(mask, 0, kDigitalInputsOrOutputs);
}
bool IsAnalogPoint(const NxTypeMask& mask) {
    return Has(mask, 1, kAnalogInputOrOutput);
}
bool IsSerialChannel(const NxTypeMask& mask) {
    return Has(mask, 1, kSerialChannel);
}
bool IsChannelKind(const NxTypeMask& mask) {
    // A pointer is ruled out first, so that bits of a channel kind in its mask do not make it
    // count as a channel.
    return !IsPointer(mask) && (IsDigitalPoint(mask) || IsAnalogPoint(mask) || IsSerialChannel(mask));
}
bool IsEventReaction(const NxTypeMask& mask) {
    return !IsPointer(mask) && Has(mask, 1, kEventReactions);
}
bool IsPidLoop(const NxTypeMask& mask) {
    return !IsPointer(mask) && Has(mask, 1, kPidLoops);
}
bool IsUnit(const NxTypeMask& mask) {
    // Units are recognised by bits in word 2 or by a value from 1 to 7 in word 4; a word 4 of 8
    // alone does not qualify.
    return !IsPointer(mask) && (Has(mask, 2, kAllUnitsLow) || (mask.GetWord(4) >= 1 && mask.GetWord(4) <= 7));
}

NxTypeMask AllUnits() {
    return NxTypeMask(0, 0, kAllUnitsLow, 0, kAllUnitsHigh);
}

int PointImage(const NxTypeMask& mask) {
    if (IsDigitalPoint(mask))
        return Has(mask, 0, kDigitalInputs) ? 21 : 11;
    if (IsAnalogPoint(mask))
        return Has(mask, 1, kAnalogInput) ? 10 : 22;
    return 45;
}

ItemLook LookOf(const NxLumenItem& item) {
    const NxTypeMask mask = item.GetTypeMask();
    for (const KindRow& row : kVariableRows) {
        if (!Has(mask, row.word, row.bits))
            continue;
        ItemLook look;
        look.subroutineFolder = row.subroutineFolder;
        look.image = row.other;
        if (const auto* variable = dynamic_cast<const NxLumenVariable*>(&item)) {
            // Scope 1 is tested before the initialisation kind, so a persistent variable keeps the
            // persistent picture even if its initialisation kind is 0.
            if (variable->GetScope() == 1)
                look.image = row.persistent;
            else if (variable->GetInitKind() == 0)
                look.image = row.onDownload;
        }
        return look;
    }
    ItemLook look;
    // Reached when no table row matched. The units with a picture of their own (5, 6 and 42) have
    // therefore been dealt with already, and the remaining ones share 33. An item that matches
    // nothing keeps picture 0 and no folder.
    if (Has(mask, 2, kMixedUnits) || mask.GetWord(4) != 0)
        look.image = 33;
    else if (Has(mask, 1, kEventReactions))
        look = {13, kNone, true};
    else if (Has(mask, 1, kPidLoops))
        look = {12, kNone, true};
    else if (IsDigitalPoint(mask) || IsAnalogPoint(mask) || IsSerialChannel(mask))
        look = {PointImage(mask), kNone, true};
    return look;
}

// The owning unit of an item of a unit; -1 for others.
int OwnerOf(const NxLumenItem& item) {
    if (const auto* er = dynamic_cast<const NxEventReaction*>(&item))
        return er->GetUnitId();
    if (const auto* loop = dynamic_cast<const NxPidLoop*>(&item))
        return loop->GetUnitId();
    if (const auto* channel = dynamic_cast<const NxChannelItem*>(&item))
        return channel->GetOwningUnitId();
    return -1;
}

} // namespace

int NxStrategyTreeControl::SortKeyOf(const NxLumenItem& item) {
    // The key is the number by which an item is ordered in its unit's folder. Pointers and items
    // outside a unit give 0, which is also a valid channel or E/R number, so 0 cannot be read as
    // "no key".
    if (IsPointer(item.GetTypeMask()))
        return 0;
    if (const auto* er = dynamic_cast<const NxEventReaction*>(&item))
        return er->GetNumber();
    if (const auto* loop = dynamic_cast<const NxPidLoop*>(&item))
        return loop->GetPIDIndex();
    if (const auto* channel = dynamic_cast<const NxChannelItem*>(&item))
        return channel->GetChannel();
    return 0;
}

NxTreeHandle NxStrategyTreeControl::ChildBefore(NxTreeHandle folder, int key) const {
    // The children of a unit's folder stand in the order of their keys: a binary search over
    // the rows finds the last one below the key.
    int low = 0;
    int high = GetChildCount(folder);
    const QModelIndex parent = IndexOf(folder);
    auto keyAt = [&](int row) {
        const NxTreeHandle child = HandleOf(index(row, 0, parent));
        const auto found = m_SortKeys.find(child);
        // A child without a recorded key counts as -1 and so sorts before the numbered ones. The
        // search relies on ascending keys, so a missing entry in the middle of a folder would
        // mislead it.
        return found == m_SortKeys.end() ? -1 : found->second;
    };
    // With keys 0, 2, 5, 9 and a new key 5, the range shrinks from 0..4 to 0..2 and then to 2..2,
    // so row 1 (key 2) is returned and the new node goes before the existing 5. A result of 0
    // means nothing is lower, and First() is returned.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (keyAt(middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low == 0 ? First() : HandleOf(index(low - 1, 0, parent));
}

NxTreeHandle NxStrategyTreeControl::GetUnitChildInsertAfter(const NxLumenItem& item) const {
    const int key = SortKeyOf(item);
    // Zero is the lowest number, so the item goes to the front without a search.
    if (key == 0)
        return First();
    const NxTypeMask mask = item.GetTypeMask();
    const UnitFolders folders = GetUnitFolders(OwnerOf(item));
    const NxTreeHandle folder = IsEventReaction(mask) ? folders.eventReactions
                                : IsPidLoop(mask)     ? folders.pids
                                                      : folders.channels;
    // An empty folder needs no search, as the new node will be its sole child.
    if (!folder || !ItemHasChildren(folder))
        return Last();
    return ChildBefore(folder, key);
}

CSubroutineDoc* NxStrategyTreeControl::SubroutineDocOf(int scopeKind, int scopeId) const {
    NxAppDatabase* app = NxGetAppDatabase();
    // Null for the strategy scope and also when no subroutine document is found for the id;
    // callers then have no folder to insert into.
    if (scopeKind != NxScopeSubroutine || !app)
        return nullptr;
    return dynamic_cast<CSubroutineDoc*>(app->FindSubroutineDoc(scopeId));
}

bool NxStrategyTreeControl::PlaceOwnedItem(const NxLumenItem& item, int scopeKind, CSubroutineDoc* subroutine,
                                           NxTreeHandle& parent, NxTreeHandle& after) const {
    // Passed parameters have ids below -1 and go to the end of the parameters folder. This is
    // settled before the search for an owning unit, which does not apply to them.
    if (scopeKind == NxScopeSubroutine && item.GetId() < -1) {
        parent = subroutine ? subroutine->GetTreeFolder(CSubroutineDoc::folderParameters) : 0;
        after = parent ? GetLastChildItem(parent) : 0;
        return parent != 0;
    }
    const int unitId = OwnerOf(item);
    std::unique_ptr<NxLumenItem> unit;
    // The owning unit is looked up in the strategy scope whatever the scope of the item. Without
    // it the method returns false and InsertStrategyItem makes no node.
    if (NxDataDude* database = Database())
        database->FindItemById(unit, unitId, AllUnits(), NxScopeStrategy, -1);
    if (!unit)
        return false;
    const NxTypeMask mask = item.GetTypeMask();
    const UnitFolders folders = GetUnitFolders(unitId);
    parent = IsPidLoop(mask)         ? folders.pids
             : IsEventReaction(mask) ? folders.eventReactions
                                     : folders.channels;
    if (!parent)
        return false;
    after = GetUnitChildInsertAfter(item);
    return true;
}

void NxStrategyTreeControl::InsertStrategyItem(int insert, NxLumenItem& item, int scopeKind, int scopeId) {
    if (!insert)
        return;
    NxDataDude* database = Database();
    if (!database)
        return;
    const NxTypeMask mask = item.GetTypeMask();
    CSubroutineDoc* subroutine = SubroutineDocOf(scopeKind, scopeId);
    const ItemLook look = LookOf(item);

    NxTreeHandle parent = 0;
    NxTreeHandle after = 0;
    if (look.owned && !IsPointer(mask)) {
        if (!PlaceOwnedItem(item, scopeKind, subroutine, parent, after))
            return;
    } else if (scopeKind == NxScopeSubroutine && item.GetId() < -1) {
        // A passed parameter goes at the end of "Passed Parameters" of the open subroutine.
        parent = subroutine ? subroutine->GetTreeFolder(CSubroutineDoc::folderParameters) : 0;
        after = parent ? GetLastChildItem(parent) : 0;
    } else {
        // With subroutine scope and no open document or no folder for this kind, parent stays 0
        // and the test after this block ends the insertion.
        if (subroutine && look.subroutineFolder >= 0)
            parent = subroutine->GetTreeFolder(look.subroutineFolder);
        else if (scopeKind != NxScopeSubroutine)
            database->GetListTreeItem(parent, mask, scopeKind, scopeId);
        // The node follows the node of the item before it in its list: the tree keeps the
        // order of the database's lists.
        std::unique_ptr<NxLumenItem> before;
        database->GetItemBefore(before, item.GetId(), mask, scopeKind, scopeId, /*typeTest=*/0);
        const NxTreeHandle beforeNode = before ? before->GetTreeItem() : 0;
        // The predecessor in the database list may have no node yet or may stand in another
        // folder; the new node then goes to the front of its own folder.
        after = beforeNode && GetParentItem(beforeNode) == parent ? beforeNode : First();
    }
    if (!parent || !IsItem(parent))
        return;

    // A channel's node carries the channel number instead of the item id, and the Delete command
    // counts on this when it turns the number back into a point id. In a subroutine the node
    // carries the id.
    const bool channelData = scopeKind != NxScopeSubroutine && IsChannelKind(mask);
    const intptr_t data = channelData ? SortKeyOf(item) : item.GetId();
    const NxTreeHandle node =
        NxTreeControl::InsertItem(item.GetName(), parent, after, look.image, look.image, data);
    if (!node)
        return;
    // Without this entry the next ChildBefore call would read -1 for the node and could place its
    // neighbours wrongly.
    if (look.owned)
        m_SortKeys[node] = SortKeyOf(item);
    // The handle must be in the item before BuildUnitSubtree runs, since that method hangs the
    // unit's folders below GetTreeItem().
    item.SetTreeItem(node);
    if (IsPointer(mask) || scopeKind != NxScopeStrategy)
        return;

    if (Has(mask, 1, kChart)) {
        // The folder is inserted as the first child of the chart, and ClassifyChartNode relies on
        // that place while the document does not know its folder yet. A document that is already
        // loaded is told here and keeps its extension file folder.
        const NxTreeHandle folder =
            NxTreeControl::InsertItem(NxStrings::Get(kSubroutinesUsedText), node, First(), 0, 1, 0);
        NxAppDatabase* app = NxGetAppDatabase();
        if (auto* chart = dynamic_cast<NxFlowchartDocument*>(app ? app->FindChartDoc(item.GetId()) : nullptr))
            chart->SetTreeFolders(folder, chart->GetExtensionFileFolder());
        return;
    }
    // Word 2 is compared as a whole here, not bit by bit: a unit whose word 2 is exactly the
    // high-density mixed kind, with word 4 zero, stays without folders.
    if (IsUnit(mask) && !(mask.GetWord(2) == kHighDensityMixedUnit && mask.GetWord(4) == 0))
        BuildUnitSubtree(item);
}

void NxStrategyTreeControl::BuildUnitSubtree(NxLumenItem& item) {
    auto* unit = dynamic_cast<NxIoUnit*>(&item);
    NxDataDude* database = Database();
    if (!unit || !database)
        return;
    const NxTypeMask mask = unit->GetTypeMask();
    const bool modulesAndChannels = Has(mask, 2, kModularUnits);
    const bool channelsOnly = !modulesAndChannels && mask.GetWord(4) != 0;
    const char* caption = modulesAndChannels ? "Modules and Channels"
                          : channelsOnly     ? "Channels"
                                             : "Modules and Points";
    UnitFolders& folders = m_UnitFolders[unit->GetId()];
    // Handles from an earlier build under the same unit id are dropped first, so a folder that is
    // not made this time reads as empty.
    folders = {};
    // The folder's data is -1, as it stands for no stored item.
    folders.channels = NxTreeControl::InsertItem(caption, unit->GetTreeItem(), First(), 0, 1, -1);

    NxTreeHandle last = 0;
    for (int channel = 0; channel < unit->GetNumPts(); ++channel) {
        const NxIoSlot* slot = unit->GetChannelSlot(channel);
        if (!slot || slot->m_nId < 0)
            continue;
        // The slot gives an id and a mask; the mask is widened to the whole analog, digital or
        // serial family before the search. A slot that is neither analog nor digital is looked up
        // as a serial channel.
        const NxTypeMask lookup = IsAnalogPoint(slot->m_Mask)    ? NxTypeMask(0, kAnalogPoints, 0, 0, 0)
                                  : IsDigitalPoint(slot->m_Mask) ? NxTypeMask(kDigitalPoints, 0, 0, 0, 0)
                                                                 : NxTypeMask(0, kSerialChannel, 0, 0, 0);
        std::unique_ptr<NxLumenItem> point;
        database->FindItemById(point, slot->m_nId, lookup, NxScopeStrategy, -1);
        if (!point)
            continue;
        // A digital point of two adjacent channels shows once, at its even channel, on a unit of
        // modules and points.
        if (!modulesAndChannels && !channelsOnly && channel % 2 == 1 &&
            Has(point->GetTypeMask(), 0, kQuadratureCounter))
            continue;
        const NxTreeHandle node = NxTreeControl::InsertItem(
            point->GetName(), folders.channels, last ? last : First(), PointImage(point->GetTypeMask()),
            PointImage(point->GetTypeMask()), channel);
        if (!node)
            continue;
        // Channels are walked upwards and each node follows the last one made, so the keys ascend
        // as ChildBefore requires, even where empty slots leave gaps.
        m_SortKeys[node] = channel;
        last = node;
        point->SetTreeItem(node);
        // Writes the handle back to the database, where InsertStrategyItem later reads it from a
        // neighbouring item to find the insertion place.
        database->UpdateItem(*point, nullptr, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/0,
                             /*forceFlag=*/0);
    }

    NxTreeHandle afterChannels = folders.channels;
    if (unit->IsErAllowed()) {
        folders.eventReactions = NxTreeControl::InsertItem(NxStrings::Get(kEventReactionsText),
                                                           unit->GetTreeItem(), folders.channels, 0, 1, -1);
        AddUnitChildren(folders.eventReactions, unit->GetId(), NxTypeMask(0, kEventReactions, 0, 0, 0), 13);
    }
    if (Has(mask, 2, kPidCapableUnits) || mask.GetWord(4) != 0) {
        // The PIDs follow the E/Rs on the units that have both kinds of bits; a unit without an
        // E/Rs folder gets its PIDs right after the channels.
        const bool afterEventReactions = Has(mask, 2, kOlderAnalogPidUnits) && folders.eventReactions;
        // If the unit has an E/Rs folder but lacks the older analog PID bits, the PIDs folder goes
        // between the channels and the E/Rs, because it is inserted after the channels when the
        // E/Rs folder already stands there.
        folders.pids =
            NxTreeControl::InsertItem(NxStrings::Get(kPidsText), unit->GetTreeItem(),
                                      afterEventReactions ? folders.eventReactions : afterChannels, 0, 1, -1);
        AddUnitChildren(folders.pids, unit->GetId(), NxTypeMask(0, kPidLoops, 0, 0, 0), 12);
    }
}

NxStrategyTreeControl::UnitChildren NxStrategyTreeControl::GatherUnitChildren() {
    UnitChildren gathered;
    NxDataDude* database = Database();
    if (!database)
        return gathered;
    // Collects the E/Rs and PIDs of the whole strategy in two walks, grouped by owning unit. With
    // such a map in m_pFillingUnitChildren, AddUnitChildren need not walk the database again for
    // every unit. The items are cloned so that they outlive the visit.
    for (const NxTypeMask& kinds :
         {NxTypeMask(0, kEventReactions, 0, 0, 0), NxTypeMask(0, kPidLoops, 0, 0, 0)})
        database->VisitItems(kinds, NxScopeStrategy, -1, [&](NxLumenItem& item) {
            if (!IsPointer(item.GetTypeMask()))
                gathered[OwnerOf(item)].push_back(item.Clone());
            return true;
        });
    return gathered;
}

void NxStrategyTreeControl::AddUnitChildren(NxTreeHandle folder, int unitId, const NxTypeMask& kinds,
                                            int image) {
    NxDataDude* database = Database();
    if (!folder || !database)
        return;
    // The unit's items in database order, each placed by its number among those already there.
    std::vector<std::unique_ptr<NxLumenItem>> owned;
    // Items are moved out of the map, so the call for the E/Rs leaves null entries behind that the
    // later call for the PIDs has to step over. A unit without an entry simply gets no children.
    if (m_pFillingUnitChildren) {
        const auto found = m_pFillingUnitChildren->find(unitId);
        if (found != m_pFillingUnitChildren->end())
            for (std::unique_ptr<NxLumenItem>& item : found->second)
                if (item && item->GetTypeMask().Intersects(kinds))
                    owned.push_back(std::move(item));
    } else {
        // The matches are copied first and inserted after the walk, which keeps the UpdateItem
        // calls below from changing the database while it is being visited.
        database->VisitItems(kinds, NxScopeStrategy, -1, [&](NxLumenItem& item) {
            if (OwnerOf(item) == unitId && !IsPointer(item.GetTypeMask()))
                owned.push_back(item.Clone());
            return true;
        });
    }
    for (std::unique_ptr<NxLumenItem>& item : owned) {
        const int key = SortKeyOf(*item);
        // Database order need not be number order: items numbered 3, 1, 2 end up as 1, 2, 3,
        // because each is placed among the ones before it. That works because the key is recorded
        // before the next round. The node's data is the item id, unlike that of a channel.
        const NxTreeHandle node = NxTreeControl::InsertItem(item->GetName(), folder, ChildBefore(folder, key),
                                                            image, image, item->GetId());
        if (!node)
            continue;
        m_SortKeys[node] = key;
        item->SetTreeItem(node);
        database->UpdateItem(*item, nullptr, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/0,
                             /*forceFlag=*/0);
    }
}
