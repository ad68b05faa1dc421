/*
 * Lets the user pick a target unit and a position on it, then passes the choice to the commit
 * methods. The constructor builds m_Item and has NxMovePositions::Describe complete it; the unit
 * list and the position rows are both worked out from that item. Selecting a unit sets
 * m_nTargetUnitId and rebuilds the rows together, so a chosen row belongs to the current target.
 * OnOK closes the dialog when the commit method returns nonzero.
 */
#include "ui/points/NxDlgMovePoint.h"

#include "application/NxLumenApp.h"
#include "database/NxDataDude.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui_NxDlgMovePoint.h"

#include <QListWidget>

namespace {

constexpr int kPlaceNameId = 163;

} // namespace

NxDlgMovePoint::NxDlgMovePoint(QWidget* parent, int sourceUnitId, int itemId, const NxTypeMask& kind,
                               int pidRestricted, int copy, int moduleMode, int slotIndex)
    : NxLumenDialog(copy ? kCopyTemplateId : kMoveTemplateId, parent),
      m_ui(std::make_unique<Ui::NxDlgMovePoint>()),
      m_Item(NxMovePositions::MakeItem(sourceUnitId, itemId, kind, copy, moduleMode, slotIndex)),
      m_bPidRestricted(pidRestricted) {
    m_ui->setupUi(this);
    // Describe does more than return the caption: it also writes the source's channel count and
    // definition id into m_Item. It must run before any list is filled.
    m_strCaption = NxMovePositions::Describe(m_Item, m_strPrompt);
    (copy ? m_ui->positionList : m_ui->copyList)->hide();
    if (copy)
        setWindowTitle("Copy Point To");
    connect(m_ui->unitList, &QListWidget::currentRowChanged, this, &NxDlgMovePoint::OnSelchangeUnitList);
    connect(m_ui->positionList, &QListWidget::itemDoubleClicked, this, &NxDlgMovePoint::OnDblclkPositionList);
    WireStandardButtons();
}

NxDlgMovePoint::~NxDlgMovePoint() = default;

// The two templates use different list widgets, and the unused one is hidden. Code that reads or
// fills positions should go through here so that it works in both modes.
QListWidget& NxDlgMovePoint::PositionList() const {
    return m_Item.copy ? *m_ui->copyList : *m_ui->positionList;
}

void NxDlgMovePoint::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    m_bInitialised = 1;
    RestoreWindowPosition(NxStrings::Get(kPlaceNameId), false);
    setWindowTitle(NxCodePage::ToQString(m_strCaption));
    m_ui->promptLabel->setText(NxCodePage::ToQString(m_strPrompt));
    FillUnitList();
    // Only taller: the width stays as it opened, and never lower than 200 pixels.
    setMinimumHeight(200);
    // Must follow RestoreWindowPosition, because it freezes whatever width the window has at this
    // moment.
    setFixedWidth(width());
}

void NxDlgMovePoint::OnDestroy() {
    SaveWindowPosition(NxStrings::Get(kPlaceNameId));
}

void NxDlgMovePoint::FillUnitList() {
    QListWidget& units = *m_ui->unitList;
    units.clear();
    auto add = [&units](const NxIoUnit& unit) {
        auto* entry = new QListWidgetItem(NxCodePage::ToQString(unit.GetName()), &units);
        entry->setData(Qt::UserRole, unit.GetId());
    };
    // A restricted point may change its position but not its unit, so the source unit is the one
    // entry offered.
    if (m_bPidRestricted) {
        if (std::unique_ptr<NxIoUnit> source = NxIoAccess::FindUnit(m_Item.sourceUnitId))
            add(*source);
    } else if (NxDataDude* database = NxIoAccess::Database()) {
        const NxTypeMask kinds = NxMovePositions::CompatibleUnitKinds(m_Item);
        std::unique_ptr<NxLumenItem> item;
        for (int found = database->GetFirstItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0);
             found && item;
             found = database->GetNextItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0)) {
            const auto* unit = dynamic_cast<const NxIoUnit*>(item.get());
            if (unit && (unit->GetTypeMask() & kinds).IsNonEmpty())
                add(*unit);
        }
    }
    // Preselects the source unit when it is listed. If it is not, no row becomes current and the
    // position list stays empty until the user picks a unit.
    for (int row = 0; row < units.count(); ++row)
        if (units.item(row)->data(Qt::UserRole).toInt() == m_Item.sourceUnitId)
            units.setCurrentRow(row);
    OnSelchangeUnitList();
}

void NxDlgMovePoint::OnSelchangeUnitList() {
    QListWidgetItem* current = m_ui->unitList->currentItem();
    if (!current)
        return;
    // Set before the unit is loaded, so the target id follows the selection even when the unit
    // cannot be found; the position list is then left empty.
    m_nTargetUnitId = current->data(Qt::UserRole).toInt();
    QListWidget& positions = PositionList();
    positions.clear();
    std::unique_ptr<NxIoUnit> target = NxIoAccess::FindUnit(m_nTargetUnitId);
    if (!target)
        return;
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (const NxMovePositions::Row& row : NxMovePositions::PositionRows(m_Item, *target)) {
        auto* entry = new QListWidgetItem(NxCodePage::ToQString(row.text), &positions);
        // Qt::UserRole holds the module position or channel number and the role after it holds the
        // heading flag. The commit methods read both, so the roles must stay the same there.
        entry->setData(Qt::UserRole, row.data);
        entry->setData(Qt::UserRole + 1, row.heading);
        if (row.heading)
            entry->setForeground(grey);
    }
}

void NxDlgMovePoint::OnOK() {
    const int result = m_Item.mode == NxMovePositions::Mode::module ? CommitModuleMove() : CommitPointMove();
    if (result)
        NxLumenDialog::OnOK();
}

void NxDlgMovePoint::OnDblclkPositionList() {
    if (m_Item.mode == NxMovePositions::Mode::module) {
        CommitModuleMove();
        NxLumenDialog::OnOK();
    } else if (CommitPointMove()) {
        // A heading row makes CommitPointMove return 0, so double-clicking one leaves the dialog
        // open.
        NxLumenDialog::OnOK();
    }
}
