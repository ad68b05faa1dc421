/*
 * Lets the user enter a subroutine parameter's prompt, type and name, and writes them to the
 * caller's parameter only once the checks have passed. OnInitDialog fills the type list from the
 * masks that fit kOfferedKinds and loads the current values; OnOK reads the fields, checks them in
 * order and stops at the first failure. A changed name also goes through CheckNameConflicts, which
 * can hand back a local variable to take over. That result stays a local of OnOK until the final
 * writes, so a later refusal simply drops it.
 */
#include "ui/blocks/NxDlgEditSubroutineParameter.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxTypeMaskNames.h"
#include "instructions/NxSubOperandDescription.h"
#include "language/NxReservedWords.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxBalloon.h"
#include "ui_NxDlgEditSubroutineParameter.h"

#include <QComboBox>
#include <QLineEdit>

#include <array>

namespace words = NxTypeMaskWords;

namespace {

constexpr int kAddCaption = 3116;
constexpr int kEditCaption = 3117;
constexpr int kNoPrompt = 3118;
constexpr int kNoName = 3119;
constexpr int kNoType = 3120;
constexpr int kInvalidName = 449;
// This text and the next are format strings that take the conflicting name as their argument.
constexpr int kNameOfLocal = 3128;
constexpr int kNameOfParameter = 3129;
constexpr int kNameExists = 3130;
constexpr int kConvertQuestion = 2674;
constexpr int kReservedName = 3018;
const char* const kPlaceName = "Subroutine Parameter";

} // namespace

// Digital point kinds (first word), the second word's two kinds, the I/O unit kinds (third and
// fifth words), and pointer tables, communication handles, strings, literals, numeric tables,
// numeric variables and timers (fourth word).
const NxTypeMask NxDlgEditSubroutineParameter::kOfferedKinds(words::kDigitalPoints,
                                                             words::kAnalogInputOrOutput, words::kAllUnitsLow,
                                                             words::kAllKindsWord3 & ~words::kPointer,
                                                             words::kAllUnitsHigh);

// The parameter is held by reference and written by OnOK, so the caller's object must outlive the
// dialog.
NxDlgEditSubroutineParameter::NxDlgEditSubroutineParameter(QWidget* parent, int mode,
                                                           NxSubOperandDescription& parameter,
                                                           int subroutineId)
    : NxLumenDialog(kTemplateId, parent), m_nMode(mode), m_Parameter(parameter),
      m_nSubroutineId(subroutineId), m_ui(std::make_unique<Ui::NxDlgEditSubroutineParameter>()) {
    m_ui->setupUi(this);
    WireStandardButtons();
    RememberPlace(kPlaceName);
}

NxDlgEditSubroutineParameter::~NxDlgEditSubroutineParameter() = default;

void NxDlgEditSubroutineParameter::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    setWindowTitle(NxCodePage::ToQString(NxStrings::Get(m_nMode == modeAdd ? kAddCaption : kEditCaption)));
    NxLumenApp* app = NxGetApp();
    const CSubroutineDoc* subroutine = app ? app->FindSubroutineDoc(m_nSubroutineId) : nullptr;
    // Without an open subroutine document the type list stays empty, so OnOK cannot get past its
    // type check.
    if (!subroutine)
        return;
    // The masks and names are parallel: entry i of one belongs to entry i of the other. OnOK uses
    // the combo's current index directly on m_TypeMasks, so the combo must keep this order;
    // sorting it would store the wrong type.
    ListMatchingTypes(kOfferedKinds, m_TypeMasks, m_TypeNames, subroutine->GetFeatureFlags());
    int selected = -1;
    for (size_t index = 0; index < m_TypeNames.size(); ++index) {
        m_ui->typeCombo->addItem(NxCodePage::ToQString(m_TypeNames[index]), static_cast<int>(index));
        if (selected < 0 && m_TypeMasks[index] == m_Parameter.GetTypeMask())
            selected = static_cast<int>(index);
    }
    // A new parameter has no type yet: none is chosen.
    m_ui->typeCombo->setCurrentIndex(selected);
    m_ui->promptEdit->setMaxLength(kPromptLimit);
    m_ui->nameEdit->setMaxLength(kNameLimit);
    SetControlText(m_ui->promptEdit, m_Parameter.GetPrompt());
    SetControlText(m_ui->nameEdit, m_Parameter.GetOperandPseudoName());
    // The type of a parameter in use stays as it is.
    m_ui->typeCombo->setEnabled(!m_Parameter.GetWorkingWords()[0]);
}

void NxDlgEditSubroutineParameter::Refuse(QWidget* control, const std::string& text) {
    control->setFocus();
    ShowBalloonText(control, text);
}

// Works from the widest question to the narrowest: is the name used in the subroutine at all, does
// a parameter hold it, is it a local of another kind, and may that local be converted. True with
// conversion untouched means the name is free.
bool NxDlgEditSubroutineParameter::CheckNameConflicts(const NxLumenString& name, const NxTypeMask& kind,
                                                      Conversion& conversion) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return true;
    NxDataDude& db = app->GetDataDude();
    if (!db.FindNameInScope(name, NxScopeSubroutine, m_nSubroutineId))
        return true;
    // The list of the parameter's local variable (a literal kind is held by its variable).
    std::unique_ptr<NxLumenItem> sameKind;
    db.FindItemByName(sameKind, name, GetParameterVariableMask(kind), NxScopeSubroutine, m_nSubroutineId);
    const std::string shown = name;
    // Ids below -1 mark an item that belongs to a parameter, so -2 is refused here while -1 and
    // above go on to the checks for locals.
    if (sameKind && sameKind->GetId() < -1) {
        Refuse(m_ui->nameEdit, NxFormat(NxStrings::Get(kNameOfParameter).c_str(), shown.c_str()));
        return false;
    }
    // A local variable of another kind in the same list cannot become this parameter.
    if (!sameKind || sameKind->GetTypeMask() != GetParameterVariableMask(kind)) {
        // A null sameKind also ends here: the name is taken in the subroutine, but not in the list
        // searched for this kind.
        Refuse(m_ui->nameEdit, NxStrings::Get(kNameExists));
        return false;
    }
    // Only a parameter being added can take over a local; an existing one is refused before the
    // question is asked.
    if (m_nMode == modeEdit) {
        Refuse(m_ui->nameEdit, NxFormat(NxStrings::Get(kNameOfLocal).c_str(), shown.c_str()));
        return false;
    }
    if (NxMessageBox(kConvertQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_ui->nameEdit->setFocus();
        return false;
    }
    conversion.localId = sameKind->GetId();
    conversion.referenceCount = sameKind->GetReferenceCount();
    return true;
}

void NxDlgEditSubroutineParameter::OnOK() {
    NxLumenString prompt;
    NxLumenString name;
    if (!ReadControlText(m_ui->promptEdit, prompt) || !ReadControlText(m_ui->nameEdit, name))
        return;
    const int type = m_ui->typeCombo->currentIndex();
    if (prompt.empty())
        return Refuse(m_ui->promptEdit, NxStrings::Get(kNoPrompt));
    if (type < 0 || static_cast<size_t>(type) >= m_TypeMasks.size())
        return Refuse(m_ui->typeCombo, NxStrings::Get(kNoType));
    if (name.empty())
        return Refuse(m_ui->nameEdit, NxStrings::Get(kNoName));
    if (!IsValidItemName(name))
        return Refuse(m_ui->nameEdit, NxStrings::Get(kInvalidName));
    const NxTypeMask kind = m_TypeMasks[static_cast<size_t>(type)];
    Conversion conversion;
    // An unchanged name skips the conflict check, since the lookup could find the parameter's own
    // variable and refuse it.
    if (name != m_Parameter.GetOperandPseudoName() && !CheckNameConflicts(name, kind, conversion))
        return;
    // This runs after the conversion question, so even a Yes there can still end in a refusal,
    // with the parameter unchanged.
    if (IsReservedScriptName(name, /*includeSubroutines=*/1))
        return Refuse(m_ui->nameEdit, NxStrings::Get(kReservedName));
    // Every rule passed: only now does the parameter change, a conversion included.
    if (conversion.localId != -1) {
        // Word 0 marks the parameter as in use, which disables the type list the next time it is
        // edited. For a local with id 7 and 3 references, words 0, 2 and 3 become 1, 3 and 7; word
        // 1 is left as it was.
        std::array<int32_t, 4>& working = m_Parameter.GetWorkingWords();
        working[0] = 1;
        working[2] = conversion.referenceCount;
        working[3] = conversion.localId;
    }
    m_Parameter.SetPrompt(prompt);
    m_Parameter.SetOperandPseudoName(name);
    m_Parameter.SetTypeMask(kind);
    QDialog::accept();
}
