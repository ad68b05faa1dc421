/*
 * Holds a string's width and initial value and writes them to an archive, a database record,
 * controller code, export text and reports. Values set through SetInitializeValue are first cut to
 * the width and then checked against the initialisation kind, so both must be in place beforehand.
 * Values loaded from a record or an archive skip that check, and WriteStringCode tests them when
 * it produces code. Code, record, export and comparison all work on the text up to the first zero
 * byte, not on the raw bytes.
 */
#include "items/NxStringVariable.h"

#include "core/NxRecordBytes.h"
#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxItemCopyTable.h"
#include "items/NxControllerText.h"
#include "items/NxPublicTagNames.h"
#include "items/NxStreamVariable.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

#include <algorithm>

NX_IMPLEMENT_SERIAL(NxStringVariable, NxLumenVariable, 2 | NxVersionableSchema)

NX_REGISTER_ITEM_COPY(8, NxTypeMask(0, 0, 0, NxTypeMaskWords::kStringVariable, 0), NxStringVariable);

namespace {

constexpr const char* kTypeText = "String";
constexpr int kLabelWidth = 16;

// The value's bytes up to the first zero byte.
NxLumenString ValueText(const NxVintraString& value) {
    NxLumenString text;
    value.ToString(text);
    return text;
}

// The first count bytes of the value (all of it when it is shorter).
NxVintraString FirstBytes(const NxVintraString& value, size_t count) {
    // The count cannot exceed the value's own 16-bit length, so the cast below loses nothing.
    const size_t kept = std::min<size_t>(count, value.GetLength());
    return NxVintraString(value.GetData(), static_cast<uint16_t>(kept));
}

} // namespace

NxStringVariable::NxStringVariable(const NxVintraString& value, uint16_t width, bool isGlobal, int scope,
                                   int initKind, int owningDocumentId)
    : NxLumenVariable(isGlobal, scope, initKind), m_wMaxStringLength(width) {
    m_strTypeText = kTypeText;
    m_TypeMask = NxTypeMask(0, 0, 0, NxTypeMaskWords::kStringVariable, 0);
    // This relies on the width and the initialisation kind, which the initialiser list has already
    // set. The result is not used: a refused value leaves the member empty, and a width of 0 cuts
    // any value to nothing.
    SetInitializeValue(value);
    SetOwningDocumentId(owningDocumentId);
}

// The value is taken as stored, even when it is longer than the width or holds characters the
// setter would refuse.
NxStringVariable::NxStringVariable(std::span<const uint8_t> record)
    : NxLumenVariable(record), m_wMaxStringLength(NxRecordBytes::GetUInt16(record, kRecordWidthOffset)) {
    m_strTypeText = kTypeText;
    const NxLumenString text = NxRecordBytes::GetText(record, kRecordValueOffset, kMaxRecordValueLength);
    m_InitializeValue = NxVintraString(text.data(), static_cast<uint16_t>(text.size()));
}

NxStringVariable::~NxStringVariable() = default;

// The value is a member and not a separate object, so it is stored as a class schema followed by
// its data. Loading repeats the same sequence of width, value and base part, and leaving out one
// SerializeClass call would shift everything read after it.
void NxStringVariable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_wMaxStringLength;
        NxXmlDump::OpenObject("<NxStringVariable>");
        NxXmlDump::WriteField(&m_wMaxStringLength, "m_wMaxStringLength");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxVintraString));
        m_InitializeValue.Serialize(ar);
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
        NxLumenVariable::Serialize(ar);
        NxXmlDump::CloseObject("</NxStringVariable>");
        return;
    }
    ar.GetObjectSchema(); // one layout for every schema
    ar >> m_wMaxStringLength;
    ar.SerializeClass(NX_RUNTIME_CLASS(NxVintraString));
    m_InitializeValue.Serialize(ar);
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
    NxLumenVariable::Serialize(ar);
}

// The base writes its part first. The value field then runs from byte 230 to 230 + 1025 = 1255,
// the end of the record.
void NxStringVariable::ToRecord(std::span<uint8_t> record) const {
    NxLumenVariable::ToRecord(record);
    NxRecordBytes::PutUInt16(record, kRecordWidthOffset, m_wMaxStringLength);
    NxRecordBytes::PutText(record, kRecordValueOffset, kRecordValueFieldSize, ValueText(m_InitializeValue));
}

int NxStringVariable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    // Public tags are handled here because WriteStringCode has no case for that pass and would
    // produce an empty text.
    if (pass == NxControllerPass::PublicTags)
        return AddPublicAccessTagName(file, NxPublicTagForm::StringVariable);
    return WriteStringCode(file, pass, "$VAR", true);
}

// Collects the code of one pass and emits it at the end. It returns 0 for a closed file, a value
// that cannot be written or a failed parameter lookup; passes that have nothing to say reach
// EmitControllerCode with an empty text.
int NxStringVariable::WriteStringCode(NxTextFileWriter& file, int pass, const char* declaringWord,
                                      bool parameterTest) {
    if (!file.IsOpen())
        return 0;
    const char* name = m_strName.c_str();
    const unsigned width = m_wMaxStringLength;
    const bool persistent = m_nScope == NxVariableScope::GlobalPersistent;
    const NxLumenString value = ValueText(m_InitializeValue);
    std::string code;
    switch (pass) {
    case NxControllerPass::PersistentDeclarations:
    case NxControllerPass::Declarations:
        // A persistent variable is declared in the first of these passes and the others in the
        // second, so no variable is declared twice.
        if (persistent == (pass == NxControllerPass::PersistentDeclarations))
            code = NxFormat("%u %d %s *%s \n", width, DeclarationFlagWord(pass), declaringWord, name);
        break;
    case NxControllerPass::ArrayEntries:
        code = NxFormat("*%s ,\n", name);
        break;
    case NxControllerPass::InitializeOnRun:
        // The kind has to match the pass, and persistent variables get no initialising code in
        // either pass.
        if (persistent || m_nInitKind != NxInitKind::OnRun)
            break;
        // The value stands inside a quoted literal.
        if (!NxControllerText::IsQuotableText(value)) {
            // Returning before any code is built keeps a broken literal out of the file and
            // reports the failure to the caller.
            ReportUnsafeValue();
            return 0;
        }
        // For variable S with the text hi this gives a quoted "hi" on one line and *S $MOVE on the
        // next.
        code = NxFormat("\" %s\"\n *%s $MOVE\n", value.c_str(), name);
        break;
    case NxControllerPass::InitializeOnDownload:
        if (persistent || m_nInitKind != NxInitKind::OnDownload)
            break;
        // The value is the whole line after the $INN line.
        if (!NxControllerText::IsLineText(value)) {
            ReportUnsafeValue();
            return 0;
        }
        // Here the text stands alone on the second line, so a double quote is harmless, but a line
        // break in it would start a new line of code.
        code = NxFormat("*%s $INN\n%s\n", name, value.c_str());
        break;
    case NxControllerPass::SubroutineDeclarations:
        // An id below -1 marks a parameter that must be resolved first. A negative result is a
        // failure and returns 0, zero means there is nothing to declare and returns 1, and a
        // positive result goes on to the declaration.
        if (parameterTest && m_Id < -1) {
            const int resolved = ResolveSubroutineParameter(NxTypeMaskWords::kStringLiteral);
            if (resolved <= 0)
                return resolved < 0 ? 0 : 1;
        }
        code = NxFormat("%u %d %s *%s \n", width, static_cast<int>(m_bySecurity), declaringWord, name);
        break;
    default:
        break;
    }
    return EmitControllerCode(file, code);
}

std::unique_ptr<NxLumenItem> NxStringVariable::Clone() const {
    return std::make_unique<NxStringVariable>(*this);
}

void NxStringVariable::FormatExportFields(NxLumenString& out) const {
    NxLumenString keyword;
    GetInitKindKeyword(keyword);
    const NxLumenString value = ValueText(m_InitializeValue);
    out = NxFormat("%s, \"%s\", %d, %d, %d", keyword.c_str(), value.c_str(),
                   static_cast<int>(m_wMaxStringLength), m_bPublicAccess ? 1 : 0,
                   m_bPublicAccessWrites ? 1 : 0);
}

void NxStringVariable::GetInitializeValueText(NxLumenString& out) const {
    out = ValueText(m_InitializeValue);
}

bool NxStringVariable::IsEqualTo(const NxLumenVariable& other) const {
    // The cast proves the type before the other object's members are read. Bytes after the first
    // zero byte do not count, so two values that differ just there are equal.
    const auto* that = dynamic_cast<const NxStringVariable*>(&other);
    return that && NxLumenVariable::IsEqualTo(other) && m_wMaxStringLength == that->m_wMaxStringLength &&
           ValueText(m_InitializeValue) == ValueText(that->m_InitializeValue);
}

void NxStringVariable::PrintDetails(NxLumenString& out, const NxLumenString& extraLines) const {
    // The label is padded to 16 characters plus one space, so the number starts in column 18.
    const NxLumenString lines =
        NxFormat("%-*s %d\n", kLabelWidth, "MAX LENGTH:", static_cast<int>(m_wMaxStringLength)) + extraLines;
    NxLumenVariable::PrintDetails(out, lines);
}

void NxStringVariable::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    const NxLumenString value = ValueText(m_InitializeValue);
    // The value comes last because it has no fixed width and would push later columns out of line.
    report.AppendString(NxLumenString(
        NxFormat("%-50s %-5s  %4d    %3d      %s\r\n", m_strName.c_str(), GetInitKindAbbreviation().c_str(),
                 static_cast<int>(m_wMaxStringLength), GetReferenceCount(), value.c_str())));
    if (withDescription)
        AppendReportDescription(report);
}

NxLumenString NxStringVariable::GetMaxStringLengthText() const {
    return NxLumenString(NxFormat("%d", static_cast<int>(m_wMaxStringLength)));
}

void NxStringVariable::SetMaxStringLength(uint16_t width) {
    m_wMaxStringLength = width;
    // A shortened value needs no new check, since cutting adds no characters. Going from width 10
    // to 3 turns "abcdef" into "abc", and raising the width again does not bring the rest back.
    if (m_InitializeValue.GetLength() > width)
        m_InitializeValue = FirstBytes(m_InitializeValue, width);
}

// Unlike the table's setter, an empty source or a width of 0 empties the stored value. The check
// sees just the kept bytes, so with width 3 a double quote in fourth place does no harm.
bool NxStringVariable::SetInitializeValue(const NxVintraString& value) {
    NxVintraString kept = FirstBytes(value, m_wMaxStringLength);
    if (!IsValidValueText(ValueText(kept), m_nInitKind))
        return false;
    m_InitializeValue = std::move(kept);
    return true;
}

bool NxStringVariable::IsValidValueText(std::string_view text, int initKind) {
    // Every kind other than OnRun gets the line rule. Changing the kind later can make an accepted
    // value unfit, for example one with a double quote that moves to OnRun, and WriteStringCode
    // then refuses it.
    return initKind == NxInitKind::OnRun ? NxControllerText::IsQuotableText(text)
                                         : NxControllerText::IsLineText(text);
}

void NxStringVariable::ReportUnsafeValue() const {
    NxControllerText::ReportUnsafeText(NxLumenString(
        NxFormat("The initial value of %s \"%s\"",
                 IsKindOf(NX_RUNTIME_CLASS(NxStreamVariable)) ? "communication handle" : "string variable",
                 m_strName.c_str())));
}
