/*
 * Describes a timer that counts down or up and writes its archive data, controller code, export
 * field and report row. The direction lives in the type mask of the base class, and IsDownTimer
 * reads it wherever the two kinds differ. A timer adds no stored data of its own, so loading and
 * saving are left to the base class.
 */
#include "items/NxTimerVariable.h"

#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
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

// A new timer is a down timer initialised on download. The type text and the mask are set together
// because both express the direction.
NxTimerVariable::NxTimerVariable(bool isGlobal, int scope, int owningDocumentId)
    : NxLumenVariable(isGlobal, scope, NxInitKind::OnDownload) {
    m_strTypeText = kDownTimerText;
    m_TypeMask = NxTypeMask(0, 0, 0, NxTypeMaskWords::kDownTimerVariable, 0);
    SetOwningDocumentId(owningDocumentId);
}

NxTimerVariable::NxTimerVariable(std::span<const uint8_t> record) : NxLumenVariable(record) {
    // The base constructor has already read the type mask from the record, so the direction is
    // known here.
    m_strTypeText = IsDownTimer() ? kDownTimerText : kUpTimerText;
}

NxTimerVariable::~NxTimerVariable() = default;

bool NxTimerVariable::IsDownTimer() const {
    // Just the down bit is tested, so a mask without it counts as an up timer.
    return m_TypeMask.Intersects(NxTypeMask(0, 0, 0, NxTypeMaskWords::kDownTimerVariable, 0));
}

void NxTimerVariable::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxTimerVariable>");
        // The base class schema is stored even though the timer has no fields, and loading has to
        // read it at the same point.
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
        NxLumenVariable::Serialize(ar);
        NxXmlDump::CloseObject("</NxTimerVariable>");
        return;
    }
    ar.GetObjectSchema(); // nothing of its own in any schema
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenVariable));
    NxLumenVariable::Serialize(ar);
}

int NxTimerVariable::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    // An id below -1 writes nothing and counts as success, and this holds for the public tag pass
    // too.
    if (m_Id < -1)
        return 1;
    if (pass == NxControllerPass::PublicTags)
        return AddPublicAccessTagName(file, NxPublicTagForm::Timer);
    // Timers never carry the on-download bit; an up timer is started with its own word.
    const bool down = IsDownTimer();
    // The format turns 0.0 into the text "0.0". Passes that write no initial value get an empty
    // text instead.
    const std::string value = WritesInitialValue(pass) ? NxFormat("%3.1f", kStartValue) : std::string();
    // A down timer is declared with TVAR and set with @!, an up timer with UTVAR and SetTimer.
    // Both words must come from the same direction.
    return EmitControllerCode(file,
                              FormatValueVariableLines(pass, down ? "TVAR" : "UTVAR", value,
                                                       down ? "@!" : "SetTimer", /*withInitFlag=*/false));
}

std::unique_ptr<NxLumenItem> NxTimerVariable::Clone() const {
    return std::make_unique<NxTimerVariable>(*this);
}

void NxTimerVariable::FormatExportFields(NxLumenString& out) const {
    // The export holds a single column, 1 or 0, and leaves out the initial value because it is the
    // same for all timers.
    out = NxFormat("%d", m_bPublicAccess ? 1 : 0);
}

void NxTimerVariable::FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const {
    // Both direction labels are eight characters long, so the columns after them line up without a
    // field width.
    AppendReportRow(report,
                    NxLumenString(NxFormat("%-50s %s %-5s                %2d", m_strName.c_str(),
                                           IsDownTimer() ? "DN TIMER" : "UP TIMER",
                                           GetInitKindAbbreviation().c_str(), GetReferenceCount())),
                    withDescription);
}
