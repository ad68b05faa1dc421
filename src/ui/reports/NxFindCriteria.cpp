/*
 * Fills and reads the lists of a search window, with the scope kind and id deciding where the
 * items come from. A type list and its masks are built once as parallel vectors; the chosen row
 * picks the mask that fills the Name list, whose own masks go into the NxTypeMaskCombo in row
 * order. Later steps look masks up by row, so a list and its masks must be refilled together. The
 * fills block the combo's signals, so a caller's change handlers don't run while a list is half
 * built. Without an application object the lists stay empty and the lookups return null.
 */
#include "ui/reports/NxFindCriteria.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "core/NxItemTypeArrays.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTypeMaskNames.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "tools/find/NxFindEngine.h"
#include "ui/blocks/NxCommandScope.h"
#include "ui/blocks/NxDlgSelectInstruction.h"
#include "ui/controls/NxSortedItemLists.h"
#include "ui/controls/NxTypeMaskCombo.h"
#include "ui/controls/NxUiHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>

namespace words = NxTypeMaskWords;

namespace NxFindCriteria {

namespace {

constexpr int kAllValidTypesText = 2001;
const NxTypeMask kPointerBit(0, 0, 0, words::kPointer, 0);
const NxTypeMask kCharts(0, words::kChart, 0, 0, 0);

// Any kind but 2 counts as the strategy, and ItemScopeId then gives -1 in place of an id.
int ItemScopeKind(int scopeKind) {
    return scopeKind == 2 ? NxScopeSubroutine : NxScopeStrategy;
}

int ItemScopeId(int scopeKind, int scopeId) {
    return scopeKind == 2 ? scopeId : -1;
}

} // namespace

NxTypeMask AllValidTypesMask() {
    NxTypeMask mask(words::kDigitalPoints, words::kAllKindsWord1, words::kAllUnitsLow, words::kAllKindsWord3,
                    words::kAllUnitsHigh);
    // Only the fourth word loses bits: the literal kinds are cleared there, and the ~0u words let
    // the others through unchanged.
    return mask & NxTypeMask(~0u, ~0u, ~0u, ~(words::kNumericLiterals | words::kStringLiteral), ~0u);
}

void ListTypes(uint32_t featureFlags, std::vector<NxTypeMask>& masks, std::vector<NxLumenString>& names) {
    masks.clear();
    names.clear();
    ListMatchingTypes(AllValidTypesMask(), masks, names, featureFlags);
    // Both insertions go to the front so that masks and names stay parallel and row 0 is the full
    // mask. TypeEntryForItem starts at row 1 and MoveTypeToName tests for row 0 on the strength of
    // this.
    masks.insert(masks.begin(), AllValidTypesMask());
    names.insert(names.begin(), NxStrings::Get(kAllValidTypesText));
}

NxDocument* ScopeDocument(int scopeKind, int scopeId) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return nullptr;
    if (scopeKind == 2)
        return app->FindSubroutineDoc(scopeId);
    return app->GetStrategyDoc();
}

uint32_t ScopeFeatureFlags(int scopeKind, int scopeId) {
    NxDocument* document = ScopeDocument(scopeKind, scopeId);
    if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(document))
        return subroutine->GetFeatureFlags();
    if (auto* strategy = dynamic_cast<CStrategyDoc*>(document))
        return strategy->GetFeatureFlags();
    // No document, or one of another class, gives no feature flags.
    return 0;
}

void FillNames(QComboBox& combo, NxTypeMaskCombo& field, const NxTypeMask& mask, int scopeKind, int scopeId) {
    const QSignalBlocker quiet(&combo);
    combo.clear();
    // Cleared before the application check, so that an early return can't leave masks of the
    // previous names beside an empty list.
    field.TypeMasks().clear();
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    NxComboItemList box(combo);
    NxItemTypeVectors arrays;
    app->GetDataDude().FillComboWithItems(mask, box, /*includePointers=*/0, &arrays, ItemScopeKind(scopeKind),
                                          ItemScopeId(scopeKind, scopeId), /*scopeOnly=*/0, 0xFFFFFFFF,
                                          0xFFFFFFFF);
    box.Flush();
    // Row i of the list must match mask i, because ChosenNameMask uses the list's current index to
    // look up the mask.
    field.TypeMasks() = arrays.GetMasks();
}

void FillCharts(QComboBox& combo, int scopeKind, int scopeId) {
    const QSignalBlocker quiet(&combo);
    combo.clear();
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    if (scopeKind == 2) {
        if (CSubroutineDoc* subroutine = app->FindSubroutineDoc(scopeId)) {
            NxComboItemList box(combo);
            const int index = box.AddString(CleanDocumentTitle(subroutine->GetTitle()));
            // The id itself is stored in the pointer-sized item data, not an address: id 7 goes in
            // as the pointer value 7 and SelectedId casts it back to 7. It must never be
            // dereferenced.
            box.SetItemData(index, reinterpret_cast<void*>(static_cast<intptr_t>(scopeId)));
        }
    } else {
        NxComboItemList box(combo);
        app->GetDataDude().FillComboWithItems(kCharts, box, /*includePointers=*/0, nullptr, NxScopeStrategy,
                                              -1,
                                              /*scopeOnly=*/1, 0xFFFFFFFF, 0xFFFFFFFF);
        box.Flush();
        FitComboDropWidth(&combo);
    }
    combo.setCurrentIndex(combo.count() > 0 ? 0 : -1);
}

void FillCommands(QComboBox& combo, bool actions, int scopeKind, int scopeId) {
    const QSignalBlocker quiet(&combo);
    combo.clear();
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    NxCommandScope scope(ScopeDocument(scopeKind, scopeId));
    NxComboItemList box(combo);
    const auto flags = static_cast<int32_t>(scope.GetFeatureFlags());
    NxDefinitionLists& definitions = app->GetDefinitionLists();
    // Only actions receive the scope's subroutine names; the condition list is filled without
    // them.
    if (actions)
        definitions.m_Actions.FillCommandLists(&box, nullptr, scope.GetSubroutineNames(), flags);
    else
        definitions.m_Conditions.FillCommandLists(&box, nullptr, nullptr, flags);
    box.Flush();
    combo.setCurrentIndex(combo.count() > 0 ? 0 : -1);
}

const NxInstructionDefinition* SelectedCommand(const QComboBox& combo) {
    const int index = combo.currentIndex();
    if (index < 0)
        return nullptr;
    return static_cast<const NxInstructionDefinition*>(NxComboItemList::DataOf(combo, index));
}

// Compares addresses, not contents, so an equal copy of a definition is not found.
int FindCommandEntry(const QComboBox& combo, const NxInstructionDefinition* definition) {
    if (!definition)
        return -1;
    for (int i = 0; i < combo.count(); ++i)
        if (NxComboItemList::DataOf(combo, i) == definition)
            return i;
    return -1;
}

// Works out the row that MoveTypeToName selects. With masks {all, A, B} and an item that meets
// only B, row 1 fails and the result is 2; an item that meets both A and B gets 1, since the first
// match wins.
int TypeEntryForItem(const std::vector<NxTypeMask>& masks, const std::vector<NxLumenString>& names,
                     const NxTypeMask& itemMask) {
    if (masks.size() < 3)
        return 1;
    // Pointers are settled by name before the loop below, which would otherwise return the first
    // row sharing any other bit with the pointer's mask.
    if (itemMask.Intersects(kPointerBit)) {
        const NxLumenString pointerName = GetTypeName(kPointerBit, /*pointerPrefix=*/0);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == pointerName)
                return static_cast<int>(i);
        return -1;
    }
    // Row 0 is skipped because it holds all the valid kinds and would match almost at once,
    // leaving the type where it was.
    for (size_t i = 1; i < masks.size(); ++i)
        if (masks[i].Intersects(itemMask))
            return static_cast<int>(i);
    return -1;
}

NxTypeMask SearchMask(const NxTypeMask& typeMask, const NxTypeMask& nameMask) {
    const NxTypeMask ownKind = kPointerBit | NxTypeMask(words::kDigitalFeatures, 0, 0, 0, 0) |
                               NxTypeMask(words::kPlainDigitalInput, 0, 0, 0, 0) |
                               NxTypeMask(words::kPlainDigitalOutput, 0, 0, 0, 0);
    // One shared bit is enough to switch to the name's mask. With no name chosen, ChosenNameMask
    // supplies an empty mask, and that is then the result.
    return typeMask.Intersects(ownKind) ? nameMask : typeMask;
}

int SelectedId(const QComboBox& combo) {
    const int index = combo.currentIndex();
    if (index < 0)
        return -1;
    return static_cast<int>(reinterpret_cast<intptr_t>(NxComboItemList::DataOf(combo, index)));
}

void SetUpScopeChoice(QAbstractButton& global, QAbstractButton& local, QWidget& charts, QWidget& chartLabel,
                      int scopeKind) {
    // The chart list starts disabled in both cases; the label is disabled only for the strategy.
    charts.setEnabled(false);
    if (scopeKind == 2) {
        global.setEnabled(false);
        local.setChecked(true);
        local.setEnabled(false);
    } else {
        global.setChecked(true);
        chartLabel.setEnabled(false);
    }
}

void ShowAllTypes(QComboBox& types, QComboBox& names, NxTypeMaskCombo& field, int& lastSelection,
                  const std::vector<NxTypeMask>& masks, const std::vector<NxLumenString>& typeNames,
                  int scopeKind, int scopeId) {
    FillTypes(types, typeNames);
    // Recorded by hand because FillTypes blocks the signal. If the last choice stayed at 3,
    // picking row 3 again would look unchanged to RefillNames and the Name list would keep the
    // names of all types. masks must not be empty here; ListTypes puts in at least one entry.
    lastSelection = 0;
    FillNames(names, field, masks[0], scopeKind, scopeId);
}

bool SelectItemName(QComboBox& names, const NxLumenItem* item) {
    const QSignalBlocker quiet(&names);
    // Qt::MatchFixedString ignores case. A false result can still leave the first name selected,
    // so the caller must use the return value to tell a match from the fallback.
    const int found =
        item ? names.findText(NxCodePage::ToQString(item->GetNameRef()), Qt::MatchFixedString) : -1;
    names.setCurrentIndex(found >= 0 ? found : (names.count() > 0 ? 0 : -1));
    return found >= 0;
}

NxFlowchartDocument* OpenHitDocument(int scopeKind, int hitScopeId) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return nullptr;
    // A subroutine's document is only looked up; its window is not brought forward here.
    if (scopeKind != 1)
        return app->FindSubroutineDoc(hitScopeId);
    // An open chart is restored and reused; only when none is found does the strategy open it.
    if (NxFlowchartDocument* chart = app->FindChartDoc(hitScopeId)) {
        chart->ShowFrame(/*restore=*/1);
        return chart;
    }
    CStrategyDoc* strategy = app->GetStrategyDoc();
    return strategy ? strategy->OpenChartById(hitScopeId, /*visible=*/1) : nullptr;
}

std::unique_ptr<NxLumenGraphic> FindHitGraphic(int scopeKind, int ownerId, int blockId) {
    NxDataDude::GraphicCopy graphic;
    if (NxLumenApp* app = NxGetApp())
        app->GetDataDude().FindGraphicById(graphic, blockId,
                                           scopeKind == 2 ? NxScopeSubroutine : NxScopeChart, ownerId);
    return graphic;
}

void FillTypes(QComboBox& combo, const std::vector<NxLumenString>& names) {
    const QSignalBlocker quiet(&combo);
    combo.clear();
    for (size_t i = 0; i < names.size(); ++i)
        combo.addItem(NxCodePage::ToQString(names[i]), static_cast<int>(i));
    combo.setCurrentIndex(0);
}

bool RefillNames(QComboBox& types, QComboBox& names, NxTypeMaskCombo& field, int& lastSelection,
                 const std::vector<NxTypeMask>& masks, int scopeKind, int scopeId) {
    const int selection = types.currentIndex();
    // An unchanged choice returns early, which keeps the current names and the selection among
    // them.
    if (selection == lastSelection || selection < 0)
        return false;
    lastSelection = selection;
    // Read before FillNames, which clears the list and the text with it.
    const QString kept = names.currentText();
    FillNames(names, field, masks[static_cast<size_t>(selection)], scopeKind, scopeId);
    {
        // The blocker inside FillNames ended when it returned, so choosing the name needs its own.
        const QSignalBlocker quiet(&names);
        if (names.count() > 0) {
            const int found = names.findText(kept, Qt::MatchFixedString);
            names.setCurrentIndex(found >= 0 ? found : 0);
        } else {
            names.setCurrentIndex(-1);
            names.setEditText(QString());
        }
    }
    FitComboDropWidth(&names);
    return true;
}

// Goes by the current index, not by the text in the edit field, and checks it against the masks
// rather than the list's count.
NxTypeMask ChosenNameMask(const QComboBox& names, NxTypeMaskCombo& field) {
    const int index = names.currentIndex();
    if (index < 0 || static_cast<size_t>(index) >= field.TypeMasks().size())
        return NxTypeMask();
    return field.TypeMasks()[static_cast<size_t>(index)];
}

// Leaves the Name list and the caller's last seen choice alone. If that was 0 and the type moves
// to 4, the full list stays; going back to row 0 then needs no refill, while a RefillNames call on
// row 4 sees a change and narrows the names.
bool MoveTypeToName(QComboBox& types, const QComboBox& names, NxTypeMaskCombo& field,
                    const std::vector<NxTypeMask>& masks, const std::vector<NxLumenString>& typeNames) {
    const int name = names.currentIndex();
    if (name < 0 || types.currentIndex() != 0 || static_cast<size_t>(name) >= field.TypeMasks().size())
        return false;
    const int entry = TypeEntryForItem(masks, typeNames, field.TypeMasks()[static_cast<size_t>(name)]);
    // TypeEntryForItem answers 1 even for a list with a single entry, so the row is checked
    // against the count before it is used.
    if (entry < 0 || entry >= types.count())
        return false;
    const QSignalBlocker quiet(&types);
    types.setCurrentIndex(entry);
    return true;
}

bool ChooseCommand(QWidget* parent, QComboBox& commands, bool actions, int scopeKind, int scopeId) {
    // The dialog takes a non-const definition for its starting choice, hence the cast.
    auto* current = const_cast<NxInstructionDefinition*>(SelectedCommand(commands));
    NxDlgSelectInstruction select(
        parent, actions ? NxDlgSelectInstruction::modeActions : NxDlgSelectInstruction::modeConditions,
        /*scriptActions=*/0, ScopeDocument(scopeKind, scopeId), current);
    if (select.exec() != QDialog::Accepted)
        return false;
    const NxInstructionDefinition* chosen =
        actions ? static_cast<const NxInstructionDefinition*>(select.m_pActionDefinition)
                : static_cast<const NxInstructionDefinition*>(select.m_pConditionDefinition);
    const int entry = FindCommandEntry(commands, chosen);
    // No blocker here, unlike the fills: a change of row reaches the window's handlers. A null
    // choice also ends up on the first entry, since FindCommandEntry returns -1 for it.
    commands.setCurrentIndex(entry >= 0 ? entry : 0);
    return true;
}

} // namespace NxFindCriteria
