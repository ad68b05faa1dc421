/*
 * Keeps the program responsive while an operation works on the user-interface thread.
 * CreateModeless disables the owner, takes the busy guard and initializes the dialog, where the
 * stored range, captions and layout reach the controls; the operation then moves the bar and
 * pumps. Code shared by both templates goes through m_controls, while m_ui exists only for the
 * plain one and is tested before use. DestroyWindow undoes the opening and also runs from the
 * destructor.
 */
#include "ui/debug/NxDlgProgress.h"

#include "platform/text/NxCodePage.h"
#include "ui/controls/NxStatic.h"
#include "ui/controls/NxStaticTitleBar.h"
#include "ui/debug/NxDlgLoggingProgress.h"
#include "ui_NxDlgProgress.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <algorithm>

namespace {

constexpr int kTitleIconSize = 32;

} // namespace

NxDlgProgress::NxDlgProgress(const std::string& title, int layoutKind, QWidget* parent)
    : NxDlgProgress(title, layoutKind, parent, kTemplateId) {
    m_ui = std::make_unique<Ui::NxDlgProgress>();
    m_ui->setupUi(this);
    m_ui->statusLines->setMinimumHeight(3 * fontMetrics().lineSpacing());
    SetControls({m_ui->titleBar, m_ui->bar, m_ui->cancelButton, m_ui->separator});
}

// m_controls holds null pointers until SetControls runs, so a derived class must hand its controls
// over in its constructor, before a method touches the bar or the button.
NxDlgProgress::NxDlgProgress(const std::string& title, int layoutKind, QWidget* parent, int templateId)
    // The window has no parent widget: disabling its owner would disable it too.
    : NxLumenDialog(templateId, nullptr), m_strTitle(title), m_nLayoutKind(layoutKind), m_pOwner(parent) {
    setModal(false);
}

NxDlgProgress::~NxDlgProgress() {
    // Dropping the window is enough to give the owner back. After an explicit DestroyWindow the
    // flag is already cleared, so this second call leaves the owner alone.
    DestroyWindow();
}

void NxDlgProgress::SetControls(const Controls& controls) {
    m_controls = controls;
    connect(m_controls.button, &QPushButton::clicked, this, &NxDlgProgress::OnCancel);
    // Reached from a constructor, this runs the version of the class under construction, not an
    // override further down; OnInitDialog arranges again on the complete object.
    ArrangeLayout(m_nLayoutKind);
}

void NxDlgProgress::SetTitle(const char* text, int iconId) {
    // Both values are only stored here; OnInitDialog passes them to the title bar.
    if (text)
        m_strTitleBarText = text;
    m_nTitleIconId = iconId;
}

bool NxDlgProgress::CreateModeless(QWidget* parent) {
    if (parent)
        m_pOwner = parent;
    else if (!m_pOwner)
        m_pOwner = QApplication::activeWindow();
    if (m_pOwner == this)
        m_pOwner = nullptr;
    // An owner that is already disabled stays out of our hands: of two windows over one owner,
    // closing the inner one must not enable it while the outer is still open.
    if (m_pOwner && m_pOwner->isEnabled()) {
        m_pOwner->setEnabled(false);
        m_bOwnerDisabled = true;
    }
    m_busy.emplace();
    InitDialog();
    // The logging window stays hidden until its show rule fires.
    if (GetTemplateId() != kLoggingTemplateId)
        show();
    return true;
}

void NxDlgProgress::DestroyWindow() {
    // The owner is enabled before the window hides, since a disabled window cannot take the
    // activation back. The QPointer is null if the owner was destroyed meanwhile.
    if (m_bOwnerDisabled && m_pOwner)
        m_pOwner->setEnabled(true);
    m_bOwnerDisabled = false;
    hide();
    m_busy.reset();
}

void NxDlgProgress::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    // The range goes first because QProgressBar ignores a value outside its current range.
    m_controls.bar->setRange(m_nLower, m_nUpper);
    m_controls.bar->setValue(m_nLower);
    if (m_ui)
        m_ui->statusText->SetText(QString());
    setWindowTitle(NxCodePage::ToQString(m_strTitle));
    m_controls.titleBar->SetText(NxCodePage::ToQString(m_strTitleBarText));
    m_controls.titleBar->SetIconResource(m_nTitleIconId, kTitleIconSize, false);
    ArrangeLayout(m_nLayoutKind);
}

void NxDlgProgress::SetRange(int lower, int upper) {
    // Bounds are held to 16 bits: -5 becomes 0 and 70000 becomes 65535.
    m_nLower = std::clamp(lower, 0, 65535);
    m_nUpper = std::clamp(upper, 0, 65535);
    m_controls.bar->setRange(m_nLower, m_nUpper);
}

void NxDlgProgress::SetStep(int step) {
    m_nStep = step;
}

void NxDlgProgress::SetPos(int position) {
    // A position outside the range changes nothing: 120 on a bar of 0 to 100 leaves it where it
    // was.
    m_controls.bar->setValue(position);
}

void NxDlgProgress::OffsetPos(int delta) {
    m_controls.bar->setValue(m_controls.bar->value() + delta);
}

void NxDlgProgress::StepIt() {
    // As a progress control: stepping past the end starts again at the lower bound.
    int next = m_controls.bar->value() + m_nStep;
    // With the range 0 to 100 and step 10, a bar at 95 reaches 105 and wraps to 5; exactly 100 is
    // still shown as full.
    if (next > m_nUpper)
        next = m_nLower + (next - m_nUpper);
    m_controls.bar->setValue(next);
}

void NxDlgProgress::SetStatusText(const std::string& text) {
    if (!m_ui)
        return;
    if (m_nLayoutKind >= 1 && m_nLayoutKind <= 4)
        m_ui->statusText->SetText(NxCodePage::ToQString(text));
    else if (m_nLayoutKind == 5)
        m_ui->statusLines->SetText(NxCodePage::ToQString(text));
}

int NxDlgProgress::PumpMessages() {
    NxEventPump::Pump();
    return 0;
}

void NxDlgProgress::WaitForClose() {
    // Only the user's button ends the wait, so the window is shown first: a logging window whose
    // show rule has not fired (no pump since its first message) would otherwise leave the program
    // waiting on a window nobody can see, its owner disabled.
    PumpMessages();
    if (isHidden())
        show();
    // Nothing resets the flag, so a Cancel from before the wait ends it at once. The second test
    // spares the last sleep when the click arrived in this pump.
    while (!m_bCancelled) {
        NxEventPump::Pump();
        if (!m_bCancelled)
            QThread::msleep(50);
    }
}

void NxDlgProgress::SetCancelCaption(int mode) {
    if (mode == m_nButtonMode)
        return;
    m_nButtonMode = mode;
    m_controls.button->setText(mode ? QStringLiteral("Close") : QStringLiteral("Cancel"));
}

void NxDlgProgress::ArrangeLayout(int layoutKind) {
    struct Shown {
        bool bar, button, status, status3, separator;
    };
    static constexpr Shown kKinds[] = {
        {false, false, false, false, false}, // no such kind
        {true, false, true, false, false},   {true, true, true, false, false},
        {false, false, true, false, false},  {false, true, true, false, false},
        {false, false, false, true, false},  {true, true, false, false, true},
    };
    // The kind is the row number; a kind outside 1 to 6 takes row 0, which hides the bar, button,
    // separator and status texts.
    const Shown& shown = kKinds[layoutKind >= 1 && layoutKind <= 6 ? layoutKind : 0];
    m_controls.bar->setVisible(shown.bar);
    m_controls.button->setVisible(shown.button);
    m_controls.separator->setVisible(shown.separator);
    // This depends on the icon and not on the kind. The id is still 0 during construction, so the
    // bar appears only with the arrangement in OnInitDialog, after SetTitle.
    m_controls.titleBar->setVisible(m_nTitleIconId != 0);
    if (m_ui) {
        m_ui->statusText->setVisible(shown.status);
        m_ui->statusLines->setVisible(shown.status3);
    }
}

void NxDlgProgress::OnCancel() {
    m_bCancelled = 1;
    m_controls.button->setEnabled(false);
}

// ---- The service ----

QWidget* QtProgressService::Owner() const {
    return m_pMainWindow ? m_pMainWindow : QApplication::activeWindow();
}

std::unique_ptr<ProgressWindow> QtProgressService::Open(const std::string& title, int layoutKind) {
    return OpenWithTitle(title, layoutKind, std::string(), 0);
}

std::unique_ptr<ProgressWindow> QtProgressService::OpenWithTitle(const std::string& title, int layoutKind,
                                                                 const std::string& titleBarText,
                                                                 int iconId) {
    auto dialog = std::make_unique<NxDlgProgress>(title, layoutKind, Owner());
    dialog->SetTitle(titleBarText.c_str(), iconId);
    if (!dialog->CreateModeless(Owner()))
        return nullptr;
    return dialog;
}

// The window is returned initialized but hidden; its pump or WaitForClose makes it visible.
std::shared_ptr<LoggingProgressWindow> QtProgressService::OpenLogging(const std::string& title) {
    auto dialog = std::make_shared<NxDlgLoggingProgress>(title, Owner());
    if (!dialog->CreateModeless(Owner()))
        return nullptr;
    return dialog;
}
