#pragma once
// Shared pieces of the paste tests: the I/O test application with the shipped event/reaction and
// type-mask definitions, a source strategy whose items are collected into a copy package, a
// fresh target strategy, and the package's lists and the report as text.

#include "core/NxItemListsManager.h"
#include "database/CollectCopiedItem.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerVariable.h"
#include "items/NxTimerVariable.h"
#include "items/UnitItemsTestSupport.h"
#include "strategy/NxPasteMapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace paste_test {

using namespace unit_items_test;

inline NxTypeMask W3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}
inline NxTypeMask Units() {
    return W2(0xFFFF733F, 7);
}
inline NxTypeMask PidKinds() {
    return W1(0x204);
}
inline NxTypeMask ErKinds() {
    return W1(0x78);
}
inline NxTypeMask GroupKinds() {
    return W1(0x80);
}

// Event and reaction definitions of the shipped files (digital family).
enum : int {
    kPointTurnsOn = 1,       // operand: a digital input (word 0 0xC00003FF)
    kTurnPointOn = 2,        // operand: a digital output
    kEnableEventReaction = 6 // operand: an event/reaction
};

class PasteApp : public UnitItemsApp {
public:
    PasteApp() {
        EXPECT_EQ(
            Lists().m_TypeMasks.ReadFile(NxFileName(NxDefDir() + "/bitmskid.zel.def"), /*hasCheckWord=*/1),
            1);
    }
    // Replaces the strategy's items by none: the target strategy of a paste.
    void NewStrategy() {
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    }
    // The id the next item of the kind will get, as the target allocates it.
    void SetNextId(const NxTypeMask& mask, int nextId) {
        GetDataDude().SetNextItemId(nextId - 1, mask, 0, -1);
    }
};

// A unit with event/reaction room (group words) and its kind's definition id.
template <class Unit>
std::unique_ptr<Unit> MakeErUnit(NxTypeMask kind, int channels, int modules, int id, const char* name,
                                 int numERs = 32) {
    auto unit = MakeUnit<Unit>(kind, channels, modules, id, name);
    unit->SetErAllowed(1);
    unit->SetNumERs(numERs);
    unit->AllocateErGroups(numERs);
    return unit;
}

inline std::unique_ptr<NxIntegerVariable> IntegerVariable(const char* name, int id, int32_t value) {
    auto variable = std::make_unique<NxIntegerVariable>(value);
    variable->SetName(name);
    variable->SetId(id);
    return variable;
}

inline std::unique_ptr<NxPidLoop> MakeLoop(int id, const char* name, int unitId, int input, int setpoint,
                                           uint8_t index = 0) {
    auto loop = std::make_unique<NxPidLoop>();
    loop->SetId(id);
    loop->SetName(name);
    loop->SetTypeMask(W1(NxPidLoop::kNewerKind));
    loop->SetUnitId(unitId);
    loop->SetPIDIndex(index);
    loop->SetInputItem(PidSourceKind::Point, input);
    if (setpoint >= 0)
        loop->SetSetpointItem(PidSourceKind::Point, setpoint);
    else
        loop->SetSetpointHost(1.5f);
    loop->SetOutputToHost();
    return loop;
}

// Puts a copy of the item into the package as it is, without following its references.
inline void Carry(NxItemListsManager& lists, const NxLumenItem& item) {
    lists.FindListForType(item.GetTypeMask())->Add(item.Clone());
}

// The names in the package's list for the kind, in list order.
inline std::vector<std::string> Carried(NxItemListsManager& lists, const NxTypeMask& mask) {
    std::vector<std::string> names;
    NxItemListsManager::ItemList* list = lists.FindListForType(mask);
    for (size_t i = 0; list && i < list->GetCount(); ++i)
        names.push_back(list->GetAt(i)->GetName());
    return names;
}

inline std::vector<std::string> ReportLines(const std::vector<NxPasteReportEntry>& report) {
    std::vector<std::string> lines;
    for (const NxPasteReportEntry& entry : report)
        lines.push_back(FormatPasteReportLine(entry));
    return lines;
}

// A record of the table as "name source->target added owner".
inline std::string RecordText(const NxLumenImportItem& record) {
    return record.m_strName + " " + std::to_string(record.m_SourceId) + "->" +
           std::to_string(record.m_TargetId) + (record.m_nMatchState ? " added" : " matched") + " unit " +
           std::to_string(record.m_KeyId);
}
inline std::vector<std::string> TableText(const NxPasteTable& table) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < table.GetCount(); ++i)
        lines.push_back(RecordText(*table.GetAt(i)));
    return lines;
}

} // namespace paste_test
