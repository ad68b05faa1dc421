/*
 * Extends the QScintilla editor for script text with line markers, a breakpoint tool, a context
 * menu per mode and a coloured HTML copy. Text enters as code page bytes through SetScriptText and
 * leaves through GetScriptText, which can fail. Lines are counted from 0 throughout, except in
 * BreakpointLineClicked, which sends them from 1. The owner sets the lookup scope with SetBlock or
 * SetScope before the debug menu can judge whether a word can be inspected. For the HTML copy,
 * LineColorRuns turns lexer styles into runs that BuildHtmlText writes out.
 */
#include "ui/blocks/NxEditorCtrl.h"

#include "application/NxLumenApp.h"
#include "charts/NxScriptBlock.h"
#include "compiler/script/ScriptCompileContext.h"
#include "core/MessageService.h"
#include "core/NxCommandIds.h"
#include "core/NxLookupScope.h"
#include "database/NxDataDude.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "ui/blocks/NxScriptLexer.h"
#include "ui/controls/NxOwnKeys.h"
#include "ui/controls/NxToolCursor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QWheelEvent>

namespace {

constexpr const char* kMinimalDebugMessage =
    "Breakpoints in Velkscript blocks are not allowed unless Full Debug\n"
    "has been chosen from the Configure menu in Config mode.";

// The text with every line end as CR LF (the stored form the script routines read).
std::string WithCrLf(const std::string& text) {
    // A CR followed by LF is taken as one line end, and a lone CR or LF as one each, so
    // "a\nb\r\nc" becomes "a\r\nb\r\nc" and text already in this form comes out unchanged. The
    // number of lines is kept, which matters to OnBreakpointToolClick, as it passes a line number
    // along with the result.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Blanks become non-breaking ones because HTML would otherwise collapse runs of them and lose the
// indentation. Quotes may stay as they are, since the text is only placed between tags and not in
// attributes. Bytes of UTF-8 characters pass through unchanged.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case ' ':
        case '\n':
            out += "&nbsp;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            break;
        default:
            out += c;
        }
    }
}

} // namespace

NxEditorCtrl::NxEditorCtrl(QWidget* parent) : QsciScintilla(parent) {
    setUtf8(true);
    setEolMode(EolWindows);
    setMarginType(1, SymbolMargin);
    setMarginWidth(1, 16);
    // The mask has one bit per marker number; a marker missing from it would not be drawn in this
    // margin.
    setMarginMarkerMask(1, (1 << kExecutionLineMarker) | (1 << kBreakpointMarker) | (1 << kBookmarkMarker));
    setMarginSensitivity(1, false);
    markerDefine(RightArrow, kExecutionLineMarker);
    setMarkerBackgroundColor(QColor(255, 255, 0), kExecutionLineMarker);
    setMarkerForegroundColor(QColor(0, 0, 0), kExecutionLineMarker);
    markerDefine(Circle, kBreakpointMarker);
    setMarkerBackgroundColor(QColor(200, 0, 0), kBreakpointMarker);
    setMarkerForegroundColor(QColor(128, 0, 0), kBreakpointMarker);
    markerDefine(Bookmark, kBookmarkMarker);
    setMarkerBackgroundColor(QColor(80, 140, 220), kBookmarkMarker);
    setMarkerForegroundColor(QColor(20, 60, 140), kBookmarkMarker);
    setAutoIndent(true);
    setTabWidth(4);
    setCaretLineVisible(false);
    // The horizontal scroll bar as wide as the longest line shown, not a fixed width.
    setScrollWidth(1);
    setScrollWidthTracking(true);
    // The language file's colours when it was read at start-up; else plain text.
    NxLumenApp* app = NxGetApp();
    // The lexer brings its own fonts and colours, so a font is set by hand only when there is no
    // lexer.
    if (app && app->GetScriptLanguage().IsLoaded()) {
        setLexer(new NxScriptLexer(app->GetScriptLanguage(), this));
    } else {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
        setFont(font);
    }
    setMouseTracking(true);
    // The bookmark keys are the editor's in either mode, also where its dialog shows no toolbar
    // (Debug mode) or sits in the chart window, whose other views keep their own F2.
    auto* keys = new NxOwnKeys(*this);
    keys->Claim(QKeySequence(Qt::CTRL | Qt::Key_F2), [this] { ToggleBookmark(); });
    keys->Claim(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2), [this] { ClearBookmarks(); });
    keys->Claim(QKeySequence(Qt::Key_F2), [this] { NextBookmark(); });
    keys->Claim(QKeySequence(Qt::SHIFT | Qt::Key_F2), [this] { PreviousBookmark(); });
}

NxEditorCtrl::~NxEditorCtrl() = default;

// ---- Text ----

void NxEditorCtrl::SetScriptText(const std::string& text) {
    setText(NxCodePage::ToQString(text));
}

// Returns false and leaves the argument untouched when the text cannot be converted to the code
// page. Callers have to check the result before using the string.
bool NxEditorCtrl::GetScriptText(std::string& text) const {
    // Written with this-> because the parameter hides the method of the same name.
    std::optional<std::string> bytes = NxCodePage::FromQString(this->text());
    if (!bytes)
        return false;
    text = std::move(*bytes);
    return true;
}

// ---- Execution line ----

int NxEditorCtrl::SetExecutionLine(int line) {
    const int previous = m_nExecutionLine;
    if (line == m_nExecutionLine)
        return previous;
    if (m_nExecutionLine >= 0)
        markerDelete(m_nExecutionLine, kExecutionLineMarker);
    if (line >= 0)
        markerAdd(line, kExecutionLineMarker);
    m_nExecutionLine = line;
    CenterLineIfHidden(line);
    return previous;
}

void NxEditorCtrl::CenterLineIfHidden(int line) {
    if (line < 0) {
        int index = 0;
        getCursorPosition(&line, &index);
    }
    const int first = firstVisibleLine();
    const int last = first + static_cast<int>(SendScintilla(SCI_LINESONSCREEN));
    if (line > first && line < last)
        return;
    SendScintilla(SCI_LINESCROLL, 0, static_cast<long>(line - (first + (last - first) / 2)));
}

void NxEditorCtrl::GoToLine(int line) {
    if (line < 0 || line >= lines())
        return;
    // The line selected, the caret at its start.
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // SCI_SETSEL takes the anchor first and the caret second, so passing the end first leaves the
    // caret at the line's start. The end position excludes the line end characters.
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(end), start);
    // Read after the selection is set, because SCI_SETSEL may itself scroll to show the caret; an
    // earlier value would give a wrong distance.
    const int first = firstVisibleLine();
    const int shown = static_cast<int>(SendScintilla(SCI_LINESONSCREEN));
    SendScintilla(SCI_LINESCROLL, 0, static_cast<long>(line - (first + shown / 2)));
}

// ---- Markers ----

void NxEditorCtrl::ToggleMarker(int line, int marker) {
    if (line < 0 || line >= lines())
        return;
    if (HasMarker(line, marker))
        markerDelete(line, marker);
    else
        markerAdd(line, marker);
}

bool NxEditorCtrl::HasMarker(int line, int marker) const {
    // The mask from markersAtLine holds one bit for each marker on the line, so a bookmark and a
    // breakpoint can share a line and be tested separately.
    return (markersAtLine(line) & (1u << marker)) != 0;
}

void NxEditorCtrl::ToggleBookmark() {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    ToggleMarker(line, kBookmarkMarker);
}

void NxEditorCtrl::NextBookmark() {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    int next = markerFindNext(line + 1, 1u << kBookmarkMarker);
    if (next < 0)
        next = markerFindNext(0, 1u << kBookmarkMarker);
    if (next >= 0)
        setCursorPosition(next, 0);
}

void NxEditorCtrl::PreviousBookmark() {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    int previous = line > 0 ? markerFindPrevious(line - 1, 1u << kBookmarkMarker) : -1;
    if (previous < 0)
        previous = markerFindPrevious(lines() - 1, 1u << kBookmarkMarker);
    if (previous >= 0)
        setCursorPosition(previous, 0);
}

void NxEditorCtrl::ClearBookmarks() {
    markerDeleteAll(kBookmarkMarker);
}

bool NxEditorCtrl::HasBookmarks() const {
    return markerFindNext(0, 1u << kBookmarkMarker) >= 0;
}

void NxEditorCtrl::ToggleWhitespace() {
    m_bWhitespaceShown = !m_bWhitespaceShown;
    setWhitespaceVisibility(m_bWhitespaceShown ? WsVisible : WsInvisible);
}

void NxEditorCtrl::IndentSelection(bool increase) {
    int first = 0, index = 0, last = 0, lastIndex = 0;
    if (hasSelectedText()) {
        getSelection(&first, &index, &last, &lastIndex);
        // A selection ending at a line's start leaves that line alone.
        if (lastIndex == 0 && last > first)
            --last;
    } else {
        getCursorPosition(&first, &index);
        last = first;
    }
    // Groups all the lines into one undo step; otherwise each line would have to be undone
    // separately.
    beginUndoAction();
    for (int line = first; line <= last; ++line)
        increase ? indent(line) : unindent(line);
    endUndoAction();
}

// ---- Words ----

QString NxEditorCtrl::GetWordAtCaret() const {
    if (hasSelectedText())
        return selectedText().trimmed();
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return wordAtLineIndex(line, index).trimmed();
}

// ---- Breakpoint tool ----

int NxEditorCtrl::BreakpointClickLine() const {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    // A selection over several lines counts as a click on its first line; within one line the
    // caret's line is already right.
    if (hasSelectedText()) {
        int first = 0, firstIndex = 0, last = 0, lastIndex = 0;
        getSelection(&first, &firstIndex, &last, &lastIndex);
        if (first != last)
            line = first;
    }
    return line;
}

bool NxEditorCtrl::IsBreakpointToolActive() const {
    const NxLumenApp* app = NxGetApp();
    return app && app->GetCurrentTool() == NxLumenApp::toolBreakpoint;
}

// Decides whether a click with the tool may ask for a breakpoint. The debug level is tested first,
// so Minimal Debug shows its message on any line, even an empty one. Nothing is set here: the
// receiver of BreakpointLineClicked does that, and a click on the first line sends 1. Text that
// cannot be converted ends the click without a message.
void NxEditorCtrl::OnBreakpointToolClick() {
    const int line = BreakpointClickLine();
    const NxLumenApp* app = NxGetApp();
    const CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    if (strategy && strategy->GetDebugLevel() == CStrategyDoc::MinimalDebug) {
        NxMessageBox(kMinimalDebugMessage, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::string whole;
    if (!GetScriptText(whole))
        return;
    // Empty lines and lines of comments only take no breakpoint; blanks count as content.
    QString lineText = text(line);
    // QScintilla returns a line together with its line end, which would make an empty line look
    // filled.
    while (lineText.endsWith('\n') || lineText.endsWith('\r'))
        lineText.chop(1);
    if (lineText.isEmpty() || IsScriptLineEmpty(NxLumenString(WithCrLf(whole)), line))
        return;
    emit BreakpointLineClicked(line + 1);
}

void NxEditorCtrl::UpdateToolCursor() {
    // Otherwise QScintilla sets its own cursors as the mouse moves.
    if (IsBreakpointToolActive())
        viewport()->setCursor(NxToolCursor(155));
}

// ---- Events ----

bool NxEditorCtrl::IsForwardedKey(int key) {
    return key == Qt::Key_Escape || key == Qt::Key_F9;
}

bool NxEditorCtrl::event(QEvent* event) {
    // Esc and F9 reach keyPressEvent, whatever shortcut the windows around hold.
    if (event->type() == QEvent::ShortcutOverride && IsForwardedKey(static_cast<QKeyEvent*>(event)->key())) {
        // Accepting a ShortcutOverride tells Qt to deliver the key to this widget as an ordinary
        // key press instead of triggering a shortcut.
        event->accept();
        return true;
    }
    return QsciScintilla::event(event);
}

void NxEditorCtrl::keyPressEvent(QKeyEvent* event) {
    if (IsForwardedKey(event->key())) {
        event->accept();
        // The base class is not called, so QScintilla does not act on these keys; whoever receives
        // the signal does.
        emit KeyForwarded(event->key());
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

// Adds up the rotation until it reaches a full step, because fine wheels and touchpads send small
// amounts. Two events of half a kWheelStep scroll kWheelLines once, on the second event, and what
// is left over is carried to the next one. A positive delta means turning away from the user,
// hence the negative line count to scroll up.
void NxEditorCtrl::wheelEvent(QWheelEvent* event) {
    event->accept();
    m_nWheelRemainder += event->angleDelta().y();
    while (m_nWheelRemainder >= kWheelStep) {
        SendScintilla(SCI_LINESCROLL, 0, static_cast<long>(-kWheelLines));
        m_nWheelRemainder -= kWheelStep;
    }
    while (m_nWheelRemainder <= -kWheelStep) {
        SendScintilla(SCI_LINESCROLL, 0, static_cast<long>(kWheelLines));
        m_nWheelRemainder += kWheelStep;
    }
}

void NxEditorCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first so that the selection made by the mouse is final when
    // BreakpointClickLine reads it.
    QsciScintilla::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && IsBreakpointToolActive())
        OnBreakpointToolClick();
}

void NxEditorCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // With the tool active a quick second click must not select a word; that would also change the
    // selection BreakpointClickLine looks at.
    if (IsBreakpointToolActive()) {
        event->accept();
        return;
    }
    QsciScintilla::mouseDoubleClickEvent(event);
}

void NxEditorCtrl::mouseMoveEvent(QMouseEvent* event) {
    // The cursor is set after the base class has handled the move, or the base class would put its
    // own back.
    QsciScintilla::mouseMoveEvent(event);
    UpdateToolCursor();
}

// ---- Context menu ----

QMenu* NxEditorCtrl::CreateContextMenu() {
    // Enabled states are worked out once, while the menu is built, so it has to be created anew
    // for each use. The menu is a child of the editor, but the caller should still delete it after
    // use, as contextMenuEvent does, or menus would pile up until the editor goes.
    auto* menu = new QMenu(this);
    NxLumenApp* app = NxGetApp();
    const bool debug = app && app->GetMode() == NxLumenApp::modeDebug;
    menu->setProperty("menuId", debug ? kDebugMenuId : kEditMenuId);
    const bool selected = hasSelectedText();
    if (debug) {
        QAction* inspect =
            menu->addAction(QStringLiteral("&Inspect..."), this, &NxEditorCtrl::InspectRequested);
        inspect->setProperty("commandId", static_cast<int>(NxCommandId::kScriptInspect));
        std::optional<std::string> word = NxCodePage::FromQString(GetWordAtCaret());
        // Inspect needs a word that converts to the code page and names something in the scope
        // last given to SetScope or SetBlock.
        inspect->setEnabled(app && word && !word->empty() &&
                            app->GetDataDude().FindNameInScope(*word, m_nScopeKind, m_nScopeId));
        menu->addAction(QStringLiteral("&Copy"), this, &QsciScintilla::copy)->setEnabled(selected);
        // A lambda is used because the action's signal carries a checked flag, which is false
        // here; connected directly, it would reach selectAll as its argument and deselect instead.
        menu->addAction(QStringLiteral("Select &All"), this, [this] { selectAll(); });
        return menu;
    }
    const bool writable = !isReadOnly();
    menu->addAction(QStringLiteral("&Undo"), this, &QsciScintilla::undo)
        ->setEnabled(writable && isUndoAvailable());
    menu->addAction(QStringLiteral("&Redo"), this, &QsciScintilla::redo)
        ->setEnabled(writable && isRedoAvailable());
    menu->addSeparator();
    menu->addAction(QStringLiteral("Cu&t"), this, &QsciScintilla::cut)->setEnabled(writable && selected);
    menu->addAction(QStringLiteral("&Copy"), this, &QsciScintilla::copy)->setEnabled(selected);
    menu->addAction(QStringLiteral("&Paste"), this, &QsciScintilla::paste)->setEnabled(writable);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Select &All"), this, [this] { selectAll(); });
    return menu;
}

void NxEditorCtrl::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    // popup returns at once while the menu is still open, so the menu has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void NxEditorCtrl::SetScope(int scopeKind, int scopeId) {
    m_nScopeKind = scopeKind;
    m_nScopeId = scopeId;
}

// A subroutine's block looks names up among that subroutine's own by its id; other blocks use the
// strategy scope, which takes no id and gets -1.
void NxEditorCtrl::SetBlock(const NxScriptBlock& block) {
    if (block.GetOwnerKind() == NxInstructionBlock::ownerSubroutine)
        SetScope(NxScopeSubroutine, block.GetOwnerId());
    else
        SetScope(NxScopeStrategy, -1);
}

// ---- HTML copy ----

std::string NxEditorCtrl::BuildHtmlText(const std::vector<std::string>& lines,
                                        const std::vector<std::vector<ColorRun>>& runs,
                                        const ColorTable& colors) {
    // Each line is written as its coloured runs, with lengths in bytes. For "x < 1" and the runs
    // {1, 2} and {0, 0}, the "x" gets colour 2 and the remaining four bytes colour 0, since a
    // length of 0 or less means the rest of the line. Runs must cover the line or end with such a
    // run, as text after the last one is not written. A line without runs is written whole in
    // colour 0, and an index outside the table gives black.
    std::string out = "<FONT face=\"Courier New\" size=2> <P>";
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            out += "&nbsp;<br>";
            continue;
        }
        const std::vector<ColorRun> lineRuns =
            i < runs.size() && !runs[i].empty() ? runs[i] : std::vector<ColorRun>{ColorRun{0, 0}};
        size_t at = 0;
        for (const ColorRun& run : lineRuns) {
            if (at >= line.size())
                break;
            const size_t length = run.length <= 0
                                      ? line.size() - at
                                      : std::min(static_cast<size_t>(run.length), line.size() - at);
            const uint32_t color = run.colorIndex >= 0 && static_cast<size_t>(run.colorIndex) < colors.size()
                                       ? colors[run.colorIndex]
                                       : 0;
            out += NxFormat("<FONT Color=#%06X>", static_cast<unsigned>(color & 0xFFFFFF));
            AppendEscaped(out, std::string_view(line).substr(at, length));
            out += "</FONT>";
            at += length;
        }
        out += "<br>";
    }
    out += "</P>";
    return out;
}

// Reads the style of each byte and joins neighbours of equal colour, so colour indexes 1, 1, 0
// give the runs {2, 1} and {1, 0}. Without a lexer, or for an empty line, the result is empty and
// BuildHtmlText uses its default.
std::vector<NxEditorCtrl::ColorRun> NxEditorCtrl::LineColorRuns(int line) const {
    std::vector<ColorRun> runs;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    if (!lexer() || end <= start)
        return runs;
    // Styles are given up to what was shown; the copy needs every line.
    SendScintilla(SCI_COLOURISE, start, end);
    for (long position = start; position < end; ++position) {
        const int colorIndex = NxScriptLexer::ColorIndexOfStyle(
            static_cast<int>(SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(position))));
        if (!runs.empty() && runs.back().colorIndex == colorIndex)
            ++runs.back().length;
        else
            runs.push_back(ColorRun{1, colorIndex});
    }
    return runs;
}

// The selection decides whether there is a copy and supplies the plain text, while the HTML holds
// all lines of the script. Returns null without a selection; otherwise the caller owns the result.
QMimeData* NxEditorCtrl::CreateHtmlData() const {
    if (!hasSelectedText())
        return nullptr;
    std::vector<std::string> lineTexts;
    std::vector<std::vector<ColorRun>> runs;
    for (int line = 0; line < lines(); ++line) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        std::string bytes(static_cast<size_t>(std::max(0L, end - start)), '\0');
        if (end > start) {
            // One byte longer than the text, because SCI_GETTEXTRANGE writes a terminating zero
            // after it.
            std::vector<char> buffer(bytes.size() + 1);
            SendScintilla(SCI_GETTEXTRANGE, start, end, buffer.data());
            bytes.assign(buffer.data(), bytes.size());
        }
        lineTexts.push_back(std::move(bytes));
        runs.push_back(LineColorRuns(line));
    }
    // A single black entry serves when no language is loaded; the runs are then empty and fall
    // back to index 0.
    ColorTable colors{0x000000};
    if (const NxLumenApp* app = NxGetApp(); app && app->GetScriptLanguage().IsLoaded())
        colors = app->GetScriptLanguage().GetColors();
    auto* data = new QMimeData;
    data->setText(selectedText());
    // The editor keeps its text as UTF-8 (setUtf8): these are its bytes, not model text.
    data->setHtml(QString::fromUtf8(BuildHtmlText(lineTexts, runs, colors)));
    return data;
}

void NxEditorCtrl::CopyAsHtml() {
    QMimeData* data = CreateHtmlData();
    if (!data) {
        // Without a selection the clipboard is emptied, so a later paste does not bring back older
        // content.
        QApplication::clipboard()->clear();
        return;
    }
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
}
