/*
 * Runs the chart import dialog from the choice of a file to the finished import. A chosen path
 * goes into the "From" box, whose change signal makes OnPathChanged read the file's head and
 * preview its description. The two radio buttons swap the target control, with
 * m_strTargetDescription carrying typed text across the swap. m_bInitialized holds the path and
 * target slots back until OnInitDialog has set the controls up. OnOK reads the controls into the
 * members, checks them in order and fills the import request from them. The target id and the mode
 * have to be set before the dialog starts, since OnInitDialog uses both.
 */
#include "ui/exchange/NxDlgImportChart.h"

#include "application/NxLumenApp.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "items/NxItemAccess.h"
#include "platform/archive/NxArchive.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxSmallHelpers.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxNativePath.h"
#include "tools/chartxfer/NxChartExportFile.h"
#include "tools/chartxfer/NxChartImportReader.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxPlainTextLimit.h"
#include "ui/controls/NxUiHelpers.h"
#include "ui/exchange/NxDlgExportChart.h"
#include "ui_NxDlgImportChart.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kInvalidNameString = 449;
constexpr int kReservedNameString = 654;
constexpr int kPlaceNameString = 2537;
constexpr int kManualImportString = 2663;
constexpr int kEmptyPathString = 2664;
constexpr int kNoTargetString = 2665;
constexpr int kNameExistsString = 2666;
constexpr int kFilterString = 2667;

// Limits the lookup in ShowTargetChartDescription to charts, so an id of another kind of item
// yields no description.
const NxTypeMask kChartKind(0, NxTypeMaskWords::kChart, 0, 0, 0);

} // namespace

NxDlgImportChart::NxDlgImportChart(QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgImportChart>()) {
    // Creates the controls behind m_ui, so it has to run before the connections and limits below
    // use them.
    m_ui->setupUi(this);
    connect(m_ui->selectButton, &QPushButton::clicked, this, [this] { OnSelectFile(); });
    connect(m_ui->fromNameEdit, &QLineEdit::textChanged, this, [this] { OnPathChanged(); });
    connect(m_ui->chartCombo, &QComboBox::currentIndexChanged, this, [this] { OnTargetChartSelected(); });
    // Uses clicked, which setChecked does not emit, so setting the start state in OnInitDialog
    // does not count as a change of mode.
    connect(m_ui->createNewRadio, &QRadioButton::clicked, this, [this] { OnTargetModeChanged(1); });
    connect(m_ui->replaceRadio, &QRadioButton::clicked, this, [this] { OnTargetModeChanged(0); });
    WireStandardButtons();
    RememberPlace(NxStrings::Get(kPlaceNameString));
    NxLimitPlainText(m_ui->fromDescriptionEdit, kDescriptionLimit);
    NxLimitPlainText(m_ui->toDescriptionEdit, kDescriptionLimit);
    // The file comes from Select... alone, its description from the file.
    ShowAsReadOnly(*m_ui->fromNameEdit);
    ShowAsReadOnly(*m_ui->fromDescriptionEdit);
}

// Defined here because destroying the unique_ptr needs the full Ui class, which the header only
// declares.
NxDlgImportChart::~NxDlgImportChart() = default;

void NxDlgImportChart::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    setWindowTitle(m_bAutomatic ? "Automatic Chart Import" : "Manual Chart Import");
    m_ui->createNewRadio->setChecked(true);
    m_bCreateNew = 1;
    m_ui->chartCombo->hide();
    m_ui->newNameEdit->show();
    // Filling the list can change the combo's current index and so emit its signal; m_bInitialized
    // is still false, which keeps the description lookup from running early.
    FillChartList();
    m_strTargetDescription.clear();
    m_ui->toDescriptionEdit->clear();
    m_strSourcePath.clear();
    m_ui->fromNameEdit->clear();
    // Set last, so that signals from the setup above are ignored and later ones are handled.
    m_bInitialized = true;
}

// Shares the list building with the export dialog and passes the target id as the chart to offer
// first.
void NxDlgImportChart::FillChartList() {
    NxDlgExportChart::FillChartCombo(*m_ui->chartCombo, m_nTargetChartId);
}

void NxDlgImportChart::OnSelectFile() {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    FileDialogRequest request;
    request.title = "Select File to Import";
    request.filter = NxStrings::Get(kFilterString);
    request.defaultExtension = NxChartExportFile::kExtension;
    request.options =
        FileDialogRequest::fileMustExist | FileDialogRequest::pathMustExist | FileDialogRequest::hideReadOnly;
    const std::vector<std::string> paths = app->GetFileDialogService().GetOpenFileNames(request);
    // A cancelled dialog leaves the earlier path in place. Choosing the path already shown changes
    // no text, so textChanged does not fire and the head is not read again.
    if (!paths.empty() && !paths.front().empty())
        SetControlText(m_ui->fromNameEdit, paths.front());
}

void NxDlgImportChart::OnPathChanged() {
    if (!m_bInitialized)
        return;
    const NxLumenString path = GetControlText(m_ui->fromNameEdit);
    if (path.empty())
        return;
    // Only the head is read here; the whole file is checked on OK.
    NxChartExportContent head;
    // The archive is local to this block and is destroyed before any message appears. An archive
    // error is shown with its own text and ends the preview, but the path stays in the box.
    try {
        NxArchive ar = NxArchive::FromFile(NxNativePath::FromModelPath(path));
        head.ReadHeader(ar);
    } catch (const NxArchiveException& error) {
        NxMessageBox(error.what(), MB_OK | MB_ICONSTOP);
        return;
    }
    m_ui->fromDescriptionEdit->setPlainText(NxCodePage::ToQString(head.m_strDescription));
}

void NxDlgImportChart::OnTargetModeChanged(int createNew) {
    if (!m_bInitialized)
        return;
    // A click on the radio button already checked emits clicked again. Without this test a second
    // click on replace would store the existing chart's description over the text typed for a new
    // one.
    if (createNew == m_bCreateNew)
        return;
    m_bCreateNew = createNew;
    if (createNew) {
        m_ui->chartCombo->hide();
        m_ui->newNameEdit->show();
        SetControlText(m_ui->toDescriptionEdit, m_strTargetDescription);
    } else {
        m_ui->newNameEdit->hide();
        m_ui->chartCombo->show();
        // Must come before the next call, which overwrites the box. For example, "abc" typed for a
        // new chart is stored here, replaced on screen by the existing chart's text, and shown
        // again when the user returns to create.
        m_strTargetDescription = GetControlText(m_ui->toDescriptionEdit);
        ShowTargetChartDescription();
    }
}

void NxDlgImportChart::OnTargetChartSelected() {
    if (m_bInitialized)
        ShowTargetChartDescription();
}

// With no selection, or when the id finds no chart, the box is emptied rather than keeping the
// previous chart's text.
void NxDlgImportChart::ShowTargetChartDescription() {
    std::unique_ptr<NxLumenItem> chart;
    if (m_ui->chartCombo->currentIndex() >= 0)
        chart = NxItemAccess::FindStrategyItem(m_ui->chartCombo->currentData().toInt(), kChartKind);
    m_ui->toDescriptionEdit->setPlainText(chart ? NxCodePage::ToQString(chart->GetDescription()) : QString());
}

// Returns nothing, which lets OnOK report a problem and leave in one return statement.
void NxDlgImportChart::Complain(QWidget* control, int stringId) {
    ShowBalloonTextId(control, stringId);
    control->setFocus();
}

void NxDlgImportChart::OnOK() {
    if (!m_bAutomatic) {
        NxMessageBox(kManualImportString, MB_OK);
        return;
    }
    if (!ReadControlText(m_ui->fromNameEdit, m_strSourcePath))
        return;
    if (m_strSourcePath.empty())
        return Complain(m_ui->fromNameEdit, kEmptyPathString);
    // Remembers which control is visible, so that the balloons below point at the one the user has
    // to correct. The cast gives both branches a common type.
    QWidget* target = m_bCreateNew ? static_cast<QWidget*>(m_ui->newNameEdit) : m_ui->chartCombo;
    if (m_bCreateNew) {
        if (!ReadControlText(m_ui->newNameEdit, m_strTargetName))
            return;
        // Drops the id offered for replacing, since a new chart has none yet.
        m_nTargetChartId = -1;
    } else {
        m_strTargetName = GetControlText(m_ui->chartCombo);
        m_nTargetChartId =
            m_ui->chartCombo->currentIndex() >= 0 ? m_ui->chartCombo->currentData().toInt() : -1;
    }
    if (m_strTargetName.empty())
        return Complain(target, kNoTargetString);
    // Only a new name needs these checks; a replaced chart's name comes from the list. The first
    // failing check alone is reported, and without a database the test for an existing name is
    // skipped.
    if (m_bCreateNew) {
        NxDataDude* database = NxItemAccess::Database();
        if (database && database->FindNameInScope(m_strTargetName, NxScopeStrategy, -1))
            return Complain(target, kNameExistsString);
        if (!IsValidItemName(m_strTargetName))
            return Complain(target, kInvalidNameString);
        if (IsReservedDeviceName(m_strTargetName))
            return Complain(target, kReservedNameString);
    }
    // Read in both modes, so edits made to an existing chart's description go into the request as
    // well.
    if (!ReadControlText(m_ui->toDescriptionEdit, m_strTargetDescription))
        return;

    NxChartImportRequest request;
    request.m_strPath = m_strSourcePath;
    request.m_bCreateNew = m_bCreateNew;
    request.m_nTargetChartId = m_nTargetChartId;
    request.m_strTargetName = m_strTargetName;
    request.m_strTargetDescription = m_strTargetDescription;
    // Hiding a modal dialog would end it: it waits disabled behind the import's progress.
    NxChartImportReader reader([this](bool shown) { setEnabled(shown); });
    if (!reader.ReadExportFile(request))
        return;
    // Read back from the request after the import: a new chart went in as -1, and GetTargetChartId
    // is to report the chart imported to.
    m_nTargetChartId = request.m_nTargetChartId;
    done(QDialog::Accepted);
}

// Returns 1 when the import succeeded and 2 for any other ending, the values of IDOK and IDCANCEL.
// If the application or its main frame is not of the expected type, the dialog opens without a
// parent.
int QtChartExchangeDialogs::RunImportChartDialog(int chartId, int automatic) {
    const auto* app = dynamic_cast<const NxLumenApp*>(NxGetAppCore());
    NxDlgImportChart dialog(app ? dynamic_cast<QWidget*>(app->GetMainFrame()) : nullptr);
    dialog.SetTargetChartId(chartId);
    dialog.SetAutomatic(automatic);
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}
