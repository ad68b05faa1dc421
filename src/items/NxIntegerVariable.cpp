#include "items/NxIntegerVariable.h"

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
NX_IMPLEMENT_SERIAL(NxIntegerVariable, NxLumenVariable, 3 | NxVersionableSchema)

NX_REGISTER_ITEM_COPY(4, NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger32Variable, 0), NxIntegerVariable);

namespace {

constexpr const char* kTypeText = "Integer 32";
constexpr uint32_t kSchemaWithText = 3;
constexpr uint32_t kNewestSchema = 3;

NxTypeMask KindMask() {
    return NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger32Variable, 0);
}

} // namespace

NxIntegerVariable::NxIntegerVariable(int32_t value, bool isGlobal, int scope, int initKind,
                                     int owningDocumentId)
    : NxLumenVariable(isGlobal, scope, initKind) {
    m_strTypeText = kTypeText;
    m_TypeMask = KindMask();
    SetInitializeValue(value, nullptr);
    SetOwningDocumentId(owningDocumentId);
}

NxIntegerVariable::NxIntegerVariable(std::span<const uint8_t> record)
    : NxLumenVariable(record), m_nInitializeValue(NxRecordBytes::GetInt32(record, kRecordValueOffset)),
      m_strInitializeValue(NxRecordBytes::GetText(record, kRecordTextOffset, kRecordTextFieldSize)) {
    m_strTypeText = kTypeText;
    m_TypeMask = KindMask();
}

NxIntegerVariable::~NxIntegerVariable() = default;

void NxIntegerVariable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nInitializeValue << m_strInitializeValue;
        NxXmlDump::OpenObject("<NxIntegerVariable>");
        NxXmlDump::WriteField(&m_nInitializeValue, "m_nInitializeValue");
        NxXmlDump::WriteText(&m_strInitializeValue, "m_strInitializeValue");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
        NxLumenVariable::Serialize(ar);
        NxXmlDump::CloseObject("</NxIntegerVariable>");
        return;
    }

    const uint32_t schema = ar.GetObjectSchema();
    if (schema > kNewestSchema)
        ar.Fail(NxArchiveException::badSchema,
                "class NxIntegerVariable stored with schema " + std::to_string(schema));
    ar >> m_nInitializeValue;
    if (schema >= kSchemaWithText) {
        std::string text;
        ar >> text;
        m_strInitializeValue = std::move(text);
    } else {
        m_strInitializeValue = NxFormat("%d", m_nInitializeValue);
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
    NxLumenVariable::Serialize(ar);
}

void NxIntegerVariable::ToRecord(std::span<uint8_t> record) const {
    NxLumenVariable::ToRecord(record);
    NxRecordBytes::PutInt32(record, kRecordValueOffset, m_nInitializeValue);
    const bool fits = m_strInitializeValue.size() < kRecordTextFieldSize;
    NxRecordBytes::PutText(record, kRecordTextOffset, kRecordTextFieldSize,
                           fits ? static_cast<const std::string&>(m_strInitializeValue)
                                : NxFormat("%d", m_nInitializeValue));
}

int NxIntegerVariable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    const char* name = m_strName.c_str();
    const bool persistent = m_nScope == NxVariableScope::GlobalPersistent;
    std::string code;
    switch (pass) {
    case NxControllerPass::PersistentDeclarations:
    case NxControllerPass::Declarations:
        if (persistent == (pass == NxControllerPass::PersistentDeclarations))
            code = NxFormat("%d IVAR ^%s\n", DeclarationFlagWord(pass), name);
        break;
    case NxControllerPass::ArrayEntries:
        code = NxFormat("^%s ,\n", name);
        break;
    case NxControllerPass::InitializeOnRun:
    case NxControllerPass::InitializeOnDownload: {
        const int kind =
            pass == NxControllerPass::InitializeOnRun ? NxInitKind::OnRun : NxInitKind::OnDownload;
        if (!persistent && m_nInitKind == kind)
            code = NxFormat("%ld ^%s @!\n", m_nInitializeValue, name);
        break;
    }
    case NxControllerPass::SubroutineDeclarations:
        if (m_Id < -1) {
            const int resolved = ResolveSubroutineParameter(NxTypeMaskWords::kInteger32Literal);
            if (resolved <= 0)
                return resolved < 0 ? 0 : 1;
        }
        code = NxFormat("0 IVAR ^%s\n", name);
        break;
    default:
        break;
    }
    return EmitControllerCode(file, code);
}

int NxIntegerVariable::AddPublicTagName(NxTextFileWriter& file, int pass, int writable, uint32_t view,
                                        uint32_t bitPosition) {
    if (!file.IsOpen())
        return 0;
    if (m_Id < -1 || pass != NxControllerPass::PublicTags)
        return 1;
    NxPublicTagForm form;
    switch (view) {
    case 0:
        form = NxPublicTagForm::Integer32Variable;
        break;
    case 1:
        form = NxPublicTagForm::Integer32Boolean;
        break;
    case 2:
        form = NxPublicTagForm::Integer32Bit;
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

int NxIntegerVariable::AddPublicTagNames(NxTextFileWriter& file, int pass,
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

void* NxIntegerVariable::Inspect() {
    NxLumenApp* app = NxGetApp();
    return app ? app->GetUiHooks().OpenVariableInspect(*this) : nullptr;
}

std::unique_ptr<NxLumenItem> NxIntegerVariable::Clone() const {
    return std::make_unique<NxIntegerVariable>(*this);
}

void NxIntegerVariable::FormatExportFields(NxLumenString& out) const {
    NxLumenString keyword;
    GetInitKindKeyword(keyword);
    NxLumenString representations;
    if (const NxPublicAccessRepresentationList* list = NxGetStrategyPublicAccessList())
        list->FormatOwnerExportFields(representations, m_Id, m_TypeMask);
    out = NxFormat("%s, %s%s", keyword.c_str(), m_strInitializeValue.c_str(), representations.c_str());
}

void NxIntegerVariable::GetInitializeValueText(NxLumenString& out) const {
    out = m_strInitializeValue;
}

bool NxIntegerVariable::IsEqualTo(const NxLumenVariable& other) const {
    const auto* that = dynamic_cast<const NxIntegerVariable*>(&other);
    return that && NxLumenVariable::IsEqualTo(other) && m_nInitializeValue == that->m_nInitializeValue &&
           m_strInitializeValue == that->m_strInitializeValue;
}

void NxIntegerVariable::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    report.AppendString(NxLumenString(NxFormat("%-50s %s      %-5s %10s     %2d", m_strName.c_str(), "INT",
                                               GetInitKindAbbreviation().c_str(),
                                               m_strInitializeValue.c_str(), GetReferenceCount())));
    report.AppendNewLine();
    if (withDescription)
        AppendReportDescription(report);
}

void NxIntegerVariable::SetInitializeValue(int32_t value, const char* text) {
    m_nInitializeValue = value;
    m_strInitializeValue = text ? NxLumenString(text) : NxLumenString(NxFormat("%d", value));
}
