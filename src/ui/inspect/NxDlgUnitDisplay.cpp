/*
 * Shows one I/O unit in a live window whose tabs switch between detailed points, compact points,
 * PID loops, event/reactions and general information. The constructor picks the first page and
 * wires the controls; OnInitDialog then fills the id tables, builds that page, adds the tabs and
 * starts scanning. A tab change stops scanning, rebuilds the list, resizes the stored block,
 * publishes the flags for the new page, drops queued records and scans again. The published flags
 * are shared under a mutex. Entering the Enable Comm. field or turning its spin pauses the refresh
 * until Apply is pressed or the field loses focus.
 */
#include "ui/inspect/NxDlgUnitDisplay.h"

#include "application/NxLumenApp.h"
#include "core/CursorService.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "core/uihooks/DebugUiHooks.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxDebugEvent.h"
#include "definitions/NxTypeMaskNames.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "io/NxLumenPort.h"
#include "items/events/NxEventReaction.h"
#include "items/pid/NxPidLoop.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "ui/inspect/NxBoardListCtrl.h"
#include "ui/inspect/NxUnitValueTexts.h"

#include "ui_NxDlgUnitDisplay.h"

#include <QEvent>
#include <QFocusEvent>

namespace words = NxTypeMaskWords;

using namespace NxUnitDisplayKinds;

namespace {

constexpr int kYesText = 2203;
constexpr int kNoText = 2204;
// The column widths of each page (the Information page keeps none).
constexpr int kDetailedWidths = 971;
constexpr int kCompactWidths = 972;
constexpr int kEventReactionWidths = 233;
constexpr int kPidWidths = 229;

// These two masks serve twice: the constructor compares openAs with them to choose the first page,
// and the database searches use them as filters.
const NxTypeMask kPidLoopRows(0, NxTypeMaskWords::kPidLoops, 0, 0, 0);
const NxTypeMask kEventReactionRows(0, NxTypeMaskWords::kEventReactions, 0, 0, 0);

QString Qs(const NxLumenString& text) {
    return NxCodePage::ToQString(text);
}

// A result of 0 means the page keeps no widths; saving and restoring both test for it and do
// nothing with a stored name.
int WidthsTextOf(int page) {
    switch (page) {
    case Page::kDetailedPage:
        return kDetailedWidths;
    case Page::kCompactPage:
        return kCompactWidths;
    case Page::kEventReactionPage:
        return kEventReactionWidths;
    case Page::kPidPage:
        return kPidWidths;
    default:
        return 0;
    }
}

// The request kind the engine reads for a page: 0 channels, 1 PID loops, 2 event/reactions,
// 3 information.
int RequestKindOf(int page) {
    // The default covers the detailed and the compact page alike, so both ask for the same kind of
    // record.
    switch (page) {
    case Page::kPidPage:
        return 1;
    case Page::kEventReactionPage:
        return 2;
    case Page::kInformationPage:
        return 3;
    default:
        return 0;
    }
}

// The result is null without an application, without an open strategy or when the strategy has no
// such port, so callers must test it.
NxLumenPort* PortOf(const NxIoUnit& unit) {
    const NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    return strategy ? strategy->GetPort(unit.GetControllerPort()) : nullptr;
}

} // namespace

// An owning document id below -1 marks a unit passed to a subroutine. It takes the parameter
// template, and the same test further down shows the chart, subroutine and global name fields.
NxDlgUnitDisplay::NxDlgUnitDisplay(const NxIoUnit& unit, const NxTypeMask& openAs)
    : NxLiveInspectDialog(unit.GetOwningDocumentId() < -1 ? kParameterTemplateId : kTemplateId, unit,
                          // A unit passed to a subroutine does not keep its place.
                          unit.GetOwningDocumentId() < -1 ? nullptr : "Unit Display"),
      m_ui(std::make_unique<Ui::NxDlgUnitDisplay>()), m_pValues(std::make_unique<NxUnitViewRecord>()) {
    m_ui->setupUi(this);
    m_pList = m_ui->unitList;
    // A zeroed record has an empty name, so OnInspectGlobal finds a length of 0 and returns as
    // long as no values have been stored here.
    std::memset(m_pValues.get(), 0, sizeof(NxUnitViewRecord));
    // -1 stands for "no row" or "no item" in these tables. FillItemTables also reads it as "this
    // number is still free", so the fill must come before the tables are used.
    m_ChannelRow.fill(-1);
    m_PidLoopIds.fill(-1);
    m_EventReactionIds.fill(-1);
    // The count is held between 0 and 256, so 300 becomes 256 and a negative count becomes 0.
    // FillItemTables uses it as the upper bound for event/reaction numbers.
    m_nEventReactionCount = std::clamp(unit.GetNumERs(), 0, 256);
    m_Request = ComputeRequest(unit);

    const NxTypeMask kind = Kind();
    if (openAs == kPidLoopRows) {
        m_nPage = Page::kPidPage;
        m_nBlockLength = NxUnitDisplayKinds::BlockLength(kind, m_nPage, false, 0);
    } else if (openAs == kEventReactionRows) {
        m_nPage = Page::kEventReactionPage;
        m_nBlockLength = NxUnitDisplayKinds::BlockLength(kind, m_nPage, false, 0);
    } else {
        // A serial-only unit without points starts on the Information page, because CreateTabs
        // adds the two point tabs only when the unit has points.
        m_nPage = IsSerialOnly(kind) && unit.GetNumPts() <= 0 ? Page::kInformationPage : Page::kDetailedPage;
        m_nBlockLength =
            NxUnitDisplayKinds::BlockLength(kind, m_nPage, NxDebugDude::IsEngineFirmwareA72OrLater(), 0);
    }
    // The stored block must have the length of the current page's block. OnTabChanged repeats this
    // step after it has computed a new length.
    m_LastBlock.assign(static_cast<size_t>(m_nBlockLength), 0);
    m_nInspectPage = RequestKindOf(m_nPage);

    const bool parameter = unit.GetOwningDocumentId() < -1;
    for (QWidget* field :
         {static_cast<QWidget*>(m_ui->chartLabel), static_cast<QWidget*>(m_ui->chartField),
          static_cast<QWidget*>(m_ui->subroutineLabel), static_cast<QWidget*>(m_ui->subroutineField),
          static_cast<QWidget*>(m_ui->globalNameLabel), static_cast<QWidget*>(m_ui->globalNameField),
          static_cast<QWidget*>(m_ui->inspectGlobalButton)})
        field->setVisible(parameter);

    WireStandardButtons();
    connect(m_ui->viewButton, &QPushButton::clicked, this, &NxDlgUnitDisplay::OnView);
    connect(m_ui->addWatchButton, &QPushButton::clicked, this, &NxDlgUnitDisplay::OnAddWatchEntry);
    connect(m_ui->applyButton, &QPushButton::clicked, this, &NxDlgUnitDisplay::OnApply);
    connect(m_ui->storeButton, &QPushButton::clicked, this, &NxDlgUnitDisplay::OnStoreConfiguration);
    connect(m_ui->clearButton, &QPushButton::clicked, this, &NxDlgUnitDisplay::OnClearConfiguration);
    connect(m_ui->inspectGlobalButton, &QPushButton::clicked, this, &NxDlgUnitDisplay::OnInspectGlobal);
    connect(m_ui->xvalsRadio, &QRadioButton::clicked, this, &NxDlgUnitDisplay::OnShowFormat);
    connect(m_ui->ivalsRadio, &QRadioButton::clicked, this, &NxDlgUnitDisplay::OnShowFormat);
    connect(m_ui->commSpin, &QSpinBox::valueChanged, this, &NxDlgUnitDisplay::OnCommSpin);
    connect(m_ui->pageTabs, &QTabBar::currentChanged, this, &NxDlgUnitDisplay::OnTabChanged);
    connect(m_pList, &QAbstractItemView::clicked, this, &NxDlgUnitDisplay::UpdateSelection);
    connect(m_pList, &QAbstractItemView::doubleClicked, this, &NxDlgUnitDisplay::OnView);
    connect(m_pList, &NxBoardListCtrl::CursorMoved, this, &NxDlgUnitDisplay::UpdateSelection);
    m_ui->commField->installEventFilter(this);
    // OnInitDialog relies on the widgets, the chosen page and the cleared id tables, so all of the
    // above has to be in place before the dialog is initialised.
    InitDialog();
}

// Defined here, where the generated Ui class is a complete type, so that the owning pointer can
// delete it.
NxDlgUnitDisplay::~NxDlgUnitDisplay() = default;

// The cast rests on the constructor, which accepts nothing but an NxIoUnit and hands it to the
// base as the item shown.
const NxIoUnit& NxDlgUnitDisplay::Unit() const {
    return static_cast<const NxIoUnit&>(*m_pItem);
}

NxTypeMask NxDlgUnitDisplay::Kind() const {
    return m_pItem->GetTypeMask();
}

NxBoardListCtrl* NxDlgUnitDisplay::List() const {
    return m_pList;
}

// ---- Opening ----

void NxDlgUnitDisplay::OnInitDialog() {
    NxLiveInspectDialog::OnInitDialog();
    const NxIoUnit& unit = Unit();
    const NxTypeMask kind = Kind();

    // Until the first record the field reads "No" on red, whatever the spin shows.
    m_bSettingSpin = true;
    // The spin's valueChanged signal is already connected. Without the flag around this call,
    // OnCommSpin would take the new value for a user's choice, pause the scan and enable Apply.
    m_ui->commSpin->setValue(1);
    m_bSettingSpin = false;
    m_bCommFieldFromUser = true;
    ShowCommEnabled(false);
    m_ui->applyButton->setEnabled(false);

    FillItemTables();
    switch (m_nPage) {
    case Page::kPidPage:
        BuildPidPage();
        break;
    case Page::kEventReactionPage:
        BuildEventReactionPage();
        break;
    case Page::kInformationPage:
        BuildInformationPage();
        break;
    default:
        BuildDetailedPage();
        break;
    }

    // ArrangeControls further down calls UpdateSelection, which turns these buttons on again if
    // the selected row has an item behind it.
    m_ui->viewButton->setEnabled(false);
    m_ui->addWatchButton->setEnabled(false);
    m_ui->typeField->setText(Qs(GetTypeName(kind, 0)));
    m_ui->nameField->setText(Qs(unit.GetName()));
    if (IsRack(kind))
        m_ui->toolNote->setText(tr("The unit's own configuration tool shows further details of its modules "
                                   "and channels."));
    // From here on OnTabChanged acts on tab signals; before this point it returns at once.
    m_bLayoutReady = true;

    // A port that cannot be found counts as the other kind: the address is shown as a number and
    // the port field reads "Unknown". An Ethernet unit shows its host name instead of the address.
    const NxLumenPort* port = PortOf(unit);
    const int portKind = port ? port->GetPortKind() : NxLumenPort::kOtherPort;
    m_ui->primaryField->setText(portKind == NxLumenPort::kEthernetPort ? Qs(unit.GetHostname())
                                                                       : QString::number(unit.GetAddress()));
    if (portKind == NxLumenPort::kSerialPort) {
        const NxLumenApp* app = NxGetApp();
        const CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
        const int baud = strategy ? strategy->GetPortBaudRate(unit.GetControllerPort()) : 0;
        // Port 1 at 19200 reads "Serial 1 at baud 19200". Without a strategy the rate is shown as
        // 0.
        m_ui->portField->setText(Qs(NxFormat("Serial %d at baud %d", unit.GetControllerPort(), baud)));
    } else if (portKind == NxLumenPort::kEthernetPort) {
        m_ui->portField->setText(Qs(NxFormat(NxStrings::Get(424).c_str(), unit.GetEthernetPort())));
    } else {
        m_ui->portField->setText(QStringLiteral("Unknown"));
    }
    m_ui->subroutineField->setText(Qs(SubroutineName()));

    CreateTabs();
    m_ui->xvalsRadio->setChecked(true);
    ArrangeControls(m_nPage == Page::kInformationPage ? 2 : 0);
    adjustSize();
    // Published before scanning starts, so that a read already finds the flags of the page on
    // show.
    PublishRequest();
    SetScanning(true);
}

// Tab positions depend on the unit, so each index is remembered as its tab is added. On an empty
// bar, a unit with PID loops but no points or event/reactions gets PID Loops at 0 and Information
// at 1. Code that needs a position must go through these members or TabOfPage, not through fixed
// numbers.
void NxDlgUnitDisplay::CreateTabs() {
    const NxTypeMask kind = Kind();
    QTabBar* tabs = m_ui->pageTabs;
    // QTabBar emits currentChanged when its first tab is added, and m_bLayoutReady is already set
    // by now. Unblocked, OnTabChanged would run with half of the tab indexes missing, and
    // setCurrentIndex below would build the opening page a second time.
    const QSignalBlocker blocker(tabs);
    const bool channels = IsRack(kind);
    if (Unit().GetNumPts() > 0) {
        m_nTabDetailed = tabs->addTab(channels ? tr("Channels [Detailed]   ") : tr("Points [Detailed]   "));
        m_nTabCompact = tabs->addTab(channels ? tr("Channels [Compact]   ") : tr("Points [Compact]   "));
    }
    if (const_cast<NxIoUnit&>(Unit()).GetMaxNumPIDs() > 0)
        m_nTabPidLoops = tabs->addTab(tr("PID Loops   "));
    if (Unit().GetNumERs() > 0)
        m_nTabEventReactions = tabs->addTab(tr("Event/Reactions   "));
    // Added for every unit, so the default case of TabOfPage has a tab to name.
    m_nTabInformation = tabs->addTab(tr("Information   "));
    const int current = TabOfPage(m_nPage);
    if (current >= 0)
        tabs->setCurrentIndex(current);
}

QStringList NxDlgUnitDisplay::TabTexts() const {
    QStringList texts;
    for (int i = 0; i < m_ui->pageTabs->count(); ++i)
        texts << m_ui->pageTabs->tabText(i);
    return texts;
}

int NxDlgUnitDisplay::TabOfPage(int page) const {
    switch (page) {
    case Page::kDetailedPage:
        return m_nTabDetailed;
    case Page::kCompactPage:
        return m_nTabCompact;
    case Page::kPidPage:
        return m_nTabPidLoops;
    case Page::kEventReactionPage:
        return m_nTabEventReactions;
    default:
        return m_nTabInformation;
    }
}

// The page switch itself happens in OnTabChanged, through the bar's currentChanged signal.
// Choosing the tab that is already current emits nothing and so rebuilds nothing.
void NxDlgUnitDisplay::ChooseTab(int index) {
    m_ui->pageTabs->setCurrentIndex(index);
}

// -1 covers both a channel outside the table and a channel that has no row.
int NxDlgUnitDisplay::ChannelRow(int channel) const {
    return channel >= 0 && channel < static_cast<int>(m_ChannelRow.size())
               ? m_ChannelRow[static_cast<size_t>(channel)]
               : -1;
}

// A loop or event/reaction whose number is out of range or taken is skipped; the others are
// still entered.
void NxDlgUnitDisplay::FillItemTables() {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    NxDataDude& database = app->GetDataDude();
    const int unitId = Unit().GetId();
    const int maxLoops = std::clamp(const_cast<NxIoUnit&>(Unit()).GetMaxNumPIDs(), 0, 96);
    std::unique_ptr<NxLumenItem> item;
    // The search runs over all PID loops of the strategy, not just this unit's, hence the unit id
    // test in the body. The same pointer receives each item in turn, and the loop ends when it
    // comes back empty.
    for (database.GetFirstItem(item, kPidLoopRows, NxScopeStrategy, -1, 0); item;
         database.GetNextItem(item, kPidLoopRows, NxScopeStrategy, -1, 0)) {
        const auto* loop = dynamic_cast<const NxPidLoop*>(item.get());
        if (!loop || loop->GetUnitId() != unitId)
            continue;
        const int number = loop->GetPIDIndex();
        if (number < maxLoops && m_PidLoopIds[static_cast<size_t>(number)] == -1)
            m_PidLoopIds[static_cast<size_t>(number)] = loop->GetId();
    }
    // Same walk as for the loops: one pass over the strategy's event/reactions, keeping those that
    // belong to this unit.
    for (database.GetFirstItem(item, kEventReactionRows, NxScopeStrategy, -1, 0); item;
         database.GetNextItem(item, kEventReactionRows, NxScopeStrategy, -1, 0)) {
        const auto* eventReaction = dynamic_cast<const NxEventReaction*>(item.get());
        if (!eventReaction || eventReaction->GetUnitId() != unitId)
            continue;
        const int number = eventReaction->GetNumber();
        if (number < m_nEventReactionCount && m_EventReactionIds[static_cast<size_t>(number)] == -1)
            m_EventReactionIds[static_cast<size_t>(number)] = eventReaction->GetId();
    }
}

// ---- Pages ----

void NxDlgUnitDisplay::OnTabChanged(int index) {
    // QTabBar reports index -1 when it has no current tab.
    if (!m_bLayoutReady || index < 0)
        return;
    // PublishRequest sends these flags unchanged for the point and event/reaction pages, so the
    // information flag must not survive from an earlier visit; the Information branch below sets
    // it again.
    m_Request.flags[kInformationFlag] = 0;
    // The page, the list, the block length and the stored block change one after another below.
    // Scanning stays off until they agree with each other again.
    SetScanning(false);
    const NxTypeMask kind = Kind();
    const bool combined = NxDebugDude::IsEngineFirmwareA72OrLater();
    if (index == m_nTabDetailed || index == m_nTabCompact) {
        // Has to run before m_nPage changes: the name under which widths are stored comes from
        // m_nPage, and a later call would file the old page's widths under the new one.
        SaveColumnWidths();
        const bool detailed = index == m_nTabDetailed;
        m_nPage = detailed ? Page::kDetailedPage : Page::kCompactPage;
        if (detailed)
            BuildDetailedPage();
        else
            BuildCompactPage();
        m_nBlockLength = NxUnitDisplayKinds::BlockLength(kind, m_nPage, combined, m_nBlockLength);
        ArrangeControls(detailed ? 0 : 1);
    } else if (index == m_nTabPidLoops) {
        // The list is rebuilt only when the page is not yet on show and the kind has a PID page.
        // Otherwise the page and the list stay as they are and just the controls are arranged.
        if (m_nPage != Page::kPidPage && HasPidPage(kind)) {
            SaveColumnWidths();
            m_nPage = Page::kPidPage;
            BuildPidPage();
            m_nBlockLength = NxUnitDisplayKinds::BlockLength(kind, m_nPage, combined, m_nBlockLength);
        }
        ArrangeControls(0);
    } else if (index == m_nTabEventReactions) {
        // Follows the PID branch, with the unit's own permission for event/reactions as the
        // condition.
        if (m_nPage != Page::kEventReactionPage && Unit().IsErAllowed()) {
            SaveColumnWidths();
            m_nPage = Page::kEventReactionPage;
            BuildEventReactionPage();
            m_nBlockLength = NxUnitDisplayKinds::BlockLength(kind, m_nPage, combined, m_nBlockLength);
        }
        ArrangeControls(0);
    } else if (index == m_nTabInformation) {
        m_nPage = Page::kInformationPage;
        m_Request.flags[kInformationFlag] = 1;
        BuildInformationPage();
        m_nBlockLength = NxUnitDisplayKinds::BlockLength(kind, m_nPage, combined, m_nBlockLength);
        ArrangeControls(2);
    }
    m_LastBlock.assign(static_cast<size_t>(m_nBlockLength), 0);
    // ArrangeControls may have just enabled these through UpdateSelection. They stay off on a
    // freshly opened page until the user selects a row.
    m_ui->viewButton->setEnabled(false);
    m_ui->addWatchButton->setEnabled(false);
    // The order matters: first the new flags are published, then value records still queued from
    // the previous page are discarded, and only then does scanning resume. A leftover record would
    // otherwise be taken for one of the new page, whose layout and length may differ.
    PublishRequest();
    NxDrainDebugEvents(this, WM_DEBUG_INSPECT_VALUES);
    SetScanning(true);
}

void NxDlgUnitDisplay::PublishRequest() {
    // The set is built in a local array and the lock is held just for the copy. The PID page asks
    // for the three consecutive flags from kFirstPidFlag and nothing else, the Information page
    // for its single flag, and the remaining pages for the flags computed from the unit.
    m_nInspectPage = RequestKindOf(m_nPage);
    NxUnitDisplayKinds::RequestFlags flags{};
    if (m_nPage == Page::kPidPage) {
        for (int flag = kFirstPidFlag; flag < kFirstPidFlag + 3; ++flag)
            flags[static_cast<size_t>(flag)] = 1;
    } else if (m_nPage == Page::kInformationPage) {
        flags[kInformationFlag] = 1;
    } else {
        flags = m_Request.flags;
    }
    std::lock_guard lock(m_publishedMutex);
    m_PublishedFlags = flags;
}

// The caller's array must have room for as many entries as m_PublishedFlags holds. The lock keeps
// a reader from seeing a mixture of two pages' flags while PublishRequest writes.
void NxDlgUnitDisplay::GetSectionRequest(int32_t* flags) const {
    if (!flags)
        return;
    std::lock_guard lock(m_publishedMutex);
    std::copy(m_PublishedFlags.begin(), m_PublishedFlags.end(), flags);
}

// Mode 0 is a plain list page, 1 the compact page with its number format choice and cell text, and
// 2 the Information page. Each call sets the visibility of every group it handles, so the result
// does not depend on the mode before.
void NxDlgUnitDisplay::ArrangeControls(int mode) {
    const bool information = mode == 2;
    for (QWidget* control : {static_cast<QWidget*>(m_ui->generalBox), static_cast<QWidget*>(m_ui->addressBox),
                             static_cast<QWidget*>(m_ui->storeBox)})
        control->setVisible(information);
    // The redundancy controls and the secondary address stay hidden on every page.
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->secondaryLabel), static_cast<QWidget*>(m_ui->secondaryField),
          static_cast<QWidget*>(m_ui->primaryEnabledCheck),
          static_cast<QWidget*>(m_ui->secondaryEnabledCheck), static_cast<QWidget*>(m_ui->primaryActiveRadio),
          static_cast<QWidget*>(m_ui->secondaryActiveRadio), static_cast<QWidget*>(m_ui->securityField)})
        control->hide();
    const NxTypeMask kind = Kind();
    // Outside the Information page the list is always visible. On that page it appears as the
    // device list, and only if the kind matches one of the mask tests and the engine firmware is
    // A72 or later.
    const bool deviceList =
        !information || ((W2(kind, words::kRedundantUnits | words::kModularUnits) || W4(kind)) &&
                         NxDebugDude::IsEngineFirmwareA72OrLater());
    m_pList->setVisible(deviceList);
    m_ui->deviceLabel->setVisible(information && deviceList);
    m_ui->toolNote->setVisible(information && deviceList);
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->showLabel), static_cast<QWidget*>(m_ui->xvalsRadio),
          static_cast<QWidget*>(m_ui->ivalsRadio), static_cast<QWidget*>(m_ui->cellTextField)})
        control->setVisible(mode == 1);
    m_pList->SetCompact(mode == 1);
    // Moving between pages changes what a selected row or cell refers to, so the buttons are
    // judged again here.
    UpdateSelection();
}

void NxDlgUnitDisplay::SaveColumnWidths() {
    // On the Information page the name is 0 and nothing is saved.
    if (const int name = WidthsTextOf(m_nPage))
        SaveListColumnWidths(kListId, NxStrings::Get(name), 0);
}

// Stored widths win. Sizing the first column to its contents is a fallback for a page whose widths
// were never stored or could not be restored, and it is done only on request.
void NxDlgUnitDisplay::RestoreColumnWidths(bool autoSizeFirst) {
    const int name = WidthsTextOf(m_nPage);
    if (name && RestoreListColumnWidths(kListId, NxStrings::Get(name), 0))
        return;
    if (autoSizeFirst)
        m_pList->resizeColumnToContents(0);
}

// ---- Selection and the selected row's item ----

void NxDlgUnitDisplay::UpdateSelection() {
    auto enable = [this](bool on) {
        m_ui->viewButton->setEnabled(on);
        m_ui->addWatchButton->setEnabled(on);
    };
    // The Information page's list may be visible, but its rows have no item to view or watch.
    if (m_nPage == Page::kInformationPage) {
        enable(false);
        return;
    }
    const int row = m_pList->GetSelectedIndex();
    if (row < 0 || row >= m_pList->GetItemCount())
        return;
    // The row's number means something different on each page: the channel on the detailed page,
    // the first channel of the row on the compact page, and the item's database id on the PID and
    // event/reaction pages.
    const qintptr data = m_pList->GetItemParam(row, 0);
    if (m_nPage == Page::kCompactPage) {
        int cursorRow = 0, column = 0;
        m_pList->GetSelectedCell(cursorRow, column);
        // Channel cells begin at column 1. In a row whose first channel is 16, column 1 is channel
        // 16 and column 3 is 16 + 3 - 1 = 18. GetSelectedItem repeats this sum, so both must
        // change together.
        const int channel = static_cast<int>(data) + column - 1;
        const NxIoSlot* slot = Unit().GetChannelSlot(channel);
        // A channel can lack a slot altogether, or have one with id -1, which means no item is
        // configured there. Both count as empty.
        const bool point = slot && slot->m_nId != -1;
        enable(point);
        if (!point) {
            m_ui->cellTextField->clear();
            return;
        }
        const std::unique_ptr<NxLumenItem> item = GetSelectedItem();
        // The name stays blank when the database does not find the item; module 2 prints as [02].
        // The temporary strings behind c_str live until the whole statement ends, so the pointers
        // are good while the text is formatted.
        m_ui->cellTextField->setText(
            Qs(NxFormat("Module: [%02d]  Channel: %s  Name: %s", Unit().GetModuleOfChannel(channel),
                        Unit().FormatChannelLabel(channel).c_str(), item ? item->GetName().c_str() : "")));
        return;
    }
    if (m_nPage == Page::kDetailedPage) {
        const NxIoSlot* slot = Unit().GetChannelSlot(static_cast<int>(data));
        enable(slot && slot->m_nId != -1);
        return;
    }
    // PID and event/reaction rows carry the item id, with -1 for a number that no item uses.
    enable(data != -1);
}

// Resolves a point only, from the detailed or compact page; the other pages give null, and
// OpenSelectedItem looks up their ids itself. The caller owns the returned item.
std::unique_ptr<NxLumenItem> NxDlgUnitDisplay::GetSelectedItem() const {
    NxLumenApp* app = NxGetApp();
    const int row = m_pList->GetSelectedIndex();
    if (!app || row < 0 || row >= m_pList->GetItemCount())
        return nullptr;
    int channel = static_cast<int>(m_pList->GetItemParam(row, 0));
    if (m_nPage == Page::kCompactPage) {
        int cursorRow = 0, column = 0;
        m_pList->GetSelectedCell(cursorRow, column);
        channel += column - 1;
    } else if (m_nPage != Page::kDetailedPage) {
        return nullptr;
    }
    const NxIoSlot* slot = Unit().GetChannelSlot(channel);
    if (!slot || slot->m_nId == -1)
        return nullptr;
    // The database search needs a kind as well as the id. The slot's mask selects digital points,
    // then analog points, and whatever is neither is looked up as a serial channel.
    const NxTypeMask kinds = IsDigital(slot->m_Mask)  ? NxTypeMask(words::kDigitalInputsOrOutputs, 0, 0, 0, 0)
                             : IsAnalog(slot->m_Mask) ? NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0)
                                                      : NxTypeMask(0, words::kSerialChannel, 0, 0, 0);
    std::unique_ptr<NxLumenItem> item;
    app->GetDataDude().FindItemById(item, slot->m_nId, kinds, NxScopeStrategy, -1);
    return item;
}

// With inspect set, the selected item's own window opens; otherwise the Add Watch dialog does. If
// the lookup leaves no item, nothing happens.
void NxDlgUnitDisplay::OpenSelectedItem(bool inspect) {
    NxLumenApp* app = NxGetApp();
    const int row = m_pList->GetSelectedIndex();
    if (!app || row < 0 || row >= m_pList->GetItemCount())
        return;
    std::unique_ptr<NxLumenItem> item;
    const int id = static_cast<int>(m_pList->GetItemParam(row, 0));
    switch (m_nPage) {
    case Page::kDetailedPage:
    case Page::kCompactPage:
        item = GetSelectedItem();
        break;
    case Page::kEventReactionPage:
        app->GetDataDude().FindItemById(item, id, kEventReactionRows, NxScopeStrategy, -1);
        break;
    case Page::kPidPage:
        app->GetDataDude().FindItemById(item, id, kPidLoopRows, NxScopeStrategy, -1);
        break;
    default:
        return;
    }
    if (!item)
        return;
    if (inspect)
        item->Inspect();
    else
        app->GetUiHooks().Debug().RunAddWatchDialog(*item, NxLumenString(), /*insertPosition=*/-1);
}

// ---- Scanning and the Enable Comm. field ----

void NxDlgUnitDisplay::SetScanning(bool on) {
    // Apply belongs to a paused edit, so resuming the refresh switches it off. Pausing alone does
    // not switch it on; OnCommSpin does that once a choice has been made.
    NxLiveInspectDialog::SetScanning(on);
    if (on)
        m_ui->applyButton->setEnabled(false);
}

void NxDlgUnitDisplay::ForgetLastBlock() {
    // The length stays as it is, since it must match the page's block. Callers use this when the
    // display has to be written afresh even though the engine's values may be unchanged, as after
    // a new number format or an abandoned edit.
    std::fill(m_LastBlock.begin(), m_LastBlock.end(), 0);
}

bool NxDlgUnitDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_ui->commField)
        return NxLiveInspectDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // The flag works once. Focus moves on to the name field without a pause, and the FocusOut
        // this causes does nothing while scanning is on.
        if (m_bSkipCommFocus) {
            m_bSkipCommFocus = false;
            m_ui->nameField->setFocus();
            return false;
        }
        // A refresh during editing would overwrite what the user is choosing.
        SetScanning(false);
    } else if (event->type() == QEvent::FocusOut && !IsScanning() &&
               QApplication::focusWidget() != m_ui->applyButton) {
        ForgetLastBlock();
        SetScanning(true);
    }
    return NxLiveInspectDialog::eventFilter(watched, event);
}

void NxDlgUnitDisplay::OnCommSpin(int position) {
    // Set while the program itself moves the spin, so that only a user's turn counts as an edit.
    if (m_bSettingSpin)
        return;
    SetScanning(false);
    m_ui->applyButton->setEnabled(true);
    m_bCommFieldFromUser = true;
    m_ui->commField->setText(Qs(NxStrings::Get(position == 1 ? kYesText : kNoText)));
    // Full red and blue without green: magenta, the mark of a value chosen but not yet applied.
    m_crCommColor = 0x00FF00FF;
    SetFieldColour(m_ui->commField, m_crCommColor);
}

void NxDlgUnitDisplay::OnApply() {
    const bool enable = m_ui->commSpin->value() == 1;
    // A port that cannot be found is treated as not serial.
    const NxLumenPort* port = PortOf(Unit());
    const bool serial = port && port->GetPortKind() == NxLumenPort::kSerialPort;
    if (NxDebugDude* engine = Engine())
        engine->SetIoUnitEnabled(GetInspectName(), enable, serial, m_bInspectIsParam, /*connection=*/0);
    // Clearing the block lets the engine's answer replace the magenta text. Focus then leaves
    // Apply before SetScanning disables it; Qt moves the focus on from a widget that gets
    // disabled, and if it landed on the Enable Comm. field the scan would pause again.
    ForgetLastBlock();
    m_ui->closeButton->setFocus();
    SetScanning(true);
}

void NxDlgUnitDisplay::OnStoreConfiguration() {
    // The wait cursor lasts until the function returns and so covers the engine call.
    const NxWaitCursor wait;
    if (NxDebugDude* engine = Engine())
        engine->WriteIoUnitEeprom(GetInspectName(), m_bInspectIsParam, /*connection=*/0);
}

void NxDlgUnitDisplay::OnClearConfiguration() {
    const NxWaitCursor wait;
    if (NxDebugDude* engine = Engine())
        engine->ClearIoUnitEeprom(GetInspectName(), m_bInspectIsParam, /*connection=*/0);
}

void NxDlgUnitDisplay::OnInspectGlobal() {
    NxLumenApp* app = NxGetApp();
    // The name may fill its field without a closing zero, hence the bounded length. A length of 1
    // is a prefix without a name. With 7 characters, the search below uses the last 6.
    const size_t length = strnlen(m_pValues->name, kUnitNameSize);
    if (!app || length < 2)
        return;
    // The first character is the engine's prefix.
    const NxLumenString name(m_pValues->name + 1, length - 1);
    std::unique_ptr<NxLumenItem> unit;
    app->GetDataDude().FindItemByName(unit, name, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1);
    if (unit)
        unit->Inspect();
}

void NxDlgUnitDisplay::OnShowFormat() {
    // Nothing is redrawn at once; the next record is written out in the newly chosen format.
    ForgetLastBlock();
}

void NxDlgUnitDisplay::changeEvent(QEvent* event) {
    NxLiveInspectDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // This event also comes for maximising and restoring from maximised. m_bWasMinimized keeps the
    // restart below to a window that really was minimised.
    if (isMinimized()) {
        m_bWasMinimized = true;
    } else if (m_bWasMinimized) {
        // Back from the task bar: everything is written again, and the focus that returns to the
        // Enable Comm. field does not pause.
        m_bWasMinimized = false;
        ForgetLastBlock();
        m_bSkipCommFocus = true;
        SetScanning(true);
    }
}

// ---- Closing ----

void NxDlgUnitDisplay::OnDestroy() {
    // Saved before the base class closes the window, while the list and m_nPage still describe the
    // page on show.
    SaveColumnWidths();
    NxLiveInspectDialog::OnDestroy();
}
