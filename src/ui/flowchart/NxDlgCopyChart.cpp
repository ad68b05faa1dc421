/*
 * Asks which chart to copy and what the copy is to be called; the copying itself is not done here.
 * OnInitDialog fills the source box and preselects a chart, OnFromChanged shows the description of
 * the chosen one, and OnOK checks the new name before the dialog may close. QtChartCopyDialog::Run
 * shows the dialog and hands the three texts to its caller.
 */
#include "ui/flowchart/NxDlgCopyChart.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "items/NxItemAccess.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxSmallHelpers.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/controls/NxPlainTextLimit.h"
#include "ui/flowchart/NxDlgNameFlowchart.h"
#include "ui_NxDlgCopyChart.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {

constexpr int kPlaceNameString = 701;
constexpr int kDeviceName = 654;
const NxTypeMask kChartKind(0, NxTypeMaskWords::kChart, 0, 0, 0);

} // namespace

NxDlgCopyChart::NxDlgCopyChart(QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgCopyChart>()) {
    m_ui->setupUi(this);
    WireStandardButtons();
    connect(m_ui->fromCombo, &QComboBox::currentIndexChanged, this, &NxDlgCopyChart::OnFromChanged);
    NxLimitPlainText(m_ui->toDescriptionEdit, kDescriptionLimit);
}

NxDlgCopyChart::~NxDlgCopyChart() = default;

void NxDlgCopyChart::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    RestoreWindowPosition(NxStrings::Get(kPlaceNameString), false);
    // Adding the first entry to an empty box changes its current index and would call
    // OnFromChanged during the fill. The blocker lasts to the end of the method, which is why
    // OnFromChanged is called by hand below.
    const QSignalBlocker quiet(m_ui->fromCombo);
    m_ui->fromCombo->clear();
    if (NxDataDude* database = NxItemAccess::Database()) {
        std::unique_ptr<NxLumenItem> chart;
        database->GetFirstItem(chart, kChartKind, NxScopeStrategy, -1, /*typeTest=*/0);
        while (chart) {
            m_ui->fromCombo->addItem(NxCodePage::ToQString(chart->GetName()));
            const int id = chart->GetId();
            database->GetItemAfter(chart, id, kChartKind, NxScopeStrategy, -1, /*typeTest=*/0);
        }
    }
    // Sorted before the search below, because an index found earlier could point at another entry
    // after sorting.
    m_ui->fromCombo->model()->sort(0);
    // The chart of the active chart window comes first.
    int chosen = 0;
    NxLumenApp* app = NxGetApp();
    if (auto* active = app ? dynamic_cast<CChartDoc*>(app->GetActiveDocument()) : nullptr) {
        // findText gives -1 when the name is not in the box; max turns that into 0, the first
        // entry.
        if (auto chart = NxItemAccess::FindStrategyItem(active->GetId(), kChartKind))
            chosen = std::max(m_ui->fromCombo->findText(NxCodePage::ToQString(chart->GetName()),
                                                        Qt::MatchExactly | Qt::MatchCaseSensitive),
                              0);
    }
    m_ui->fromCombo->setCurrentIndex(m_ui->fromCombo->count() ? chosen : -1);
    OnFromChanged();
    m_ui->toNameEdit->setMaxLength(kNameLimit);
}

void NxDlgCopyChart::OnDestroy() {
    SaveWindowPosition(NxStrings::Get(kPlaceNameString));
}

// The box keeps names only, so the chart is found by its name; an empty box clears the
// description.
void NxDlgCopyChart::OnFromChanged() {
    std::unique_ptr<NxLumenItem> chart;
    if (NxDataDude* database = NxItemAccess::Database(); database && m_ui->fromCombo->currentIndex() >= 0)
        database->FindItemByName(chart, GetControlText(m_ui->fromCombo), kChartKind, NxScopeStrategy, -1);
    m_ui->fromDescriptionEdit->setPlainText(chart ? NxCodePage::ToQString(chart->GetDescription())
                                                  : QString());
}

void NxDlgCopyChart::OnOK() {
    if (!ReadControlText(m_ui->toNameEdit, m_strNewName) ||
        !ReadControlText(m_ui->toDescriptionEdit, m_strNewDescription))
        return;
    m_strFromName = GetControlText(m_ui->fromCombo);
    // fault is 0 for an acceptable name, otherwise the id of the text the balloon shows. The
    // device name test runs only if this one found nothing, so the first fault is the one
    // reported.
    int fault = FindChartNameFault(m_strNewName, NxLumenString(), /*copyOrder=*/true);
    // The copy's file takes its name, so the names the system keeps are refused too.
    if (!fault && IsReservedDeviceName(m_strNewName))
        fault = kDeviceName;
    if (fault) {
        ShowBalloonTextId(m_ui->toNameEdit, fault);
        m_ui->toNameEdit->setFocus();
        return;
    }
    QDialog::accept();
}

// Returns 1 and fills the three texts on OK; on Cancel it returns 0 and leaves them as they were.
int QtChartCopyDialog::Run(NxLumenString& source, NxLumenString& name, NxLumenString& description) {
    NxDlgCopyChart dialog(NxDialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    source = dialog.m_strFromName;
    name = dialog.m_strNewName;
    description = dialog.m_strNewDescription;
    return 1;
}
