/*
 * Implements a table item whose elements are pointers, from construction through storage to the
 * controller text that declares and clears it. One target triple and a mask of pointed-to kinds
 * travel beside the table part through the archive and the fixed-offset record, and each format is
 * read back in the layout it was written. Code generation builds the text for one pass and hands
 * it to EmitControllerCode; it never consults the stored target. That target serves the display
 * side, where finding and naming it is left to NxPointerVariable so that tables and single
 * pointers follow the same rules.
 */
#include "items/NxPointerTable.h"

#include "core/MessageService.h"
#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxItemCopyTable.h"
#include "items/NxPointerVariable.h"
#include "platform/archive/NxArchive.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

NX_IMPLEMENT_SERIAL(NxPointerTable, NxLumenTable, 1 | NxVersionableSchema)
NX_REGISTER_ITEM_COPY(14, NxTypeMask(0, 0, 0, NxTypeMaskWords::kPointerTable, 0), NxPointerTable);

namespace {

constexpr int kTypeTextId = 912; // "Pointer Table"

} // namespace

NxPointerTable::NxPointerTable(int initializerId, int initializerScope, int initializerDocumentId,
                               const NxTypeMask& targetKinds, bool isGlobal, int scope, int initKind,
                               int owningDocumentId)
    : NxLumenTable(isGlobal, scope, initKind, -1), m_idInitializer(initializerId),
      m_InitializerScope(initializerScope), m_idInitializerDoc(initializerDocumentId),
      m_TargetTypeMask(targetKinds) {
    m_strTypeText = NxStrings::Get(kTypeTextId);
    SetTypeMask(NxTypeMask(0, 0, 0, NxTypeMaskWords::kPointerTable, 0));
    SetOwningDocumentId(owningDocumentId);
}

NxPointerTable::NxPointerTable(std::span<const uint8_t> record)
    : NxLumenTable(record), m_idInitializer(NxRecordBytes::GetInt32(record, kRecordInitializerIdOffset)),
      m_InitializerScope(NxRecordBytes::GetInt32(record, kRecordInitializerScopeOffset)),
      m_idInitializerDoc(NxRecordBytes::GetInt32(record, kRecordInitializerDocOffset)) {
    m_strTypeText = NxStrings::Get(kTypeTextId);
    uint32_t words[NxTypeMask::kWordCount];
    // The five words follow one another from byte 252, so the last one (i = 4) is read at 252 + 16
    // = 268 and ends the 272-byte record.
    for (int i = 0; i < NxTypeMask::kWordCount; ++i)
        words[i] = NxRecordBytes::GetUInt32(record, kRecordTargetMaskOffset + 4 * i);
    m_TargetTypeMask = NxTypeMask(words[0], words[1], words[2], words[3], words[4]);
}

NxPointerTable::~NxPointerTable() = default;

// The triple comes first, then the mask, then the table part, each of the last two preceded by its
// class entry. Loading must mirror this order exactly, because the values carry no names in the
// archive and a swap would shift everything after it.
void NxPointerTable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_idInitializer << m_InitializerScope << m_idInitializerDoc;
        NxXmlDump::OpenObject("<NxPointerTable>");
        NxXmlDump::WriteField(&m_idInitializer, "*m_parridInitializers");
        NxXmlDump::WriteField(&m_InitializerScope, "*m_parrInitializerScopes");
        NxXmlDump::WriteField(&m_idInitializerDoc, "*m_parridInitializerDocs");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
        m_TargetTypeMask.Serialize(ar);
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenTable));
        NxLumenTable::Serialize(ar);
        NxXmlDump::CloseObject("</NxPointerTable>");
        return;
    }

    // Every schema holds the same fields.
    ar.GetObjectSchema();
    ar >> m_idInitializer >> m_InitializerScope >> m_idInitializerDoc;
    ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
    m_TargetTypeMask.Serialize(ar);
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenTable));
    NxLumenTable::Serialize(ar);
}

void NxPointerTable::ToRecord(std::span<uint8_t> record) const {
    NxLumenTable::ToRecord(record);
    NxRecordBytes::PutInt32(record, kRecordInitializerIdOffset, m_idInitializer);
    NxRecordBytes::PutInt32(record, kRecordInitializerScopeOffset, m_InitializerScope);
    NxRecordBytes::PutInt32(record, kRecordInitializerDocOffset, m_idInitializerDoc);
    for (int i = 0; i < NxTypeMask::kWordCount; ++i)
        NxRecordBytes::PutUInt32(record, kRecordTargetMaskOffset + 4 * i, m_TargetTypeMask.GetWord(i));
}

int NxPointerTable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    // A negative id below -1 marks a subroutine's passed parameter, which gets no text in any
    // pass. Returning 1 reports success, so the caller does not take it for a failed write.
    if (m_Id < -1)
        return 1;
    const char* name = m_strName.c_str();
    const bool persistent = m_nScope == NxVariableScope::GlobalPersistent;
    // The loop runs from count - 1 down to 0; a table without elements has nothing to set.
    const bool initialiseAll = m_bInitAllEntriesToSameValue && m_dwNumberOfElements > 0;
    std::string lines;
    switch (pass) {
    // Passes 0 and 2 split on the scope, so a table is declared in one of them and not in both.
    case NxControllerPass::PersistentDeclarations:
        if (persistent)
            lines = NxFormat("%ld %d PTABLE PTBL_%s\n", m_dwNumberOfElements,
                             DeclarationFlagWord(pass, /*withInitFlag=*/false), name);
        break;
    // The flag word carries the download bit here: security byte 5 with initialisation kind 0
    // gives 0x40000005, printed as 1073741829.
    case NxControllerPass::Declarations:
        if (!persistent)
            lines =
                NxFormat("%ld %d PTABLE PTBL_%s\n", m_dwNumberOfElements, DeclarationFlagWord(pass), name);
        break;
    case NxControllerPass::ArrayEntries:
        lines = NxFormat("PTBL_%s ,\n", name);
        break;
    // For 10 elements the line starts "9 FOR 0 I", storing 0 at indexes 9 down to 0.
    case NxControllerPass::InitializeOnRun:
        // Every element starts at the null pointer (0), whatever the stored target.
        if (m_nInitKind == NxInitKind::OnRun && initialiseAll)
            lines = NxFormat("%ld FOR %ld I PTBL_%s TABLE! NEXT\n", m_dwNumberOfElements - 1, 0, name);
        break;
    // The loop is compiled into a temporary word, run once and then forgotten, so the next table
    // can define _TABLEINIT again. Persistent tables are cleared in this pass too.
    case NxControllerPass::InitializeOnDownload:
        if ((m_nInitKind == NxInitKind::OnDownload || m_nInitKind == NxInitKind::Persistent) && initialiseAll)
            lines =
                NxFormat(": _TABLEINIT %ld FOR %ld I PTBL_%s TABLE! NEXT ;\n_TABLEINIT\nFORGET _TABLEINIT\n",
                         m_dwNumberOfElements - 1, 0, name);
        break;
    // Only the security byte goes into the flag word; passed parameters have already returned
    // above, so this declares local tables.
    case NxControllerPass::SubroutineDeclarations:
        lines =
            NxFormat("%ld %d PTABLE PTBL_%s\n", m_dwNumberOfElements, static_cast<int>(m_bySecurity), name);
        break;
    default:
        break;
    }
    // Passes without a case, such as the public tag pass, arrive with empty text and yield 1.
    return EmitControllerCode(file, lines);
}

std::unique_ptr<NxLumenItem> NxPointerTable::Clone() const {
    return std::make_unique<NxPointerTable>(*this);
}

// Gives for example "ON_RUN, 10"; a kind without a keyword leaves the first column empty, as in ",
// 10".
void NxPointerTable::FormatExportFields(NxLumenString& out) const {
    NxLumenString keyword;
    GetInitKindKeyword(keyword);
    out = NxFormat("%s, %d", keyword.c_str(), m_dwNumberOfElements);
}

void NxPointerTable::GetInitializeValueText(NxLumenString& out) const {
    // The looked-up copy is a temporary that lives until this call returns, so its pointer must
    // not be kept.
    if (!NxPointerVariable::GetInitializerText(out, GetInitializerItem().get(), m_idInitializer))
        NxMessageBox(NxFormat("Invalid initializer for pointer table %s.", m_strName.c_str()), MB_OK);
}

bool NxPointerTable::IsEqualTo(const NxLumenVariable& other) const {
    // The cast rejects another table kind even when all the common table fields match.
    return NxLumenTable::IsEqualTo(other) && dynamic_cast<const NxPointerTable*>(&other);
}

void NxPointerTable::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    AppendReportRow(
        report,
        NxLumenString(NxFormat("%-50s %s    %7d %-5s     %3d", m_strName.c_str(), "PTR", m_dwNumberOfElements,
                               GetInitKindAbbreviation().c_str(), GetReferenceCount())),
        withDescription);
}

std::unique_ptr<NxLumenItem> NxPointerTable::GetInitializerItem() const {
    return NxPointerVariable::FindInitializerItem(m_idInitializer, m_InitializerScope, m_idInitializerDoc,
                                                  m_TargetTypeMask);
}
