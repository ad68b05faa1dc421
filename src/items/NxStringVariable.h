#pragma once
// The string variable: a width (the most bytes the value may hold) and an initial value of at
// most that many bytes. The value as text is its bytes up to the first zero byte, unescaped.
// Record (1255 bytes, shared layout with the communication handle): the width as uint16 at
// byte 228, the value as NUL-terminated text in the 1025 bytes from 230.
//
// The value reaches the controller code (inside a quoted literal when initialised on run, as a
// line of its own when initialised on download), so SetInitializeValue refuses a value whose
// text holds a control character, and one that holds a double quote while the variable is
// initialised on run; one read from an older or altered file is kept as it is and the compile
// of it fails with an error.

#include "core/NxVintraString.h"
#include "items/NxLumenVariable.h"

#include <string_view>

class NxStringVariable : public NxLumenVariable {
    NX_DECLARE_SERIAL(NxStringVariable)
public:
    static constexpr size_t kRecordSize = 1255;
    static constexpr size_t kRecordWidthOffset = 228;
    static constexpr size_t kRecordValueOffset = 230;
    static constexpr size_t kRecordValueFieldSize = 1025;
    // The most value bytes the record holds (the field keeps one byte for the NUL).
    static constexpr size_t kMaxRecordValueLength = kRecordValueFieldSize - 1;

    // The archive's default object: empty value, width 0, global, scope 0, kind 0, no owning
    // document. A value that SetInitializeValue refuses leaves the value empty.
    explicit NxStringVariable(const NxVintraString& value = NxVintraString(), uint16_t width = 0,
                              bool isGlobal = true, int scope = NxVariableScope::Global,
                              int initKind = NxInitKind::OnDownload, int owningDocumentId = -1);
    // The width and the text up to its NUL, unchanged, as the value.
    explicit NxStringVariable(std::span<const uint8_t> record);
    NxStringVariable(const NxStringVariable& other) = default;
    NxStringVariable& operator=(const NxStringVariable& other) = default;
    ~NxStringVariable() override;

    void Serialize(NxArchive& ar) override;
    // A value longer than 1024 bytes keeps its first 1024 bytes in the record.
    void ToRecord(std::span<uint8_t> record) const override;
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // "%s, \"%s\", %d, %d, %d": keyword, value text, width, public access, public access writes.
    void FormatExportFields(NxLumenString& out) const override;
    void GetInitializeValueText(NxLumenString& out) const override;
    bool IsEqualTo(const NxLumenVariable& other) const override;
    // The base block with a "MAX LENGTH:" line in front of the caller's extra lines.
    void PrintDetails(NxLumenString& out, const NxLumenString& extraLines) const override;
    void FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const override;

    uint16_t GetMaxStringLength() const { return m_wMaxStringLength; }
    NxLumenString GetMaxStringLengthText() const;
    // Stores the width and cuts a longer value to its first width bytes (0 empties it).
    void SetMaxStringLength(uint16_t width);
    const NxVintraString& GetInitializeValue() const { return m_InitializeValue; }
    // The value becomes the first min(width, length) bytes of the source. Returns false and
    // changes nothing when the text of those bytes could not be compiled (IsValidValueText).
    bool SetInitializeValue(const NxVintraString& value);

    // True for a value text that a variable of the initialisation kind can write into the
    // controller code: no control character, and no double quote when the kind quotes it
    // (initialised on run). The importers test their texts with it.
    static bool IsValidValueText(std::string_view text, int initKind);

protected:
    // The lines of one pass with the declaring word ("$VAR" or "COMVAR").
    int WriteStringCode(NxTextFileWriter& file, int pass, const char* declaringWord, bool parameterTest);
    // Shows the compile error for a value that cannot be written.
    void ReportUnsafeValue() const;

    uint16_t m_wMaxStringLength = 0;
    NxVintraString m_InitializeValue;
};
