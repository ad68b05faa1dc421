#pragma once
// A table of pointers (kind w3 0x1000, controller word PTABLE). The pointed-to kinds are a mask
// of their own; the table remembers one initial target (element 0's triple, as the pointer
// variable's), but its controller code always starts every element at the null pointer.
//
// Tag-database record, 272 bytes: the table part to byte 239, element 0's target id (240),
// scope (244) and document id (248), then the five words of the pointed-to kinds (252 to 271).

#include "items/NxLumenTable.h"

class NxPointerTable : public NxLumenTable {
    NX_DECLARE_SERIAL(NxPointerTable)
public:
    static constexpr size_t kRecordSize = 272;
    static constexpr size_t kRecordInitializerIdOffset = 240;
    static constexpr size_t kRecordInitializerScopeOffset = 244;
    static constexpr size_t kRecordInitializerDocOffset = 248;
    static constexpr size_t kRecordTargetMaskOffset = 252;

    // Type text "Pointer Table", kind w3 0x1000 only; the owning document is set last. The
    // archive's default object is (-1, 0, -1, an empty mask, 1, 0, 0, -1).
    explicit NxPointerTable(int initializerId = -1, int initializerScope = 0, int initializerDocumentId = -1,
                            const NxTypeMask& targetKinds = NxTypeMask(), bool isGlobal = true,
                            int scope = NxVariableScope::Global, int initKind = NxInitKind::OnDownload,
                            int owningDocumentId = -1);
    explicit NxPointerTable(std::span<const uint8_t> record);
    NxPointerTable(const NxPointerTable& other) = default;
    // Used by NxDataDude::UpdateItem: the table part, element 0's triple, the pointed-to kinds.
    NxPointerTable& operator=(const NxPointerTable& other) = default;
    ~NxPointerTable() override;

    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // "keyword, count".
    void FormatExportFields(NxLumenString& out) const override;
    // Element 0's target name; "NULL" when its id is -1; for a target that cannot be found the
    // message "Invalid initializer for pointer table %s." and out stays as it is.
    void GetInitializeValueText(NxLumenString& out) const override;
    // The table part only: the triple and the pointed-to kinds take no part.
    bool IsEqualTo(const NxLumenVariable& other) const override;
    void FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const override;

    int GetInitializerId() const { return m_idInitializer; }
    int GetInitializerScope() const { return m_InitializerScope; }
    int GetInitializerDocumentId() const { return m_idInitializerDoc; }
    void SetInitializerId(int id) { m_idInitializer = id; }
    const NxTypeMask& GetTargetTypeMask() const { return m_TargetTypeMask; }
    // A copy of element 0's initial target, or null.
    std::unique_ptr<NxLumenItem> GetInitializerItem() const;

private:
    // Element 0's initial target; the only element whose target is stored.
    int32_t m_idInitializer = -1;
    int32_t m_InitializerScope = 0;
    int32_t m_idInitializerDoc = -1;
    NxTypeMask m_TargetTypeMask;
};
