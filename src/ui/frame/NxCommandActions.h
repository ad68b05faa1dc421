#pragma once
// The commands as QActions, one per command id, and the menus built from them. Before a menu
// shows, and on a timer for the toolbar, every action asks its state through the application's
// command route (NxLumenApp::RouteUpdate): enabled, checked, chosen radio item, text. A
// triggered action asks once more and, when still enabled, runs its command along the route.
//
// An action's shortcut works only while the action is enabled, and Qt runs none of two enabled
// shortcuts of one key: so before a key is looked up among the shortcuts, the actions holding
// it ask their state (a command disabled since its menu last showed must not block the key of a
// pane, and one enabled since, a Step Over at a breakpoint, must be reachable).

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QActionGroup;
class QKeySequence;
class QMenu;
class QMenuBar;
class QStyle;
class QWidget;
struct NxMenuItem;

class NxCommandActions : public QObject {
    Q_OBJECT
public:
    // The state an update gives an action, as the enabling data lists it.
    static constexpr const char* kRadioProperty = "commandRadio";
    static constexpr const char* kIdProperty = "commandId";

    // Runs a command the application does not route (the frame's own: Exit, the user tools).
    using FrameCommand = std::function<bool(uint32_t id)>;
    NxCommandActions(QWidget& owner, FrameCommand frameCommand);

    // The action of a command id, made on first use; null for an id that is not a command.
    QAction* Action(uint32_t id);
    const std::map<uint32_t, QAction*>& Actions() const { return m_actions; }

    // Fills the menu bar with the popups of a menu id; fill is called for the places of lists
    // (the recent strategies, the user tools) with the menu and the place's id.
    using ListFiller = std::function<void(QMenu& menu, uint32_t place)>;
    void FillMenuBar(QMenuBar& bar, int menuId, const ListFiller& fill);
    void FillMenu(QMenu& menu, const std::vector<NxMenuItem>& items, const ListFiller& fill);

    // Asks the state of one action, of every action, or of the actions whose shortcut is the
    // key.
    void UpdateAction(QAction& action);
    void UpdateAll();
    void UpdateHoldersOf(const QKeySequence& key);

    // Runs a command: through the frame first (its own commands), else RunRouted.
    void Run(uint32_t id);
    // Asks the command's state once more and, when enabled, runs it along the application's
    // route.
    void RunRouted(uint32_t id);

protected:
    // Every key about to be looked up among the shortcuts of the program's windows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_owner;
    FrameCommand m_frameCommand;
    std::map<uint32_t, QAction*> m_actions;
    QActionGroup* m_toolGroup = nullptr;
    QActionGroup* m_runGroup = nullptr;
    // The style of every menu filled here (check marks drawn alone), owned as a child.
    QStyle* m_markStyle = nullptr;
};
