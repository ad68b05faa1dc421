// A strategy's I/O compiled end to end: units of the three classes with points on the shipped
// hardware definitions, passes 2 to 5 written as whole files and compared with golden files;
// and 64 full units written through passes 2 to 5.

#include "IoCodeTestSupport.h"
#include "fakes/NxGoldenFile.h"

#include "NxTestPaths.h"
#include "definitions/NxDigitalFeatureDefinition.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "platform/text/NxTextFileReader.h"

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace io_test;

namespace {

// Makes a point and ties it to its unit from both sides: the point stores the unit's id and
// channel, and the unit is told the point's id, kind and definition. The unit must already have
// its id. The caller owns the point and still has to store it in the strategy.
template <class Point>
std::unique_ptr<Point> MakeIoPoint(const char* name, int id, NxIoUnit& unit, int channel,
                                   const NxTypeMask& kind, int definition) {
    auto point = std::make_unique<Point>();
    point->SetName(name);
    point->SetId(id);
    point->SetTypeMask(kind);
    point->SetOwningUnitId(unit.GetId());
    point->SetChannel(channel);
    point->SetDefinitionId(definition);
    point->SetEnabled(1);
    unit.AttachPoint(kind, id, channel, definition);
    return point;
}

// Passes 2 to 5 of the units (and pass 3 of the points, which the compiler asks for each
// point), each into a file of its own, as the compiler writes them.
std::string WritePass(int pass, const std::vector<NxIoUnit*>& units, const std::vector<NxIoPoint*>& points) {
    // The passes use this one path in turn, so each call reads its file back and removes it before
    // it returns.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "zel-io-pass.txt";
    NxTextFileWriter file;
    EXPECT_TRUE(file.Open(QString::fromStdString(path.string())));
    for (NxIoUnit* unit : units) {
        // An EXPECT and not an ASSERT, since the fatal checks of Google Test work only in
        // functions that return void. A failing item is reported by name and the remaining ones
        // are still written.
        EXPECT_EQ(unit->WriteControllerCode(file, pass), 1) << unit->GetName();
    }
    if (pass == 3) {
        for (NxIoPoint* point : points) {
            EXPECT_EQ(point->WriteControllerCode(file, pass), 1) << point->GetName();
        }
    }
    // The file must be closed before it is read back, or text still held by the writer could be
    // missing.
    EXPECT_TRUE(file.Close());
    // Binary mode keeps the CR LF line ends as they are, so the comparison covers them too.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    return text.str();
}

std::string Golden(const std::string& name) {
    // If the file cannot be opened the result is an empty text, and the comparison with a pass
    // that wrote something then fails.
    std::ifstream in((NxTestDataDir() + "/io/") + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Builds three units with seven points, stores them and compares the text of each pass with its
// own golden file. Any change to a name, id, channel or setting below changes those texts.
TEST(IoCodeEndToEnd, PassesOfAStrategyOnTheShippedDefinitions) {
    IoTestApp app;
    const NxFileName folder((NxDefDir() + "/"));
    ASSERT_EQ(app.ReadUnitTypeColumns(folder), 1);
    ASSERT_EQ(app.LoadDefinitionFiles(folder), 1);
    app.Document().GetControllerPorts().SetMode(0, 1);
    app.Document().GetControllerPorts().SetMode(1, 0);

    // A digital brain on serial port 0, an analog rack and a mixed rack on Ethernet.
    auto brain = MakeUnit<NxDigitalIoUnit>(W2(0x2), 16, 16, 1, "DIG1");
    brain->SetAddress(1);
    brain->SetRetries(5);
    auto analog = MakeUnit<NxAnalogIoUnit>(W2(0x2000000), 16, 16, 2, "AN1");
    analog->SetControllerPort(8);
    analog->SetHostname("10.1.1.2");
    analog->SetWatchdogEnabled(1);
    analog->SetWatchdogTimeout(2.5f);
    auto mixed = MakeUnit(W2(0x10), 64, 16, 3, "MIX1");
    mixed->SetControllerPort(8);
    mixed->SetHostname("mix1");
    mixed->SetBackupHostname("10.1.1.9");
    mixed->SetExtraFlag(1);

    std::vector<std::unique_ptr<NxIoPoint>> points;
    // The point is held by its own type until its special settings are made, and only then moved
    // into the list of base pointers. The variable is empty after the move.
    auto input = MakeIoPoint<NxDigitalPoint>("DI_1", 10, *brain, 0, DigitalInput(), 2);
    input->SetDefaultState(NxDigitalPoint::kStateOn);
    points.push_back(std::move(input));
    points.push_back(MakeIoPoint<NxDigitalPoint>("CNT_1", 11, *brain, 1, W0(0x40000001), 2));
    auto output = MakeIoPoint<NxDigitalPoint>("DO_1", 12, *brain, 2, DigitalOutput(), 52);
    output->SetDefaultState(NxDigitalPoint::kStateOff);
    output->SetWatchdogEnabled(1);
    output->SetWatchdogState(1);
    points.push_back(std::move(output));

    auto current = MakeIoPoint<NxAnalogPoint>("AI_1", 20, *analog, 0, AnalogInput(), 3);
    // The order of these three calls matters for a faithful setup: the first pair of values is
    // given before scaling is switched on and the second pair after it.
    current->SetScaleValues(4, 20);
    current->SetScaled(1);
    current->SetScaleValues(-25, 100);
    current->SetDefaultValue(1, 12.5f);
    points.push_back(std::move(current));
    auto setpoint = MakeIoPoint<NxAnalogPoint>("AO_1", 21, *analog, 1, AnalogOutput(), 101);
    setpoint->SetWatchdogEnabled(1);
    setpoint->SetWatchdogValue(1.0f);
    setpoint->SetDefaultValue(1, 5.0f);
    points.push_back(std::move(setpoint));

    points.push_back(MakeIoPoint<NxDigitalPoint>("MDI_1", 30, *mixed, 0, DigitalInput(), 2));
    auto filtered = MakeIoPoint<NxAnalogPoint>("MAI_1", 31, *mixed, 4, AnalogInput(), 1);
    filtered->SetScaleValues(-10, 10);
    filtered->SetFilter(1, 0.75f);
    filtered->SetClamps(1, -5, 5);
    points.push_back(std::move(filtered));

    for (NxIoUnit* unit : std::initializer_list<NxIoUnit*>{brain.get(), analog.get(), mixed.get()})
        app.Store(*unit);
    // Plain pointers in the order of creation; the vector above remains the owner. This order
    // decides the order of the point texts in pass 3.
    std::vector<NxIoPoint*> pointList;
    for (auto& point : points) {
        app.Store(*point);
        pointList.push_back(point.get());
    }
    const std::vector<NxIoUnit*> units{brain.get(), analog.get(), mixed.get()};

    const bool writeGoldens = NxUpdatingGoldens();
    for (int pass = 2; pass <= 5; ++pass) {
        SCOPED_TRACE(pass);
        const std::string name = "io-pass" + std::to_string(pass) + ".txt";
        const std::string text = WritePass(pass, units, pointList);
        // In an update run the golden file is written and the comparison skipped, so such a run
        // proves nothing about the text.
        if (writeGoldens) {
            std::ofstream((NxTestDataDir() + "/io/") + name, std::ios::binary) << text;
            continue;
        }
        EXPECT_EQ(text, Golden(name));
    }
    // A pass that reports a message fails the test even if its text matches.
    EXPECT_EQ(app.Messages().Count(), 0u);
}

TEST(IoCodeLargeStrategyTest, PassesOfSixtyFourFullUnitsWriteEveryPoint) {
    IoTestApp app;
    auto feature = std::make_unique<NxDigitalFeatureDefinition>();
    ASSERT_EQ(feature->ParseRecordLine("0,0,None,State,Standard,DIN"), 1);
    app.Lists().m_InputFeatures.Add(std::move(feature));
    // The test brings its own definitions instead of the shipped ones. The number 900 is the
    // definition id that each point below names.
    app.AddDigitalModule(true, 900, 32, 2);

    // 64 high-density racks of 512 channels, every channel holding a digital input.
    constexpr int kUnits = 64;
    constexpr int kChannels = 512;
    std::vector<std::unique_ptr<NxIoUnit>> units;
    // Point ids run from 1000 to 33767 (64 * 512 = 32768 points), clear of the unit ids 1 to 64.
    // The unit names count from 0, so HX0 has id 1.
    int id = 1000;
    for (int u = 0; u < kUnits; ++u) {
        auto unit = MakeUnit(W2(0x40000000), kChannels, 16, u + 1, NxFormat("HX%d", u).c_str());
        unit->SetControllerPort(8);
        unit->SetHostname("hx");
        for (int channel = 0; channel < kChannels; ++channel) {
            auto point = MakeIoPoint<NxDigitalPoint>(NxFormat("P%d", id).c_str(), id, *unit, channel,
                                                     DigitalInput(), 900);
            // The local point is destroyed at the end of each turn, so the passes depend on what
            // the strategy keeps of it. The units are held in the vector, because the passes are
            // called on them directly.
            app.Store(*point);
            ++id;
        }
        app.Store(*unit);
        units.push_back(std::move(unit));
    }

    size_t bytes = 0;
    for (int pass = 2; pass <= 5; ++pass) {
        std::string text;
        // Writes into memory, which spares a file for each pass. The writer is closed before the
        // size of the text is taken.
        NxTextFileWriter file(&text);
        for (auto& unit : units)
            ASSERT_EQ(unit->WriteControllerCode(file, pass), 1);
        file.Close();
        bytes += text.size();
    }
    // A lower limit and not a comparison of content: the four passes together must exceed 64 * 512
    // * 50 = 1638400 bytes, on average more than 50 for each point.
    EXPECT_GT(bytes, size_t{kUnits} * kChannels * 50);
}
