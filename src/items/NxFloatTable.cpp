/*
 * Stores, compares and writes out a float table whose entries can share one initial value. The
 * value is the only data held here; the base table class carries the rest, so saving, record
 * writing and comparing each combine a base call with a step for the value. Code generation
 * formats the value once, refuses a non-finite one where it would be written, and leaves the lines
 * themselves to the base.
 */
#include "items/NxFloatTable.h"

#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxItemCopyTable.h"
#include "items/NxControllerText.h"
#include "platform/archive/NxArchive.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

NX_IMPLEMENT_SERIAL(NxFloatTable, NxLumenTable, 3 | NxVersionableSchema)
NX_REGISTER_ITEM_COPY(12, NxTypeMask(0, 0, 0, NxTypeMaskWords::kFloatTable, 0), NxFloatTable);

namespace {

constexpr int kTypeTextId = 904; // "Float Table"
// Archives before schema 3 hold no initial value.
constexpr uint32_t kSchemaWithValue = 3;

} // namespace

NxFloatTable::NxFloatTable(bool isGlobal, int scope, int initKind, int owningDocumentId)
    : NxLumenTable(isGlobal, scope, initKind, owningDocumentId) {
    m_strTypeText = NxStrings::Get(kTypeTextId);
    SetTypeMask(NxTypeMask(0, 0, 0, NxTypeMaskWords::kFloatTable, 0));
}

NxFloatTable::NxFloatTable(std::span<const uint8_t> record)
    : NxLumenTable(record), m_fInitializeValue(NxRecordBytes::GetFloat(record, kRecordValueOffset)) {
    m_strTypeText = NxStrings::Get(kTypeTextId);
}

NxFloatTable::~NxFloatTable() = default;

void NxFloatTable::Serialize(NxArchive& ar) {
    // The float table writes no element of its own into the dump.
    if (ar.IsStoring()) {
        // The value goes ahead of the base part, and loading reads in the same order; swapping the
        // two on one side would misread existing archives.
        ar << m_fInitializeValue;
    } else if (ar.GetObjectSchema() >= kSchemaWithValue) {
        // An archive of schema 1 or 2 skips this read, so the object keeps the value it had, 0.0
        // when freshly built.
        ar >> m_fInitializeValue;
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenTable));
    NxLumenTable::Serialize(ar);
}

void NxFloatTable::ToRecord(std::span<uint8_t> record) const {
    // The base part goes first, so the value stands at its offset whatever the base wrote there.
    // The span must reach at least 248 bytes: four for the value at 240 and four for the zero word
    // after it.
    NxLumenTable::ToRecord(record);
    NxRecordBytes::PutFloat(record, kRecordValueOffset, m_fInitializeValue);
    NxRecordBytes::PutUInt32(record, kRecordValueOffset + 4, 0);
}

int NxFloatTable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    // The # flag keeps the decimal point and trailing zeros, so 1 becomes "1.0000000" and still
    // reads as a float rather than an integer.
    const std::string value = NxFormat("%#2.8g", static_cast<double>(m_fInitializeValue));
    // A value the controller cannot read stops the compile where it would be written.
    if (file.IsOpen() && m_Id >= -1 && !NxControllerText::IsWritableNumber(m_fInitializeValue) &&
        (pass == NxControllerPass::InitializeOnRun || pass == NxControllerPass::InitializeOnDownload) &&
        !FormatNumericTableLines(pass, "FTABLE", value, "TABLE!").empty()) {
        // Reached only when the file is open, the pass is one of the two initializing ones and the
        // base would produce lines for it. A table with an infinite value that writes no lines in
        // this pass therefore still compiles.
        NxControllerText::ReportUnwritableNumber(
            NxLumenString(NxFormat("The initial value of float table \"%s\"", m_strName.c_str())));
        return 0;
    }
    return WriteNumericTableCode(file, pass, "FTABLE", value, "TABLE!");
}

std::unique_ptr<NxLumenItem> NxFloatTable::Clone() const {
    return std::make_unique<NxFloatTable>(*this);
}

NxLumenString NxFloatTable::FormatExportValue() const {
    return NxLumenString(NxFormat("%-1.7g", static_cast<double>(m_fInitializeValue)));
}

void NxFloatTable::FormatExportFields(NxLumenString& out) const {
    FormatNumericExportFields(out, FormatExportValue());
}

void NxFloatTable::GetInitializeValueText(NxLumenString& out) const {
    // When the entries do not share one value, the caller's string is left as it was, not cleared.
    if (m_bInitAllEntriesToSameValue == 1)
        out = FormatExportValue();
}

bool NxFloatTable::IsEqualTo(const NxLumenVariable& other) const {
    if (!NxLumenTable::IsEqualTo(other))
        return false;
    const auto* table = dynamic_cast<const NxFloatTable*>(&other);
    // The floats are compared exactly: 0.0 equals -0.0, while a NaN makes a table differ even from
    // its own copy.
    return table && m_fInitializeValue == table->m_fInitializeValue;
}

void NxFloatTable::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    AppendNumericReportRow(report, withDescription, "%-50s %s  %7d %-5s    %3d", "FLOAT");
}

int NxFloatTable::AddPublicTagName(NxTextFileWriter& file, int pass, int writable, int startIndex,
                                   int endIndex) {
    return AddTablePublicTagName(file, pass, writable, startIndex, endIndex, -1,
                                 NxPublicTagForm::FloatTableRange, NxPublicTagForm::FloatTableElement,
                                 NxPublicTagForm::FloatTableElement);
}

int NxFloatTable::AddPublicTagNames(NxTextFileWriter& file, int pass,
                                    const NxPublicAccessRepresentationList& list) {
    // The base walks the list and this callback writes each tag; the fourth value it receives is
    // dropped, because a float table's tag takes only a range of elements.
    return AddRepresentationTagNames(list, false, [&](int writable, int start, int end, int) {
        return AddPublicTagName(file, pass, writable, start, end);
    });
}
