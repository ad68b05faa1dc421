/*
 * Holds the fixed data behind the commands: their texts with mnemonic and shortcut, the groups of
 * the Customize sheet, the kind of mark each one shows, and the menu bar of each program state.
 * Small builder functions put items together into popups, MakeBar puts popups together into a bar,
 * and NxMenuBar builds the five bars once and hands out references to them. Menu items carry just
 * an id, so FindCommandInfo has to find a row for a command before it can appear in a menu.
 * Nothing here depends on the current state of the program except through the menu id or mode
 * passed in.
 */
#include "ui/frame/NxCommandCatalogue.h"
#include "core/NxCommandIds.h"

#include <algorithm>
#include <iterator>

namespace {

// Texts of the commands without a menu item of their own are ours.
const std::vector<NxCommandInfo> kCommands = {
    // File
    {NxCommandId::kNewStrategy, "&New Strategy...\tCtrl+N"},
    {NxCommandId::kOpenStrategy, "&Open Strategy...\tCtrl+O"},
    {NxCommandId::kCloseStrategy, "&Close Strategy"},
    {NxCommandId::kSaveStrategy, "&Save Strategy\tCtrl+S"},
    {NxCommandId::kSaveStrategyAs, "Save Strategy &As..."},
    {NxCommandId::kSaveAll, "Save Al&l"},
    {NxCommandId::kArchiveStrategy, "Archive Strategy"},
    {NxCommandId::kExportPointsToCsv, "Export All Points to CSV..."},
    {NxCommandId::kStrategyProperties, "Strategy &Properties..."},
    {NxCommandId::kStrategyOptions, "Strategy Options..."},
    {NxCommandId::kStrategyInformation, "Strategy Information..."},
    {NxCommandId::kOpenStrategyFolder, "Open Strategy Folder"},
    {NxCommandId::kPrintAllChartInstructions, "&All Chart Instructions"},
    {NxCommandId::kPrintDatabase, "&Database..."},
    {NxCommandId::kPrintCrossReference, "&Cross Reference"},
    {NxCommandId::kPrintBillOfMaterials, "&Bill of Materials"},
    {NxCommandId::kPrintIoPointMappings, "&I/O Point Mappings..."},
    {NxCommandId::kPrintAllGraphics, "Print All &Graphics"},
    {NxCommandId::kPrintPreviewAllGraphics, "Print Preview All Graphics"},
    {NxCommandId::kPageSetup, "Page Se&tup..."},
    {NxCommandId::kExit, "E&xit"},
    // Edit
    {NxCommandId::kFind, "&Find...\tCtrl+F"},
    {NxCommandId::kReplace, "&Replace... \tCtrl+H"},
    // View
    {NxCommandId::kHexIntegerDisplay, "&Hex Integer Display"},
    {NxCommandId::kBinaryIntegerDisplay, "&Binary Integer Display"},
    {NxCommandId::kHexStringDisplay, "Hex String &Display"},
    {NxCommandId::kShowHideToolBars, "Show/Hide &Tool Bars..."},
    // Drawing tools
    {NxCommandId::kSelectTool, "Select Tool"},
    {NxCommandId::kHandTool, "Hand Tool"},
    {NxCommandId::kActionBlockTool, "Action Block Tool"},
    {NxCommandId::kScriptBlockTool, "VelkScript Block Tool"},
    {NxCommandId::kConditionBlockTool, "Condition Block Tool"},
    {NxCommandId::kContinueBlockTool, "Continue Block Tool"},
    {NxCommandId::kLineTool, "Line Tool"},
    {NxCommandId::kTextTool, "Text Tool"},
    {NxCommandId::kBreakpointTool, "Breakpoint Tool"},
    {NxCommandId::kSyncBlockTool, "Sync Block Tool"},
    // Chart
    {NxCommandId::kNewChart, "&New..."},
    {NxCommandId::kOpenChart, "&Open..."},
    {NxCommandId::kCopyChart, "Cop&y..."},
    {NxCommandId::kDeleteChart, "&Delete"},
    {NxCommandId::kExportChart, "&Export..."},
    {NxCommandId::kImportChart, "&Import..."},
    // The active chart window's own commands
    {NxCommandId::kCloseChart, "&Close"},
    {NxCommandId::kSaveChart, "&Save"},
    {NxCommandId::kRenameChart, "&Rename..."},
    {NxCommandId::kChartProperties, "&Properties..."},
    {NxCommandId::kPrintChartGraphics, "Print &Graphics..."},
    {NxCommandId::kPrintPreviewChart, "Print Previe&w Graphics"},
    {NxCommandId::kPrintChartInstructions, "&View/Print Instructions"},
    // Subroutine
    {NxCommandId::kNewSubroutine, "&New..."},
    {NxCommandId::kOpenSubroutine, "&Open..."},
    {NxCommandId::kSaveAllSubroutines, "Save Al&l"},
    // The active subroutine window's own commands
    {NxCommandId::kCloseSubroutine, "&Close"},
    {NxCommandId::kSaveSubroutine, "&Save"},
    {NxCommandId::kSaveSubroutineAs, "Save &As..."},
    {NxCommandId::kSubroutineProperties, "&Properties..."},
    {NxCommandId::kSubroutineOptions, "Options..."},
    {NxCommandId::kConfigureParameters, "Con&figure Parameters..."},
    {NxCommandId::kPrintSubroutineInstructions, "&Instructions"},
    {NxCommandId::kPrintSubroutineDatabase, "&Database..."},
    {NxCommandId::kPrintSubroutineCrossReference, "&Cross Reference"},
    {NxCommandId::kPrintSubroutineGraphics, "Print &Graphics..."},
    {NxCommandId::kPrintPreviewSubroutine, "Print Previe&w Graphics"},
    // Configure
    {NxCommandId::kConfigureControlEngines, "&Control Engines..."},
    {NxCommandId::kConfigureIo, "&I/O..."},
    {NxCommandId::kConfigureVariables, "&Variables..."},
    {NxCommandId::kIncludeSubroutines, "&Subroutines Included..."},
    {NxCommandId::kDefaultProperties, "&Default Properties..."},
    {NxCommandId::kMinimalDebug, "Minimal Debug"},
    {NxCommandId::kFullDebug, "Full Debug"},
    {NxCommandId::kRegenerateReferenceCounts, "Regenerate Reference Counts\tCtrl+R"},
    // Compile
    {NxCommandId::kCompileActiveView, "&Compile Active View"},
    {NxCommandId::kCompileChanges, "Co&mpile Changes: "},
    {NxCommandId::kCompileAll, "Compile &All: "},
    {NxCommandId::kCompileDownloadFile, "Compile Control Engine Download File"},
    // Mode
    {NxCommandId::kConfigureMode, "&Configure"},
    {NxCommandId::kDebugMode, "&Debug"},
    {NxCommandId::kOnlineMode, "&Online"},
    // Debug
    {NxCommandId::kRun, "&Run\tF5"},
    {NxCommandId::kStop, "&Stop\tF3"},
    {NxCommandId::kPauseChart, "&Pause Chart\tF7"},
    {NxCommandId::kStepOver, "Step Over\tF10"},
    {NxCommandId::kStepInto, "Step Into\tF11"},
    {NxCommandId::kStepOut, "Step Out\tShift+F11"},
    {NxCommandId::kAutoStepChart, "&Auto Step Chart\tF8"},
    {NxCommandId::kBreakpoints, "&Breakpoints...\tCtrl+B"},
    {NxCommandId::kInspect, "Inspect..."},
    {NxCommandId::kMessageViewer, "Lau&nch Zel Message Viewer"},
    {NxCommandId::kSubroutineStepping, "Subroutine Stepping"},
    {NxCommandId::kFactoryDefaultsOnRun, "Set Factory Defaults on Run"},
    // Control Engine
    {NxCommandId::kInspectControlEngine, "&Inspect"},
    {NxCommandId::kEngineMessages, "&Messages"},
    {NxCommandId::kClearRam, "C&lear RAM"},
    {NxCommandId::kSaveToPermanentStorage, "&Save Strategy to Permanent Storage"},
    {NxCommandId::kDownloadStrategy, "&Download Strategy"},
    {NxCommandId::kDownloadNonVolatile, "Download Non-Volatile Variables"},
    {NxCommandId::kUploadNonVolatile, "Upload Non-Volatile Variables"},
    // Watch
    {NxCommandId::kNewWatch, "&New..."},
    {NxCommandId::kOpenWatch, "&Open..."},
    {NxCommandId::kCloseWatch, "&Close"},
    {NxCommandId::kFirstRecentWatch, "&Recent Files"},
    {33012, "&2"},
    {33013, "&3"},
    {33014, "&4"},
    {33015, "&5"},
    {33016, "&6"},
    {33017, "&7"},
    {33018, "&8"},
    {33019, "&9"},
    {NxCommandId::kLastRecentWatch, "1&0"},
    // Tools
    {NxCommandId::kOptions, "&Options..."},
    {NxCommandId::kResetDialogPositions, "Reset Dialog Positions"},
    {NxCommandId::kLoadLastMode, "Load Last Mode"},
    {NxCommandId::kLoadLastStrategy, "Load Last Strategy"},
    {NxCommandId::kUserTools, "&Customize..."},
    // Help
    {NxCommandId::kHelpUserInterface, "&User Interface\tF1"},
    {NxCommandId::kHelpCommandReference, "&Command Reference"},
    {NxCommandId::kErrorLookup, "Error Lookup..."},
    {NxCommandId::kUsersGuide, "&User's Guide"},
    {NxCommandId::kCommandReference, "&Command Reference"},
    {NxCommandId::kQuickReference, "Commands &Quick Reference"},
    {NxCommandId::kReadMe, "&ReadMe"},
    {NxCommandId::kLegacyUsersGuide, "&User's Guide"},
    {NxCommandId::kLegacyCommandReference, "&Command Reference"},
    {NxCommandId::kLegacyQuickReference, "Commands &Quick Reference"},
    {NxCommandId::kBrowseManuals, "Browse other Zel Project manuals"},
    {NxCommandId::kHomePage, "&Velkor Home Page"},
    {NxCommandId::kSupportHomePage, "Product &Support Home Page"},
    {NxCommandId::kDownloadsAndUpdates, "&Downloads and Updates"},
    {NxCommandId::kTechnicalDocuments, "Technical Documents"},
    {NxCommandId::kIoProductsHomePage, "I/O Products Home Page"},
    {NxCommandId::kProductInformation, "Product Information"},
    {NxCommandId::kAbout, "&About..."},
};

// The Customize sheet lists the commands under these names.
const std::vector<NxCommandGroup> kCommandGroups = {
    {"File",
     {{NxCommandId::kNewStrategy, "New Strategy"},
      {NxCommandId::kOpenStrategy, "Open Strategy"},
      {NxCommandId::kSaveStrategy, "Save Strategy"},
      {0, nullptr},
      {NxCommandId::kCut, "Cut"},
      {NxCommandId::kCopy, "Copy"},
      {NxCommandId::kPaste, "Paste"},
      {NxCommandId::kDelete, "Delete"},
      {0, nullptr},
      {NxCommandId::kFind, "Find"},
      {NxCommandId::kReplace, "Find and Replace"},
      {0, nullptr},
      {NxCommandId::kHelpUserInterface, "Online Help"},
      {NxCommandId::kUsersGuide, "User's Guide"},
      {NxCommandId::kHomePage, "Home Page"},
      {NxCommandId::kAbout, "About"}}},
    {"Drawing",
     {{NxCommandId::kSelectTool, "Select Tool"},
      {0, nullptr},
      {NxCommandId::kActionBlockTool, "Action Block Tool"},
      {NxCommandId::kScriptBlockTool, "VelkScript Block Tool"},
      {NxCommandId::kConditionBlockTool, "Condition Block Tool"},
      {NxCommandId::kContinueBlockTool, "Continue Block Tool"},
      {0, nullptr},
      {NxCommandId::kLineTool, "Connect Tool"},
      {0, nullptr},
      {NxCommandId::kTextTool, "Text Tool"}}},
    {"Configure",
     {{NxCommandId::kConfigureControlEngines, "Configure Control Engines"},
      {NxCommandId::kConfigureIo, "Configure I/O"},
      {NxCommandId::kConfigureVariables, "Configure Variables"},
      {NxCommandId::kIncludeSubroutines, "Include Subroutines"}}},
    {"Compile",
     {{NxCommandId::kCompileActiveView, "Compile Active View"},
      {NxCommandId::kCompileChanges, "Compile Changes"},
      {NxCommandId::kCompileAll, "Compile All"}}},
    {"Mode",
     {{NxCommandId::kConfigureMode, "Configure Mode"},
      {NxCommandId::kDebugMode, "Debug Mode"},
      {NxCommandId::kOnlineMode, "Online Mode"}}},
    {"Debug",
     {{NxCommandId::kRun, "Run Strategy"},
      {NxCommandId::kStop, "Stop Strategy"},
      {0, nullptr},
      {NxCommandId::kPauseChart, "Pause Chart"},
      {NxCommandId::kStepInto, "Step Into"},
      {NxCommandId::kStepOver, "Step Over"},
      {NxCommandId::kStepOut, "Step Out"},
      {NxCommandId::kAutoStepChart, "Auto Step Chart"},
      {0, nullptr},
      {NxCommandId::kSelectTool, "Select Tool"},
      {NxCommandId::kBreakpointTool, "Breakpoint Tool"},
      {0, nullptr},
      {NxCommandId::kNewWatch, "New Watch Window"},
      {NxCommandId::kOpenWatch, "Open Watch Window"},
      {0, nullptr},
      {NxCommandId::kInspectControlEngine, "Inspect Control Engine"},
      {NxCommandId::kMessageViewer, "Launch Message Viewer"}}},
    {"View",
     {{NxCommandId::kZoomIn, "Zoom In"},
      {NxCommandId::kZoomOut, "Zoom Out"},
      {0, nullptr},
      {NxCommandId::kBinaryIntegerDisplay, "Binary Integer Display"},
      {NxCommandId::kHexIntegerDisplay, "Hex Integer Display"},
      {NxCommandId::kHexStringDisplay, "Hex String Display"}}},
};

// An item with an id and no title. The text is looked up by id when the menu is filled, so one
// change in kCommands reaches each menu that lists the command.
NxMenuItem Cmd(uint32_t id) {
    return NxMenuItem{id, nullptr, {}};
}
// An item with neither id nor title, which FillMenu turns into a separator. Id 0 is therefore not
// free for a command.
NxMenuItem Sep() {
    return NxMenuItem{};
}
// A popup is known by its title, its id being 0. It owns its items by value, so popups can be
// nested to any depth, as Help > Manuals > Legacy Editions is. The title is kept as a bare pointer
// and must outlive the bars; the string literals used here do.
NxMenuItem Popup(const char* title, std::vector<NxMenuItem> items) {
    return NxMenuItem{0, title, std::move(items)};
}

// Two forms of the File menu, with and without an open strategy. Both must list kFirstRecentFile,
// which has no row in kCommands: it marks the place where the filler passed to FillMenu puts the
// recent strategies. With no filler the place simply stays empty.
NxMenuItem FilePopup(int menuId) {
    // Without a strategy there is nothing to close, save, archive or print, so New, Open, Page
    // Setup, the recent list and Exit remain.
    if (menuId == NxMenuIds::kNoDocument)
        return Popup("&File", {Cmd(NxCommandId::kNewStrategy), Cmd(NxCommandId::kOpenStrategy), Sep(),
                               Cmd(NxCommandId::kPageSetup), Sep(), Cmd(NxCommandId::kFirstRecentFile), Sep(),
                               Cmd(NxCommandId::kExit)});
    // The recent list stands between two separators. When it is empty they become neighbours, and
    // a QMenu shows neighbouring separators as one by default.
    std::vector<NxMenuItem> items = {
        Cmd(NxCommandId::kNewStrategy),
        Cmd(NxCommandId::kOpenStrategy),
        Cmd(NxCommandId::kCloseStrategy),
        Sep(),
        Cmd(NxCommandId::kSaveStrategy),
        Cmd(NxCommandId::kSaveStrategyAs),
        Cmd(NxCommandId::kSaveAll),
        Cmd(NxCommandId::kArchiveStrategy),
        Sep(),
        Cmd(NxCommandId::kExportPointsToCsv),
        Sep(),
        Cmd(NxCommandId::kStrategyProperties),
        Cmd(NxCommandId::kStrategyOptions),
        Cmd(NxCommandId::kStrategyInformation),
        Cmd(NxCommandId::kOpenStrategyFolder),
        Sep(),
        Popup("P&rint",
              {Cmd(NxCommandId::kPrintAllChartInstructions), Cmd(NxCommandId::kPrintDatabase),
               Cmd(NxCommandId::kPrintCrossReference), Cmd(NxCommandId::kPrintBillOfMaterials),
               Cmd(NxCommandId::kPrintIoPointMappings), Sep(), Cmd(NxCommandId::kPrintAllGraphics)}),
        Cmd(NxCommandId::kPageSetup),
        Sep(),
        Cmd(NxCommandId::kFirstRecentFile),
        Sep(),
        Cmd(NxCommandId::kExit)};
    return Popup("&File", std::move(items));
}

// Cut, Copy, Paste and Delete are listed in the Customize groups but have no row in kCommands.
// Adding them here takes a row there first, because FillMenu leaves out an id it cannot look up.
NxMenuItem EditPopup() {
    return Popup("&Edit", {Cmd(NxCommandId::kFind), Cmd(NxCommandId::kReplace)});
}

// Builds the list from the bottom entry up to three parts, depending on the bar. Without a
// strategy it has 1 item; in the Configure and Online bars 9 tools, a separator and the tool bar
// entry make 11; the Debug bar puts three display formats and a separator in front, which makes
// 15.
NxMenuItem ViewPopup(int menuId) {
    std::vector<NxMenuItem> items;
    // This assignment replaces the whole vector, so it has to come before the tools are appended.
    if (menuId == NxMenuIds::kDebug)
        items = {Cmd(NxCommandId::kHexIntegerDisplay), Cmd(NxCommandId::kBinaryIntegerDisplay),
                 Cmd(NxCommandId::kHexStringDisplay), Sep()};
    if (menuId != NxMenuIds::kNoDocument) {
        // The Breakpoint Tool is a drawing tool for the marks but is not in this list, so this
        // menu shows nine of the ten tools. The current one gets its radio mark when the menu is
        // about to show.
        for (uint32_t tool : {NxCommandId::kSelectTool, NxCommandId::kHandTool, NxCommandId::kActionBlockTool,
                              NxCommandId::kScriptBlockTool, NxCommandId::kConditionBlockTool,
                              NxCommandId::kContinueBlockTool, NxCommandId::kLineTool, NxCommandId::kTextTool,
                              NxCommandId::kSyncBlockTool})
            items.push_back(Cmd(tool));
        items.push_back(Sep());
    }
    // Shown in each bar, also with no strategy open, so the View menu is never empty. The frame
    // runs it itself, and UpdateAction leaves it enabled.
    items.push_back(Cmd(NxCommandId::kShowHideToolBars));
    return Popup("&View", std::move(items));
}

// Several texts here, such as "&Close", "&Save" and "&Properties...", also belong to subroutine
// commands. The id alone tells them apart, so a chart id must not be swapped for the subroutine id
// of the same wording. In the bar title the mnemonic is A, since C belongs to Configure.
NxMenuItem ChartPopup() {
    // Below the strategy's chart commands, those of the active chart window (its document carries
    // them out; with no chart window active they are not offered).
    return Popup("Ch&art", {Cmd(NxCommandId::kNewChart), Cmd(NxCommandId::kOpenChart),
                            Cmd(NxCommandId::kCopyChart), Cmd(NxCommandId::kDeleteChart), Sep(),
                            Cmd(NxCommandId::kExportChart), Cmd(NxCommandId::kImportChart), Sep(),
                            Cmd(NxCommandId::kCloseChart), Cmd(NxCommandId::kSaveChart),
                            Cmd(NxCommandId::kRenameChart), Cmd(NxCommandId::kChartProperties), Sep(),
                            Cmd(NxCommandId::kPrintChartGraphics), Cmd(NxCommandId::kPrintPreviewChart),
                            Cmd(NxCommandId::kPrintChartInstructions)});
}

// The full form, for the bars with an open strategy. The bar without one has a short Subroutine
// popup of its own in MakeBar, with New and Open, so a change to those two entries has to be made
// in both places.
NxMenuItem SubroutinePopup() {
    // Below the subroutine commands of the program, those of the active subroutine window (its
    // document carries them out; with no subroutine window active they are not offered).
    return Popup("&Subroutine",
                 {Cmd(NxCommandId::kNewSubroutine), Cmd(NxCommandId::kOpenSubroutine),
                  Cmd(NxCommandId::kSaveAllSubroutines), Sep(), Cmd(NxCommandId::kCloseSubroutine),
                  Cmd(NxCommandId::kSaveSubroutine), Cmd(NxCommandId::kSaveSubroutineAs), Sep(),
                  Cmd(NxCommandId::kSubroutineProperties), Cmd(NxCommandId::kSubroutineOptions),
                  Cmd(NxCommandId::kConfigureParameters), Sep(),
                  Popup("&View/Print", {Cmd(NxCommandId::kPrintSubroutineInstructions),
                                        Cmd(NxCommandId::kPrintSubroutineDatabase),
                                        Cmd(NxCommandId::kPrintSubroutineCrossReference)}),
                  Cmd(NxCommandId::kPrintSubroutineGraphics), Cmd(NxCommandId::kPrintPreviewSubroutine)});
}

// Used by the Configure and Online bars; the bar without a strategy has its own popup with Default
// Properties alone. Minimal Debug and Full Debug carry check marks and share no action group, so
// each shows exactly what its own update answers.
NxMenuItem ConfigurePopup() {
    return Popup("&Configure",
                 {Cmd(NxCommandId::kConfigureControlEngines), Cmd(NxCommandId::kConfigureIo),
                  Cmd(NxCommandId::kConfigureVariables), Cmd(NxCommandId::kIncludeSubroutines), Sep(),
                  Cmd(NxCommandId::kDefaultProperties), Sep(), Cmd(NxCommandId::kMinimalDebug),
                  Cmd(NxCommandId::kFullDebug), Sep(), Cmd(NxCommandId::kRegenerateReferenceCounts)});
}

// Part of the Configure bar alone. The table texts of Compile Changes and Compile All end in a
// colon and a space, which CommandTip cuts off, so the tip of "Compile &All: " reads "Compile
// All".
NxMenuItem CompilePopup() {
    return Popup("Co&mpile", {Cmd(NxCommandId::kCompileActiveView), Cmd(NxCommandId::kCompileChanges),
                              Cmd(NxCommandId::kCompileAll), Sep(), Cmd(NxCommandId::kCompileDownloadFile)});
}

// The three modes are check items, not radio items, so no action group clears the old mark when
// the mode changes. The marks are right because all three are asked again each time the menu is
// about to show.
NxMenuItem ModePopup() {
    return Popup("M&ode", {Cmd(NxCommandId::kConfigureMode), Cmd(NxCommandId::kDebugMode),
                           Cmd(NxCommandId::kOnlineMode)});
}

// Part of the Debug bar alone. Its shortcuts, such as F10 for Step Over, belong to the shared
// actions and not to the menu, so once made they go on working under another bar while the
// application answers that the command is enabled.
NxMenuItem DebugPopup() {
    return Popup("&Debug",
                 {Cmd(NxCommandId::kRun), Cmd(NxCommandId::kStop), Sep(),
                  // The active chart's or subroutine's own: its document carries them out.
                  Cmd(NxCommandId::kPauseChart), Cmd(NxCommandId::kStepOver), Cmd(NxCommandId::kStepInto),
                  Cmd(NxCommandId::kStepOut), Cmd(NxCommandId::kAutoStepChart), Sep(),
                  Cmd(NxCommandId::kBreakpoints),
                  Cmd(NxCommandId::kInspect), Sep(), Cmd(NxCommandId::kSubroutineStepping),
                  Cmd(NxCommandId::kFactoryDefaultsOnRun), Sep(), Cmd(NxCommandId::kMessageViewer)});
}

// Shared by the Debug and Online bars. The mnemonic is N because C, the first letter, is taken by
// Configure, which stands beside it in the Online bar.
NxMenuItem EnginePopup() {
    return Popup("Co&ntrol Engine",
                 {Cmd(NxCommandId::kInspectControlEngine), Cmd(NxCommandId::kEngineMessages), Sep(),
                  Cmd(NxCommandId::kClearRam), Cmd(NxCommandId::kDownloadStrategy),
                  Cmd(NxCommandId::kSaveToPermanentStorage), Sep(), Cmd(NxCommandId::kDownloadNonVolatile),
                  Cmd(NxCommandId::kUploadNonVolatile)});
}

// Part of the Debug bar alone: New, Open and Close, then the recent watch files.
NxMenuItem WatchPopup() {
    std::vector<NxMenuItem> items = {Cmd(NxCommandId::kNewWatch), Cmd(NxCommandId::kOpenWatch),
                                     Cmd(NxCommandId::kCloseWatch), Sep()};
    // Needs the recent watch ids to run without a gap from first to last, each with a row in
    // kCommands. All of them are put in the menu once; later updates hide the ones after the first
    // that have no file, so the menu is not rebuilt when the list changes. The first stays visible
    // and serves as the "&Recent Files" entry while the list is empty.
    for (uint32_t id = NxCommandId::kFirstRecentWatch; id <= NxCommandId::kLastRecentWatch; ++id)
        items.push_back(Cmd(id));
    return Popup("&Watch", std::move(items));
}

// kUserTools is a list place here, handed to the filler instead of being added as an action. It
// stands last, so the user's own tools end the menu.
NxMenuItem ToolsPopup() {
    return Popup("&Tools", {Cmd(NxCommandId::kOptions), Cmd(NxCommandId::kResetDialogPositions), Sep(),
                            Cmd(NxCommandId::kUserTools)});
}

// The same in each of the four main bars. The guides and their legacy editions share their texts,
// for example "&User's Guide", and differ by id and by the submenu they sit in. A command can have
// a table row without being offered here, as Technical Documents and Product Information show.
NxMenuItem HelpPopup() {
    return Popup("&Help",
                 {Cmd(NxCommandId::kHelpUserInterface), Cmd(NxCommandId::kHelpCommandReference),
                  Cmd(NxCommandId::kErrorLookup), Sep(),
                  Popup("&Manuals", {Cmd(NxCommandId::kUsersGuide), Cmd(NxCommandId::kCommandReference),
                                     Cmd(NxCommandId::kQuickReference), Cmd(NxCommandId::kReadMe), Sep(),
                                     Popup("&Legacy Editions", {Cmd(NxCommandId::kLegacyUsersGuide),
                                                                Cmd(NxCommandId::kLegacyCommandReference),
                                                                Cmd(NxCommandId::kLegacyQuickReference)}),
                                     Sep(), Cmd(NxCommandId::kBrowseManuals)}),
                  Popup("&Web", {Cmd(NxCommandId::kHomePage), Cmd(NxCommandId::kSupportHomePage),
                                 Cmd(NxCommandId::kDownloadsAndUpdates)}),
                  Sep(), Cmd(NxCommandId::kAbout)});
}

// Puts together the popups of one bar, from left to right. The mnemonics of the titles have to
// differ within a bar; that is why there is "Ch&art", "Co&mpile", "M&ode" and "Co&ntrol Engine"
// next to "&Configure". The popups are built anew on each call, so callers go through NxMenuBar,
// which keeps the result.
std::vector<NxMenuItem> MakeBar(int menuId) {
    switch (menuId) {
    // Subroutine and Configure are cut down to what can be done with no strategy open; Edit, Chart
    // and Mode are left out.
    case NxMenuIds::kNoDocument:
        return {FilePopup(menuId),
                ViewPopup(menuId),
                Popup("&Subroutine", {Cmd(NxCommandId::kNewSubroutine), Cmd(NxCommandId::kOpenSubroutine)}),
                Popup("&Configure", {Cmd(NxCommandId::kDefaultProperties)}),
                ToolsPopup(),
                HelpPopup()};
    // The bar with Compile: 10 popups, and neither Debug, Control Engine nor Watch.
    case NxMenuIds::kConfigure:
        return {FilePopup(menuId), EditPopup(),    ViewPopup(menuId), ChartPopup(), SubroutinePopup(),
                ConfigurePopup(),  CompilePopup(), ModePopup(),       ToolsPopup(), HelpPopup()};
    // The longest bar, with 11 popups. Debug, Control Engine and Watch take the place of Configure
    // and Compile.
    case NxMenuIds::kDebug:
        return {FilePopup(menuId), EditPopup(),  ViewPopup(menuId), ChartPopup(),
                SubroutinePopup(), DebugPopup(), EnginePopup(),     WatchPopup(),
                ModePopup(),       ToolsPopup(), HelpPopup()};
    // Between the other two: Configure is offered as in the Configure bar and Control Engine as in
    // the Debug bar, but Compile, Debug and Watch are not.
    case NxMenuIds::kOnline:
        return {FilePopup(menuId), EditPopup(),   ViewPopup(menuId), ChartPopup(), SubroutinePopup(),
                ConfigurePopup(),  EnginePopup(), ModePopup(),       ToolsPopup(), HelpPopup()};
    // Not a main bar: its single popup wraps the four items, so the commands lie one level down,
    // in the items of "Toolbar".
    case NxMenuIds::kToolbarMenu:
        return {Popup("Toolbar", {Cmd(NxCommandId::kShowHideToolBars), Sep(), Cmd(NxCommandId::kLoadLastMode),
                                  Cmd(NxCommandId::kLoadLastStrategy)})};
    default:
        return {};
    }
}

} // namespace

// The whole table in its written order. It is filled while the program's static objects are set
// up, so another static object's constructor must not rely on it.
const std::vector<NxCommandInfo>& NxCommandInfos() {
    return kCommands;
}

// The texts in the groups are separate from those in kCommands and may differ: kLineTool is "Line
// Tool" there and "Connect Tool" here. An entry with id 0 and a null text divides a group, so the
// text must be checked before use. A command may stand in several groups, as the Select Tool does
// in Drawing and Debug.
const std::vector<NxCommandGroup>& NxCustomizeCommandGroups() {
    return kCommandGroups;
}

// Searches the table from the top, so of two rows with one id the first would win and the second
// would never be seen. The pointer leads into kCommands, which is never changed, and stays valid
// while the program runs. Null means that the id has no row, which callers must expect.
const NxCommandInfo* FindCommandInfo(uint32_t id) {
    const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                    [id](const NxCommandInfo& info) { return info.id == id; });
    return found == kCommands.end() ? nullptr : &*found;
}

// Derives the tip from the menu text. "&Replace... \tCtrl+H" is copied up to the tab without the
// ampersand, giving "Replace... ", and the end is then trimmed to "Replace". The text must not be
// null; each row of kCommands has one.
std::string CommandTip(const NxCommandInfo& info) {
    std::string tip;
    // Each ampersand is dropped, also a doubled one that Qt would show as a single character, so a
    // text meant to show one would lose it in the tip.
    for (const char* c = info.text; *c && *c != '\t'; ++c)
        if (*c != '&')
            tip += *c;
    // Dots, spaces and colons are removed in whatever order they come, because texts end in "...",
    // in "... " or in ": ". The test for empty comes first, as back() may not be called on an
    // empty string.
    while (!tip.empty() && (tip.back() == '.' || tip.back() == ' ' || tip.back() == ':'))
        tip.pop_back();
    return tip;
}

// Decides whether Action makes a command checkable. A command in neither list cannot show a mark,
// whatever the application answers, because UpdateAction sets the mark of checkable actions alone.
// A new command with a mark therefore needs an entry here as well as its update.
NxCommandMark NxCommandMarkOf(uint32_t id) {
    // The drawing tools; Run and Stop; Pause Chart and Auto Step Chart.
    static constexpr uint32_t kRadio[] = {NxCommandId::kSelectTool,
                                          NxCommandId::kHandTool,
                                          NxCommandId::kActionBlockTool,
                                          NxCommandId::kScriptBlockTool,
                                          NxCommandId::kConditionBlockTool,
                                          NxCommandId::kContinueBlockTool,
                                          NxCommandId::kLineTool,
                                          NxCommandId::kTextTool,
                                          NxCommandId::kBreakpointTool,
                                          NxCommandId::kSyncBlockTool,
                                          NxCommandId::kRun,
                                          NxCommandId::kStop,
                                          NxCommandId::kPauseChart,
                                          NxCommandId::kAutoStepChart};
    // The modes, the display formats, the message viewer, the debug levels, subroutine stepping
    // and factory defaults.
    static constexpr uint32_t kCheck[] = {NxCommandId::kConfigureMode,
                                          NxCommandId::kDebugMode,
                                          NxCommandId::kOnlineMode,
                                          NxCommandId::kHexIntegerDisplay,
                                          NxCommandId::kBinaryIntegerDisplay,
                                          NxCommandId::kHexStringDisplay,
                                          NxCommandId::kMessageViewer,
                                          NxCommandId::kMinimalDebug,
                                          NxCommandId::kFullDebug,
                                          NxCommandId::kSubroutineStepping,
                                          NxCommandId::kFactoryDefaultsOnRun};
    // No id is in both lists; if one were, radio would win. Radio also means that Action puts the
    // command in one of its two groups, where marking one clears the mark of the others.
    if (std::find(std::begin(kRadio), std::end(kRadio), id) != std::end(kRadio))
        return NxCommandMark::radio;
    if (std::find(std::begin(kCheck), std::end(kCheck), id) != std::end(kCheck))
        return NxCommandMark::check;
    return NxCommandMark::none;
}

// The references stay valid while the program runs, because the bars are static and constant.
// Callers may keep them but have to build their own menus from them. An unknown id gives an empty
// bar, for which FillMenuBar leaves the menu bar cleared.
const std::vector<NxMenuItem>& NxMenuBar(int menuId) {
    // All five bars are built on the first call. Their order must match the indexes in the switch
    // below: a bar inserted in the middle shifts each one after it.
    static const std::vector<NxMenuItem> bars[] = {
        MakeBar(NxMenuIds::kNoDocument), MakeBar(NxMenuIds::kConfigure), MakeBar(NxMenuIds::kDebug),
        MakeBar(NxMenuIds::kOnline), MakeBar(NxMenuIds::kToolbarMenu)};
    // Static too, so that the reference returned for an unknown id does not point to a dead local.
    static const std::vector<NxMenuItem> none;
    switch (menuId) {
    case NxMenuIds::kNoDocument:
        return bars[0];
    case NxMenuIds::kConfigure:
        return bars[1];
    case NxMenuIds::kDebug:
        return bars[2];
    case NxMenuIds::kOnline:
        return bars[3];
    case NxMenuIds::kToolbarMenu:
        return bars[4];
    default:
        return none;
    }
}

// Without a strategy the mode does not count: (false, 1) gives the bar without a document, while
// (true, 1) gives Debug and (true, 2) Online.
int NxMenuBarOfMode(bool strategyOpen, int mode) {
    if (!strategyOpen)
        return NxMenuIds::kNoDocument;
    // Mode 0 and any unknown value fall through to the Configure bar, so an open strategy always
    // gets a full bar.
    return mode == 1 ? NxMenuIds::kDebug : mode == 2 ? NxMenuIds::kOnline : NxMenuIds::kConfigure;
}
