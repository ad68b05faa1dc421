#pragma once
// One instruction of an action or condition block: the id of its command's definition, a free
// description and one operand per argument of the command. An operand names a strategy item or
// literal by kind and id; every use of it goes through the strategy database, which answers
// with a copy.
//
// Operand scope rule: a global operand lives in the strategy scope (0, -1); any other operand
// in the scope the caller names, normally the chart (1, id) or subroutine (2, id) that owns the
// instruction's block.
//
// Literal kinds the walks test (word 3 of an operand's mask): the numeric literals
// (kNumericLiterals) and the string literal (kStringLiteral).

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "definitions/NxOperandList.h"
#include "instructions/NxOperandSpecifier.h"
#include "platform/archive/NxObject.h"

#include <cstdint>
#include <memory>
#include <string_view>

class NxCopyPasteInformation;
class NxInstructionDefinition;
class NxItemListsManager;
class NxLumenImportItem;
class LoggingProgressWindow;
class NxLumenItem;
class NxTextFileWriter;
class NxRichTextDocument;
template <class T> class NxLumenImportItemList;

class NxInstruction : public NxObject {
    NX_DECLARE_SERIAL(NxInstruction)
public:
    using OperandList = NxOperandList<NxOperandSpecifier>;

    // Old command ids that a loaded instruction with exactly three operands trades for their
    // renumbered successors.
    static constexpr int32_t kOldThreeOperandIdA = 677;
    static constexpr int32_t kNewThreeOperandIdA = 681;
    static constexpr int32_t kOldThreeOperandIdB = 678;
    static constexpr int32_t kNewThreeOperandIdB = 682;

    // Empty description, no operands; the creator sets the definition id.
    NxInstruction();
    // Id and description, and a copy of every operand.
    NxInstruction(const NxInstruction& other);
    ~NxInstruction() override;

    // Copies id and description and replaces the operands by copies of the other's. Only the
    // NxInstruction part is copied, whatever the classes of the two instructions.
    NxInstruction& operator=(const NxInstruction& other);

    // The instruction part: id, description, then the operand list's own part. Loading trades
    // 677 and 678 for 681 and 682 when the instruction has exactly three operands.
    void Serialize(NxArchive& ar) override;

    // A copy of the most derived class, owned by the caller.
    virtual std::unique_ptr<NxInstruction> Clone() const;
    // Every instruction class answers 1.
    virtual int IsAvailable() const;
    // The command's definition in the application's catalogue, or null; the base has none.
    virtual NxInstructionDefinition* GetDefinition() const;
    // The OR of the owning-unit feature bits of every operand's item.
    virtual int GetRequiredFeatures(int scopeKind, int scopeId) const;
    // The command's name as the block shows it: the definition's name (GetDefinition); empty
    // without a definition, so always for the base.
    virtual NxLumenString GetCommandName() const;
    // 1 when the command was built from a subroutine file (the instruction editor then looks
    // the definition up by name), else 0.
    virtual int IsCalledByName() const;
    // Writes the instruction's part of the printed block listing; the base writes nothing.
    // The owner is the chart or subroutine of the block (kind and id), the operands' scope.
    virtual void WriteListing(NxRichTextDocument& report, int ownerKind, int ownerId) const;

    // The name of the subroutine or extension-file command a call instruction names (its
    // definition id is negative); empty for every other instruction.
    virtual NxLumenString GetExternalInstructionName() const { return {}; }
    // 1 for a call of a subroutine (an action whose command comes from a subroutine file).
    virtual int IsSubroutineCall() const { return 0; }

    // ---- Controller code ----

    // Finds the command's definition (actions in the action catalogue, conditions in the
    // condition catalogue) and writes the instruction's text with GenerateCode. The scope is
    // the chart (kind 1) or subroutine (kind 2) that owns the block blockId; lineNumber is the
    // instruction's 1-based place in the block. Lookup and generation failures go to the log
    // (when given) as one error line each. 1 when the text was written, else 0.
    int Compile(NxTextFileWriter& file, int scopeKind, int scopeId, int blockId, int lineNumber,
                LoggingProgressWindow* log) const;
    // The text of the instruction for its definition. The text is built in memory and written
    // only when the whole instruction succeeded, so a failing instruction leaves nothing in the
    // file. 1 on success, 0 on failure.
    int GenerateCode(NxTextFileWriter& file, const NxInstructionDefinition& definition, int scopeKind,
                     int scopeId, int blockId, int lineNumber, LoggingProgressWindow* log) const;

    int32_t GetIdOfDefinition() const { return m_IdOfDefinition; }
    void SetIdOfDefinition(int32_t id) { m_IdOfDefinition = id; }
    NxLumenString GetDescription() const { return m_strDescription; }
    void SetDescription(NxLumenString description) { m_strDescription = std::move(description); }
    OperandList& GetOperandList() { return *m_pOperandList; }
    const OperandList& GetOperandList() const { return *m_pOperandList; }
    int GetOperandCount() const { return static_cast<int>(m_pOperandList->GetCount()); }

    // The database's copy of the item operand index names (operand scope rule); null when the
    // index is out of range or the item is not found.
    std::unique_ptr<NxLumenItem> GetOperandItem(uint16_t index, int scopeKind, int scopeId) const;
    // That item's name, or an empty string.
    NxLumenString GetOperandName(int index, int scopeKind, int scopeId) const;

    // ---- Walks over the operands ----

    // True when a definition exists, it has as many operand descriptions as the instruction
    // has operands, and every operand's kind shares a bit with its description's.
    bool MatchesDefinition() const;
    // Adds (add nonzero) or removes one reference on every operand's item and writes it back.
    void UpdateReferenceCounts(int scopeKind, int scopeId, int add) const;
    // Hands every operand's item to the copied-item collector of the package's manager.
    void CollectReferencedItems(NxItemListsManager& manager, int scopeKind, int scopeId) const;
    // Copies the literals the operands name into the package's literal lists.
    void AddToCopyPackage(NxCopyPasteInformation& package, int scopeKind, int scopeId) const;
    // Gives every single-kind literal operand a new literal in the target scope, made from the
    // package's literal of the operand's id. Returns 0 when a literal the package holds could
    // not be created in the target scope (that operand is left unchanged), else 1.
    int PasteFromCopyPackage(int scopeKind, int scopeId, const NxCopyPasteInformation& package);
    // Points every operand that is no literal at the item it was matched with in the target
    // strategy; a remapped operand becomes global unless pasted into a subroutine (kind 2).
    void RemapOperandIds(int scopeKind, NxLumenImportItemList<NxLumenImportItem>& importList);
    // Adds a cross-reference (document title, block name, command name) to the item of every
    // operand that is no literal, looked up in the given scope.
    void AddCrossReferences(NxLumenString documentTitle, NxLumenString blockName, int scopeKind,
                            int scopeId) const;
    // Gives the new kind to every operand that names the item, unless the command keeps its
    // operand kinds (see IsRetypeExcluded). 1 when an operand changed, else 0.
    int RetypeItemReferences(const NxLumenItem& item, NxTypeMask newMask);

    // Commands whose operands keep their kind when an item they name changes kind: the listed
    // ids and every negative id (subroutine calls and external instructions).
    static bool IsRetypeExcluded(int32_t idOfDefinition);

protected:
    // Serialize of an instruction class with no fields of its own (actions, conditions): its
    // XML element when storing, its object schema when loading, then the class tag and the
    // part of NxInstruction.
    void SerializeWithoutOwnPart(NxArchive& ar, std::string_view openTag, std::string_view closeTag);

    // The operand's item by the operand scope rule; the scope searched is returned through
    // effectiveKind and effectiveId when given.
    static std::unique_ptr<NxLumenItem> FindOperandItem(const NxOperandSpecifier& operand, int scopeKind,
                                                        int scopeId, int* effectiveKind = nullptr,
                                                        int* effectiveId = nullptr);
    // The prompt of operand index in the definition; empty without a definition or past its
    // operand descriptions.
    static NxLumenString GetOperandPrompt(const NxInstructionDefinition* definition, size_t index);
    // The text that shows an operand's item: a string literal's value in double quotes, any
    // other item's name.
    static NxLumenString GetOperandValueText(const NxLumenItem& item);
    // "OPERAND NOT FOUND (id=%d, type=%s)" for the operand.
    static NxLumenString GetOperandNotFoundText(const NxOperandSpecifier& operand);

    // Pieces of the tooltip preview and of the block listing that actions and conditions share.
    static constexpr const char* kPreviewIndent = "    ";
    static constexpr const char* kListingIndent = "            ";
    static constexpr int kPromptWidth = 32;
    // "[ description ]\n" when the description has two characters or more, else nothing.
    NxLumenString GetPreviewHeading() const;
    // The prompt column of a found operand: the indent and the prompt padded to 32 characters
    // when the definition exists, else nothing.
    static NxLumenString GetPreviewPromptColumn(const NxInstructionDefinition* definition, size_t index);
    // The listing's line of operand index, without its line break.
    void WriteListingOperand(NxRichTextDocument& report, size_t index,
                             const NxInstructionDefinition* definition, int ownerKind, int ownerId) const;

    int32_t m_IdOfDefinition = -1;               // the creator sets it
    std::unique_ptr<OperandList> m_pOperandList; // always present
    NxLumenString m_strDescription;
};
