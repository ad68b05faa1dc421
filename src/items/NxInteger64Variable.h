#pragma once
// The 64-bit integer variable: as the 32-bit one, with an int64 value ("%I64d" text).
// Record: the numeric-variable record of 266 bytes, the value as int64 (low half first) at
// byte 228 and the text in the 30 bytes from 236.

#include "items/NxLumenVariable.h"

class NxPublicAccessRepresentationList;

class NxInteger64Variable : public NxLumenVariable {
    NX_DECLARE_SERIAL(NxInteger64Variable)
public:
    static constexpr size_t kRecordSize = 266;
    static constexpr size_t kRecordValueOffset = 228;
    static constexpr size_t kRecordTextOffset = 236;
    static constexpr size_t kRecordTextFieldSize = 30;

    explicit NxInteger64Variable(int64_t value = 0, bool isGlobal = true, int scope = NxVariableScope::Global,
                                 int initKind = NxInitKind::OnDownload, int owningDocumentId = -1);
    explicit NxInteger64Variable(std::span<const uint8_t> record);
    NxInteger64Variable(const NxInteger64Variable& other) = default;
    NxInteger64Variable& operator=(const NxInteger64Variable& other) = default;
    ~NxInteger64Variable() override;

    // The value as two DWORDs, high half first.
    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    void FormatExportFields(NxLumenString& out) const override;
    void GetInitializeValueText(NxLumenString& out) const override;
    bool IsEqualTo(const NxLumenVariable& other) const override;
    void FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const override;

    // As NxIntegerVariable::AddPublicTagName: views 0 and 1 "i64.%s", view 2 "i64bp.%s.%d".
    int AddPublicTagName(NxTextFileWriter& file, int pass, int writable, uint32_t view, uint32_t bitPosition);
    int AddPublicTagNames(NxTextFileWriter& file, int pass, const NxPublicAccessRepresentationList& list);

    int64_t GetInitializeValue() const { return m_llInitializeValue; }
    // Stores the value and its text, or the value formatted "%I64d" when text is null.
    void SetInitializeValue(int64_t value, const char* text);

private:
    int64_t m_llInitializeValue = 0;
    NxLumenString m_strInitializeValue{"0"};
};
