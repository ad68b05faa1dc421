/*
 * Fills a list with one row for each I/O unit of the strategy and refreshes the rows in turn, one
 * engine record at a time. OnInitDialog adds the rows, makes the first unit current and then
 * starts scanning. OnDebugValues unpacks a record for the current unit, lets RefreshRow write the
 * cells that differ, and calls MoveToNextUnit before FinishRecord. The list rows and m_RowValues
 * share one index, so a row added, removed or moved in one must be changed in the other as well.
 */
#include "ui/inspect/NxDlgViewUnits.h"

#include "application/NxLumenApp.h"
#include "core/NxOwnedAs.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "io/NxLumenPort.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxListViewControl.h"
#include "ui/controls/NxResourceBitmaps.h"
#include "ui/inspect/NxUnitDisplayKinds.h"
#include "ui/inspect/NxUnitValueTexts.h"

#include "ui_NxDlgViewUnits.h"

#include <cstring>

using namespace NxUnitValueTexts;

namespace {

constexpr NxCellColour kBlue = 0x00FF0000;
// Positions in the column table of OnInitDialog and in the texts of AddRow; all three must keep
// the same order.
constexpr int kVersionColumn = 1;
constexpr int kCommColumn = 2;
constexpr int kErrorColumn = 3;
constexpr int kPrimaryStateColumn = 5;
constexpr int kSecondaryStateColumn = 7;

QString Qs(const NxLumenString& text) {
    return NxCodePage::ToQString(text);
}

NxDataDude* Database() {
    NxLumenApp* app = NxGetApp();
    return app ? &app->GetDataDude() : nullptr;
}

// A missing application, strategy or port counts as not Ethernet, so AddRow then shows the unit
// with its serial address.
bool OnEthernet(const NxIoUnit& unit) {
    const NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    const NxLumenPort* port = strategy ? strategy->GetPort(unit.GetControllerPort()) : nullptr;
    return port && port->GetPortKind() == NxLumenPort::kEthernetPort;
}

QString TextOrBlank(const NxLumenString& text) {
    return text.empty() ? QStringLiteral(" ") : Qs(text);
}

// The record's data capacity, never below 0. The packed field is read as a copy: std::max takes
// references, and the field is not aligned.
size_t DataCapacity(const NxUnitRecordHeader& header) {
    const int32_t capacity = header.capacity;
    return static_cast<size_t>(std::max(capacity, 0));
}

} // namespace

NxDlgViewUnits::NxDlgViewUnits()
    : NxLiveInspectDialog(kTemplateId, /*placeName=*/nullptr), m_ui(std::make_unique<Ui::NxDlgViewUnits>()) {
    // The list widget comes into being here, so this must precede the connect below.
    m_ui->setupUi(this);
    m_bCaptionShowsScanning = false;
    // Every kind of unit until the first one is current.
    m_InspectMask = NxIoUnitKinds::AllUnits();
    m_nInspectPage = 0;
    WireStandardButtons();
    connect(m_ui->unitList, &QAbstractItemView::doubleClicked, this, &NxDlgViewUnits::OnListDblClk);
    InitDialog();
}

NxDlgViewUnits::~NxDlgViewUnits() = default;

NxListViewControl* NxDlgViewUnits::List() const {
    return m_ui->unitList;
}

int NxDlgViewUnits::CurrentUnitId() const {
    return m_pCurrentUnit ? m_pCurrentUnit->GetId() : -1;
}

// Clears every section before setting the status one, so nothing the caller left in the array is
// requested. The array must hold kUnitSectionCount entries; a null pointer is ignored.
void NxDlgViewUnits::GetSectionRequest(int32_t* flags) const {
    if (!flags)
        return;
    std::fill(flags, flags + kUnitSectionCount, 0);
    flags[NxUnitDisplayKinds::kStatusFlag] = 1;
}

void NxDlgViewUnits::OnInitDialog() {
    NxLiveInspectDialog::OnInitDialog();
    NxListViewControl* list = m_ui->unitList;
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->SetSmallImages(QPixmap::fromImage(NxResourceBitmap(134)), 18, 18, QColor(128, 0, 128));
    const struct {
        const char* title;
        int width;
    } columns[] = {{"Name", 100},         {"Version", 50}, {"Comm.", 90},         {"Last Error", 60},
                   {"Pri. Address", 100}, {"State", 60},   {"Sec. Address", 110}, {"State", 60}};
    int index = 0;
    for (const auto& column : columns)
        list->InsertColumn(index++, column.width, tr(column.title));

    if (NxDataDude* database = Database()) {
        std::unique_ptr<NxLumenItem> item;
        // Rows follow the database's item order, the order in which MoveToNextUnit later visits
        // the units.
        for (database->GetFirstItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0); item;
             database->GetNextItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0))
            if (const auto* unit = dynamic_cast<const NxIoUnit*>(item.get()))
                AddRow(*unit);
        // The loop ends with item empty, so the first unit is fetched again to start the round. In
        // a strategy without units MakeCurrent gets null and no unit is current.
        database->GetFirstItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0);
        MakeCurrent(std::move(item));
    }
    resize(sizeHint().expandedTo(QSize(720, 260)));
    SetScanning(true);
}

// Builds eight texts and eight colours in step: four common cells, then four that depend on the
// connection. An Ethernet unit shows its two host names, a serial one with address 5 shows "Serial
// 5" and blanks.
void NxDlgViewUnits::AddRow(const NxIoUnit& unit) {
    QStringList texts{Qs(unit.GetName()), QStringLiteral(" "), QStringLiteral("Disabled"),
                      QStringLiteral("0")};
    std::vector<NxCellColour> colours{kBlack, kBlack, kRed, kBlack};
    if (OnEthernet(unit)) {
        texts << TextOrBlank(unit.GetHostname()) << QStringLiteral(" ")
              << TextOrBlank(unit.GetBackupHostname()) << QStringLiteral(" ");
        colours.insert(colours.end(), {kBlack, kBlue, kBlack, kBlue});
    } else {
        texts << Qs(NxFormat("Serial %d", unit.GetAddress())) << QStringLiteral(" ") << QStringLiteral(" ")
              << QStringLiteral(" ");
        colours.insert(colours.end(), {kBlack, kBlue, kBlue, kBlue});
    }
    NxListViewControl* list = m_ui->unitList;
    list->InsertRowWithColors(list->GetItemCount(), texts, false, unit.GetId(), &colours, kRowImage);
    // The zeroed record stands for the row's first texts. RefreshRow writes only differences from
    // it, so a unit whose first record has communication disabled simply keeps the "Disabled" set
    // above.
    NxUnitViewRecord values;
    std::memset(&values, 0, sizeof values);
    m_RowValues.push_back(values);
}

void NxDlgViewUnits::MakeCurrent(std::unique_ptr<NxLumenItem> item) {
    // Takes ownership of the item. When it is null or no I/O unit there is no current unit, while
    // the inspect mask, name and id keep their former values.
    m_pCurrentUnit = NxOwnedAs<NxIoUnit>(std::move(item));
    if (!m_pCurrentUnit)
        return;
    // Changed only while the engine does not serve the window: at opening, or inside the
    // record's handler before the window wants the next record.
    m_InspectMask = m_pCurrentUnit->GetTypeMask();
    SetInspectName(m_pCurrentUnit->GetName());
    m_nInspectedItemId = m_pCurrentUnit->GetId();
}

// Whatever the record holds, the round goes on: one of another type or too short leaves the row as
// it was, and the next unit still gets its turn.
void NxDlgViewUnits::OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t) {
    auto* unitRecord = dynamic_cast<NxUnitPollRecord*>(record.get());
    if (unitRecord && m_pCurrentUnit) {
        const NxTypeMask kind = m_pCurrentUnit->GetTypeMask();
        // Picks the layout by which the size is judged. A kind that passes both family tests is
        // measured by its header and capacity, not as a sectioned record.
        const bool sectioned = NxDebugDude::IsUnitFamilyF2(kind) && !NxDebugDude::IsUnitFamilyF1(kind) &&
                               NxDebugDude::IsEngineFirmwareA72OrLater();
        const size_t size = unitRecord->Bytes().size();
        // The header size is tested first because the capacity may be read only once the header is
        // known to be there. A capacity of 100, for example, needs the header plus 100 bytes.
        const bool complete =
            sectioned ? size >= sizeof(NxSectionedUnitRecord)
                      : size >= sizeof(NxUnitRecordHeader) &&
                            size >= sizeof(NxUnitRecordHeader) + DataCapacity(*unitRecord->Header());
        if (complete) {
            auto values = std::make_unique<NxUnitViewRecord>();
            // Zeroed so that a field the unpacking does not set compares as 0 and not as a random
            // change.
            std::memset(values.get(), 0, sizeof(NxUnitViewRecord));
            NxDebugDude::UnpackIoUnitData(kind, values.get(), unitRecord->Header());
            NxListViewControl* list = m_ui->unitList;
            // The row is found by the unit id stored with it, not by counting records.
            for (int row = 0; row < list->GetItemCount(); ++row)
                if (list->GetItemParam(row, 0) == m_pCurrentUnit->GetId()) {
                    RefreshRow(row, *values);
                    break;
                }
        }
    }
    // unitRecord points into this record and must not be used from here on.
    record.reset();
    MoveToNextUnit();
    FinishRecord();
}

// Compares the new values with those last shown in the row and writes a cell only for a
// difference. The row must already have its entry in m_RowValues, and m_pCurrentUnit must still be
// the unit the values came from.
void NxDlgViewUnits::RefreshRow(int row, const NxUnitViewRecord& values) {
    NxListViewControl* list = m_ui->unitList;
    NxUnitViewRecord& old = m_RowValues[static_cast<size_t>(row)];
    const NxTypeMask kind = m_pCurrentUnit->GetTypeMask();
    if (Firmware(values) != Firmware(old))
        list->SetCellText(row, kVersionColumn, Qs(m_pCurrentUnit->FormatPositionName(Firmware(values))),
                          kBlack);
    if (CommEnabled(values) != CommEnabled(old))
        list->SetCellText(row, kCommColumn, CommEnabled(values) ? tr("Enabled") : tr("Disabled"),
                          CommEnabled(values) ? kGreen : kRed);
    // A status that goes from 5 back to 0 turns the cell from "5" to "none".
    if (Status(values) != Status(old))
        list->SetCellText(row, kErrorColumn,
                          Status(values) ? QString::number(Status(values)) : QStringLiteral("none"), kBlack);
    // Written on each reading without a comparison, since the text for these units does not depend
    // on the record.
    if (NxUnitDisplayKinds::IsOlderUnit(kind)) {
        list->SetCellText(row, kPrimaryStateColumn, tr("Active"), kBlue);
    } else if (NxUnitDisplayKinds::IsNewerUnit(kind)) {
        // Handles one address: target 0 goes with bit 1 and the primary column, target 1 with bit
        // 2 and the secondary column. Enable bits changing from 0 to 3 thus write "Enabled" in
        // both columns.
        auto targetState = [&](int column, uint8_t target, uint8_t bit) {
            if (ActiveTarget(values) != ActiveTarget(old) && ActiveTarget(values) == target)
                list->SetCellText(row, column, tr("Active"), kBlue);
            if (TargetEnables(values) != TargetEnables(old)) {
                const bool enabled = TargetEnables(values) & bit;
                list->SetCellText(row, column, enabled ? tr("Enabled") : tr("Disabled"),
                                  enabled ? kGreen : kRed);
            }
        };
        targetState(kPrimaryStateColumn, 0, 1);
        // Without a backup host name there is no second address, and its state cell stays blank.
        if (!m_pCurrentUnit->GetBackupHostname().empty())
            targetState(kSecondaryStateColumn, 1, 2);
    }
    // The former row loses its mark before the new one gets it. With a single unit both are the
    // same row, and the reverse order would wipe the mark. The range test also covers the start,
    // when m_nCurrentRow is -1.
    if (m_nCurrentRow >= 0 && m_nCurrentRow < list->GetItemCount())
        if (NxCellRecord* cell = list->GetModel()->Cell(m_nCurrentRow, 0)) {
            cell->image = kRowImage;
            list->GetModel()->CellChanged(m_nCurrentRow, 0);
        }
    if (NxCellRecord* cell = list->GetModel()->Cell(row, 0)) {
        cell->image = kReadLastImage;
        list->GetModel()->CellChanged(row, 0);
    }
    m_nCurrentRow = row;
    // Stored last, because the comparisons above need the former values through this reference.
    old = values;
}

// Advances by id and wraps to the first unit after the last, so a lone unit follows itself. If the
// database has no unit left, none is current and later calls return at once.
void NxDlgViewUnits::MoveToNextUnit() {
    NxDataDude* database = Database();
    if (!database || !m_pCurrentUnit)
        return;
    // Copied before the reset below destroys the unit it is read from.
    const int id = m_pCurrentUnit->GetId();
    m_pCurrentUnit.reset();
    std::unique_ptr<NxLumenItem> next;
    database->GetItemAfter(next, id, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0);
    if (!next)
        database->GetFirstItem(next, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0);
    MakeCurrent(std::move(next));
}

void NxDlgViewUnits::OnListDblClk() {
    NxDataDude* database = Database();
    NxListViewControl* list = m_ui->unitList;
    const int row = list->GetSelectedIndex();
    if (!database || row < 0)
        return;
    // The unit is looked up afresh by its id, so a double-click on a row whose unit is no longer
    // in the strategy does nothing.
    const qintptr id = list->GetItemParam(row, 0);
    if (id == -1)
        return;
    std::unique_ptr<NxLumenItem> unit;
    database->FindItemById(unit, static_cast<int>(id), NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1);
    if (unit)
        unit->Inspect();
}
