#include "ui/controls/NxLumenDialog.h"

#include "application/NxLumenApp.h"
#include "ui/controls/NxEventPump.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxResourceIcons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QStyle>

namespace {

constexpr int kTitleIconIds[] = {960, 961, 962, 963, 973, 974, 975, 976};

// Opens the help topic; 0 opens nothing and answers 0, else 1.
int OpenHelpTopic(int topic) {
    if (topic == 0)
        return 0;
    if (NxLumenApp* app = NxGetApp())
        app->WinHelp(static_cast<uint32_t>(topic), NxLumenApp::kHelpContext);
    return 1;
}

// Fits the dialog into its screen once more at its first activation. A place given before the
// dialog showed could only estimate its frame (title bar and borders); by its activation the
// window system has framed it, and a dialog that grew while it was laid out has its size.
class FitAtFirstActivation : public QObject {
public:
    explicit FitAtFirstActivation(NxLumenDialog& dialog) : QObject(&dialog), m_dialog(dialog) {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            m_dialog.removeEventFilter(this);
            m_dialog.KeepOnScreen();
            deleteLater();
        }
        return false;
    }

private:
    NxLumenDialog& m_dialog;
};

} // namespace

NxLumenDialog::NxLumenDialog(int templateId, QWidget* parent) : QDialog(parent), m_nTemplateId(templateId) {
    if (const NxLumenApp* app = NxGetApp())
        m_nDisplayFormat = app->GetDisplayFormat();
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget*, QWidget* now) { OnApplicationFocusChanged(now); });
}

NxLumenDialog::~NxLumenDialog() {
    disconnect(m_focusConnection);
}

void NxLumenDialog::showEvent(QShowEvent* event) {
    InitDialog();
    QDialog::showEvent(event);
}

void NxLumenDialog::InitDialog() {
    if (m_bInitDone)
        return;
    m_bInitDone = true;
    // Every Help button of the dialog's button boxes asks for the dialog's help.
    for (QDialogButtonBox* box : findChildren<QDialogButtonBox*>())
        connect(box, &QDialogButtonBox::helpRequested, this, [this] { OnCommandHelp(); });
    OnInitDialog();
    if (!m_strPlaceName.empty())
        RestoreWindowPosition(m_strPlaceName, /*cascade=*/false);
    new FitAtFirstActivation(*this);
}

void NxLumenDialog::WireStandardButtons() {
    if (auto* ok = qobject_cast<QAbstractButton*>(FindControl(this, kOkId)))
        connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    if (auto* cancel = qobject_cast<QAbstractButton*>(FindControl(this, kCancelId)))
        connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // Not OnCommandHelp: a dialog may make F1 open another reference, while Help stays its own topic.
    if (auto* help = qobject_cast<QAbstractButton*>(FindControl(this, kHelpId)))
        connect(help, &QAbstractButton::clicked, this, [this] { OpenHelpTopic(GetHelpTopicId()); });
}

void NxLumenDialog::RememberPlace(const NxLumenString& valueName) {
    m_strPlaceName = valueName;
}

int NxLumenDialog::GetControlHelpId(int controlId) const {
    const QWidget* control = FindControl(this, controlId);
    return control ? control->property(kHelpIdProperty).toInt() : 0;
}

void NxLumenDialog::OnInitDialog() {
    UpdateData(false);
    if (!m_bIconsLoaded) {
        setWindowIcon(NxResourceIcon(128));
        m_nTitleIconId = 128;
    }
    m_rectInitial = ScreenRect();
}

void NxLumenDialog::OnOK() {
    if (UpdateData(true))
        QDialog::accept();
}

void NxLumenDialog::done(int result) {
    if (!m_bDestroyed) {
        m_bDestroyed = true;
        if (!m_strPlaceName.empty())
            SaveWindowPosition(m_strPlaceName);
        OnDestroy();
    }
    QDialog::done(result);
}

bool NxLumenDialog::UpdateData(bool saveAndValidate) {
    NxDataExchange dx;
    dx.m_pDlgWnd = this;
    dx.m_bSaveAndValidate = saveAndValidate;
    DoDataExchange(dx);
    return !dx.m_bFailed;
}

int NxLumenDialog::OnCommandHelp() {
    return OpenHelpTopic(GetHelpTopicId());
}

void NxLumenDialog::OnHelpRequest(QWidget*) {
    OnCommandHelp();
}

void NxLumenDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OnHelpRequest(focusWidget());
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NxLumenDialog::OnApplicationFocusChanged(QWidget* now) {
    if (!now || (now != this && !isAncestorOf(now))) {
        if (m_nFocusControlId != -1 && OnFocusLeftDialog())
            m_nFocusControlId = -1;
        return;
    }
    // The control is the nearest widget with an id at or above the focus widget (the line edit
    // of a combo box belongs to the combo box).
    for (QWidget* widget = now; widget && widget != this; widget = widget->parentWidget()) {
        const int id = ControlIdOf(widget);
        if (id == 0)
            continue;
        if (!isAncestorOf(widget) || id == m_nFocusControlId)
            return;
        m_nFocusControlId = id;
        OnFocusControlChanged(id);
        return;
    }
}

void NxLumenDialog::DisableLockedControls() {
    for (int id : m_LockedControls)
        if (QWidget* control = FindControl(this, id))
            control->setEnabled(false);
}

void NxLumenDialog::AnimateTitleIcon() {
    m_bIconsLoaded = true;
    if (m_nTitleIconIndex < 0 || m_nTitleIconIndex > 7)
        m_nTitleIconIndex = 0;
    m_nTitleIconId = kTitleIconIds[m_nTitleIconIndex];
    setWindowIcon(NxResourceIcon(m_nTitleIconId));
    ++m_nTitleIconIndex;
}

void NxLumenDialog::PumpMessages() {
    NxEventPump::Pump();
}

bool NxLumenDialog::IsControlKeyDown() const {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

int NxLumenDialog::CaptionHeight() const {
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
}

QRect NxLumenDialog::ScreenRect() const {
    if (isWindow())
        return geometry();
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}
