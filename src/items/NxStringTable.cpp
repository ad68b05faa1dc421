/*
 * Keeps one width and one initial value for a whole table of strings and turns that pair into
 * archive data, a database record, controller code, export text and report lines. The value is a
 * counted byte string held by a pointer that is never null. The constructors, the setter and the
 * archive reader fill it, and the output methods read it as text through GetInitializeValueString.
 * SetInitializeValue checks text on the way in, but record and archive loading do not, so
 * WriteControllerCode tests it again before writing. The width limits what SetInitializeValue
 * stores, so it has to be set first.
 */
#include "items/NxStringTable.h"

#include "core/NxListArchive.h"
#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxItemCopyTable.h"
#include "items/NxControllerText.h"
#include "platform/archive/NxArchive.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

#include <algorithm>

// Serialize reads this schema number back when loading. A change to the stored layout needs a
// higher number and a branch for the older ones.
NX_IMPLEMENT_SERIAL(NxStringTable, NxLumenTable, 3 | NxVersionableSchema)
NX_REGISTER_ITEM_COPY(13, NxTypeMask(0, 0, 0, NxTypeMaskWords::kStringTable, 0), NxStringTable);

namespace {

constexpr int kTypeTextId = 905; // "String Table"
// Archives before schema 3 hold no initial value.
constexpr uint32_t kSchemaWithValue = 3;
constexpr int kLabelWidth = 16;
// One byte of the field is kept for the closing zero: 1025 - 1 = 1024.
constexpr size_t kMaxRecordTextLength = NxStringTable::kRecordTextFieldSize - 1;

// A new table's initial value: one zero byte, which reads as empty text.
std::unique_ptr<NxVintraString> NewTableValue() {
    const char zero = 0;
    return std::make_unique<NxVintraString>(&zero, 1);
}

} // namespace

// The width starts at 0, and SetInitializeValue keeps no bytes at that width, so
// SetMaxStringLength has to be called before a value can be stored.
NxStringTable::NxStringTable(bool isGlobal, int scope, int initKind, int owningDocumentId)
    : NxLumenTable(isGlobal, scope, initKind, owningDocumentId), m_pInitializeValue(NewTableValue()) {
    m_strTypeText = NxStrings::Get(kTypeTextId);
    SetTypeMask(NxTypeMask(0, 0, 0, NxTypeMaskWords::kStringTable, 0));
}

NxStringTable::NxStringTable(std::span<const uint8_t> record)
    : NxLumenTable(record), m_wMaxStringLength(NxRecordBytes::GetUInt16(record, kRecordWidthOffset)) {
    m_strTypeText = NxStrings::Get(kTypeTextId);
    // The text is limited to 1024 bytes, so its length fits the uint16_t cast below. It is neither
    // checked for unsafe characters nor cut to the width here.
    const NxLumenString text = NxRecordBytes::GetText(record, kRecordTextOffset, kMaxRecordTextLength);
    m_pInitializeValue = std::make_unique<NxVintraString>(text.data(), static_cast<uint16_t>(text.size()));
}

// The value is cloned, so each table owns its own and a later change to one leaves the other
// alone.
NxStringTable::NxStringTable(const NxStringTable& other)
    : NxLumenTable(other), m_wMaxStringLength(other.m_wMaxStringLength),
      m_pInitializeValue(other.m_pInitializeValue->Clone()) {}

NxStringTable& NxStringTable::operator=(const NxStringTable& other) {
    if (this == &other)
        return *this;
    // The base part goes first, then the value is assigned into the existing object. A reference
    // taken earlier from GetInitializeValue therefore stays valid and sees the new bytes.
    NxLumenTable::operator=(other);
    *m_pInitializeValue = *other.m_pInitializeValue;
    m_wMaxStringLength = other.m_wMaxStringLength;
    return *this;
}

NxStringTable::~NxStringTable() = default;

// Both directions use the same order: width, value object, base class schema, base data. A step
// moved on one side alone would make the loader read the wrong bytes.
void NxStringTable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_wMaxStringLength;
        NxXmlDump::OpenObject("<NxStringTable>");
        NxXmlDump::WriteField(&m_wMaxStringLength, "m_wMaxStringLength");
        // The value dumps its own escaped text inside this element.
        NxXmlDump::OpenElement("m_parrmstrInitializeValues");
        // The value is written as an object of its own, which is what ReadOwnedObject expects on
        // loading.
        ar.WriteObject(m_pInitializeValue.get());
        NxXmlDump::CloseElement("m_parrmstrInitializeValues");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenTable));
        NxLumenTable::Serialize(ar);
        NxXmlDump::CloseObject("</NxStringTable>");
        return;
    }

    // The schema is fetched before anything nested is read, and decides whether a value follows
    // the width. With schema 2 the branch is skipped and the table keeps the value its constructor
    // made, so the pointer is still not null.
    const uint32_t schema = ar.GetObjectSchema();
    ar >> m_wMaxStringLength;
    if (schema >= kSchemaWithValue) {
        // The table owns its value: a null or an object read before is a damaged archive.
        std::unique_ptr<NxObject> value =
            NxListArchive::ReadOwnedObject(ar, NX_RUNTIME_CLASS(NxVintraString));
        m_pInitializeValue.reset(static_cast<NxVintraString*>(value.release()));
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenTable));
    NxLumenTable::Serialize(ar);
}

// The base fills its part first, then the width goes to bytes 240 and 241 and the text field runs
// from 242 up to 242 + 1025 = 1267, the end of the record.
void NxStringTable::ToRecord(std::span<uint8_t> record) const {
    NxLumenTable::ToRecord(record);
    NxRecordBytes::PutUInt16(record, kRecordWidthOffset, m_wMaxStringLength);
    NxRecordBytes::PutText(record, kRecordTextOffset, kRecordTextFieldSize, GetInitializeValueString());
}

// Builds all lines of one pass in memory and hands them over at the end, so a refused value leaves
// nothing of this table in the file. The result is 0 for a closed file or a refused value, and 1
// for an id below -1, which has nothing to write here.
int NxStringTable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    if (m_Id < -1)
        return 1;
    const char* name = m_strName.c_str();
    const bool persistent = m_nScope == NxVariableScope::GlobalPersistent;
    std::string lines;
    switch (pass) {
    case NxControllerPass::PersistentDeclarations:
    case NxControllerPass::Declarations:
        // Comparing the two flags gives each table exactly one of the two declaration passes. A
        // persistent table in the Declarations pass compares true with false and writes nothing.
        if (persistent == (pass == NxControllerPass::PersistentDeclarations))
            lines = NxFormat("%u %u %d $TABLE {%s \n", m_dwNumberOfElements, m_wMaxStringLength,
                             DeclarationFlagWord(pass), name);
        break;
    case NxControllerPass::ArrayEntries:
        lines = NxFormat("{%s ,\n", name);
        break;
    case NxControllerPass::SubroutineDeclarations:
        // This form ignores the scope and puts the security value where the other declarations
        // have the flag word.
        lines = NxFormat("%u %u %d $TABLE {%s\n", m_dwNumberOfElements, m_wMaxStringLength,
                         static_cast<int>(m_bySecurity), name);
        break;
    case NxControllerPass::InitializeOnRun:
    case NxControllerPass::InitializeOnDownload: {
        const int wantedKind =
            pass == NxControllerPass::InitializeOnRun ? NxInitKind::OnRun : NxInitKind::OnDownload;
        // Persistent tables get no initialising code, and the others get it just in the pass that
        // matches their kind.
        if (persistent || m_nInitKind != wantedKind)
            break;
        const NxLumenString text = GetInitializeValueString();
        // Only the per-element form of download initialisation puts the text on a line of its
        // own; every other form quotes it.
        const bool rawLines = !m_bInitAllEntriesToSameValue && pass == NxControllerPass::InitializeOnDownload;
        // A quoted text must not hold a double quote, since that would end the literal early. A
        // text on its own line may hold one.
        if (!(rawLines ? NxControllerText::IsLineText(text) : NxControllerText::IsQuotableText(text))) {
            NxControllerText::ReportUnsafeText(
                NxLumenString(NxFormat("The initial value of string table \"%s\"", name)));
            return 0;
        }
        if (m_bInitAllEntriesToSameValue) {
            // One command covers the whole table. The download form wraps it in a temporary word,
            // runs that word and forgets it, so the same name can be defined again for the next
            // table.
            if (pass == NxControllerPass::InitializeOnRun)
                lines = NxFormat(" \" %s\"\n0 -1 {%s Init$Table\n", text.c_str(), name);
            else
                lines =
                    NxFormat(": _TABLEINIT\n\" %s\"\n 0 -1 {%s Init$Table ;\n_TABLEINIT\nFORGET _TABLEINIT\n",
                             text.c_str(), name);
            break;
        }
        // Only one initial value is stored; it serves every element.
        for (uint32_t i = 0; i < m_dwNumberOfElements; ++i) {
            // Two elements of table T with the text ab give a quoted "ab" moved to index 0 and
            // again to index 1 on run. On download each index line is followed by a bare line ab.
            // A count of 0 gives no lines.
            if (pass == NxControllerPass::InitializeOnRun)
                NxAppendFormat(lines, "\" %s\"\n %u {%s $TABLE@ $MOVE\n", text.c_str(), i, name);
            else
                NxAppendFormat(lines, " %u {%s $TABLE@ $INN\n%s\n", i, name, text.c_str());
        }
        break;
    }
    default:
        break;
    }
    return EmitControllerCode(file, lines);
}

std::unique_ptr<NxLumenItem> NxStringTable::Clone() const {
    return std::make_unique<NxStringTable>(*this);
}

void NxStringTable::FormatExportFields(NxLumenString& out) const {
    NxLumenString keyword;
    GetInitKindKeyword(keyword);
    // The public-access text follows the count directly, so any separator has to come from that
    // text.
    out = NxFormat("%s, \"%s\", %d, %d%s", keyword.c_str(), GetInitializeValueString().c_str(),
                   static_cast<int>(m_wMaxStringLength), m_dwNumberOfElements,
                   FormatPublicAccessExportFields().c_str());
}

void NxStringTable::GetInitializeValueText(NxLumenString& out) const {
    // When elements are initialised one by one, out is left as the caller passed it.
    if (m_bInitAllEntriesToSameValue == 1)
        out = GetInitializeValueString();
}

bool NxStringTable::IsEqualTo(const NxLumenVariable& other) const {
    if (!NxLumenTable::IsEqualTo(other))
        return false;
    // The cast gives null for another class, which counts as unequal.
    const auto* table = dynamic_cast<const NxStringTable*>(&other);
    return table && m_wMaxStringLength == table->m_wMaxStringLength;
}

void NxStringTable::PrintDetails(NxLumenString& out, const NxLumenString& extraLines) const {
    const std::string width =
        m_wMaxStringLength ? NxFormat("%d", static_cast<int>(m_wMaxStringLength)) : "Unknown";
    // The label is padded to 16 characters and followed by two spaces, so the width starts in
    // column 19. The caller's extra lines come after it.
    const NxLumenString lines(
        NxFormat("%-*s  %s\n%s", kLabelWidth, "MAX WIDTH:", width.c_str(), extraLines.c_str()));
    NxLumenTable::PrintDetails(out, lines);
}

void NxStringTable::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    AppendReportRow(report,
                    NxLumenString(NxFormat("%-50s  %4d %7d  %-5s    %3d", m_strName.c_str(),
                                           static_cast<int>(m_wMaxStringLength), m_dwNumberOfElements,
                                           GetInitKindAbbreviation().c_str(), GetReferenceCount())),
                    withDescription);
}

int NxStringTable::AddPublicTagName(NxTextFileWriter& file, int pass, int writable, int startIndex,
                                    int endIndex) {
    // The element form is passed twice because a string table has no third way to spell its tag
    // names.
    return AddTablePublicTagName(file, pass, writable, startIndex, endIndex, -1,
                                 NxPublicTagForm::StringTableRange, NxPublicTagForm::StringTableElement,
                                 NxPublicTagForm::StringTableElement);
}

void NxStringTable::GetMaxStringLengthText(NxLumenString& out) const {
    out = NxFormat("%u", static_cast<unsigned>(m_wMaxStringLength));
}

NxLumenString NxStringTable::GetInitializeValueString() const {
    NxLumenString text;
    // Reading stops at the first zero byte: the bytes a, b, 0, c give "ab", and the c reaches
    // neither the record nor the controller code.
    m_pInitializeValue->ToString(text);
    return text;
}

bool NxStringTable::IsValidInitializeText(const NxLumenString& text) {
    // The stricter quoted rule applies whatever the initialisation kind, so a double quote is
    // refused even for a table that would write its text on a bare line.
    return NxControllerText::IsQuotableText(text);
}

bool NxStringTable::SetInitializeValue(const NxVintraString& value) {
    // Cutting comes before checking. With width 4, "abcdef" is tested and stored as "abcd", and a
    // double quote in sixth place would not cause a refusal.
    const uint16_t length = std::min(m_wMaxStringLength, value.GetLength());
    const NxVintraString copied(value.GetData(), length);
    NxLumenString text;
    copied.ToString(text);
    if (!IsValidInitializeText(text))
        return false;
    m_pInitializeValue->SetData(copied.GetData(), copied.GetLength());
    return true;
}

void NxStringTable::ClearInitializeValue() {
    // This replaces the value object, so a reference from GetInitializeValue must not be kept
    // across the call.
    m_pInitializeValue = NewTableValue();
}

int NxStringTable::AddPublicTagNames(NxTextFileWriter& file, int pass,
                                     const NxPublicAccessRepresentationList& list) {
    // The callback's fourth argument is dropped because bit views are switched off.
    // AddPublicTagName is virtual, so a derived table can change how each name is written.
    return AddRepresentationTagNames(list, /*withBitView=*/false, [&](int writable, int start, int end, int) {
        return AddPublicTagName(file, pass, writable, start, end);
    });
}
