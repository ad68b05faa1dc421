#pragma once
// "Instructions": the instruction list of one action or condition block of a chart or
// subroutine. In Edit use (form 204) it adds, changes, deletes, cuts, copies and pastes
// instructions, sets the AND/OR operator of a condition block and walks to the next or previous
// block along the connections. In Debug use (form 203) the list takes no selection, the editing
// buttons are hidden and the debugger's current line is marked with a red line and an arrow. The
// Debug pane (form 205, NxInstructionPane) shows only the list, as a tab of the chart window.
//
// The dialog keeps no copy of the block between operations: it remembers the owner and the
// block's id, and every operation fetches a fresh copy from the strategy database, changes it and
// writes it back at once (and into the document's working copy when the block is selected). Close
// and Escape therefore write nothing more.
//
// One class in several files: NxDlgDetails.cpp (opening, lines, buttons, editing, keys),
// NxDlgDetailsNavigation.cpp (Next and Previous Block), NxDlgDetailsClipboard.cpp (cut, copy,
// paste).

#include "core/NxLumenString.h"
#include "core/uihooks/NxBlockEditor.h"
#include "ui/controls/NxLumenDialog.h"
#include "ui/frame/NxBlockEditorWindow.h"

#include <memory>
#include <vector>

class NxFlowchartDocument;
class NxInstructionBlock;
class NxInstructionDelegate;
class NxInstructionLB;
class NxInstructionListModel;
class QButtonGroup;
class QGroupBox;
class QKeyEvent;
class QPushButton;
class QRadioButton;

class NxDlgDetails : public NxLumenDialog, public NxBlockEditor, public NxBlockEditorWindow {
public:
    static constexpr int kEditTemplateId = 204;
    static constexpr int kDebugTemplateId = 203;
    static constexpr int kPaneTemplateId = 205;
    static constexpr int kListId = 1101;
    static constexpr int kAddId = 1103;
    static constexpr int kModifyId = 1104;
    static constexpr int kDeleteId = 1105;
    static constexpr int kNextBlockId = 1108;
    static constexpr int kPreviousBlockId = 1109;
    static constexpr int kAndId = 1114;
    static constexpr int kOrId = 1115;
    static constexpr int kOperatorGroupId = 1117;
    static constexpr int kCommandHelpId = 1118;
    static constexpr int kStepIntoId = 1119;
    static constexpr int kStepOverId = 1120;
    static constexpr int kStepOutId = 1121;
    static constexpr int kInstructionsHelpTopic = 1501;
    // Modes of the document the dialog was made in.
    enum Mode { configureMode = 0, debugMode = 1, onlineMode = 2 };

    // Form 203 in mode 1, else 204; form 205 for the Debug pane. currentLine: the list line
    // selected on opening.
    NxDlgDetails(QWidget* parent, const NxInstructionBlock& block, int mode, int currentLine,
                 bool pane = false);
    ~NxDlgDetails() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    int GetHelpTopicId() const override { return kInstructionsHelpTopic; }
    // The command help of the instruction at the caret line (F1 and Command Help).
    int OnCommandHelp() override;
    void OnHelpRequest(QWidget* control) override;

    // ---- NxBlockEditor (as the find windows hold it) ----
    // Selects the 1-based instruction line.
    void SetLine(int line) override { SetCurrentLine(line); }
    // Ends the dialog as OK does (every operation has written already).
    void Close() override { done(QDialog::Accepted); }
    bool IsScript() const override { return false; }
    // Tells the find windows the dialog is about to run; it withdraws when destroyed.
    void AnnounceOpening();

    // ---- NxBlockEditorWindow ----
    EditorKind GetEditorKind() const override { return blockDetails; }
    int GetEditedBlockId() const override { return m_nBlockId; }
    int GetEditedBlockKind() const override { return m_nBlockKind; }

    // ---- What the dialog shows ----
    int GetOwnerKind() const { return m_nOwnerKind; }
    int GetOwnerId() const { return m_nOwnerId; }
    int GetBlockId() const { return m_nBlockId; }
    bool IsDebugUse() const { return m_nMode == debugMode; }
    bool IsPane() const { return m_bPane; }
    int GetCurrentLine() const { return m_nCurrentLine; }
    NxInstructionLB& GetList() const { return *m_pList; }
    NxInstructionListModel& GetModel() const { return *m_pModel; }
    NxInstructionDelegate& GetDelegate() const { return *m_pDelegate; }
    // A fresh copy of the shown block from the strategy database; null when it is gone.
    std::unique_ptr<NxInstructionBlock> FetchBlock() const;
    // The open chart or subroutine document of the owner, or null.
    NxFlowchartDocument* Document() const;
    // The line Debug use marks in the block: the list index of the instruction the debugger
    // stands at, -1 when it stands in another block or at the block's start, or the block's
    // document is not debugged.
    static int DebuggerLineIndex(const NxInstructionBlock& block);
    // "Instructions - <document> - <block name>", and " - Block <id>" unless the name holds
    // "Block ".
    static QString MakeTitle(const NxLumenString& documentTitle, const NxLumenString& blockName, int blockId);

    // ---- Lines (list lines: markup, kinds, extent) ----
    // The blank line, then one line per instruction before it; then the kinds. The caller
    // empties the list first.
    void FillList(const NxInstructionBlock& block);
    void InsertInstructionLine(int index, const NxInstructionBlock& block);
    void ReplaceInstructionLine(int index, const NxInstructionBlock& block);
    void UpdateLineKinds(const NxInstructionBlock& block);
    // The selected instruction lines (never the blank line), ascending.
    std::vector<int> GetSelectedInstructions() const;
    // The debugger's line (1-based) becomes the selected line.
    void SetCurrentLine(int line);

    // The list again from the block as the strategy database holds it now.
    void RefillFromDatabase();

    // ---- Commands ----
    void UpdateButtons();
    void OnAdd();
    void OnModify();
    // Asks first (string 223) when confirm is set; Cut deletes without asking.
    void DeleteSelected(bool confirm);
    // 0 AND, 1 OR; every click writes, also when nothing changes.
    void OnOperator(int operatorType);
    void OnNextBlock();
    void OnPreviousBlock();
    void ShowInstructionHelp();
    void CopySelected();
    void CutSelected();
    void PasteInstructions();

    // ---- Navigation (NxDlgDetailsNavigation.cpp) ----
    // The blocks the shown block leads to: an action's first outgoing connection, a condition's
    // exits with the True exit's target first, continue blocks resolved to their target; at most
    // two.
    static std::vector<int> GetNextBlocks(int blockId, int blockKind, int ownerKind, int ownerId);
    // The blocks that lead to the shown one, directly or through a continue block; duplicates kept.
    static std::vector<int> GetPreviousBlocks(int blockId, int ownerKind, int ownerId);
    // The dialog's kind of a block: 1 condition, 2 continue, with scriptAndSync 3 script and 4
    // Sync, else 0.
    static int BlockKindOf(const NxInstructionBlock& block, bool scriptAndSync);
    bool HasNextBlock() const;
    bool HasPreviousBlock() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Controls;
    template <class Form> void TakeControls(Form& form);
    void WireControls();
    // Writes the block to the database and, when selected, into the document's working copy.
    void WriteBack(const NxInstructionBlock& block) const;
    // The document is modified and needs a compile.
    void MarkChanged() const;
    void SetTitle(const NxInstructionBlock& block);
    void SelectLine(int row);
    int CaretLine() const;
    // Shows the target block (navigation), as on opening.
    void ShowBlock(int blockId, bool scriptAndSync);
    void GoTo(const std::vector<int>& candidates, int direction);
    void EnableNavigation();
    // The list's keys: true when consumed.
    bool OnListKey(QKeyEvent* event);
    // Debug use: the main window's commands keep their shortcuts.
    bool OfferToMainWindow(QKeyEvent* event);
    void OnStep(int command);

    int m_nOwnerKind;
    int m_nOwnerId;
    int m_nBlockId;
    int m_nBlockKind;
    int m_nMode;
    bool m_bPane;
    int m_nCurrentLine;
    bool m_bInitialised = false;
    bool m_bAnnounced = false;
    std::unique_ptr<Controls> m_c;
    NxInstructionLB* m_pList = nullptr;
    NxInstructionListModel* m_pModel = nullptr;
    NxInstructionDelegate* m_pDelegate = nullptr;
};
