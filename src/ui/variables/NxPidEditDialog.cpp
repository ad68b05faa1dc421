/*
 * Runs the part of a PID loop edit that does not depend on which form is open. The form hands over
 * its controls through WireCommonControls, which has to come first because every other method
 * reaches the widgets through m_controls, and these pointers are null until then. Values go from
 * the stored loop into m_values and from there into the controls through FillControls. On OK they
 * travel back through ReadControls into a separate working loop that CommitEdit supplies.
 */
#include "ui/variables/NxPidEditDialog.h"

#include "core/NxAppCore.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxBalloon.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

constexpr int kCaptionAdd = 321;
constexpr int kCaptionEdit = 322;
constexpr int kPlaceName = 156;
constexpr int kNoName = 323;

} // namespace

NxPidEditDialog::NxPidEditDialog(int templateId, const NxPidLoopEdit& edit, QWidget* parent)
    : NxLumenDialog(templateId, parent), m_edit(edit) {}

void NxPidEditDialog::WireCommonControls(const CommonControls& controls) {
    m_controls = controls;
    NxPidLists::LimitTyping(*this, PointListControls());
    WireStandardButtons();
    // currentIndexChanged fires for selections made by code as well as by the user, so these
    // handlers can also run while a form fills its lists and must cope with a half-filled form.
    connect(controls.inputSource, &QComboBox::currentIndexChanged, this,
            &NxPidEditDialog::OnInputSourceChanged);
    connect(controls.inputPoint, &QComboBox::currentIndexChanged, this,
            &NxPidEditDialog::OnInputPointChanged);
    connect(controls.setpointSource, &QComboBox::currentIndexChanged, this,
            &NxPidEditDialog::OnSetpointSourceChanged);
    connect(controls.setpointPoint, &QComboBox::currentIndexChanged, this,
            &NxPidEditDialog::OnSetpointPointChanged);
    connect(controls.outputPoint, &QComboBox::currentIndexChanged, this,
            &NxPidEditDialog::OnOutputPointChanged);
    connect(controls.mode, &QComboBox::currentIndexChanged, this, &NxPidEditDialog::OnModeChanged);
}

// The caller owns the returned loop. When none is found, m_values keeps its defaults apart from
// the gain.
std::unique_ptr<NxPidLoop> NxPidEditDialog::LoadStoredValues() {
    std::unique_ptr<NxPidLoop> stored = FindStoredPidLoop(m_edit.m_nLoopId);
    if (!stored) {
        m_values.m_fGain = 0.0f;
        return nullptr;
    }
    m_values = *stored;
    return stored;
}

// ---- Opening ----

void NxPidEditDialog::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    setWindowTitle(NxCodePage::ToQString(NxStrings::Get(m_edit.m_bNew ? kCaptionAdd : kCaptionEdit)));
    RestoreWindowPosition(NxStrings::Get(kPlaceName), false);
    NxAppCore* app = NxGetAppCore();
    // The pending name has to reach m_values before FillControls, which shows it; an empty one
    // leaves the name alone.
    if (m_edit.m_bNew && app && app->GetItemOnTheFly() && !app->GetItemOnTheFly()->GetName().empty())
        m_values.SetName(app->GetItemOnTheFly()->GetName());
    FillControls();
    if (app && app->GetMode() == NxAppCore::modeOnline) {
        m_LockedControls = LockedControlIds();
        DisableLockedControls();
    }
}

void NxPidEditDialog::OnModeChanged() {
    // The list index itself is the stored mode, so the order of the list's entries must match the
    // mode numbers.
    m_values.m_Mode = m_controls.mode->currentIndex();
}

// ---- Missing points ----

void NxPidEditDialog::OnFocusControlChanged(int id) {
    CheckMissingPoints(id);
}

NxPidLists::PointLists NxPidEditDialog::PointListControls() const {
    return {m_controls.inputPoint, m_controls.setpointPoint, m_controls.outputPoint};
}

bool NxPidEditDialog::CheckMissingPoints(int focusId) {
    return NxPidLists::CheckTypedPoints(*this, PointListControls(), focusId,
                                        [this](QComboBox* list) { return OfferMissing(list); });
}

NxPidEditDialog::OfferAnswer NxPidEditDialog::AskForMissingPoint(QComboBox* list) {
    // The typed name is taken before the offer runs, so the answer carries what the user entered
    // even if the list changes meanwhile. Text that cannot be converted becomes an empty name.
    OfferAnswer offer{NxPidLists::Offer::cancelled, -1,
                      NxCodePage::FromQString(list->currentText()).value_or(std::string())};
    offer.answer =
        NxPidLists::OfferMissingPoint(list, PointListControls(), m_edit.m_nUnitId, offer.createdId);
    return offer;
}

// ---- OK ----

bool NxPidEditDialog::ReadName(NxPidLoop& loop, const NxTypeMask& kind) {
    if (!NxPidLists::ReadNameAndPlace(loop, kind, m_edit, *m_controls.name, *m_controls.description))
        return Refuse(m_controls.name, kNoName);
    return true;
}

bool NxPidEditDialog::Refuse(QWidget* control, int messageId) {
    return RefuseText(control, NxStrings::Get(messageId));
}

bool NxPidEditDialog::RefuseText(QWidget* control, const std::string& text) {
    ShowBalloonText(control, text);
    // Only line edits have their text selected; a combo box just gets the balloon and the focus.
    if (auto* field = qobject_cast<QLineEdit*>(control))
        field->selectAll();
    control->setFocus(Qt::OtherFocusReason);
    // The constant false lets a reader refuse and leave in one statement, as ReadName does.
    return false;
}

void NxPidEditDialog::OnOK() {
    NxPidLists::CommitEdit(
        *this, m_edit, [this] { return CheckMissingPoints(kOkId); },
        [this](NxPidLoop& loop) { return ReadControls(loop); },
        [this](int message) { Refuse(m_controls.name, message); });
}

void NxPidEditDialog::OnDestroy() {
    // Must be the same text OnInitDialog restores with, or the position is not found again.
    SaveWindowPosition(NxStrings::Get(kPlaceName));
}
