/*
 * Carries a live window from opening to deletion. SetUpInspection copies what the engine needs out
 * of the item, SetScanning registers the window, event() receives each posted record and hands it
 * to the derived OnDebugValues, and StopScanning undoes the registration on a pause, a close or a
 * deletion. Three flags keep these paths apart: m_bScanning is what the caption reports,
 * m_bRegistered is the engine's answer, and m_bClosed turns away late records and new
 * registrations. The rest serves the derived windows: chart context, target windows and the MODE
 * menu, whose choices all end in ChooseDisplayFormat.
 */
#include "ui/inspect/NxLiveInspectDialog.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxFlowchartDocument.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "core/uihooks/DebugUiHooks.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxDebugEvent.h"
#include "items/NxLumenVariable.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxButtonXP.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/inspect/NxInspectTexts.h"

#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>

namespace {

constexpr int kScanningText = 2216;
constexpr int kNotScanningText = 2215;

// One row ties a menu command to its menu entry, the short text the MODE button then shows and the
// flags it stores. The flags replace the whole format word, so the formats of a menu exclude each
// other.
struct FormatCommand {
    int command;
    const char* menuText;
    const char* buttonText;
    uint32_t flags;
};
constexpr FormatCommand kIntegerFormats[] = {
    {NxDisplayFormat::kDecimal, "Decimal", "DEC", 0},
    {NxDisplayFormat::kHexadecimal, "Hexadecimal", "HEX", NxDisplayFormat::kHexIntegers},
    {NxDisplayFormat::kBinary, "Binary", "BIN", NxDisplayFormat::kBinaryIntegers},
};
constexpr FormatCommand kStringFormats[] = {
    {NxDisplayFormat::kAscii, "ASCII", "ASCII", 0},
    {NxDisplayFormat::kHexBytes, "Hexadecimal", "HEX", NxDisplayFormat::kHexStrings},
};

// Looks through both tables, because the command numbers do not overlap and the caller need not
// know which menu is attached. An unknown command gives null.
const FormatCommand* FindFormat(int command) {
    for (const FormatCommand& format : kIntegerFormats)
        if (format.command == command)
            return &format;
    for (const FormatCommand& format : kStringFormats)
        if (format.command == command)
            return &format;
    return nullptr;
}

} // namespace

// The main window owns every live window: a click in a chart leaves the window above it.
NxLiveInspectDialog::NxLiveInspectDialog(int templateId, const NxLumenItem& item, const char* placeName)
    : NxLumenDialog(templateId, NxMainWindow()), m_pItem(item.Clone()), m_pPlaceName(placeName) {
    // OpenLiveWindow creates the window with new and hands ownership to nobody, so closing has to
    // delete it. Code that keeps a pointer to the window must drop it once the window closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    SetUpInspection(item);
}

// m_pItem stays null here, so a window built this way must not reach Item(), OnAddWatch or
// OnMoreInfo, which dereference it, and must fill the inspection fields before it registers.
NxLiveInspectDialog::NxLiveInspectDialog(int templateId, const char* placeName)
    : NxLumenDialog(templateId, NxMainWindow()), m_pPlaceName(placeName) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
}

NxLiveInspectDialog::~NxLiveInspectDialog() {
    // A window deleted without closing (its owner went first) lets the engine go all the same.
    StopScanning();
}

// topLevelWidgets returns its list by value, so closing a window does not disturb the loop. Qt
// deletes a closed window later, from the event loop; until then m_bClosed keeps it from being
// closed a second time.
void NxLiveInspectDialog::CloseAllWindows() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* live = dynamic_cast<NxLiveInspectDialog*>(window); live && !live->m_bClosed)
            live->close();
}

void NxLiveInspectDialog::SetUpInspection(const NxLumenItem& item) {
    m_strCaptionBase = NxCodePage::ToQString("\"" + item.GetName() + "\"");
    m_InspectMask = item.GetTypeMask();
    const NxLumenString engineName = item.GetInspectionName();
    SetInspectName(engineName);
    m_nInspectedItemId = item.GetId();
    m_nInspectScope = item.GetOwningDocumentId();
    // Two signs together mark a parameter: an id below -1 and an inspection name that differs from
    // the item's own name.
    m_bInspectIsParam = item.GetId() < -1 && engineName != item.GetName();
    // Turns a parameter's id into an index counted from 0: id -3 gives 0 and id -5 gives 2. Other
    // items keep their id here.
    m_nInspectParamIndex = m_bInspectIsParam ? -item.GetId() - 3 : item.GetId();
    // A scope below -1 is the id of a subroutine document (see IsLocal). Only then is a path
    // stored, and only if that document is found.
    if (m_nInspectScope < -1)
        if (const NxLumenApp* app = NxGetApp())
            if (NxFlowchartDocument* owner = app->FindFlowchartDoc(m_nInspectScope))
                m_InspectSubroutinePath = owner->GetPathName();
}

void NxLiveInspectDialog::OnInitDialog() {
    AnimateTitleIcon();
    NxLumenDialog::OnInitDialog();
    if (m_pPlaceName)
        RestoreWindowPosition(m_pPlaceName, /*cascade=*/true);
}

void NxLiveInspectDialog::OnDestroy() {
    // Set before anything else, so that a SetScanning(true) or a record arriving during the close
    // is refused.
    m_bClosed = true;
    if (m_pPlaceName)
        SaveWindowPosition(m_pPlaceName);
    // Called directly and not through SetScanning(false), which is virtual and would also rewrite
    // the caption of a window that is going away.
    StopScanning();
    m_bScanning = false;
}

// Null when there is no application object, no open strategy, or a strategy whose debug object is
// not an NxDebugDude. Callers ask afresh each time and test the result, since the engine can go
// while a window is still open.
NxDebugDude* NxLiveInspectDialog::Engine() {
    const NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    return strategy ? dynamic_cast<NxDebugDude*>(strategy->GetDebugDude()) : nullptr;
}

void NxLiveInspectDialog::SetScanning(bool on) {
    if (on) {
        // A second call while scanning must not register the window twice.
        if (m_bScanning || m_bClosed)
            return;
        m_bScanning = true;
        // The engine's answer is kept apart from m_bScanning, so that StopScanning unregisters
        // only what was really registered.
        if (NxDebugDude* engine = Engine())
            m_bRegistered = engine->RegisterInspectDialog(this);
    } else {
        m_bScanning = false;
        StopScanning();
    }
    UpdateCaption();
}

// May run several times: OnDestroy and the destructor both call it, and with m_bRegistered already
// cleared the later call only empties the queue again.
void NxLiveInspectDialog::StopScanning() {
    if (m_bRegistered) {
        m_bRegistered = false;
        if (NxDebugDude* engine = Engine())
            engine->UnregisterInspectDialog(this);
    }
    m_bWantsValues = 0;
    // Must follow the unregistering. Drained earlier, the queue could receive one more record from
    // the engine's thread, which would then reach a paused window.
    NxDrainDebugEvents(this, WM_DEBUG_INSPECT_VALUES);
}

void NxLiveInspectDialog::UpdateCaption() {
    if (!m_bCaptionShowsScanning)
        return;
    const int suffix = m_bScanning ? kScanningText : kNotScanningText;
    setWindowTitle(m_strCaptionBase + NxCodePage::ToQString(NxStrings::Get(suffix)));
}

void NxLiveInspectDialog::FinishRecord() {
    AnimateTitleIcon();
    // Set last, because from here on the engine may post again; the handler must be done with its
    // record and with any change to the inspection fields.
    m_bWantsValues = 1;
}

bool NxLiveInspectDialog::event(QEvent* event) {
    if (event->type() != static_cast<QEvent::Type>(WM_DEBUG_INSPECT_VALUES))
        return NxLumenDialog::event(event);
    auto* debug = dynamic_cast<NxDebugEvent*>(event);
    // Takes the record out of the event, so this function owns it. An event of this type that is
    // not an NxDebugEvent counts as one without a record.
    std::unique_ptr<NxDebugRecord> record = debug ? debug->TakeRecord() : nullptr;
    if (!record) {
        // No more values follow: Debug mode ends, or the item went.
        m_bWantsValues = 0;
        if (!m_bClosed)
            close();
        return true;
    }
    // A record implies that debug is not null. On a closed window the record is simply freed on
    // return.
    if (!m_bClosed)
        OnDebugValues(std::move(record), debug->LParam());
    return true;
}

bool NxLiveInspectDialog::OnFocusLeftDialog() {
    OnFocusControlChanged(0);
    return true;
}

void NxLiveInspectDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange)
        m_bMinimized = isMinimized();
    NxLumenDialog::changeEvent(event);
}

// ---- Chart context ----

bool NxLiveInspectDialog::ShowChartContext(QLineEdit* chartField, int32_t chartId, int32_t isGlobal) {
    if (isGlobal)
        return true;
    NxLumenString chartName = kNoChartContext;
    if (chartId >= 0) {
        // Cleared so that a valid id whose chart is not found shows an empty field and not the "no
        // context" text; the result is still true, as it depends on the id alone.
        chartName.clear();
        if (NxLumenApp* app = NxGetApp()) {
            std::unique_ptr<NxLumenItem> chart;
            app->GetDataDude().FindItemById(chart, chartId, NxTypeMask(0, NxTypeMaskWords::kChart, 0, 0, 0),
                                            NxScopeStrategy, -1);
            if (chart)
                chartName = chart->GetName();
        }
    }
    if (chartField)
        chartField->setText(NxCodePage::ToQString(chartName));
    return chartId >= 0;
}

NxLumenString NxLiveInspectDialog::SubroutineName() const {
    if (!IsLocal())
        return {};
    const NxLumenApp* app = NxGetApp();
    const CSubroutineDoc* subroutine = app ? app->FindSubroutineDoc(m_nInspectScope) : nullptr;
    return subroutine ? subroutine->GetSubroutineName() : NxLumenString();
}

void NxLiveInspectDialog::OpenTargetWindow(const NxLumenString& name, const NxTypeMask& kinds) {
    NxLumenApp* app = NxGetApp();
    if (!app || name.empty() || kinds == NxTypeMask())
        return;
    std::unique_ptr<NxLumenItem> item;
    app->GetDataDude().FindItemByName(item, name, kinds, NxScopeStrategy, -1);
    if (!item)
        return;
    // Charts have no inspection window of their own, so they leave this path and get their chart
    // window below.
    if (!(item->GetTypeMask().GetWord(1) & NxTypeMaskWords::kChart)) {
        item->Inspect();
        return;
    }
    // A chart that is already open is reused; only otherwise does the strategy open it.
    CChartDoc* chart = app->FindChartDoc(item->GetId());
    if (!chart)
        if (CStrategyDoc* strategy = app->GetStrategyDoc())
            chart = strategy->OpenChartById(item->GetId(), /*visible=*/1);
    if (chart)
        chart->ShowFrame(/*restore=*/1);
}

// ---- MODE ----

void NxLiveInspectDialog::AttachModeMenu(NxButtonXP* button, bool strings) {
    m_pModeButton = button;
    m_bStringModes = strings;
    m_pModeMenu = new QMenu(strings ? tr("String Modes") : tr("Integer Modes"), this);
    m_pModeGroup = new QActionGroup(m_pModeMenu);
    auto add = [this](const FormatCommand& format) {
        QAction* action = m_pModeMenu->addAction(QString::fromLatin1(format.menuText));
        // ChooseDisplayFormat finds the action to check by this number.
        action->setData(format.command);
        action->setCheckable(true);
        m_pModeGroup->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, command = format.command] { ChooseDisplayFormat(command); });
    };
    if (strings)
        for (const FormatCommand& format : kStringFormats)
            add(format);
    else
        for (const FormatCommand& format : kIntegerFormats)
            add(format);
    // Nothing is checked and the button text is not set yet; the first ChooseDisplayFormat does
    // both, so attach the menu before choosing a format.
    button->SetArrowIcon(m_pModeMenu, /*dropBelow=*/true);
}

int NxLiveInspectDialog::CurrentFormatCommand() const {
    using namespace NxDisplayFormat;
    if (m_bStringModes)
        return m_nDisplayFormat & kHexStrings ? kHexBytes : kAscii;
    // Hexadecimal is tested first, so flags holding both integer bits (0x5) count as hexadecimal.
    if (m_nDisplayFormat & kHexIntegers)
        return kHexadecimal;
    return m_nDisplayFormat & kBinaryIntegers ? kBinary : kDecimal;
}

void NxLiveInspectDialog::ChooseDisplayFormat(int command) {
    const FormatCommand* format = FindFormat(command);
    if (!format)
        return;
    m_nDisplayFormat = format->flags;
    if (m_pModeButton)
        m_pModeButton->setText(QString::fromLatin1(format->buttonText));
    // Sets the checks by hand because the call may come from code and not from a click. setChecked
    // does not emit triggered, so this does not call back into the function.
    if (m_pModeMenu)
        for (QAction* action : m_pModeMenu->actions())
            action->setChecked(action->data().toInt() == command);
    m_bRepaintAll = true;
    OnDisplayFormatChanged();
}

// Flags that match an entry of the attached menu go through ChooseDisplayFormat: with the integer
// menu, 0x4 becomes kBinary. Others, such as 0x2 with that menu, or any flags before a menu is
// attached, are only stored; button, checks and OnDisplayFormatChanged are then left out.
void NxLiveInspectDialog::SetDisplayFormat(uint32_t flags) {
    using namespace NxDisplayFormat;
    int command = 0;
    if (m_pModeMenu && m_bStringModes)
        command = flags == 0 ? kAscii : flags == kHexStrings ? kHexBytes : 0;
    else if (m_pModeMenu)
        command = flags == 0                 ? kDecimal
                  : flags == kHexIntegers    ? kHexadecimal
                  : flags == kBinaryIntegers ? kBinary
                                             : 0;
    if (command) {
        ChooseDisplayFormat(command);
        return;
    }
    m_nDisplayFormat = flags;
    m_bRepaintAll = true;
}

// ---- Watch and More Info ----

void NxLiveInspectDialog::OnAddWatch() {
    if (NxLumenApp* app = NxGetApp())
        app->GetUiHooks().Debug().RunAddWatchDialog(*m_pItem, NxLumenString(), /*insertPosition=*/-1);
}

void NxLiveInspectDialog::OnMoreInfo(QWidget* link) {
    NxLumenString details;
    // Only variables print details; for other items the balloon appears with the name and an empty
    // text.
    if (const auto* variable = dynamic_cast<const NxLumenVariable*>(m_pItem.get()))
        variable->PrintDetails(details, NxLumenString());
    ShowBalloonMessage(link, details, m_pItem->GetName(), NxBalloonIcon::information);
}
