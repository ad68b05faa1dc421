// Archives and tag-database records: any bytes read as an archived object and as the record of
// every item kind (I/O units, the point base, event/reactions, their groups and PID loops included). Reading
// either fails cleanly or gives an item whose code, texts and reports can be produced (a chart graphic: its
// drawing, hit tests, texts and reports), and that stores and reads back to the same bytes.

#include "FuzzSupport.h"

#include "../fakes/NxRecordingPainter.h"
#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "platform/gdi/NxRegion.h"

#include "core/NxLumenItem.h"
#include "core/NxLumenItemList.h"
#include "core/NxPlainTextReport.h"
#include "core/NxRecordBytes.h"
#include "io/NxAnalogIoUnit.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "io/NxDigitalIoUnit.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoPoint.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Table.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxLumenTable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxPublicAccessRepresentation.h"
#include "items/NxSerialChannel.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"
#include "platform/text/NxTextFileWriter.h"

#include <functional>
#include <span>
#include <vector>

namespace {

using fuzz::Require;

// The longest table whose code the target writes. A table's code grows with its length (a
// line per element when it initialises element by element), and a table of up to a million
// elements spent seconds of every run in the writer, not in the reader under test.
constexpr uint32_t kLongestCodedTable = 1000;

// Everything an item produces from its fields: the code of every pass (a long table's at the
// longest coded length), its texts and report rows, a copy.
void Exercise(NxLumenItem& item) {
    std::unique_ptr<NxLumenItem> shortened;
    NxLumenItem* coded = &item;
    if (auto* table = dynamic_cast<NxLumenTable*>(&item);
        table && table->GetNumberOfElements() > kLongestCodedTable) {
        shortened = item.Clone();
        static_cast<NxLumenTable&>(*shortened).SetNumberOfElements(kLongestCodedTable);
        coded = shortened.get();
    }
    for (int pass = 0; pass <= 8; ++pass) {
        std::string code;
        NxTextFileWriter writer(&code);
        coded->WriteControllerCode(writer, pass);
        writer.Close();
    }
    fuzz::App().ClearPublicTags();
    if (auto* variable = dynamic_cast<NxLumenVariable*>(&item)) {
        NxLumenString text;
        variable->FormatExportFields(text);
        variable->GetInitializeValueText(text);
        variable->PrintDetails(text, NxLumenString("extra\n"));
        NxPlainTextReport report;
        variable->FormatDatabaseReportLine(report, 1);
    }
    Require(item.Clone() != nullptr, "an item copies");
}

// Everything a chart graphic does with its fields: drawing at several zooms (selected and as
// the debugger position), hit tests, texts and report entries.
void ExerciseGraphic(NxLumenGraphic& graphic) {
    for (int selected : {0, 1}) {
        graphic.Select(selected, nullptr);
        for (float zoom : {1.0f, 0.5f, 0.1f}) {
            NxRecordingPainter painter;
            graphic.Draw(painter, zoom, -100, 50, 1);
            graphic.DrawOutline(painter, zoom, 0, 0);
        }
        const NxRect extent = graphic.GetExtent();
        graphic.HitTest(extent.TopLeft());
        graphic.HitTest({(extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2});
    }
    graphic.AlignToGrid(nullptr);
    NxLumenDefaults defaults;
    graphic.SaveAsDefaults(defaults);
    graphic.SetPropertiesFromDefaults(defaults, nullptr);
    NxPlainTextReport report;
    if (auto* block = dynamic_cast<NxInstructionBlock*>(&graphic)) {
        block->SetIsCurrentBlock(1);
        NxRecordingPainter painter;
        block->Draw(painter, 1.0f, 0, 0, 1);
        NxLumenString title;
        NxLumenString body;
        block->GetTipText(title, body);
        block->GetNearestConnectionPoint(0, 0);
        block->HasFreeExit();
    }
    if (auto* action = dynamic_cast<NxActionBlock*>(&graphic))
        action->WriteReportEntry(report);
    if (auto* condition = dynamic_cast<NxConditionBlock*>(&graphic))
        condition->WriteReportEntry(report);
    if (auto* connection = dynamic_cast<NxConnection*>(&graphic)) {
        NxRect box;
        connection->GetLabelRect(box);
        NxRegion region;
        connection->GetUpdateRegion(region);
        connection->HitTestVertex(0, 0);
        NxRecordingPainter painter;
        connection->DrawRubberBand(2, 10, 10, 0xFFFFFF, painter, 1.0f, 0, 0);
        connection->MoveVertices(NxConnection::allVertices, 8, -8);
    }
    Require(graphic.Clone() != nullptr, "a graphic copies");
}

std::vector<uint8_t> Store(const NxObject& object) {
    NxArchive out;
    out.WriteObject(&object);
    return out.TakeBuffer();
}

void ReadArchive(const uint8_t* data, size_t size) {
    std::unique_ptr<NxObject> object;
    try {
        NxArchive in(data, size);
        object.reset(in.ReadObject());
    } catch (const NxArchiveException&) {
        return;
    }
    if (!object)
        return;
    if (auto* item = dynamic_cast<NxLumenItem*>(object.get()))
        Exercise(*item);
    // A graphic is exercised on a copy: its drawing operations may change what it stores.
    if (auto* graphic = dynamic_cast<NxLumenGraphic*>(object.get()))
        ExerciseGraphic(*graphic->Clone());
    // What was read stores, reads back and stores to the same bytes.
    const std::vector<uint8_t> stored = Store(*object);
    std::unique_ptr<NxObject> again;
    try {
        NxArchive in(stored);
        again.reset(in.ReadObject());
    } catch (const NxArchiveException& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Require(false, "an object read from an archive reads back from its own archive");
    }
    Require(again && Store(*again) == stored, "an object stores to the same bytes after a round trip");
}

void ReadItemList(const uint8_t* data, size_t size) {
    NxLumenItemList<NxLumenItem> list(NxTypeMask(), NxLumenItemList<NxLumenItem>::sortedByName);
    try {
        NxArchive in(data, size);
        list.Serialize(in);
    } catch (const NxArchiveException&) {
        return;
    }
    for (size_t i = 0; i < list.GetCount(); ++i)
        Exercise(*list.GetAt(i));
    NxArchive out;
    list.Serialize(out);
}

struct RecordKind {
    size_t size;
    std::function<std::unique_ptr<NxLumenItem>(std::span<const uint8_t>)> make;
};

template <class T> RecordKind Kind() {
    return {T::kRecordSize, [](std::span<const uint8_t> record) { return std::make_unique<T>(record); }};
}

void ReadRecords(const uint8_t* data, size_t size) {
    static const RecordKind kinds[] = {
        Kind<NxFloatVariable>(),
        Kind<NxIntegerVariable>(),
        Kind<NxInteger64Variable>(),
        Kind<NxTimerVariable>(),
        Kind<NxStringVariable>(),
        Kind<NxStreamVariable>(),
        Kind<NxFloatTable>(),
        Kind<NxIntegerTable>(),
        Kind<NxInteger64Table>(),
        Kind<NxStringTable>(),
        Kind<NxPointerVariable>(),
        Kind<NxPointerTable>(),
        Kind<NxDigitalIoUnit>(),
        Kind<NxAnalogIoUnit>(),
        Kind<NxDigitalAnalogIoUnit>(),
        Kind<NxEventReaction>(),
        Kind<NxEventReactionGroup>(),
        Kind<NxPidLoop>(),
        Kind<NxSerialChannel>(),
        Kind<NxChart>(),
        Kind<NxAnalogPoint>(),
        Kind<NxDigitalPoint>(),
        {NxIoPoint::kPointPartSize,
         [](std::span<const uint8_t> record) { return std::make_unique<NxIoPoint>(record); }},
    };
    for (const RecordKind& kind : kinds) {
        std::vector<uint8_t> record(data, data + std::min(size, kind.size));
        record.resize(kind.size, 0);
        std::unique_ptr<NxLumenItem> item;
        try {
            item = kind.make(record);
        } catch (const std::out_of_range&) { // NxRecordException: a refused record
            continue;
        }
        Exercise(*item);
        // Written back, the record reads as the same item.
        std::vector<uint8_t> written(kind.size, 0);
        item->ToRecord(written);
        std::vector<uint8_t> again(kind.size, 0);
        kind.make(written)->ToRecord(again);
        Require(again == written, "a record written from a record reads back the same");
    }
    if (size >= NxPublicAccessRepresentation::kRecordSize) {
        NxPublicAccessRepresentation entry(
            std::span<const uint8_t>(data, NxPublicAccessRepresentation::kRecordSize));
        std::vector<uint8_t> written(NxPublicAccessRepresentation::kRecordSize, 0);
        entry.ToRecord(written);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::App();
    ReadArchive(data, size);
    ReadItemList(data, size);
    ReadRecords(data, size);
    return 0;
}
