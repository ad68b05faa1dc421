/*
 * Switches a live PID loop dialog between scanning, where the stored value record is written into
 * the fields, and a pause in which the user edits. Entering a value field or moving a spin leads
 * to Pause, which keeps the editable texts; ApplyField later compares against them and gathers the
 * differences in a Changes object for SendChanges. Resume and ScanFromClose start scanning again
 * with a forced refresh. WireCommonControls must run before the methods that touch the common
 * controls, whose pointers are null until then.
 */
#include "ui/inspect/NxPidViewDialog.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "core/MessageService.h"
#include "core/NxOwnedAs.h"
#include "core/UiHooks.h"
#include "core/uihooks/DebugUiHooks.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "items/pid/NxPidLoop.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxNumberEntry.h"
#include "ui/controls/NxUpDownControl.h"
#include "ui/inspect/NxDlgViewPidPlot.h"

#include <QLineEdit>
#include <QPushButton>

using namespace NxPidView;

namespace {

constexpr int kCaptionText = 2400;
constexpr int kManualText = 2419;
constexpr int kYesText = 2203;
constexpr int kNoText = 2204;
constexpr int kUnresolvedParameterText = 2936;

} // namespace

// For a subroutine parameter, OpenShown puts in the passed loop's id only after construction, so a
// view's constructor cannot rely on StrategyLoopId().
NxPidViewDialog::NxPidViewDialog(int templateId, const NxPidLoop& loop, int automaticTextId)
    : NxLiveInspectDialog(templateId, loop, kPlaceName), m_nAutomaticTextId(automaticTextId),
      m_nStrategyLoopId(loop.GetId()) {
    m_strCaptionBase = NxCodePage::ToQString("\"" + loop.GetName() + NxStrings::Get(kCaptionText));
}

NxPidViewDialog::~NxPidViewDialog() = default;

std::unique_ptr<NxPidLoop> NxPidViewDialog::ShownLoop(const NxPidLoop& loop, int& strategyLoopId) {
    strategyLoopId = loop.GetId();
    if (loop.GetId() >= -1)
        return NxOwnedAs<NxPidLoop>(loop.Clone());
    NxLumenApp* app = NxGetApp();
    CSubroutineDoc* subroutine = app ? app->FindSubroutineDoc(loop.GetOwningDocumentId()) : nullptr;
    std::unique_ptr<NxLumenItem> passed;
    std::unique_ptr<NxPidLoop> shown;
    if (subroutine && subroutine->ResolveParameterObject(passed, loop.GetId()))
        shown = NxOwnedAs<NxPidLoop>(std::move(passed));
    // A missing application object, no open subroutine document and a failed lookup all end here,
    // so the user gets the same message for each.
    if (!shown) {
        NxMessageBox(kUnresolvedParameterText, MB_OK);
        return nullptr;
    }
    // Must be read before SetId below overwrites the copy's id with the parameter's.
    strategyLoopId = shown->GetId();
    shown->SetName(loop.GetName());
    shown->SetId(loop.GetId());
    shown->SetOwningDocumentId(loop.GetOwningDocumentId());
    shown->SetGlobal(0);
    return shown;
}

void NxPidViewDialog::OnAddWatch() {
    if (Loop().GetId() >= -1) {
        NxLiveInspectDialog::OnAddWatch();
        return;
    }
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    std::unique_ptr<NxLumenItem> passed;
    app->GetDataDude().FindItemById(passed, m_nStrategyLoopId, Loop().GetTypeMask(), NxScopeStrategy, -1);
    if (!passed)
        return;
    app->GetUiHooks().Debug().RunAddWatchDialog(*passed, NxLumenString(), /*insertPosition=*/-1);
}

QString NxPidViewDialog::Text(int id) {
    return NxCodePage::ToQString(NxStrings::Get(id));
}

// The cast is unchecked and rests on the constructor handing nothing but an NxPidLoop to the base.
const NxPidLoop& NxPidViewDialog::Loop() const {
    return static_cast<const NxPidLoop&>(Item());
}

void NxPidViewDialog::WireCommonControls(const CommonControls& controls) {
    m_controls = controls;
    controls.commSpin->SetBuddy(controls.comm);
    SetFieldColour(controls.error, ButtonFaceColour());
    WireStandardButtons();
    connect(controls.apply, &QPushButton::clicked, this, &NxPidViewDialog::OnApply);
    connect(controls.watch, &QPushButton::clicked, this, &NxPidViewDialog::OnAddWatch);
    connect(controls.commSpin, &NxUpDownControl::PositionChanged, this, &NxPidViewDialog::OnCommSpin);
}

void NxPidViewDialog::ShowCommonControls() {
    m_controls.name->setText(NxCodePage::ToQString(Loop().GetName()));
    m_controls.name->setFocusPolicy(Qt::ClickFocus);
    m_controls.error->setFocusPolicy(Qt::ClickFocus);
    m_controls.apply->setEnabled(false);
}

void NxPidViewDialog::ScanFromClose() {
    m_controls.close->setFocus();
    m_bForceRefresh = true;
    SetScanning(true);
}

// Pausing leaves Apply as it is; OnEdited or ShowSpinChoice enables it once there is something to
// send.
void NxPidViewDialog::SetScanning(bool on) {
    NxLiveInspectDialog::SetScanning(on);
    if (on)
        m_controls.apply->setEnabled(false);
}

// ---- Pausing and editing ----

void NxPidViewDialog::OnFocusControlChanged(int id) {
    if (IsValueField(id)) {
        // Moving between value fields while already paused does nothing, so the texts of the first
        // pause stay the reference.
        if (IsScanning()) {
            Pause();
            m_pPlot->AddBreak();
        }
        return;
    }
    if (IsScanning())
        return;
    m_bForceRefresh = true;
    // Focus reaches Apply before its click is handled; resuming here would let the next record
    // overwrite the edits before OnApply reads them.
    if (id != kApplyId)
        Resume();
}

void NxPidViewDialog::Pause() {
    // A second pause must not renew the kept texts: with "50" edited to "60" and a spin moved
    // next, "60" would become the reference and the edit would count as unchanged.
    if (!IsScanning())
        return;
    m_editStartTexts.clear();
    for (int id : EditableFieldIds())
        if (auto* field = qobject_cast<QLineEdit*>(FindControl(this, id)))
            m_editStartTexts[id] = Trimmed(field);
    SetScanning(false);
}

void NxPidViewDialog::Resume() {
    // The record is forgotten before scanning starts, so that the first record to arrive already
    // counts as new.
    ForgetShownRecord();
    m_bForceRefresh = true;
    SetScanning(true);
    m_pPlot->AddBreak();
}

bool NxPidViewDialog::Changed(const QLineEdit* field) const {
    const auto found = m_editStartTexts.find(ControlIdOf(field));
    // The comparison is of text, not numbers: "50" retyped as "50.0" counts as changed, while
    // blanks around it do not.
    return found != m_editStartTexts.end() && found->second != Trimmed(field);
}

void NxPidViewDialog::ShowSpinChoice(QLineEdit* field, const QString& text) {
    // Pausing comes before the new text is set, so the kept text is the old one and the choice
    // shows up as a change.
    Pause();
    field->setText(text);
    SetFieldColour(field, kMagenta);
    m_controls.apply->setEnabled(true);
}

void NxPidViewDialog::OnCommSpin(int position) {
    // The spin already stands where the user put it. If the next record agrees with that position,
    // ShowCommEnable would return early and leave the field magenta without this flag.
    m_bForceComm = true;
    ShowSpinChoice(m_controls.comm, Text(position == 1 ? kYesText : kNoText));
}

void NxPidViewDialog::OnModeSpin(QLineEdit* field, bool* force, int position) {
    if (force)
        *force = true;
    ShowSpinChoice(field, Text(position == 1 ? kManualText : m_nAutomaticTextId));
}

void NxPidViewDialog::OnEdited(QLineEdit* field) {
    // Text written by the refresh while scanning must not be marked as a user's edit.
    if (IsScanning())
        return;
    SetFieldColour(field, kMagenta);
    m_controls.apply->setEnabled(true);
}

// ---- Showing ----

void NxPidViewDialog::ShowStored() {
    ShowError();
    if (IvalIsGood(Status(m_stored)))
        ShowCommEnable();
    ShowValues();
    // Cleared last because ShowMode tests it to decide whether an unchanged mode is written again.
    m_bForceRefresh = false;
}

void NxPidViewDialog::ShowError() {
    const int16_t status = Status(m_stored);
    QLineEdit* field = m_controls.error;
    SetFieldColour(field, status != 0 ? kRed : ButtonFaceColour());
    QString text;
    // An unknown status keeps the previous text although the colour has changed. Equal text is not
    // set again, as setText would drop the user's selection and cursor position.
    if (StatusText(status, &text) && text != field->text())
        field->setText(text);
}

void NxPidViewDialog::ShowCommEnable() {
    // The flag is the lowest bit of byte 2, between the 16-bit status and the engine's record at
    // 3.
    const bool enabled = m_stored[2] & 0x1;
    const int position = enabled ? 1 : 2;
    if (m_controls.commSpin->Position() == position && !m_bForceComm)
        return;
    SetFieldColour(m_controls.comm, enabled ? kGreen : kRed);
    m_controls.comm->setText(Text(enabled ? kYesText : kNoText));
    m_controls.commSpin->SetPosition(position);
    m_bForceComm = false;
}

void NxPidViewDialog::ShowMode(QLineEdit* field, NxUpDownControl* spin, bool& force, bool automatic) {
    const int position = automatic ? 2 : 1;
    if (spin->Position() == position && !force && !m_bForceRefresh)
        return;
    SetFieldColour(field, automatic ? kGreen : kYellow);
    field->setText(Text(automatic ? m_nAutomaticTextId : kManualText));
    spin->SetPosition(position);
    force = false;
}

// ---- Apply ----

bool NxPidViewDialog::ApplyField(QLineEdit* field, const char* label, float low, float high, uint64_t bit,
                                 bool xval, Changes& changes, float* out) {
    if (!Changed(field)) {
        if (out) {
            bool ok = false;
            const float value = Trimmed(field).toFloat(&ok);
            *out = ok ? value : 0.0f;
        }
        return true;
    }
    // A changed XVAL is sent only while the unit's record is good.
    if (xval && Status(m_stored) != 0)
        return true;
    float value = 0;
    // A refused entry adds nothing to the changes; the false return is the caller's signal to stop
    // before sending.
    if (!ValidateFloatEntry(&value, field, label, low, high, /*alwaysCheck=*/true))
        return false;
    if (xval)
        changes.AddXval(bit, value);
    else
        changes.AddIval(bit, value);
    if (out)
        *out = value;
    return true;
}

void NxPidViewDialog::SendChanges(const Changes& changes) {
    if (NxDebugDude* engine = Engine())
        WriteChanges(*engine, GetInspectName(), m_bInspectIsParam, changes);
}
