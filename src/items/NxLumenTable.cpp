/*
 * Holds what the table kinds share on top of a variable: the length, the debugger index and the
 * init-all flag, with their storage, generated code, report rows and public tag names. Lengths
 * that come from a record or an archive are checked against the limit before the table is used.
 * For controller code, FormatNumericTableLines builds the text of one pass and EmitControllerCode
 * checks the name and writes it. For tag names, AddRepresentationTagNames walks the
 * representations and turns each view into index arguments, in the form AddTablePublicTagName
 * takes.
 */
#include "items/NxLumenTable.h"

#include "core/NxRecordBytes.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

NX_IMPLEMENT_SERIAL(NxLumenTable, NxLumenVariable, 2 | NxVersionableSchema)

namespace {

constexpr int kLabelWidth = 16;

} // namespace

NxLumenTable::NxLumenTable(bool isGlobal, int scope, int initKind, int owningDocumentId)
    : NxLumenVariable(isGlobal, scope, initKind) {
    SetOwningDocumentId(owningDocumentId);
}

// The length is checked in the body because the message names the table, and the name is read by
// the base constructor. A throw here leaves no object behind.
NxLumenTable::NxLumenTable(std::span<const uint8_t> record)
    : NxLumenVariable(record),
      m_dwNumberOfElements(NxRecordBytes::GetUInt32(record, kRecordNumberOfElementsOffset)),
      m_dwDebuggerIndex(NxRecordBytes::GetUInt32(record, kRecordDebuggerIndexOffset)),
      m_bInitAllEntriesToSameValue(NxRecordBytes::GetInt32(record, kRecordInitAllOffset)) {
    if (const std::string why = DescribeBadNumberOfElements(); !why.empty())
        throw NxRecordException(why);
}

NxLumenTable::~NxLumenTable() = default;

void NxLumenTable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        // The table's own fields go into the archive ahead of the variable part, and loading reads
        // them in the same order. A change to one branch must be matched in the other.
        ar << m_dwNumberOfElements << m_dwDebuggerIndex << m_bInitAllEntriesToSameValue;
        NxXmlDump::OpenObject("<NxLumenTable>");
        NxXmlDump::WriteField(&m_dwNumberOfElements, "m_dwNumberOfElements");
        NxXmlDump::WriteField(&m_dwDebuggerIndex, "m_dwDebuggerIndex");
        NxXmlDump::WriteField(&m_bInitAllEntriesToSameValue, "m_bInitAllEntriesToSameValue");
        // The base part is written before the dump object is closed, so whatever it dumps lands
        // inside the table's element.
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
        NxLumenVariable::Serialize(ar);
        NxXmlDump::CloseObject("</NxLumenTable>");
        return;
    }

    // Every schema holds the three fields.
    ar.GetObjectSchema();
    ar >> m_dwNumberOfElements >> m_dwDebuggerIndex >> m_bInitAllEntriesToSameValue;
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
    NxLumenVariable::Serialize(ar);
    // Checked once the name is read, so the error names the table.
    if (const std::string why = DescribeBadNumberOfElements(); !why.empty())
        ar.Fail(NxArchiveException::badCount, why);
}

std::string NxLumenTable::DescribeBadNumberOfElements() const {
    // The limit itself is allowed: 1000000 elements give an empty answer, 1000001 give the
    // message.
    if (m_dwNumberOfElements <= kMaxNumberOfElements)
        return {};
    return NxFormat("The table \"%s\" has %u elements; a table holds at most %u.", m_strName.c_str(),
                    m_dwNumberOfElements, kMaxNumberOfElements);
}

void NxLumenTable::ToRecord(std::span<uint8_t> record) const {
    NxLumenVariable::ToRecord(record);
    NxRecordBytes::PutUInt32(record, kRecordNumberOfElementsOffset, m_dwNumberOfElements);
    NxRecordBytes::PutUInt32(record, kRecordDebuggerIndexOffset, m_dwDebuggerIndex);
    NxRecordBytes::PutInt32(record, kRecordInitAllOffset, m_bInitAllEntriesToSameValue);
}

int NxLumenTable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    // An id below -1 marks a subroutine passed parameter, which has no array entry of its own. The
    // answer is 1 because having nothing to write is no failure.
    if (m_Id < -1 || pass != NxControllerPass::ArrayEntries)
        return 1;
    return EmitControllerCode(file, NxFormat("}%s ,\n", m_strName.c_str()));
}

NxInspectionWindow* NxLumenTable::Inspect() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? app->GetUiHooks().Variables().OpenTableInspect(*this) : nullptr;
}

std::unique_ptr<NxLumenItem> NxLumenTable::Clone() const {
    return std::make_unique<NxLumenTable>(*this);
}

bool NxLumenTable::IsEqualTo(const NxLumenVariable& other) const {
    if (!NxLumenVariable::IsEqualTo(other))
        return false;
    // The cast gives null for a variable that is not a table, so the two count as different even
    // when their variable parts agree.
    const auto* table = dynamic_cast<const NxLumenTable*>(&other);
    return table && m_dwNumberOfElements == table->m_dwNumberOfElements;
}

void NxLumenTable::PrintDetails(NxLumenString& out, const NxLumenString& extraLines) const {
    const std::string count = m_dwNumberOfElements ? NxFormat("%d", m_dwNumberOfElements) : "Unknown";
    // The label is padded to 16 characters to line up with the labels of the base, which puts
    // these lines between TYPE and SCOPE.
    const NxLumenString lines(
        NxFormat("%-*s %s\n%s", kLabelWidth, "MAX LENGTH:", count.c_str(), extraLines.c_str()));
    NxLumenVariable::PrintDetails(out, lines);
}

void NxLumenTable::GetNumberOfElementsText(NxLumenString& out) const {
    out = NxFormat("%u", m_dwNumberOfElements);
}

std::string NxLumenTable::FormatNumericTableLines(int pass, const char* declaringWord,
                                                  const std::string& value, const char* storeWord) const {
    const char* name = m_strName.c_str();
    const bool persistent = m_nScope == NxVariableScope::GlobalPersistent;
    switch (pass) {
    case NxControllerPass::PersistentDeclarations:
    case NxControllerPass::Declarations:
        // Each table is declared in one of the two passes only. A persistent table in the ordinary
        // pass compares true with false and gives no text, and so does an ordinary table in the
        // persistent pass.
        if (persistent != (pass == NxControllerPass::PersistentDeclarations))
            return {};
        return NxFormat("%ld %d %s }%s\n", m_dwNumberOfElements, DeclarationFlagWord(pass), declaringWord,
                        name);
    case NxControllerPass::ArrayEntries:
        return NxFormat("}%s ,\n", name);
    case NxControllerPass::SubroutineDeclarations:
        return NxFormat("%ld %d %s }%s\n", m_dwNumberOfElements, static_cast<int>(m_bySecurity),
                        declaringWord, name);
    case NxControllerPass::InitializeOnRun:
    case NxControllerPass::InitializeOnDownload:
        break;
    default:
        return {};
    }

    const int wantedKind =
        pass == NxControllerPass::InitializeOnRun ? NxInitKind::OnRun : NxInitKind::OnDownload;
    // Persistent tables get no initial values in either pass. Other tables answer only the pass
    // that matches their init kind, so a table set to OnRun is left out of the download pass.
    if (persistent || m_nInitKind != wantedKind)
        return {};
    if (m_bInitAllEntriesToSameValue) {
        // One InitTable line covers the whole table: value 5 and name T give "5 0 -1 }T
        // InitTable". The download pass wraps the same words in a temporary definition, runs it
        // and forgets it again.
        if (pass == NxControllerPass::InitializeOnRun)
            return NxFormat("%s 0 -1 }%s InitTable\n", value.c_str(), name);
        return NxFormat(": _TABLEINIT %s 0 -1 }%s InitTable ;\n_TABLEINIT\nFORGET _TABLEINIT\n",
                        value.c_str(), name);
    }
    // Only one initial value is stored; it serves every element.
    std::string lines;
    // A table of length 3 named T with value 5 and store word "TABLE!" gives "5 0 }T TABLE!", "5 1
    // }T TABLE!" and "5 2 }T TABLE!". The text grows with the length, and a length of 0 gives no
    // lines.
    for (uint32_t i = 0; i < m_dwNumberOfElements; ++i)
        NxAppendFormat(lines, "%s %ld }%s %s\n", value.c_str(), i, name, storeWord);
    return lines;
}

int NxLumenTable::WriteNumericTableCode(NxTextFileWriter& file, int pass, const char* declaringWord,
                                        const std::string& value, const char* storeWord) const {
    if (!file.IsOpen())
        return 0;
    if (m_Id < -1)
        return 1;
    // A pass the table does not answer gives empty text, which EmitControllerCode accepts with 1
    // without checking the name.
    return EmitControllerCode(file, FormatNumericTableLines(pass, declaringWord, value, storeWord));
}

void NxLumenTable::AppendNumericReportRow(NxRichTextDocument& report, int withDescription,
                                          const char* rowFormat, const char* typeWord) const {
    // The caller's rowFormat must take exactly these arguments in this order, since nothing here
    // checks it against them.
    AppendReportRow(report,
                    NxLumenString(NxFormat(rowFormat, m_strName.c_str(), typeWord, m_dwNumberOfElements,
                                           GetInitKindAbbreviation().c_str(), GetReferenceCount())),
                    withDescription);
}

void NxLumenTable::FormatNumericExportFields(NxLumenString& out, const NxLumenString& valueText) const {
    NxLumenString keyword;
    GetInitKindKeyword(keyword);
    // An init kind without a keyword leaves the first column empty but keeps its comma, so the
    // columns stay in place. With ON_RUN, value 5 and length 10 the text starts "ON_RUN, 5, 10".
    out = NxFormat("%s, %s, %d%s", keyword.c_str(), valueText.c_str(), m_dwNumberOfElements,
                   FormatPublicAccessExportFields().c_str());
}

int NxLumenTable::AddTablePublicTagName(const NxTextFileWriter& file, int pass, int writable, int startIndex,
                                        int endIndex, int bitPosition, NxPublicTagForm rangeForm,
                                        NxPublicTagForm elementForm, NxPublicTagForm bitForm) const {
    if (!file.IsOpen())
        return 0;
    if (m_Id < -1 || pass != NxControllerPass::PublicTags)
        return 1;
    // The name goes into the public tag list as the variables' names do: checked first.
    if (!CheckNameForControllerCode())
        return 0;
    const bool rw = writable == 1;
    // The bit position is tested first, so it wins over an end index. Start 2 with bit 7 takes the
    // bit form, start 2 with end 5 and bit -1 the range form, and start 2 with both at -1 the
    // element form.
    if (bitPosition != -1)
        NxAddPublicTagName(NxFormatPublicTagName(bitForm, m_strName, rw, startIndex, 0, bitPosition));
    else if (endIndex != -1)
        NxAddPublicTagName(NxFormatPublicTagName(rangeForm, m_strName, rw, startIndex, endIndex));
    else
        NxAddPublicTagName(NxFormatPublicTagName(elementForm, m_strName, rw, startIndex));
    return 1;
}

int NxLumenTable::AddRepresentationTagNames(const NxPublicAccessRepresentationList& list, bool withBitView,
                                            const std::function<int(int, int, int, int)>& addName) const {
    return list.VisitOwnedBy(m_Id, m_TypeMask, [&](const NxPublicAccessRepresentation& entry) {
        const int writable = entry.m_bWriteCapability;
        const int start = static_cast<int>(entry.m_dwStartIndex);
        switch (entry.m_dwRepresentAsSetting) {
        case NxPublicAccessRepresentation::viewAllElements:
            // Indexes count from 0, so a table of 10 elements is passed as 0 to 9.
            return addName(writable, 0, static_cast<int>(m_dwNumberOfElements) - 1, -1);
        case NxPublicAccessRepresentation::viewRange:
            return addName(writable, start, static_cast<int>(entry.m_dwEndIndex), -1);
        case NxPublicAccessRepresentation::viewElement:
            return addName(writable, start, -1, -1);
        case NxPublicAccessRepresentation::viewElementBit:
            // Answering 1 for a view the kind does not offer skips that entry and lets the walk go
            // on, where 0 would end it.
            return withBitView ? addName(writable, start, -1, static_cast<int>(entry.m_dwBitPosition)) : 1;
        default:
            return 1;
        }
    });
}
