// The classification of a node of the workspace tree into its item kind: by the folders it
// stands in, the I/O units' folders, the chart documents and the open subroutine documents.

#include "ui/tree/NxStrategyTreeControl.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxChart.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "instructions/NxSubroutineInfo.h"
#include "strategy/CStrategyDoc.h"

using namespace NxTypeMaskWords;

namespace {

// A handle test that never matches an empty handle.
bool Is(NxTreeHandle node, NxTreeHandle folder) {
    return folder && node == folder;
}

} // namespace

// Tests run from the cheap to the costly: fixed folders by handle, then the units' folders, the
// chart documents and finally the open subroutine documents. A node without a parent gives 0 and
// an unknown one -2. The caller may use unitId for kinds 39 to 44, and m_nSubroutineScopeId, reset
// here, when a subroutine document was found.
NxTreeItemKind NxStrategyTreeControl::GetItemKind(NxTreeHandle node, int& unitId) {
    m_nSubroutineScopeId = -1;
    if (!node)
        node = GetSelectedItem();
    if (!IsItem(node))
        return -2;
    const NxTreeHandle parent = GetParentItem(node);
    if (!parent)
        return 0;

    const auto& folders = m_hVariableFolders;
    if (Is(parent, m_hRoot)) {
        const std::pair<NxTreeHandle, int> topFolders[] = {
            {m_hEngines, 1}, {m_hSubroutines, 3}, {m_hInstructionFiles, 19},
            {m_hCharts, 22}, {m_hUnits, 37},      {m_hVariables, 28}};
        // A child of the root that is none of these folders is not rejected here but goes on to
        // the rules by grandparent.
        for (const auto& [folder, kind] : topFolders)
            if (Is(node, folder))
                return kind;
    } else {
        if (Is(parent, m_hInstructionFiles))
            return 20;
        if (Is(parent, m_hVariables)) {
            const std::pair<int, int> variableFolders[] = {{pointerVariables, 45}, {stringVariables, 31},
                                                           {numericTables, 33},    {stringTables, 35},
                                                           {commHandles, 53},      {pointerTables, 47}};
            for (const auto& [folder, kind] : variableFolders)
                if (Is(node, folders[static_cast<size_t>(folder)]))
                    return kind;
            // The numeric variables folder has no row of its own: what stands under the variables
            // folder and matches none of the rows gets 29.
            return 29;
        }
        // The parent alone decides here, and the kind is the folder's own plus one: the string
        // variables folder is 31 and a node in it is 32.
        const std::pair<NxTreeHandle, int> children[] = {
            {m_hEngines, 2},
            {m_hUnits, 38},
            {folders[pointerVariables], 46},
            {folders[stringVariables], 32},
            {folders[commHandles], 54},
            {folders[numericTables], 34},
            {folders[stringTables], 36},
            {folders[pointerTables], 48},
            {folders[numericVariables], 30},
            {m_hCharts, 23},
            {m_hSubroutines, 4},
        };
        for (const auto& [folder, kind] : children)
            if (Is(parent, folder))
                return kind;
        // Here -2 means that no unit claims the node, so the search goes on with the charts and
        // subroutines.
        if (const NxTreeItemKind kind = ClassifyUnitNode(node, parent, unitId); kind != -2)
            return kind;
    }

    const NxTreeHandle grandparent = GetParentItem(parent);
    const NxTreeHandle greatGrandparent = GetParentItem(grandparent);
    if (Is(grandparent, m_hInstructionFiles))
        return 21;
    if (Is(grandparent, m_hCharts) || Is(greatGrandparent, m_hCharts)) {
        // A node two levels below the charts folder has the chart as its parent; one level deeper
        // the chart is the grandparent.
        const NxTreeHandle chartNode = Is(grandparent, m_hCharts) ? parent : grandparent;
        // Only -3 lets the subroutine rules have their turn; a -2 from the chart is a final answer
        // and is returned.
        if (const NxTreeItemKind kind = ClassifyChartNode(node, parent, chartNode); kind != -3)
            return kind;
    }
    return ClassifySubroutineNode(node, parent, grandparent, greatGrandparent);
}

// The units in list order; the out value follows the walk. -2 when no unit's folder matches.
NxTreeItemKind NxStrategyTreeControl::ClassifyUnitNode(NxTreeHandle node, NxTreeHandle parent, int& unitId) {
    NxDataDude* database = Database();
    if (!database)
        return -2;
    NxTreeItemKind result = -2;
    database->VisitItems(NxTypeMask(0, 0, kAllUnitsLow, 0, kAllUnitsHigh), NxScopeStrategy, -1,
                         [&](NxLumenItem& unit) {
                             // The id is written before the test, so after a match it names the
                             // owning unit, and without one it is left at the last unit visited.
                             // For a node in the PIDs folder of the second unit, the walk stops
                             // there with kind 44 and that unit's id.
                             unitId = unit.GetId();
                             const UnitFolders found = GetUnitFolders(unitId);
                             const std::pair<NxTreeHandle, int> rules[] = {
                                 {found.eventReactions, 41}, {found.pids, 43}, {found.channels, 39}};
                             for (const auto& [folder, kind] : rules)
                                 if (Is(node, folder))
                                     result = kind;
                             // The parent is tested after the node itself, and a match gives the
                             // folder's kind plus one: 40 for a channel, 42 for an E/R, 44 for a
                             // PID.
                             for (const auto& [folder, kind] : rules)
                                 if (result == -2 && Is(parent, folder))
                                     result = kind + 1;
                             return result == -2;
                         });
    return result;
}

// The kinds below a chart: -3 when the chart is not found (the subroutine rules go on).
NxTreeItemKind NxStrategyTreeControl::ClassifyChartNode(NxTreeHandle node, NxTreeHandle parent,
                                                        NxTreeHandle chartNode) {
    const intptr_t chartId = NxTreeControl::GetItemData(chartNode);
    NxDataDude* database = Database();
    if (chartId < 0 || !database)
        return -3;
    std::unique_ptr<NxLumenItem> item;
    database->FindItemById(item, static_cast<int>(chartId), NxTypeMask(0, kChart, 0, 0, 0), NxScopeStrategy,
                           -1);
    // A failed search leaves item empty, and the cast then gives null as well, so one test covers
    // both a missing chart and one of another type.
    const auto* chart = dynamic_cast<const NxChart*>(item.get());
    if (!chart)
        return -3;

    NxAppDatabase* app = NxGetAppDatabase();
    auto* document = dynamic_cast<NxFlowchartDocument*>(app->FindChartDoc(chart->GetId()));
    int openedHere = 0;
    // A chart that is neither loaded nor marked open is opened just for this question, and
    // openedHere records that it has to be closed again below.
    if (!document && !chart->m_bOpen)
        document = m_Document.OpenChartForBuild(chart->GetId(), openedHere);
    if (!document)
        return -2;
    // The document knows its folder once it has found it; before, it is the one this tree made.
    const NxTreeHandle subroutinesUsed =
        document->GetSubroutineFolder() ? document->GetSubroutineFolder() : GetChildItem(chartNode);
    // 24 is the folder of used subroutines and 25 a node in it; 26 is another direct child of the
    // chart and 27 a node below such a child. The kind is settled before the document is closed.
    NxTreeItemKind kind;
    if (parent == chartNode)
        kind = Is(node, subroutinesUsed) ? 24 : 26;
    else
        kind = Is(parent, subroutinesUsed) ? 25 : 27;
    if (openedHere)
        m_Document.CloseBuildDocument(*document);
    return kind;
}

NxTreeItemKind NxStrategyTreeControl::ClassifySubroutineNode(NxTreeHandle node, NxTreeHandle parent,
                                                             NxTreeHandle grandparent,
                                                             NxTreeHandle greatGrandparent) {
    // Finds the subroutine's own node for a node two, three or four levels below the subroutines
    // folder. The last case is not checked against that folder; there the search by name decides.
    const NxTreeHandle subroutineNode = Is(grandparent, m_hSubroutines)        ? parent
                                        : Is(greatGrandparent, m_hSubroutines) ? grandparent
                                                                               : greatGrandparent;
    if (!subroutineNode)
        return -2;
    NxSubroutineInfo* entry = m_Document.GetIncludedSubroutines().FindByName(GetItemText(subroutineNode));
    NxAppDatabase* app = NxGetAppDatabase();
    if (!entry || !app)
        return -2;
    // The document is found by the subroutine's file name with the extension .isb; if none is
    // found, the result is -2 and the scope id stays -1.
    NxFileName path = entry->GetFileName();
    path.RenameExtension(".isb");
    auto* document = dynamic_cast<CSubroutineDoc*>(app->FindSubroutineDocByPath(path));
    if (!document)
        return -2;
    // Set as soon as the document is known, even if the node ends up as 18. DeleteStoredItem uses
    // it as the scope of subroutine variables.
    m_nSubroutineScopeId = document->GetId();

    const std::pair<int, int> nodeRules[] = {
        {CSubroutineDoc::folderParameters, 5},       {CSubroutineDoc::folderVariables, 7},
        {CSubroutineDoc::folderNumericVariables, 8}, {CSubroutineDoc::folderStringVariables, 10},
        {CSubroutineDoc::folderCommHandles, 55},     {CSubroutineDoc::folderPointerVariables, 49},
        {CSubroutineDoc::folderNumericTables, 12},   {CSubroutineDoc::folderStringTables, 14},
        {CSubroutineDoc::folderExtensionFiles, 16}};
    // The folders themselves are tested before the parents, so a folder nested in another one is
    // classified as a folder and not as its content.
    for (const auto& [folder, kind] : nodeRules)
        if (Is(node, document->GetTreeFolder(folder)))
            return kind;
    const std::pair<int, int> parentRules[] = {
        {CSubroutineDoc::folderExtensionFiles, 17},  {CSubroutineDoc::folderParameters, 6},
        {CSubroutineDoc::folderNumericVariables, 9}, {CSubroutineDoc::folderStringVariables, 11},
        {CSubroutineDoc::folderCommHandles, 56},     {CSubroutineDoc::folderPointerVariables, 50},
        {CSubroutineDoc::folderNumericTables, 13},   {CSubroutineDoc::folderStringTables, 15}};
    // The variables folder (7) has no row for its children. A node directly below it that is not
    // one of the folders above ends as 18, the fallback for whatever else belongs to the
    // subroutine.
    for (const auto& [folder, kind] : parentRules)
        if (Is(parent, document->GetTreeFolder(folder)))
            return kind;
    return 18;
}
