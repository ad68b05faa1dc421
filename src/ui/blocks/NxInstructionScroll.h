#pragma once
// The operand panel of the Add Instruction dialog: one row per operand of the chosen command,
// with its prompt, a type list of the kinds the operand accepts ("All Valid Types" first) and a
// name field that lists the strategy items of the chosen kind or takes a typed name or literal.
//
// One class in several files: NxInstructionScroll.cpp (rows, type changes, scrolling and focus),
// NxInstructionScrollNames.cpp (what a typed name means: an item, a new literal or a new item
// made through its own editor), NxInstructionScrollBuild.cpp (the instruction made from the rows).
//
// Controls get the ids 2351 ("Type" header), 2352 ("Name" header) and, for row r, 2353 + 3r
// (type), 2354 + 3r (prompt), 2355 + 3r (name).

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <QScrollArea>

#include <cstdint>
#include <memory>
#include <vector>

class NxInstruction;
class NxInstructionBlock;
class NxInstructionDefinition;
class NxLumenDialog;
class NxOperandSpecifier;
class NxTypeMaskCombo;
class QComboBox;
class QGridLayout;
class QLabel;

class NxInstructionScroll : public QScrollArea {
public:
    static constexpr int kTypeHeaderId = 2351;
    static constexpr int kNameHeaderId = 2352;
    static constexpr int kFirstRowId = 2353;
    // The dialog's controls the panel moves the focus to or asks.
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kCommentId = 1156;
    // The margin a control brought into view keeps from the panel's edge.
    static constexpr int kScrollMargin = 5;

    // The ids of row r's controls.
    static int TypeId(int row) { return kFirstRowId + 3 * row; }
    static int PromptId(int row) { return kFirstRowId + 3 * row + 1; }
    static int NameId(int row) { return kFirstRowId + 3 * row + 2; }

    NxInstructionScroll(NxInstructionBlock& block, QWidget* parent);
    ~NxInstructionScroll() override;

    // The dialog the panel belongs to, the edited instruction's index (adding: the instruction
    // the new one goes before, -1 at the end) and whether an instruction is added.
    int Init(NxLumenDialog* dialog, int instructionIndex, int newInstruction);
    // Builds the rows anew: one per operand with its prompt and the kinds it accepts; the unit
    // filter limits the points listed. When editing, the rows show the edited instruction's
    // operands wherever their kinds fit.
    int BuildOperandRows(uint16_t count, const std::vector<NxLumenString>& prompts,
                         const std::vector<NxTypeMask>& allowed, uint32_t unitFilterLow,
                         uint32_t unitFilterHigh);

    // ---- Names (NxInstructionScrollNames.cpp) ----

    // What the text of row r's name field means, checked when the field loses the focus.
    void OnNameKillFocus(int row);
    // Stores the row's text as a literal of the kind and shows it as the only entry; 0 when
    // the text is not a valid literal of the kind.
    int CreateLiteral(const NxTypeMask& kind, int row);
    // Creates an item of the kind named as the row's text through the item's own editor; 1
    // when one was created and selected.
    int CreateItemOnTheFly(const NxTypeMask& kind, int row);
    // The literal checks: 1 valid; 0 with the balloons shown at the control.
    static int CheckIntegerLiteral(NxLumenString& text, QWidget* control);
    static int CheckInteger64Literal(NxLumenString& text, QWidget* control);
    static int CheckFloatLiteral(NxLumenString& text, QWidget* control);
    // A float literal's text as stored: ".0" appended when it has no '.', 'e' or 'E'.
    static NxLumenString FloatLiteralText(const NxLumenString& text);

    // ---- Building (NxInstructionScrollBuild.cpp) ----

    // Checks the rows and puts the instruction they make into the block (in place of the
    // edited one); 1 when the block holds it or nothing changed, 0 when a row was refused.
    int BuildInstruction(const NxLumenString& comment, const NxInstructionDefinition& definition);

    // ---- State ----

    void SetClosing(int closing) { m_bClosing = closing; }
    int IsLiteralInvalid() const { return m_bLiteralInvalid; }
    // Runs the name check of the row whose name field has the focus (the dialog's OK taken with
    // Enter there); 1 when no row has the focus or its text was accepted.
    int CheckFocusedName();
    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    QComboBox* GetTypeCombo(int row) const;
    QComboBox* GetNameCombo(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row;

    void DeleteRows();
    Row& AddRow(int index, const NxLumenString& prompt);
    void FillTypes(Row& row, const NxTypeMask& allowed);
    // Empties the name list and fills it with the items of the kinds (literal kinds left out).
    void FillNames(Row& row, const NxTypeMask& kinds);
    void SelectName(Row& row, int index);
    void SelectType(Row& row, int index);
    // The input the name field takes for the kind chosen in the row.
    void SetNameInput(Row& row, bool setLimit);
    void ShowLiteralOperand(Row& row, const NxTypeMask& kind, const NxOperandSpecifier& operand);
    void OnTypeSelChange(int row);
    void OnNameSelChange(int row);
    void SetTabOrder();
    void ClearName(Row& row);
    // The scope of the block's items: its owner's kind and id.
    int ScopeKind() const;
    int ScopeId() const;
    bool IsSubroutineBlock() const;
    // The edited instruction, or null when adding.
    const NxInstruction* EditedInstruction() const;
    const NxOperandSpecifier* EditedOperand(int row) const;
    NxTypeMask SelectedType(const Row& row) const;
    NxTypeMask SelectedNameKind(const Row& row) const;
    // Refills every other row whose type admits the new item's kind.
    void RefillRowsFor(const NxTypeMask& kind, int exceptRow);
    int RowOfNameField(QObject* object) const;
    // Moves the rows so that the control is inside the panel with the margin to spare.
    void ScrollIntoView(const QWidget& control);
    QWidget* DialogControl(int id) const;

    NxInstructionBlock& m_Block;
    NxLumenDialog* m_pDialog = nullptr;
    QWidget* m_pContents = nullptr;
    QGridLayout* m_pGrid = nullptr;
    QLabel* m_pTypeHeader = nullptr;
    QLabel* m_pNameHeader = nullptr;
    std::vector<std::unique_ptr<Row>> m_Rows;
    int m_nInstructionIndex = -1;
    int m_bNewInstruction = 1;
    int m_bClosing = 0;
    int m_bLiteralInvalid = 0;
    int m_bChecking = 0;
    uint32_t m_nUnitFilterLow = ~0u;
    uint32_t m_nUnitFilterHigh = ~0u;
    uint32_t m_nFeatureFlags = 0;
};

// One operand row: its controls and the lists kept beside the combo boxes' entries.
struct NxInstructionScroll::Row {
    QLabel* prompt = nullptr;
    QComboBox* type = nullptr;
    QComboBox* name = nullptr;
    // The name combo's edit; its type masks follow the name entries.
    NxTypeMaskCombo* nameEdit = nullptr;
    // The kind of each type entry; entry 0 is "All Valid Types" with every kind the operand takes.
    std::vector<NxTypeMask> typeMasks;
    // Whether each name entry's item lives in the strategy scope.
    std::vector<int> globals;
    int typeSel = -1;
    // The type selection the rows were built with (editing).
    int builtTypeSel = -1;
    int nameSel = -1;
    // 1 when the last name check accepted the text.
    int accepted = 0;
};
