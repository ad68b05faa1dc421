// The tag database import at scale: a file of about 10,000 lines (10 modular racks of 800
// points and 40 PID loops, 30 mixed racks of 64 points; a quarter of the points analog, as in a
// plant, the rest digital) read into an empty strategy, against the baseline of reading the
// same file the plain way: read whole with stdio, every line split into its fields, the numbers
// among them converted, a record per line kept in a hash table by its lower-case name. Each nine
// times, in turn, timed in the processor time of the thread (the machine may be busy with other
// work); prints the medians and the median of the paired ratios, and fails when the import takes
// more than twice the plain reading (one item made where the plain way makes one record) or more
// than 5 seconds. Adding the same units, points and loops through the strategy database directly
// is timed too and printed beside them: what making the items costs.
//
//   TagExchangeBench

#include "BenchFigures.h"
#include "BenchVerdict.h"

#include "application/NxLumenApp.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "io/NxDigitalPoint.h"
#include "items/pid/NxPidLoop.h"
#include "tools/tags/NxTagDatabaseExport.h"
#include "tools/tags/NxTagDatabaseFile.h"
#include "tools/tags/NxTagDatabaseImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kRuns = 9;
constexpr double kGoal = 2.0;
constexpr double kLimitSeconds = 5.0;
constexpr int kModularRacks = 10;
constexpr int kPointsPerModule = 50; // of 64 channels, on each of the 16 modules
constexpr int kLoopsPerRack = 40;
constexpr int kMixedRacks = 30;

void Fail(const char* what) {
    std::fprintf(stderr, "TagExchangeBench: %s failed\n", what);
    std::exit(1);
}

// One kind of point: its type mask, definition code and the word its module slot takes.
struct PointKind {
    NxTypeMask mask;
    int32_t code;
    int32_t moduleWord;
    bool analog;
};

// The kinds of the modular rack and of the mixed rack: analog input, analog output, digital
// input, digital output.
const PointKind kModularKinds[] = {
    {NxTypeMask(0, 0x1, 0, 0, 0), 0x60000001, 0x60000024, true},
    {NxTypeMask(0, 0x2, 0, 0, 0), static_cast<int32_t>(0xA0000003), static_cast<int32_t>(0xA0000003), true},
    {NxTypeMask(0x40000000, 0, 0, 0, 0), 0x5000000E, 0x5000001A, false},
    {NxTypeMask(0x10000000, 0, 0, 0, 0), static_cast<int32_t>(0x90000012), static_cast<int32_t>(0x90000015),
     false},
};
const PointKind kMixedKinds[] = {
    {NxTypeMask(0, 0x1, 0, 0, 0), 1001, 1001, true},
    {NxTypeMask(0, 0x2, 0, 0, 0), 1101, 1101, true},
    {NxTypeMask(0x40000000, 0, 0, 0, 0), 1201, 1201, false},
    {NxTypeMask(0x10000000, 0, 0, 0, 0), 1251, 1251, false},
};
// The kind (index of the kinds above) of the points on each of the 16 modules.
constexpr int kModuleKinds[16] = {0, 0, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3};

class BenchApp : public NxLumenApp {
public:
    BenchApp() {
        const NxFileName folder(ZEL_DEF_DIR "/");
        if (ReadUnitTypeColumns(folder) != 1 || LoadDefinitionFiles(folder) != 1)
            Fail("loading the definitions");
    }
    // An empty strategy.
    void ClearStrategy() {
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    }
};

// The baseline: units, points and loops made and added one by one after the test that their
// names are free, each point attached to its unit, each unit written back once.
class DirectBuilder {
public:
    explicit DirectBuilder(BenchApp& app) : m_app(app), m_database(app.GetDataDude()) {}

    void Build() {
        for (int rack = 0; rack < kModularRacks; ++rack)
            AddRack("ZB-T16", "T16_" + std::to_string(rack), rack, kModularKinds, kPointsPerModule,
                    kLoopsPerRack);
        for (int rack = 0; rack < kMixedRacks; ++rack)
            AddRack("ZB-HX64S", "HX_" + std::to_string(rack), rack, kMixedKinds, 4, 0);
    }

private:
    void AddRack(const char* typeName, const std::string& name, int number, const PointKind (&kinds)[4],
                 int pointsPerModule, int loops) {
        const NxIoUnitAddressDefinition* definition =
            m_app.GetDefinitionLists().m_IoUnits.FindByNameExact(typeName);
        if (!definition)
            Fail(typeName);
        const uint64_t code = definition->GetCode();
        const bool serial = NxTagFile::IsSerialUnit(code);
        NxDigitalAnalogIoUnit unit(1, serial ? 1 : 8, static_cast<uint16_t>(number), 0, 0.5f, 1, 0);
        unit.SetName(name);
        unit.SetDefinitionId(code);
        unit.SetTypeMask(NxTagFile::UnitMaskOfCode(code));
        if (!serial)
            unit.SetHostname(name + ".plant");
        unit.SetNumModules(definition->GetModuleCount());
        unit.SetNumPts(definition->GetChannelCount());
        unit.AllocateChannels(unit.GetNumPts(), /*withModules=*/1);
        RequireFreeName(name);
        unit.SetId(Allocate(NxIoUnitKinds::AllUnits()));
        m_database.AddItem(unit, nullptr, 0, NxScopeStrategy, -1, 0);

        const int perModule = unit.GetChannelsPerModule();
        std::vector<std::string> inputs;
        std::vector<std::string> outputs;
        for (int module = 0; module < unit.GetNumModules(); ++module) {
            const PointKind& kind = kinds[kModuleKinds[module % 16]];
            for (int place = 0; place < pointsPerModule; ++place) {
                const std::string pointName =
                    name + "_" + std::to_string(module) + "_" + std::to_string(place);
                AddPoint(unit, kind, pointName, module * perModule + place);
                if (kind.analog)
                    (kind.mask.GetWord(1) == 1 ? inputs : outputs).push_back(pointName);
            }
        }
        for (int n = 0; n < loops; ++n)
            AddLoop(unit, name + "_LOOP_" + std::to_string(n), n, inputs[n % inputs.size()],
                    outputs[n % outputs.size()]);
        m_database.UpdateItem(unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    }

    void AddPoint(NxIoUnit& unit, const PointKind& kind, const std::string& name, int channel) {
        std::unique_ptr<NxIoPoint> point;
        if (kind.analog)
            point = std::make_unique<NxAnalogPoint>(1);
        else
            point = std::make_unique<NxDigitalPoint>(1);
        RequireFreeName(name);
        point->SetName(name);
        point->SetTypeMask(kind.mask);
        point->SetDefinitionId(kind.code);
        point->SetOwningUnitId(unit.GetId());
        point->SetChannel(channel);
        point->SetEnabled(1);
        point->SetId(Allocate(kind.analog ? NxTagFile::AnalogPoints() : NxTagFile::DigitalPoints()));
        m_database.AddItem(*point, nullptr, 0, NxScopeStrategy, -1, 0);
        unit.AttachPoint(kind.mask, point->GetId(), channel, kind.moduleWord);
    }

    void AddLoop(NxIoUnit& unit, const std::string& name, int index, const std::string& input,
                 const std::string& output) {
        RequireFreeName(name);
        NxPidLoop loop(1);
        loop.SetName(name);
        loop.SetTypeMask(NxTagFile::NewerPidLoops());
        loop.SetUnitId(unit.GetId());
        loop.SetPIDIndex(static_cast<uint8_t>(index));
        loop.SetInputItem(PidSourceKind::Point, FindId(input, NxTagFile::AnalogPoints()));
        loop.SetSetpointHost(50.0f);
        loop.SetOutputPoint(FindId(output, NxTagFile::AnalogPoints()), NxTypeMask(0, 0x2, 0, 0, 0));
        loop.m_fGain = 1.5f;
        loop.SetId(Allocate(NxTagFile::NewerPidLoops()));
        m_database.AddItem(loop, nullptr, 0, NxScopeStrategy, -1, 0);
        unit.AddReference(-1);
    }

    // Names are unique in a strategy: every adder asks first.
    void RequireFreeName(const std::string& name) {
        if (m_database.FindNameInScope(name, NxScopeStrategy, -1))
            Fail("a name in use");
    }
    int Allocate(const NxTypeMask& kinds) {
        int id = -1;
        m_database.AllocateItemId(id, kinds, NxScopeStrategy, -1);
        return id;
    }
    int FindId(const std::string& name, const NxTypeMask& kinds) {
        std::unique_ptr<NxLumenItem> item;
        m_database.FindItemByName(item, name, kinds, NxScopeStrategy, -1);
        return item ? item->GetId() : -1;
    }

    BenchApp& m_app;
    NxDataDude& m_database;
};

int CountItems(NxDataDude& database) {
    int total = 0;
    for (const NxTypeMask& kinds : {NxIoUnitKinds::AllUnits(), NxTagFile::AnalogPoints(),
                                    NxTagFile::DigitalPoints(), NxPidLoop::AllPidLoops()}) {
        int count = 0;
        database.CountItems(count, kinds, NxScopeStrategy, -1, 0, 1);
        total += count;
    }
    return total;
}

// The plain reading of the file: read whole with stdio, each line split at its commas (a run of
// commas is one separator), every field that reads as a number converted with strtod, and a
// record of the fields per line kept in a hash table by its lower-case name (the second field).
// The number of fields read, or 0 when a line had no name.
size_t ReadPlain(const std::string& path) {
    struct Record {
        std::vector<std::string> texts;
        std::vector<double> numbers;
    };
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        Fail("reading the file the plain way");
    std::string text;
    char chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, got);
    std::fclose(file);
    std::unordered_map<std::string, Record> records;
    size_t fields = 0;
    bool named = true;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        Record record;
        for (size_t at = 0; at < line.size();) {
            const size_t comma = std::min(line.find(',', at), line.size());
            if (comma > at) {
                std::string field(line.substr(at, comma - at));
                char* parsed = nullptr;
                const double number = std::strtod(field.c_str(), &parsed);
                if (parsed != field.c_str() && *parsed == '\0')
                    record.numbers.push_back(number);
                record.texts.push_back(std::move(field));
            }
            at = comma + 1;
        }
        fields += record.texts.size();
        if (record.texts.size() < 2) {
            named = false;
            continue;
        }
        std::string key = record.texts[1];
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        records.emplace(std::move(key), std::move(record));
    }
    return named && !records.empty() ? fields : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    BenchApp app;
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("units.vtg").toStdString();

    std::vector<double> direct;
    PairedRuns imports;
    int expected = 0;
    int lines = 0;
    for (int run = 0; run < kRuns; ++run) {
        app.ClearStrategy();
        double start = ThreadSeconds();
        DirectBuilder(app).Build();
        direct.push_back(ThreadSeconds() - start);
        expected = CountItems(app.GetDataDude());
        if (run == 0) {
            if (ExportTagDatabase(path) != 1)
                Fail("ExportTagDatabase");
            QFile file(QString::fromStdString(path));
            if (!file.open(QIODevice::ReadOnly))
                Fail("reading the file");
            lines = static_cast<int>(file.readAll().count('\n'));
        }
        app.ClearStrategy();
        start = ThreadSeconds();
        if (ImportTagDatabase(path) != 0)
            Fail("ImportTagDatabase");
        const double import = ThreadSeconds() - start;
        if (CountItems(app.GetDataDude()) != expected)
            Fail("the import's item count");
        start = ThreadSeconds();
        if (ReadPlain(path) == 0)
            Fail("the plain reading");
        imports.Add(import, ThreadSeconds() - start);
    }
    std::printf("file %d lines, %d items, medians of %d runs\n", lines, expected, kRuns);
    std::printf("import %8.1f ms, plain reading %8.1f ms, adding the items through the database %8.1f ms\n",
                imports.Ours() * 1e3, imports.Baseline() * 1e3, Median(direct) * 1e3);
    BenchVerdict verdict;
    verdict.AtMost("import / plain reading (median of the paired ratios)", imports.Ratio(), kGoal);
    verdict.AtMost("import, s", imports.Ours(), kLimitSeconds);
    return verdict.ExitCode();
}
