#pragma once
// A pointer: a variable whose value on the controller refers to another strategy item of the
// kinds it may point to, or is the null pointer. Its kind mask holds the pointer bit
// (w3 0x80000000) together with the pointed-to kinds. It remembers its initial target as a
// triple: the target's id (-1: none), its variable scope (2 chart, 3 subroutine, other values
// the strategy) and the id of the chart or subroutine that holds it.
//
// Tag-database record, 240 bytes: the variable part to byte 227, then the target's id (228),
// scope (232) and document id (236), int32 each.

#include "items/NxLumenVariable.h"

class NxPointerVariable : public NxLumenVariable {
    NX_DECLARE_SERIAL(NxPointerVariable)
public:
    static constexpr size_t kRecordSize = 240;
    static constexpr size_t kRecordInitializerIdOffset = 228;
    static constexpr size_t kRecordInitializerScopeOffset = 232;
    static constexpr size_t kRecordInitializerDocOffset = 236;

    // Type text "Pointer"; kindMask is the pointed-to kinds with the pointer bit. The owning
    // document is set last. The archive's default object is (-1, 0, -1, an empty mask, 1, 0, 0, -1).
    explicit NxPointerVariable(int initializerId = -1, int initializerScope = 0,
                               int initializerDocumentId = -1, const NxTypeMask& kindMask = NxTypeMask(),
                               bool isGlobal = true, int scope = NxVariableScope::Global,
                               int initKind = NxInitKind::OnDownload, int owningDocumentId = -1);
    // Records written by older versions with the unit kinds w2 0x51F8 get today's w2 0x5008.
    explicit NxPointerVariable(std::span<const uint8_t> record);
    NxPointerVariable(const NxPointerVariable& other) = default;
    // Used by NxDataDude::UpdateItem.
    NxPointerVariable& operator=(const NxPointerVariable& other) = default;
    ~NxPointerVariable() override;

    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    NxInspectionWindow* Inspect() override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // A pointer has no value a watch window shows; answers 1 with nothing added.
    int GetWatchTypes(std::vector<NxWatchType>& types) override;
    // "keyword, pointed-to kinds, target name" ("NULL" without a target; no message).
    void FormatExportFields(NxLumenString& out) const override;
    // The target's name; "NULL" when the id is -1; for a target that cannot be found the
    // message "Invalid initializer for pointer %s." and out stays as it is.
    void GetInitializeValueText(NxLumenString& out) const override;
    // The variable part, then the target's id, document id and scope.
    bool IsEqualTo(const NxLumenVariable& other) const override;
    void FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const override;

    int GetInitializerId() const { return m_idInitializer; }
    int GetInitializerScope() const { return m_InitializerScope; }
    int GetInitializerDocumentId() const { return m_idInitializerDoc; }
    void SetInitializerId(int id) { m_idInitializer = id; }
    void SetInitializerScope(int scope) { m_InitializerScope = scope; }
    void SetInitializerDocumentId(int documentId) { m_idInitializerDoc = documentId; }

    // The pointed-to kinds: the mask without the pointer bit.
    NxTypeMask GetTargetTypeMask() const;
    // A copy of the initial target, or null when the id is -1 or no item of the pointed-to
    // kinds has that id (any longer).
    std::unique_ptr<NxLumenItem> GetInitializerItem() const;

    // The lookup of an initial target (shared with the pointer table): the item with the id in
    // the list of the pointed-to kinds, in the database scope of the variable scope (a chart
    // scope falls back to the strategy scope). Null for id -1, without a database answer, or
    // for an item outside the pointed-to kinds.
    static std::unique_ptr<NxLumenItem> FindInitializerItem(int id, int scope, int documentId,
                                                            const NxTypeMask& targetKinds);
    // The initial-value text of a pointer or pointer table: the target's name, or "NULL" when
    // there is none and the id is -1. False, with out as it is, for a target that cannot be found.
    static bool GetInitializerText(NxLumenString& out, const NxLumenItem* target, int id);

private:
    int32_t m_idInitializer = -1;
    int32_t m_InitializerScope = 0;
    int32_t m_idInitializerDoc = -1;
};
