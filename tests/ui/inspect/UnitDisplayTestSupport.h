#pragma once
// The I/O unit windows' fixture: the live-window fixture (fake control engine, Debug mode) with
// units, points, PID loops and event/reactions in the strategy database, the module and unit
// definitions they need, and records built as the engine posts them.

#include "InspectTestSupport.h"

#include "debugger/engine/NxLivePollRecords.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxDigitalModuleDefinition.h"
#include "definitions/NxIoUnitAddressDefinition.h"
#include "definitions/NxTLMModuleDefinition.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "io/NxDigitalPoint.h"
#include "items/events/NxEventReaction.h"
#include "items/pid/NxPidLoop.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileReader.h"
#include "ui/iounits/QtIoUiHooks.h"

#include <cstring>

inline NxTypeMask UnitKind(uint32_t word2, uint32_t word4 = 0) {
    return NxTypeMask(0, 0, word2, 0, word4);
}
inline const NxTypeMask kDigitalInput(0x40000000u, 0, 0, 0, 0);
inline const NxTypeMask kAnalogInput(0, 0x1, 0, 0, 0);

class UnitTest : public InspectTest {
protected:
    void SetUp() override {
        InspectTest::SetUp();
        m_app.GetUiHooks().SetIo(std::make_unique<QtIoUiHooks>());
    }
    void TearDown() override {
        InspectTest::TearDown();
        NxDebugDude::SetEngineFirmwareA72OrLater(false);
    }
    NxDefinitionLists& Lists() { return m_app.GetDefinitionLists(); }

    // A module of the newer family with its id, product number and channel count.
    void AddRackModule(uint32_t id, const char* product, int channels) {
        const std::string file = "{\n  \"moduleId\": \"" + NxFormat("0x%08X", id) +
                                 "\",\n  \"productNumber\": \"" + product +
                                 "\",\n  \"numberOfChannels\": " + std::to_string(channels) + "\n}\n";
        NxTextFileReader reader(file);
        auto module = std::make_unique<NxTLMModuleDefinition>();
        ASSERT_EQ(module->ReadJsonFile(reader, NxChannelDescriptionList()), 1);
        Lists().m_TLMModules.Add(std::move(module));
    }
    // A digital input module of the older families with its id, name and channel count.
    void AddDigitalModule(int id, const std::string& name, int channels) {
        auto definition = std::make_unique<NxDigitalModuleDefinition>();
        const std::string line = "0x10," + std::to_string(id) + "," + std::to_string(id) + ",0,FFFFFFFF," +
                                 name + "," + std::to_string(channels) + ",40000000,1";
        ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
        Lists().m_DigitalInputs.Add(std::move(definition));
    }
    // The unit type of a kind, with its PID loop and event/reaction counts.
    void AddUnitType(uint32_t word2, int pidLoops, int eventReactions) {
        auto definition = std::make_unique<NxIoUnitAddressDefinition>(0);
        const std::string head = NxFormat("%X;0;Unit;Type;Second", word2);
        const std::string numbers = NxFormat("16;4;FFFF;FFFF;F;F00F03FF;0;%d;%d;1", eventReactions, pidLoops);
        ASSERT_EQ(definition->ParseRecordLines(head, "0", numbers), 1);
        Lists().m_IoUnits.Add(std::move(definition));
    }
    // A unit of the kind with its channel and module tables; stored by StoreUnit.
    static std::unique_ptr<NxDigitalAnalogIoUnit> MakeUnit(const NxTypeMask& kind, int channels, int modules,
                                                           const char* name = "Rack1", int id = 1) {
        auto unit = std::make_unique<NxDigitalAnalogIoUnit>();
        unit->SetName(name);
        unit->SetId(id);
        unit->SetTypeMask(kind);
        unit->SetDefinitionId(uint64_t{kind.GetWord(4)} << 32 | kind.GetWord(2));
        unit->SetNumPts(channels);
        unit->SetNumModules(modules);
        unit->AllocateChannels(channels, 1);
        return unit;
    }
    // A point on the channel, in the database and in the unit's slot.
    void AddPoint(NxIoUnit& unit, int channel, const NxTypeMask& kind, int id, const std::string& name) {
        std::unique_ptr<NxIoPoint> point;
        if (kind.GetWord(0))
            point = std::make_unique<NxDigitalPoint>();
        else
            point = std::make_unique<NxAnalogPoint>();
        point->SetName(name);
        point->SetId(id);
        point->SetTypeMask(kind);
        point->SetOwningUnitId(unit.GetId());
        point->SetChannel(channel);
        ASSERT_EQ(Db().AddItem(*point, nullptr, 0, NxScopeStrategy, -1, 0), 1);
        unit.SetChannelSlot(channel, kind, id);
    }
    void StoreUnit(NxIoUnit& unit) { ASSERT_EQ(Db().AddItem(unit, nullptr, 0, NxScopeStrategy, -1, 0), 1); }
    void AddPidLoop(int unitId, int number, int id, const std::string& name) {
        NxPidLoop loop;
        loop.SetTypeMask(NxTypeMask(0, 0x200, 0, 0, 0));
        loop.SetName(name);
        loop.SetId(id);
        loop.SetUnitId(unitId);
        loop.SetPIDIndex(static_cast<uint8_t>(number));
        ASSERT_EQ(Db().AddItem(loop, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }
    void AddEventReaction(int unitId, int number, int id, const std::string& name) {
        NxEventReaction item;
        item.SetName(name);
        item.SetId(id);
        item.SetTypeMask(NxTypeMask(0, 0x8, 0, 0, 0));
        item.SetUnitId(unitId);
        item.SetNumber(static_cast<uint8_t>(number));
        ASSERT_EQ(Db().AddItem(item, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }

    // A sectioned record of a strategy unit with its status, firmware and communication byte.
    static std::unique_ptr<NxUnitPollRecord> Sectioned(int16_t status = 0, uint32_t firmware = 0x0A020000,
                                                       bool commEnabled = true) {
        auto record = NxUnitPollRecord::Sectioned();
        NxSectionedUnitRecord& sectioned = *record->SectionedRecord();
        sectioned.header.isStrategyItem = 1;
        sectioned.status.word = status;
        sectioned.status.value = static_cast<int32_t>(firmware);
        sectioned.status.bytes[0] = commEnabled ? 1 : 0;
        return record;
    }
    // Hands the record to the window as the engine posts it.
    static void Deliver(QObject* window, std::unique_ptr<NxDebugRecord> record) {
        NxPostDebugEvent(window, WM_DEBUG_INSPECT_VALUES, std::move(record), 0);
        QCoreApplication::sendPostedEvents(window, WM_DEBUG_INSPECT_VALUES);
    }
};
