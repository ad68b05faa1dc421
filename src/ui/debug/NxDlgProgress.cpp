#include "ui/debug/NxDlgProgress.h"

#include "platform/text/NxFormat.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSizeGrip>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kLoggingTitleIcon = 978;

template <class T> T* Tagged(T* control, int id) {
    control->setProperty("controlId", id);
    return control;
}

QPixmap StandardPixmap(QWidget* widget, QStyle::StandardPixmap icon, int size) {
    return widget->style()->standardIcon(icon, nullptr, widget).pixmap(size, size);
}

} // namespace

NxDlgProgress::NxDlgProgress(const std::string& title, int layoutKind, QWidget* parent, int templateId)
    // The window has no parent widget: disabling its owner would disable it too.
    : QDialog(nullptr), m_nLayoutKind(layoutKind), m_nTemplateId(templateId), m_pOwner(parent) {
    setWindowTitle(QString::fromStdString(title));
    setModal(false);

    m_pTitleBar = Tagged(new QWidget(this), 6021);
    auto* titleRow = new QHBoxLayout(m_pTitleBar);
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_pTitleIcon = new QLabel(m_pTitleBar);
    m_pTitleIcon->setFixedSize(32, 32);
    m_pTitleText = new QLabel(m_pTitleBar);
    titleRow->addWidget(m_pTitleIcon);
    titleRow->addWidget(m_pTitleText, 1);

    m_pBar = Tagged(new QProgressBar(this), 6001);
    m_pBar->setTextVisible(false);
    m_pButton = Tagged(new QPushButton(QStringLiteral("Cancel"), this), 2);
    m_pButton->setAutoDefault(false);
    m_pButton->setDefault(false);
    connect(m_pButton, &QPushButton::clicked, this, [this] { reject(); });
    m_pStatus = Tagged(new QLabel(this), 6029);
    m_pStatus3 = Tagged(new QLabel(this), 6003);
    m_pStatus3->setWordWrap(true);
    m_pStatus3->setMinimumHeight(3 * fontMetrics().lineSpacing());
    m_pSeparator = Tagged(new QFrame(this), 6015);
    m_pSeparator->setFrameShape(QFrame::HLine);
    m_pSeparator->setFrameShadow(QFrame::Sunken);
    m_pLogPart = new QWidget(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTitleBar);
    layout->addWidget(m_pSeparator);
    layout->addWidget(m_pLogPart, 1);
    layout->addWidget(m_pBar);
    layout->addWidget(m_pStatus);
    layout->addWidget(m_pStatus3);
    layout->addWidget(m_pButton, 0, Qt::AlignRight);

    SetRange(m_nLower, m_nUpper);
    m_pBar->setValue(m_nLower);
    ArrangeLayout(m_nLayoutKind);
}

NxDlgProgress::~NxDlgProgress() {
    if (m_bOwnerDisabled && m_pOwner)
        m_pOwner->setEnabled(true);
}

void NxDlgProgress::SetTitle(const char* text, int iconId) {
    if (text)
        m_pTitleText->setText(QString::fromLocal8Bit(text));
    m_nTitleIconId = iconId;
    m_pTitleIcon->setPixmap(iconId ? StandardPixmap(this, QStyle::SP_MessageBoxInformation, 32) : QPixmap());
    ArrangeLayout(m_nLayoutKind);
}

bool NxDlgProgress::CreateModeless(QWidget* parent) {
    if (parent)
        m_pOwner = parent;
    else if (!m_pOwner)
        m_pOwner = QApplication::activeWindow();
    if (m_pOwner == this)
        m_pOwner = nullptr;
    if (m_pOwner && m_pOwner->isEnabled()) {
        m_pOwner->setEnabled(false);
        m_bOwnerDisabled = true;
    }
    m_pBar->setValue(m_nLower);
    m_pStatus->clear();
    // The logging window stays hidden until its show rule fires.
    if (m_nTemplateId != kLoggingTemplateId)
        show();
    return true;
}

void NxDlgProgress::DestroyWindow() {
    if (m_bOwnerDisabled && m_pOwner)
        m_pOwner->setEnabled(true);
    m_bOwnerDisabled = false;
    hide();
}

void NxDlgProgress::SetRange(int lower, int upper) {
    m_nLower = std::clamp(lower, 0, 65535);
    m_nUpper = std::clamp(upper, 0, 65535);
    m_pBar->setRange(m_nLower, m_nUpper);
}

void NxDlgProgress::SetStep(int step) {
    m_nStep = step;
}

void NxDlgProgress::SetPos(int position) {
    m_pBar->setValue(position);
}

void NxDlgProgress::OffsetPos(int delta) {
    m_pBar->setValue(m_pBar->value() + delta);
}

void NxDlgProgress::StepIt() {
    // As a progress control: stepping past the end starts again at the lower bound.
    int next = m_pBar->value() + m_nStep;
    if (next > m_nUpper)
        next = m_nLower + (next - m_nUpper);
    m_pBar->setValue(next);
}

void NxDlgProgress::SetStatusText(const std::string& text) {
    if (m_nLayoutKind >= 1 && m_nLayoutKind <= 4)
        m_pStatus->setText(QString::fromLocal8Bit(text));
    else if (m_nLayoutKind == 5)
        m_pStatus3->setText(QString::fromLocal8Bit(text));
}

int NxDlgProgress::PumpMessages() {
    QCoreApplication::processEvents();
    return 0;
}

void NxDlgProgress::WaitForClose() {
    while (!m_bCancelled) {
        QCoreApplication::processEvents();
        if (!m_bCancelled)
            QThread::msleep(50);
    }
}

void NxDlgProgress::SetCancelCaption(int mode) {
    if (mode == m_nButtonMode)
        return;
    m_nButtonMode = mode;
    m_pButton->setText(mode ? QStringLiteral("Close") : QStringLiteral("Cancel"));
}

void NxDlgProgress::ArrangeLayout(int layoutKind) {
    struct Shown {
        bool bar, button, status, status3, separator, log;
    };
    static constexpr Shown kKinds[] = {
        {false, false, false, false, false, false}, // no such kind
        {true, false, true, false, false, false},   {true, true, true, false, false, false},
        {false, false, true, false, false, false},  {false, true, true, false, false, false},
        {false, false, false, true, false, false},  {true, true, false, false, true, true},
    };
    const Shown& shown = kKinds[layoutKind >= 1 && layoutKind <= 6 ? layoutKind : 0];
    m_pBar->setVisible(shown.bar);
    m_pButton->setVisible(shown.button);
    m_pStatus->setVisible(shown.status);
    m_pStatus3->setVisible(shown.status3);
    m_pSeparator->setVisible(shown.separator);
    m_pLogPart->setVisible(shown.log);
    m_pTitleBar->setVisible(m_nTitleIconId != 0);
}

void NxDlgProgress::reject() {
    m_bCancelled = 1;
    m_pButton->setEnabled(false);
}

// ---- The logging window ----

NxDlgLoggingProgress::NxDlgLoggingProgress(const std::string& title, QWidget* parent)
    : NxDlgProgress(title, 6, parent, kLoggingTemplateId) {
    auto* layout = new QVBoxLayout(m_pLogPart);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pLog = Tagged(new QListWidget(m_pLogPart), 6030);
    m_pLog->setMinimumSize(700, 300);
    m_pLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_pLog, 1);

    auto* progressRow = new QHBoxLayout();
    progressRow->addWidget(Tagged(new QLabel(QStringLiteral("Progress: "), m_pLogPart), 6035));
    layout->addLayout(progressRow);
    // The bar moves next to its label.
    static_cast<QVBoxLayout*>(this->layout())->removeWidget(m_pBar);
    progressRow->addWidget(m_pBar, 1);

    auto* counters = new QHBoxLayout();
    m_pErrorIcon = new QLabel(m_pLogPart);
    m_pErrorIcon->setFixedSize(16, 16);
    m_pErrors = Tagged(new QLabel(QStringLiteral("Errors: 0"), m_pLogPart), 6033);
    m_pWarningIcon = new QLabel(m_pLogPart);
    m_pWarningIcon->setFixedSize(16, 16);
    m_pWarnings = Tagged(new QLabel(QStringLiteral("Warnings: 0"), m_pLogPart), 6034);
    counters->addWidget(m_pErrorIcon);
    counters->addWidget(m_pErrors);
    counters->addSpacing(16);
    counters->addWidget(m_pWarningIcon);
    counters->addWidget(m_pWarnings);
    counters->addStretch(1);
    layout->addLayout(counters);
    auto* gripRow = new QHBoxLayout();
    gripRow->addStretch(1);
    gripRow->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    static_cast<QVBoxLayout*>(this->layout())->addLayout(gripRow);
    SetTitle(nullptr, kLoggingTitleIcon);
    m_Start.start();
}

void NxDlgLoggingProgress::SetStatusText(const std::string& text) {
    auto* line = new QListWidgetItem(QString::fromLocal8Bit(text), m_pLog);
    m_pLog->scrollToItem(line, QAbstractItemView::PositionAtTop);
}

int NxDlgLoggingProgress::PumpMessages() {
    if (!m_bShown && (m_Start.elapsed() > 1000 || m_nWarnings != 0 || m_nErrors != 0)) {
        show();
        m_bShown = true;
    }
    QCoreApplication::processEvents();
    return 0;
}

void NxDlgLoggingProgress::Count(int& count, QLabel* counter, QLabel* icon, const char* format,
                                 int standardIcon) {
    if (count == 0) {
        SetCancelCaption(1);
        icon->setPixmap(StandardPixmap(this, static_cast<QStyle::StandardPixmap>(standardIcon), 16));
    }
    ++count;
    counter->setText(QString::fromStdString(NxFormat(format, count)));
}

void NxDlgLoggingProgress::AddWarning(const std::string& text) {
    SetStatusText("    WARNING - " + text);
    Count(m_nWarnings, m_pWarnings, m_pWarningIcon, "Warnings: %d", QStyle::SP_MessageBoxWarning);
}

void NxDlgLoggingProgress::AddError(const std::string& text) {
    SetStatusText("    ERROR - " + text);
    Count(m_nErrors, m_pErrors, m_pErrorIcon, "Errors: %d", QStyle::SP_MessageBoxCritical);
}

void NxDlgLoggingProgress::ShowSummary() {
    SetStatusText("");
    SetStatusText(NxFormat("%d error(s), %d warning(s)", m_nErrors, m_nWarnings));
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

std::shared_ptr<LoggingProgressWindow> QtProgressService::OpenLogging(const std::string& title) {
    auto dialog = std::make_shared<NxDlgLoggingProgress>(title, Owner());
    if (!dialog->CreateModeless(Owner()))
        return nullptr;
    return dialog;
}
