#pragma once
// The base of every variable and table kind (float, 32-bit and 64-bit integer, timers, string,
// communication handle, pointer and all table kinds): an item with a kind text, a scope, an
// initialisation kind, the two public-access flags and the counter of public-access
// representations. It also fixes the controller-code pass contract every item follows
// (WriteControllerCode with a pass number 0 to 8; see NxControllerPass below).
//
// Tag-database record part, after the 212-byte item head (little-endian):
//   212 scope, 216 initialisation kind, 220 public access, 224 public access writes (int32 each);
// each kind appends its own fields from byte 228.

#include "core/NxLumenItem.h"
#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "items/NxPublicTagNames.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class NxPublicAccessRepresentationList;
class NxRichTextDocument;
class NxTextFileWriter;

// Where a variable lives (m_nScope).
namespace NxVariableScope {
enum : int32_t { Global = 0, GlobalPersistent = 1, Chart = 2, Subroutine = 3 };
}

// When the controller gives a variable its initial value (m_nInitKind).
namespace NxInitKind {
enum : int32_t { OnDownload = 0, OnRun = 1, NotInitialized = 2, Subroutine = 3, Persistent = 4 };
}

// The compile passes of WriteControllerCode.
namespace NxControllerPass {
enum : int {
    PersistentDeclarations = 0, // persistent file, items of scope 1
    EventReactionFirstHalf = 1, // run-file part 2
    Declarations = 2,           // run-file part 2, every other scope
    ArrayEntries = 3,           // run-file part 3, one entry per item
    Enables = 4,                // run-file part 3, I/O objects
    InitializeOnRun = 5,        // run-file part 3, initialisation kind 1
    InitializeOnDownload = 6,   // download-initialisation file, initialisation kind 0
    SubroutineDeclarations = 7, // a subroutine's code file
    PublicTags = 8,             // the application's public tag list, no line of its own
};
}

class NxLumenVariable : public NxLumenItem {
    NX_DECLARE_SERIAL(NxLumenVariable)
public:
    // Offsets of the variable part in the tag-database record; the kinds add theirs from 228.
    static constexpr size_t kRecordScopeOffset = 212;
    static constexpr size_t kRecordInitKindOffset = 216;
    static constexpr size_t kRecordPublicAccessOffset = 220;
    static constexpr size_t kRecordPublicAccessWritesOffset = 224;
    static constexpr size_t kRecordKindFieldsOffset = 228;

    // Flag-word bits of a declaration line (the security byte is or-ed in).
    static constexpr uint32_t kFlagPersistent = 0x80000000u;
    static constexpr uint32_t kFlagInitOnDownload = 0x40000000u;

    // The archive's default object is a global variable of scope 0 and initialisation kind 0.
    explicit NxLumenVariable(bool isGlobal = true, int scope = NxVariableScope::Global,
                             int initKind = NxInitKind::OnDownload);
    // The item head, then scope, kind and the two public flags; the representation counter is 0.
    explicit NxLumenVariable(std::span<const uint8_t> record);
    // Copies the item part, the type text and all five integer fields (counter included).
    NxLumenVariable(const NxLumenVariable& other) = default;
    NxLumenVariable& operator=(const NxLumenVariable& other) = default;
    ~NxLumenVariable() override;

    // ---- NxLumenItem slots ----

    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    // The base writes nothing and returns 1.
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // The variable inspection window; pointers and communication handles open their own.
    NxInspectionWindow* Inspect() override;
    // Appends code 1 "Value"; returns 1.
    int GetWatchTypes(std::vector<NxWatchType>& types) override;

    // ---- Slots added by the variable base, in this order ----

    // The kind's columns of one line of the variables CSV export; the base gives empty text.
    virtual void FormatExportFields(NxLumenString& out) const;
    // The initial value as lists and reports show it; the base gives empty text.
    virtual void GetInitializeValueText(NxLumenString& out) const;
    virtual NxLumenString GetTypeText() const;
    // "Download", "Run", "Subroutine", "Persistent" (or "Persistent/Redundant" when redundant
    // is nonzero); empty for kind 2 and unknown kinds.
    virtual void GetInitKindText(NxLumenString& out, int redundant) const;
    // "ON_DOWNLOAD", "ON_RUN", "PERSISTENT"; empty for every other kind.
    virtual void GetInitKindKeyword(NxLumenString& out) const;
    // Names and type texts (exact), scope, kind and both public flags; kinds with more fields
    // compare them after this.
    virtual bool IsEqualTo(const NxLumenVariable& other) const;
    // The detail block: NAME, DESCRIPTION, TYPE, the extra lines, SCOPE, INITIALIZED and
    // INITIAL VALUE, labels 16 wide.
    virtual void PrintDetails(NxLumenString& out, const NxLumenString& extraLines) const;
    // The kind's row of the printed database report (with the description block when
    // withDescription is nonzero); the base writes nothing.
    virtual void FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const;

    // ---- Fields ----

    void SetTypeText(const NxLumenString& text) { m_strTypeText = text; }
    int GetScope() const { return m_nScope; }
    int GetInitKind() const { return m_nInitKind; }
    // Keep scope, initialisation kind and global flag consistent: scope 1 goes with kind 4 and
    // the global flag; scope 3 with kind 3 and no global flag; scope 0 allows kinds 0 and 1
    // (global); scope 2 kinds 0, 1 and 2 (not global). A refused value changes nothing.
    bool SetScope(int scope);
    bool SetInitKind(int kind);

    void SetPublicAccessRead() { m_bPublicAccess = 1; }
    void ClearPublicAccessRead() { m_bPublicAccess = 0; }
    void SetPublicAccessWrite() { m_bPublicAccessWrites = 1; }
    void ClearPublicAccessWrite() { m_bPublicAccessWrites = 0; }
    int IsPublicAccessRead() const { return m_bPublicAccess; }
    int IsPublicAccessWrite() const { return m_bPublicAccessWrites; }

    // The highest number handed to one of this variable's public-access representations;
    // memory only (rebuilt after the tag database is opened).
    uint32_t GetLastRepresentationNumber() const { return m_dwLastRepresentationNumber; }
    // 0 is refused (false, nothing stored).
    bool SetLastRepresentationNumber(uint32_t number);

    // "Global" (scopes 0 and 1), "Subroutine Passed Parameter" (scope 3 with an id below -1),
    // "Subroutine Local" (other scope-3 items), else "Unknown".
    void GetScopeText(NxLumenString& out) const;
    // True for an item of scope 3 whose id is below -1.
    bool IsSubroutineParameter() const { return m_nScope == NxVariableScope::Subroutine && m_Id < -1; }

    // The Edit Variable dialog in add mode for the kinds the mask allows; the new item's id
    // on OK, else -1.
    static int AddNewWithDialog(const NxTypeMask& allowedKinds, int scope, int owningDocumentId);
    // The same dialog in edit mode for this item; the id it reports on OK, else -1.
    int EditWithDialog();

    // ---- Helpers shared by the kinds' writers ----

    // The number in front of a declaring word: the security byte, 0x80000000 in pass 0 and
    // 0x40000000 for initialisation kind 0 (withInitFlag false leaves that bit out, as timers
    // do). Printed with "%d", so it may be negative.
    int32_t DeclarationFlagWord(int pass, bool withInitFlag = true) const;
    // The pass-7 test of a subroutine passed parameter against the literal kind (fourth word)
    // that a by-value parameter of this kind is declared with: 1 declare a local copy, 0 write
    // nothing (the parameter stands for the caller's item), -1 the parameter cannot be
    // resolved (no open subroutine document, or the position is outside its parameter list).
    int ResolveSubroutineParameter(uint32_t literalKind) const;
    // "DWNLD", "RUN", "PERST" or empty: the initialisation column of the database report.
    NxLumenString GetInitKindAbbreviation() const;
    // The description block of the database report rows: "\t%s\r\n\r\n", or one line break
    // when the description is empty or a single blank.
    void AppendReportDescription(NxRichTextDocument& report) const;
    // False, with the compile error shown through the message service, when the name could
    // add controller text (not a valid item name); the writers test it before any output.
    bool CheckNameForControllerCode() const;
    // Writes the lines of one pass: nothing to write gives 1; a name that fails
    // CheckNameForControllerCode, or a failed write, gives 0.
    int EmitControllerCode(NxTextFileWriter& file, std::string_view code) const;

protected:
    // The lines of a single-value kind (float, integers, timers) for one pass: in pass 0 or 2,
    // as the scope says, "flag word, declaringWord ^name"; in pass 3 "^name ,"; in the pass of
    // the initialisation kind (never for scope 1) "value ^name storeWord"; in pass 7
    // "0 declaringWord ^name". Empty for every other pass. withInitFlag as DeclarationFlagWord.
    std::string FormatValueVariableLines(int pass, const char* declaringWord, const std::string& value,
                                         const char* storeWord = "@!", bool withInitFlag = true) const;
    // True when FormatValueVariableLines writes the value in the pass; the kinds format their
    // value only then (a build runs every pass over every variable).
    bool WritesInitialValue(int pass) const;
    // WriteControllerCode of a single-value kind that a subroutine takes by value as the literal
    // kind (fourth word): 0 for a file that is not open; in pass 7 a passed parameter is first
    // resolved (ResolveSubroutineParameter); then the lines of FormatValueVariableLines.
    int WriteValueVariableCode(NxTextFileWriter& file, int pass, const char* declaringWord,
                               const std::string& value, uint32_t literalKind) const;
    // Pass 8 of a kind published through the variable's own flags: when m_bPublicAccess is 1,
    // adds the name of the form (".rw" when m_bPublicAccessWrites is 1) to the application's
    // public tag list. 0 for a file that is not open or a name that cannot be compiled, else 1.
    int AddPublicAccessTagName(NxTextFileWriter& file, NxPublicTagForm form) const;
    // Pass 8 of a kind published through representations: the tag name of one representation.
    // viewForms holds the form of each view (the view is its index); another view, another
    // pass or a subroutine parameter adds nothing and gives 1. 0 for a file that is not open
    // or a name that cannot be compiled.
    int AddViewTagName(NxTextFileWriter& file, int pass, int writable,
                       std::span<const NxPublicTagForm> viewForms, uint32_t view, uint32_t bitPosition) const;
    // AddViewTagName for every representation of the list that belongs to this variable (same
    // owner mask and id), in list order; 0 at the first failure.
    int AddViewTagNames(NxTextFileWriter& file, int pass, const NxPublicAccessRepresentationList& list,
                        std::span<const NxPublicTagForm> viewForms) const;
    // The export columns of the open strategy's representations of this variable.
    NxLumenString FormatPublicAccessExportFields() const;
    // One row of the database report, the line break and, when withDescription is nonzero,
    // the description block.
    void AppendReportRow(NxRichTextDocument& report, const NxLumenString& row, int withDescription) const;

    NxLumenString m_strTypeText;
    int32_t m_nScope = NxVariableScope::Global;
    int32_t m_nInitKind = NxInitKind::OnDownload;
    int32_t m_bPublicAccess = 0;
    int32_t m_bPublicAccessWrites = 0;
    uint32_t m_dwLastRepresentationNumber = 0;
};
