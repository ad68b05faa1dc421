// The I/O unit inspection window on a unit of 1,024 analog channels (16 modules of 64), read in
// sections. An unchanged 12033-byte record must cost one comparison: it writes no cell. A changed
// record (every value new) is timed through the window, which unpacks it and rewrites the IVAL and
// XVAL cells of its detailed page, against the baseline of unpacking the same record with
// UnpackIoUnitData and setting the same 2,048 cells of a bare QStandardItemModel, in the same run.
// Each nine times, in turn, in the processor time of the thread; prints the median times per record
// and the median of their paired ratios and fails when the window takes more than twice the
// baseline.
//
//   UnitInspectBench

#include "BenchFigures.h"

#include "application/NxLumenApp.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTLMModuleDefinition.h"
#include "fakes/ScriptedMessageService.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "platform/settings/Settings.h"
#include "platform/text/NxTextFileReader.h"
#include "strategy/CStrategyDoc.h"
#include "ui/inspect/NxBoardListCtrl.h"
#include "ui/inspect/NxDlgUnitDisplay.h"

#include <QApplication>
#include <QStandardItemModel>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Has to equal kPositions times the 64 channels in StoreUnit's module definition: 16 * 64 = 1024.
constexpr int kChannels = 1024;
constexpr int kPositions = 16;
// The same number as the moduleId text in StoreUnit, so that the unit's module slots name the
// definition added there.
constexpr uint32_t kModuleId = 0x60000010u;
constexpr int kRecordsPerRun = 20;
constexpr int kRuns = 9;
constexpr double kGoalRatio = 2.0;
const NxTypeMask kAnalogInput(0, 0x1, 0, 0, 0);

void Fail(const char* what) {
    std::fprintf(stderr, "UnitInspectBench: %s\n", what);
    std::exit(1);
}

// The application around the window: debug mode, settings, a scripted message service, an empty
// strategy and a debug dude. The destructor drops the debug dude first, while the document and the
// application base are still whole.
class BenchApp : public NxLumenApp {
public:
    BenchApp() {
        SetMode(modeDebug);
        SetSettings(std::make_unique<Settings>());
        SetMessageService(std::make_unique<ScriptedMessageService>());
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        m_Strategy.SetDebugDude(std::make_unique<NxDebugDude>());
    }
    ~BenchApp() override { m_Strategy.SetDebugDude(nullptr); }
    CStrategyDoc* GetStrategyDoc() const override { return &m_Strategy; }
    mutable CStrategyDoc m_Strategy;
};

// Puts the module definition, the 1,024 points and the unit into the application and returns the
// unit, which the caller owns. The unit has id 1 and the points have ids 10 to 1033, so no point
// shares the unit's id.
std::unique_ptr<NxDigitalAnalogIoUnit> StoreUnit(BenchApp& app) {
    const std::string file = "{\n  \"moduleId\": \"0x60000010\",\n  \"productNumber\": \"AI-64\",\n"
                             "  \"numberOfChannels\": 64\n}\n";
    NxTextFileReader reader(file);
    auto module = std::make_unique<NxTLMModuleDefinition>();
    if (module->ReadJsonFile(reader, NxChannelDescriptionList()) != 1)
        Fail("reading the module definition");
    app.GetDefinitionLists().m_TLMModules.Add(std::move(module));

    auto unit = std::make_unique<NxDigitalAnalogIoUnit>();
    unit->SetName("Rack");
    unit->SetId(1);
    unit->SetTypeMask(NxTypeMask(0, 0, 0x04000000u, 0, 0));
    unit->SetDefinitionId(0x04000000u);
    unit->SetNumPts(kChannels);
    unit->SetNumModules(kPositions);
    unit->AllocateChannels(kChannels, 1);
    for (int position = 0; position < kPositions; ++position)
        unit->SetModuleSlot(position, kAnalogInput, static_cast<int>(kModuleId));
    for (int channel = 0; channel < kChannels; ++channel) {
        NxAnalogPoint point;
        char name[32];
        std::snprintf(name, sizeof name, "Level%04d", channel);
        point.SetName(name);
        point.SetId(channel + 10);
        point.SetTypeMask(kAnalogInput);
        point.SetOwningUnitId(1);
        point.SetChannel(channel);
        if (!app.GetDataDude().AddItem(point, nullptr, 0, NxScopeStrategy, -1, 0))
            Fail("storing a point");
        // The slot holds the point's id, the same channel + 10 as above: channel 5 refers to point
        // 15. The unit is stored only after this loop, so it goes to the database with its slots
        // filled.
        unit->SetChannelSlot(channel, kAnalogInput, channel + 10);
    }
    if (!app.GetDataDude().AddItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0))
        Fail("storing the unit");
    return unit;
}

// A record as the engine posts it for the window's request: every value is turn + channel/8.
std::unique_ptr<NxUnitPollRecord> Record(const int32_t* flags, int turn) {
    auto record = NxUnitPollRecord::Sectioned();
    NxSectionedUnitRecord& sectioned = *record->SectionedRecord();
    sectioned.header.isStrategyItem = 1;
    sectioned.status.value = 0x0A020000;
    sectioned.status.bytes[0] = 1;
    // Copies as many bytes as the record's own array has, so flags must point to an array at least
    // that long; main passes one of kUnitSectionCount entries.
    std::memcpy(sectioned.flags, flags, sizeof sectioned.flags);
    uint8_t* areas[] = {sectioned.section4Or103, sectioned.section5Or104, sectioned.section105,
                        sectioned.section106,    sectioned.section6Or107, sectioned.section7Or108,
                        sectioned.section109,    sectioned.section110};
    // Eight areas of 256 floats make 2,048 values, two for each channel. With turn 2, area 3 and i
    // 16 the value is 2 + 2 + 3 = 7. The next turn adds 1 to each, so no value stays as it was.
    for (int area = 0; area < 8; ++area)
        for (int i = 0; i < 256; ++i) {
            const float value =
                static_cast<float>(turn) + static_cast<float>(i) / 8.0f + static_cast<float>(area);
            // The values begin behind the status block of each area. The areas are plain bytes, so
            // the float is copied in; writing through a float pointer would need the right
            // alignment.
            std::memcpy(areas[area] + kUnitStatusBlockSize + 4 * i, &value, sizeof value);
        }
    return record;
}

// sendEvent runs the window's handler before it returns, so the time around the call covers that
// work. A posted event would only be queued.
void Deliver(QObject* window, std::unique_ptr<NxDebugRecord> record) {
    NxDebugEvent event(WM_DEBUG_INSPECT_VALUES, std::move(record), 0);
    QCoreApplication::sendEvent(window, &event);
}

// Seconds per record of the window.
double WindowRun(NxDlgUnitDisplay& window, const int32_t* flags, int& turn) {
    // All records are built before the clock starts. The turn is taken by reference and goes on
    // from run to run, so each record differs from the one delivered before it and none can pass
    // as unchanged.
    std::vector<std::unique_ptr<NxUnitPollRecord>> records;
    for (int i = 0; i < kRecordsPerRun; ++i)
        records.push_back(Record(flags, ++turn));
    const double start = ThreadSeconds();
    for (auto& record : records)
        Deliver(&window, std::move(record));
    return (ThreadSeconds() - start) / kRecordsPerRun;
}

// Seconds per record of the baseline: unpack, then set the same cells of a bare model.
double BaselineRun(QStandardItemModel& model, const int32_t* flags, int& turn) {
    std::vector<std::unique_ptr<NxUnitPollRecord>> records;
    for (int i = 0; i < kRecordsPerRun; ++i)
        records.push_back(Record(flags, ++turn));
    auto values = std::make_unique<NxUnitViewRecord>();
    const double start = ThreadSeconds();
    for (auto& record : records) {
        NxDebugDude::UnpackIoUnitData(NxTypeMask(0, 0, 0x04000000u, 0, 0), values.get(), record->Header());
        for (int channel = 0; channel < kChannels; ++channel) {
            const int element = channel % 64 + 32 * (channel / 64);
            float internal = 0, external = 0;
            std::memcpy(&internal, &values->firstChannels[element], sizeof internal);
            std::memcpy(&external, &values->secondChannels[element], sizeof external);
            // item() gives null for a cell that has no item, so main has to fill both columns
            // before the first run.
            model.item(channel, 0)->setText(QString::number(internal, 'g', 7));
            model.item(channel, 1)->setText(QString::number(external, 'g', 7));
        }
    }
    return (ThreadSeconds() - start) / kRecordsPerRun;
}

} // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin while QApplication is constructed, so the variable has to be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    BenchApp app;
    // A setting of the class, not of an object, so main puts it back to false at its end.
    NxDebugDude::SetEngineFirmwareA72OrLater(true);
    std::unique_ptr<NxDigitalAnalogIoUnit> unit = StoreUnit(app);

    auto* window = new NxDlgUnitDisplay(*unit, NxTypeMask());
    window->show();
    if (window->List()->GetItemCount() != kChannels)
        Fail("the detailed page lacks rows");
    int32_t flags[kUnitSectionCount] = {};
    window->GetSectionRequest(flags);

    // An unchanged record: one comparison, no cell written.
    long written = 0;
    QObject::connect(window->List()->GetModel(), &QAbstractItemModel::dataChanged, [&written] { ++written; });
    // This first record may write cells, so the count goes back to 0 after it. The 1,000 that
    // follow carry the same turn and so the same values.
    Deliver(window, Record(flags, 0));
    written = 0;
    double start = ThreadSeconds();
    for (int i = 0; i < 1000; ++i)
        Deliver(window, Record(flags, 0));
    const double unchanged = (ThreadSeconds() - start) / 1000 * 1e6;
    if (written != 0)
        Fail("an unchanged record wrote cells");
    std::printf(
        "UnitInspectBench: unchanged %zu-byte record: %.1f us (building it included), no cell written\n",
        sizeof(NxSectionedUnitRecord), unchanged);

    QStandardItemModel bare(kChannels, 2);
    for (int row = 0; row < kChannels; ++row) {
        bare.setItem(row, 0, new QStandardItem());
        bare.setItem(row, 1, new QStandardItem());
    }
    // Both counters start alike and advance by 20 a run, so the two sides get the same values. The
    // untimed first runs use turns 2 to 21, the first timed ones 22 to 41.
    int windowTurn = 1, bareTurn = 1;
    WindowRun(*window, flags, windowTurn);
    BaselineRun(bare, flags, bareTurn);
    std::vector<double> windowTimes, bareTimes;
    for (int run = 0; run < kRuns; ++run) {
        windowTimes.push_back(WindowRun(*window, flags, windowTurn));
        bareTimes.push_back(BaselineRun(bare, flags, bareTurn));
    }
    const double windowMs = Median(windowTimes) * 1e3;
    const double bareMs = Median(bareTimes) * 1e3;
    const double ratio = PairedRatio(windowTimes, bareTimes);
    std::printf("UnitInspectBench: changed record of a %d-channel unit: window %.2f ms, unpack and bare "
                "QStandardItemModel %.2f ms, ratio %.2f (goal <= %.1f)\n",
                kChannels, windowMs, bareMs, ratio, kGoalRatio);
    window->close();
    // No event loop runs here, so a deletion that closing the window has put off is carried out by
    // hand, while the application and the unit still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    NxDebugDude::SetEngineFirmwareA72OrLater(false);
    return ratio <= kGoalRatio ? 0 : 2;
}
