#pragma once
// A strategy for the workspace-tree tests: an application with an open strategy document (file
// "C:\Plants\Plant.ist"), control engines described in a ControllerNames.ini of a temporary
// folder, two charts (one with its document open), one item of every variable folder, four I/O
// units (digital, mixed, analog, one of the kind without children) with points, event/reactions
// and PID loops, and two included subroutines, one with its document open. The strategy tree
// over it, and the tree as a text dump.

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxChart.h"
#include "core/NxItemListsManager.h"
#include "database/NxControllerList.h"
#include "database/NxDataDude.h"
#include "debugger/link/LinkwireTcp.h"
#include "fakes/ScriptedMessageService.h"
#include "instructions/NxSubroutineInfo.h"
#include "io/IoTestSupport.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "items/events/NxEventReaction.h"
#include "items/pid/NxPidLoop.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/settings/NxControllerNames.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/tree/NxStrategyTreeControl.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace tree_test {

using namespace io_test;

// Ids of the fixture.
enum : int {
    kPowerup = 0, // chart, document closed
    kMixer = 1,   // chart, document open
    kDigitalUnit = 1,
    kMixedUnit = 2,
    kAnalogUnit = 3,
    kBareUnit = 4,
    kFillerScope = 7, // the open subroutine's scope id
};

// The strategy document: chart documents opened for a classification are recorded.
class TreeTestDoc : public CStrategyDoc {
public:
    CChartDoc* OpenChartForBuild(int chartId, int& openedHere) override {
        m_Opened.push_back(chartId);
        m_Chart = std::make_unique<CChartDoc>(chartId);
        openedHere = 1;
        return m_Chart.get();
    }
    void CloseBuildDocument(NxFlowchartDocument& document) override {
        m_Closed.push_back(document.GetId());
        m_Chart.reset();
    }
    // Mode changes and the options sheet are recorded (a refused mode change
    // when asked).
    bool ChangeMode(int mode) override {
        m_Calls.push_back("mode " + std::to_string(mode));
        if (m_bRefuseModes)
            return false;
        NxGetAppCore()->SetMode(mode);
        return true;
    }
    void EditStrategyOptions() override { m_Calls.push_back("strategy options"); }
    std::vector<int> m_Opened, m_Closed;
    std::vector<std::string> m_Calls;
    bool m_bRefuseModes = false;
    std::unique_ptr<CChartDoc> m_Chart;
};

class TreeTestApp : public NxLumenApp {
public:
    TreeTestApp() : m_Messages(SetMessageService(std::make_unique<ScriptedMessageService>())) {
        auto link = std::make_unique<LinkwireTcp>();
        link->SetControllerNamesFolder(m_Folder.path());
        SetLinkwire(std::move(link));
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        m_Document.SetStrategyPath(NxFileName("C:\\Plants\\Plant.ist"));
    }
    CStrategyDoc* GetStrategyDoc() const override { return &m_Document; }
    TreeTestDoc& Document() { return m_Document; }
    NxControllerNames Names() const { return NxControllerNames(m_Folder.path()); }

    void Store(const NxLumenItem& item, int kind = NxScopeStrategy, int scopeId = -1) {
        GetDataDude().AddItem(const_cast<NxLumenItem&>(item), nullptr, 0, kind, scopeId, 0);
    }

private:
    QTemporaryDir m_Folder;
    ScriptedMessageService& m_Messages;
    mutable TreeTestDoc m_Document;
};

template <class Item> std::unique_ptr<Item> Named(std::unique_ptr<Item> item, const char* name, int id) {
    item->SetName(name);
    item->SetId(id);
    return item;
}

inline std::unique_ptr<NxEventReaction> MakeEr(int id, const char* name, int unitId, uint8_t number) {
    auto item = Named(std::make_unique<NxEventReaction>(), name, id);
    item->SetTypeMask(W1(0x08));
    item->SetUnitId(unitId);
    item->SetNumber(number);
    return item;
}

inline std::unique_ptr<NxPidLoop> MakeLoop(int id, const char* name, int unitId, uint8_t index) {
    auto loop = Named(std::make_unique<NxPidLoop>(), name, id);
    loop->SetTypeMask(W1(NxPidLoop::kNewerKind));
    loop->SetUnitId(unitId);
    loop->SetPIDIndex(index);
    return loop;
}

// A two-channel digital input kind (word 0 bit 0x2).
inline NxTypeMask PairedInput() {
    return W0(0x40000002);
}

// The fixture's strategy stored in the database (before the tree exists).
inline void StoreStrategy(TreeTestApp& app) {
    CStrategyDoc& document = app.Document();
    NxControllerList& engines = *document.GetControllerList();
    engines.AddTail(std::make_unique<NxVintraController>("Line1", "10.0.0.5"));
    engines.AddTail(std::make_unique<NxVintraController>("Office", ""));
    engines.AddTail(std::make_unique<NxVintraController>("Pair", ""));
    NxControllerNames names = app.Names();
    names.WriteAddress("Line1", "10.0.0.5");
    names.WriteAddress("Office", "10.0.0.6");
    names.WriteValue("Office", "Flag", 1);
    names.WriteAddress("Pair", "10.0.0.7");
    names.WriteValue("Pair", "Mode", 2);
    names.WriteValue("Pair", "Option", 0x11);

    auto powerup = Named(std::make_unique<NxChart>(), "Powerup", kPowerup);
    app.Store(*powerup);
    auto mixer = Named(std::make_unique<NxChart>(), "Mixer", kMixer);
    mixer->m_bOpen = 1;
    app.Store(*mixer);
    app.GetChartTemplate()->AddDocument(std::make_unique<CChartDoc>(kMixer));

    using NxVariableScope::Global;
    using NxVariableScope::GlobalPersistent;
    app.Store(
        *Named(std::make_unique<NxIntegerVariable>(0, true, Global, NxInitKind::OnDownload), "Count", 1));
    app.Store(*Named(std::make_unique<NxIntegerVariable>(0, true, Global, NxInitKind::OnRun), "Batch", 2));
    app.Store(*Named(std::make_unique<NxFloatVariable>(0.0f, true, GlobalPersistent, NxInitKind::Persistent),
                     "Level", 3));
    app.Store(
        *Named(std::make_unique<NxFloatVariable>(0.0f, true, Global, NxInitKind::OnRun), "Temp\xb0", 4));
    app.Store(*Named(std::make_unique<NxTimerVariable>(), "Delay", 5));
    app.Store(
        *Named(std::make_unique<NxStringVariable>(NxVintraString(), 16, true, Global, NxInitKind::OnRun),
               "Message", 6));
    // A pointer to points, event/reactions and units stays a pointer variable.
    const NxTypeMask pointerKinds(0x40000000, 0x78, 0x1, 0x80000000u, 0);
    app.Store(*Named(std::make_unique<NxPointerVariable>(-1, 0, -1, pointerKinds), "Ptr", 7));
    app.Store(*Named(std::make_unique<NxStreamVariable>(true, Global, NxInitKind::OnRun), "Link", 8));
    app.Store(*Named(std::make_unique<NxIntegerTable>(true, GlobalPersistent, NxInitKind::Persistent),
                     "Totals", 9));
    app.Store(*Named(std::make_unique<NxStringTable>(), "Names", 10));
    app.Store(*Named(std::make_unique<NxPointerTable>(), "Ptrs", 11));

    auto digital = MakeUnit<NxDigitalIoUnit>(W2(0x1), 32, 32, kDigitalUnit, "U1");
    digital->SetErAllowed(0);
    digital->SetChannelSlot(0, DigitalInput(), 10);
    digital->SetChannelSlot(1, DigitalOutput(), 11);
    digital->SetChannelSlot(4, PairedInput(), 12);
    digital->SetChannelSlot(5, PairedInput(), 12);
    digital->SetChannelSlot(7, DigitalInput(), 99); // a point the database does not hold
    app.Store(*digital);
    app.Store(*MakePoint(DigitalInput(), 10, kDigitalUnit, 0, -1, "DI0"));
    app.Store(*MakePoint(DigitalOutput(), 11, kDigitalUnit, 1, -1, "DO1"));
    app.Store(*MakePoint(PairedInput(), 12, kDigitalUnit, 4, -1, "Pair4"));

    auto mixed = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x10), 16, 16, kMixedUnit, "M1");
    mixed->SetErAllowed(1);
    mixed->SetNumERs(16); // positions for the event/reactions below
    mixed->SetChannelSlot(2, AnalogInput(), 20);
    mixed->SetChannelSlot(3, DigitalOutput(), 21);
    app.Store(*mixed);
    app.Store(*MakePoint(AnalogInput(), 20, kMixedUnit, 2, -1, "AI2"));
    app.Store(*MakePoint(DigitalOutput(), 21, kMixedUnit, 3, -1, "DO3"));
    // Name order A, B, C; number order B, C, A.
    app.Store(*MakeEr(30, "ER_A", kMixedUnit, 3));
    app.Store(*MakeEr(31, "ER_B", kMixedUnit, 1));
    app.Store(*MakeEr(32, "ER_C", kMixedUnit, 2));
    app.Store(*MakeLoop(40, "PID_X", kMixedUnit, 2));
    app.Store(*MakeLoop(41, "PID_Y", kMixedUnit, 1));

    auto analog = MakeUnit<NxAnalogIoUnit>(W2(0x8), 16, 16, kAnalogUnit, "A1");
    analog->SetChannelSlot(0, AnalogOutput(), 22);
    app.Store(*analog);
    app.Store(*MakePoint(AnalogOutput(), 22, kAnalogUnit, 0, -1, "AO0"));
    app.Store(*MakeEr(33, "ER_D", kAnalogUnit, 0));
    app.Store(*MakeLoop(42, "PID_Z", kAnalogUnit, 0));

    app.Store(*MakeUnit<NxIoUnit>(W2(0x40000000), 0, 0, kBareUnit, "X1"));

    // Two included subroutines; the document of "Filler" is open, with a variable and a
    // pointer table of its own.
    for (const char* name : {"Filler", "Other"}) {
        const NxFileName path(std::string("C:\\Plants\\") + name + ".isb");
        auto entry = Named(std::make_unique<NxSubroutineInfo>(), name, name[0] == 'F' ? 1 : 2);
        entry->SetFileName(path);
        document.GetIncludedSubroutines().Add(std::move(entry));
        auto file = std::make_unique<NxLumenObject>();
        file->SetName(path);
        document.GetIncludedSubroutineFiles().Add(std::move(file));
    }
    auto filler = std::make_unique<CSubroutineDoc>(kFillerScope);
    filler->SetPathName("C:\\Plants\\Filler.isb");
    app.GetSubroutineDocTemplate()->AddDocument(std::move(filler));
    app.GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(2), NxScopeSubroutine,
                                        kFillerScope);
    app.Store(*Named(std::make_unique<NxIntegerVariable>(0, false, NxVariableScope::Subroutine,
                                                         NxInitKind::Subroutine),
                     "Local", 1),
              NxScopeSubroutine, kFillerScope);
    app.Store(*Named(std::make_unique<NxPointerTable>(), "LocalPtrs", 2), NxScopeSubroutine, kFillerScope);
}

// The first node in display order with the text, below the node (0: anywhere); 0, and a test
// failure, when there is none.
inline NxTreeHandle FindNode(const NxTreeControl& tree, const std::string& text, NxTreeHandle below = 0) {
    NxTreeHandle at = below ? tree.GetChildItem(below) : tree.GetRootItem();
    const NxTreeHandle end = below ? tree.GetNextItemInOrder(tree.GetLastItemInOrder(below)) : 0;
    for (; at && at != end; at = tree.GetNextItemInOrder(at))
        if (std::string(tree.GetItemText(at)) == text)
            return at;
    ADD_FAILURE() << "no node " << text;
    return 0;
}

// The texts of the node's children.
inline std::vector<std::string> ChildTexts(const NxTreeControl& tree, NxTreeHandle node) {
    std::vector<std::string> texts;
    for (NxTreeHandle child = tree.GetChildItem(node); child; child = tree.GetNextSiblingItem(child))
        texts.push_back(tree.GetItemText(child));
    return texts;
}

// The tree as text: one line per node in display order, indented by depth, with its images
// and item data (pointers, which differ from run to run, as "*").
inline std::string Dump(const NxTreeControl& tree) {
    std::string text;
    std::function<void(NxTreeHandle, int)> walk = [&](NxTreeHandle node, int depth) {
        for (; node; node = tree.GetNextSiblingItem(node)) {
            int image = 0, selected = 0;
            tree.GetItemImage(node, image, selected);
            const intptr_t data = tree.GetItemData(node);
            text += std::string(static_cast<size_t>(depth) * 2, ' ') + std::string(tree.GetItemText(node)) +
                    " [" + std::to_string(image) + "/" + std::to_string(selected) + "] " +
                    (data > 1000000 || data < -1000000 ? std::string("*") : std::to_string(data)) + "\n";
            walk(tree.GetChildItem(node), depth + 1);
        }
    };
    walk(tree.GetRootItem(), 0);
    return text;
}

} // namespace tree_test
