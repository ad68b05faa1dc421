#pragma once
// The module and point tree's tests: fixture units stored in an open strategy (an older digital
// unit with an address partner, a newer unit with power, analog, serial and mixed modules) and
// the tree dumped as text.

#include "io/IoTestSupport.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "items/NxSerialChannel.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/iounits/NxModPtTreeModel.h"

namespace iounits_test {

using namespace io_test;

// One line per row: indent, text, picture, "grey" or "-", record id, columns 1-7.
inline std::string Dump(const NxModPtTreeModel& model) {
    std::string text;
    auto row = [&](const QModelIndex& index, const char* indent) {
        text += indent + model.GetText(index).toStdString() + " #" + std::to_string(model.GetPicture(index)) +
                (model.IsGrey(index) ? " grey" : " -") +
                " id=" + std::to_string(model.GetRecord(index)->m_nId);
        for (int column = 1; column < NxModPtTreeModel::kColumnCount; ++column)
            text += "|" + model.index(index.row(), column, index.parent()).data().toString().toStdString();
        text += "\n";
    };
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex module = model.index(i, 0);
        row(module, "");
        for (int j = 0; j < model.rowCount(module); ++j)
            row(model.index(j, 0, module), "  ");
    }
    return text;
}

class ModPtTest : public BasicDialogTest<io_test::IoTestApp> {
protected:
    // A unit type with the code; the positions of the mask take digital modules of class 1.
    void AddUnitType(uint32_t code, int channels, int modules, uint32_t digitalPositions) {
        auto definition = std::make_unique<NxIoUnitAddressDefinition>(0);
        char head[64], numbers[96];
        std::snprintf(head, sizeof head, "%X;0;Unit;Type;Second", code);
        std::snprintf(numbers, sizeof numbers, "%d;%d;FFFF;FFFF;%X;F00F03FF;0;0;0;1", channels, modules,
                      digitalPositions);
        ASSERT_EQ(definition->ParseRecordLines(head, "0", numbers), 1);
        m_app.Lists().m_IoUnits.Add(std::move(definition));
    }
    void StoreUnit(NxIoUnit& unit) { m_app.Store(unit); }
    void StorePoint(NxLumenItem& point) { m_app.Store(point); }
    void AttachDigital(NxIoUnit& unit, int id, int channel, int definition, const char* name,
                       NxTypeMask kind) {
        NxDigitalPoint point;
        point.SetId(id);
        point.SetName(name);
        point.SetTypeMask(kind);
        point.SetOwningUnitId(unit.GetId());
        point.SetChannel(channel);
        point.SetDefinitionId(definition);
        point.SetDescription("a door");
        point.SetEnabled(1);
        StorePoint(point);
        unit.SetChannelSlot(channel, kind, id);
    }
    std::unique_ptr<NxTLMModuleDefinition> NewerModule(uint32_t id, const char* product, int channels) {
        char file[160];
        std::snprintf(file, sizeof file,
                      "{\n  \"moduleId\": \"0x%08X\",\n  \"productNumber\": \"%s\",\n"
                      "  \"numberOfChannels\": %d\n}\n",
                      id, product, channels);
        NxTextFileReader reader(file);
        auto definition = std::make_unique<NxTLMModuleDefinition>();
        EXPECT_EQ(definition->ReadJsonFile(reader, NxChannelDescriptionList()), 1);
        return definition;
    }

    // An older digital unit at address 4 (word 2 bit 0x2000) with a partner at address 6 that
    // holds a module in position 3, a 605 module in position 2 and an unknown AC output module.
    std::unique_ptr<NxIoUnit> OlderUnit() {
        m_app.AddDigitalModule(true, 605, 4);
        auto partner = MakeUnit<NxDigitalIoUnit>(W2(0x2000), 16, 4, 2, "Partner");
        partner->SetControllerPort(1);
        partner->SetAddress(6);
        partner->SetModuleSlot(3, DigitalInput(), 605);
        StoreUnit(*partner);
        auto unit = MakeUnit<NxDigitalIoUnit>(W2(0x2000), 16, 4, 1, "Rack");
        unit->SetControllerPort(1);
        unit->SetAddress(4);
        unit->SetModuleSlot(0, DigitalOutput(), 700);
        unit->SetModuleSlot(2, DigitalInput(), 605);
        AttachDigital(*unit, 10, 8, 605, "Door", DigitalInput());
        StoreUnit(*unit);
        return unit;
    }

    // A newer unit (word 2 0x04000000, Fahrenheit) of 4 positions of 64 channels: a power module
    // whose second channel holds "Feed" (id 20, described), an analog module with "Temp" (21,
    // Degrees C, public) on channel 64, a serial module with "Ser1" (30) on channel 128 and a
    // mixed module with "Mixed" (40) on channel 192, or with that channel empty.
    std::unique_ptr<NxIoUnit> NewerUnit(bool mixedPoint = true) {
        NxDefinitionLists& lists = m_app.Lists();
        lists.m_TLMModules.Add(NewerModule(0x6000002A, "PWR-1", 64));
        lists.m_TLMModules.Add(NewerModule(0x60000010, "AI-2", 2));
        lists.m_TLMModules.Add(NewerModule(0x0800000C, "SER-2", 2));
        lists.m_TLMModules.Add(NewerModule(0xF000002B, "MIX-1", 1));
        lists.m_TLMChannels.Add(std::make_unique<NxTLMChannelDefinition>(77, "Thermocouple", "Degrees C",
                                                                         0.0f, 0.0f, 100.0f, 0.0f, 1));
        lists.m_TLMChannels.Add(std::make_unique<NxTLMChannelDefinition>(88, "RS-485"));
        lists.m_TLMChannels.Add(std::make_unique<NxTLMChannelDefinition>(99, "DC Input"));

        auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x04000000), 256, 4, 1, "Newer");
        unit->SetExtraFlag(1);
        for (auto [position, id] :
             {std::pair{0, 0x6000002Au}, {1, 0x60000010u}, {2, 0x0800000Cu}, {3, 0xF000002Bu}})
            unit->SetModuleSlot(position, NxTLMModuleDefinition::TypeMaskFromModuleId(id),
                                static_cast<int>(id));
        NxAnalogPoint feed;
        feed.SetId(20);
        feed.SetName("Feed");
        feed.SetTypeMask(AnalogInput());
        feed.SetOwningUnitId(1);
        feed.SetChannel(1);
        feed.SetDescription("Main feed");
        StorePoint(feed);
        unit->SetChannelSlot(1, AnalogInput(), 20);
        NxAnalogPoint temperature;
        temperature.SetId(21);
        temperature.SetName("Temp");
        temperature.SetTypeMask(AnalogInput());
        temperature.SetOwningUnitId(1);
        temperature.SetChannel(64);
        temperature.SetDefinitionId(77);
        temperature.SetUnits("Degrees C");
        temperature.SetPublicAccess();
        temperature.SetEnabled(1);
        StorePoint(temperature);
        unit->SetChannelSlot(64, AnalogInput(), 21);
        NxSerialChannel serial;
        serial.SetId(30);
        serial.SetName("Ser1");
        serial.SetTypeMask(NxSerialChannel::Kind());
        serial.SetOwningUnitId(1);
        serial.SetChannel(128);
        serial.SetDefinitionId(88);
        StorePoint(serial);
        unit->SetChannelSlot(128, NxSerialChannel::Kind(), 30);
        if (mixedPoint)
            AttachDigital(*unit, 40, 192, 99, "Mixed", DigitalInput());
        StoreUnit(*unit);
        return unit;
    }
};

} // namespace iounits_test
