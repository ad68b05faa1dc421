/*
 * Builds the flowchart view's context menu as plain data, without creating any widget. Small
 * helpers make single entries, group functions return lists of them, and FromProperties and
 * OneBlock splice those groups into the longer runs that several popups share. NxChartMenu145
 * assembles the popups on its first call and hands out the same list afterwards. A popup is found
 * by its position, so the order in which they are pushed has to stay in step with
 * NxChartPopupIndex.
 */
#include "ui/flowchart/NxChartContextMenu.h"

#include "ui/flowchart/NxChartViewCommandIds.h"

namespace {

using namespace NxCommandId;
using Entries = std::vector<NxChartMenuEntry>;

// Only the pointer to the text is kept, so it must outlive the menu list; the string literals
// passed here do.
NxChartMenuEntry Item(uint32_t id, const char* text, bool grayed = false) {
    return {id, text, grayed, {}};
}
// Leaves the defaults in place: id 0 and a null text. A submenu has id 0 as well, so the text is
// what tells the two apart.
NxChartMenuEntry Separator() {
    return {};
}
NxChartMenuEntry Submenu(const char* text, Entries items) {
    return {0, text, false, std::move(items)};
}
// Copies the entries, leaving the source usable. The two lists must be different objects, since
// inserting a vector's own range into itself is undefined.
void Append(Entries& to, const Entries& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Returns a list holding one submenu, not the bare entry, so that callers can pass it to Append
// like the longer groups.
Entries Justify() {
    return {Submenu("Justify", {Item(kJustifyLeft, "Left"), Item(kJustifyCenter, "Center"),
                                Item(kJustifyRight, "Right")})};
}
Entries Select() {
    return {Submenu("Select", {Item(kSelectAll, "All"), Item(kSelectActionBlocks, "All Action Blocks"),
                               Item(kSelectConditionBlocks, "All Condition Blocks"),
                               Item(kSelectScriptBlocks, "All VelkScript Blocks"),
                               Item(kSelectContinueBlocks, "All Continue Blocks"),
                               Item(kSelectSyncBlocks, "All Sync Blocks"),
                               Submenu("Connections", {Item(kSelectAllConnections, "All Connections"),
                                                       Item(kSelectActionExits, "All Action Exits"),
                                                       Item(kSelectTrueExits, "All True Condition Exits"),
                                                       Item(kSelectFalseExits, "All False Condition Exits")}),
                               Item(kSelectText, "All Text")})};
}
// Lists both the show and the hide command of each pair; nothing here looks at the current state
// of the view.
Entries GridAndZoom() {
    return {Item(kShowGrid, "Show Grid"),
            Item(kHideGrid, "Hide Grid"),
            Item(kShowBlockId, "Show Block Id"),
            Item(kHideBlockId, "Hide Block Id"),
            Submenu("Zoom", {Item(kZoomIn, "In"), Item(kZoomOut, "Out"), Item(kZoomReset, "Reset")})};
}
// From "Properties" on; centre names the centring entry (32989 or 32845).
Entries FromProperties(NxChartMenuEntry centre, bool setAsDefaultGrayed) {
    // The flag greys Set as Default alone. Only the popup for several selected graphics passes
    // true; those for one block, text or line pass false.
    Entries entries{Submenu("Properties", {Item(kCopyFromDefault, "Copy from Default"),
                                           Item(kSetAsDefault, "Set as Default", setAsDefaultGrayed)}),
                    Submenu("Z-Order", {Item(kBringForward, "Bring Forward"), Item(kBringToFront, "Bring To Front"),
                                        Item(kSendBackward, "Send Backward"), Item(kSendToBack, "Send To Back")}),
                    Separator(),
                    Item(kCut, "Cut"),
                    Item(kCopy, "Copy"),
                    Item(kPaste, "Paste"),
                    Item(kDelete, "Delete"),
                    Separator()};
    Append(entries, Select());
    entries.push_back(Item(kFlowchartProperties, "Flowchart Properties..."));
    entries.push_back(centre);
    Append(entries, GridAndZoom());
    return entries;
}

// The block popups differ only in their Goto targets: source and destination for an action or
// continue block, source and the true and false destinations for a condition block.
Entries OneBlock(Entries gotoItems) {
    Entries entries{Item(kDetail, "Detail"), Item(kBlockName, "Name..."), Item(kGraphicColor, "Color..."),
                    Item(kGraphicFont, "Font...")};
    Append(entries, Justify());
    entries.push_back(Separator());
    entries.push_back(Submenu("Goto", std::move(gotoItems)));
    entries.push_back(Item(kSelectConnections, "Select Connections"));
    entries.push_back(Separator());
    Append(entries, FromProperties(Item(kCenterOnSelectedBlock, "Center On Block"), false));
    return entries;
}

} // namespace

const std::vector<NxChartPopup>& NxChartMenu145() {
    // A function-local static is initialised once, even when threads race to the first call, so
    // the returned reference stays valid and refers to the same list until program exit.
    static const std::vector<NxChartPopup> popups = [] {
        // Goes into the popups that have no single selected block to centre on; the block popups
        // use kCenterOnSelectedBlock instead.
        const NxChartMenuEntry centreDialog = Item(kCenterOnBlockDialog, "Center On Block...");
        std::vector<NxChartPopup> p;
        p.push_back({"One Action/Cont block selected",
                     OneBlock({Item(kGotoSource, "Source"), Item(kGotoDestination, "Destination")})});
        p.push_back({"One Condition block selected",
                     OneBlock({Item(kGotoSource, "Source"), Item(kGotoTrueDestination, "True Destination"),
                               Item(kGotoFalseDestination, "False Destination")})});
        Entries text{Item(kEditText, "Edit Text"), Item(kGraphicFont, "Font...")};
        Append(text, Justify());
        text.push_back(Separator());
        Append(text, FromProperties(centreDialog, false));
        p.push_back({"One Text Selected", text});
        Entries line{Item(kGraphicColor, "Color..."), Separator(),
                     Submenu("Goto", {Item(kGotoSource, "Source"), Item(kGotoDestination, "Destination")}),
                     Separator()};
        Append(line, FromProperties(centreDialog, false));
        p.push_back({"One Line Selected", line});
        p.push_back({"Multiple Graphics Selected", FromProperties(centreDialog, true)});
        // With nothing selected there is nothing to cut, copy or delete, so these are greyed
        // whatever their commands report. Paste needs no selection and stays open to its command's
        // own state.
        Entries nothing{Item(kCut, "Cut", true), Item(kCopy, "Copy", true), Item(kPaste, "Paste"),
                        Item(kDelete, "Delete", true)};
        Append(nothing, Select());
        // Spelled out instead of calling FromProperties, which would also bring in the Properties
        // and Z-Order submenus and a second set of clipboard entries.
        Append(nothing, {Item(kFlowchartProperties, "Flowchart Properties..."), Separator(),
                         Item(kCenterView, "Center View"), Item(kCenterOnBlock0, "Center On Block 0"),
                         centreDialog, Separator()});
        Append(nothing, GridAndZoom());
        p.push_back({"No Graphics Selected", nothing});
        // The two debugger popups offer viewing commands only. They must remain the last two
        // pushed, at positions 6 and 7, because kDebugBlock and kDebugOther point there.
        Entries debugBlock{Item(kDetail, "Detail"), Item(kCenterOnSelectedBlock, "Center On Block")};
        Append(debugBlock, GridAndZoom());
        p.push_back({"One Instruction Block/Debugger", debugBlock});
        Entries debugOther{Item(kCenterView, "Center View"), Item(kCenterOnBlock0, "Center On Block 0"),
                           centreDialog, Separator()};
        Append(debugOther, GridAndZoom());
        p.push_back({"Other Graphic/Debugger", debugOther});
        return p;
    }();
    return popups;
}
