#include "items/NxInteger64Variable.h"

#include "core/NxLumenApp.h"
#include "core/NxRecordBytes.h"
#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxItemCopyTable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "items/NxPublicTagNames.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

// Versionable so that objects stored before the value text existed (schemas 1 and 2) load;
// the stored schema word is 3 either way.
NX_IMPLEMENT_SERIAL(NxInteger64Variable, NxLumenVariable, 3 | NxVersionableSchema)

NX_REGISTER_ITEM_COPY(5, NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger64Variable, 0), NxInteger64Variable);

namespace {

constexpr const char* kTypeText = "Integer 64";
constexpr uint32_t kSchemaWithText = 3;
constexpr uint32_t kNewestSchema = 3;

NxTypeMask KindMask() {
    return NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger64Variable, 0);
}

} // namespace

NxInteger64Variable::NxInteger64Variable(int64_t value, bool isGlobal, int scope, int initKind,
                                         int owningDocumentId)
    : NxLumenVariable(isGlobal, scope, initKind) {
    m_strTypeText = kTypeText;
    m_TypeMask = KindMask();
    SetInitializeValue(value, nullptr);
    SetOwningDocumentId(owningDocumentId);
}

NxInteger64Variable::NxInteger64Variable(std::span<const uint8_t> record)
    : NxLumenVariable(record), m_llInitializeValue(NxRecordBytes::GetInt64(record, kRecordValueOffset)),
      m_strInitializeValue(NxRecordBytes::GetText(record, kRecordTextOffset, kRecordTextFieldSize)) {
    m_strTypeText = kTypeText;
    m_TypeMask = KindMask();
}

NxInteger64Variable::~NxInteger64Variable() = default;

void NxInteger64Variable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        // High half by an arithmetic shift, then the low half.
        const auto high = static_cast<uint32_t>(static_cast<uint64_t>(m_llInitializeValue >> 32));
        const auto low = static_cast<uint32_t>(static_cast<uint64_t>(m_llInitializeValue));
        ar << high << low << m_strInitializeValue;
        NxXmlDump::OpenObject("<NxInteger64Variable>");
        NxXmlDump::WriteField(&high, "nInitializeValuePart");
        NxXmlDump::WriteField(&low, "nInitializeValuePart");
        NxXmlDump::WriteText(&m_strInitializeValue, "m_strInitializeValue");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
        NxLumenVariable::Serialize(ar);
        NxXmlDump::CloseObject("</NxInteger64Variable>");
        return;
    }

    const uint32_t schema = ar.GetObjectSchema();
    if (schema > kNewestSchema)
        ar.Fail(NxArchiveException::badSchema,
                "class NxInteger64Variable stored with schema " + std::to_string(schema));
    uint32_t high = 0;
    uint32_t low = 0;
    ar >> high >> low;
    // The low half is taken unsigned: its top bit is not a sign.
    m_llInitializeValue = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
    if (schema >= kSchemaWithText) {
        std::string text;
        ar >> text;
        m_strInitializeValue = std::move(text);
    } else {
        m_strInitializeValue = NxFormat("%I64d", m_llInitializeValue);
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
    NxLumenVariable::Serialize(ar);
}

void NxInteger64Variable::ToRecord(std::span<uint8_t> record) const {
    NxLumenVariable::ToRecord(record);
    NxRecordBytes::PutInt64(record, kRecordValueOffset, m_llInitializeValue);
    const bool fits = m_strInitializeValue.size() < kRecordTextFieldSize;
    NxRecordBytes::PutText(record, kRecordTextOffset, kRecordTextFieldSize,
                           fits ? static_cast<const std::string&>(m_strInitializeValue)
                                : NxFormat("%I64d", m_llInitializeValue));
}

int NxInteger64Variable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    const char* name = m_strName.c_str();
    const bool persistent = m_nScope == NxVariableScope::GlobalPersistent;
    std::string code;
    switch (pass) {
    case NxControllerPass::PersistentDeclarations:
    case NxControllerPass::Declarations:
        if (persistent == (pass == NxControllerPass::PersistentDeclarations))
            code = NxFormat("%d 2IVAR ^%s\n", DeclarationFlagWord(pass), name);
        break;
    case NxControllerPass::ArrayEntries:
        code = NxFormat("^%s ,\n", name);
        break;
    case NxControllerPass::InitializeOnRun:
    case NxControllerPass::InitializeOnDownload: {
        const int kind =
            pass == NxControllerPass::InitializeOnRun ? NxInitKind::OnRun : NxInitKind::OnDownload;
        if (!persistent && m_nInitKind == kind)
            code = NxFormat("%I64d.. ^%s @!\n", m_llInitializeValue, name);
        break;
    }
    case NxControllerPass::SubroutineDeclarations:
        if (m_Id < -1) {
            const int resolved = ResolveSubroutineParameter(NxTypeMaskWords::kInteger64Literal);
            if (resolved <= 0)
                return resolved < 0 ? 0 : 1;
        }
        code = NxFormat("0 2IVAR ^%s\n", name);
        break;
    default:
        break;
    }
    return EmitControllerCode(file, code);
}

int NxInteger64Variable::AddPublicTagName(NxTextFileWriter& file, int pass, int writable, uint32_t view,
                                          uint32_t bitPosition) {
    if (!file.IsOpen())
        return 0;
    if (m_Id < -1 || pass != NxControllerPass::PublicTags)
        return 1;
    NxPublicTagForm form;
    switch (view) {
    case 0:
    case 1: // a 64-bit variable has no boolean view: it publishes the whole value
        form = NxPublicTagForm::Integer64Variable;
        break;
    case 2:
        form = NxPublicTagForm::Integer64Bit;
        break;
    default:
        return 1;
    }
    if (!CheckNameForControllerCode())
        return 0;
    NxAddPublicTagName(
        NxFormatPublicTagName(form, m_strName, writable != 0, 0, 0, static_cast<int>(bitPosition)));
    return 1;
}

int NxInteger64Variable::AddPublicTagNames(NxTextFileWriter& file, int pass,
                                           const NxPublicAccessRepresentationList& list) {
    for (size_t i = 0; i < list.GetCount(); ++i) {
        const NxPublicAccessRepresentation& representation = *list.GetAt(i);
        if (representation.m_OwnerTypeMask != m_TypeMask || representation.m_IdOfOwner != m_Id)
            continue;
        if (!AddPublicTagName(file, pass, representation.m_bWriteCapability,
                              representation.m_dwRepresentAsSetting, representation.m_dwBitPosition))
            return 0;
    }
    return 1;
}

void* NxInteger64Variable::Inspect() {
    NxLumenApp* app = NxGetApp();
    return app ? app->GetUiHooks().OpenVariableInspect(*this) : nullptr;
}

std::unique_ptr<NxLumenItem> NxInteger64Variable::Clone() const {
    return std::make_unique<NxInteger64Variable>(*this);
}

void NxInteger64Variable::FormatExportFields(NxLumenString& out) const {
    NxLumenString keyword;
    GetInitKindKeyword(keyword);
    NxLumenString representations;
    if (const NxPublicAccessRepresentationList* list = NxGetStrategyPublicAccessList())
        list->FormatOwnerExportFields(representations, m_Id, m_TypeMask);
    out = NxFormat("%s, %s%s", keyword.c_str(), m_strInitializeValue.c_str(), representations.c_str());
}

void NxInteger64Variable::GetInitializeValueText(NxLumenString& out) const {
    out = m_strInitializeValue;
}

bool NxInteger64Variable::IsEqualTo(const NxLumenVariable& other) const {
    const auto* that = dynamic_cast<const NxInteger64Variable*>(&other);
    return that && NxLumenVariable::IsEqualTo(other) && m_llInitializeValue == that->m_llInitializeValue &&
           m_strInitializeValue == that->m_strInitializeValue;
}

void NxInteger64Variable::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    report.AppendString(NxLumenString(NxFormat("%-50s %s   %-5s %10s     %2d", m_strName.c_str(), "INT 64",
                                               GetInitKindAbbreviation().c_str(),
                                               m_strInitializeValue.c_str(), GetReferenceCount())));
    report.AppendNewLine();
    if (withDescription)
        AppendReportDescription(report);
}

void NxInteger64Variable::SetInitializeValue(int64_t value, const char* text) {
    m_llInitializeValue = value;
    m_strInitializeValue = text ? NxLumenString(text) : NxLumenString(NxFormat("%I64d", value));
}
