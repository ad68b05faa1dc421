#pragma once
// The commands as QActions, one per command id, and the menus built from them. Before a menu
// shows, and on a timer for the toolbar, every action asks its state through the application's
// command route (NxLumenApp::RouteUpdate): enabled, checked, chosen radio item, text. A
// triggered action asks once more and, when still enabled, runs its command along the route.

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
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

    // Asks the state of one action, or of every action.
    void UpdateAction(QAction& action);
    void UpdateAll();

    // Runs a command: through the frame first (its own commands), else RunRouted.
    void Run(uint32_t id);
    // Asks the command's state once more and, when enabled, runs it along the application's
    // route.
    void RunRouted(uint32_t id);

private:
    QWidget& m_owner;
    FrameCommand m_frameCommand;
    std::map<uint32_t, QAction*> m_actions;
    QActionGroup* m_toolGroup = nullptr;
    QActionGroup* m_runGroup = nullptr;
};
