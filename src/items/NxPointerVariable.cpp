/*
 * Keeps the initial target of a pointer variable as an id, a scope and a document id, and turns
 * that triple into archive data, a tag-database record, controller source and text. The target
 * item itself is not held: code that needs its name looks it up again through GetInitializerItem,
 * which ends in FindInitializerItem. The inherited kind mask carries the pointer bit together with
 * the pointed-to kinds, so lookups and declarations first take the bit out with GetTargetTypeMask.
 * Archive, record and comparison each combine the base class's part with the three fields of the
 * triple.
 */
#include "items/NxPointerVariable.h"

#include "core/MessageService.h"
#include "core/NxLookupScope.h"
#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxItemCopyTable.h"
#include "definitions/NxTypeMaskNames.h"
#include "language/NxNullObjectName.h"
#include "platform/archive/NxArchive.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

namespace words = NxTypeMaskWords;

NX_IMPLEMENT_SERIAL(NxPointerVariable, NxLumenVariable, 1 | NxVersionableSchema)
NX_REGISTER_ITEM_COPY(1, NxTypeMask(0, 0, 0, words::kPointer, 0), NxPointerVariable);

namespace {

constexpr int kTypeTextId = 911; // "Pointer"

// Serves GetTargetTypeMask, which inverts a copy of it to strip the bit from a pointer's mask.
const NxTypeMask kPointerBit(0, 0, 0, words::kPointer, 0);
// Older versions stored pointers to analog units with a unit set that included kinds no
// longer made; today's set of those units is 0x5008.
const NxTypeMask kLegacyAnalogUnitPointer(0, 0, words::kLegacyAnalogUnitPointerUnits, words::kPointer, 0);
// What the record constructor puts in place of the legacy mask. Both masks include the pointer
// bit, because they are compared with and assigned to the variable's complete mask.
const NxTypeMask kAnalogUnitPointer(0, 0, words::kOlderAnalogPidUnits, words::kPointer, 0);

} // namespace

NxPointerVariable::NxPointerVariable(int initializerId, int initializerScope, int initializerDocumentId,
                                     const NxTypeMask& kindMask, bool isGlobal, int scope, int initKind,
                                     int owningDocumentId)
    : NxLumenVariable(isGlobal, scope, initKind), m_idInitializer(initializerId),
      m_InitializerScope(initializerScope), m_idInitializerDoc(initializerDocumentId) {
    m_strTypeText = NxStrings::Get(kTypeTextId);
    // The pointer bit is not added in this constructor, so kindMask has to bring it along with the
    // pointed-to kinds.
    SetTypeMask(kindMask);
    SetOwningDocumentId(owningDocumentId);
}

NxPointerVariable::NxPointerVariable(std::span<const uint8_t> record)
    : NxLumenVariable(record), m_idInitializer(NxRecordBytes::GetInt32(record, kRecordInitializerIdOffset)),
      m_InitializerScope(NxRecordBytes::GetInt32(record, kRecordInitializerScopeOffset)),
      m_idInitializerDoc(NxRecordBytes::GetInt32(record, kRecordInitializerDocOffset)) {
    m_strTypeText = NxStrings::Get(kTypeTextId);
    // The base constructor has already filled the mask from the record. The whole mask has to
    // match, so a pointer to only some of the legacy unit kinds keeps the mask it was stored with.
    if (m_TypeMask == kLegacyAnalogUnitPointer)
        m_TypeMask = kAnalogUnitPointer;
}

NxPointerVariable::~NxPointerVariable() = default;

// The triple comes before the base part in the stream. Both branches must keep the same order, id,
// scope, document id, then base, or stored strategies are read back into the wrong fields.
void NxPointerVariable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_idInitializer << m_InitializerScope << m_idInitializerDoc;
        NxXmlDump::OpenObject("<NxPointerVariable>");
        NxXmlDump::WriteField(&m_idInitializer, "m_idInitializer");
        NxXmlDump::WriteField(&m_InitializerScope, "m_InitializerScope");
        NxXmlDump::WriteField(&m_idInitializerDoc, "m_idInitializerDoc");
        // The base part is written before the closing tag, so whatever it dumps is nested inside
        // this object's XML element.
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
        NxLumenVariable::Serialize(ar);
        NxXmlDump::CloseObject("</NxPointerVariable>");
        return;
    }

    // Every schema holds the same fields.
    ar.GetObjectSchema();
    ar >> m_idInitializer >> m_InitializerScope >> m_idInitializerDoc;
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
    NxLumenVariable::Serialize(ar);
}

// The record must have room for all 240 bytes. The base fills the variable part, and the triple
// follows at 228, 232 and 236, where the record constructor reads it.
void NxPointerVariable::ToRecord(std::span<uint8_t> record) const {
    NxLumenVariable::ToRecord(record);
    NxRecordBytes::PutInt32(record, kRecordInitializerIdOffset, m_idInitializer);
    NxRecordBytes::PutInt32(record, kRecordInitializerScopeOffset, m_InitializerScope);
    NxRecordBytes::PutInt32(record, kRecordInitializerDocOffset, m_idInitializerDoc);
}

// Called with one compile pass at a time and produces at most one line for it: a declaration, an
// array entry or an initialisation. In a pass that does not concern this pointer, lines stays
// empty and is still handed to EmitControllerCode. A return of 0 means failure.
int NxPointerVariable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    if (IsSubroutineParameter() && pass == NxControllerPass::SubroutineDeclarations) {
        // A pointer passed by value is declared with the 32-bit integer literal kind.
        const int resolved = ResolveSubroutineParameter(words::kInteger32Literal);
        // A negative answer fails the compile step, 0 ends it successfully with nothing written
        // here, and a positive one goes on to the declaration below.
        if (resolved < 0)
            return 0;
        if (resolved == 0)
            return 1;
    }

    const char* name = m_strName.c_str();
    const bool persistent = m_nScope == NxVariableScope::GlobalPersistent;
    // Outside subroutines the scope decides the pass: a persistent pointer is declared in
    // PersistentDeclarations and any other in Declarations, so neither is declared in both.
    const bool declaration = pass == NxControllerPass::SubroutineDeclarations ||
                             (pass == NxControllerPass::PersistentDeclarations && persistent) ||
                             (pass == NxControllerPass::Declarations && !persistent);
    // The on-download and persistent kinds share the download pass. An on-run pointer gets its
    // line only in InitializeOnRun.
    const bool initialisation =
        (pass == NxControllerPass::InitializeOnRun && m_nInitKind == NxInitKind::OnRun) ||
        (pass == NxControllerPass::InitializeOnDownload &&
         (m_nInitKind == NxInitKind::OnDownload || m_nInitKind == NxInitKind::Persistent));

    std::string lines;
    if (declaration) {
        // The declaration uses just the placeholder; the sign is fetched with it but matters only
        // for the initialisation line.
        NxLumenString placeholder;
        NxLumenString sign;
        if (!GetNullObjectName(GetTargetTypeMask(), placeholder, sign)) {
            // The controller declares a pointer with an object of its kind; without one the
            // declaration would be malformed.
            NxMessageBox(
                NxFormat("Compile error: The pointer \"%s\" points to kinds of objects that cannot be "
                         "declared in controller code.",
                         name),
                MB_OK | MB_ICONERROR);
            return 0;
        }
        // Only the run-file declaration carries the on-download bit.
        const int32_t flags = DeclarationFlagWord(pass, pass == NxControllerPass::Declarations);
        // With a placeholder Obj, flags 0 and a pointer named Next, the line reads "Obj 0 POINTER
        // PTR_Next". The PTR_ prefix must be the same in all the lines written here, since they
        // refer to the same controller object.
        lines = NxFormat("%s %d POINTER PTR_%s\n", placeholder.c_str(), flags, name);
    } else if (pass == NxControllerPass::ArrayEntries) {
        lines = NxFormat("Ptr' PTR_%s ,\n", name);
    } else if (initialisation) {
        // A target that cannot be found gives the null pointer, without a message.
        NxLumenString placeholder;
        NxLumenString sign;
        // Only the sign is used from this call, so its result is not tested as it is for the
        // declaration.
        GetNullObjectName(GetTargetTypeMask(), placeholder, sign);
        const std::unique_ptr<NxLumenItem> target = GetInitializerItem();
        // Sign and name are joined without a space, so the sign becomes part of the object's name
        // in the controller code.
        if (target)
            lines = NxFormat("%s%s MoveToPointer PTR_%s\n", sign.c_str(), target->GetName().c_str(), name);
        else
            lines = NxFormat("0 MoveToPointer PTR_%s\n", name);
    }
    return EmitControllerCode(file, lines);
}

// Gives null when there is no application database to supply the window.
NxInspectionWindow* NxPointerVariable::Inspect() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? app->GetUiHooks().Variables().OpenPointerInspect(*this) : nullptr;
}

std::unique_ptr<NxLumenItem> NxPointerVariable::Clone() const {
    return std::make_unique<NxPointerVariable>(*this);
}

int NxPointerVariable::GetWatchTypes(std::vector<NxWatchType>&) {
    return 1;
}

// An id of -1 and a target that is no longer found both export as NULL, so the text alone cannot
// tell them apart. GetInitializeValueText does make that distinction.
void NxPointerVariable::FormatExportFields(NxLumenString& out) const {
    NxLumenString keyword;
    GetInitKindKeyword(keyword);
    const std::unique_ptr<NxLumenItem> target = GetInitializerItem();
    const NxLumenString targetName = target ? target->GetName() : NxLumenString("NULL");
    out = NxFormat("%s, %s, %s", keyword.c_str(),
                   GetTypeName(GetTargetTypeMask(), /*pointerPrefix=*/0).c_str(), targetName.c_str());
}

// The looked-up item is a temporary that lives until the condition has been evaluated, long enough
// for its name to be assigned to out.
void NxPointerVariable::GetInitializeValueText(NxLumenString& out) const {
    if (!GetInitializerText(out, GetInitializerItem().get(), m_idInitializer))
        NxMessageBox(NxFormat("Invalid initializer for pointer %s.", m_strName.c_str()), MB_OK);
}

bool NxPointerVariable::IsEqualTo(const NxLumenVariable& other) const {
    if (!NxLumenVariable::IsEqualTo(other))
        return false;
    // A variable of another class fails the cast and counts as different, even when its base part
    // is equal.
    const auto* pointer = dynamic_cast<const NxPointerVariable*>(&other);
    return pointer && m_idInitializer == pointer->m_idInitializer &&
           m_idInitializerDoc == pointer->m_idInitializerDoc &&
           m_InitializerScope == pointer->m_InitializerScope;
}

// A target that cannot be found brings up the message box of GetInitializeValueText, and the row
// is still added with an empty value. The widths are minimums: a name longer than 50 characters is
// not cut but pushes the later columns to the right.
void NxPointerVariable::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    NxLumenString value;
    GetInitializeValueText(value);
    AppendReportRow(
        report,
        NxLumenString(NxFormat("%-50s %s    %-5s %10s     %2d", m_strName.c_str(), "PTR",
                               GetInitKindAbbreviation().c_str(), value.c_str(), GetReferenceCount())),
        withDescription);
}

// Inverting the pointer bit gives a mask with every other bit set, so the AND removes that bit
// alone. For example, w2 0x5008 with w3 0x80000000 becomes w2 0x5008 with w3 0. The variable's own
// mask is not changed.
NxTypeMask NxPointerVariable::GetTargetTypeMask() const {
    NxTypeMask withoutPointer = kPointerBit;
    withoutPointer.Invert();
    return m_TypeMask & withoutPointer;
}

std::unique_ptr<NxLumenItem> NxPointerVariable::GetInitializerItem() const {
    return FindInitializerItem(m_idInitializer, m_InitializerScope, m_idInitializerDoc, GetTargetTypeMask());
}

bool NxPointerVariable::GetInitializerText(NxLumenString& out, const NxLumenItem* target, int id) {
    if (target)
        out = target->GetName();
    else if (id == -1)
        out = "NULL";
    else
        return false;
    return true;
}

std::unique_ptr<NxLumenItem> NxPointerVariable::FindInitializerItem(int id, int scope, int documentId,
                                                                    const NxTypeMask& targetKinds) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (id == -1 || !app)
        return nullptr;
    NxDataDude& database = app->GetDataDude();
    const int scopeKind = ToLookupScope(scope);
    std::unique_ptr<NxLumenItem> item;
    // The strategy scope belongs to no chart or subroutine, so the document id is replaced by -1
    // there, whatever the pointer has stored.
    database.FindItemById(item, id, targetKinds, scopeKind, scopeKind == NxScopeStrategy ? -1 : documentId);
    // The chart is searched first, so its item wins over a strategy item with the same id. A
    // failed subroutine lookup is not repeated in the strategy.
    if (!item && scopeKind == NxScopeChart)
        database.FindItemById(item, id, targetKinds, NxScopeStrategy, -1);
    // A list holds several kinds; an item of another kind than the pointer's is no target.
    if (item && !item->GetTypeMask().Intersects(targetKinds))
        item.reset();
    return item;
}
