#include "ui/frame/NxCommandCatalogue.h"

#include <algorithm>
#include <iterator>

namespace {

// Texts of the commands without a menu item of their own are ours.
const std::vector<NxCommandInfo> kCommands = {
    // File
    {57600, "&New Strategy...\tCtrl+N"},
    {57601, "&Open Strategy...\tCtrl+O"},
    {32781, "&Close Strategy"},
    {32782, "&Save Strategy\tCtrl+S"},
    {32783, "Save Strategy &As..."},
    {32950, "Save Al&l"},
    {33082, "Archive Strategy"},
    {33190, "Export All Points to CSV..."},
    {32873, "Strategy &Properties..."},
    {33084, "Strategy Options..."},
    {33126, "Strategy Information..."},
    {33153, "Open Strategy Folder"},
    {32962, "&All Chart Instructions"},
    {32963, "&Database..."},
    {32964, "&Cross Reference"},
    {32984, "&Bill of Materials"},
    {32983, "&I/O Point Mappings..."},
    {32985, "Print All &Graphics"},
    {32986, "Print Preview All Graphics"},
    {57605, "Page Se&tup..."},
    {NxMenuIds::kExit, "E&xit"},
    // Edit
    {32854, "&Find...\tCtrl+F"},
    {32974, "&Replace... \tCtrl+H"},
    // View
    {33003, "&Hex Integer Display"},
    {33063, "&Binary Integer Display"},
    {33062, "Hex String &Display"},
    {NxMenuIds::kShowHideToolBars, "Show/Hide &Tool Bars..."},
    // Drawing tools
    {32866, "Select Tool"},
    {33162, "Hand Tool"},
    {32867, "Action Block Tool"},
    {33046, "VelkScript Block Tool"},
    {32868, "Condition Block Tool"},
    {32869, "Continue Block Tool"},
    {32870, "Line Tool"},
    {32871, "Text Tool"},
    {32949, "Breakpoint Tool"},
    {33172, "Sync Block Tool"},
    // Chart
    {32771, "&New..."},
    {32772, "&Open..."},
    {32774, "Cop&y..."},
    {32775, "&Delete"},
    {32777, "&Export..."},
    {32988, "&Import..."},
    // Subroutine
    {32786, "&New..."},
    {32787, "&Open..."},
    {32951, "Save Al&l"},
    // Configure
    {32801, "&Control Engines..."},
    {32802, "&I/O..."},
    {32803, "&Variables..."},
    {32791, "&Subroutines Included..."},
    {32872, "&Default Properties..."},
    {33091, "Minimal Debug"},
    {33092, "Full Debug"},
    {33133, "Regenerate Reference Counts\tCtrl+R"},
    // Compile
    {32944, "&Compile Active View"},
    {32945, "Co&mpile Changes: "},
    {32946, "Compile &All: "},
    {32975, "Compile Control Engine Download File"},
    // Mode
    {32839, "&Configure"},
    {32840, "&Debug"},
    {32841, "&Online"},
    // Debug
    {32817, "&Run\tF5"},
    {32818, "&Stop\tF3"},
    {32825, "&Breakpoints...\tCtrl+B"},
    {32838, "Inspect..."},
    {32942, "Lau&nch Zel Message Viewer"},
    {32987, "Subroutine Stepping"},
    {32809, "Set Factory Defaults on Run"},
    // Control Engine
    {32808, "&Inspect"},
    {33161, "&Messages"},
    {32810, "C&lear RAM"},
    {32811, "&Save Strategy to Permanent Storage"},
    {32812, "&Download Strategy"},
    {32814, "Download Non-Volatile Variables"},
    {32815, "Upload Non-Volatile Variables"},
    // Watch
    {33004, "&New..."},
    {33005, "&Open..."},
    {33006, "&Close"},
    {33011, "&Recent Files"},
    {33012, "&2"},
    {33013, "&3"},
    {33014, "&4"},
    {33015, "&5"},
    {33016, "&6"},
    {33017, "&7"},
    {33018, "&8"},
    {33019, "&9"},
    {33020, "1&0"},
    // Tools
    {33008, "&Options..."},
    {33134, "Reset Dialog Positions"},
    {33000, "Load Last Mode"},
    {33001, "Load Last Strategy"},
    {NxMenuIds::kUserTools, "&Customize..."},
    // Help
    {32958, "&User Interface\tF1"},
    {33152, "&Command Reference"},
    {33173, "Error Lookup..."},
    {33064, "&User's Guide"},
    {33065, "&Command Reference"},
    {33080, "Commands &Quick Reference"},
    {33078, "&ReadMe"},
    {33156, "&User's Guide"},
    {33157, "&Command Reference"},
    {33158, "Commands &Quick Reference"},
    {33155, "Browse other Zel Project manuals"},
    {33067, "&Velkor Home Page"},
    {33068, "Product &Support Home Page"},
    {33071, "&Downloads and Updates"},
    {33069, "Technical Documents"},
    {33070, "I/O Products Home Page"},
    {33077, "Product Information"},
    {57664, "&About..."},
};

NxMenuItem Cmd(uint32_t id) { return NxMenuItem{id, nullptr, {}}; }
NxMenuItem Sep() { return NxMenuItem{}; }
NxMenuItem Popup(const char* title, std::vector<NxMenuItem> items) { return NxMenuItem{0, title, std::move(items)}; }

NxMenuItem FilePopup(int menuId) {
    if (menuId == NxMenuIds::kNoDocument)
        return Popup("&File", {Cmd(57600), Cmd(57601), Sep(), Cmd(57605), Sep(), Cmd(NxMenuIds::kRecentFiles), Sep(),
                               Cmd(NxMenuIds::kExit)});
    std::vector<NxMenuItem> items = {Cmd(57600), Cmd(57601), Cmd(32781), Sep(), Cmd(32782), Cmd(32783), Cmd(32950),
                                     Cmd(33082), Sep(), Cmd(33190), Sep(), Cmd(32873), Cmd(33084), Cmd(33126),
                                     Cmd(33153), Sep(),
                                     Popup("P&rint", {Cmd(32962), Cmd(32963), Cmd(32964), Cmd(32984), Cmd(32983),
                                                      Sep(), Cmd(32985)}),
                                     Cmd(57605), Sep(), Cmd(NxMenuIds::kRecentFiles), Sep(), Cmd(NxMenuIds::kExit)};
    return Popup("&File", std::move(items));
}

NxMenuItem EditPopup() { return Popup("&Edit", {Cmd(32854), Cmd(32974)}); }

NxMenuItem ViewPopup(int menuId) {
    std::vector<NxMenuItem> items;
    if (menuId == NxMenuIds::kDebug)
        items = {Cmd(33003), Cmd(33063), Cmd(33062), Sep()};
    if (menuId != NxMenuIds::kNoDocument) {
        for (uint32_t tool : {32866u, 33162u, 32867u, 33046u, 32868u, 32869u, 32870u, 32871u, 33172u})
            items.push_back(Cmd(tool));
        items.push_back(Sep());
    }
    items.push_back(Cmd(NxMenuIds::kShowHideToolBars));
    return Popup("&View", std::move(items));
}

NxMenuItem ChartPopup() {
    return Popup("Ch&art", {Cmd(32771), Cmd(32772), Cmd(32774), Cmd(32775), Sep(), Cmd(32777), Cmd(32988)});
}

NxMenuItem SubroutinePopup() { return Popup("&Subroutine", {Cmd(32786), Cmd(32787), Cmd(32951)}); }

NxMenuItem ConfigurePopup() {
    return Popup("&Configure", {Cmd(32801), Cmd(32802), Cmd(32803), Cmd(32791), Sep(), Cmd(32872), Sep(),
                                Cmd(33091), Cmd(33092), Sep(), Cmd(33133)});
}

NxMenuItem CompilePopup() { return Popup("Co&mpile", {Cmd(32944), Cmd(32945), Cmd(32946), Sep(), Cmd(32975)}); }

NxMenuItem ModePopup() { return Popup("M&ode", {Cmd(32839), Cmd(32840), Cmd(32841)}); }

NxMenuItem DebugPopup() {
    return Popup("&Debug", {Cmd(32817), Cmd(32818), Sep(), Cmd(32825), Cmd(32838), Sep(), Cmd(32987), Cmd(32809),
                            Sep(), Cmd(32942)});
}

NxMenuItem EnginePopup() {
    return Popup("Co&ntrol Engine", {Cmd(32808), Cmd(33161), Sep(), Cmd(32810), Cmd(32812), Cmd(32811), Sep(),
                                     Cmd(32814), Cmd(32815)});
}

NxMenuItem WatchPopup() {
    std::vector<NxMenuItem> items = {Cmd(33004), Cmd(33005), Cmd(33006), Sep()};
    for (uint32_t id = 33011; id <= 33020; ++id)
        items.push_back(Cmd(id));
    return Popup("&Watch", std::move(items));
}

NxMenuItem ToolsPopup() {
    return Popup("&Tools", {Cmd(33008), Cmd(33134), Sep(), Cmd(NxMenuIds::kUserTools)});
}

NxMenuItem HelpPopup() {
    return Popup("&Help",
                 {Cmd(32958), Cmd(33152), Cmd(33173), Sep(),
                  Popup("&Manuals", {Cmd(33064), Cmd(33065), Cmd(33080), Cmd(33078), Sep(),
                                     Popup("&Legacy Editions", {Cmd(33156), Cmd(33157), Cmd(33158)}), Sep(),
                                     Cmd(33155)}),
                  Popup("&Web", {Cmd(33067), Cmd(33068), Cmd(33071)}), Sep(), Cmd(57664)});
}

std::vector<NxMenuItem> MakeBar(int menuId) {
    switch (menuId) {
    case NxMenuIds::kNoDocument:
        return {FilePopup(menuId), ViewPopup(menuId),
                Popup("&Subroutine", {Cmd(32786), Cmd(32787)}),
                Popup("&Configure", {Cmd(32872)}), ToolsPopup(), HelpPopup()};
    case NxMenuIds::kConfigure:
        return {FilePopup(menuId),  EditPopup(),    ViewPopup(menuId), ChartPopup(), SubroutinePopup(),
                ConfigurePopup(),   CompilePopup(), ModePopup(),       ToolsPopup(), HelpPopup()};
    case NxMenuIds::kDebug:
        return {FilePopup(menuId), EditPopup(),  ViewPopup(menuId), ChartPopup(), SubroutinePopup(),
                DebugPopup(),      EnginePopup(), WatchPopup(),     ModePopup(),  ToolsPopup(),
                HelpPopup()};
    case NxMenuIds::kOnline:
        return {FilePopup(menuId), EditPopup(),   ViewPopup(menuId), ChartPopup(), SubroutinePopup(),
                ConfigurePopup(),  EnginePopup(), ModePopup(),       ToolsPopup(), HelpPopup()};
    case NxMenuIds::kToolbarMenu:
        return {Popup("Toolbar", {Cmd(NxMenuIds::kShowHideToolBars), Sep(), Cmd(33000), Cmd(33001)})};
    default:
        return {};
    }
}

} // namespace

const std::vector<NxCommandInfo>& NxCommandInfos() { return kCommands; }

const NxCommandInfo* FindCommandInfo(uint32_t id) {
    const auto found =
        std::find_if(kCommands.begin(), kCommands.end(), [id](const NxCommandInfo& info) { return info.id == id; });
    return found == kCommands.end() ? nullptr : &*found;
}

std::string CommandTip(const NxCommandInfo& info) {
    std::string tip;
    for (const char* c = info.text; *c && *c != '\t'; ++c)
        if (*c != '&')
            tip += *c;
    while (!tip.empty() && (tip.back() == '.' || tip.back() == ' ' || tip.back() == ':'))
        tip.pop_back();
    return tip;
}

NxCommandMark NxCommandMarkOf(uint32_t id) {
    // The drawing tools; Run and Stop; Pause Chart and Auto Step Chart.
    static constexpr uint32_t kRadio[] = {32866, 33162, 32867, 33046, 32868, 32869, 32870,
                                          32871, 32949, 33172, 32817, 32818, 32819, 32824};
    // The modes, the display formats, the message viewer, the debug levels, subroutine stepping
    // and factory defaults.
    static constexpr uint32_t kCheck[] = {32839, 32840, 32841, 33003, 33063, 33062,
                                          32942, 33091, 33092, 32987, 32809};
    if (std::find(std::begin(kRadio), std::end(kRadio), id) != std::end(kRadio))
        return NxCommandMark::radio;
    if (std::find(std::begin(kCheck), std::end(kCheck), id) != std::end(kCheck))
        return NxCommandMark::check;
    return NxCommandMark::none;
}

const std::vector<NxMenuItem>& NxMenuBar(int menuId) {
    static const std::vector<NxMenuItem> bars[] = {MakeBar(NxMenuIds::kNoDocument), MakeBar(NxMenuIds::kConfigure),
                                                   MakeBar(NxMenuIds::kDebug),      MakeBar(NxMenuIds::kOnline),
                                                   MakeBar(NxMenuIds::kToolbarMenu)};
    static const std::vector<NxMenuItem> none;
    switch (menuId) {
    case NxMenuIds::kNoDocument: return bars[0];
    case NxMenuIds::kConfigure: return bars[1];
    case NxMenuIds::kDebug: return bars[2];
    case NxMenuIds::kOnline: return bars[3];
    case NxMenuIds::kToolbarMenu: return bars[4];
    default: return none;
    }
}

int NxMenuBarOfMode(bool strategyOpen, int mode) {
    if (!strategyOpen)
        return NxMenuIds::kNoDocument;
    return mode == 1 ? NxMenuIds::kDebug : mode == 2 ? NxMenuIds::kOnline : NxMenuIds::kConfigure;
}
