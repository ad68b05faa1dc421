#pragma once
// A table of 32-bit signed integers (kind w3 0x100, controller word ITABLE). Besides the one
// initial value it keeps that value as the user typed it (for instance in hexadecimal).
//
// Tag-database record, 278 bytes: the table part to byte 239, the initial value (int32) at 240
// with bytes 244 to 247 zero, the typed text at 248 (at most 29 characters and a zero byte).

#include "items/NxLumenTable.h"

class NxIntegerTable : public NxLumenTable {
    NX_DECLARE_SERIAL(NxIntegerTable)
public:
    static constexpr size_t kRecordSize = 278;
    static constexpr size_t kRecordValueOffset = 240;
    static constexpr size_t kRecordTextOffset = 248;
    static constexpr size_t kRecordTextFieldSize = 30;

    // Type text "Integer 32 Table", kind w3 0x100, initial value 0 typed as "0". The archive's
    // default object is (1, 0, 0, -1).
    explicit NxIntegerTable(bool isGlobal = true, int scope = NxVariableScope::Global,
                            int initKind = NxInitKind::OnDownload, int owningDocumentId = -1);
    explicit NxIntegerTable(std::span<const uint8_t> record);
    NxIntegerTable(const NxIntegerTable& other) = default;
    // Used by NxDataDude::UpdateItem to copy an edited copy into the stored table.
    NxIntegerTable& operator=(const NxIntegerTable& other) = default;
    ~NxIntegerTable() override;

    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // "keyword, typed text, count" and the public-access columns.
    void FormatExportFields(NxLumenString& out) const override;
    // The typed text while every element starts from the one value; otherwise out stays as it is.
    void GetInitializeValueText(NxLumenString& out) const override;
    // The table part, then the value and the typed text (exact, case-sensitive).
    bool IsEqualTo(const NxLumenVariable& other) const override;
    void FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const override;

    // Stores the value and the text as typed, or the value's "%d" text when text is null.
    void SetInitializeValue(int32_t value, const char* text = nullptr);
    int32_t GetInitializeValue() const { return m_nInitializeValue; }
    // A copy of the typed text.
    NxLumenString GetInitializeValueText() const { return m_strInitializeValue; }

    // Pass 8: one public tag name for one representation ("i32t", "i32te" or "i32tebp" form).
    int AddPublicTagName(NxTextFileWriter& file, int pass, int writable, int startIndex, int endIndex,
                         int bitPosition);
    // Pass 8 for every representation of the list that belongs to this table.
    int AddPublicTagNames(NxTextFileWriter& file, int pass, const NxPublicAccessRepresentationList& list);

private:
    int32_t m_nInitializeValue = 0;
    NxLumenString m_strInitializeValue;
};
