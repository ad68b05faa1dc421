/*
 * Lets a test run a tree command without opening a window and then read what the command asked
 * for. CommandTestApp installs four hook objects that share its log by reference; a recorded call
 * appends its line and then gives a canned answer, so the lines stand in call order across all
 * four. Dialogs are declined, with 2 or, for an engine definition, 0, unless the test has set
 * m_rename on the variable or debug hooks beforehand. Window openers return null or true. Tests
 * reach these settings through the application's reference members.
 */
#pragma once
// The workspace tree's commands under test: hook areas that record every window the commands
// open (one log, each line naming the window and its arguments), over the strategy of
// StrategyTreeTestSupport.h.

#include "StrategyTreeTestSupport.h"

#include "core/UiHooks.h"
#include "database/NxControllerListEdit.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "platform/text/NxFormat.h"

#include <memory>
#include <string>
#include <vector>

namespace tree_test {

using CallLog = std::vector<std::string>;

// Leaving m_rename empty gives a declined edit with the database untouched. A name makes the hook
// do the dialog's own work: it stores the renamed item before it returns 1.
class RecordingVariableHooks : public VariableUiHooks {
public:
    explicit RecordingVariableHooks(CallLog& log) : m_log(log) {}
    int RunEditVariableDialog(int addMode, int itemId, const NxTypeMask& kinds, int scope, int documentId,
                              int& resultId) override {
        // Just word 3 of the mask is logged, in hex, so kinds set in other words do not show. The
        // line is written ahead of the m_rename check, which means a declined edit is logged too.
        m_log.push_back(NxFormat("edit variable add=%d id=%d kinds=%x scope=%d doc=%d", addMode, itemId,
                                 kinds.GetWord(3), scope, documentId));
        if (m_rename.empty())
            return 2;
        // The dialog renames the item, as OK does.
        NxDataDude& database = NxGetAppDatabase()->GetDataDude();
        std::unique_ptr<NxLumenItem> item;
        // A scope other than 0 is looked up as 2, together with documentId. With m_rename set,
        // itemId must name a stored item of these kinds whatever addMode says, since the result is
        // used at once.
        database.FindItemById(item, itemId, kinds, scope == 0 ? 0 : 2, documentId);
        item->SetName(m_rename);
        database.UpdateItem(*item, NxGetAppDatabase()->GetStrategyDoc(), 1, 0, -1, 0, 0);
        resultId = itemId;
        return 1;
    }
    int RunConfigureVariablesDialog(const NxTypeMask& filter, int selectedId, int scopeCode,
                                    int scopeId) override {
        m_log.push_back(NxFormat("configure variables kinds=%x selected=%d scope=%d id=%d", filter.GetWord(3),
                                 selectedId, scopeCode, scopeId));
        return 2;
    }
    NxInspectionWindow* OpenVariableInspect(NxLumenVariable& variable) override { return Inspect(variable); }
    NxInspectionWindow* OpenCommunicationHandleInspect(NxStreamVariable& handle) override {
        return Inspect(handle);
    }
    NxInspectionWindow* OpenTableInspect(NxLumenTable& table) override { return Inspect(table); }
    NxInspectionWindow* OpenPointerInspect(NxPointerVariable& pointer) override { return Inspect(pointer); }
    std::string m_rename;

private:
    // The four openers above end here, so the line gives the item's name but not which opener ran.
    NxInspectionWindow* Inspect(const NxLumenItem& item) {
        m_log.push_back("inspect " + std::string(item.GetName()));
        return nullptr;
    }
    CallLog& m_log;
};

class RecordingIoHooks : public IoUiHooks {
public:
    explicit RecordingIoHooks(CallLog& log) : m_log(log) {}
    // The unnamed reference at the end is where a dialog would return its result. It is not
    // written, so the caller keeps the value it passed in; the analog version does the same.
    int RunEditDigitalPointDialog(int addMode, int unitId, int channel, int pointId, const NxTypeMask&, int,
                                  int&) override {
        m_log.push_back(NxFormat("edit digital point add=%d unit=%d channel=%d id=%d", addMode, unitId,
                                 channel, pointId));
        return 2;
    }
    int RunEditAnalogPointDialog(int addMode, int unitId, int channel, int pointId, const NxTypeMask&, int,
                                 int&) override {
        m_log.push_back(
            NxFormat("edit analog point add=%d unit=%d channel=%d id=%d", addMode, unitId, channel, pointId));
        return 2;
    }
    int RunConfigureIoDialog(int selection) override {
        m_log.push_back(NxFormat("configure units selected=%d", selection));
        return 2;
    }
    int RunConfigureModulePointsDialog(int unitId, std::unique_ptr<NxIoUnit>&) override {
        m_log.push_back(NxFormat("configure module points unit=%d", unitId));
        return 2;
    }
    int RunConfigurePointsDialog(int unitId, int preselected) override {
        m_log.push_back(NxFormat("configure points unit=%d preselected=%d", unitId, preselected));
        return 2;
    }
    int RunEditIoUnitDialog(int addMode, const NxIoUnit* unit, std::unique_ptr<NxIoUnit>&) override {
        // An absent unit is logged as "-": a call with addMode 1 and a null unit reads "edit unit
        // add=1 -".
        m_log.push_back(NxFormat("edit unit add=%d %s", addMode, unit ? unit->GetName().c_str() : "-"));
        return 2;
    }
    NxInspectionWindow* OpenUnitDisplay(NxIoUnit& unit, const NxTypeMask& mask, int) override {
        m_log.push_back(NxFormat("unit display %s pages=%x", unit.GetName().c_str(), mask.GetWord(1)));
        return nullptr;
    }
    NxInspectionWindow* OpenAnalogPointView(NxAnalogPoint& point) override {
        m_log.push_back("view point " + std::string(point.GetName()));
        return nullptr;
    }
    NxInspectionWindow* OpenDigitalPointView(NxDigitalPoint& point) override {
        // The text matches that of an analog point, so the point's name has to tell the two apart.
        m_log.push_back("view point " + std::string(point.GetName()));
        return nullptr;
    }
    bool OpenViewUnits() override {
        m_log.push_back("view units");
        return true;
    }

private:
    CallLog& m_log;
};

class RecordingStrategyHooks : public StrategyUiHooks {
public:
    explicit RecordingStrategyHooks(CallLog& log) : m_log(log) {}
    int RunConfigureEnginesDialog(NxControllerListEdit&, const NxVintraController* preselected) override {
        m_log.push_back("configure engines " + (preselected ? std::string(preselected->GetName()) : "-"));
        return 2;
    }
    int RunConfigurePidDialog(int unitId, int loopId) override {
        m_log.push_back(NxFormat("configure pids unit=%d selected=%d", unitId, loopId));
        return 2;
    }
    int RunConfigureEventReactionsDialog(int unitId, int reactionId) override {
        m_log.push_back(NxFormat("configure ers unit=%d selected=%d", unitId, reactionId));
        return 2;
    }
    int RunEditPidDialog(int, int unitId, int index, int, int&, NxIoUnitChangeNotify*) override {
        m_log.push_back(NxFormat("edit pid unit=%d index=%d", unitId, index));
        return 2;
    }
    // Logs the same text as RunEditPidDialog, so a test that expects "edit pid" passes with either
    // editor.
    int RunEditPid2Dialog(int, int unitId, int index, int, int&, NxIoUnitChangeNotify*) override {
        m_log.push_back(NxFormat("edit pid unit=%d index=%d", unitId, index));
        return 2;
    }
    int RunEditEventReactionDialog(int, int unitId, int position, int, int&, NxIoUnitChangeNotify*) override {
        m_log.push_back(NxFormat("edit er unit=%d number=%d", unitId, position));
        return 2;
    }
    bool IsDeveloperKeyHeld() override { return m_bChord; }
    bool IsControlKeyHeld() override { return m_bChord; }
    // One flag answers for both keys: a test can have the two held together or neither, but not
    // one alone.
    bool m_bChord = false;

private:
    CallLog& m_log;
};

class RecordingDebugHooks : public DebugUiHooks {
public:
    explicit RecordingDebugHooks(CallLog& log) : m_log(log) {}
    // The name goes in and out: the old one is logged first, then replaced when m_rename is set.
    // The second string is left alone. Declining is 0 here, where the other dialogs use 2.
    int EditEngineDefinition(NxLumenString& name, NxLumenString&) override {
        m_log.push_back("edit engine " + std::string(name));
        if (m_rename.empty())
            return 0;
        name = m_rename;
        return 1;
    }
    NxInspectionWindow* OpenPidView(NxPidLoop& loop) override { return Inspect(loop); }
    NxInspectionWindow* OpenPidView2(NxPidLoop& loop) override { return Inspect(loop); }
    NxInspectionWindow* OpenEventReactionView(NxEventReaction& item) override { return Inspect(item); }
    bool OpenChartStatus() override {
        m_log.push_back("chart status");
        return true;
    }
    bool OpenChartInspect(const NxLumenString& name) override {
        m_log.push_back("inspect chart " + std::string(name));
        return true;
    }
    int RunAddWatchDialog(const NxLumenItem& item, const NxLumenString&, int position) override {
        m_log.push_back(NxFormat("add watch %s at %d", item.GetName().c_str(), position));
        return 2;
    }
    std::string m_rename;

private:
    NxInspectionWindow* Inspect(const NxLumenItem& item) {
        m_log.push_back("inspect " + std::string(item.GetName()));
        return nullptr;
    }
    CallLog& m_log;
};

// The application with the recording hooks.
class CommandTestApp : public TreeTestApp {
public:
    // Ownership of the hook objects passes to GetUiHooks(). The setters hand back references to
    // the concrete types, which is how a test gets at m_rename and m_bChord afterwards.
    CommandTestApp()
        : variables(GetUiHooks().SetVariables(std::make_unique<RecordingVariableHooks>(log))),
          io(GetUiHooks().SetIo(std::make_unique<RecordingIoHooks>(log))),
          strategy(GetUiHooks().SetStrategy(std::make_unique<RecordingStrategyHooks>(log))),
          debug(GetUiHooks().SetDebug(std::make_unique<RecordingDebugHooks>(log))) {}
    // Mode notices join the window log, so their order against the windows can be checked. Mode
    // changes requested from the document are recorded in TreeTestDoc's m_Calls instead.
    void OnModeOnline() override { log.push_back("app online"); }
    void OnModeConfigure() override { log.push_back("app configure"); }

    // Must stay ahead of the four references: members are initialized in declaration order, and
    // the hooks bind to the log while those references are being set up.
    CallLog log;
    RecordingVariableHooks& variables;
    RecordingIoHooks& io;
    RecordingStrategyHooks& strategy;
    RecordingDebugHooks& debug;
};

} // namespace tree_test
