// The power-monitoring and mixed-I/O module dialogs, and the point tree's Fill in Module, on a
// strategy saved to disk: what they store is in the strategy's database file when the strategy
// is opened again.

#include "NxTestPaths.h"
#include "core/NxChannelDescription.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTLMModuleDefinition.h"
#include "io/IoTestSupport.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDexChannelSet.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxIntegerVariable.h"
#include "platform/settings/Settings.h"
#include "strategy/StrategyLifecycleTestSupport.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/controls/NxCompleteListControl.h"
#include "ui/iounits/NxDlgConTRAXL3.h"
#include "ui/iounits/NxDlgConfigureDEX.h"
#include "ui/iounits/NxDlgConfigurePoint2.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <set>

namespace {

using namespace io_test;

// Uses the module definition files from the definitions folder instead of hand-written records, so
// the channel counts, type choices and point names expected below depend on the contents of those
// files.
class ModuleDialogsOnDiskTest : public lifecycle_test::BasicLifecycleFixture<lifecycle_test::LifecycleApp> {
protected:
    void SetUp() override {
        DialogTestApp();
        app.SetSettings(std::make_unique<Settings>());
        NxDefinitionLists& lists = app.GetDefinitionLists();
        NxChannelDescriptionList records;
        const std::string folder = NxDefDir() + "/";
        // An assertion that fails in SetUp makes googletest skip the test body, so no test runs
        // with half of the definitions read.
        ASSERT_EQ(lists.m_TLMChannels.ReadDictionary(NxFileName(folder + "channel-type-dictionary.json"), records), 1);
        ASSERT_EQ(lists.m_TLMModules.ReadFiles(NxFileName(folder + "tlm/tlm-pwr3.json"), records), 1);
        ASSERT_EQ(lists.m_TLMModules.ReadFiles(NxFileName(folder + "tlm/tlm-mix8.json"), records), 1);
    }
    static void Ok(QDialog& dialog) {
        // Clicks the real button, so the dialog's own OK handling runs; the result then shows that
        // the dialog accepted its contents.
        QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
};

TEST_F(ModuleDialogsOnDiskTest, WhatOkStoresIsInTheFileWhenTheStrategyOpensAgain) {
    CStrategyDoc* strategy = CreateStrategy("Plant");
    ASSERT_NE(strategy, nullptr);
    // Unit 7: a power module in position 1, a mixed-I/O module in position 2.
    auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x04000000), 256, 4, 7, "Rack");
    // 256 channels over 4 positions are 64 per position, so position 1 covers channels 64 to 127
    // and position 2 starts at 128.
    unit->SetModuleSlot(1, NxTLMModuleDefinition::TypeMaskFromModuleId(0x6000002A), 0x6000002A);
    unit->SetModuleSlot(2, NxTLMModuleDefinition::TypeMaskFromModuleId(0xF000002B),
                        NxDlgConfigureDEX::kMixedModuleId);
    // The unit has to be stored before the dialogs open: the power dialog receives just the id 7
    // and the position, and the mixed dialog gets a unit looked up by that id.
    ASSERT_EQ(app.GetDataDude().AddItem(*unit, strategy, 1, NxScopeStrategy, -1, 0), 1);

    {
        NxDlgConTRAXL3 power(7, 1, nullptr);
        ASSERT_TRUE(ShowActive(&power));
        Ok(power);
    }
    // Every channel of the mixed module retyped (the kinds alternate) and renamed.
    std::vector<std::string> types;
    {
        // Looked up after the power dialog has stored its points, so this unit already includes
        // them. It is declared before the dialog, which holds a plain pointer to it, and so is
        // destroyed after it.
        std::unique_ptr<NxIoUnit> copy = NxIoAccess::FindUnit(7);
        NxDlgConfigureDEX mixed(nullptr, NxDlgConfigureDEX::kMixedModuleId, 2, copy.get());
        ASSERT_TRUE(ShowActive(&mixed));
        auto* list = Control<NxCompleteListControl>(mixed, NxDlgConfigureDEX::kChannelListId);
        ASSERT_EQ(list->GetModel()->rowCount(), 8);
        for (int row = 0; row < 8; ++row) {
            const std::vector<std::string> choices = mixed.Channels()->Choices(row);
            // The index below is 1 for even rows and 2 for odd rows, so three choices are the
            // least that will do; the first choice is passed over.
            ASSERT_GE(choices.size(), 3u);
            types.push_back(choices[1 + row % 2]);
            // Emitting the signal stands in for a user finishing a cell edit: column 1 is the
            // type, column 2 the name. The chosen type text is kept to compare with the reopened
            // strategy.
            emit list->CellCommitted(row, 1, QString::fromStdString(types.back()));
            emit list->CellCommitted(row, 2, QStringLiteral("Mix%1").arg(row));
        }
        Ok(mixed);
    }
    EXPECT_EQ(app.m_Messages.Count(), 0u);
    strategy->OnFileSaveStrategy();
    strategy->OnCloseDocument();
    // With the document gone, what is read after the next Open comes from the file and not from
    // memory.
    ASSERT_EQ(app.GetStrategyDoc(), nullptr);

    ASSERT_NE(Open(Path("Plant.idb")), nullptr);
    std::unique_ptr<NxIoUnit> stored = NxIoAccess::FindUnit(7);
    ASSERT_NE(stored, nullptr);
    std::vector<int> powerChannels;
    for (int c = 0; c < 64; ++c)
        if (const NxIoSlot* slot = stored->GetChannelSlot(64 + c); slot && !slot->IsEmpty())
            powerChannels.push_back(c);
    // Three groups of four, 18 channels apart: offsets 0, 18 and 36 in the module, which are
    // channels 64, 82 and 100 of the unit.
    EXPECT_EQ(powerChannels, (std::vector<int>{0, 1, 2, 3, 18, 19, 20, 21, 36, 37, 38, 39}));
    std::unique_ptr<NxLumenItem> voltage;
    app.GetDataDude().FindItemById(voltage, stored->GetChannelSlot(64)->m_nId, NxTypeMask(0, 3, 0, 0, 0),
                                   NxScopeStrategy, -1);
    ASSERT_NE(voltage, nullptr);
    // The generated name carries the unit id 7, the module position 1 and the channel offset 0 as
    // two digits each.
    EXPECT_EQ(voltage->GetName(), "Tlm07_Pwr01_00_PhsA_Voltage");

    NxDlgConfigureDEX reopened(nullptr, NxDlgConfigureDEX::kMixedModuleId, 2, stored.get());
    ASSERT_TRUE(ShowActive(&reopened));
    auto* list = Control<NxCompleteListControl>(reopened, NxDlgConfigureDEX::kChannelListId);
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list->GetItemText(row, 1).toStdString(), types[row]);
        EXPECT_EQ(list->GetItemText(row, 2), QStringLiteral("Mix%1").arg(row));
    }
    // Closed without OK, since the comparison only needs to read.
    reopened.reject();
}

// Fill in Module copies a point with a name of 48 characters into the seven other channels of
// its 8-channel module: the copies' names give up the end of the point's name to their place,
// so each stays within 50 characters and unique (also when its first name is taken), and the
// strategy opens again with the same names.
TEST_F(ModuleDialogsOnDiskTest, FillInModuleNamesEveryCopyWithinTheNameLimit) {
    NxChannelDescriptionList records;
    ASSERT_EQ(app.GetDefinitionLists().m_TLMModules.ReadFiles(NxFileName(NxDefDir() + "/tlm/tlm-aiv8.json"),
                                                              records),
              1);
    CStrategyDoc* strategy = CreateStrategy("Plant");
    ASSERT_NE(strategy, nullptr);
    NxDataDude& database = app.GetDataDude();
    const std::string name = "TankLevelTransmitter_NorthWestCornerOfBuilding01";
    // The cuts at 45 and 42 characters below are worked out for a name of this length, so a
    // changed name is caught here first.
    ASSERT_EQ(name.size(), 48u);
    // Position 1 holds the module: channels 64 to 71.
    auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x04000000), 256, 4, 7, "Rack");
    unit->SetModuleSlot(1, NxTLMModuleDefinition::TypeMaskFromModuleId(0x60000024), 0x60000024);
    NxAnalogPoint point;
    point.SetName(name);
    point.SetTypeMask(AnalogInput());
    int pointId = 0;
    // The allocated id is needed twice: in the point itself and in the unit's channel slot, which
    // must be filled before the unit is stored.
    ASSERT_EQ(database.AllocateItemId(pointId, AnalogInput(), NxScopeStrategy, -1), 1);
    point.SetId(pointId);
    point.SetOwningUnitId(7);
    point.SetChannel(64);
    point.SetDefinitionId(0x60000001);
    ASSERT_EQ(database.AddItem(point, strategy, 1, NxScopeStrategy, -1, 0), 1);
    unit->SetChannelSlot(64, AnalogInput(), pointId);
    ASSERT_EQ(database.AddItem(*unit, strategy, 1, NxScopeStrategy, -1, 0), 1);
    // The copy on channel 66 finds its first name taken.
    const std::string cut = name.substr(0, 45);
    // 45 characters and the five of "_0102" make exactly 50. The name is held by a variable, not
    // by a point, so the test also shows that copies avoid names of other kinds of item.
    NxIntegerVariable taken(0);
    taken.SetName(cut + "_0102");
    int takenId = 0;
    ASSERT_EQ(database.AllocateItemId(takenId, taken.GetTypeMask(), NxScopeStrategy, -1), 1);
    taken.SetId(takenId);
    ASSERT_EQ(database.AddItem(taken, strategy, 1, NxScopeStrategy, -1, 0), 1);

    {
        NxDlgConfigurePoint2 dialog(nullptr, 7, NxIoAccess::FindUnit(7));
        ASSERT_TRUE(ShowActive(&dialog));
        ASSERT_TRUE(dialog.SelectChannel(64));
        QAction* fill = nullptr;
        // The action is found by its text in the dialog's menus, so renaming the menu entry fails
        // the assertion below.
        for (QMenu* menu : dialog.findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (action->text() == "Fill in Module")
                    fill = action;
        ASSERT_NE(fill, nullptr);
        fill->trigger();
        // The dialog is left by rejecting it, yet the copies are expected in the database: Fill in
        // Module stores them when it is triggered and does not wait for OK.
        dialog.reject();
    }
    const auto copyNames = [] {
        std::vector<std::string> names;
        const std::unique_ptr<NxIoUnit> stored = NxIoAccess::FindUnit(7);
        for (int channel = 65; channel < 72; ++channel) {
            const NxIoSlot* slot = stored ? stored->GetChannelSlot(channel) : nullptr;
            const std::unique_ptr<NxIoPoint> copy =
                slot ? NxIoAccess::FindPoint(slot->m_nId, AnalogInput()) : nullptr;
            names.push_back(copy ? copy->GetName() : "<none>");
        }
        return names;
    };
    const std::vector<std::string> names = copyNames();
    // The digits are position 01 and the channel's offset in the module, so channel 65 ends in
    // "_0101". For channel 66 the taken name gets a further "_01", and the base shrinks to 42
    // characters: 42 and 8 are again 50.
    const std::vector<std::string> expected = {cut + "_0101", name.substr(0, 42) + "_0102_01",
                                               cut + "_0103", cut + "_0104",
                                               cut + "_0105", cut + "_0106",
                                               cut + "_0107"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 7u);
    for (const std::string& copy : names)
        EXPECT_LE(copy.size(), 50u) << copy;
    EXPECT_EQ(app.m_Messages.Count(), 0u);

    strategy->OnFileSaveStrategy();
    strategy->OnCloseDocument();
    ASSERT_NE(Open(Path("Plant.idb")), nullptr);
    EXPECT_EQ(app.m_Messages.Count(), 0u) << app.m_Messages.Last().text;
    // Compared with the same list as before the save, so a name cut short or altered by the file
    // would show.
    EXPECT_EQ(copyNames(), expected);
}

} // namespace
