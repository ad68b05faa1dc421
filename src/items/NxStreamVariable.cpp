/*
 * Implements the communication handle as a thin layer over the string variable, which does the
 * storing and most of the code writing. What differs is the type mask, the declaration word, the
 * watch types and a value that keeps its zero bytes when loaded from a record. Both constructors
 * let the base build the string variable first and then replace its type mask. The export and
 * report texts both take the initial value from GetInitializeValueText.
 */
#include "items/NxStreamVariable.h"

#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxItemCopyTable.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

#include <algorithm>

NX_IMPLEMENT_SERIAL(NxStreamVariable, NxStringVariable, 1 | NxVersionableSchema)

NX_REGISTER_ITEM_COPY(9, NxTypeMask(0, 0, 0, NxTypeMaskWords::kCommunicationHandle, 0), NxStreamVariable);

namespace {

NxTypeMask KindMask() {
    return NxTypeMask(0, 0, 0, NxTypeMaskWords::kCommunicationHandle, 0);
}

} // namespace

NxStreamVariable::NxStreamVariable(bool isGlobal, int scope, int initKind, int owningDocumentId)
    : NxStringVariable(NxVintraString(), kWidth, isGlobal, scope, initKind, owningDocumentId) {
    // Set in the body because the base constructor has already run by then; the mask must end up
    // as the communication handle's, the same one the copy registration above uses.
    m_TypeMask = KindMask();
}

NxStreamVariable::NxStreamVariable(std::span<const uint8_t> record) : NxStringVariable(record) {
    // The whole width of the field, zero bytes included, but never past the field's last
    // text byte whatever width the record claims.
    const size_t length = std::min<size_t>(m_wMaxStringLength, kMaxRecordValueLength);
    // The width comes from m_wMaxStringLength, which the base constructor has filled by now. A
    // width of 64 takes 64 bytes, while 5000 is cut to kMaxRecordValueLength.
    const std::span<const uint8_t> field = record.subspan(kRecordValueOffset, length);
    // The length is passed explicitly so that a zero byte does not end the value; this replaces
    // the value left by the base constructor.
    m_InitializeValue =
        NxVintraString(reinterpret_cast<const char*>(field.data()), static_cast<uint16_t>(length));
    m_TypeMask = KindMask();
}

NxStreamVariable::~NxStreamVariable() = default;

void NxStreamVariable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxStreamVariable>");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxStringVariable));
        NxStringVariable::Serialize(ar);
        NxXmlDump::CloseObject("</NxStreamVariable>");
        return;
    }
    ar.GetObjectSchema(); // nothing of its own in any schema
    ar.SerializeClass(NX_RUNTIME_CLASS(NxStringVariable));
    NxStringVariable::Serialize(ar);
}

int NxStreamVariable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    // Communication handles are never published.
    if (pass == NxControllerPass::PublicTags)
        return file.IsOpen() ? 1 : 0;
    // All passes except the public tag pass share the string variable's writer; only the
    // declaration word differs.
    return WriteStringCode(file, pass, "COMVAR", /*parameterTest=*/false);
}

NxInspectionWindow* NxStreamVariable::Inspect() {
    NxAppDatabase* app = NxGetAppDatabase();
    // Null without an application object, so callers must be ready for no window.
    return app ? app->GetUiHooks().Variables().OpenCommunicationHandleInspect(*this) : nullptr;
}

std::unique_ptr<NxLumenItem> NxStreamVariable::Clone() const {
    return std::make_unique<NxStreamVariable>(*this);
}

// Appends to the list without clearing it. The result is the number of entries added, not the
// highest code, and must follow when an entry is added or removed.
int NxStreamVariable::GetWatchTypes(std::vector<NxWatchType>& types) {
    types.push_back(NxWatchType{1, NxLumenString("Status")});
    types.push_back(NxWatchType{2, NxLumenString("Number of characters waiting")});
    types.push_back(NxWatchType{4, NxLumenString("Value")});
    return 3;
}

void NxStreamVariable::FormatExportFields(NxLumenString& out) const {
    NxLumenString keyword;
    GetInitKindKeyword(keyword);
    NxLumenString value;
    GetInitializeValueText(value);
    // Replaces the previous content of out instead of appending to it.
    out = NxFormat("%s, %s", keyword.c_str(), value.c_str());
}

bool NxStreamVariable::IsEqualTo(const NxLumenVariable& other) const {
    // The cast refuses other kinds of variable. The comparison then names NxLumenVariable
    // directly, stepping over the string variable's level.
    return dynamic_cast<const NxStreamVariable*>(&other) && NxLumenVariable::IsEqualTo(other);
}

void NxStreamVariable::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    NxLumenString value;
    GetInitializeValueText(value);
    // The widths pad but do not cut: a name of 60 characters pushes the later columns 10 places to
    // the right.
    report.AppendString(
        NxLumenString(NxFormat("%-50s   %3d      %-5s  %s\r\n", m_strName.c_str(), GetReferenceCount(),
                               GetInitKindAbbreviation().c_str(), value.c_str())));
    if (withDescription)
        AppendReportDescription(report);
}
