/*
 * Holds a 32-bit variable's initial value as number and text and moves both between memory,
 * archive and tag-database record. The setter keeps the two in step by deriving the text when none
 * is given, and the value constructor goes through it. Controller code is built from the number,
 * while export, report and displayed value use the text. Tag names go through the base class
 * helpers, which get this kind's forms indexed by view. Archive order and record offsets are
 * shared by a reading and a writing side, so a change to one needs the same change to the other.
 */
#include "items/NxIntegerVariable.h"

#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxItemCopyTable.h"
#include "items/NxPublicTagNames.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"

// Versionable so that objects stored before the value text existed (schemas 1 and 2) load;
// the stored schema word is 3 either way.
NX_IMPLEMENT_SERIAL(NxIntegerVariable, NxLumenVariable, 3 | NxVersionableSchema)

NX_REGISTER_ITEM_COPY(4, NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger32Variable, 0), NxIntegerVariable);

namespace {

constexpr const char* kTypeText = "Integer 32";
constexpr uint32_t kSchemaWithText = 3;
constexpr uint32_t kNewestSchema = 3;

// Gives both constructors the same kind mask. The registration above repeats its words, so a
// change here must be made there as well.
NxTypeMask KindMask() {
    return NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger32Variable, 0);
}

// The public tag form of each representation view: the value, a boolean, one bit.
constexpr NxPublicTagForm kViewForms[] = {NxPublicTagForm::Integer32Variable,
                                          NxPublicTagForm::Integer32Boolean, NxPublicTagForm::Integer32Bit};

} // namespace

// Passing null derives the text from the number, so 25 starts out as "25". SetOwningDocumentId is
// called separately because the base constructor used here does not receive the id.
NxIntegerVariable::NxIntegerVariable(int32_t value, bool isGlobal, int scope, int initKind,
                                     int owningDocumentId)
    : NxLumenVariable(isGlobal, scope, initKind) {
    m_strTypeText = kTypeText;
    m_TypeMask = KindMask();
    SetInitializeValue(value, nullptr);
    SetOwningDocumentId(owningDocumentId);
}

// The number and text are read independently and not compared. The kind mask is set after the base
// has read the record, so the class decides it.
NxIntegerVariable::NxIntegerVariable(std::span<const uint8_t> record)
    : NxLumenVariable(record), m_nInitializeValue(NxRecordBytes::GetInt32(record, kRecordValueOffset)),
      m_strInitializeValue(NxRecordBytes::GetText(record, kRecordTextOffset, kRecordTextFieldSize)) {
    m_strTypeText = kTypeText;
    m_TypeMask = KindMask();
}

NxIntegerVariable::~NxIntegerVariable() = default;

// Writes number, text and base part in the order the load branch reads them. The XML dump is
// written alongside while storing; the load branch does not use it.
void NxIntegerVariable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nInitializeValue << m_strInitializeValue;
        NxXmlDump::OpenObject("<NxIntegerVariable>");
        NxXmlDump::WriteField(&m_nInitializeValue, "m_nInitializeValue");
        NxXmlDump::WriteText(&m_strInitializeValue, "m_strInitializeValue");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
        NxLumenVariable::Serialize(ar);
        NxXmlDump::CloseObject("</NxIntegerVariable>");
        return;
    }

    const uint32_t schema = ar.GetObjectSchema();
    // Tested before the first read, because the bytes of a schema above 3 cannot be assumed to
    // follow this layout.
    if (schema > kNewestSchema)
        ar.Fail(NxArchiveException::badSchema,
                "class NxIntegerVariable stored with schema " + std::to_string(schema));
    ar >> m_nInitializeValue;
    // Schema 3 brings its own text, which may be spelled differently from the number. For older
    // objects the text is made from the number read just above, so that read must stay first.
    if (schema >= kSchemaWithText) {
        std::string text;
        ar >> text;
        m_strInitializeValue = std::move(text);
    } else {
        m_strInitializeValue = NxFormat("%d", m_nInitializeValue);
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
    NxLumenVariable::Serialize(ar);
}

void NxIntegerVariable::ToRecord(std::span<uint8_t> record) const {
    NxLumenVariable::ToRecord(record);
    NxRecordBytes::PutInt32(record, kRecordValueOffset, m_nInitializeValue);
    // Strictly less, because the zero byte needs one of the 30 bytes: 29 characters pass, 30 do
    // not. The fallback has room, since the longest int32, -2147483648, takes 11 characters. The
    // object's own text is left as it was.
    const bool fits = m_strInitializeValue.size() < kRecordTextFieldSize;
    NxRecordBytes::PutText(record, kRecordTextOffset, kRecordTextFieldSize,
                           fits ? static_cast<const std::string&>(m_strInitializeValue)
                                : NxFormat("%d", m_nInitializeValue));
}

int NxIntegerVariable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    // In a pass that writes no initial value the base gets an empty string. Otherwise the number
    // is formatted, so a text of "0x10" goes out as "16".
    const std::string value = WritesInitialValue(pass) ? NxFormat("%ld", m_nInitializeValue) : std::string();
    return WriteValueVariableCode(file, pass, "IVAR", value, NxTypeMaskWords::kInteger32Literal);
}

int NxIntegerVariable::AddPublicTagName(NxTextFileWriter& file, int pass, int writable, uint32_t view,
                                        uint32_t bitPosition) {
    // The base gets the whole form table and the view as index, so the entries of kViewForms must
    // keep their order: value, boolean, bit.
    return AddViewTagName(file, pass, writable, kViewForms, view, bitPosition);
}

int NxIntegerVariable::AddPublicTagNames(NxTextFileWriter& file, int pass,
                                         const NxPublicAccessRepresentationList& list) {
    return AddViewTagNames(file, pass, list, kViewForms);
}

std::unique_ptr<NxLumenItem> NxIntegerVariable::Clone() const {
    return std::make_unique<NxIntegerVariable>(*this);
}

void NxIntegerVariable::FormatExportFields(NxLumenString& out) const {
    NxLumenString keyword;
    GetInitKindKeyword(keyword);
    // The third part follows the text without a separator, so it must begin with its own when
    // there are representation columns; with none, the line ends after the value.
    out = NxFormat("%s, %s%s", keyword.c_str(), m_strInitializeValue.c_str(),
                   FormatPublicAccessExportFields().c_str());
}

void NxIntegerVariable::GetInitializeValueText(NxLumenString& out) const {
    out = m_strInitializeValue;
}

// The cast comes first: for another kind it gives null, and the remaining tests are skipped. Texts
// are compared besides numbers, so "16" and "0x10" make two variables unequal.
bool NxIntegerVariable::IsEqualTo(const NxLumenVariable& other) const {
    const auto* that = dynamic_cast<const NxIntegerVariable*>(&other);
    return that && NxLumenVariable::IsEqualTo(other) && m_nInitializeValue == that->m_nInitializeValue &&
           m_strInitializeValue == that->m_strInitializeValue;
}

void NxIntegerVariable::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    // Names beyond 50 characters or value texts beyond 10 are printed in full and shift the later
    // columns, since the widths are minimums.
    AppendReportRow(report,
                    NxLumenString(NxFormat("%-50s %s      %-5s %10s     %2d", m_strName.c_str(), "INT",
                                           GetInitKindAbbreviation().c_str(), m_strInitializeValue.c_str(),
                                           GetReferenceCount())),
                    withDescription);
}

// Sets number and text together, so a caller cannot leave an old text beside a new number. A given
// text is not checked against the value; that is up to the caller.
void NxIntegerVariable::SetInitializeValue(int32_t value, const char* text) {
    m_nInitializeValue = value;
    m_strInitializeValue = text ? NxLumenString(text) : NxLumenString(NxFormat("%d", value));
}
