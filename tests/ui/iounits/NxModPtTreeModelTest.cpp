// The module and point tree without a window: the rows, texts, pictures, grey state, records
// and columns of fixture units, dumped as text; the refresh of single rows.

#include "io/IoTestSupport.h"

#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "items/NxSerialChannel.h"
#include "ui/iounits/NxModPtTreeModel.h"

#include <QApplication>

namespace {

using namespace io_test;

// One line per row: indent, text, picture, "grey" or "-", record id, columns 1-7.
std::string Dump(const NxModPtTreeModel& model) {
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

class ModPtTreeModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name};
        if (!QApplication::instance())
            new QApplication(argc, argv);
        m_app = std::make_unique<IoTestApp>();
    }
    void TearDown() override { m_app.reset(); }

    void StoreUnit(NxIoUnit& unit) { m_app->Store(unit); }
    void StorePoint(NxLumenItem& point) { m_app->Store(point); }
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
        m_app->AddDigitalModule(true, 605, 4);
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

    std::unique_ptr<IoTestApp> m_app;
};

TEST_F(ModPtTreeModelTest, OlderUnitWithAPartnerAndAnEvenChannelModule) {
    auto unit = OlderUnit();
    NxModPtTreeModel model;
    model.SetUnit(unit.get());
    model.BuildTree();
    EXPECT_EQ(Dump(model), "[00] Unknown Digital Output AC #3 - id=700|Digital Output||||||\n"
                           "  0  Not Used #19 grey id=-1|||||||\n"
                           "  1  Not Used #19 grey id=-1|||||||\n"
                           "  2  Not Used #19 grey id=-1|||||||\n"
                           "  3  Not Used #19 grey id=-1|||||||\n"
                           "[01] Not Used #6 grey id=-1|||||||\n"
                           "[02] DM: digital module #0 - id=605|Digital Input||||||\n"
                           "  0  Door #14 - id=605||None||Enabled||0|a door\n"
                           "  2  Not Used #18 grey id=-1|||||||\n"
                           "[03] Used by Kora analog module on I/O unit Partner. #6 grey id=-2|||||||\n");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Subtype / Feature");

    // Without empty channels; a position emptied afterwards reads "Not Used" even with a partner.
    NxModPtTreeModel sparse;
    sparse.SetUnit(unit.get());
    sparse.SetShowEmptyChannels(false);
    sparse.BuildTree();
    EXPECT_EQ(sparse.rowCount(sparse.FindModuleNode(0)), 0);
    EXPECT_EQ(sparse.rowCount(sparse.FindModuleNode(2)), 1);
    unit->SetModuleSlot(3, DigitalInput(), 605);
    model.RefreshModuleNode(3);
    unit->SetModuleSlot(3, NxTypeMask(), -1);
    model.RefreshModuleNode(3);
    const QModelIndex three = model.FindModuleNode(3);
    EXPECT_EQ(model.GetText(three), "[03] Not Used");
    EXPECT_EQ(model.GetRecord(three)->m_nId, -1);
    EXPECT_EQ(model.rowCount(three), 0);
}

TEST_F(ModPtTreeModelTest, NewerUnitWithPowerAnalogSerialAndMixedModules) {
    NxDefinitionLists& lists = m_app->Lists();
    lists.m_TLMModules.Add(NewerModule(0x6000002A, "PWR-1", 64));
    lists.m_TLMModules.Add(NewerModule(0x60000010, "AI-2", 2));
    lists.m_TLMModules.Add(NewerModule(0x0800000C, "SER-2", 2));
    lists.m_TLMModules.Add(NewerModule(0xF000002B, "MIX-1", 1));
    lists.m_TLMChannels.Add(std::make_unique<NxTLMChannelDefinition>(77, "Thermocouple", "Degrees C", 0.0f,
                                                                     0.0f, 100.0f, 0.0f, 1));
    lists.m_TLMChannels.Add(std::make_unique<NxTLMChannelDefinition>(88, "RS-485"));
    lists.m_TLMChannels.Add(std::make_unique<NxTLMChannelDefinition>(99, "DC Input"));

    auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x04000000), 256, 4, 1, "Newer");
    unit->SetExtraFlag(1);
    for (auto [position, id] :
         {std::pair{0, 0x6000002Au}, {1, 0x60000010u}, {2, 0x0800000Cu}, {3, 0xF000002Bu}})
        unit->SetModuleSlot(position, NxTLMModuleDefinition::TypeMaskFromModuleId(id), static_cast<int>(id));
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
    AttachDigital(*unit, 40, 192, 99, "Mixed", DigitalInput());
    StoreUnit(*unit);

    NxModPtTreeModel model;
    model.SetUnit(unit.get());
    model.BuildTree();
    EXPECT_EQ(Dump(model), "[00] PWR-1 #25 - id=1610612778|Analog Input||||||\n"
                           "  Main feed #20 - id=-1|||||||\n"
                           "[01] AI-2 #25 - id=1610612752|Analog Input||||||\n"
                           "  0  Temp #16 - id=77||Thermocouple|Degrees F|Enabled|Enabled|0| \n"
                           "  1  Not Used #20 grey id=-1|||||||\n"
                           "[02] SER-2 #25 - id=134217740|Serial Module||||||\n"
                           "  0  Ser1 #27 - id=88||RS-485||||0| \n"
                           "  1  Not Used #26 grey id=-1|||||||\n"
                           "[03] MIX-1 #25 - id=-268435413|Mixed I/O||||||\n"
                           "  0  Mixed #14 - id=99||DC Input / None||Enabled||0|a door\n");
    // The stored point keeps its own units.
    auto stored = m_app->Find(21, AnalogInput());
    EXPECT_EQ(dynamic_cast<NxAnalogPoint&>(*stored).GetUnits(), "Degrees C");

    // Without a description the power module's child asks to be configured.
    feed.SetDescription(" ");
    ASSERT_EQ(m_app->GetDataDude().UpdateItem(feed, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    model.RefreshModuleNode(0);
    EXPECT_EQ(model.GetText(model.index(0, 0, model.FindModuleNode(0))), NxModPtTreeModel::kConfigureText);
}

TEST_F(ModPtTreeModelTest, ChannelRefreshFollowsTheSlot) {
    auto unit = OlderUnit();
    NxModPtTreeModel model;
    model.SetUnit(unit.get());
    model.BuildTree();
    AttachDigital(*unit, 11, 10, 605, "Window", DigitalInput());
    model.RefreshChannelNode(10);
    QModelIndex ten = model.FindChannelNode(10);
    EXPECT_EQ(model.GetText(ten), "2  Window");
    EXPECT_FALSE(model.IsGrey(ten));
    EXPECT_EQ(model.GetRecord(ten)->m_nId, 605);

    unit->SetChannelSlot(10, NxTypeMask(), -1);
    model.SetRecord(ten, {0, -1, 10, NxTypeMask()});
    model.RefreshChannelNode(10);
    EXPECT_EQ(model.GetText(ten), "2  Not Used");
    EXPECT_TRUE(model.IsGrey(ten));
    EXPECT_EQ(model.GetRecord(ten)->m_nId, -1);
}

} // namespace
