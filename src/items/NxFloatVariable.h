#pragma once
// The float variable (32-bit IEEE value), published through its own public-access flags.
// Record: the numeric-variable record of 266 bytes, the value as float32 at byte 228.

#include "items/NxLumenVariable.h"

class NxFloatVariable : public NxLumenVariable {
    NX_DECLARE_SERIAL(NxFloatVariable)
public:
    static constexpr size_t kRecordSize = 266;
    static constexpr size_t kRecordValueOffset = 228;

    // The archive's default object: value 0, global, scope 0, kind 0, no owning document.
    explicit NxFloatVariable(float value = 0.0f, bool isGlobal = true, int scope = NxVariableScope::Global,
                             int initKind = NxInitKind::OnDownload, int owningDocumentId = -1);
    explicit NxFloatVariable(std::span<const uint8_t> record);
    NxFloatVariable(const NxFloatVariable& other) = default;
    NxFloatVariable& operator=(const NxFloatVariable& other) = default;
    ~NxFloatVariable() override;

    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    // Opens the "Inspect Variable" window through the application's UiHooks.
    std::unique_ptr<NxLumenItem> Clone() const override;
    // "%s, %s, %d, %d": keyword, value text, public access, public access writes.
    void FormatExportFields(NxLumenString& out) const override;
    // The value formatted "%-1.7g".
    void GetInitializeValueText(NxLumenString& out) const override;
    bool IsEqualTo(const NxLumenVariable& other) const override;
    void FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const override;

    float GetInitializeValue() const { return m_fInitializeValue; }
    void SetInitializeValue(float value) { m_fInitializeValue = value; }

private:
    float m_fInitializeValue = 0.0f;
};
