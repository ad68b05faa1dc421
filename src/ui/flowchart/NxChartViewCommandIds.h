/*
 * Gives the flowchart view's commands their numbers, reopening the NxCommandId namespace so that
 * they are used just like the program-wide ids. The context menu stores these numbers in its
 * entries, and each must stay distinct from the others and from those in the included header. The
 * list is grouped by purpose, not sorted by value, so check all of it before adding a number.
 */
#pragma once
// The commands of the flowchart view and its context menu (menu 145), in the namespace of the
// program's command ids (core/NxCommandIds.h), kept beside the view that answers them.

#include "core/NxCommandIds.h"

namespace NxCommandId {

// ---- The flowchart view (menus and its context menu) ----
inline constexpr uint32_t kDetail = 32874;
inline constexpr uint32_t kBlockName = 32875;
inline constexpr uint32_t kGraphicColor = 32876;
inline constexpr uint32_t kGraphicFont = 32885;
inline constexpr uint32_t kEditText = 32891;
inline constexpr uint32_t kJustifyLeft = 32938;
inline constexpr uint32_t kJustifyCenter = 32939;
inline constexpr uint32_t kJustifyRight = 32940;
// The selection ids are not an unbroken run: 32906 is absent between the continue blocks and the
// connections, so do not treat them as a range.
inline constexpr uint32_t kSelectAll = 32902;
inline constexpr uint32_t kSelectActionBlocks = 32903;
inline constexpr uint32_t kSelectConditionBlocks = 32904;
inline constexpr uint32_t kSelectContinueBlocks = 32905;
inline constexpr uint32_t kSelectAllConnections = 32907;
inline constexpr uint32_t kSelectActionExits = 32908;
inline constexpr uint32_t kSelectTrueExits = 32909;
inline constexpr uint32_t kSelectFalseExits = 32910;
inline constexpr uint32_t kSelectText = 32911;
inline constexpr uint32_t kSelectScriptBlocks = 32912;
inline constexpr uint32_t kSelectSyncBlocks = 32913;
// A condition block's popup pairs kGotoSource with the true and false destinations and leaves out
// kGotoDestination.
inline constexpr uint32_t kGotoSource = 32893;
inline constexpr uint32_t kGotoDestination = 32894;
inline constexpr uint32_t kGotoTrueDestination = 32889;
inline constexpr uint32_t kGotoFalseDestination = 32890;
inline constexpr uint32_t kSelectConnections = 32888;
inline constexpr uint32_t kCenterOnBlockDialog = 32845;
inline constexpr uint32_t kCenterOnSelectedBlock = 32989;
inline constexpr uint32_t kCenterOnBlock0 = 32990;
inline constexpr uint32_t kCenterView = 32991;
// Showing and hiding are separate commands, not one toggle. Each show id is its hide id plus 2, as
// in 32994 and 32996 for the grid.
inline constexpr uint32_t kHideGrid = 32994;
inline constexpr uint32_t kHideBlockId = 32995;
inline constexpr uint32_t kShowGrid = 32996;
inline constexpr uint32_t kShowBlockId = 32997;
inline constexpr uint32_t kCopyFromDefault = 32895;
inline constexpr uint32_t kSetAsDefault = 32896;
inline constexpr uint32_t kBringForward = 32897;
inline constexpr uint32_t kBringToFront = 32898;
inline constexpr uint32_t kSendBackward = 32899;
inline constexpr uint32_t kSendToBack = 32900;
inline constexpr uint32_t kFlowchartProperties = 32931;

} // namespace NxCommandId
