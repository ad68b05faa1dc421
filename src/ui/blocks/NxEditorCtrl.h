#pragma once
// The text control of the script editor: a QScintilla editor with the program's line markers
// (the debugger's execution line, script-line breakpoints, bookmarks), the wheel scrolling
// whole steps of four lines, Esc and F9 handed to the dialog, the breakpoint tool's click, the
// context menus of Debug and Configure mode, the word at the caret and the copy with an HTML
// block. Undo, find and replace, bookmarks, whitespace and indentation are QScintilla's.
//
// Lines are 0-based here, as QScintilla counts them.

#include <Qsci/qsciscintilla.h>

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QMenu;
class QMimeData;
class NxScriptBlock;

class NxEditorCtrl : public QsciScintilla {
    Q_OBJECT
public:
    // The line flags the program uses, as QScintilla marker numbers.
    static constexpr int kExecutionLineMarker = 0;
    static constexpr int kBreakpointMarker = 16;
    static constexpr int kBookmarkMarker = 17;
    // The context menus' resource ids.
    static constexpr int kDebugMenuId = 966;
    static constexpr int kEditMenuId = 22565;
    // A wheel step and the lines it scrolls.
    static constexpr int kWheelStep = 120;
    static constexpr int kWheelLines = 4;

    explicit NxEditorCtrl(QWidget* parent = nullptr);
    ~NxEditorCtrl() override;

    // ---- Text in the program's code page ----
    void SetScriptText(const std::string& text);
    // The whole text; false (text unchanged) when a character cannot be held by the code page.
    bool GetScriptText(std::string& text) const;

    // ---- Execution line ----
    // Moves the execution-line marker to the line (-1 removes it); answers the previous line.
    // The same line again does nothing; a line out of view is brought to the middle.
    int SetExecutionLine(int line);
    int GetExecutionLine() const { return m_nExecutionLine; }
    // When the line (-1: the caret's) is not strictly inside the visible lines, scrolls it to
    // the middle of the window.
    void CenterLineIfHidden(int line);
    // Selects the line with the caret at its start and scrolls it to the middle.
    void GoToLine(int line);

    // ---- Markers ----
    void ToggleMarker(int line, int marker);
    bool HasMarker(int line, int marker) const;
    // The bookmark of the caret's line; also on Ctrl+F2, as Ctrl+Shift+F2 clears them all and
    // F2 and Shift+F2 go to the next and the previous one.
    void ToggleBookmark();
    void NextBookmark();
    void PreviousBookmark();
    void ClearBookmarks();
    bool HasBookmarks() const;
    void ToggleWhitespace();
    // Indents (or outdents) every line of the selection, else the caret's line.
    void IndentSelection(bool increase);

    // ---- Scope of Inspect ----
    // A chart's block names items of the strategy scope, a subroutine's block those of its
    // subroutine.
    void SetBlock(const NxScriptBlock& block);
    void SetScope(int scopeKind, int scopeId);

    // ---- Words ----
    // The selected text, else the word under the caret; white space at both ends removed.
    QString GetWordAtCaret() const;

    // ---- Breakpoint tool ----
    // The line a breakpoint click means: the caret's, or the first line of a selection over
    // several lines.
    int BreakpointClickLine() const;

    // ---- Context menu ----
    // The menu the editor shows now (966 in Debug mode, 22565 otherwise), owned by the caller;
    // its "menuId" property holds the id.
    QMenu* CreateContextMenu();

    // ---- HTML copy ----
    // One run of characters of a line in one colour (its colour index of the language).
    struct ColorRun {
        int length = 0; // 0: to the end of the line
        int colorIndex = 0;
    };
    // The colour value of a colour index, as 0x00RRGGBB.
    using ColorTable = std::vector<uint32_t>;
    // The HTML fragment of the lines with their runs: every character escaped as HTML needs,
    // blanks and line feeds as "&nbsp;", each line ended by "<br>", an empty line "&nbsp;<br>".
    static std::string BuildHtmlText(const std::vector<std::string>& lines,
                                     const std::vector<std::vector<ColorRun>>& runs,
                                     const ColorTable& colors);
    // The clipboard data of Copy with the HTML block: the selection as plain text and the whole
    // script as HTML; null when nothing is selected.
    QMimeData* CreateHtmlData() const;
    // Copy with the HTML block; with nothing selected the clipboard is emptied.
    void CopyAsHtml();
    // The colour runs of a line from the styles the lexer gave it.
    std::vector<ColorRun> LineColorRuns(int line) const;

signals:
    // Esc and F9 pressed in the editor: the dialog handles them.
    void KeyForwarded(int key);
    // The breakpoint tool clicked a line with content (1-based).
    void BreakpointLineClicked(int line);
    // The Debug menu's Inspect.
    void InspectRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static bool IsForwardedKey(int key);
    bool IsBreakpointToolActive() const;
    void OnBreakpointToolClick();
    void UpdateToolCursor();

    int m_nExecutionLine = -1;
    int m_nScopeKind = 0;
    int m_nScopeId = -1;
    // The part of a wheel step not scrolled yet (touchpads send less than a step at a time).
    int m_nWheelRemainder = 0;
    bool m_bWhitespaceShown = false;
};
