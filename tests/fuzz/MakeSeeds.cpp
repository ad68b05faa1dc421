// Writes the seed inputs of the fuzz targets that read binary forms: archives and records of
// every item kind, a clipboard package and a settings file, each into a folder named after its
// target under the folder given as the argument. The text targets are seeded from def/.

#include "FuzzSupport.h"

#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "core/NxItemListsManager.h"
#include "core/NxLumenGraphicList.h"
#include "core/NxVintraString.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"
#include "instructions/NxCopyPasteInformation.h"
#include "io/NxAnalogIoUnit.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "io/NxDigitalIoUnit.h"
#include "io/NxIoPoint.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Table.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringLiteral.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"
#include "platform/archive/NxArchive.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <functional>
#include <vector>

namespace {

QString g_folder;

void Write(const char* target, const QString& name, const std::vector<uint8_t>& bytes) {
    const QString folder = g_folder + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

template <class T> std::unique_ptr<T> Named(std::unique_ptr<T> item, const char* name, int id) {
    item->SetName(name);
    item->SetId(id);
    item->SetDescription("seed");
    return item;
}

std::vector<std::unique_ptr<NxLumenItem>> EveryItemKind() {
    std::vector<std::unique_ptr<NxLumenItem>> items;
    items.push_back(Named(std::make_unique<NxFloatVariable>(1.5f), "Level", 1));
    auto integer = Named(std::make_unique<NxIntegerVariable>(), "Count", 2);
    integer->SetInitializeValue(255, "0xFF");
    items.push_back(std::move(integer));
    auto wide = Named(std::make_unique<NxInteger64Variable>(), "Total", 3);
    wide->SetInitializeValue(-4294967296LL, nullptr);
    items.push_back(std::move(wide));
    items.push_back(Named(std::make_unique<NxTimerVariable>(), "Delay", 4));
    const char text[] = "hello";
    items.push_back(
        Named(std::make_unique<NxStringVariable>(NxVintraString(text, 5), 20, true, 0, 1), "Msg", 5));
    items.push_back(Named(std::make_unique<NxStreamVariable>(), "Port", 6));
    auto floats = Named(std::make_unique<NxFloatTable>(), "Curve", 7);
    floats->SetNumberOfElements(10);
    items.push_back(std::move(floats));
    auto integers = Named(std::make_unique<NxIntegerTable>(), "Steps", 8);
    integers->SetNumberOfElements(4);
    integers->SetInitializeValue(7, "7");
    items.push_back(std::move(integers));
    auto wides = Named(std::make_unique<NxInteger64Table>(), "Totals", 9);
    wides->SetNumberOfElements(3);
    items.push_back(std::move(wides));
    auto strings = Named(std::make_unique<NxStringTable>(), "Names", 10);
    strings->SetNumberOfElements(4);
    strings->SetMaxStringLength(16);
    strings->SetInitializeValue(NxVintraString(text, 5));
    items.push_back(std::move(strings));
    items.push_back(Named(std::make_unique<NxPointerVariable>(1, 0, -1, NxTypeMask(0, 0, 0, 0x80000010, 0)),
                          "ToLevel", 11));
    auto pointers = Named(std::make_unique<NxPointerTable>(), "Pointers", 12);
    pointers->SetNumberOfElements(5);
    items.push_back(std::move(pointers));
    auto literal = Named(std::make_unique<NxStringLiteral>(), "", 13);
    literal->SetValue(NxVintraString(text, 5));
    items.push_back(std::move(literal));
    auto chart = Named(std::make_unique<NxChart>(), "Main", 14);
    chart->m_nZoom = 75;
    items.push_back(std::move(chart));
    return items;
}

std::vector<uint8_t> Store(const NxObject& object) {
    NxArchive out;
    out.WriteObject(&object);
    return out.TakeBuffer();
}

void ArchiveSeeds() {
    std::vector<std::unique_ptr<NxLumenItem>> items = EveryItemKind();
    for (const auto& item : items) {
        const QString name = QString::fromStdString(item->GetName());
        Write("archive", QStringLiteral("object-%1").arg(name), Store(*item));
        // The largest record: every kind's fields lie at their offsets, the rest stays zero.
        std::vector<uint8_t> record(1267, 0);
        item->ToRecord(record);
        Write("archive", QStringLiteral("record-%1").arg(name), record);
    }
    NxLumenItemList<NxLumenItem> list(NxTypeMask(0, 0, 0, 0x6038, 0),
                                      NxLumenItemList<NxLumenItem>::sortedByName);
    for (size_t i = 0; i < 4; ++i)
        list.Add(items[i]->Clone());
    NxArchive out;
    list.Serialize(out);
    Write("archive", QStringLiteral("item-list"), out.TakeBuffer());
    auto action = std::make_unique<NxAction>();
    action->SetIdOfDefinition(101);
    action->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(NxTypeMask(0, 0, 0, 0x8, 0), 2, 1));
    Write("archive", QStringLiteral("action"), Store(*action));

    // Chart graphics: an action block with an instruction, a condition block, a connection
    // with a bend, and the defaults record.
    NxActionBlock block({16, 32, 112, 80}, NxLumenDefaults::FactoryFont(), 0, 1, 0xFFC080);
    block.SetName("Fill\ntank");
    block.SetId(1);
    block.SetExit(1);
    block.GetInstructionList().AddTail(std::move(action));
    Write("archive", QStringLiteral("action-block"), Store(block));
    NxConditionBlock condition({16, 128, 112, 192}, NxLumenDefaults::FactoryFont(), 0, 2, 0xC0FF80);
    condition.SetName("Full?");
    condition.SetId(2);
    condition.SetOperatorType(1);
    Write("archive", QStringLiteral("condition-block"), Store(condition));
    NxConnection connection;
    connection.SetId(3);
    connection.SetSourceKind(1);
    connection.SetSourceBlockId(1);
    connection.SetDestinationKind(2);
    connection.SetDestinationBlockId(2);
    connection.AddVertex(64, 80);
    connection.AddVertex(64, 104);
    connection.AddVertex(64, 128);
    Write("archive", QStringLiteral("connection"), Store(connection));
    Write("archive", QStringLiteral("defaults"), Store(NxLumenDefaults()));
}

// I/O units of the three kinds (a 64-channel rack with points, group words and host names) and
// a point, as objects and as records of their own sizes.
void IoSeeds() {
    auto rack = Named(std::make_unique<NxDigitalAnalogIoUnit>(), "Rack", 20);
    rack->SetTypeMask(NxTypeMask(0, 0, 0x10, 0, 0));
    rack->SetDefinitionId(0x10);
    rack->SetNumPts(64);
    rack->SetNumModules(16);
    rack->AllocateChannels(64, 1);
    rack->SetErAllowed(1);
    rack->SetNumERs(32);
    rack->AllocateErGroups(32);
    rack->SetErGroupWord(1, 4);
    rack->SetHostname("plc-7");
    rack->SetIpAddress(1, 0x0A000006);
    rack->AttachPoint(NxTypeMask(0x40000000, 0, 0, 0, 0), 21, 6, 601);
    rack->SetModuleSlot(2, NxTypeMask(0, 0x1, 0, 0, 0), 3050);
    auto digital = Named(std::make_unique<NxDigitalIoUnit>(), "Brain", 22);
    digital->SetTypeMask(NxTypeMask(0, 0, 0x1, 0, 0));
    digital->SetNumPts(16);
    digital->SetNumModules(16);
    digital->AllocateChannels(16, 1);
    auto analog = Named(std::make_unique<NxAnalogIoUnit>(), "Analog", 23);
    analog->SetTypeMask(NxTypeMask(0, 0, 0x4000, 0, 0));
    analog->SetExtraFlag(1);
    std::vector<std::unique_ptr<NxLumenItem>> items;
    items.push_back(std::move(rack));
    items.push_back(std::move(digital));
    items.push_back(std::move(analog));
    for (const auto& item : items) {
        const QString name = QString::fromStdString(item->GetName());
        Write("archive", QStringLiteral("object-%1").arg(name), Store(*item));
        std::vector<uint8_t> record(NxIoUnit::kRecordSize, 0);
        item->ToRecord(record);
        Write("archive", QStringLiteral("record-%1").arg(name), record);
    }
    auto point = Named(std::make_unique<NxIoPoint>(), "Point", 21);
    point->SetTypeMask(NxTypeMask(0x40000000, 0, 0, 0, 0));
    point->SetOwningUnitId(20);
    point->SetChannel(6);
    point->SetDefinitionId(3000);
    Write("archive", QStringLiteral("object-Point"), Store(*point));
    std::vector<uint8_t> record(NxIoPoint::kPointPartSize, 0);
    point->ToRecord(record);
    Write("archive", QStringLiteral("record-Point"), record);
}

// An event/reaction with must-on and must-off masks, its group and a PID loop with a host
// setpoint, as objects and as records of their own sizes.
void UnitItemSeeds() {
    auto eventReaction = Named(std::make_unique<NxEventReaction>(), "Alarm", 30);
    eventReaction->SetTypeMask(NxTypeMask(0, 0x08, 0, 0, 0));
    eventReaction->SetUnitId(22);
    eventReaction->SetNumber(17);
    eventReaction->SetEventDefinitionId(4);
    eventReaction->SetEventValue(NxEventReaction::MustOnOffValue(0x0005, 0x0002));
    eventReaction->SetReactionDefinitionId(2);
    eventReaction->SetReactionOperandId(21);
    eventReaction->SetScanOnRun(1);
    auto group = Named(std::make_unique<NxEventReactionGroup>(), "Block1", 31);
    group->SetUnitId(22);
    group->SetPositions(16, 31);
    auto loop = Named(std::make_unique<NxPidLoop>(), "Loop", 32);
    loop->SetTypeMask(NxTypeMask(0, 0x4, 0, 0, 0));
    loop->SetUnitId(23);
    loop->SetInputItem(PidSourceKind::Point, 24);
    loop->SetSetpointHost(1.5f);
    loop->m_fScanRate = 0.5f;
    const std::pair<const NxLumenItem*, size_t> items[] = {
        {eventReaction.get(), NxEventReaction::kRecordSize},
        {group.get(), NxEventReactionGroup::kRecordSize},
        {loop.get(), NxPidLoop::kRecordSize}};
    for (const auto& [item, size] : items) {
        const QString name = QString::fromStdString(item->GetName());
        Write("archive", QStringLiteral("object-%1").arg(name), Store(*item));
        std::vector<uint8_t> record(size, 0);
        item->ToRecord(record);
        Write("archive", QStringLiteral("record-%1").arg(name), record);
    }
}

void ClipboardSeed() {
    NxCopyPasteInformation package;
    package.m_strSourcePath = "C:\\Plant\\Tank.idb";
    package.m_pInstructions = std::make_unique<NxInstructionObjectList<NxInstruction>>();
    auto condition = std::make_unique<NxCondition>();
    condition->SetIdOfDefinition(201);
    condition->GetOperandList().AddTail(
        std::make_unique<NxOperandSpecifier>(NxTypeMask(0, 0, 0, 0x8, 0), 2, 1));
    condition->GetOperandList().AddTail(
        std::make_unique<NxOperandSpecifier>(NxTypeMask(0, 0, 0, 0x1, 0), 20, 0));
    package.m_pInstructions->AddTail(std::move(condition));
    package.m_pNumericLiterals = std::make_unique<NxLumenItemList<NxNumericLiteral>>(NxTypeMask(), 0);
    auto number = std::make_unique<NxNumericLiteral>(0);
    number->SetName("25");
    number->SetId(20);
    number->SetTypeMask(NxTypeMask(0, 0, 0, 0x1, 0));
    package.m_pNumericLiterals->Add(std::move(number));
    package.m_pStringLiterals = std::make_unique<NxLumenItemList<NxLumenItem>>(NxTypeMask(), 0);
    package.m_pItemLists = std::make_unique<NxItemListsManager>(2);
    for (std::unique_ptr<NxLumenItem>& item : EveryItemKind())
        if (NxLumenItemList<NxLumenItem>* list = package.m_pItemLists->FindListForType(item->GetTypeMask()))
            list->Add(std::move(item));
    NxArchive out;
    out.WriteClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
    package.Serialize(out);
    Write("clipboard", QStringLiteral("package"), out.TakeBuffer());
}

void SettingsSeed() {
    const QString path = fuzz::ScratchFolder() + QStringLiteral("/seed-settings.ini");
    QFile::remove(path);
    {
        Settings settings(path);
        const char* startup = "Software\\Velkor\\Zel Control\\Startup Parameters";
        settings.WriteDword(startup, "Load Last Strategy", 1);
        settings.WriteString(startup, "Last Directory", "C:\\Strategies\\50% \"done\"");
        const uint8_t placement[] = {0x2c, 0, 0, 0, 2, 0, 0, 0};
        settings.WriteBinary("Software\\Velkor\\Zel Control\\General", "Window Position", placement,
                             sizeof placement);
        settings.WriteString("", "", "root default");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = file.readAll();
    Write("settings", QStringLiteral("settings.ini"), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void ScanSeed() {
    const std::string text = "-12 0x1F 4294967295 -9223372036854775808 1.5000000e+000 abc,def 0123";
    Write("scan_format", QStringLiteral("numbers"), std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qtApp(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED-FOLDER\n", argv[0]);
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    fuzz::App();
    ArchiveSeeds();
    IoSeeds();
    UnitItemSeeds();
    ClipboardSeed();
    SettingsSeed();
    ScanSeed();
    return 0;
}
