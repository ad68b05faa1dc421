#pragma once
// "VelkScript": the editor of a script block's text. One window in four uses:
//   - editing (template 1351): modeless over the flowchart window, on its own copy of the block;
//     OK ("Save") writes the text into the block, the strategy database and the document;
//   - reading in Debug mode: the same window, read-only, without toolbar and output, where F9
//     sets and clears script-line breakpoints;
//   - the debugger's script tab (template 1356): a tab of the chart window showing the
//     debugger's current line;
//   - modal editing for find and replace, on the caller's block.
// While it edits (not in Debug mode) the block's script references are taken out of the
// reference counts; every way of closing puts them back (with the new text after OK).

#include "core/uihooks/NxBlockEditor.h"
#include "ui/controls/NxLumenDialog.h"
#include "ui/frame/NxBlockEditorWindow.h"

#include <functional>
#include <memory>
#include <string>

namespace Ui {
class NxDlgEditScript;
}

class NxEditorCtrl;
class NxFlowchartDocument;
class NxInstructionDefinition;
class NxScriptBlock;
class QAction;
class QTimer;
class QToolBar;

class NxDlgEditScript : public NxLumenDialog, public NxBlockEditor, public NxBlockEditorWindow {
public:
    static constexpr int kTemplateId = 1351;
    static constexpr int kEmbeddedTemplateId = 1356;
    static constexpr int kHelpTopic = 3004;
    // Controls.
    static constexpr int kEditorId = 2251;
    static constexpr int kLineColumnId = 2255;
    static constexpr int kOutputLabelId = 2261;
    static constexpr int kOutputListId = 2262;
    static constexpr int kCommandHelpId = 2264;
    static constexpr int kCodeLabelId = 2265;
    static constexpr int kEtchedLineId = 2266;
    static constexpr int kToolBarId = 208;
    // Commands.
    static constexpr int kInsertVariable = 3102;
    static constexpr int kInsertAction = 3103;
    static constexpr int kInsertCondition = 3104;
    static constexpr int kTestCompile = 3105;
    static constexpr int kCut = 33109, kCopy = 33110, kPaste = 33111, kUndo = 33103, kRedo = 33104;
    static constexpr int kFind = 33099, kReplace = 33100, kToggleWhitespace = 33101;
    static constexpr int kIncreaseIndent = 33105, kDecreaseIndent = 33106;
    static constexpr int kToggleBookmark = 45267, kClearBookmarks = 45366, kNextBookmark = 45300,
                         kPreviousBookmark = 45333;
    // The toolbar shows its text labels above this client width.
    static constexpr int kLabelsWidth = 775;
    static constexpr int kMinimumWidth = 565;
    static constexpr int kMinimumHeight = 350;
    static constexpr const char* kPlaceName = "VelkScript Editor";
    static constexpr const char* kUnsavedQuestion =
        "You have unsaved changes to your script. Would you like to save them now?";

    enum Use { useEdit, useModal, useEmbedded };

    // A modeless editor (useEdit, or useEmbedded for the debugger's tab) on its own copy of the
    // block.
    NxDlgEditScript(QWidget* parent, std::unique_ptr<NxScriptBlock> block, int documentMode, int startLine,
                    Use use);
    // The modal editor on the caller's block: OK leaves the edited text in it; the caller
    // counts its references and writes it back.
    NxDlgEditScript(QWidget* parent, NxScriptBlock& block, int documentMode, int startLine);
    ~NxDlgEditScript() override;

    // ---- NxLumenDialog ----
    void OnInitDialog() override;
    void OnOK() override;
    void reject() override;
    void OnDestroy() override;
    int GetHelpTopicId() const override { return kHelpTopic; }
    // Command Help: the command reference at the command named at the caret (a subroutine's
    // call: its own help), else at its start.
    int OnCommandHelpButton();

    // ---- NxBlockEditor (the debugger's tab) ----
    void SetLine(int line) override { ShowExecutionLine(line); }
    void Close() override;
    bool IsScript() const override { return true; }

    // ---- NxBlockEditorWindow ----
    EditorKind GetEditorKind() const override { return script; }
    int GetEditedBlockId() const override { return m_nBlockId; }
    int GetEditedBlockKind() const override { return 2; }

    // ---- Operations ----
    int GetBlockId() const { return m_nBlockId; }
    int GetOwnerId() const { return m_nOwnerId; }
    bool IsDebugMode() const { return m_nDocMode == 1; }
    // Selects the 1-based line, its start at the caret, in the middle of the window.
    void GoToLine(int line);
    // The debugger's execution-line marker on the 1-based line.
    void ShowExecutionLine(int line);
    // Whether the editor's text differs from the block's.
    bool IsModified() const;
    // The modal editor's caret at opening: the 0-based line and column, the word there selected.
    void SetStartPosition(int line, int column) {
        m_nStartPositionLine = line;
        m_nStartPositionColumn = column;
    }
    // Runs Save as the OK button does.
    void SaveAndClose() { OnOK(); }
    // Tells the find windows the editor is about to run; it withdraws when destroyed.
    void AnnounceOpening();
    // The caret at the 0-based line and column, the word there selected, the window active.
    void SelectFoundText(int line, int column);
    // The title as algorithm of the title builds it.
    QString BuildTitle() const;
    // The timer's work: the line and column field, the title and the toolbar's enabling.
    void OnTimer();
    // Toggles the script-line breakpoint of the 1-based line (Debug mode).
    void ToggleScriptBreakpoint(int line);

    // ---- Commands ----
    void OnInsertVariable();
    void OnInsertAction();
    void OnInsertCondition();
    void OnTestCompile();
    void OnDblClkOutput();
    void OnInspect();
    // The toolbar's action of a command id; null for a command not on the toolbar.
    QAction* ToolbarAction(int command) const;
    // Whether the toolbar shows its text labels now.
    bool ToolbarShowsLabels() const { return m_nToolbarLabels == 1; }
    NxEditorCtrl& Editor() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetUp();
    // The open chart or subroutine document of the block; null when it is not open.
    NxFlowchartDocument* OwnerDocument() const;
    void CreateToolbar();
    void ApplyLayout();
    void UpdateToolbarLabels();
    void UpdateToolbarStates();
    void RestoreBreakpointMarkers();
    // The breakpoint key of the block's owner: the chart id, or the included-subroutine entry's
    // id; -1 when the subroutine is not included.
    int BreakpointOwnerKey() const;
    void InsertChosenText(const std::string& text);
    void InsertCommand(bool action);
    void OnEditorKey(int key);
    // Debug mode: a key the script does not use runs the owner window's command with that
    // shortcut (the debugger's step and run keys); false when none has it.
    bool RunOwnerShortcut(const QKeyEvent& event);
    void OnCopy();
    // Every way of closing: removes the editor from the list of open editors and puts the
    // references taken out at opening back.
    void FinishClosing();
    void OutputLine(const QString& text, int line);

    std::unique_ptr<Ui::NxDlgEditScript> m_ui;
    std::unique_ptr<NxScriptBlock> m_pOwnedBlock;
    NxScriptBlock* m_pBlock = nullptr;
    int m_nOwnerKind = 1;
    int m_nOwnerId = -1;
    int m_nBlockId = -1;
    int m_nDocMode = 0;
    Use m_nUse = useEdit;
    int m_nStartLine = 0;
    int m_nStartPositionLine = -1;
    int m_nStartPositionColumn = 0;
    std::string m_strLineCol;
    int m_nToolbarLabels = -2;
    bool m_bReferencesOut = false;
    bool m_bFinished = false;
    bool m_bAnnounced = false;
    QToolBar* m_pToolBar = nullptr;
    QTimer* m_pTimer = nullptr;
};
