/*
 * Keeps a block whose content is script text and carries that text through storage, editing,
 * reports, the code preview and drawing. Reading the names in the text is left to one process-wide
 * scanner; until one is installed, renames, reference counts and feature queries have no effect.
 * Changes made to a block object reach its chart or subroutine when the block is stored in the
 * owner's document, which is found by owner kind and id. Reference counts mirror the current text,
 * so they are taken out before a modal edit and added again after it. Many of these paths also run
 * an optional check that reports four NULs in a row and replaces them in the text.
 */
#include "charts/NxScriptBlock.h"

#include "charts/NxBlockPolygon.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxGraphicKindCopy.h"
#include "charts/NxScriptScanner.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "core/NxLumenDefaults.h"
#include "core/NxRichTextDocument.h"
#include "core/NxXmlDump.h"
#include "database/CollectCopiedItem.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxPainter.h"
#include "platform/system/NxProgramFolders.h"
#include "platform/text/NxAscii.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

#include <QDir>

// The number is the schema that Serialize writes. The versionable flag lets older blocks load, so
// a new stored field needs both a higher number here and a schema test in Serialize.
NX_IMPLEMENT_SERIAL(NxScriptBlock, NxInstructionBlock, 3 | NxVersionableSchema)

namespace {

// The length is given explicitly because a view built from the bare literal would end at its first
// NUL.
constexpr std::string_view kFourNulls{"\0\0\0\0", 4};

// The one owner of the scanner. As a local static it is created on first use, so it does not
// depend on the order in which other globals are initialised.
std::unique_ptr<NxScriptScanner>& ScannerSlot() {
    static std::unique_ptr<NxScriptScanner> scanner;
    return scanner;
}

// Replaces every occurrence of what by with, scanning on behind each replacement.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    // The search resumes behind the inserted text. Without that, replacing LF by CR LF would find
    // the LF it had just inserted and never end. The searched text must not be empty, since an
    // empty one matches everywhere.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

} // namespace

// The pointer is borrowed and null when no scanner is installed. It stays valid only until the
// scanner is replaced and the old one destroyed, so callers fetch it anew for each use.
NxScriptScanner* NxGetScriptScanner() {
    return ScannerSlot().get();
}

// Ownership of the previous scanner passes to the caller, who can put it back later; dropping the
// result destroys it.
std::unique_ptr<NxScriptScanner> NxSetScriptScanner(std::unique_ptr<NxScriptScanner> scanner) {
    std::unique_ptr<NxScriptScanner> old = std::move(ScannerSlot());
    ScannerSlot() = std::move(scanner);
    return old;
}

// The default leaves the caller's list as it was, so a scanner that has no names to offer need not
// override it.
void NxScriptScanner::ListExportNames(const NxScriptBlock&, const NxLumenString&,
                                      std::vector<NxLumenString>&) {}

void NxScriptScanner::ListItemNames(const NxScriptBlock&, const NxLumenString&, std::vector<NxLumenString>&) {
}

// The answer 0 means nothing was replaced; the block then keeps its code and ignores the result
// text.
int NxScriptScanner::ReplaceItemName(const NxScriptBlock&, const NxLumenString&, const NxLumenString&,
                                     const NxLumenString&, NxLumenString&) {
    return 0;
}

NxScriptBlock::NxScriptBlock(const NxRect& rect, const NxLogFont& font, NxColorRef fontColor,
                             int justification, NxColorRef color)
    : NxSingleExitBlock(rect, font, fontColor, justification, color) {}

NxScriptBlock::~NxScriptBlock() = default;

// Raised by Serialize on loading as well as storing. It is returned by reference so that a caller
// can also clear it.
int& NxScriptBlock::ScriptBlockSerialized() {
    static int serialized = 0;
    return serialized;
}

// The order of the fields is the stored format: code, exit flag, then the class record and the
// base part. Schema 1 has no exit flag, so the member keeps the value it had, and code from
// schemas 1 and 2 has its line ends repaired as it is read.
void NxScriptBlock::Serialize(NxArchive& ar) {
    ScriptBlockSerialized() = 1;
    if (ar.IsStoring()) {
        ar << static_cast<const std::string&>(m_strCode) << m_bIsExitUsed;
        NxXmlDump::OpenObject("<NxScriptBlock>");
        NxXmlDump::WriteText(&m_strCode, "m_strCode");
        NxXmlDump::WriteField(&m_bIsExitUsed, "m_bIsExitUsed");
    } else {
        const int schema = ar.GetObjectSchema();
        ar >> static_cast<std::string&>(m_strCode);
        if (schema > 1)
            ar >> m_bIsExitUsed;
        if (schema < 3)
            FixNewLines();
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxInstructionBlock));
    NxInstructionBlock::Serialize(ar);
    if (ar.IsStoring()) {
        NxXmlDump::CloseObject("</NxScriptBlock>");
        CheckFourNulls("Serialize", 1);
    }
}

std::unique_ptr<NxLumenGraphic> NxScriptBlock::Clone() const {
    return NxCloneGraphicKind(*this);
}

int NxScriptBlock::AssignFrom(const NxLumenGraphic& edited) {
    return NxAssignGraphicKind(*this, edited);
}

int NxScriptBlock::MatchesKindSelector(int selector) const {
    return selector == 0 || selector == 2 ? 1 : 0;
}

// ---- Text rules ----

void NxScriptBlock::FixNewLines() {
    CheckFourNulls("FixNewLines Enter", 1);
    const std::string_view text(m_strCode.c_str()); // up to the first NUL
    // Looks for a CR without a following LF or an LF without a preceding CR. Text that holds only
    // CR LF pairs is left untouched.
    bool needsFix = false;
    for (size_t i = 0; i < text.size() && !needsFix; ++i) {
        if (text[i] == '\r')
            needsFix = i + 1 >= text.size() || text[i + 1] != '\n';
        else if (text[i] == '\n')
            needsFix = i == 0 || text[i - 1] != '\r';
    }
    // Everything is first reduced to LF and only then widened, so that existing pairs are not
    // doubled: "a\rb\r\nc\n" becomes "a\nb\nc\n" and then "a\r\nb\r\nc\r\n". Swapping the first
    // two steps would turn each CR LF into two line breaks.
    if (needsFix) {
        ReplaceAll(m_strCode, "\r\n", "\n");
        ReplaceAll(m_strCode, "\r", "\n");
        ReplaceAll(m_strCode, "\n", "\r\n");
    }
    CheckFourNulls("FixNewLines Exit", 1);
}

int NxScriptBlock::ReplaceItemName(const NxLumenString& oldName, const NxLumenString& newName) {
    CheckFourNulls("ReplaceItemName Enter", 1);
    // The names are those the compiler reads: the scanner tells them apart from comments,
    // strings, character literals and inline code.
    NxLumenString result;
    NxScriptScanner* scanner = NxGetScriptScanner();
    // The new text goes into a separate string, so the block's code changes only when the scanner
    // reports a replacement.
    const bool replaced = scanner && scanner->ReplaceItemName(*this, m_strCode, oldName, newName, result);
    if (replaced) {
        m_strCode = result;
        // An owner id of -1 means the block belongs to no chart or subroutine, so there is nowhere
        // to store it. Otherwise the stored block is updated first, and an open owner document is
        // then marked as modified and due for compiling.
        if (m_OwningChartOrSubId != -1) {
            WriteBack();
            if (NxFlowchartDocument* document =
                    NxFlowchartDocument::FindOpen(m_ChartOrSub, m_OwningChartOrSubId)) {
                document->SetModifiedFlag(1);
                document->SetNeedsCompile(1);
            }
        }
    }
    CheckFourNulls("ReplaceItemName Exit", 1);
    return 1;
}

// An add of 0 takes the references of the current text out; nonzero puts them in. Both calls of a
// pair must see the text they are meant for, because the counts come from scanning it each time.
void NxScriptBlock::UpdateRefCounts(int add, const NxLumenItem* ioUnit) {
    const NxWaitCursor wait;
    CheckFourNulls("UpdateRefCounts Enter", 1);
    if (NxScriptScanner* scanner = NxGetScriptScanner())
        scanner->CountReferences(*this, m_strCode, add, ioUnit);
    CheckFourNulls("UpdateRefCounts Exit", 1);
}

// Unlike the base, this asks the scanner about the code and does not walk the instruction list;
// both scope arguments are ignored.
int NxScriptBlock::GetRequiredFeatures(int, int) const {
    // The scanner reads a copy; the check repairs the copy it reads.
    NxLumenString code = m_strCode;
    CheckFourNullsIn(code, "GetDisplayFilterNeeded Enter", 1);
    NxScriptScanner* scanner = NxGetScriptScanner();
    const int bits = scanner ? scanner->ScanFeatures(*this, code) : 0;
    CheckFourNullsIn(code, "GetDisplayFilterNeeded Exit", 1);
    return bits;
}

void NxScriptBlock::CollectReferencedItems(NxItemListsManager& lists) const {
    NxScriptScanner* scanner = NxGetScriptScanner();
    NxAppDatabase* app = NxGetAppDatabase();
    if (!scanner || !app)
        return;
    // Names are looked up in the owner's own scope: a subroutine passes its id, a chart uses the
    // strategy scope with -1. A name that matches no item is skipped.
    std::vector<NxLumenString> names;
    scanner->ListItemNames(*this, m_strCode, names);
    const bool inSubroutine = m_ChartOrSub == ownerSubroutine;
    for (const NxLumenString& name : names) {
        std::unique_ptr<NxLumenItem> item;
        app->GetDataDude().FindItemByNameAnyKind(item, name,
                                                 inSubroutine ? NxScopeSubroutine : NxScopeStrategy,
                                                 inSubroutine ? m_OwningChartOrSubId : -1);
        if (item)
            CollectCopiedItem(item, lists); // a copy it did not keep is deleted here
    }
}

void NxScriptBlock::WriteBack() const {
    NxFlowchartDocument::StoreGraphicIn(*this, m_ChartOrSub, m_OwningChartOrSubId);
}

// ---- Editors ----

int NxScriptBlock::Edit(NxView*, int line) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    NxFlowchartDocument* document = GetOwnerDocument();
    ChartUiHooks& hooks = app->GetUiHooks().Charts();
    // An editor already open for this block is brought forward and the answer is 0; 1 means this
    // call opened one. Without an open owner document the new editor gets no parent window and
    // mode 0.
    if (hooks.RaiseScriptEditor(m_Id, m_OwningChartOrSubId, line))
        return 0;
    hooks.OpenScriptEditor(document ? document->GetFlowchartWnd() : nullptr, *this,
                           document ? document->GetMode() : 0, line);
    return 1;
}

void NxScriptBlock::EditModal(int findPosition, int startLine, int startColumn) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app || (m_ChartOrSub != ownerChart && m_ChartOrSub != ownerSubroutine))
        return;
    // Modal editing needs the owner's document open, since both the block's state and the edited
    // result are stored there.
    NxFlowchartDocument* document = NxFlowchartDocument::FindOpen(m_ChartOrSub, m_OwningChartOrSubId);
    if (!document)
        return;
    const int mode = document->GetMode();
    const NxScriptScanner* scanner = NxGetScriptScanner();
    const int line = startLine >= 0 ? startLine : scanner ? scanner->GetLastTokenLine() - 1 : 0;
    const int column = startLine >= 0 ? startColumn : scanner ? scanner->GetLastTokenColumn() : 0;
    // Decided once, so that the removal before the edit and the adding afterwards stay paired even
    // if the document's mode changes meanwhile. In debug mode the counts are left alone.
    const bool counts = mode != NxFlowchartDocument::modeDebug;
    if (counts)
        UpdateRefCounts(0, nullptr);
    m_nFindPosition = findPosition;
    // Stores the find position with the block before the editor starts, without marking the
    // document as edited.
    document->StoreGraphic(*this, NxFlowchartDocument::editStoreOnly);

    bool& running = ModalEditorRunning();
    if (running) {
        // Another modal editor runs: the references taken out above go back.
        if (counts)
            UpdateRefCounts(1, nullptr);
        return;
    }
    running = true;
    const int ok = app->GetUiHooks().Charts().EditScriptModal(*this, mode, line, column);
    running = false;
    // Runs after a cancel too, as the old references were already taken out. After an OK it counts
    // the names in the edited text.
    if (counts)
        UpdateRefCounts(1, nullptr);
    if (ok) {
        document->StoreGraphic(*this, NxFlowchartDocument::editMarksModified);
        document->SetNeedsCompile(1);
    }
}

// One flag shared by all script blocks, so a second modal editor is refused even for a different
// block.
bool& NxScriptBlock::ModalEditorRunning() {
    static bool running = false;
    return running;
}

int NxScriptBlock::ShowCurrentLine(int line) {
    NxAppDatabase* app = NxGetAppDatabase();
    NxFlowchartDocument* document = GetOwnerDocument();
    if (!app || !document)
        return 0;
    ChartUiHooks& hooks = app->GetUiHooks().Charts();
    // A line of 0 or less ends the display: the document's block editor is closed and the answer
    // is 0.
    if (line <= 0) {
        document->CloseBlockEditor();
        return 0;
    }
    int created = 0;
    // The first call closes this block's ordinary script editors before it opens the debug tab,
    // and answers 1 if the tab came up. Later calls find the tab, only move its line and answer 0.
    if (!document->GetBlockEditor()) {
        hooks.CloseScriptEditors(m_Id, m_OwningChartOrSubId);
        document->SetBlockEditor(hooks.OpenDebugScriptTab(document->GetFrame(), *this, document->GetMode()));
        created = document->GetBlockEditor() ? 1 : 0;
    }
    if (NxBlockEditor* editor = document->GetBlockEditor())
        editor->SetLine(line);
    return created;
}

void NxScriptBlock::ForgetDebugEditor() {
    // Clears the document's entry for the tab, so that the next ShowCurrentLine with a line above
    // 0 opens a new one instead of using the old pointer.
    if (NxFlowchartDocument* document = GetOwnerDocument())
        document->SetBlockEditor(nullptr);
}

// ---- Texts ----

void NxScriptBlock::GetTipText(NxLumenString& title, NxLumenString& body) const {
    NxInstructionBlock::GetTipText(title, body);
    // Lines split at LF; a run of LFs is one break, a CR stays with its line.
    std::vector<std::string_view> lines;
    const std::string_view code = m_strCode;
    // With bare LFs, "a\n\nb" gives two lines. With CR LF ends, "a\r\n\r\nb" gives three, because
    // the CR of the blank line counts as its content. The min with the code's size ends the last
    // line when no LF follows it.
    for (size_t start = 0; start < code.size();) {
        const size_t end = std::min(code.find('\n', start), code.size());
        if (end > start)
            lines.push_back(code.substr(start, end - start));
        start = end + 1;
    }
    const size_t shown = std::min<size_t>(lines.size(), 20);
    for (size_t i = 0; i < shown; ++i) {
        body += lines[i];
        body += "\n";
    }
    // With 25 lines, 20 are shown and the closing note says 5.
    if (lines.size() > 20)
        body += NxFormat("  .\n  .\n  .\n  [ %d additional lines ]\n", static_cast<int>(lines.size() - 20));
}

void NxScriptBlock::WriteReportEntry(NxRichTextDocument& report) const {
    WriteReportHeading(report, "VelkScript Block:");
    const std::unique_ptr<NxLumenGraphic> next = GetExitBlock();
    WriteReportExit(report, "Exit to: ", next.get(), "This VelkScript block has no exit.\r\n");
    report.AppendNewLine();
    if (m_strCode.empty()) {
        report.AppendText("            ");
        report.AppendText("There is no code in this VelkScript block.\r\n", NxRichTextDocument::bold);
        report.AppendNewLine();
    }
    // Works on a copy because the indent is inserted into the text itself. The first line gets its
    // indent from the separate append below, the later ones from the replacement after each CR LF.
    NxLumenString code = m_strCode;
    ReplaceAll(code, "\r\n", "\r\n          ");
    report.AppendText("          ");
    report.AppendString(code);
    report.AppendNewLine();
}

// ---- Four NULs ----

QString NxScriptBlock::DiagnosticBasePath() {
    // The user data folder is preferred; the program's own folder serves when that path is empty.
    QString folder = GetUserDataFolderPath();
    if (folder.isEmpty())
        folder = GetModuleFolderPath();
    QDir().mkpath(folder); // a failure shows when the file is opened
    NxLumenString name = "NoStrategy";
    NxAppDatabase* app = NxGetAppDatabase();
    if (const NxStrategyDocumentSeam* strategy = app ? app->GetStrategyDoc() : nullptr) {
        name = strategy->GetTitle();
        name.ReplaceChar('*', ' ');
        name.Trim();
        // Cuts the title at its last dot: "Alpha.v2.abc" gives "Alpha.v2". A dot in first place is
        // no extension, so ".abc" stays whole.
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0)
            name.erase(dot);
    }
    return folder + QStringLiteral("/DiagFourNulls - ") + NxCodePage::ToQString(name);
}

// Checks the block's own code and repairs it in place, so the text may be longer after the call.
int NxScriptBlock::CheckFourNulls(const char* context, int showMessage) {
    return CheckFourNullsIn(m_strCode, context, showMessage);
}

// Answers 1 when four NULs in a row were found and replaced, and 0 when the check is off or finds
// none. It is const because it changes only the string passed in, which lets const methods check a
// copy.
int NxScriptBlock::CheckFourNullsIn(NxLumenString& code, const char* context, int showMessage) const {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app || !app->GetEnableFourNullsCheck())
        return 0;
    if (code.find(kFourNulls) == std::string::npos)
        return 0;
    const char* owner = m_ChartOrSub == ownerChart        ? "Chart"
                        : m_ChartOrSub == ownerSubroutine ? "Subroutine"
                                                          : "";
    std::string title;
    if (NxFlowchartDocument* document = NxFlowchartDocument::FindOpen(m_ChartOrSub, m_OwningChartOrSubId))
        title = document->GetTitle();
    const std::string report = NxFormat("Context:   %s\n%s:   %s\nBLOCK:   %d\nERROR:   %s\n\n", context,
                                        owner, title.c_str(), m_Id, "4 NULLs detected");
    if (showMessage)
        NxMessageBox(report, MB_OK | MB_ICONINFORMATION);
    NxTextFileWriter file;
    // The time stamp is digits and letters of a fixed form.
    const QString path = DiagnosticBasePath() + QLatin1Char('.') +
                         NxAscii::ToQString(app->GetStartupTimeStamp()) + QStringLiteral(".txt");
    // Appending collects the reports of one program run and strategy name in one file. If the file
    // cannot be opened, the text is still repaired below.
    if (file.Open(path, NxTextFileWriter::Append)) {
        file.Write(report + "\n");
        file.Close();
    }
    const std::string marker =
        NxFormat("%c%c%c%c%s%c%c%c%c", '\r', '\n', '\r', '\n', "FOUR NULLS", '\r', '\n', '\r', '\n');
    // Each full group of four is replaced separately: eight NULs give two markers, while six give
    // one marker followed by two NULs. The marker holds no NUL, so a repaired group is not found
    // again.
    ReplaceAll(code, kFourNulls, marker);
    return 1;
}

// ---- Drawing ----

std::array<NxPoint, 6> NxScriptBlock::Hexagon(const NxRect& r, int inset) {
    // The points run from the top left corner along the top and around. The inset moves the top,
    // the bottom and the two side tips inwards, while the corners stay 8 units from the sides. For
    // (0, 0, 100, 40) and inset 1 they are (8, 1), (92, 1), (99, 20), (92, 39), (8, 39) and (1,
    // 20).
    const int h = r.Height() / 2;
    return {NxPoint{r.left + 8, r.top + inset},    NxPoint{r.right - 8, r.top + inset},
            NxPoint{r.right - inset, r.top + h},   NxPoint{r.right - 8, r.bottom - inset},
            NxPoint{r.left + 8, r.bottom - inset}, NxPoint{r.left + inset, r.top + h}};
}

// The inset is applied in logical units, before the points are mapped to the device.
std::array<NxPoint, 6> NxScriptBlock::DeviceHexagon(float zoom, int originX, int originY, int inset) const {
    std::array<NxPoint, 6> points = Hexagon(m_rectBounding, inset);
    LogicalToDevicePoints(points.data(), static_cast<int>(points.size()), zoom, originX, originY);
    return points;
}

void NxScriptBlock::DrawShape(NxPainter& painter, float zoom, int originX, int originY) {
    DrawBlockPolygon(painter, DeviceHexagon(zoom, originX, originY, 0), m_crefColor);
}

void NxScriptBlock::DrawOutline(NxPainter& painter, float zoom, int originX, int originY) {
    DrawBlockPolygonOutline(painter, DeviceHexagon(zoom, originX, originY, 0));
}

void NxScriptBlock::DrawAsDebugPosition(NxPainter& painter, float zoom, int originX, int originY,
                                        int showBlockIds) {
    // The base chooses pen and hatch and draws contents and number; the lambda supplies only the
    // outline, one logical unit inside the normal shape.
    DrawDebugPositionAs(painter, zoom, originX, originY, showBlockIds, DebugHatch::Pulse, [&] {
        const std::array<NxPoint, 6> points = DeviceHexagon(zoom, originX, originY, 1);
        painter.Polygon(points.data(), static_cast<int>(points.size()));
    });
}

// ---- Exit ----

// ---- Defaults ----

void NxScriptBlock::SaveAsDefaults(NxLumenDefaults& d) {
    // The group holds references, so the look is written straight into the caller's record. Its
    // members must be listed in the order size, colour, font, font colour, justification.
    SaveLookAsDefaults({d.m_szScriptBlock, d.m_crefScriptBlock, d.m_fontScriptBlock, d.m_crefScriptBlockFont,
                        d.m_ScriptBlockJustification});
}

// The record is taken by value, and the group refers to that local copy, which lives until the
// call ends.
void NxScriptBlock::SetPropertiesFromDefaults(NxLumenDefaults d, NxGraphicDocument* document) {
    CheckFourNulls("SetPropertiesFromDefaults Enter", 1);
    TakeLookFromDefaults({d.m_szScriptBlock, d.m_crefScriptBlock, d.m_fontScriptBlock,
                          d.m_crefScriptBlockFont, d.m_ScriptBlockJustification},
                         document);
    CheckFourNulls("SetPropertiesFromDefaults Exit", 1);
}
