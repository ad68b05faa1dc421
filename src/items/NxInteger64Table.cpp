/*
 * Keeps the one initial value of a 64-bit table as a number and as the text it was typed as, and
 * carries the pair through the archive, the tag-database record, the export, the report and the
 * controller code. The number feeds the controller code, while the export and the displayed value
 * use the text. The base table does the shared work: the methods here pass it the words, formats
 * and tag forms of this kind. Archive and record each have a fixed layout, so the reading and
 * writing sides must change together.
 */
#include "items/NxInteger64Table.h"

#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxItemCopyTable.h"
#include "items/NxInt64Halves.h"
#include "platform/archive/NxArchive.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

// The versionable flag belongs with the schema test in Serialize, which still accepts objects
// stored under schema 1.
NX_IMPLEMENT_SERIAL(NxInteger64Table, NxLumenTable, 2 | NxVersionableSchema)
NX_REGISTER_ITEM_COPY(11, NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger64Table, 0), NxInteger64Table);

namespace {

constexpr int kTypeTextId = 915; // "Integer 64 Table"
// Archives of schema 1 hold neither the value nor the typed text.
constexpr uint32_t kSchemaWithValue = 2;

} // namespace

NxInteger64Table::NxInteger64Table(bool isGlobal, int scope, int initKind, int owningDocumentId)
    : NxLumenTable(isGlobal, scope, initKind, owningDocumentId) {
    m_strTypeText = NxStrings::Get(kTypeTextId);
    SetTypeMask(NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger64Table, 0));
    // The member initializer has already set the value to 0 when the body runs, so the text starts
    // as "0".
    m_strInitializeValue = NxFormat("%I64d", m_llInitializeValue);
}

// Takes number and text from the record as they stand; the text is not rebuilt from the number, so
// a typed spelling survives a reload.
NxInteger64Table::NxInteger64Table(std::span<const uint8_t> record)
    : NxLumenTable(record), m_llInitializeValue(NxRecordBytes::GetInt64(record, kRecordValueOffset)),
      m_strInitializeValue(NxRecordBytes::GetText(record, kRecordTextOffset, kRecordTextFieldSize)) {
    m_strTypeText = NxStrings::Get(kTypeTextId);
}

NxInteger64Table::~NxInteger64Table() = default;

// The value and text come before the base part in both branches. Moving one of them in a single
// branch would make a load read the wrong bytes.
void NxInteger64Table::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxInteger64Table>");
        NxInt64Halves::Store(ar, m_llInitializeValue);
        ar << m_strInitializeValue;
        NxXmlDump::WriteText(&m_strInitializeValue, "m_strInitializeValue");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenTable));
        NxLumenTable::Serialize(ar);
        NxXmlDump::CloseObject("</NxInteger64Table>");
        return;
    }

    const uint32_t schema = ar.GetObjectSchema();
    if (schema >= kSchemaWithValue) {
        m_llInitializeValue = NxInt64Halves::Load(ar);
        std::string text;
        ar >> text;
        m_strInitializeValue = std::move(text);
    } else {
        // Schema 1 objects have no bytes for these fields, so nothing may be read here. The value
        // is reset explicitly and the text follows as "0", whatever the object held before.
        m_llInitializeValue = 0;
        m_strInitializeValue = NxFormat("%I64d", m_llInitializeValue);
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenTable));
    NxLumenTable::Serialize(ar);
}

// The base fills its part first, then the fields of this class go in behind it: 8 bytes of value
// from 240 to 247, and 30 bytes of text from 248 to 277, which ends the 278-byte record.
void NxInteger64Table::ToRecord(std::span<uint8_t> record) const {
    NxLumenTable::ToRecord(record);
    NxRecordBytes::PutInt64(record, kRecordValueOffset, m_llInitializeValue);
    NxRecordBytes::PutText(record, kRecordTextOffset, kRecordTextFieldSize, m_strInitializeValue);
}

// Formats the number rather than the typed text, so 16 typed as "0x10" reaches the controller as
// "16..".
int NxInteger64Table::WriteControllerCode(NxTextFileWriter& file, int pass) {
    return WriteNumericTableCode(file, pass, "2ITABLE", NxFormat("%I64d..", m_llInitializeValue), "2TABLE!");
}

std::unique_ptr<NxLumenItem> NxInteger64Table::Clone() const {
    return std::make_unique<NxInteger64Table>(*this);
}

void NxInteger64Table::FormatExportFields(NxLumenString& out) const {
    FormatNumericExportFields(out, m_strInitializeValue);
}

// Leaves out unchanged when the entries do not share one initial value, so a caller should preset
// it.
void NxInteger64Table::GetInitializeValueText(NxLumenString& out) const {
    if (m_bInitAllEntriesToSameValue == 1)
        out = m_strInitializeValue;
}

// The cast gives null for another kind of item, which then counts as unequal. The text takes part
// as well: two tables holding 16 differ if one was typed "16" and the other "0x10".
bool NxInteger64Table::IsEqualTo(const NxLumenVariable& other) const {
    if (!NxLumenTable::IsEqualTo(other))
        return false;
    const auto* table = dynamic_cast<const NxInteger64Table*>(&other);
    return table && m_llInitializeValue == table->m_llInitializeValue &&
           m_strInitializeValue == table->m_strInitializeValue;
}

void NxInteger64Table::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    AppendNumericReportRow(report, withDescription, "%-50s %s %7d %-5s    %3d", "INT 64");
}

// Nothing checks that text and value agree; the caller must pass a text that denotes the value, or
// null to have it derived.
void NxInteger64Table::SetInitializeValue(int64_t value, const char* text) {
    m_llInitializeValue = value;
    m_strInitializeValue = text ? NxLumenString(text) : NxLumenString(NxFormat("%I64d", value));
}

int NxInteger64Table::AddPublicTagName(NxTextFileWriter& file, int pass, int writable, int startIndex,
                                       int endIndex, int bitPosition) {
    return AddTablePublicTagName(file, pass, writable, startIndex, endIndex, bitPosition,
                                 NxPublicTagForm::Integer64TableRange, NxPublicTagForm::Integer64TableElement,
                                 NxPublicTagForm::Integer64TableElementBit);
}

// The lambda adds the file and pass to the indexes the base supplies. It captures by reference, so
// it must not be kept beyond this call.
int NxInteger64Table::AddPublicTagNames(NxTextFileWriter& file, int pass,
                                        const NxPublicAccessRepresentationList& list) {
    return AddRepresentationTagNames(list, /*withBitView=*/true,
                                     [&](int writable, int start, int end, int bit) {
                                         return AddPublicTagName(file, pass, writable, start, end, bit);
                                     });
}
