/*
 * Keeps the one initial value of a 32-bit table twice, as a number for the controller code and as
 * typed text for the export and the displayed value. Constructors, SetInitializeValue and the
 * archive fill the pair; ToRecord and the storing branch of Serialize write it out again. Rows,
 * export columns, controller lines and tag names are built by the base table from the formats and
 * tag forms passed here. Loading follows the stored schema, since older archives lack one or both
 * of the fields.
 */
#include "items/NxIntegerTable.h"

#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxItemCopyTable.h"
#include "platform/archive/NxArchive.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

// Serialize tells the older layouts apart by the stored schema, which is why the versionable flag
// stands beside the 4. Raise the number when the archived fields change.
NX_IMPLEMENT_SERIAL(NxIntegerTable, NxLumenTable, 4 | NxVersionableSchema)
NX_REGISTER_ITEM_COPY(10, NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger32Table, 0), NxIntegerTable);

namespace {

constexpr int kTypeTextId = 903; // "Integer 32 Table"
// Archives before schema 3 hold no initial value, before 4 no typed text.
constexpr uint32_t kSchemaWithValue = 3;
// Separate from the value's threshold because the fields came in at different schemas: a schema 3
// object holds a number but no text.
constexpr uint32_t kSchemaWithText = 4;

} // namespace

NxIntegerTable::NxIntegerTable(bool isGlobal, int scope, int initKind, int owningDocumentId)
    : NxLumenTable(isGlobal, scope, initKind, owningDocumentId) {
    m_strTypeText = NxStrings::Get(kTypeTextId);
    SetTypeMask(NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger32Table, 0));
    // Formats the member's initial 0, so a new table starts with the text "0" and not an empty
    // one.
    m_strInitializeValue = NxFormat("%d", m_nInitializeValue);
}

NxIntegerTable::NxIntegerTable(std::span<const uint8_t> record)
    : NxLumenTable(record), m_nInitializeValue(NxRecordBytes::GetInt32(record, kRecordValueOffset)),
      m_strInitializeValue(NxRecordBytes::GetText(record, kRecordTextOffset, kRecordTextFieldSize)) {
    m_strTypeText = NxStrings::Get(kTypeTextId);
}

NxIntegerTable::~NxIntegerTable() = default;

// Number, text, base part is the order in both branches. The dump calls stand beside the archive
// writes and do not affect what a load reads.
void NxIntegerTable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nInitializeValue << m_strInitializeValue;
        NxXmlDump::OpenObject("<NxIntegerTable>");
        NxXmlDump::WriteField(&m_nInitializeValue, "*m_parrnInitializeValues");
        NxXmlDump::WriteText(&m_strInitializeValue, "m_strInitializeValue");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenTable));
        NxLumenTable::Serialize(ar);
        NxXmlDump::CloseObject("</NxIntegerTable>");
        return;
    }

    const uint32_t schema = ar.GetObjectSchema();
    // Below schema 3 nothing is read and the number keeps what the object held, 0 in a new one. At
    // schema 3 a stored 25 is read and the text becomes "25"; at schema 4 both come from the
    // archive.
    if (schema >= kSchemaWithValue)
        ar >> m_nInitializeValue;
    if (schema >= kSchemaWithText) {
        std::string text;
        ar >> text;
        m_strInitializeValue = std::move(text);
    } else {
        m_strInitializeValue = NxFormat("%d", m_nInitializeValue);
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenTable));
    NxLumenTable::Serialize(ar);
}

void NxIntegerTable::ToRecord(std::span<uint8_t> record) const {
    NxLumenTable::ToRecord(record);
    NxRecordBytes::PutInt32(record, kRecordValueOffset, m_nInitializeValue);
    // The value has an 8-byte slot before the text at 248, but an int32 fills just 240 to 243.
    // Writing zero to 244 to 247 keeps old buffer contents out of the record.
    NxRecordBytes::PutUInt32(record, kRecordValueOffset + 4, 0);
    NxRecordBytes::PutText(record, kRecordTextOffset, kRecordTextFieldSize, m_strInitializeValue);
}

// Uses the number, not the text: a value typed as "0x10" is written as "16". Unlike the 64-bit
// table, it adds no dots after the number.
int NxIntegerTable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    return WriteNumericTableCode(file, pass, "ITABLE", NxFormat("%ld", m_nInitializeValue), "TABLE!");
}

std::unique_ptr<NxLumenItem> NxIntegerTable::Clone() const {
    return std::make_unique<NxIntegerTable>(*this);
}

void NxIntegerTable::FormatExportFields(NxLumenString& out) const {
    FormatNumericExportFields(out, m_strInitializeValue);
}

void NxIntegerTable::GetInitializeValueText(NxLumenString& out) const {
    if (m_bInitAllEntriesToSameValue == 1)
        out = m_strInitializeValue;
}

// The base part is compared first, then the cast rules out other kinds by giving null. Without the
// null test the value comparison would read through a null pointer.
bool NxIntegerTable::IsEqualTo(const NxLumenVariable& other) const {
    if (!NxLumenTable::IsEqualTo(other))
        return false;
    const auto* table = dynamic_cast<const NxIntegerTable*>(&other);
    return table && m_nInitializeValue == table->m_nInitializeValue &&
           m_strInitializeValue == table->m_strInitializeValue;
}

void NxIntegerTable::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    AppendNumericReportRow(report, withDescription, "%-50s %s    %7d %-5s    %3d", "INT");
}

// The text is taken as given and not parsed, so the caller must see that it denotes the value.
// With null, 25 is stored with the text "25".
void NxIntegerTable::SetInitializeValue(int32_t value, const char* text) {
    m_nInitializeValue = value;
    m_strInitializeValue = text ? NxLumenString(text) : NxLumenString(NxFormat("%d", value));
}

int NxIntegerTable::AddPublicTagName(NxTextFileWriter& file, int pass, int writable, int startIndex,
                                     int endIndex, int bitPosition) {
    // The three forms are passed in the order range, element, bit of an element; swapping them
    // would publish names of the wrong shape.
    return AddTablePublicTagName(file, pass, writable, startIndex, endIndex, bitPosition,
                                 NxPublicTagForm::Integer32TableRange, NxPublicTagForm::Integer32TableElement,
                                 NxPublicTagForm::Integer32TableElementBit);
}

int NxIntegerTable::AddPublicTagNames(NxTextFileWriter& file, int pass,
                                      const NxPublicAccessRepresentationList& list) {
    // The base walks the list and calls back with the indexes; the lambda adds file and pass. Its
    // reference captures are valid during this call and no longer.
    return AddRepresentationTagNames(list, /*withBitView=*/true,
                                     [&](int writable, int start, int end, int bit) {
                                         return AddPublicTagName(file, pass, writable, start, end, bit);
                                     });
}
