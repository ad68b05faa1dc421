/*
 * Makes one QAction per command id on first use and shares it between the menus and the shortcuts,
 * so a single update shows in every place that holds it. Text, shortcut, tip and kind of mark come
 * from the command table. The enabled state and the marks come from the application, asked when a
 * menu is about to show, before a key is looked up and through UpdateAll. A triggered action goes
 * to Run, which offers the command to the frame first and then to the application's route.
 */
#include "ui/frame/NxCommandActions.h"

#include "application/NxLumenApp.h"
#include "core/NxCommandIds.h"
#include "platform/text/NxCodePage.h"
#include "ui/frame/NxCommandCatalogue.h"
#include "ui/frame/NxMenuMarkStyle.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

// These ten ids repeat the first ten of the radio list in NxCommandMarkOf, and the two must stay
// in step. A tool added there but not here would join m_runGroup, where marking it clears the mark
// of Run or Stop.
bool IsDrawingTool(uint32_t id) {
    switch (id) {
    case NxCommandId::kSelectTool:
    case NxCommandId::kHandTool:
    case NxCommandId::kActionBlockTool:
    case NxCommandId::kScriptBlockTool:
    case NxCommandId::kConditionBlockTool:
    case NxCommandId::kContinueBlockTool:
    case NxCommandId::kLineTool:
    case NxCommandId::kTextTool:
    case NxCommandId::kBreakpointTool:
    case NxCommandId::kSyncBlockTool:
        return true;
    default:
        return false;
    }
}

} // namespace

NxCommandActions::NxCommandActions(QWidget& owner, FrameCommand frameCommand)
    : QObject(&owner), m_owner(owner), m_frameCommand(std::move(frameCommand)) {
    // Radio marks: one current drawing tool, Run or Stop. Exclusive but optional, so that the
    // updates alone decide which is marked.
    m_toolGroup = new QActionGroup(this);
    m_toolGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    m_runGroup = new QActionGroup(this);
    m_runGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    m_markStyle = new NxMenuMarkStyle;
    m_markStyle->setParent(this);
    // The keys typed in any window: a modal dialog offers its keys to these actions too.
    QCoreApplication::instance()->installEventFilter(this);
}

// An id without a table row gives null and nothing is cached. A shortcut works from this first
// call on, since no action is made ahead of it. "&Run\tF5" becomes the text "&Run", the shortcut
// F5 and the tip "Run".
QAction* NxCommandActions::Action(uint32_t id) {
    if (const auto found = m_actions.find(id); found != m_actions.end())
        return found->second;
    const NxCommandInfo* info = FindCommandInfo(id);
    if (!info)
        return nullptr;
    const QString text = QString::fromLatin1(info->text);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    auto* action = new QAction(tab < 0 ? text : text.left(tab), this);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    action->setProperty(kIdProperty, id);
    // The shortcut belongs to the main window: a dialog's own keys (F1) stay its own.
    if (tab >= 0)
        action->setShortcut(QKeySequence(text.mid(tab + 1)));
    const QString tip = NxCodePage::ToQString(CommandTip(*info));
    action->setToolTip(tip);
    action->setStatusTip(tip);
    const NxCommandMark mark = NxCommandMarkOf(id);
    // Qt flips the mark of a checkable action when it is triggered; the next UpdateAction sets it
    // to what the application answers.
    action->setCheckable(mark != NxCommandMark::none);
    if (mark == NxCommandMark::radio)
        (IsDrawingTool(id) ? m_toolGroup : m_runGroup)->addAction(action);
    // The shortcut works whichever menu bar is shown.
    m_owner.addAction(action);
    connect(action, &QAction::triggered, this, [this, id] { Run(id); });
    m_actions.emplace(id, action);
    return action;
}

void NxCommandActions::FillMenuBar(QMenuBar& bar, int menuId, const ListFiller& fill) {
    bar.clear();
    for (const NxMenuItem& popup : NxMenuBar(menuId)) {
        QMenu* menu = bar.addMenu(QString::fromLatin1(popup.title));
        FillMenu(*menu, popup.items, fill);
    }
}

void NxCommandActions::FillMenu(QMenu& menu, const std::vector<NxMenuItem>& items, const ListFiller& fill) {
    // Qt does not hand a widget's style down to its child widgets, so each submenu gets it here
    // through the recursion.
    menu.setStyle(m_markStyle);
    connect(&menu, &QMenu::aboutToShow, this, [this, &menu] {
        for (QAction* action : menu.actions())
            if (action->property(kIdProperty).isValid())
                UpdateAction(*action);
    });
    for (const NxMenuItem& item : items) {
        // The title is tested before the id because a popup has id 0 too and would otherwise
        // become a separator.
        if (item.title) {
            FillMenu(*menu.addMenu(QString::fromLatin1(item.title)), item.items, fill);
        } else if (item.id == 0) {
            // List places are caught before Action is asked: kUserTools has a table row of its own
            // and would be added as a plain command.
            menu.addSeparator();
        } else if (item.id == NxCommandId::kFirstRecentFile || item.id == NxCommandId::kUserTools) {
            if (fill)
                fill(menu, item.id);
        } else if (QAction* action = Action(item.id)) {
            menu.addAction(action);
        }
    }
}

// Copies the application's answer into the action. A text set by one update stays until another
// update brings a new one, and without an application the action keeps its last state.
void NxCommandActions::UpdateAction(QAction& action) {
    NxLumenApp* app = NxGetApp();
    const QVariant idValue = action.property(kIdProperty);
    if (!app || !idValue.isValid())
        return;
    const auto id = idValue.value<uint32_t>();
    // The frame runs these itself, so the route is not asked about them and they stay enabled, as
    // QAction starts out.
    if (id == NxCommandId::kExit || id == NxCommandId::kShowHideToolBars || id == NxCommandId::kUserTools)
        return;
    NxCmdUI ui(id);
    app->RouteUpdate(ui);
    action.setEnabled(ui.m_bEnabled);
    if (action.isCheckable())
        action.setChecked(ui.m_nCheck != 0);
    action.setProperty(kRadioProperty, ui.m_bRadio && ui.m_nCheck != 0);
    if (ui.m_bTextChanged)
        action.setText(NxCodePage::ToQString(ui.m_strText));
    // The further recent watch files show only while the list has them.
    if (id > NxCommandId::kFirstRecentWatch && id <= NxCommandId::kLastRecentWatch)
        action.setVisible(ui.m_bEnabled);
}

void NxCommandActions::UpdateAll() {
    for (const auto& [id, action] : m_actions)
        UpdateAction(*action);
}

void NxCommandActions::UpdateHoldersOf(const QKeySequence& key) {
    for (const auto& [id, action] : m_actions)
        if (action->shortcut() == key)
            UpdateAction(*action);
}

bool NxCommandActions::eventFilter(QObject* watched, QEvent* event) {
    // Sent to the focus widget, and on to its parents, right before Qt looks the key up.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Key 0 would make an empty sequence, which equals the shortcut of each command that has
        // none.
        if (key->key() != Qt::Key_unknown && key->key() != 0)
            UpdateHoldersOf(QKeySequence(key->keyCombination()));
    }
    return QObject::eventFilter(watched, event);
}

// A frame command that returns true has dealt with the id; false, or no frame command at all,
// sends it on to the route.
void NxCommandActions::Run(uint32_t id) {
    if (m_frameCommand && m_frameCommand(id))
        return;
    RunRouted(id);
}

void NxCommandActions::RunRouted(uint32_t id) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    // A shortcut may come between two updates: the state is asked again first.
    NxCmdUI ui(id);
    app->RouteUpdate(ui);
    if (ui.m_bEnabled)
        app->RouteCommand(id);
}
