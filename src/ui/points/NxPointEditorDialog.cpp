/*
 * Holds the state two point editors have in common and moves it between a stored point, the form's
 * controls and the point that OK builds. UseRows has to come first, because the control pointers
 * are null until then. For an edited point, TakeStoredFields must precede ReadUnit, which looks up
 * the unit and channel it sets; the row methods in turn rely on the unit facts and on
 * m_nDirection. On OK, ReadyForOk reads the fields, the name check and CopyRowsTo use them, and
 * CloseWhenApplied turns the result into a message, a closed dialog or one that stays open.
 */
#include "ui/points/NxPointEditorDialog.h"

#include "application/NxLumenApp.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoPointEdit.h"
#include "io/NxIoUnit.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxBalloon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

// Add mode ignores a point id passed in, so m_nPointId stays -1 until CloseWhenApplied stores the
// new one.
NxPointEditorDialog::NxPointEditorDialog(int templateId, QWidget* parent, const Ids& ids,
                                         const Arguments& arguments)
    : NxLumenDialog(templateId, parent), m_Ids(ids), m_bAddMode(arguments.addMode),
      m_nUnitId(arguments.unitId), m_nChannel(arguments.channel),
      m_nPointId(arguments.addMode ? -1 : arguments.pointId), m_Kind(arguments.kind),
      m_nModuleId(arguments.moduleId), m_bDirectionFixed(arguments.directionFixed) {}

void NxPointEditorDialog::UseRows(const Rows& rows) {
    m_Rows = rows;
    WireStandardButtons();
    connect(m_Rows.publicAccess, &QAbstractButton::clicked, this, &NxPointEditorDialog::OnPublicClicked);
    // The link runs one way: the spin box writes its value into the edit field. Naming the edit as
    // context ends the connection when the edit is destroyed.
    connect(m_Rows.securitySpin, &QSpinBox::valueChanged, m_Rows.securityEdit,
            [edit = m_Rows.securityEdit](int value) { edit->setText(QString::number(value)); });
}

// UpdateData(true) fills the three members from the form, so code that runs on OK must call
// ReadyForOk before it uses them.
void NxPointEditorDialog::DoDataExchange(NxDataExchange& dx) {
    DDX_TextString(dx, m_Ids.nameField, m_strName);
    DDX_TextString(dx, m_Ids.descriptionField, m_strDescription);
    DDX_TextInt(dx, m_Ids.securityField, m_nSecurity);
}

void NxPointEditorDialog::OnDestroy() {
    SaveWindowPosition(NxStrings::Get(m_Ids.placeName));
}

// ---- The point and its unit ----

std::unique_ptr<NxIoUnit> NxPointEditorDialog::FetchUnit() const {
    return NxIoAccess::FindUnit(m_nUnitId);
}

std::unique_ptr<NxLumenItem> NxPointEditorDialog::FetchStoredItem(const NxTypeMask& kinds) const {
    return NxIoAccess::FindStrategyItem(m_nPointId, kinds);
}

// The stored place replaces the unit and channel given to the constructor.
void NxPointEditorDialog::TakeStoredFields(const NxIoPoint& point) {
    m_nChannel = point.GetChannel();
    m_nUnitId = point.GetOwningUnitId();
    m_strName = point.GetName();
    m_strDescription = point.GetDescription();
    m_nSecurity = point.GetSecurity();
}

void NxPointEditorDialog::ReadUnit() {
    // The fetched unit lives only until the end of this statement, so no pointer into it may be
    // kept.
    m_Unit = ReadPointUnitFacts(FetchUnit().get(), m_nChannel);
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    // The module pointer refers to an entry of the definition lists and is not owned here. It
    // stays null for other unit families.
    if (lists && m_Unit.IsNewerUnit())
        m_pTLMModule = lists->m_TLMModules.FindByModuleId(m_nModuleId);
}

const NxLumenItem* NxPointEditorDialog::PendingItem() {
    NxLumenApp* app = NxGetApp();
    return app ? app->GetItemOnTheFly() : nullptr;
}

bool NxPointEditorDialog::AdoptPendingItem(const NxLumenItem& pending, bool pendingInput,
                                           bool pendingOutput) {
    // The name is taken only if the current direction, the position and the pending item all
    // agree.
    if ((m_nDirection == kInput && m_Unit.canBeInput && pendingInput) ||
        (m_nDirection == kOutput && m_Unit.canBeOutput && pendingOutput)) {
        m_Rows.name->setText(NxCodePage::ToQString(pending.GetName()));
        return false;
    }
    // True means that the position dictated the direction, even if it already had that value; the
    // pending name is then not taken. A position that takes both directions leaves everything as
    // it was.
    if (!m_Unit.canBeInput) {
        m_nDirection = kOutput;
        return true;
    }
    if (!m_Unit.canBeOutput) {
        m_nDirection = kInput;
        return true;
    }
    return false;
}

// ---- The shared rows ----

void NxPointEditorDialog::ShowCaptionAndPlace() {
    setWindowTitle(NxCodePage::ToQString(NxStrings::Get(m_bAddMode ? m_Ids.addCaption : m_Ids.editCaption)));
    RestoreWindowPosition(NxStrings::Get(m_Ids.placeName), false);
}

void NxPointEditorDialog::FillInOut() {
    FillDirectionCombo(*m_Rows.direction, m_Ids.inputText, m_Ids.outputText, m_nDirection == kOutput);
}

void NxPointEditorDialog::ShowNewPointRows() {
    m_Rows.defaultNo->setChecked(true);
    m_Rows.watchdogNo->setChecked(true);
    m_Rows.enable->setChecked(true);
    m_Rows.quality->setChecked(m_Unit.HasQualityFamily());
    m_Rows.publicAccess->setChecked(false);
    m_Rows.write->setChecked(false);
    // Write access depends on public access, which a new point starts without.
    m_Rows.write->setEnabled(false);
    m_Rows.securitySpin->setValue(0);
}

void NxPointEditorDialog::ShowPointRows(const NxIoPoint& point) {
    (point.IsWatchdogEnabled() ? m_Rows.watchdogYes : m_Rows.watchdogNo)->setChecked(true);
    m_Rows.enable->setChecked(point.IsEnabled());
    m_Rows.quality->setChecked(m_Unit.HasQualityFamily() && point.IsQualityIndicatorEnabled());
    m_Rows.publicAccess->setChecked(point.GetPublicAccess());
    // Only an output can be written from outside.
    const bool writable = point.GetPublicAccess() && m_nDirection == kOutput;
    // m_nDirection must be set before this runs. For an input the box is cleared and disabled even
    // if the point has the write flag, and CopyRowsTo then clears that flag.
    m_Rows.write->setEnabled(writable);
    m_Rows.write->setChecked(writable && point.GetPublicAccessWrites());
    m_Rows.securitySpin->setValue(point.GetSecurity());
}

void NxPointEditorDialog::HideSecurityRow() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_Rows.securityLabel, m_Rows.securityEdit, m_Rows.securitySpin}) {
        // Hidden controls keep their values, so the security number remains in the form.
        control->setEnabled(false);
        control->hide();
    }
}

// Qt sends clicked for a user's click but not for setChecked, so filling the rows does not run
// this.
void NxPointEditorDialog::OnPublicClicked() {
    const bool isPublic = m_Rows.publicAccess->isChecked();
    // Taking public access away also drops the write choice, and ticking it again does not bring
    // that back.
    if (!isPublic)
        m_Rows.write->setChecked(false);
    m_Rows.write->setEnabled(isPublic && m_nDirection == kOutput);
}

// ---- OK ----

bool NxPointEditorDialog::ReadyForOk() {
    NxLumenApp* app = NxGetApp();
    // The mode is checked before the fields are read, so outside Configure mode the dialog closes
    // without judging its input. False tells the caller to stop in both cases.
    if (!app || app->GetMode() != NxAppCore::modeConfigure) {
        reject();
        return false;
    }
    return UpdateData(true);
}

// True means refused: the caller must not go on to build the point.
bool NxPointEditorDialog::RefuseEmptyName(int messageId) {
    if (!m_strName.empty())
        return false;
    ShowBalloonTextId(m_Rows.name, messageId);
    m_Rows.name->setFocus();
    return true;
}

void NxPointEditorDialog::RefuseName(int messageId) {
    ShowBalloonTextId(m_Rows.name, messageId);
    m_Rows.name->selectAll();
    m_Rows.name->setFocus();
}

void NxPointEditorDialog::CopyRowsTo(NxIoPoint& point) const {
    point.SetEnabled(m_Rows.enable->isChecked());
    // On a unit family without the indicator, the point keeps the setting it came with.
    if (m_Unit.HasQualityFamily())
        point.SetQualityIndicatorEnabled(m_Rows.quality->isChecked());
    // Both outcomes are written out, so a flag already set in the point is cleared when its box is
    // not ticked.
    if (m_Rows.publicAccess->isChecked())
        point.SetPublicAccess();
    else
        point.ClearPublicAccess();
    if (m_Rows.write->isChecked())
        point.SetPublicAccessWrites();
    else
        point.ClearPublicAccessWrites();
    // The number comes from the member read by ReadyForOk, not from the spin box. The cast keeps
    // eight bits, so it must lie in 0 to 255.
    point.SetSecurity(static_cast<uint8_t>(m_nSecurity));
}

void NxPointEditorDialog::CloseWhenApplied(NxItemApplyResult result, const NxIoPointEdit& edit,
                                           const NxNameRefusalMessages& messages) {
    // A nonzero message id means that the name was refused; the dialog stays open with the name
    // selected for retyping.
    if (const int message = NxUnitItemCommit::NameRefusalMessage(result, messages)) {
        RefuseName(message);
        return;
    }
    if (!NxUnitItemCommit::ClosesEditor(result))
        return;
    // The id is stored before done ends the dialog, so GetPointId is right as soon as the caller
    // regains control.
    m_nPointId = edit.m_nItemId;
    done(QDialog::Accepted);
}
