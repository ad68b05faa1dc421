/*
 * Turns a chosen chart and a path into an export file. The combo box carries chart ids as item
 * data, and the selection handler uses the id to look up the description. m_nChartId brings the
 * preset in before the dialog runs and holds the user's choice after OK. OnOK validates, corrects
 * and writes in that order, and each early return leaves the dialog open with its entries.
 */
#include "ui/exchange/NxDlgExportChart.h"

#include "application/NxLumenApp.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxFileName.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "items/NxItemAccess.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "tools/chartxfer/NxChartExport.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxPlainTextLimit.h"
#include "ui/controls/NxUiHelpers.h"
#include "ui_NxDlgExportChart.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kPlaceNameString = 2538;
constexpr int kEmptyPathString = 2659;
constexpr int kNameChangedString = 2660;
constexpr int kFilterString = 2667;
constexpr int kSelectTitleString = 2668;

// Listing and lookup share this mask, so an id taken from the combo box is searched among the same
// kind of items.
const NxTypeMask kChartKind(0, NxTypeMaskWords::kChart, 0, 0, 0);

// Explicit ranges keep the result independent of the locale, so an accented letter does not count.
bool IsAsciiLetter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

} // namespace

NxDlgExportChart::NxDlgExportChart(QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgExportChart>()) {
    m_ui->setupUi(this);
    connect(m_ui->chartCombo, &QComboBox::currentIndexChanged, this, [this] { OnChartSelected(); });
    connect(m_ui->selectButton, &QPushButton::clicked, this, [this] { OnSelectFile(); });
    WireStandardButtons();
    RememberPlace(NxStrings::Get(kPlaceNameString));
    NxLimitPlainText(m_ui->fromDescriptionEdit, kDescriptionLimit);
    NxLimitPlainText(m_ui->toDescriptionEdit, kDescriptionLimit);
    // The path comes from Select... alone.
    ShowAsReadOnly(*m_ui->toNameEdit);
    ShowAsReadOnly(*m_ui->fromDescriptionEdit);
}

NxDlgExportChart::~NxDlgExportChart() = default;

void NxDlgExportChart::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    FillChartList();
    m_strExportPath.clear();
    m_ui->toNameEdit->clear();
    m_bInitialized = true;
}

void NxDlgExportChart::FillChartCombo(QComboBox& combo, int presetChartId) {
    // Without the blocker, clearing and filling would fire currentIndexChanged and look up charts
    // for a half-built list. FillChartList therefore calls OnChartSelected itself afterwards.
    const QSignalBlocker blocker(combo);
    combo.clear();
    int chosen = 0;
    if (NxDataDude* database = NxItemAccess::Database()) {
        std::unique_ptr<NxLumenItem> chart;
        database->GetFirstItem(chart, kChartKind, NxScopeStrategy, -1, /*typeTest=*/0);
        while (chart) {
            // The count before addItem is the row this chart is about to get. A preset that
            // matches no chart leaves the choice at row 0.
            if (chart->GetId() == presetChartId)
                chosen = combo.count();
            combo.addItem(NxCodePage::ToQString(chart->GetName()), chart->GetId());
            // The id is copied first because the next call refills chart, the very object it would
            // be read from.
            const int id = chart->GetId();
            database->GetItemAfter(chart, id, kChartKind, NxScopeStrategy, -1, /*typeTest=*/0);
        }
    }
    // An empty list gives index -1, which OnChartSelected and OnOK treat as no chart.
    combo.setCurrentIndex(combo.count() ? chosen : -1);
}

void NxDlgExportChart::FillChartList() {
    FillChartCombo(*m_ui->chartCombo, m_nChartId);
    OnChartSelected();
}

void NxDlgExportChart::OnChartSelected() {
    std::unique_ptr<NxLumenItem> chart;
    if (m_ui->chartCombo->currentIndex() >= 0)
        chart = NxItemAccess::FindStrategyItem(m_ui->chartCombo->currentData().toInt(), kChartKind);
    m_ui->fromDescriptionEdit->setPlainText(chart ? NxCodePage::ToQString(chart->GetDescription())
                                                  : QString());
}

void NxDlgExportChart::OnSelectFile() {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    FileDialogRequest request;
    request.title = NxStrings::Get(kSelectTitleString);
    request.filter = NxStrings::Get(kFilterString);
    request.defaultExtension = "cxf";
    request.options = FileDialogRequest::overwritePrompt | FileDialogRequest::hideReadOnly;
    const std::string path = app->GetFileDialogService().GetSaveFileName(request);
    // An empty path means no file was chosen, and the earlier one stays in the box.
    if (!path.empty())
        SetControlText(m_ui->toNameEdit, path);
}

int NxDlgExportChart::CheckFileName(NxLumenString& name) {
    // The copy tells whether anything changed. "2nd run" becomes "2nd_run", then "A_2nd_run", and
    // returns 1; "Tank_1" passes unchanged and returns 0; an empty name becomes "A_".
    const NxLumenString original = name;
    for (char& ch : name)
        if (!IsAsciiLetter(ch) && !(ch >= '0' && ch <= '9') && ch != '_')
            ch = '_';
    if (name.empty() || !IsAsciiLetter(name[0]))
        name.insert(0, "A_");
    return name != original ? 1 : 0;
}

void NxDlgExportChart::OnOK() {
    if (!ReadControlText(m_ui->toNameEdit, m_strExportPath) ||
        !ReadControlText(m_ui->toDescriptionEdit, m_strDescription))
        return;
    if (m_strExportPath.empty()) {
        ShowBalloonTextId(m_ui->toNameEdit, kEmptyPathString);
        m_ui->toNameEdit->setFocus();
        return;
    }
    NxFileName path(m_strExportPath);
    // The name is checked without its extension, or the dot before it would turn into an
    // underscore. Folders are not checked.
    NxLumenString name = path.GetFileName(false);
    if (CheckFileName(name)) {
        const NxLumenString extension = path.GetExtension();
        const std::string question =
            NxFormat(NxStrings::Get(kNameChangedString).c_str(), path.GetFileName(true).c_str(), name.c_str(),
                     extension.c_str());
        // Anything but OK returns with the box still showing the path as chosen.
        if (NxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        path.SetFileName(name, /*nameHasExtension=*/false);
        m_strExportPath = path;
        // The box gets the corrected path, so if writing fails, the next OK finds a conforming
        // name and does not ask again.
        SetControlText(m_ui->toNameEdit, m_strExportPath);
    }
    m_strChartName = GetControlText(m_ui->chartCombo);
    m_nChartId = m_ui->chartCombo->currentIndex() >= 0 ? m_ui->chartCombo->currentData().toInt() : -1;

    NxChartExportRequest request;
    request.m_nChartId = m_nChartId;
    request.m_strPath = m_strExportPath;
    request.m_strDescription = m_strDescription;
    NxLumenString error;
    // The dialog stays open after the message, so the user can select another path and try again.
    if (!WriteChartExportFile(request, &error)) {
        NxMessageBox(error, MB_OK | MB_ICONSTOP);
        return;
    }
    done(QDialog::Accepted);
}

int QtChartExchangeDialogs::RunExportChartDialog(int chartId) {
    const auto* app = dynamic_cast<const NxLumenApp*>(NxGetAppCore());
    // The cast gives null when the main frame is not a widget; the dialog then opens without a
    // parent.
    NxDlgExportChart dialog(app ? dynamic_cast<QWidget*>(app->GetMainFrame()) : nullptr);
    dialog.SetChartId(chartId);
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}
