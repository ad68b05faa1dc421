// A clipboard package pasted into another strategy: any clipboard block that reads as a package
// is mapped onto a target strategy holding namesakes of the seed's items, and its instructions
// are re-pointed through the mapping table. Nothing crashes; every item of the target has a
// name an item may have; every record of the table names -1 or an item of its kind in the
// target; and the stored reference counts are those a rebuild computes, none below zero.

#include "FuzzSupport.h"

#include "database/NxDataDude.h"
#include "instructions/NxClipboardPackage.h"
#include "io/NxAnalogIoUnit.h"
#include "io/NxAnalogPoint.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerVariable.h"
#include "strategy/NxPasteMapping.h"
#include "strategy/NxReferenceCounting.h"

#include <string>
#include <vector>

namespace {

NxLumenApp& Application() {
    static NxLumenApp* app = [] {
        NxLumenApp& made = fuzz::App();
        fuzz::Require(made.LoadDefinitionFiles(NxFileName(ZEL_DEF_DIR "/")) == 1, "the definitions load");
        return &made;
    }();
    return *app;
}

template <class Item> void Add(NxDataDude& db, Item item, const char* name, int id) {
    item.SetName(name);
    item.SetId(id);
    db.AddItem(item, nullptr, 0, NxScopeStrategy, -1, 0);
}

// A fresh target strategy: an analog brain "Brain" with AI0, "Count" and "Level" as the seed has
// them (Count with another value), a pointer "ToLevel" to a string, and the counts of a rebuild.
NxDataDude& TargetStrategy() {
    NxDataDude& db = Application().GetDataDude();
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    NxAnalogIoUnit brain;
    brain.SetTypeMask(NxTypeMask(0, 0, 0x8, 0, 0));
    brain.SetDefinitionId(0x8);
    brain.SetNumPts(4);
    brain.SetNumModules(4);
    brain.AllocateChannels(4, 1);
    brain.SetErAllowed(1);
    brain.SetNumERs(16);
    brain.AllocateErGroups(16);
    brain.SetChannelSlot(0, NxTypeMask(0, 0x1, 0, 0, 0), 110);
    Add(db, brain, "Brain", 100);
    NxAnalogPoint input;
    input.SetTypeMask(NxTypeMask(0, 0x1, 0, 0, 0));
    input.SetOwningUnitId(100);
    input.SetChannel(0);
    Add(db, input, "AI0", 110);
    Add(db, NxIntegerVariable(5), "Count", 50);
    Add(db, NxFloatVariable(2.5f), "Level", 51);
    Add(db, NxPointerVariable(-1, 0, -1, NxTypeMask(0, 0, 0, 0x80000040u, 0)), "ToLevel", 60);
    RegenerateReferenceCounts(NxScopeStrategy, -1, /*finish=*/0);
    return db;
}

// "list name count" of every stored item.
std::vector<std::string> Counts(NxDataDude& db) {
    std::vector<std::string> counts;
    NxItemListsManager& lists = *db.GetScopeItemLists(NxScopeStrategy, -1);
    for (int l = 0; l < lists.GetCount(); ++l)
        for (size_t i = 0; i < lists.GetAt(l)->GetCount(); ++i) {
            const NxLumenItem& item = *lists.GetAt(l)->GetAt(i);
            fuzz::Require(IsValidItemName(item.GetName()), "every item of the target has a valid name");
            fuzz::Require(item.GetReferenceCount() >= 0, "no count is below zero");
            counts.push_back(std::to_string(l) + " " + item.GetName() + " " +
                             std::to_string(item.GetReferenceCount()));
        }
    return counts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NxDataDude& db = TargetStrategy();
    std::unique_ptr<NxCopyPasteInformation> package = NxClipboardPackage::ReadPackage(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
        NxClipboardPackage::Content::Instructions);
    if (!package)
        return 0;

    NxPasteTable table;
    std::vector<NxPasteReportEntry> report;
    MapPastedItems(table, *package->m_pItemLists, NxScopeChart, 0, report);
    for (size_t i = 0; i < package->m_pInstructions->GetCount(); ++i)
        package->m_pInstructions->GetAt(i)->RemapOperandIds(NxScopeChart, table);
    for (const NxPasteReportEntry& entry : report)
        FormatPasteReportLine(entry);

    for (size_t r = 0; r < table.GetCount(); ++r) {
        const NxLumenImportItem& record = *table.GetAt(r);
        if (record.m_TargetId == -1)
            continue;
        std::unique_ptr<NxLumenItem> target;
        db.FindItemById(target, record.m_TargetId, record.m_TypeMask, NxScopeStrategy, -1);
        fuzz::Require(target != nullptr, "a record names an item of its kind in the target");
    }
    const std::vector<std::string> stored = Counts(db);
    RegenerateReferenceCounts(NxScopeStrategy, -1, /*finish=*/0);
    fuzz::Require(Counts(db) == stored, "the stored counts are those of a rebuild");
    return 0;
}
