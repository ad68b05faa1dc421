/*
 * Edits the configuration of one power-monitoring module, one tab at a time, on a working set that
 * reaches the database when OnOK commits it. The constructor builds the set, OnInitDialog fills
 * the controls, and from then on FillLists copies the shown tab from the set to the lists while
 * StoreTab copies it back. Both find their channels through m_nShownStart, so a handler that
 * changes the tab or the measurement mode calls StoreTab first and FillLists afterwards. Without a
 * working set, exec refuses to open the window.
 */
#include "ui/iounits/NxDlgConTRAXL3.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "definitions/NxTLMModuleDefinition.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxPowerModuleChannels.h"
#include "io/NxPowerModuleWorkingSet.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxDataValidation.h"
#include "ui_NxDlgConTRAXL3.h"

#include <QHeaderView>
#include <QStyle>

namespace words = NxTypeMaskWords;

namespace {

using namespace NxPowerModuleChannels;

// This name and the next are used for both restoring and saving, so each must stay the same in
// both places.
constexpr const char* kPlaceName = "Configure Power Module";
constexpr const char* kColumnsName = "Configure Power Module ListControl Column Widths";
constexpr int kListKind = 0;
constexpr int kDescriptionLimit = 127;
constexpr int kNameLimit = 50;
constexpr int kNumberLimit = 20;

// Columns of the channel list.
constexpr int kChannelColumn = 0;
constexpr int kLabelColumn = 1;
constexpr int kNameColumn = 2;
constexpr int kCommsColumn = 3;
constexpr int kQualityColumn = 4;
constexpr int kPublicColumn = 5;
// These columns have a check box in the header. The label and name columns hold text and have
// none.
constexpr int kCheckColumns[] = {kChannelColumn, kCommsColumn, kQualityColumn, kPublicColumn};

// Rows of the settings lists.
enum CurrentRow { kCtType, kFullScale, kMinimumCurrent, kPhaseCompensation, kReversePolarity };
// The values are row numbers in the lists. They must stay in step with the captions below, with
// the value lists built in FillSettings and with the reads in StoreTab; a new row has to be added
// in all of these at the same position.
enum VoltageRow { kTurnsRatio, kMinimumVoltage, kPowerCreep };
const char* const kCurrentRows[] = {"Current Transformer Type", "Full Scale Current", "Minimum Current Threshold (A)",
                                    "Transformer Phase Compensation", "CT Reverse Polarity"};
const char* const kVoltageRows[] = {"Potential Transformer Turns Ratio", "Minimum Voltage Threshold Ratio",
                                    "Power Creep Adjustment (%)"};

// Voltage types under which the two-CT note applies.
bool TakesTwoCtNote(int typeId) {
    return typeId == 0x60000087 || typeId == 0x60000088 || typeId == 0x6000008A;
}

const NxTypeMask kUnitKinds(0, 0, words::kAllUnitsLow, 0, words::kAllUnitsHigh);

// Our own texts: the module cannot be configured without its definition, the database refused
// OK's writes, and a setting that did not read as a number.
constexpr const char* kNoDefinition =
    "The power-monitoring module cannot be configured: its module definition (0x6000002A) is not loaded.";
constexpr const char* kNotStored = "The strategy database refused the change.\n\nNothing was stored.";
constexpr const char* kNotANumber = "\"%s\" is not a number. The setting keeps its previous value.";

QString Q(const std::string& text) {
    return NxCodePage::ToQString(text);
}

// The cells refuse a character outside the code page as it is typed; one that still gets in becomes
// '?', which no name or number takes, so the check of the value refuses it.
std::string Bytes(const QString& text) {
    return NxCodePage::FromUtf16(text.toStdU16String());
}

// Prints up to seven significant digits and drops trailing zeros, so 5 shows as "5", and 0.1,
// which as a float is really 0.100000001, shows as "0.1". StoreTab reads this text back, so the
// shown digits are what gets stored.
QString Number(float value) {
    return Q(NxFormat("%-1.7g", static_cast<double>(value)));
}

// Returns false for text that is not a number. StoreTab ignores the result and relies on value
// then still holding what it held before the call.
bool ReadNumber(const QString& text, float& value) {
    return NxScanFloat(Bytes(text), value);
}

// Only the exact value 1 grants permission; without an application object the answer is no. OnOK
// hands it to Commit.
bool AllowsReferencedDeletes() {
    NxLumenApp* app = NxGetApp();
    return app && app->GetStartupParameters().allowDeletingReferencedItems == 1;
}

} // namespace

// Each early return leaves m_pSet null: no application, no module definition, or no unit with this
// id. The other methods use m_pSet as the sign that the dialog is usable, so it is created only
// when everything it needs has been found.
NxDlgConTRAXL3::NxDlgConTRAXL3(int unitId, int position, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgConTRAXL3>()), m_nUnitId(unitId),
      m_nPosition(position), m_YesNo{"Yes", "No"} {
    m_ui->setupUi(this);
    WireStandardButtons();
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    NxDefinitionLists& lists = app->GetDefinitionLists();
    const NxTLMModuleDefinition* module = lists.m_TLMModules.FindByModuleId(kModuleId);
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(unitId);
    if (!module || !unit)
        return;
    // Ownership of the unit moves into the working set and the local pointer is empty afterwards;
    // later code reaches the unit through m_pSet->Unit().
    m_pSet = std::make_unique<NxPowerModuleWorkingSet>(app->GetDataDude(), std::move(unit), position, *module,
                                                       lists.m_TLMChannels);
    // The dialog keeps its own copies for the edit boxes. They may differ from the set's values
    // until Apply or OK carries them over.
    m_strMasterName = m_pSet->m_strMasterName;
    m_strDescription = m_pSet->m_strDescription;
    for (const std::string& name : m_pSet->CtTypeNames())
        m_CtTypeNames.append(Q(name));
}

NxDlgConTRAXL3::~NxDlgConTRAXL3() = default;

// The check comes before the base call, so a dialog without a working set shows a message and is
// rejected without opening.
int NxDlgConTRAXL3::exec() {
    if (!m_pSet) {
        NxMessageBox(kNoDefinition, MB_OK | MB_ICONSTOP);
        return QDialog::Rejected;
    }
    return NxLumenDialog::exec();
}

// Runs in both directions, from members to controls and back. The description is limited to 127
// characters, and OnOK stops if the exchange reports a failure.
void NxDlgConTRAXL3::DoDataExchange(NxDataExchange& dx) {
    DDX_TextString(dx, m_ui->masterNameEdit, m_strMasterName);
    DDX_TextString(dx, m_ui->descriptionEdit, m_strDescription);
    DDV_MaxChars(dx, m_ui->descriptionEdit, m_strDescription, kDescriptionLimit);
}

void NxDlgConTRAXL3::OnInitDialog() {
    if (!m_pSet) {
        NxLumenDialog::OnInitDialog();
        return;
    }
    const NxIoUnit& unit = m_pSet->Unit();
    setWindowTitle(Q(NxFormat("%s - %s",
                              m_pSet->IsBuiltIntoRemoteUnit() ? "Configure TLM-D9-TRAXL1-3" : "Configure TLM-TRAXL-3",
                              unit.GetName().c_str())));
    NxLumenDialog::OnInitDialog(); // the controls from the members

    QComboBox* voltage = m_ui->voltageTypeCombo;
    // The types allowed for channel 0 stand for the whole module. Each item carries its type id as
    // data, so later code does not depend on the order of the list.
    for (const NxTLMChannelDefinition* type : m_pSet->AllowedTypes(0))
        voltage->addItem(Q(type->GetName()), type->GetTypeId());
    const int chosen = voltage->findData(m_pSet->m_nVoltageTypeId);
    // A stored type that is not offered falls back to the first item, and an empty list to no
    // selection. With three items and findData giving -1, index 0 is chosen, and the set is then
    // given that item's id so that it agrees with what is shown.
    voltage->setCurrentIndex(chosen >= 0 ? chosen : (voltage->count() ? 0 : -1));
    if (chosen < 0 && voltage->count())
        m_pSet->m_nVoltageTypeId = voltage->currentData().toInt();
    QComboBox* mode = m_ui->measurementModeCombo;
    mode->addItem("Standard", NxPowerModuleWorkingSet::kStandardMode);
    mode->addItem("2 Current Transformers", NxPowerModuleWorkingSet::kTwoCtMode);
    mode->setCurrentIndex(m_pSet->m_nMeasurementMode == NxPowerModuleWorkingSet::kTwoCtMode ? 1 : 0);

    m_ui->zeroPhaseNote->SetText(
        "To force phase measurements to zero, set the Minimum Voltage Threshold Ratio = 1 for that phase.");
    m_ui->twoCtNote->SetText("Measure three-phase power with only two CTs.");
    for (CLinkButton* note : {m_ui->zeroPhaseNote, m_ui->twoCtNote}) {
        note->SetBitmap(979, 16, 16, NxRGB(0x80, 0x00, 0x80));
        note->SetImageIndex(2);
    }
    // The order of the tabs must match kTabStarts, which OnSelChangeTab indexes with the tab
    // number: 0 is Phase A and 3 is Totals.
    for (const char* tab : {"Phase A   ", "Phase B   ", "Phase C   ", "Totals  "})
        m_ui->phaseTabs->addTab(tab);
    m_ui->phaseTabs->setCurrentIndex(0);

    for (NxHorizontalListControl* list : {m_ui->currentList, m_ui->voltageList}) {
        list->setHeaderHidden(true);
        list->InsertColumn(0, QString(), Qt::AlignLeft, list == m_ui->currentList ? 200 : 220);
        list->InsertColumn(1, QString(), Qt::AlignRight, 60);
    }
    NxCompleteListControl* channels = m_ui->channelList;
    channels->GetModel()->SetCheckBoxes(true);
    channels->InsertColumn(kChannelColumn, "Ch", Qt::AlignLeft, 45);
    channels->InsertColumn(kLabelColumn, "Channel", Qt::AlignLeft, 190);
    channels->InsertColumn(kNameColumn, "Name", Qt::AlignLeft, 190);
    channels->InsertColumn(kCommsColumn, "Comms", Qt::AlignHCenter, 64);
    channels->InsertColumn(kQualityColumn, "Quality", Qt::AlignHCenter, 64);
    channels->InsertColumn(kPublicColumn, "Public", Qt::AlignHCenter, 64);
    for (int column : kCheckColumns)
        channels->SetHeaderCheckBox(column, true);

    // The signals are connected after the boxes and tabs are filled. A tab bar reports a current
    // tab as soon as one is added, which would otherwise run StoreTab and FillLists before the
    // lists have their columns.
    connect(m_ui->applyMasterNameButton, &QPushButton::clicked, this, &NxDlgConTRAXL3::OnApplyMasterName);
    connect(voltage, &QComboBox::activated, this, &NxDlgConTRAXL3::OnSelChangeVoltageType);
    connect(mode, &QComboBox::activated, this, &NxDlgConTRAXL3::OnSelChangeMeasurementMode);
    connect(m_ui->phaseTabs, &QTabBar::currentChanged, this, &NxDlgConTRAXL3::OnSelChangeTab);
    connect(channels, &NxCompleteListControl::ItemActivated, this, &NxDlgConTRAXL3::OnActivateChannel);
    connect(channels, &NxCompleteListControl::HeaderCheckClicked, this, &NxDlgConTRAXL3::OnHeaderCheckClick);
    connect(channels, &NxCompleteListControl::CellCheckChanged, this, [this] { UpdateHeaderChecks(); });
    // The row's check mark also answers the keyboard; the rows that stay configured take it back.
    connect(channels->GetModel(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from) {
        // While the list is being filled or changed in bulk, each mark set by code would arrive
        // here too. The flag skips them, and the caller updates the headers once at the end.
        if (m_bFilling || from.column() != kChannelColumn)
            return;
        // Setting the mark again can bring this handler back in, but the row is then checked, the
        // condition fails and the nesting ends after one step.
        if (!CanUncheckRow(m_nShownStart, from.row()) && !IsRowChecked(from.row()))
            SetRowChecked(from.row(), true);
        UpdateHeaderChecks();
    });
    connect(m_ui->currentList, &NxHorizontalListControl::CellCommitted, this,
            [this](int row, int, const QString& text) { OnSettingCommitted(kCurrentListId, row, text); });
    connect(m_ui->voltageList, &NxHorizontalListControl::CellCommitted, this,
            [this](int row, int, const QString& text) { OnSettingCommitted(kVoltageListId, row, text); });

    // The header checks are worked out from the rows, so the lists have to be filled first.
    FillLists();
    UpdateNotes();
    UpdateHeaderChecks();
    for (NxHorizontalListControl* list : {m_ui->currentList, m_ui->voltageList}) {
        list->resizeColumnToContents(1);
        // Room for a choice's drop-down arrow beside the widest value.
        const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        // The column has just been fitted to its contents. With an arrow of 16, a fitted width of
        // 50 becomes 66, while 40 would give 56 and is raised to 60.
        list->header()->resizeSection(1, std::max(60, list->header()->sectionSize(1) + arrow));
    }
    channels->header()->resizeSection(kPublicColumn, channels->header()->sectionSizeHint(kPublicColumn));
    // Never smaller than 710 x 600, nor than the controls need.
    setMinimumSize(minimumSizeHint().expandedTo(QSize(710, 600)));
    // Set only once the controls are complete, so that OnDestroy does not save a position and
    // column widths for a window that was never set up.
    m_bInitialised = true;
    RestoreWindowPosition(kPlaceName, false);
    RestoreListColumnWidths(kChannelListId, kColumnsName, kListKind);
    // The restored widths may have moved the columns, so the check boxes are placed again.
    channels->RepositionCheckBoxes();
}

void NxDlgConTRAXL3::OnDestroy() {
    if (!m_bInitialised)
        return;
    SaveWindowPosition(kPlaceName);
    SaveListColumnWidths(kChannelListId, kColumnsName, kListKind);
}

// The Totals tab has no transformer settings, and with two current transformers neither has the
// third tab, Phase C. FillSettings and StoreTab both ask here, so they agree on whether the
// settings lists hold anything.
bool NxDlgConTRAXL3::SettingsShown() const {
    return m_nShownStart < kTotalsStart &&
           !(m_pSet->m_nMeasurementMode == NxPowerModuleWorkingSet::kTwoCtMode && m_nShownStart == kTabStarts[2]);
}

void NxDlgConTRAXL3::FillSettings() {
    NxHorizontalListControl* current = m_ui->currentList;
    NxHorizontalListControl* voltage = m_ui->voltageList;
    // Rows and remembered values are cleared before the test, so a tab without settings ends up
    // with empty lists and not with those of the previous tab.
    current->GetModel()->RemoveAllRows();
    voltage->GetModel()->RemoveAllRows();
    m_CurrentValues.clear();
    m_VoltageValues.clear();
    if (!SettingsShown())
        return;
    const int p = m_nShownStart;
    // Has to come before ReadPhase, so that the values read and shown are those after the restore.
    if (m_pSet->m_nMeasurementMode == NxPowerModuleWorkingSet::kStandardMode)
        m_pSet->RestoreDisabledCt(p);
    const NxPowerModuleWorkingSet::PhaseSettings settings = m_pSet->ReadPhase(p);
    // The texts stand in the order of the row enums, because OnSettingCommitted finds the last
    // accepted value by row number.
    m_CurrentValues = {Q(settings.ctTypeName), Number(settings.fullScaleCurrent), Number(settings.minimumCurrent),
                       Number(settings.phaseCompensation), settings.reversePolarity ? "Yes" : "No"};
    m_VoltageValues = {Number(settings.ptTurnsRatio), Number(settings.minimumVoltage), Number(settings.powerCreep)};
    for (int row = 0; row < m_CurrentValues.size(); ++row) {
        current->InsertItem(row, kCurrentRows[row]);
        current->SetItemText(row, 1, m_CurrentValues[row]);
        // The transformer type and the polarity are picked from a list of choices; the other rows
        // are typed numbers of at most 20 characters.
        const bool choice = row == kCtType || row == kReversePolarity;
        current->SetRowKind(row, choice ? 7 : 1, choice ? -1 : kNumberLimit);
        if (choice)
            current->SetRowChoices(row, row == kCtType ? &m_CtTypeNames : &m_YesNo);
        current->SetRowNotify(row);
    }
    for (int row = 0; row < m_VoltageValues.size(); ++row) {
        voltage->InsertItem(row, kVoltageRows[row]);
        voltage->SetItemText(row, 1, m_VoltageValues[row]);
        voltage->SetRowKind(row, 1, kNumberLimit);
        voltage->SetRowNotify(row);
    }
}

// Rebuilds the lists from the working set, discarding what the cells held. Edits that should
// survive must have gone through StoreTab first.
void NxDlgConTRAXL3::FillLists() {
    m_bFilling = true;
    FillSettings();
    NxCompleteListControl* list = m_ui->channelList;
    list->DeleteAllItems();
    const int rows = RowCount(m_nShownStart);
    for (int row = 0; row < rows; ++row) {
        // Row numbers count from the tab's first channel, so row 2 of a tab is channel
        // m_nShownStart + 2. StoreTab uses the same sum to find its way back.
        const int c = m_nShownStart + row;
        const NxAnalogPoint& point = m_pSet->Point(c);
        list->InsertItem(row, QString::number(c));
        list->SetCellKind(row, kChannelColumn, 2);
        SetRowChecked(row, m_pSet->IsConfigured(c));
        list->SetItemText(row, kLabelColumn, Q(Label(c)));
        list->SetCellKind(row, kLabelColumn, 1);
        list->SetItemText(row, kNameColumn, Q(point.GetName()));
        list->SetCellTextEditor(row, kNameColumn, 3, kNameLimit, false);
        // The states follow the column order Comms, Quality, Public. The loop subtracts
        // kCommsColumn, so Quality, column 4, takes index 1.
        const int states[] = {point.IsEnabled(), point.IsQualityIndicatorEnabled(), point.GetPublicAccess()};
        for (int column = kCommsColumn; column <= kPublicColumn; ++column) {
            list->SetCellCheckBox(row, column, 11, QString(), false);
            list->SetCellCheck(row, column, states[column - kCommsColumn]);
        }
    }
    list->RepositionCheckBoxes();
    m_bFilling = false;
}

// The channel column's mark is read from the model's cell and not through GetCellCheck as in the
// other check columns. A missing cell counts as unchecked.
bool NxDlgConTRAXL3::IsRowChecked(int row) const {
    const NxCellRecord* cell = m_ui->channelList->GetModel()->Cell(row, kChannelColumn);
    return cell && cell->checked;
}

// Goes through the model, so outside a bulk change the dataChanged handler sees it as well.
void NxDlgConTRAXL3::SetRowChecked(int row, bool checked) {
    NxListModel* model = m_ui->channelList->GetModel();
    model->setData(model->index(row, kChannelColumn), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// Copies what the controls show into the working set. It takes the cells to belong to
// m_nShownStart and to the set's current mode, so it must run before either is changed.
void NxDlgConTRAXL3::StoreTab() {
    // The voltage type belongs to the module and not to a tab, so it is applied on each store,
    // whichever tab is shown. The id in the combo box is looked up among the allowed types to get
    // the definition.
    if (const int index = m_ui->voltageTypeCombo->currentIndex(); index >= 0)
        for (const NxTLMChannelDefinition* type : m_pSet->AllowedTypes(0))
            if (type->GetTypeId() == m_ui->voltageTypeCombo->itemData(index).toInt())
                m_pSet->ApplyVoltageType(*type);
    const int p = m_nShownStart;
    // The row count guards against empty lists, whose blank cells would otherwise be taken as a
    // transformer type without a name and a polarity of No.
    if (SettingsShown() && m_ui->currentList->GetModel()->rowCount() == 5) {
        // Starting from the stored settings gives each number a value to fall back on if its cell
        // does not read.
        NxPowerModuleWorkingSet::PhaseSettings settings = m_pSet->ReadPhase(p);
        NxHorizontalListControl* current = m_ui->currentList;
        NxHorizontalListControl* voltage = m_ui->voltageList;
        settings.ctTypeName = Bytes(current->GetItemText(kCtType, 1));
        // A value that does not read keeps the one the point has.
        ReadNumber(current->GetItemText(kFullScale, 1), settings.fullScaleCurrent);
        ReadNumber(current->GetItemText(kMinimumCurrent, 1), settings.minimumCurrent);
        ReadNumber(current->GetItemText(kPhaseCompensation, 1), settings.phaseCompensation);
        // The text must match the "Yes" in m_YesNo and in FillSettings exactly; anything else is
        // stored as not reversed.
        settings.reversePolarity = current->GetItemText(kReversePolarity, 1) == "Yes";
        ReadNumber(voltage->GetItemText(kTurnsRatio, 1), settings.ptTurnsRatio);
        ReadNumber(voltage->GetItemText(kMinimumVoltage, 1), settings.minimumVoltage);
        ReadNumber(voltage->GetItemText(kPowerCreep, 1), settings.powerCreep);
        m_pSet->WritePhase(p, settings);
    }
    NxCompleteListControl* list = m_ui->channelList;
    for (int row = 0; row < list->GetModel()->rowCount(); ++row) {
        NxAnalogPoint& point = m_pSet->Point(p + row);
        point.SetName(Bytes(list->GetItemText(row, kNameColumn)));
        int state = 0;
        list->GetCellCheck(row, kCommsColumn, state);
        point.SetEnabled(state);
        list->GetCellCheck(row, kQualityColumn, state);
        point.SetQualityIndicatorEnabled(state);
        list->GetCellCheck(row, kPublicColumn, state);
        state ? point.SetPublicAccess() : point.ClearPublicAccess();
        m_pSet->SetConfigured(p + row, IsRowChecked(row));
    }
}

// Keeps the last accepted text of each setting, so a bad entry can be undone. Typing "abc" as the
// full scale current puts the former number back in the cell, selects the row and shows a balloon
// quoting "abc".
void NxDlgConTRAXL3::OnSettingCommitted(int listId, int row, const QString& text) {
    NxHorizontalListControl* list = listId == kCurrentListId ? m_ui->currentList : m_ui->voltageList;
    QStringList& values = listId == kCurrentListId ? m_CurrentValues : m_VoltageValues;
    if (row < 0 || row >= values.size())
        return;
    // The list is tested first because row numbers repeat: row 0 is the transformer type in the
    // current list but the numeric turns ratio in the voltage list.
    const bool numeric = listId == kVoltageListId || (row != kCtType && row != kReversePolarity);
    float value = 0;
    if (!numeric || ReadNumber(text, value)) {
        values[row] = text;
        return;
    }
    list->SetItemText(row, 1, values[row]);
    list->selectionModel()->select(list->GetModel()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ShowBalloonText(list, NxFormat(kNotANumber, Bytes(text).c_str()));
}

// Reads the mode and voltage type from the working set, so handlers must store the new choice
// there first. With two current transformers and a voltage type outside the three, neither note is
// shown.
void NxDlgConTRAXL3::UpdateNotes() {
    const bool twoCt = m_pSet->m_nMeasurementMode == NxPowerModuleWorkingSet::kTwoCtMode;
    m_ui->zeroPhaseNote->setVisible(!twoCt);
    m_ui->twoCtNote->setVisible(twoCt && TakesTwoCtNote(m_pSet->m_nVoltageTypeId));
}

// A header is checked only if all its rows are. The scan stops at the first unchecked row: states
// 1, 0, 1 end it at the second row and leave the header unchecked. A list without rows also gives
// an unchecked header.
void NxDlgConTRAXL3::UpdateHeaderChecks() {
    NxCompleteListControl* list = m_ui->channelList;
    const int rows = list->GetModel()->rowCount();
    for (int column : kCheckColumns) {
        bool all = rows > 0;
        for (int row = 0; row < rows && all; ++row) {
            int state = 0;
            if (column == kChannelColumn)
                state = IsRowChecked(row);
            else
                list->GetCellCheck(row, column, state);
            all = state != 0;
        }
        list->SetHeaderCheck(column, all);
    }
}

// Only the id is recorded here, which is enough for the notes; the points take on the type at the
// next StoreTab.
void NxDlgConTRAXL3::OnSelChangeVoltageType() {
    m_pSet->m_nVoltageTypeId = m_ui->voltageTypeCombo->currentData().toInt();
    UpdateNotes();
}

void NxDlgConTRAXL3::OnSelChangeMeasurementMode() {
    // The store runs under the old mode. When Phase C is shown and the user switches to two
    // transformers, SettingsShown is still true here, so the edits are kept before FillLists
    // empties the settings lists.
    StoreTab();
    m_pSet->m_nMeasurementMode = m_ui->measurementModeCombo->currentData().toInt();
    FillLists();
    UpdateNotes();
    UpdateHeaderChecks();
}

void NxDlgConTRAXL3::OnSelChangeTab(int tab) {
    // A tab bar reports -1 when it has no current tab, and this would index kTabStarts out of
    // range.
    if (tab < 0 || tab > 3 || !m_pSet)
        return;
    // Must come before m_nShownStart changes, or the cells of the tab being left would be written
    // to the channels of the tab being opened.
    StoreTab();
    m_nShownStart = kTabStarts[tab];
    FillLists();
    UpdateHeaderChecks();
}

// Activating the channel column toggles its mark. Rows that must stay configured ignore it, and in
// other columns nothing happens here.
void NxDlgConTRAXL3::OnActivateChannel(int row, int column) {
    if (column != kChannelColumn || !CanUncheckRow(m_nShownStart, row))
        return;
    SetRowChecked(row, !IsRowChecked(row));
    UpdateHeaderChecks();
}

void NxDlgConTRAXL3::OnHeaderCheckClick(int column) {
    NxCompleteListControl* list = m_ui->channelList;
    // The click asks for the opposite of the present header state: a partly checked column has an
    // unchecked header, so the first click checks the rows.
    const bool checked = !list->GetHeaderCheck(column);
    m_bFilling = true;
    for (int row = 0; row < list->GetModel()->rowCount(); ++row) {
        if (column == kChannelColumn) {
            // Rows that must stay configured are passed over. If the whole tab consists of such
            // rows, the header therefore comes out checked again.
            if (CanUncheckRow(m_nShownStart, row))
                SetRowChecked(row, checked);
        } else {
            list->SetCellCheck(row, column, checked);
        }
    }
    m_bFilling = false;
    UpdateHeaderChecks();
}

void NxDlgConTRAXL3::OnApplyMasterName() {
    const std::string oldName = m_pSet->m_strMasterName;
    UpdateData(true);
    // The name is tested before anything is stored, so a clash leaves the working set as it was
    // and the typed name in its box for correction.
    if (m_pSet->IsMasterNameOfAnotherModule(m_strMasterName)) {
        NxMessageBox("That name is being used by another module. Please choose another Master Name.",
                     MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Names typed into the cells go into the set before the replacement, so they are renamed too
    // and the refill does not lose them.
    StoreTab();
    if (m_strMasterName != oldName) {
        // The old name is needed to find what to replace in the channel names, so the set's own
        // master name is updated only afterwards.
        m_pSet->ReplaceMasterName(oldName, m_strMasterName);
        m_pSet->m_strMasterName = m_strMasterName;
    }
    FillLists();
    UpdateHeaderChecks();
}

// Collects the names, the mode and the shown tab into the working set, then commits it. The other
// tabs are already in the set, because leaving a tab stores it.
void NxDlgConTRAXL3::OnOK() {
    if (!m_pSet) {
        NxLumenDialog::OnOK();
        return;
    }
    if (!UpdateData(true))
        return;
    // Only the module's master name is taken over here. ReplaceMasterName runs from the Apply
    // button, so OK leaves the channel names as their cells show them.
    m_pSet->m_strMasterName = m_strMasterName;
    m_pSet->m_strDescription = m_strDescription;
    m_pSet->m_nMeasurementMode = m_ui->measurementModeCombo->currentData().toInt();
    StoreTab();
    CStrategyDoc* document = NxGetApp() ? NxGetApp()->GetStrategyDoc() : nullptr;
    const NxPowerModuleWorkingSet::Outcome outcome =
        m_pSet->Commit(document, document, AllowsReferencedDeletes());
    // A refusal brings its own text, while a failed write gets the general message. Both return
    // without closing, so the user can change the input and press OK again.
    if (!outcome.refusal.empty()) {
        NxMessageBox(outcome.refusal, MB_OK);
        return;
    }
    if (outcome.failed) {
        NxMessageBox(kNotStored, MB_OK | MB_ICONSTOP);
        return;
    }
    QDialog::accept();
}
