#pragma once
// What the tests of the PID loop and event/reaction editors share: an application with an open
// strategy (database scope, a document that records its tree nodes and flags), a unit with
// analog and digital points stored in one call, a notify target that counts message 2035, and a
// point editor that creates the point the pending new item names.

#include "core/NxItemListsManager.h"
#include "core/NxLumenItem.h"
#include "core/UiHooks.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyTree.h"
#include "io/NxAnalogPoint.h"
#include "io/NxAnalogIoUnit.h"
#include "io/NxDigitalPoint.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/DialogTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace unit_dialog_test {

inline NxTypeMask W0(uint32_t bits) {
    return NxTypeMask(bits, 0, 0, 0, 0);
}
inline NxTypeMask W1(uint32_t bits) {
    return NxTypeMask(0, bits, 0, 0, 0);
}
inline NxTypeMask AllUnits() {
    return NxTypeMask(0, 0, 0xFFFF733F, 0, 7);
}
inline NxTypeMask AnalogInput() {
    return W1(0x1);
}
inline NxTypeMask AnalogOutput() {
    return W1(0x2);
}
// A digital output with the time-proportional feature.
inline NxTypeMask TpoOutput() {
    return W0(0x10010000);
}

// The workspace tree: counts the nodes the database adds.
class CountingTree : public NxStrategyTree {
public:
    bool HasTreeControl() const override { return true; }
    void DeleteTreeNode(NxTreeHandle) override {}
    void InsertItem(int, NxLumenItem& item, int, int) override { m_Inserted.push_back(item.GetName()); }
    std::vector<std::string> m_Inserted;
};

class TestStrategyDoc : public CStrategyDoc {
public:
    TestStrategyDoc() {
        SetNeedsCompile(0);
        SetModifiedFlag(0);
    }
    NxStrategyTree* GetStrategyTree() override { return &m_Tree; }
    // The fixture has no strategy file, so a real save fails; a test whose path goes on after a
    // save (a reuse confirmation answered Yes) stands in a save that succeeds.
    int SaveStrategy() override { return m_bSaveSucceeds ? 1 : CStrategyDoc::SaveStrategy(); }
    CountingTree m_Tree;
    bool m_bSaveSucceeds = false;
};

// Tells the tests about message 2035.
struct ChangeCounter : NxIoUnitChangeNotify {
    void OnIoUnitChanged(int unitId) override { m_Units.push_back(unitId); }
    std::vector<int> m_Units;
};

// The point configuration a missing-point offer opens: runs m_onOpen (a point editor that may
// store a point and its id in the pending new item).
class PointConfigHooks : public IoUiHooks {
public:
    int RunConfigurePointsDialog(int unitId, int) override {
        m_Opened.push_back(unitId);
        if (m_onOpen)
            m_onOpen();
        return 1;
    }
    std::vector<int> m_Opened;
    std::function<void()> m_onOpen;
};

class UnitDialogApp : public NxLumenApp {
public:
    UnitDialogApp() {
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        m_hooks = &GetUiHooks().SetIo(std::make_unique<PointConfigHooks>());
    }
    CStrategyDoc* GetStrategyDoc() const override { return &m_Document; }
    mutable TestStrategyDoc m_Document;
    PointConfigHooks* m_hooks = nullptr;
};

// The fixture: a unit "U1" (id 1) of an older PID unit kind with 16 channels.
class UnitDialogTest : public BasicDialogTest<UnitDialogApp> {
protected:
    static constexpr int kUnitId = 1;

    void SetUp() override {
        BasicDialogTest::SetUp();
        auto unit = std::make_unique<NxAnalogIoUnit>();
        unit->SetName("U1");
        unit->SetId(kUnitId);
        unit->SetTypeMask(NxTypeMask(0, 0, 0x8, 0, 0));
        unit->SetNumPts(16);
        unit->AllocateChannels(16, 1);
        Store(*unit);
    }

    NxDataDude& Database() { return m_app.GetDataDude(); }
    TestStrategyDoc& Doc() { return m_app.m_Document; }
    void Store(NxLumenItem& item) {
        ASSERT_EQ(Database().AddItem(item, nullptr, 0, NxScopeStrategy, -1, 0), 1) << item.GetName();
    }
    std::unique_ptr<NxLumenItem> Find(int id, const NxTypeMask& mask) {
        std::unique_ptr<NxLumenItem> item;
        Database().FindItemById(item, id, mask, NxScopeStrategy, -1);
        return item;
    }
    int RefCount(int id, const NxTypeMask& mask) {
        std::unique_ptr<NxLumenItem> item = Find(id, mask);
        return item ? item->GetRefCount() : -1;
    }
    int UnitRefs() { return RefCount(kUnitId, AllUnits()); }
    // Attaches the stored point to its channel of the unit (the unit takes its reference).
    void Attach(const NxTypeMask& kind, int id, int channel) {
        std::unique_ptr<NxLumenItem> item = Find(kUnitId, AllUnits());
        auto* unit = dynamic_cast<NxIoUnit*>(item.get());
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->AttachPoint(kind, id, channel, -1), 1) << id;
        Database().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    }
    // An analog point on the unit's channel with its extrapolated range.
    void AddAnalog(const NxTypeMask& kind, int id, const char* name, int channel, float zero, float full) {
        NxAnalogPoint point;
        point.SetName(name);
        point.SetId(id);
        point.SetTypeMask(kind);
        point.SetOwningUnitId(kUnitId);
        point.SetChannel(channel);
        point.SetScaled(1);
        point.SetScaleValues(zero, full);
        Store(point);
        Attach(kind, id, channel);
    }
    void AddDigital(const NxTypeMask& kind, int id, const char* name, int channel) {
        NxDigitalPoint point;
        point.SetName(name);
        point.SetId(id);
        point.SetTypeMask(kind);
        point.SetOwningUnitId(kUnitId);
        point.SetChannel(channel);
        Store(point);
        Attach(kind, id, channel);
    }
    // Whether the strategy was marked modified and in need of a compile.
    std::pair<int, int> Flags() { return {Doc().IsModified(), Doc().GetNeedsCompile()}; }
};

} // namespace unit_dialog_test
