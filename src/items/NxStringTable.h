#pragma once
// A table of strings of a fixed maximum width (kind w3 0x800, controller word $TABLE). Every
// element starts from one initial value, a counted byte string.
//
// Tag-database record, 1267 bytes: the table part to byte 239, the width (uint16) at 240, the
// initial value's text at 242 (at most 1024 characters and a zero byte).
//
// The initial value is written into controller code between quotes, or as a line of its own,
// so it may hold neither a control character nor a double quote: SetInitializeValue refuses
// such text, and a table that holds one anyway (read from an old or altered file) fails its
// compile instead of writing it.

#include "core/NxVintraString.h"
#include "items/NxLumenTable.h"

#include <memory>

class NxStringTable : public NxLumenTable {
    NX_DECLARE_SERIAL(NxStringTable)
public:
    static constexpr size_t kRecordSize = 1267;
    static constexpr size_t kRecordWidthOffset = 240;
    static constexpr size_t kRecordTextOffset = 242;
    static constexpr size_t kRecordTextFieldSize = 1025;

    // Width 0, type text "String Table", kind w3 0x800, an initial value of one zero byte (it
    // reads as empty text). The archive's default object is (1, 0, 0, -1).
    explicit NxStringTable(bool isGlobal = true, int scope = NxVariableScope::Global,
                           int initKind = NxInitKind::OnDownload, int owningDocumentId = -1);
    // The initial value is exactly the text's bytes (an empty text gives length 0).
    explicit NxStringTable(std::span<const uint8_t> record);
    NxStringTable(const NxStringTable& other);
    // Used by NxDataDude::UpdateItem: the table part, a copy of the initial value, the width.
    NxStringTable& operator=(const NxStringTable& other);
    ~NxStringTable() override;

    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // "keyword, "text", width, count" and the public-access columns.
    void FormatExportFields(NxLumenString& out) const override;
    void GetInitializeValueText(NxLumenString& out) const override;
    // The table part, then the widths; the initial values take no part.
    bool IsEqualTo(const NxLumenVariable& other) const override;
    // Puts a "MAX WIDTH:" line (the width, or "Unknown" for 0) after the table's length line.
    void PrintDetails(NxLumenString& out, const NxLumenString& extraLines) const override;
    void FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const override;

    // Pass 8: one public tag name for one representation ("st" or "stte" form).
    virtual int AddPublicTagName(NxTextFileWriter& file, int pass, int writable, int startIndex,
                                 int endIndex);
    // Pass 8 for every representation of the list that belongs to this table (view 3, one bit
    // of one element, publishes nothing for a string table).
    int AddPublicTagNames(NxTextFileWriter& file, int pass, const NxPublicAccessRepresentationList& list);

    uint16_t GetMaxStringLength() const { return m_wMaxStringLength; }
    // Unchecked (the Edit Variable dialog keeps widths within 1 to 1024); the initial value is
    // left as it is until it is set again.
    void SetMaxStringLength(uint16_t width) { m_wMaxStringLength = width; }
    void GetMaxStringLengthText(NxLumenString& out) const;

    // The initial value itself (not a copy).
    const NxVintraString& GetInitializeValue() const { return *m_pInitializeValue; }
    // Its text: the bytes up to the first zero byte.
    NxLumenString GetInitializeValueString() const;
    // Copies the first min(width, length) bytes of the value. An empty value or a width of 0
    // leaves the stored value as it is (true). A value whose text holds a control character or
    // a double quote is refused: false, nothing changes.
    bool SetInitializeValue(const NxVintraString& value);
    // Empties the initial value (one zero byte, as a new table has): SetInitializeValue keeps the
    // stored value when given an empty one, so an emptied field of the Edit Variable dialog
    // clears it this way.
    void ClearInitializeValue();
    // True when the text can be an initial value (see above).
    static bool IsValidInitializeText(const NxLumenString& text);

private:
    uint16_t m_wMaxStringLength = 0;
    std::unique_ptr<NxVintraString> m_pInitializeValue; // never null
};
