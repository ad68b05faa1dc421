#pragma once
// A table of 64-bit signed integers (kind w3 0x10000, controller word 2ITABLE). Like the 32-bit
// table it keeps the initial value as typed. The controller reads a 64-bit number with the
// mark ".." after it ("-5..").
//
// Tag-database record, 278 bytes: the table part to byte 239, the initial value (int64, low
// word at 240, high word at 244), the typed text at 248 (at most 29 characters and a zero byte).
// The archive holds the value as two 32-bit words, the high word first.

#include "items/NxLumenTable.h"

class NxInteger64Table : public NxLumenTable {
    NX_DECLARE_SERIAL(NxInteger64Table)
public:
    static constexpr size_t kRecordSize = 278;
    static constexpr size_t kRecordValueOffset = 240;
    static constexpr size_t kRecordTextOffset = 248;
    static constexpr size_t kRecordTextFieldSize = 30;

    // Type text "Integer 64 Table", kind w3 0x10000, initial value 0 typed as "0".
    explicit NxInteger64Table(bool isGlobal = true, int scope = NxVariableScope::Global,
                              int initKind = NxInitKind::OnDownload, int owningDocumentId = -1);
    explicit NxInteger64Table(std::span<const uint8_t> record);
    NxInteger64Table(const NxInteger64Table& other) = default;
    NxInteger64Table& operator=(const NxInteger64Table& other) = default;
    ~NxInteger64Table() override;

    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    void FormatExportFields(NxLumenString& out) const override;
    void GetInitializeValueText(NxLumenString& out) const override;
    bool IsEqualTo(const NxLumenVariable& other) const override;
    void FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const override;

    // Stores the value and the text as typed, or the value's "%I64d" text when text is null.
    void SetInitializeValue(int64_t value, const char* text = nullptr);
    int64_t GetInitializeValue() const { return m_llInitializeValue; }
    NxLumenString GetInitializeValueText() const { return m_strInitializeValue; }

    // Pass 8: one public tag name for one representation ("i64t", "i64te" or "i64tebp" form).
    int AddPublicTagName(NxTextFileWriter& file, int pass, int writable, int startIndex, int endIndex,
                         int bitPosition);
    // Pass 8 for every representation of the list that belongs to this table.
    int AddPublicTagNames(NxTextFileWriter& file, int pass, const NxPublicAccessRepresentationList& list);

private:
    int64_t m_llInitializeValue = 0;
    NxLumenString m_strInitializeValue;
};
