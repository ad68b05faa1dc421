/*
 * Asks for a chart's name and description and closes only once the name has passed a chain of
 * checks. OnInitDialog remembers the incoming name and fills the fields from the public strings;
 * OnOK reads them back and compares with the remembered name. The rules sit in a free function, so
 * they can also be run in another order without this dialog.
 */
#include "ui/flowchart/NxDlgNameFlowchart.h"

#include "core/MessageService.h"
#include "database/NxDataDude.h"
#include "items/NxItemAccess.h"
#include "language/NxReservedWords.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxSmallHelpers.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxPlainTextLimit.h"
#include "ui_NxDlgNameFlowchart.h"

#include <QPlainTextEdit>

namespace {

constexpr int kAddCaption = 650;
constexpr int kRenameCaption = 651;
constexpr int kEmptyName = 652;
constexpr int kNameTaken = 653;
constexpr int kDeviceName = 654;
constexpr int kNotAName = 449;
constexpr int kReservedName = 2924;
constexpr int kPowerupName = 374;
constexpr int kInterruptName = 375;
constexpr int kNameWord = 132;
constexpr const char* kInterruptQuestion =
    "A chart named \"Interrupt\" has special meaning and behaves differently than regular charts.\nIt is "
    "primarily intended to be used with vintra serial brains and Event/Reactions.\n\nDo you want to continue "
    "using the \"Interrupt\" name for this chart?";

bool NameTaken(const NxLumenString& name) {
    // Without a database no name counts as taken.
    NxDataDude* database = NxItemAccess::Database();
    return database && database->FindNameInScope(name, NxScopeStrategy, -1) != nullptr;
}

} // namespace

int FindChartNameFault(const NxLumenString& name, const NxLumenString& oldName, bool copyOrder) {
    if (name.empty())
        return kEmptyName;
    // Both orders run the same checks; the order only decides which message a name gets when it
    // breaks several rules. A name that is both taken and not valid gives 449 here and 653 below.
    if (copyOrder) {
        if (!IsValidItemName(name))
            return kNotAName;
        if (NameTaken(name))
            return kNameTaken;
        if (IsReservedScriptName(name, /*includeSubroutines=*/1))
            return kReservedName;
        return 0;
    }
    // An unchanged name would otherwise be found as taken by the chart itself, and a change of the
    // description alone would be refused.
    if (name == oldName)
        return 0;
    if (NameTaken(name))
        return kNameTaken;
    if (IsReservedScriptName(name, /*includeSubroutines=*/1))
        return kReservedName;
    if (!IsValidItemName(name))
        return kNotAName;
    return 0;
}

NxDlgNameFlowchart::NxDlgNameFlowchart(int kind, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgNameFlowchart>()), m_nKind(kind) {
    m_ui->setupUi(this);
    WireStandardButtons();
    NxLimitPlainText(m_ui->descriptionEdit, kDescriptionLimit);
}

NxDlgNameFlowchart::~NxDlgNameFlowchart() = default;

void NxDlgNameFlowchart::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    m_ui->nameEdit->setMaxLength(kNameLimit);
    m_strOldName = m_strName;
    setWindowTitle(NxCodePage::ToQString(NxStrings::Get(m_nKind == addChart ? kAddCaption : kRenameCaption)));
    // The Powerup chart keeps its name; its description can still change.
    if (m_nKind == renameChart && m_strName.CompareNoCase(NxStrings::Get(kPowerupName)) == 0)
        m_ui->nameEdit->setReadOnly(true);
    m_ui->nameLabel->setText(NxCodePage::ToQString("&" + NxStrings::Get(kNameWord) + ":"));
    UpdateData(false);
    m_ui->nameEdit->setFocus();
}

void NxDlgNameFlowchart::DoDataExchange(NxDataExchange& dx) {
    DDX_TextString(dx, m_ui->nameEdit, m_strName);
    DDX_TextString(dx, m_ui->descriptionEdit, m_strDescription);
}

void NxDlgNameFlowchart::OnOK() {
    // This overwrites m_strName with the typed text even if the name is refused below, so each
    // attempt has to compare with m_strOldName instead.
    if (!UpdateData(true))
        return;
    const auto refuse = [this](int stringId) {
        ShowBalloonTextId(m_ui->nameEdit, stringId);
        m_ui->nameEdit->setFocus();
    };
    if (const int fault = FindChartNameFault(m_strName, m_strOldName)) {
        refuse(fault);
        return;
    }
    // The question comes up for any letter case of the name, but not when the chart already had
    // exactly this name. Any answer but Yes returns to the name field.
    if (m_strName != m_strOldName && m_strName.CompareNoCase(NxStrings::Get(kInterruptName)) == 0 &&
        NxMessageBox(kInterruptQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_ui->nameEdit->setFocus();
        return;
    }
    if (IsReservedDeviceName(m_strName)) {
        refuse(kDeviceName);
        return;
    }
    QDialog::accept();
}
