#pragma once
// The 32-bit integer variable. Its initial value is kept twice: the number the controller code
// uses and the text it was given as (lists, reports and the export show the text). It is
// published through public-access representations, one tag name each.
// Record: the numeric-variable record of 266 bytes, the value as int32 at byte 228 and the
// text in the 30 bytes from 236.

#include "items/NxLumenVariable.h"

class NxPublicAccessRepresentationList;

class NxIntegerVariable : public NxLumenVariable {
    NX_DECLARE_SERIAL(NxIntegerVariable)
public:
    static constexpr size_t kRecordSize = 266;
    static constexpr size_t kRecordValueOffset = 228;
    static constexpr size_t kRecordTextOffset = 236;
    static constexpr size_t kRecordTextFieldSize = 30;

    // The archive's default object: value 0 ("0"), global, scope 0, kind 0, no owning document.
    explicit NxIntegerVariable(int32_t value = 0, bool isGlobal = true, int scope = NxVariableScope::Global,
                               int initKind = NxInitKind::OnDownload, int owningDocumentId = -1);
    explicit NxIntegerVariable(std::span<const uint8_t> record);
    NxIntegerVariable(const NxIntegerVariable& other) = default;
    NxIntegerVariable& operator=(const NxIntegerVariable& other) = default;
    ~NxIntegerVariable() override;

    void Serialize(NxArchive& ar) override;
    // A text that does not fit the record's field (30 characters or more) is stored as the
    // value's "%d" text, so text and number never disagree after a reload.
    void ToRecord(std::span<uint8_t> record) const override;
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // "%s, %s%s": keyword, value text, then the columns of the variable's representations.
    void FormatExportFields(NxLumenString& out) const override;
    void GetInitializeValueText(NxLumenString& out) const override;
    bool IsEqualTo(const NxLumenVariable& other) const override;
    void FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const override;

    // One public tag name for one representation (pass 8 only; other passes add nothing and
    // return 1): view 0 "i32.%s", view 1 "i32b.%s", view 2 "i32bp.%s.%d" with bitPosition; any
    // other view adds nothing. ".rw" follows when writable is nonzero. A subroutine parameter
    // adds nothing. 0 only for a file that is not open or a name that cannot be compiled.
    int AddPublicTagName(NxTextFileWriter& file, int pass, int writable, uint32_t view, uint32_t bitPosition);
    // AddPublicTagName for every representation of the list whose owner mask equals this
    // variable's mask and whose owner id is its id, in list order; 0 at the first failure.
    int AddPublicTagNames(NxTextFileWriter& file, int pass, const NxPublicAccessRepresentationList& list);

    int32_t GetInitializeValue() const { return m_nInitializeValue; }
    // Stores the value and the text it was given as, or the value formatted "%d" when text is null.
    void SetInitializeValue(int32_t value, const char* text);

private:
    int32_t m_nInitializeValue = 0;
    NxLumenString m_strInitializeValue{"0"};
};
