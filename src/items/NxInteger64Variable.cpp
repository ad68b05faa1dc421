/*
 * Holds a 64-bit variable's initial value as number and text, and carries both through the
 * archive, the tag-database record, the export and the report. Values enter through a constructor,
 * SetInitializeValue or a load, and the setter derives the text when none is given. The controller
 * code is made from the number, the export and report from the text. Public tag names are chosen
 * through a table of forms indexed by view, which the base class helpers receive along with the
 * view or the list. A new stored field needs a new schema number and a branch for older objects in
 * Serialize.
 */
#include "items/NxInteger64Variable.h"

#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxItemCopyTable.h"
#include "items/NxInt64Halves.h"
#include "items/NxPublicTagNames.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"

// Versionable so that objects stored before the value text existed (schemas 1 and 2) load;
// the stored schema word is 3 either way.
NX_IMPLEMENT_SERIAL(NxInteger64Variable, NxLumenVariable, 3 | NxVersionableSchema)

NX_REGISTER_ITEM_COPY(5, NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger64Variable, 0), NxInteger64Variable);

namespace {

constexpr const char* kTypeText = "Integer 64";
constexpr uint32_t kSchemaWithText = 3;
constexpr uint32_t kNewestSchema = 3;

// Both constructors set this mask. The item-copy registration above spells out the same words, so
// the two must change together.
NxTypeMask KindMask() {
    return NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger64Variable, 0);
}

// The public tag form of each representation view: the value, a boolean, one bit. A 64-bit
// variable has no boolean view: it publishes the whole value.
constexpr NxPublicTagForm kViewForms[] = {NxPublicTagForm::Integer64Variable,
                                          NxPublicTagForm::Integer64Variable, NxPublicTagForm::Integer64Bit};

} // namespace

// The null text makes SetInitializeValue derive it, so number and text agree from the start: -5
// gives "-5". The owning document is set in the body because the base constructor used here is not
// given it.
NxInteger64Variable::NxInteger64Variable(int64_t value, bool isGlobal, int scope, int initKind,
                                         int owningDocumentId)
    : NxLumenVariable(isGlobal, scope, initKind) {
    m_strTypeText = kTypeText;
    m_TypeMask = KindMask();
    SetInitializeValue(value, nullptr);
    SetOwningDocumentId(owningDocumentId);
}

// The type text and kind mask are set here after the base has read its part, so they come from the
// class and not from the record.
NxInteger64Variable::NxInteger64Variable(std::span<const uint8_t> record)
    : NxLumenVariable(record), m_llInitializeValue(NxRecordBytes::GetInt64(record, kRecordValueOffset)),
      m_strInitializeValue(NxRecordBytes::GetText(record, kRecordTextOffset, kRecordTextFieldSize)) {
    m_strTypeText = kTypeText;
    m_TypeMask = KindMask();
}

NxInteger64Variable::~NxInteger64Variable() = default;

// The value's two words come first, then the text, then the base part. The load branch must follow
// the same order, or the base would read from the wrong place.
void NxInteger64Variable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxInteger64Variable>");
        NxInt64Halves::Store(ar, m_llInitializeValue);
        ar << m_strInitializeValue;
        NxXmlDump::WriteText(&m_strInitializeValue, "m_strInitializeValue");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
        NxLumenVariable::Serialize(ar);
        NxXmlDump::CloseObject("</NxInteger64Variable>");
        return;
    }

    const uint32_t schema = ar.GetObjectSchema();
    // A schema above 3 may have a layout this code does not know, so it is refused before a field
    // is read.
    if (schema > kNewestSchema)
        ar.Fail(NxArchiveException::badSchema,
                "class NxInteger64Variable stored with schema " + std::to_string(schema));
    m_llInitializeValue = NxInt64Halves::Load(ar);
    if (schema >= kSchemaWithText) {
        std::string text;
        ar >> text;
        m_strInitializeValue = std::move(text);
    } else {
        // Schemas 1 and 2 hold the value without a text, so the text is rebuilt from the number
        // just loaded; this must therefore come after Load. A value of -5 gives "-5".
        m_strInitializeValue = NxFormat("%I64d", m_llInitializeValue);
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
    NxLumenVariable::Serialize(ar);
}

void NxInteger64Variable::ToRecord(std::span<uint8_t> record) const {
    NxLumenVariable::ToRecord(record);
    NxRecordBytes::PutInt64(record, kRecordValueOffset, m_llInitializeValue);
    // The comparison is strict because the 30-byte field also needs a zero byte: 29 characters
    // fit, 30 do not. The fallback is the decimal text, which has room in the field, since the
    // longest int64, -9223372036854775808, takes 20 characters. The member itself keeps the long
    // text.
    const bool fits = m_strInitializeValue.size() < kRecordTextFieldSize;
    NxRecordBytes::PutText(record, kRecordTextOffset, kRecordTextFieldSize,
                           fits ? static_cast<const std::string&>(m_strInitializeValue)
                                : NxFormat("%I64d", m_llInitializeValue));
}

int NxInteger64Variable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    // The pass decides whether a value is written; otherwise an empty string goes to the base. The
    // two dots mark a 64-bit number, so -5 becomes "-5..".
    const std::string value =
        WritesInitialValue(pass) ? NxFormat("%I64d..", m_llInitializeValue) : std::string();
    return WriteValueVariableCode(file, pass, "2IVAR", value, NxTypeMaskWords::kInteger64Literal);
}

int NxInteger64Variable::AddPublicTagName(NxTextFileWriter& file, int pass, int writable, uint32_t view,
                                          uint32_t bitPosition) {
    // The view indexes kViewForms, so the order of that array is part of the meaning of a
    // representation: view 2 picks the bit form, for which bitPosition counts.
    return AddViewTagName(file, pass, writable, kViewForms, view, bitPosition);
}

int NxInteger64Variable::AddPublicTagNames(NxTextFileWriter& file, int pass,
                                           const NxPublicAccessRepresentationList& list) {
    return AddViewTagNames(file, pass, list, kViewForms);
}

std::unique_ptr<NxLumenItem> NxInteger64Variable::Clone() const {
    return std::make_unique<NxInteger64Variable>(*this);
}

void NxInteger64Variable::FormatExportFields(NxLumenString& out) const {
    NxLumenString keyword;
    GetInitKindKeyword(keyword);
    // There is no separator before the last part, so FormatPublicAccessExportFields has to supply
    // its own when it returns columns.
    out = NxFormat("%s, %s%s", keyword.c_str(), m_strInitializeValue.c_str(),
                   FormatPublicAccessExportFields().c_str());
}

void NxInteger64Variable::GetInitializeValueText(NxLumenString& out) const {
    out = m_strInitializeValue;
}

// A null cast ends the test before the base comparison and before that is used. Equal numbers with
// different texts count as different, so a change of spelling alone shows up as a change.
bool NxInteger64Variable::IsEqualTo(const NxLumenVariable& other) const {
    const auto* that = dynamic_cast<const NxInteger64Variable*>(&other);
    return that && NxLumenVariable::IsEqualTo(other) && m_llInitializeValue == that->m_llInitializeValue &&
           m_strInitializeValue == that->m_strInitializeValue;
}

void NxInteger64Variable::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    // The widths are minimums, not limits: a value text of 12 characters in the 10-wide column
    // pushes the reference count two places to the right.
    AppendReportRow(report,
                    NxLumenString(NxFormat("%-50s %s   %-5s %10s     %2d", m_strName.c_str(), "INT 64",
                                           GetInitKindAbbreviation().c_str(), m_strInitializeValue.c_str(),
                                           GetReferenceCount())),
                    withDescription);
}

// Replaces both members together. A given text is stored unchecked, so it must denote the same
// value; the controller code would otherwise differ from what the report shows.
void NxInteger64Variable::SetInitializeValue(int64_t value, const char* text) {
    m_llInitializeValue = value;
    m_strInitializeValue = text ? NxLumenString(text) : NxLumenString(NxFormat("%I64d", value));
}
