#pragma once
// The ids of the program's commands: what a menu item, a toolbar button, an accelerator or the
// Customize sheet sends, and what the application's command table and the windows' update
// handlers answer. The application and the user interface both name them from here.

#include <cstdint>

namespace NxCommandId {

// ---- File ----
inline constexpr uint32_t kNewStrategy = 57600;
inline constexpr uint32_t kOpenStrategy = 57601;
inline constexpr uint32_t kCloseStrategy = 32781;
inline constexpr uint32_t kSaveStrategy = 32782;
inline constexpr uint32_t kSaveStrategyAs = 32783;
inline constexpr uint32_t kSaveAll = 32950;
inline constexpr uint32_t kArchiveStrategy = 33082;
inline constexpr uint32_t kExportPointsToCsv = 33190;
inline constexpr uint32_t kStrategyProperties = 32873;
inline constexpr uint32_t kStrategyOptions = 33084;
inline constexpr uint32_t kStrategyInformation = 33126;
inline constexpr uint32_t kOpenStrategyFolder = 33153;
inline constexpr uint32_t kPrintAllChartInstructions = 32962;
inline constexpr uint32_t kPrintDatabase = 32963;
inline constexpr uint32_t kPrintCrossReference = 32964;
inline constexpr uint32_t kPrintBillOfMaterials = 32984;
inline constexpr uint32_t kPrintIoPointMappings = 32983;
inline constexpr uint32_t kPrintAllGraphics = 32985;
inline constexpr uint32_t kPrintPreviewAllGraphics = 32986;
inline constexpr uint32_t kPageSetup = 57605;
inline constexpr uint32_t kFilePrint = 57607;
// Save of the active chart or subroutine window (Ctrl+S there).
inline constexpr uint32_t kSaveDocument = 57603;
// The first of the recent strategies listed in the File menu.
inline constexpr uint32_t kFirstRecentFile = 57616;
inline constexpr uint32_t kExit = 57665;

// ---- Edit ----
inline constexpr uint32_t kCut = 57635;
inline constexpr uint32_t kCopy = 57634;
inline constexpr uint32_t kPaste = 57637;
inline constexpr uint32_t kDelete = 32901;
inline constexpr uint32_t kFind = 32854;
inline constexpr uint32_t kReplace = 32974;

// ---- View ----
inline constexpr uint32_t kZoomIn = 32796;
inline constexpr uint32_t kZoomOut = 32797;
inline constexpr uint32_t kZoomReset = 32799;
inline constexpr uint32_t kHexIntegerDisplay = 33003;
inline constexpr uint32_t kBinaryIntegerDisplay = 33063;
inline constexpr uint32_t kHexStringDisplay = 33062;
inline constexpr uint32_t kShowHideToolBars = 32973;

// ---- Drawing tools ----
inline constexpr uint32_t kSelectTool = 32866;
inline constexpr uint32_t kHandTool = 33162;
inline constexpr uint32_t kActionBlockTool = 32867;
inline constexpr uint32_t kScriptBlockTool = 33046;
inline constexpr uint32_t kConditionBlockTool = 32868;
inline constexpr uint32_t kContinueBlockTool = 32869;
inline constexpr uint32_t kLineTool = 32870;
inline constexpr uint32_t kTextTool = 32871;
inline constexpr uint32_t kBreakpointTool = 32949;
inline constexpr uint32_t kSyncBlockTool = 33172;

// ---- Chart ----
inline constexpr uint32_t kNewChart = 32771;
inline constexpr uint32_t kOpenChart = 32772;
inline constexpr uint32_t kCopyChart = 32774;
inline constexpr uint32_t kDeleteChart = 32775;
inline constexpr uint32_t kExportChart = 32777;
inline constexpr uint32_t kImportChart = 32988;
// The commands of a chart's own window.
inline constexpr uint32_t kCloseChart = 32773;
inline constexpr uint32_t kChartProperties = 32776;
inline constexpr uint32_t kSaveChart = 32941;
inline constexpr uint32_t kRenameChart = 32943;
inline constexpr uint32_t kPrintChartGraphics = 32965;
inline constexpr uint32_t kPrintPreviewChart = 32966;
inline constexpr uint32_t kPrintChartInstructions = 32970;

// ---- Subroutine ----
inline constexpr uint32_t kNewSubroutine = 32786;
inline constexpr uint32_t kOpenSubroutine = 32787;
inline constexpr uint32_t kSaveAllSubroutines = 32951;
// The commands of a subroutine's own window.
inline constexpr uint32_t kCloseSubroutine = 32788;
inline constexpr uint32_t kSaveSubroutine = 32789;
inline constexpr uint32_t kSaveSubroutineAs = 32790;
inline constexpr uint32_t kSubroutineProperties = 32792;
inline constexpr uint32_t kSubroutineOptions = 33154;
inline constexpr uint32_t kConfigureParameters = 32969;
inline constexpr uint32_t kPrintSubroutineInstructions = 32977;
inline constexpr uint32_t kPrintSubroutineDatabase = 32981;
inline constexpr uint32_t kPrintSubroutineCrossReference = 32982;
inline constexpr uint32_t kPrintSubroutineGraphics = 32967;
inline constexpr uint32_t kPrintPreviewSubroutine = 32968;

// ---- Configure ----
inline constexpr uint32_t kConfigureControlEngines = 32801;
inline constexpr uint32_t kConfigureIo = 32802;
inline constexpr uint32_t kConfigureVariables = 32803;
inline constexpr uint32_t kIncludeSubroutines = 32791;
inline constexpr uint32_t kDefaultProperties = 32872;
inline constexpr uint32_t kMinimalDebug = 33091;
inline constexpr uint32_t kFullDebug = 33092;
inline constexpr uint32_t kRegenerateReferenceCounts = 33133;
// The same work under a second id.
inline constexpr uint32_t kRegenerateReferenceCounts2 = 32784;

// ---- Strategy tree: the Generic Variable Folder popup ----
inline constexpr uint32_t kImportVariablesCsv = 32928;
inline constexpr uint32_t kExportVariablesCsv = 32929;

// ---- Compile ----
inline constexpr uint32_t kCompileActiveView = 32944;
inline constexpr uint32_t kCompileChanges = 32945;
inline constexpr uint32_t kCompileAll = 32946;
inline constexpr uint32_t kCompileDownloadFile = 32975;

// ---- Mode ----
inline constexpr uint32_t kConfigureMode = 32839;
inline constexpr uint32_t kDebugMode = 32840;
inline constexpr uint32_t kOnlineMode = 32841;

// ---- Debug ----
inline constexpr uint32_t kRun = 32817;
inline constexpr uint32_t kStop = 32818;
inline constexpr uint32_t kPauseChart = 32819;
inline constexpr uint32_t kAutoStepChart = 32824;
inline constexpr uint32_t kStepInto = 33093;
inline constexpr uint32_t kStepOver = 33094;
inline constexpr uint32_t kStepOut = 33095;
inline constexpr uint32_t kBreakpoints = 32825;
inline constexpr uint32_t kInspect = 32838;
inline constexpr uint32_t kMessageViewer = 32942;
inline constexpr uint32_t kSubroutineStepping = 32987;
inline constexpr uint32_t kFactoryDefaultsOnRun = 32809;

// ---- Control Engine ----
inline constexpr uint32_t kInspectControlEngine = 32808;
inline constexpr uint32_t kEngineMessages = 33161;
inline constexpr uint32_t kClearRam = 32810;
inline constexpr uint32_t kSaveToPermanentStorage = 32811;
inline constexpr uint32_t kDownloadStrategy = 32812;
inline constexpr uint32_t kDownloadNonVolatile = 32814;
inline constexpr uint32_t kUploadNonVolatile = 32815;

// ---- Watch ----
inline constexpr uint32_t kNewWatch = 33004;
inline constexpr uint32_t kOpenWatch = 33005;
inline constexpr uint32_t kCloseWatch = 33006;
// The recent watch windows: the list's title item, then the nine below it.
inline constexpr uint32_t kFirstRecentWatch = 33011;
inline constexpr uint32_t kLastRecentWatch = 33020;

// ---- Tools ----
inline constexpr uint32_t kOptions = 33008;
inline constexpr uint32_t kResetDialogPositions = 33134;
inline constexpr uint32_t kLoadLastMode = 33000;
inline constexpr uint32_t kLoadLastStrategy = 33001;
// Where the user tools are listed.
inline constexpr uint32_t kUserTools = 43043;

// ---- Help ----
inline constexpr uint32_t kHelpUserInterface = 32958;
inline constexpr uint32_t kHelpCommandReference = 33152;
inline constexpr uint32_t kErrorLookup = 33173;
inline constexpr uint32_t kUsersGuide = 33064;
inline constexpr uint32_t kCommandReference = 33065;
inline constexpr uint32_t kQuickReference = 33080;
inline constexpr uint32_t kReadMe = 33078;
inline constexpr uint32_t kLegacyUsersGuide = 33156;
inline constexpr uint32_t kLegacyCommandReference = 33157;
inline constexpr uint32_t kLegacyQuickReference = 33158;
inline constexpr uint32_t kBrowseManuals = 33155;
inline constexpr uint32_t kHomePage = 33067;
inline constexpr uint32_t kSupportHomePage = 33068;
inline constexpr uint32_t kDownloadsAndUpdates = 33071;
inline constexpr uint32_t kTechnicalDocuments = 33069;
inline constexpr uint32_t kIoProductsHomePage = 33070;
inline constexpr uint32_t kProductInformation = 33077;
inline constexpr uint32_t kAbout = 57664;

// ---- Report windows ----
inline constexpr uint32_t kSaveReport = 32971;
inline constexpr uint32_t kPrintReport = 32972;
inline constexpr uint32_t kFindInReport = 57636;
// The Help button and F1 of a window.
inline constexpr uint32_t kHelp = 57670;

// ---- Status bar ----
// The mode pane: the command table's update handlers serve it like a command.
inline constexpr uint32_t kModePane = 59143;

// ---- Strategy tree popups ----
// The commands of the workspace tree's context menus; the tree carries them out on its selected
// node (Find 32854, Replace 32974, Inspect 32808 and Messages 33161 keep their ids above).
inline constexpr uint32_t kTreeNewChart = 32915;
inline constexpr uint32_t kTreeDeleteChart = 32916;
inline constexpr uint32_t kTreeImportChart = 32917;
inline constexpr uint32_t kTreeExportChart = 32918;
inline constexpr uint32_t kTreeAdd = 32919;
inline constexpr uint32_t kTreeConfigure = 32920;
inline constexpr uint32_t kTreeDelete = 32921;
inline constexpr uint32_t kTreeModify = 32925;
inline constexpr uint32_t kTreeAddIncludedSubroutine = 32926;
inline constexpr uint32_t kTreeRemoveIncludedSubroutine = 32927;
inline constexpr uint32_t kTreeSetActive = 32957;
inline constexpr uint32_t kTreeInspectChart = 32998;
inline constexpr uint32_t kTreeWatch = 33007;
inline constexpr uint32_t kTreeExportUnitTagDatabase = 33045;
inline constexpr uint32_t kTreeImportTagDatabase = 33060;
inline constexpr uint32_t kTreeExportTagDatabase = 33061;
inline constexpr uint32_t kTreeCompileEngineDownloadFile = 33127;

// ---- Window popups ----
// The watch window's row menu (menu 139).
inline constexpr uint32_t kWatchInspect = 33010;
inline constexpr uint32_t kWatchDelete = 32857;
inline constexpr uint32_t kWatchMoveUp = 32858;
inline constexpr uint32_t kWatchMoveDown = 32859;
// The block instructions list's menus: its edit commands, and one Inspect per operand slot
// from the first.
inline constexpr uint32_t kInstructionCut = 32959;
inline constexpr uint32_t kInstructionCopy = 32960;
inline constexpr uint32_t kInstructionPaste = 32961;
inline constexpr uint32_t kInstructionShowTypeInfo = 33009;
inline constexpr uint32_t kInstructionFirstInspect = 2124;
// The script editor's Debug mode menu.
inline constexpr uint32_t kScriptInspect = 33132;

} // namespace NxCommandId
