/*
 * Adds a log and counters of warnings and errors to the progress dialog. The work reports through
 * SetStatusText, AddWarning and AddError, and must call PumpMessages regularly, since that is
 * where the window decides to appear. A short run without problems therefore never shows it
 * through this path.
 */
#include "ui/debug/NxDlgLoggingProgress.h"

#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxListBox.h"
#include "ui/controls/NxStandardIcons.h"
#include "ui/controls/NxStatic.h"
#include "ui/controls/NxStaticTitleBar.h"
#include "ui_NxDlgLoggingProgress.h"

namespace {

constexpr int kCounterIconSize = 16;
constexpr qint64 kShowAfterMs = 1000;

} // namespace

NxDlgLoggingProgress::NxDlgLoggingProgress(const std::string& title, QWidget* parent)
    : NxDlgProgress(title, 6, parent, kLoggingTemplateId),
      m_ui(std::make_unique<Ui::NxDlgLoggingProgress>()) {
    m_ui->setupUi(this);
    SetControls({m_ui->titleBar, m_ui->bar, m_ui->cancelButton, m_ui->separator});
    SetTitle(nullptr, kTitleIconId);
    m_Start.start(); // again when the window opens
}

NxDlgLoggingProgress::~NxDlgLoggingProgress() = default;

NxListBox* NxDlgLoggingProgress::GetLog() const {
    return m_ui->log;
}

void NxDlgLoggingProgress::OnInitDialog() {
    NxDlgProgress::OnInitDialog();
    m_ui->errorsText->SetIconResource(0, kCounterIconSize, false);
    m_ui->warningsText->SetIconResource(0, kCounterIconSize, false);
    m_Start.start();
}

void NxDlgLoggingProgress::SetStatusText(const std::string& text) {
    // Passing the list as parent appends the line and gives the list ownership of it.
    auto* line = new QListWidgetItem(NxCodePage::ToQString(text), m_ui->log);
    m_ui->log->scrollToItem(line, QAbstractItemView::PositionAtTop);
}

int NxDlgLoggingProgress::PumpMessages() {
    // Opens once, after more than 1000 ms or at the first warning or error. A problem reported
    // after 200 ms shows the window at the next call.
    if (!m_bShown && (ElapsedMs() > kShowAfterMs || m_nWarnings != 0 || m_nErrors != 0)) {
        show();
        m_bShown = true;
    }
    return NxDlgProgress::PumpMessages();
}

// The first hit also changes the cancel caption and gives the counter its icon, so zero must be
// tested before the increment.
void NxDlgLoggingProgress::Count(int& count, NxStatic* counter, const char* format, int standardIcon) {
    if (count == 0) {
        SetCancelCaption(1);
        counter->SetStandardIcon(standardIcon, kCounterIconSize, false);
    }
    ++count;
    counter->SetText(NxCodePage::ToQString(NxFormat(format, count)));
}

void NxDlgLoggingProgress::AddWarning(const std::string& text) {
    SetStatusText("    WARNING - " + text);
    Count(m_nWarnings, m_ui->warningsText, "Warnings: %d", IDI_EXCLAMATION);
}

void NxDlgLoggingProgress::AddError(const std::string& text) {
    SetStatusText("    ERROR - " + text);
    Count(m_nErrors, m_ui->errorsText, "Errors: %d", IDI_HAND);
}

// Call it after the last warning or error, because the totals are written as they stand now.
void NxDlgLoggingProgress::ShowSummary() {
    SetStatusText("");
    SetStatusText(NxFormat("%d error(s), %d warning(s)", m_nErrors, m_nWarnings));
}
