#include "ui/inspect/NxDlgObjectInspect.h"

#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxDialogOwner.h"

#include "ui_NxDlgObjectInspect.h"

namespace {

constexpr const char* kPlaceName = "Inspect Objects";
constexpr int kChartsLabelText = 2150;
constexpr int kSubroutinesLabelText = 2151;

} // namespace

NxDlgObjectInspect::NxDlgObjectInspect(QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgObjectInspect>()) {
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    WireStandardButtons();
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui->globalRadio, &QRadioButton::clicked, this, &NxDlgObjectInspect::OnGlobal);
    connect(m_ui->localRadio, &QRadioButton::clicked, this, &NxDlgObjectInspect::OnLocal);
    connect(m_ui->chartRadio, &QRadioButton::clicked, this, &NxDlgObjectInspect::OnChart);
    connect(m_ui->subroutineRadio, &QRadioButton::clicked, this, &NxDlgObjectInspect::OnSubroutine);
    // View has no action: nothing fills the type tree or the name list to view.
}

NxDlgObjectInspect::~NxDlgObjectInspect() = default;

void NxDlgObjectInspect::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    m_ui->globalRadio->setChecked(true);
    m_ui->chartRadio->setChecked(true);
    EnableLocalScope(false);
    adjustSize();
    RestoreWindowPosition(kPlaceName, /*cascade=*/false);
    // The width stays as it opened; the height may only grow.
    setMinimumSize(size());
    setMaximumWidth(width());
}

void NxDlgObjectInspect::OnDestroy() {
    SaveWindowPosition(kPlaceName);
}

void NxDlgObjectInspect::EnableLocalScope(bool local) {
    m_ui->chartRadio->setEnabled(local);
    m_ui->subroutineRadio->setEnabled(local);
    m_ui->scopeList->setEnabled(local);
    m_ui->scopeLabel->setEnabled(local);
}

void NxDlgObjectInspect::OnGlobal() {
    EnableLocalScope(false);
}

void NxDlgObjectInspect::OnLocal() {
    EnableLocalScope(true);
}

void NxDlgObjectInspect::OnChart() {
    m_ui->scopeLabel->setText(NxCodePage::ToQString(NxStrings::Get(kChartsLabelText)));
}

void NxDlgObjectInspect::OnSubroutine() {
    m_ui->scopeLabel->setText(NxCodePage::ToQString(NxStrings::Get(kSubroutinesLabelText)));
}

bool QtInspectChooser::Open() {
    // Owned by the main window as the live windows it opens are: it stays above the charts.
    auto* chooser = new NxDlgObjectInspect(NxMainWindow());
    chooser->show();
    return true;
}
