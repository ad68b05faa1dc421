// An I/O unit's reference count through "Configure I/O Modules and Points" with the program's own
// editors: after every add, Modify with OK or Cancel, move and delete of points and serial
// channels it is what Regenerate Reference Counts makes of the strategy.

#include "ModPtTestSupport.h"

#include "strategy/NxReferenceCounting.h"
#include "ui/controls/NxBalloon.h"
#include "ui/iounits/NxDlgConfigurePoint2.h"
#include "ui/iounits/QtIoUiHooks.h"
#include "ui/points/NxDlgEditAnalogPoint.h"
#include "ui/points/NxDlgEditDigitalPoint.h"
#include "ui/points/NxDlgEditSerialChannel.h"
#include "ui/points/NxDlgMovePoint.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <tuple>

namespace iounits_test {
namespace {

constexpr uint32_t kRackCode = 0x00080000; // module-based, analog and digital modules

class UnitReferenceCountsTest : public ModPtTest {
protected:
    void SetUp() override {
        ModPtTest::SetUp();
        m_app.GetUiHooks().SetIo(std::make_unique<QtIoUiHooks>());
    }

    // "Rack" and "Spare" (ids 1 and 2) of 4 positions of 4 channels: a digital input module in
    // position 0, an analog input module in position 1.
    void MakeRacks() {
        auto feature = std::make_unique<NxDigitalFeatureDefinition>();
        ASSERT_EQ(feature->ParseRecordLine("0,0,None,State"), 1);
        m_app.Lists().m_InputFeatures.Add(std::move(feature));
        m_app.AddDigitalModule(true, 602, 4);
        auto analog = std::make_unique<NxAnalogModuleDefinition>();
        ASSERT_EQ(analog->ParseRecordLine(
                      "0x0C;1003;3;0;FFFFFFFF;0;AI-I20: current input;mA;0;0;20;20;4;F;0;0;0;0;0;"
                      "Current"),
                  1);
        m_app.Lists().m_AnalogInputs.Add(std::move(analog));
        AddUnitType(kRackCode, 16, 4, 0xF);
        for (auto [id, name] : {std::pair{1, "Rack"}, {2, "Spare"}}) {
            auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(kRackCode), 16, 4, id, name);
            unit->SetModuleSlot(0, DigitalInput(), 602);
            unit->SetModuleSlot(1, AnalogInput(), 1003);
            StoreUnit(*unit);
        }
    }
    // The newer unit of the module tree's tests, its analog module offering Thermocouple and its
    // serial module RS-485, as a definitions file offers them to the points' editors.
    void MakeNewerUnit() {
        NewerUnit();
        for (auto [moduleId, typeId, typeName] :
             {std::tuple{0x60000010u, 77, "Thermocouple"}, std::tuple{0x0800000Cu, 88, "RS-485"}}) {
            NxTLMModuleDefinition* module = m_app.Lists().m_TLMModules.FindByModuleId(moduleId);
            ASSERT_TRUE(module) << typeName;
            auto types = std::make_unique<NxTLMChannelTypeList>();
            types->push_back(std::make_unique<NxTLMChannelDefinition>(typeId, typeName));
            auto& places = const_cast<NxTLMChannelSlots&>(module->GetChannelSlots());
            places.SetChannelTypes(0, 1, std::move(types));
            places.SetDefaultChannelTypeId(0, 1, typeId);
        }
    }

    // Each unit's count as "name=count", in list order.
    std::string Counts() {
        std::string text;
        for (int id : {1, 2})
            if (std::unique_ptr<NxIoUnit> unit = m_app.FindUnit(id))
                text += unit->GetName() + "=" + std::to_string(unit->GetReferenceCount()) + " ";
        return text;
    }
    // What the rebuild makes of the strategy (it becomes the units' count).
    std::string Regenerated() {
        EXPECT_EQ(RegenerateReferenceCounts(/*scopeKind=*/0, /*scopeId=*/-1, /*finish=*/0), 1);
        return Counts();
    }

    // The modal editor the next command opens gets the name (when given) and the button.
    static void AnswerEditor(const char* name, int button) {
        WhenModal([name, button](QWidget* editor) {
            const int nameId = dynamic_cast<NxDlgEditDigitalPoint*>(editor) ? NxDlgEditDigitalPoint::kNameId
                               : dynamic_cast<NxDlgEditAnalogPoint*>(editor)
                                   ? NxDlgEditAnalogPoint::kNameId
                                   : NxDlgEditSerialChannel::kNameId;
            if (name)
                Control<QLineEdit>(*editor, nameId)->setText(name);
            Control<QPushButton>(*editor, button)->click();
            EXPECT_FALSE(editor->isVisible()) << "the editor refused " << GetBalloonMessage();
        });
    }

    struct Step {
        const char* name;
        std::function<void(NxDlgConfigurePoint2&)> run;
    };
    // Runs the steps in the unit's module tree; after each the counts are the rebuild's.
    void RunSteps(int unitId, const std::vector<Step>& steps) {
        Regenerated(); // the fixture's units start from the rebuild's counts
        NxDlgConfigurePoint2 tree(nullptr, unitId, m_app.FindUnit(unitId));
        ASSERT_TRUE(ShowActive(&tree));
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.run(tree);
            const std::string counted = Counts();
            EXPECT_EQ(counted, Regenerated());
        }
    }
    static std::function<void(NxDlgConfigurePoint2&)> Add(int channel, const char* name) {
        return [=](NxDlgConfigurePoint2& tree) {
            ASSERT_TRUE(tree.SelectChannel(channel));
            AnswerEditor(name, NxLumenDialog::kOkId);
            tree.OnAdd();
        };
    }
    static std::function<void(NxDlgConfigurePoint2&)> Modify(int channel, int button) {
        return [=](NxDlgConfigurePoint2& tree) {
            ASSERT_TRUE(tree.SelectChannel(channel));
            AnswerEditor(nullptr, button);
            tree.OnModify();
        };
    }
    static std::function<void(NxDlgConfigurePoint2&)> Delete(int channel) {
        return [=](NxDlgConfigurePoint2& tree) {
            ASSERT_TRUE(tree.SelectChannel(channel));
            tree.OnDelete();
        };
    }
    // Move To: the point goes to the first free channel the dialog offers on the other unit.
    static std::function<void(NxDlgConfigurePoint2&)> MoveToUnit(int channel, const char* unit) {
        return [=](NxDlgConfigurePoint2& tree) {
            ASSERT_TRUE(tree.SelectChannel(channel));
            WhenModal([unit](QWidget* window) {
                auto* units = Control<QListWidget>(*window, NxDlgMovePoint::kUnitListId);
                const QList<QListWidgetItem*> found = units->findItems(unit, Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1) << unit;
                units->setCurrentItem(found.front());
                auto* positions = Control<QListWidget>(*window, NxDlgMovePoint::kPositionListId);
                for (int row = 0; row < positions->count(); ++row)
                    if (!positions->item(row)->data(Qt::UserRole + 1).toBool()) {
                        positions->setCurrentRow(row);
                        break;
                    }
                Control<QPushButton>(*window, IDOK)->click();
            });
            tree.OnMoveTo();
        };
    }
};

TEST_F(UnitReferenceCountsTest, PointsKeepTheCountsTheRebuildMakes) {
    ASSERT_NO_FATAL_FAILURE(MakeRacks());
    RunSteps(1, {
                    {"add Door", Add(0, "Door")},
                    {"Modify Door, OK", Modify(0, NxLumenDialog::kOkId)},
                    {"Modify Door, OK again", Modify(0, NxLumenDialog::kOkId)},
                    {"Modify Door, Cancel", Modify(0, NxLumenDialog::kCancelId)},
                    {"add Flow", Add(4, "Flow")},
                    {"Modify Flow, OK", Modify(4, NxLumenDialog::kOkId)},
                    {"Modify Flow, Cancel", Modify(4, NxLumenDialog::kCancelId)},
                    {"add Bell", Add(1, "Bell")},
                    {"move Bell to Spare", MoveToUnit(1, "Spare")},
                    {"delete Flow", Delete(4)},
                    {"Modify Door, OK after the others", Modify(0, NxLumenDialog::kOkId)},
                    {"delete Door", Delete(0)},
                });
    EXPECT_EQ(Counts(), "Rack=0 Spare=1 ");
}

TEST_F(UnitReferenceCountsTest, SerialChannelsKeepTheCountsTheRebuildMakes) {
    ASSERT_NO_FATAL_FAILURE(MakeNewerUnit());
    RunSteps(1, {
                    {"Modify Ser1, OK", Modify(128, NxLumenDialog::kOkId)},
                    {"Modify Ser1, Cancel", Modify(128, NxLumenDialog::kCancelId)},
                    {"add Ser2", Add(129, "Ser2")},
                    {"Modify Ser2, OK", Modify(129, NxLumenDialog::kOkId)},
                    {"delete Ser1", Delete(128)},
                    {"Modify Temp, OK", Modify(64, NxLumenDialog::kOkId)},
                    {"delete Ser2", Delete(129)},
                });
}

} // namespace
} // namespace iounits_test
