// Writes the seed inputs of the fuzz targets that read binary forms: archives and records of
// every item kind, a clipboard package, a package to paste, a settings file, tag-database rows,
// chart export files and the replies of control engines and I/O units, each into a folder named
// after its target under the folder given as the argument. The text targets are seeded from
// def/, the file targets from tests/data.

#include "FuzzSupport.h"
#include "fakes/NxPreparedCopyPackage.h"

#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxGraphicText.h"
#include "charts/NxScriptBlock.h"
#include "core/NxItemListsManager.h"
#include "core/NxLumenGraphicList.h"
#include "core/NxVintraString.h"
#include "database/NxItemKindTable.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"
#include "instructions/NxCopyPasteInformation.h"
#include "io/NxAnalogIoUnit.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "io/NxDigitalIoUnit.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoPoint.h"
#include "io/discovery/NxMemMapClient.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Table.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxPublicAccessRepresentationList.h"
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
#include "tools/chartxfer/NxChartExportFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Root of the seed tree. main sets it once from the argument before the first seed step runs, and
// Write puts its target folders below it.
QString g_folder;

// Puts one seed at folder/target/name, making the folder on first use. An existing file of that
// name is replaced, so two seeds of one target need different names or the later one silently
// wins.
void Write(const char* target, const QString& name, const std::vector<uint8_t>& bytes) {
    const QString folder = g_folder + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    // A folder that could not be made also ends here, because the open then fails. The run aborts
    // rather than go on with a seed missing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// Takes the item over and hands it back under its concrete type, so the caller can still call the
// setters of that kind before moving it into a list of base pointers.
template <class T> std::unique_ptr<T> Named(std::unique_ptr<T> item, const char* name, int id) {
    item->SetName(name);
    item->SetId(id);
    item->SetDescription("seed");
    return item;
}

// Ids run from 1 to 14 in the order of the vector, and other code leans on both. SeedAction,
// ClipboardSeed and the representation in ChartExportSeeds name Count by id 2, and ArchiveSeeds
// takes the first four entries for its list. Renumbering or reordering here means changing those
// places too.
std::vector<std::unique_ptr<NxLumenItem>> EveryItemKind() {
    std::vector<std::unique_ptr<NxLumenItem>> items;
    items.push_back(Named(std::make_unique<NxFloatVariable>(1.5f), "Level", 1));
    auto integer = Named(std::make_unique<NxIntegerVariable>(), "Count", 2);
    // The number and its text differ in form on purpose: 255 is stored beside its hexadecimal
    // spelling, so a seed carries an initial text that is not plain decimal.
    integer->SetInitializeValue(255, "0xFF");
    items.push_back(std::move(integer));
    auto wide = Named(std::make_unique<NxInteger64Variable>(), "Total", 3);
    // The value is -2^32, whose low 32 bits are all zero. Code that kept only the low half would
    // read 0, so the seed exercises the upper half of the field.
    wide->SetInitializeValue(-4294967296LL, nullptr);
    items.push_back(std::move(wide));
    items.push_back(Named(std::make_unique<NxTimerVariable>(), "Delay", 4));
    // The array holds six bytes with its terminator. The uses below pass a length of 5, so the
    // terminator does not become part of the string.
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
    // The first argument is the id of Level, 1 in this set. PasteSeed passes 2 for its own ToLevel
    // because its Level has id 2.
    items.push_back(Named(std::make_unique<NxPointerVariable>(1, 0, -1, NxTypeMask(0, 0, 0, 0x80000010, 0)),
                          "ToLevel", 11));
    auto pointers = Named(std::make_unique<NxPointerTable>(), "Pointers", 12);
    pointers->SetNumberOfElements(5);
    items.push_back(std::move(pointers));
    // The literal has an empty name, so its seeds are called just "object-" and "record-". A
    // second unnamed item in this set would overwrite them.
    auto literal = Named(std::make_unique<NxStringLiteral>(), "", 13);
    literal->SetValue(NxVintraString(text, 5));
    items.push_back(std::move(literal));
    auto chart = Named(std::make_unique<NxChart>(), "Main", 14);
    chart->m_nZoom = 75;
    items.push_back(std::move(chart));
    return items;
}

// Writes the object through WriteObject, as a pointer held by another object would be written. The
// caller keeps the object, and the archive's buffer is moved out as the seed.
std::vector<uint8_t> Store(const NxObject& object) {
    NxArchive out;
    out.WriteObject(&object);
    return out.TakeBuffer();
}

// An action naming the integer variable Count.
std::unique_ptr<NxAction> SeedAction() {
    auto action = std::make_unique<NxAction>();
    action->SetIdOfDefinition(101);
    // The mask 0x8 and id 2 are those of Count in EveryItemKind, so where the action travels with
    // that set, as in the chart export seed, its operand refers to an item that is present.
    action->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(NxTypeMask(0, 0, 0, 0x8, 0), 2, 1));
    return action;
}

// A chart's graphics by seed name: an action block with an instruction, a condition block, a
// connection with a bend, a script block, a continue block and a text.
std::vector<std::pair<QString, std::unique_ptr<NxLumenGraphic>>> ChartGraphics() {
    // The graphics refer to one another by the ids set here, 1 to 6: the connection joins blocks 1
    // and 2, and the continue block targets block 1. A changed id must be changed in those
    // references as well.
    std::vector<std::pair<QString, std::unique_ptr<NxLumenGraphic>>> graphics;
    auto block = std::make_unique<NxActionBlock>(NxRect{16, 32, 112, 80}, NxLumenDefaults::FactoryFont(), 0,
                                                 1, 0xFFC080);
    // The line feed inside the name gives the seed a block name of two lines.
    block->SetName("Fill\ntank");
    block->SetId(1);
    block->SetExit(1);
    block->GetInstructionList().AddTail(SeedAction());
    graphics.emplace_back(QStringLiteral("action-block"), std::move(block));
    auto condition = std::make_unique<NxConditionBlock>(NxRect{16, 128, 112, 192},
                                                        NxLumenDefaults::FactoryFont(), 0, 2, 0xC0FF80);
    condition->SetName("Full?");
    condition->SetId(2);
    condition->SetOperatorType(1);
    graphics.emplace_back(QStringLiteral("condition-block"), std::move(condition));
    auto connection = std::make_unique<NxConnection>();
    connection->SetId(3);
    connection->SetSourceKind(1);
    connection->SetSourceBlockId(1);
    connection->SetDestinationKind(2);
    connection->SetDestinationBlockId(2);
    // The vertices run down x = 64, the middle of both blocks (16 to 112), from the action block's
    // lower edge at 80 to the condition block's upper edge at 128, with 104 halfway between.
    connection->AddVertex(64, 80);
    connection->AddVertex(64, 104);
    connection->AddVertex(64, 128);
    graphics.emplace_back(QStringLiteral("connection"), std::move(connection));
    auto script = std::make_unique<NxScriptBlock>(NxRect{160, 32, 256, 80}, NxLumenDefaults::FactoryFont(), 0,
                                                  1, 0xFFFFC0);
    script->SetName("Count");
    script->SetId(4);
    // The code ends its line with CR LF, so the stored text holds both characters.
    script->SetCode("Count = Count + 1;\r\n");
    graphics.emplace_back(QStringLiteral("script-block"), std::move(script));
    auto next = std::make_unique<NxContinueBlock>(NxRect{160, 128, 256, 176}, NxLumenDefaults::FactoryFont(),
                                                  0, 1, 0xC0C0FF);
    next->SetName("Again");
    next->SetId(5);
    // Target 1 is the id of the action block above.
    next->SetTarget(1);
    graphics.emplace_back(QStringLiteral("continue-block"), std::move(next));
    auto text = std::make_unique<NxGraphicText>(NxRect{16, 224, 256, 256});
    text->SetName("Fills the tank");
    text->SetId(6);
    graphics.emplace_back(QStringLiteral("text"), std::move(text));
    return graphics;
}

// Writes each item twice, as an archived object and as a flat record, and then the list, action,
// graphics and defaults. The prefixes "object-" and "record-" keep the item seeds apart from the
// graphics, whose names are used as they are.
void ArchiveSeeds() {
    std::vector<std::unique_ptr<NxLumenItem>> items = EveryItemKind();
    for (const auto& item : items) {
        const QString name = QString::fromStdString(item->GetName());
        Write("archive", QStringLiteral("object-%1").arg(name), Store(*item));
        // The largest record: every kind's fields lie at their offsets, the rest stays zero.
        std::vector<uint8_t> record(1267, 0);
        // ToRecord fills a buffer that the caller has already sized and zeroed, so the size has to
        // be chosen before the call.
        item->ToRecord(record);
        Write("archive", QStringLiteral("record-%1").arg(name), record);
    }
    NxLumenItemList<NxLumenItem> list(NxTypeMask(0, 0, 0, 0x6038, 0),
                                      NxLumenItemList<NxLumenItem>::sortedByName);
    // Copies go into the list, and the originals stay with the vector. The first four arrive as
    // Level, Count, Total, Delay, which is not alphabetical, so a list kept by name has something
    // to sort.
    for (size_t i = 0; i < 4; ++i)
        list.Add(items[i]->Clone());
    NxArchive out;
    list.Serialize(out);
    Write("archive", QStringLiteral("item-list"), out.TakeBuffer());
    Write("archive", QStringLiteral("action"), Store(*SeedAction()));
    for (const auto& [name, graphic] : ChartGraphics())
        Write("archive", name, Store(*graphic));
    Write("archive", QStringLiteral("defaults"), Store(NxLumenDefaults()));
}

// I/O units of the three kinds (a 64-channel rack with points, group words and host names) and
// a point.
std::vector<std::unique_ptr<NxLumenItem>> IoItems() {
    // The rack has 64 channels on 16 modules, four to a module, while the digital unit below has
    // 16 on 16, one to a module. The counts set on a unit and the sizes passed to its Allocate
    // calls agree: 64 channels, and 32 event/reactions for the rack.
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
    // The link between unit and point is stated at both ends. The rack names point 21 at channel
    // 6, and Point below has id 21, owning unit 20 and channel 6. Change one end and the other
    // must follow.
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
    auto point = Named(std::make_unique<NxIoPoint>(), "Point", 21);
    point->SetTypeMask(NxTypeMask(0x40000000, 0, 0, 0, 0));
    point->SetOwningUnitId(20);
    point->SetChannel(6);
    point->SetDefinitionId(3000);
    // The items are moved in one by one because an initializer list can only be copied from, and a
    // unique_ptr cannot be copied.
    std::vector<std::unique_ptr<NxLumenItem>> items;
    items.push_back(std::move(rack));
    items.push_back(std::move(digital));
    items.push_back(std::move(analog));
    items.push_back(std::move(point));
    return items;
}

// The I/O items as objects and as records of their own sizes.
void IoSeeds() {
    for (const auto& item : IoItems()) {
        const QString name = QString::fromStdString(item->GetName());
        Write("archive", QStringLiteral("object-%1").arg(name), Store(*item));
        // Whatever is not an I/O unit is taken for a point. An item of a third sort added to
        // IoItems would get the point's record size, so this choice would have to grow with it.
        const bool isPoint = dynamic_cast<const NxIoUnit*>(item.get()) == nullptr;
        std::vector<uint8_t> record(isPoint ? NxIoPoint::kPointPartSize : NxIoUnit::kRecordSize, 0);
        item->ToRecord(record);
        Write("archive", QStringLiteral("record-%1").arg(name), record);
    }
}

// An event/reaction with must-on and must-off masks, its group and a PID loop with a host
// setpoint.
std::vector<std::unique_ptr<NxLumenItem>> UnitItems() {
    // The ids continue after those of IoItems, and the items lean on that set: unit 22 is Brain,
    // unit 23 is Analog and reaction operand 21 is Point. ChartExportSeeds and TagRowSeeds put
    // both sets in one seed, where these references can be followed.
    auto eventReaction = Named(std::make_unique<NxEventReaction>(), "Alarm", 30);
    eventReaction->SetTypeMask(NxTypeMask(0, 0x08, 0, 0, 0));
    eventReaction->SetUnitId(22);
    // Number 17 lies within the positions 16 to 31 of the group made below, which is on the same
    // unit, so the event/reaction falls inside that group.
    eventReaction->SetNumber(17);
    eventReaction->SetEventDefinitionId(4);
    // The must-on mask 0x0005 has bits 0 and 2, and the must-off mask 0x0002 has bit 1. No bit is
    // in both, so the two demands can hold together.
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
    std::vector<std::unique_ptr<NxLumenItem>> items;
    items.push_back(std::move(eventReaction));
    items.push_back(std::move(group));
    items.push_back(std::move(loop));
    return items;
}

// The unit items as objects and as records of their own sizes.
void UnitItemSeeds() {
    // The sizes are matched to the items by position: event/reaction, group, PID loop, the order
    // in which UnitItems returns them. A new item there needs its size at the same place here,
    // since the loop below runs over the items and indexes this array.
    const size_t sizes[] = {NxEventReaction::kRecordSize, NxEventReactionGroup::kRecordSize,
                            NxPidLoop::kRecordSize};
    const std::vector<std::unique_ptr<NxLumenItem>> items = UnitItems();
    for (size_t i = 0; i < items.size(); ++i) {
        const QString name = QString::fromStdString(items[i]->GetName());
        Write("archive", QStringLiteral("object-%1").arg(name), Store(*items[i]));
        std::vector<uint8_t> record(sizes[i], 0);
        items[i]->ToRecord(record);
        Write("archive", QStringLiteral("record-%1").arg(name), record);
    }
}

// Chart export files as the export writes them: one with a graphic of every kind, the
// subroutine and instruction files its blocks use, an item of every kind and a public-access
// representation; one with I/O units, points, event/reactions, a group and a PID loop.
void ChartExportSeeds() {
    // Completes the content, stores it and writes the seed. The name serves as both chart name and
    // file name. The content is changed in place and the items are taken over, so a caller must
    // fill in everything else before the call.
    const auto write = [](const QString& name, NxChartExportContent& content,
                          std::vector<std::unique_ptr<NxLumenItem>> items) {
        content.m_strChartName = name.toStdString();
        content.m_strDescription = "seed";
        // Each item goes to the list that accepts its type. An item for which the content has no
        // list is left out of the seed and freed with the vector.
        for (std::unique_ptr<NxLumenItem>& item : items)
            if (auto* list = content.m_pItems->FindListForType(item->GetTypeMask()))
                list->Add(std::move(item));
        NxArchive out;
        content.Write(out);
        std::vector<uint8_t> bytes = out.TakeBuffer();
        // A seed the reader refuses would only teach the target the refusal.
        NxChartExportContent read;
        // The stored bytes are read into a second, fresh content before they are written out, so a
        // seed that does not read back stops the run.
        NxArchive in(bytes);
        if (read.Read(in) != NxChartExportContent::ReadResult::read)
            std::abort();
        Write("chart_export", name, bytes);
    };
    NxChartExportContent every;
    for (auto& [name, graphic] : ChartGraphics())
        every.m_pGraphics->Add(std::move(graphic));
    // The pairs hold plain pointers because an initializer list cannot hand out a unique_ptr; the
    // lists stay owned by the content. The three lists must share one element type for this loop
    // to compile.
    for (auto [list, file] : {std::pair{every.m_pSubroutines.get(), "Dose.isb"},
                              std::pair{every.m_pActionFiles.get(), "Pumps.xid"},
                              std::pair{every.m_pConditionFiles.get(), "Levels.xid"}}) {
        auto entry = std::make_unique<NxLumenObject>();
        entry->SetName(file);
        list->Add(std::move(entry));
    }
    // The owner's mask 0x8 and id 2 are those of Count, which the write call below adds to the
    // same file with EveryItemKind, so the representation has its owner beside it.
    auto representation = std::make_unique<NxPublicAccessRepresentation>();
    representation->m_nRepresentationNumber = 1;
    representation->m_OwnerTypeMask = NxTypeMask(0, 0, 0, 0x8, 0);
    representation->m_IdOfOwner = 2;
    representation->m_dwRepresentAsSetting = NxPublicAccessRepresentation::viewBit;
    representation->m_dwBitPosition = 3;
    every.m_pRepresentations->AddTail(std::move(representation));
    every.m_dwDisplayFilter = 0x1;
    write(QStringLiteral("every-kind"), every, EveryItemKind());

    // Units, points and the items that depend on them go into one file. Their ids, 20 to 23 and 30
    // to 32, do not overlap.
    NxChartExportContent io;
    std::vector<std::unique_ptr<NxLumenItem>> items = IoItems();
    for (auto& item : UnitItems())
        items.push_back(std::move(item));
    write(QStringLiteral("io"), io, std::move(items));
}

// The rows of a tag database holding an item of every kind: no switches, then one table block
// of one row per item (its record without the zeros at its end).
void TagRowSeeds() {
    std::vector<std::unique_ptr<NxLumenItem>> items = EveryItemKind();
    for (auto& item : IoItems())
        items.push_back(std::move(item));
    for (auto& item : UnitItems())
        items.push_back(std::move(item));
    // A row names its kind by position in this table, so the seed bytes depend on the table's
    // order. If kinds are inserted or moved, the seeds must be made again.
    const auto& kinds = NxItemKindTable::Kinds();
    std::vector<uint8_t> rows{0};
    for (const auto& item : items) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            // The first kind whose mask shares a bit with the item's mask wins, and the break
            // below ends the search, so an item gives at most one row. An item that matches no
            // kind gives none.
            if (!kinds[k].mask.Intersects(item->GetTypeMask()))
                continue;
            std::vector<uint8_t> record(kinds[k].recordSize, 0);
            item->ToRecord(record);
            // A record ending in 12 00 00 is stored up to the 12. A record of zeros shrinks to
            // nothing and gives a row of length 0, which is why emptiness is tested before the
            // last byte is looked at.
            while (!record.empty() && record.back() == 0)
                record.pop_back();
            // The row header is four bytes: the table index, a zero, and the length with its low
            // byte first. A trimmed length of 300 (0x012C) is written as 2C 01.
            rows.insert(rows.end(), {static_cast<uint8_t>(k), 0, static_cast<uint8_t>(record.size()),
                                     static_cast<uint8_t>(record.size() >> 8)});
            rows.insert(rows.end(), record.begin(), record.end());
            break;
        }
    }
    Write("tag_rows", QStringLiteral("every-kind"), rows);
}

// Builds a package whose parts fit together: a condition naming a variable and a number, the
// literal list holding that number, and the item lists holding the variable.
void ClipboardSeed() {
    NxCopyPasteInformation package;
    package.m_strSourcePath = "C:\\Plant\\Tank.idb";
    package.m_pInstructions = std::make_unique<NxInstructionObjectList<NxInstruction>>();
    auto condition = std::make_unique<NxCondition>();
    condition->SetIdOfDefinition(201);
    condition->GetOperandList().AddTail(
        std::make_unique<NxOperandSpecifier>(NxTypeMask(0, 0, 0, 0x8, 0), 2, 1));
    // The second operand names the numeric literal added below. Its mask 0x1 and id 20 must equal
    // those set on the literal, or the reference leads nowhere.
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
    // The loop takes the items out of the temporary vector, which lives until the loop ends. Items
    // whose type has no list in the manager are dropped.
    for (std::unique_ptr<NxLumenItem>& item : EveryItemKind())
        if (NxLumenItemList<NxLumenItem>* list = package.m_pItemLists->FindListForType(item->GetTypeMask()))
            list->Add(std::move(item));
    NxArchive out;
    // The package is serialized directly rather than through WriteObject, so its class is written
    // first by hand and the contents follow. PasteSeed does the same.
    out.WriteClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
    package.Serialize(out);
    Write("clipboard", QStringLiteral("package"), out.TakeBuffer());
}

// A unit of the kind (word 2) with one channel per module and sixteen event/reactions.
template <class Unit>
std::unique_ptr<Unit> SeedUnit(std::unique_ptr<Unit> unit, const char* name, int id, uint32_t kind,
                               int channels) {
    // The kind serves twice, as word 2 of the type mask and as the definition id. The concrete
    // type is kept so that PasteSeed can go on to fill channel slots.
    unit = Named(std::move(unit), name, id);
    unit->SetTypeMask(NxTypeMask(0, 0, kind, 0, 0));
    unit->SetDefinitionId(kind);
    unit->SetNumPts(channels);
    unit->SetNumModules(channels);
    unit->AllocateChannels(channels, 1);
    unit->SetErAllowed(1);
    unit->SetNumERs(16);
    unit->AllocateErGroups(16);
    return unit;
}

// A package as a copy of blocks from another strategy carries it: two units with points, a PID
// loop, a group and event/reactions (one enabling the other), variables, a pointer and a chart,
// and an instruction naming them.
void PasteSeed() {
    std::unique_ptr<NxCopyPasteInformation> package = PreparedCopyPackage();
    auto action = std::make_unique<NxAction>();
    // Adds an item to the package and names it in the one action, so the action ends up with an
    // operand for whatever was carried, in that order. The prepared package must have a list for
    // the type of each item passed in.
    auto carry = [&](std::unique_ptr<NxLumenItem> item) {
        // The operand is made first because it reads the item's mask and id; after the Add below
        // the pointer has been moved from.
        action->GetOperandList().AddTail(
            std::make_unique<NxOperandSpecifier>(item->GetTypeMask(), item->GetId(), 1));
        package->m_pItemLists->FindListForType(item->GetTypeMask())->Add(std::move(item));
    };
    auto brain = SeedUnit(std::make_unique<NxAnalogIoUnit>(), "Brain", 1, 0x8, 4);
    // The slots name points 10 and 11 on this unit and 12 and 13 on Multi. The table of points
    // below repeats the same masks, ids, units and channels from the points' side, and the two
    // must agree.
    brain->SetChannelSlot(0, NxTypeMask(0, 0x1, 0, 0, 0), 10);
    brain->SetChannelSlot(1, NxTypeMask(0, 0x2, 0, 0, 0), 11);
    auto multi = SeedUnit(std::make_unique<NxDigitalIoUnit>(), "Multi", 2, 0x2, 16);
    multi->SetChannelSlot(0, NxTypeMask(0x40000000, 0, 0, 0, 0), 12);
    multi->SetChannelSlot(1, NxTypeMask(0x10000000, 0, 0, 0, 0), 13);
    carry(std::move(brain));
    carry(std::move(multi));
    for (auto [kind, id, unit, channel, name] : {std::tuple{NxTypeMask(0, 0x1, 0, 0, 0), 10, 1, 0, "AI0"},
                                                 {NxTypeMask(0, 0x2, 0, 0, 0), 11, 1, 1, "AO1"},
                                                 {NxTypeMask(0x40000000, 0, 0, 0, 0), 12, 2, 0, "DI0"},
                                                 {NxTypeMask(0x10000000, 0, 0, 0, 0), 13, 2, 1, "DO1"}}) {
        std::unique_ptr<NxIoPoint> point;
        // The analog masks have their bit in word 1 and the digital ones in word 0, so a non-zero
        // word 1 picks the class. AI0 (0x1) becomes an analog point, and DI0, with word 1 zero, a
        // digital one.
        if (kind.GetWord(1))
            point = std::make_unique<NxAnalogPoint>();
        else
            point = std::make_unique<NxDigitalPoint>();
        point = Named(std::move(point), name, id);
        point->SetTypeMask(kind);
        point->SetOwningUnitId(unit);
        point->SetChannel(channel);
        carry(std::move(point));
    }
    auto loop = Named(std::make_unique<NxPidLoop>(), "Loop", 20);
    loop->SetTypeMask(NxTypeMask(0, 0x4, 0, 0, 0));
    loop->SetUnitId(1);
    // Input and setpoint are the points AI0 (10) and AO1 (11), both on unit 1, the unit the loop
    // itself belongs to.
    loop->SetInputItem(PidSourceKind::Point, 10);
    loop->SetSetpointItem(PidSourceKind::Point, 11);
    carry(std::move(loop));
    auto group = Named(std::make_unique<NxEventReactionGroup>(), "Block", 40);
    group->SetUnitId(2);
    group->SetPositions(0, 15);
    carry(std::move(group));
    // Both event/reactions watch point 12. Alarm acts on point 13, while Enable has operand 31,
    // the id of Alarm, so a paste that gives Alarm a new id has a reference between
    // event/reactions to follow.
    for (auto [id, name, event, reaction, operand] :
         {std::tuple{31, "Alarm", 1, 2, 13}, std::tuple{32, "Enable", 1, 6, 31}}) {
        auto er = Named(std::make_unique<NxEventReaction>(), name, id);
        er->SetTypeMask(NxTypeMask(0, 0x08, 0, 0, 0));
        er->SetUnitId(2);
        // The number is counted from the first id: 31 gives 0 and 32 gives 1, both within the
        // group's positions 0 to 15.
        er->SetNumber(static_cast<uint8_t>(id - 31));
        er->SetEventDefinitionId(event);
        er->SetEventOperandId(12);
        er->SetReactionDefinitionId(reaction);
        er->SetReactionOperandId(operand);
        carry(std::move(er));
    }
    // Ids repeat between kinds here: Count, ToLevel and the unit Brain all have id 1. An item is
    // therefore identified by its mask and id together, which is what the operands made by carry
    // hold.
    carry(Named(std::make_unique<NxIntegerVariable>(), "Count", 1));
    carry(Named(std::make_unique<NxFloatVariable>(2.5f), "Level", 2));
    carry(Named(std::make_unique<NxPointerVariable>(2, 0, -1, NxTypeMask(0, 0, 0, 0x80000010, 0)), "ToLevel",
                1));
    carry(Named(std::make_unique<NxChart>(), "Main", 3));
    package->m_pInstructions->AddTail(std::move(action));
    NxArchive out;
    out.WriteClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
    package->Serialize(out);
    Write("paste", QStringLiteral("package"), out.TakeBuffer());
}

// Lets the Settings class write the file and then copies its bytes, so the seed has the form that
// the class itself produces.
void SettingsSeed() {
    const QString path = fuzz::ScratchFolder() + QStringLiteral("/seed-settings.ini");
    // Removes what an earlier run left, so that old keys do not mix with the ones written below.
    QFile::remove(path);
    {
        // The object lives in its own block so that it is destroyed before the file is read, and
        // whatever it writes on destruction is in the seed.
        Settings settings(path);
        const char* startup = "Software\\Velkor\\Zel Control\\Startup Parameters";
        settings.WriteDword(startup, "Load Last Strategy", 1);
        // The value mixes backslashes, a percent sign, quotes and a space, characters that an INI
        // form may have to escape.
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

// A tape of counted replies (16-bit length, little-endian, then the bytes).
class ReplyTape {
public:
    // The length has 16 bits, so a reply must be shorter than 65536 bytes. A reply of 500 bytes
    // (0x01F4) is preceded by F4 01, and an empty one is just two zero bytes. Returning the tape
    // lets calls be chained.
    ReplyTape& Add(const std::vector<uint8_t>& reply) {
        m_bytes.push_back(static_cast<uint8_t>(reply.size()));
        m_bytes.push_back(static_cast<uint8_t>(reply.size() >> 8));
        m_bytes.insert(m_bytes.end(), reply.begin(), reply.end());
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Builds a block-read response: a header, zero but for the fields set here, then the data. The
// label starts at bit 2 of its byte, so label 1 gives 4 and labels above 63 would lose bits.
std::vector<uint8_t> ReadResponse(uint8_t label, size_t length, bool zeros = false) {
    std::vector<uint8_t> packet(NxMemMapClient::kHeaderSize + length, 0);
    packet[2] = static_cast<uint8_t>(label << 2);
    packet[3] = NxMemMapClient::kBlockReadResponse << 4;
    // The packet has its length high byte first, unlike the tape around it: 1024 (0x0400) is
    // stored as 04 00.
    packet[12] = static_cast<uint8_t>(length >> 8);
    packet[13] = static_cast<uint8_t>(length);
    // The data counts up in threes, 1, 4, 7, 10 and so on, wrapping at 256, so neighbouring bytes
    // differ and a shifted or swapped read shows. With zeros set the loop does not run and the
    // data stays zero.
    for (size_t i = 0; i < length && !zeros; ++i)
        packet[NxMemMapClient::kHeaderSize + i] = static_cast<uint8_t>(i * 3 + 1);
    return packet;
}

// A write is answered by a packet of fixed size with no length and no data; the label and response
// code are placed as in ReadResponse.
std::vector<uint8_t> WriteResponse(uint8_t label) {
    std::vector<uint8_t> packet(NxMemMapClient::kWriteResponseSize, 0);
    packet[2] = static_cast<uint8_t>(label << 2);
    packet[3] = NxMemMapClient::kWriteResponse << 4;
    return packet;
}

// A serial reply: the 5-byte envelope with its CRC, then the packet.
std::vector<uint8_t> SerialReply(const std::vector<uint8_t>& packet) {
    std::vector<uint8_t> reply = {0, 0, 0, static_cast<uint8_t>(packet.size() >> 8),
                                  static_cast<uint8_t>(packet.size())};
    reply.insert(reply.end(), packet.begin(), packet.end());
    // The checksum covers the envelope and the packet while its own two bytes are still zero. It
    // must be taken after the packet is appended and before bytes 1 and 2 are filled, high byte
    // first.
    const uint16_t crc = NxMemMapClient::Crc16(reply);
    reply[1] = static_cast<uint8_t>(crc >> 8);
    reply[2] = static_cast<uint8_t>(crc);
    return reply;
}

// The replies a unit gives to the memory-map target's first operations, in the target's four
// sections: over the serial line (a quadlet, the largest serial block, a write, three
// quadlets), over TCP and UDP (the clear step's check word 0, a quadlet, a 2500-byte block in
// three chunks, a write), none through the tunnel.
void MemMapSeeds() {
    // Labels count up from 1 in the order of the operations and start again at 1 for the network
    // tape. The last serial reply has 12 bytes, three quadlets of 4.
    ReplyTape serial;
    serial.Add(SerialReply(ReadResponse(1, 4)))
        .Add(SerialReply(ReadResponse(2, NxMemMapClient::kMaxSerialRead)))
        .Add(SerialReply(WriteResponse(3)))
        .Add(SerialReply(ReadResponse(4, 12)));
    ReplyTape network;
    // The check word has to be 0, and the usual pattern would give 01 04 07 0A, so this reply asks
    // for zeros. The three chunks further down add up to the block: 1024 + 1024 + 452 = 2500.
    network.Add(ReadResponse(1, 4, /*zeros=*/true))
        .Add(ReadResponse(2, 4))
        .Add(ReadResponse(3, 1024))
        .Add(ReadResponse(4, 1024))
        .Add(ReadResponse(5, 452))
        .Add(WriteResponse(6));
    // The sections are themselves counted entries, so a tape is nested in a tape. The network tape
    // is added twice, for TCP and for UDP, and the fourth section is simply absent.
    ReplyTape sections;
    sections.Add(serial.Bytes()).Add(network.Bytes()).Add(network.Bytes());
    Write("memmap_replies", QStringLiteral("every-transport"), sections.Bytes());
}

// Engine replies: each operation of the engine target once, answered with numbers and texts
// (a status, a 16-bit length and the bytes, little-endian); the persistent-value stream with
// two blocks and its end.
void EngineReplySeeds() {
    // Appends one reply to the tape. The status is stored in two's complement with its low byte
    // first: -1 becomes FF FF and -513 (0xFDFF) becomes FF FD. The length of "12 3" becomes 04 00.
    auto reply = [](std::vector<uint8_t>& tape, int16_t status, const std::string& bytes) {
        tape.insert(tape.end(),
                    {static_cast<uint8_t>(status), static_cast<uint8_t>(status >> 8),
                     static_cast<uint8_t>(bytes.size()), static_cast<uint8_t>(bytes.size() >> 8)});
        tape.insert(tape.end(), bytes.begin(), bytes.end());
    };
    // The first byte of a tape is the operation number, 0 to 23. The operations all get the same
    // four replies: two texts with numbers, a refusal with status -1, and 40 control characters in
    // place of text.
    for (int operation = 0; operation < 24; ++operation) {
        std::vector<uint8_t> tape{static_cast<uint8_t>(operation), 3, 1, 1, 0};
        reply(tape, 0, "12 3");
        reply(tape, 0, "1.5 Main 7");
        reply(tape, -1, "WORD ?");
        reply(tape, 0, std::string(40, '\x07'));
        Write("engine_replies", QStringLiteral("operation-%1").arg(operation), tape);
    }
    std::vector<uint8_t> stream{21};
    reply(stream, 0, "4096");
    // One block of 512 bytes and a shorter one of 100, in different letters so that they can be
    // told apart. The empty reply with status -513 then ends the stream.
    reply(stream, 0, std::string(512, 'v'));
    reply(stream, 0, std::string(100, 'w'));
    reply(stream, -513, "");
    Write("engine_replies", QStringLiteral("persistent-values"), stream);
}

void ScanSeed() {
    // The numbers sit at the edges of their types: 4294967295 is the largest unsigned 32-bit value
    // and -9223372036854775808 the smallest signed 64-bit one. The rest covers a sign, a
    // hexadecimal prefix, an exponent, a comma between words and a leading zero.
    const std::string text = "-12 0x1F 4294967295 -9223372036854775808 1.5000000e+000 abc,def 0123";
    Write("scan_format", QStringLiteral("numbers"), std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace

// Exactly one argument is needed. Otherwise the usage line is printed and 2 returned before
// anything is written.
int main(int argc, char** argv) {
    QCoreApplication qtApp(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED-FOLDER\n", argv[0]);
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    // Called for its effect, as the result is not used. It stands before the seed steps so that
    // the application exists when they build their items.
    fuzz::App();
    // The steps hand nothing to one another directly; each builds its own items and writes its own
    // files below g_folder.
    ArchiveSeeds();
    IoSeeds();
    UnitItemSeeds();
    ClipboardSeed();
    PasteSeed();
    SettingsSeed();
    ScanSeed();
    TagRowSeeds();
    ChartExportSeeds();
    MemMapSeeds();
    EngineReplySeeds();
    return 0;
}
