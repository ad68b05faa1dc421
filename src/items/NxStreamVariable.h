#pragma once
// The communication handle: a string variable of width 1024 whose value is the handle's
// connection text, declared with its own word (COMVAR) and watched through its status, the
// number of characters waiting and its value. It keeps the string variable's type text.

#include "items/NxStringVariable.h"

class NxStreamVariable : public NxStringVariable {
    NX_DECLARE_SERIAL(NxStreamVariable)
public:
    static constexpr uint16_t kWidth = 1024;

    explicit NxStreamVariable(bool isGlobal = true, int scope = NxVariableScope::Global,
                              int initKind = NxInitKind::OnDownload, int owningDocumentId = -1);
    // As the string variable's, then the value becomes the first min(width, 1024) bytes of the
    // record's value field (the text followed by zero bytes).
    explicit NxStreamVariable(std::span<const uint8_t> record);
    NxStreamVariable(const NxStreamVariable& other) = default;
    NxStreamVariable& operator=(const NxStreamVariable& other) = default;
    ~NxStreamVariable() override;

    void Serialize(NxArchive& ar) override;
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    // Opens the communication handle inspection window through the application's UiHooks.
    NxInspectionWindow* Inspect() override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // Code 1 "Status", 2 "Number of characters waiting", 4 "Value"; returns 3.
    int GetWatchTypes(std::vector<NxWatchType>& types) override;
    // "%s, %s": keyword and value text.
    void FormatExportFields(NxLumenString& out) const override;
    // The base fields only: two handles that differ only in their value are equal.
    bool IsEqualTo(const NxLumenVariable& other) const override;
    void FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const override;
};
