#pragma once
// A table of 32-bit floats (kind w3 0x200, controller word FTABLE).
//
// Tag-database record, 278 bytes: the table part to byte 239, the initial value (IEEE single)
// at 240, bytes 244 to 277 zero.

#include "items/NxLumenTable.h"

class NxFloatTable : public NxLumenTable {
    NX_DECLARE_SERIAL(NxFloatTable)
public:
    static constexpr size_t kRecordSize = 278;
    static constexpr size_t kRecordValueOffset = 240;

    // Type text "Float Table", kind w3 0x200, initial value 0.0.
    explicit NxFloatTable(bool isGlobal = true, int scope = NxVariableScope::Global,
                          int initKind = NxInitKind::OnDownload, int owningDocumentId = -1);
    explicit NxFloatTable(std::span<const uint8_t> record);
    NxFloatTable(const NxFloatTable& other) = default;
    NxFloatTable& operator=(const NxFloatTable& other) = default;
    ~NxFloatTable() override;

    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // "keyword, value ("%-1.7g"), count" and the public-access columns.
    void FormatExportFields(NxLumenString& out) const override;
    void GetInitializeValueText(NxLumenString& out) const override;
    bool IsEqualTo(const NxLumenVariable& other) const override;
    void FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const override;

    void SetInitializeValue(float value) { m_fInitializeValue = value; }
    float GetInitializeValue() const { return m_fInitializeValue; }

    // Pass 8: one public tag name for one representation ("f32t" or "f32te" form).
    int AddPublicTagName(NxTextFileWriter& file, int pass, int writable, int startIndex, int endIndex);
    // Pass 8 for every representation of the list that belongs to this table (view 3, one bit
    // of one element, publishes nothing for a float table).
    int AddPublicTagNames(NxTextFileWriter& file, int pass, const NxPublicAccessRepresentationList& list);

private:
    NxLumenString FormatExportValue() const;

    float m_fInitializeValue = 0.0f;
};
