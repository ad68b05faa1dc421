#include "items/NxTimerVariable.h"

#include "core/NxLumenApp.h"
#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxItemCopyTable.h"
#include "items/NxPublicTagNames.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

NX_IMPLEMENT_SERIAL(NxTimerVariable, NxLumenVariable, 2 | NxVersionableSchema)

NX_REGISTER_ITEM_COPY(7,
                      NxTypeMask(0, 0, 0,
                                 NxTypeMaskWords::kDownTimerVariable | NxTypeMaskWords::kUpTimerVariable, 0),
                      NxTimerVariable);

namespace {

constexpr const char* kDownTimerText = "Down Timer";
constexpr const char* kUpTimerText = "Up Timer";
// A timer always starts at 0.0.
constexpr double kStartValue = 0.0;

} // namespace

NxTimerVariable::NxTimerVariable(bool isGlobal, int scope, int owningDocumentId)
    : NxLumenVariable(isGlobal, scope, NxInitKind::OnDownload) {
    m_strTypeText = kDownTimerText;
    m_TypeMask = NxTypeMask(0, 0, 0, NxTypeMaskWords::kDownTimerVariable, 0);
    SetOwningDocumentId(owningDocumentId);
}

NxTimerVariable::NxTimerVariable(std::span<const uint8_t> record) : NxLumenVariable(record) {
    m_strTypeText = IsDownTimer() ? kDownTimerText : kUpTimerText;
}

NxTimerVariable::~NxTimerVariable() = default;

bool NxTimerVariable::IsDownTimer() const {
    return m_TypeMask.Intersects(NxTypeMask(0, 0, 0, NxTypeMaskWords::kDownTimerVariable, 0));
}

void NxTimerVariable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxTimerVariable>");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
        NxLumenVariable::Serialize(ar);
        NxXmlDump::CloseObject("</NxTimerVariable>");
        return;
    }
    ar.GetObjectSchema(); // nothing of its own in any schema
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
    NxLumenVariable::Serialize(ar);
}

void NxTimerVariable::ToRecord(std::span<uint8_t> record) const {
    NxLumenVariable::ToRecord(record);
}

int NxTimerVariable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    if (m_Id < -1)
        return 1;
    const char* name = m_strName.c_str();
    const bool down = IsDownTimer();
    const bool persistent = m_nScope == NxVariableScope::GlobalPersistent;
    std::string code;
    switch (pass) {
    case NxControllerPass::PersistentDeclarations:
    case NxControllerPass::Declarations:
        // Timers never carry the on-download bit.
        if (persistent == (pass == NxControllerPass::PersistentDeclarations))
            code =
                NxFormat(down ? "%d TVAR ^%s\n" : "%d UTVAR ^%s\n", DeclarationFlagWord(pass, false), name);
        break;
    case NxControllerPass::ArrayEntries:
        code = NxFormat("^%s ,\n", name);
        break;
    case NxControllerPass::InitializeOnRun:
    case NxControllerPass::InitializeOnDownload: {
        const int kind =
            pass == NxControllerPass::InitializeOnRun ? NxInitKind::OnRun : NxInitKind::OnDownload;
        if (!persistent && m_nInitKind == kind)
            code = NxFormat(down ? "%3.1f ^%s @!\n" : "%3.1f ^%s SetTimer\n", kStartValue, name);
        break;
    }
    case NxControllerPass::SubroutineDeclarations:
        code = NxFormat(down ? "0 TVAR ^%s\n" : "0 UTVAR ^%s\n", name);
        break;
    case NxControllerPass::PublicTags:
        if (m_bPublicAccess == 1) {
            if (!CheckNameForControllerCode())
                return 0;
            NxAddPublicTagName(NxFormatPublicTagName(NxPublicTagForm::Timer, m_strName, false));
        }
        break;
    default:
        break;
    }
    return EmitControllerCode(file, code);
}

void* NxTimerVariable::Inspect() {
    NxLumenApp* app = NxGetApp();
    return app ? app->GetUiHooks().OpenVariableInspect(*this) : nullptr;
}

std::unique_ptr<NxLumenItem> NxTimerVariable::Clone() const {
    return std::make_unique<NxTimerVariable>(*this);
}

void NxTimerVariable::FormatExportFields(NxLumenString& out) const {
    out = NxFormat("%d", m_bPublicAccess ? 1 : 0);
}

void NxTimerVariable::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    report.AppendString(NxLumenString(NxFormat("%-50s %s %-5s                %2d", m_strName.c_str(),
                                               IsDownTimer() ? "DN TIMER" : "UP TIMER",
                                               GetInitKindAbbreviation().c_str(), GetReferenceCount())));
    report.AppendNewLine();
    if (withDescription)
        AppendReportDescription(report);
}
