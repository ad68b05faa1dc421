/*
 * Stores, compares and writes out a single float variable. The value is kept beside the base
 * variable's data and takes part in the archive, the tag record, the export text, the report row
 * and the controller code. Code generation takes one of two paths: the public tag pass ends early
 * with a tag name, and the other passes hand the formatted value to the base. The text forms
 * differ in precision, so they are not interchangeable.
 */
#include "items/NxFloatVariable.h"

#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxItemCopyTable.h"
#include "items/NxControllerText.h"
#include "items/NxPublicTagNames.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

NX_IMPLEMENT_SERIAL(NxFloatVariable, NxLumenVariable, 2)

NX_REGISTER_ITEM_COPY(6, NxTypeMask(0, 0, 0, NxTypeMaskWords::kFloatVariable, 0), NxFloatVariable);

namespace {
constexpr const char* kTypeText = "Float";
}

NxFloatVariable::NxFloatVariable(float value, bool isGlobal, int scope, int initKind, int owningDocumentId)
    : NxLumenVariable(isGlobal, scope, initKind), m_fInitializeValue(value) {
    m_strTypeText = kTypeText;
    m_TypeMask = NxTypeMask(0, 0, 0, NxTypeMaskWords::kFloatVariable, 0);
    SetOwningDocumentId(owningDocumentId);
}

NxFloatVariable::NxFloatVariable(std::span<const uint8_t> record)
    : NxLumenVariable(record), m_fInitializeValue(NxRecordBytes::GetFloat(record, kRecordValueOffset)) {
    // Text and kind are assigned after the base has read the record, so they hold whatever kind
    // the record carried.
    m_strTypeText = kTypeText;
    m_TypeMask = NxTypeMask(0, 0, 0, NxTypeMaskWords::kFloatVariable, 0);
}

NxFloatVariable::~NxFloatVariable() = default;

void NxFloatVariable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_fInitializeValue;
    } else {
        ar.GetObjectSchema(); // one layout for every schema
        ar >> m_fInitializeValue;
    }
    // The base part follows the value in both directions; this order is the archive layout and has
    // to stay the same for storing and loading.
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
    NxLumenVariable::Serialize(ar);
}

void NxFloatVariable::ToRecord(std::span<uint8_t> record) const {
    // The base fills its part first, then the value is laid over bytes 228 to 231, so the span
    // must reach at least 232 bytes.
    NxLumenVariable::ToRecord(record);
    NxRecordBytes::PutFloat(record, kRecordValueOffset, m_fInitializeValue);
}

int NxFloatVariable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    // The tag name does not depend on the initial value, so this pass returns before the finite
    // check and a NaN does not stop it.
    if (pass == NxControllerPass::PublicTags)
        return AddPublicAccessTagName(file, NxPublicTagForm::FloatVariable);
    // The text stays empty in passes that write no initial value. Eight significant digits are
    // used here against seven in the export: 16777216 is written as "16777216." for the controller
    // but exported as "1.677722e+07".
    const std::string value = WritesInitialValue(pass)
                                  ? NxFormat("%#2.8g", static_cast<double>(m_fInitializeValue))
                                  : std::string();
    // A value the controller cannot read stops the compile where it would be written.
    if (file.IsOpen() && !NxControllerText::IsWritableNumber(m_fInitializeValue) &&
        (pass == NxControllerPass::InitializeOnRun || pass == NxControllerPass::InitializeOnDownload) &&
        !FormatValueVariableLines(pass, "FVAR", value).empty()) {
        // The trial formatting in the condition limits the error to passes that would produce
        // lines for this variable; returning 0 then stops the compile before any of them is
        // written.
        NxControllerText::ReportUnwritableNumber(
            NxLumenString(NxFormat("The initial value of float variable \"%s\"", m_strName.c_str())));
        return 0;
    }
    return WriteValueVariableCode(file, pass, "FVAR", value, NxTypeMaskWords::kFloatLiteral);
}

std::unique_ptr<NxLumenItem> NxFloatVariable::Clone() const {
    return std::make_unique<NxFloatVariable>(*this);
}

void NxFloatVariable::FormatExportFields(NxLumenString& out) const {
    NxLumenString keyword;
    GetInitKindKeyword(keyword);
    NxLumenString value;
    GetInitializeValueText(value);
    // The flags are written as 1 or 0: a value of 2.5 with public access on and writes off ends in
    // "2.5, 1, 0".
    out = NxFormat("%s, %s, %d, %d", keyword.c_str(), value.c_str(), m_bPublicAccess ? 1 : 0,
                   m_bPublicAccessWrites ? 1 : 0);
}

void NxFloatVariable::GetInitializeValueText(NxLumenString& out) const {
    out = NxFormat("%-1.7g", static_cast<double>(m_fInitializeValue));
}

bool NxFloatVariable::IsEqualTo(const NxLumenVariable& other) const {
    const auto* that = dynamic_cast<const NxFloatVariable*>(&other);
    // The cast result is tested first, so a variable of another class compares unequal before its
    // value is touched. The float comparison is exact, and a NaN never equals itself.
    return that && NxLumenVariable::IsEqualTo(other) && m_fInitializeValue == that->m_fInitializeValue;
}

void NxFloatVariable::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    // The report shows six significant digits, fewer than the export, so 1234567 appears as
    // 1.23457e+06. The widths are minimums: a longer name pushes the later columns to the right
    // instead of being cut.
    AppendReportRow(report,
                    NxLumenString(NxFormat("%-50s %s    %-5s %10g     %2d", m_strName.c_str(), "FLOAT",
                                           GetInitKindAbbreviation().c_str(),
                                           static_cast<double>(m_fInitializeValue), GetReferenceCount())),
                    withDescription);
}
