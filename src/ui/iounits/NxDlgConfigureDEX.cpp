/*
 * Edits the channels of a remote unit or of one mixed I/O module on a working set, apart from the
 * stored points. OnInitDialog lays out the columns, FillUnitBox settles the unit id, and
 * FillChannelList builds the NxDexChannelSet, whose channel indexes are also the list rows. Cell
 * edits and the point editor change the set's entries, and ShowRow copies an entry back into the
 * list. OnOK passes the set to Commit and closes only when that neither refuses nor fails.
 * m_pChannels stays null without a unit or a definition; the edit handlers and OnOK test for that
 * first.
 */
#include "ui/iounits/NxDlgConfigureDEX.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxDEXDefinitionList.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTLMChannelSlots.h"
#include "definitions/NxTLMModuleDefinition.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDexChannelSet.h"
#include "io/NxDexPointSummary.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoUnit.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "ui/points/NxDlgEditAnalogPoint.h"
#include "ui/points/NxDlgEditDigitalPoint.h"
#include "ui_NxDlgConfigureDEX.h"

#include <QHeaderView>

namespace words = NxTypeMaskWords;

namespace {

// Positions of the columns as OnInitDialog inserts them. Column 0 holds the channel number and
// column 3 the reference count, both addressed with plain numbers below, so moving a column means
// changing these constants, the InsertColumn calls and those numbers together.
constexpr int kNameColumn = 2;
constexpr int kTypeColumn = 1;
constexpr int kDetailsColumn = 4;
const NxTypeMask kUnitKinds(0, 0, words::kAllUnitsLow, 0, words::kAllUnitsHigh);

// Our own text: the database refused a write and everything was put back.
constexpr const char* kNotStored = "The strategy database refused the change.\n\nNothing was stored.";

QString Q(const std::string& text) {
    return NxCodePage::ToQString(text);
}

// The cells refuse a character outside the code page as it is typed; one that still gets in becomes
// '?', which no name or number takes, so the check of the value refuses it.
std::string Bytes(const QString& text) {
    return NxCodePage::FromUtf16(text.toStdU16String());
}

// Only the exact value 1 grants the permission; any other value, or no application object, counts
// as no. ChangeType and Commit each get a fresh answer.
bool AllowsReferencedDeletes() {
    NxLumenApp* app = NxGetApp();
    return app && app->GetStartupParameters().allowDeletingReferencedItems == 1;
}

} // namespace

// m_pUnit is a bare pointer to the caller's object, so that object has to live as long as the
// dialog uses it. Only a unit loaded by OnSelChangeUnit is owned here, through m_pOwnedUnit.
NxDlgConfigureDEX::NxDlgConfigureDEX(QWidget* parent, int unitId, NxIoUnit* unit)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgConfigureDEX>()), m_pUnit(unit),
      m_bUnitForm(true), m_nUnitId(unitId) {
    m_ui->setupUi(this);
    WireStandardButtons();
}

// Takes the unit id from the unit itself; a null unit gives id -1 and later an empty channel list.
// The position decides where the module's channels start within the unit.
NxDlgConfigureDEX::NxDlgConfigureDEX(QWidget* parent, int moduleDefinitionId, int position, NxIoUnit* unit)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgConfigureDEX>()), m_pUnit(unit),
      m_bUnitForm(false), m_nUnitId(unit ? unit->GetId() : -1), m_nModuleDefinitionId(moduleDefinitionId),
      m_nPosition(position) {
    m_ui->setupUi(this);
    WireStandardButtons();
}

NxDlgConfigureDEX::~NxDlgConfigureDEX() = default;

void NxDlgConfigureDEX::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    NxCompleteListControl* list = m_ui->channelList;
    list->InsertColumn(0, "#", Qt::AlignLeft, 30);
    list->InsertColumn(1, "Channel Type", Qt::AlignLeft, 150);
    list->InsertColumn(2, "Name", Qt::AlignLeft, 120);
    list->InsertColumn(3, "Ref Count", Qt::AlignHCenter, 65);
    list->InsertColumn(4, "Details...", Qt::AlignLeft, 150);
    connect(list, &NxCompleteListControl::CellCommitted, this, &NxDlgConfigureDEX::OnEndCellEdit);
    connect(list, &NxCompleteListControl::ItemActivated, this, &NxDlgConfigureDEX::OnItemActivate);
    connect(m_ui->unitCombo, &QComboBox::activated, this, &NxDlgConfigureDEX::OnSelChangeUnit);
    // The loop only shows the controls of the current form and hides none, so the controls of the
    // other form stay out of sight only if the form file starts them hidden.
    for (QWidget* control : m_bUnitForm ? std::vector<QWidget*>{m_ui->unitLabel, m_ui->unitCombo, m_ui->typeLabel,
                                                                 m_ui->typeEdit}
                                        : std::vector<QWidget*>{m_ui->moduleTypeLabel, m_ui->moduleTypeEdit})
        control->setVisible(true);
    if (!m_bUnitForm)
        setWindowTitle("Configure Mixed I/O Module");
    FillUnitBox(m_nUnitId);
    FillChannelList();
    // Both forms use this same key, here and in OnDestroy, so they share one remembered window
    // position.
    RestoreWindowPosition("Configure DEX Unit", false);
}

void NxDlgConfigureDEX::OnDestroy() {
    SaveWindowPosition("Configure DEX Unit");
}

// Puts at most one entry in the box, the unit with the given id. When the lookup finds nothing the
// box stays empty and m_nUnitId becomes -1, but m_pUnit is not touched, so the channels of the
// caller's unit can still be listed.
void NxDlgConfigureDEX::FillUnitBox(int unitId) {
    NxLumenApp* app = NxGetApp();
    m_ui->unitCombo->clear();
    if (!app)
        return;
    std::unique_ptr<NxLumenItem> item;
    app->GetDataDude().FindItemById(item, unitId, kUnitKinds, NxScopeStrategy, -1);
    if (item)
        m_ui->unitCombo->addItem(Q(item->GetName()), item->GetId());
    m_ui->unitCombo->setCurrentIndex(m_ui->unitCombo->count() ? 0 : -1);
    m_nUnitId = m_ui->unitCombo->count() ? m_ui->unitCombo->currentData().toInt() : -1;
    NxDefinitionLists& lists = app->GetDefinitionLists();
    if (m_bUnitForm) {
        // A unit not found, an item of another class and an unknown definition code all end in a
        // null definition and so in "Type Unknown". The module form instead leaves its field as it
        // is when the definition is missing.
        const auto* unit = dynamic_cast<const NxIoUnit*>(item.get());
        const NxDEXUnitDefinition* definition = unit ? lists.m_RemoteUnits.FindByCode(unit->GetDefinitionId()) : nullptr;
        m_ui->typeEdit->setText(definition ? Q(definition->GetProductNumber()) : QString("Type Unknown"));
    } else if (const NxTLMModuleDefinition* module = lists.m_TLMModules.FindByModuleId(m_nModuleDefinitionId)) {
        m_ui->moduleTypeEdit->setText(Q(module->GetProductNumber()));
    }
}

// Starts over from m_pUnit and drops the previous set, edits not yet committed included. Every
// early return therefore leaves an empty list and a null m_pChannels.
void NxDlgConfigureDEX::FillChannelList() {
    NxCompleteListControl* list = m_ui->channelList;
    list->DeleteAllItems();
    m_pChannels.reset();
    m_Choices.clear();
    NxLumenApp* app = NxGetApp();
    if (!app || !m_pUnit)
        return;
    NxDefinitionLists& lists = app->GetDefinitionLists();
    const NxTLMChannelSlots* channelSlots = nullptr;
    int count = 0, base = 0;
    if (m_bUnitForm) {
        if (const NxDEXUnitDefinition* unit = lists.m_RemoteUnits.FindByCode(m_pUnit->GetDefinitionId())) {
            channelSlots = &unit->GetChannelSlots();
            count = unit->GetNumberOfChannels();
        }
    } else if (const NxTLMModuleDefinition* module = lists.m_TLMModules.FindByModuleId(m_nModuleDefinitionId)) {
        channelSlots = &module->GetChannelSlots();
        count = module->GetNumberOfChannels();
        // The module's first channel within the unit. With 32 channels per module, for example,
        // position 3 gives 3 * 32 = 96; the unit form keeps base 0 because its rows cover the unit
        // from the first channel on.
        base = m_nPosition * m_pUnit->GetChannelsPerModule();
    }
    // A missing definition gives no channels: an empty list.
    if (!channelSlots)
        return;
    m_pChannels = std::make_unique<NxDexChannelSet>(app->GetDataDude(), *m_pUnit, *channelSlots, count, base);
    // Sized in one go before the loop, because the type cells are handed the addresses of these
    // elements; growing the vector row by row could reallocate it and invalidate the addresses
    // given out earlier.
    m_Choices.resize(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) {
        list->InsertItem(row, QString::number(row));
        for (const std::string& choice : m_pChannels->Choices(row))
            m_Choices[row].append(Q(choice));
        ShowRow(row);
        // A released channel keeps its numbered but otherwise blank row, so that row numbers stay
        // equal to channel indexes. It gets no editors and no Details cell.
        if (m_pChannels->Entry(row).released)
            continue;
        list->SetCellEditor(row, kTypeColumn, 9, &m_Choices[row], true);
        list->SetCellTextEditor(row, kNameColumn, 3, 50, true);
        list->SetCellKind(row, 3, 1);
        list->SetCellKind(row, kDetailsColumn, 2);
    }
    list->header()->resizeSection(kDetailsColumn, std::max(150, list->header()->sectionSizeHint(kDetailsColumn)));
}

// Describes the working copy and not the stored point, so changes made in the point editor show
// before OK. A channel without a point gives an empty text.
QString NxDlgConfigureDEX::Summary(int row) const {
    const NxDexChannelEntry& entry = m_pChannels->Entry(row);
    NxLumenApp* app = NxGetApp();
    if (!entry.working || !app)
        return {};
    return Q(NxDexPointSummary(*entry.working, m_pChannels->FindAllowedType(row, entry.working->GetDefinitionId()),
                               app->GetDefinitionLists()));
}

void NxDlgConfigureDEX::ShowRow(int row) {
    NxCompleteListControl* list = m_ui->channelList;
    const NxDexChannelEntry& entry = m_pChannels->Entry(row);
    if (entry.released) {
        for (int column = 1; column <= 4; ++column)
            list->SetItemText(row, column, {});
        return;
    }
    list->SetItemText(row, kTypeColumn, Q(entry.typeText));
    list->SetItemText(row, kNameColumn, entry.working ? Q(entry.nameText) : QString());
    // A point with id -1 is new and nothing can refer to it yet, so its count is shown as 0
    // without asking the point. A channel without a point shows an empty cell, not 0.
    list->SetItemText(row, 3, entry.working ? QString::number(entry.working->GetId() == -1
                                                                  ? 0
                                                                  : entry.working->GetReferenceCount())
                                            : QString());
    list->SetItemText(row, kDetailsColumn, Summary(row));
}

void NxDlgConfigureDEX::OnEndCellEdit(int row, int column, const QString& text) {
    if (!m_pChannels || row < 0 || row >= m_pChannels->Count())
        return;
    if (column == kNameColumn) {
        // The name goes into the entry and the typed text straight back into the cell. ShowRow is
        // not called, so the other cells of the row keep their contents.
        m_pChannels->SetName(row, Bytes(text));
        m_ui->channelList->SetItemText(row, kNameColumn, text);
        return;
    }
    if (column != kTypeColumn)
        return;
    // An empty answer means the type was changed; otherwise it is the text that tells the user why
    // not, and the entry is not shown again.
    const std::string refusal = m_pChannels->ChangeType(row, Bytes(text), AllowsReferencedDeletes());
    if (!refusal.empty()) {
        NxMessageBox(refusal, MB_OK);
        return;
    }
    ShowRow(row);
    NxDexChannelEntry& entry = m_pChannels->Entry(row);
    if (entry.working && entry.working->GetId() == -1 && entry.nameText.empty())
        m_ui->channelList->HotTrack(row, kNameColumn); // on to the name of the new point
}

void NxDlgConfigureDEX::OnItemActivate(int row, int column) {
    if (!m_pChannels || column != kDetailsColumn || row < 0 || row >= m_pChannels->Count())
        return;
    NxDexChannelEntry& entry = m_pChannels->Entry(row);
    if (!entry.working)
        return;
    // A name typed in the list is held in the entry, so the point gets it before the editor opens
    // and shows it. An empty name is not passed on, and the point keeps the one it has.
    if (!entry.nameText.empty())
        entry.working->SetName(entry.nameText);
    const int moduleId = m_bUnitForm ? -1 : m_nModuleDefinitionId;
    // 0 equals QDialog::Rejected, so a point that is neither digital nor analog opens no editor
    // and leaves the row unchanged.
    int result = 0;
    if (auto* digital = dynamic_cast<NxDigitalPoint*>(entry.working.get())) {
        NxDlgEditDigitalPoint editor(nullptr, 0, m_nUnitId, -1, NxTypeMask(), moduleId, 0, *digital);
        result = editor.exec();
    } else if (auto* analog = dynamic_cast<NxAnalogPoint*>(entry.working.get())) {
        NxDlgEditAnalogPoint editor(nullptr, 0, m_nUnitId, -1, NxTypeMask(), moduleId, 1, *analog);
        result = editor.exec();
    }
    if (result != QDialog::Accepted)
        return;
    // The entry holds its own type and name beside the working point. The editor works on the
    // point alone, so both are read back here; otherwise ShowRow would put the old texts on the
    // screen.
    entry.typeId = entry.working->GetDefinitionId();
    entry.typeText = m_pChannels->TypeName(row, entry.typeId);
    entry.nameText = entry.working->GetName();
    ShowRow(row);
}

void NxDlgConfigureDEX::OnSelChangeUnit() {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    m_nUnitId = m_ui->unitCombo->currentData().toInt();
    std::unique_ptr<NxLumenItem> item;
    app->GetDataDude().FindItemById(item, m_nUnitId, kUnitKinds, NxScopeStrategy, -1);
    if (auto* unit = dynamic_cast<NxIoUnit*>(item.get())) {
        // Ownership moves only after the cast has succeeded; an item of another class is still
        // freed by item. m_pOwnedUnit then keeps alive the unit that m_pUnit points to.
        item.release();
        m_pOwnedUnit.reset(unit);
        m_pUnit = unit;
    }
    FillChannelList();
}

void NxDlgConfigureDEX::OnOK() {
    // Without a channel set there is nothing to write, so OK simply closes the dialog.
    if (!m_pChannels) {
        NxLumenDialog::OnOK();
        return;
    }
    CStrategyDoc* document = NxGetApp() ? NxGetApp()->GetStrategyDoc() : nullptr;
    const NxDexChannelSet::Outcome outcome =
        m_pChannels->Commit(document, document, AllowsReferencedDeletes());
    // A refusal keeps the dialog open with all edits in place, so the user can correct them. A
    // failed write below rebuilds the rows from the unit instead, and the edits are gone.
    if (!outcome.refusal.empty()) {
        NxMessageBox(outcome.refusal, MB_OK);
        return;
    }
    if (outcome.failed) {
        NxMessageBox(kNotStored, MB_OK | MB_ICONSTOP);
        FillChannelList();
        return;
    }
    NxLumenDialog::OnOK();
}
