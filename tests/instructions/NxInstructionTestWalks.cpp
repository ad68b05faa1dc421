// The operand walks of instructions over a small strategy database.

#include "NxInstructionTestSupport.h"
#include "fakes/NxPreparedCopyPackage.h"

#include "core/NxItemListsManager.h"
#include "core/NxLumenImportItem.h"
#include "core/NxLumenImportItemList.h"
#include "core/NxNumericLiteral.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"
#include "instructions/NxCopyPasteInformation.h"

#include <gtest/gtest.h>

namespace {

// Puts items into all three scopes so that the walks can be checked for looking in the right one.
// No item is stored under kMissing, so an operand with that id fails to resolve in any scope.
class InstructionWalks : public InstructionFixture {
protected:
    InstructionWalks() {
        // Strategy: an integer variable and an analog input. Chart 3: an integer literal.
        // Subroutine -5: its own integer variable.
        StoreItem("Level", kLevel, W3(0x8), NxScopeStrategy, -1, 0x4);
        // The two strategy items carry different feature bits, 0x4 and 0x10, so that a combined
        // result shows which items contributed.
        StoreItem("Pressure", kPressure, W1(0x1), NxScopeStrategy, -1, 0x10);
        StoreNumericLiteral("25", kLiteral, W3(0x1), NxScopeChart, kChart);
        StoreItem("Count", kCount, W3(0x8), NxScopeSubroutine, kSubroutine);
    }

    // The id is stored without being looked up here, so tests can also pass ids that have no
    // definition.
    static std::unique_ptr<NxAction> Action(int definitionId) {
        auto action = std::make_unique<NxAction>();
        action->SetIdOfDefinition(definitionId);
        return action;
    }

    static constexpr int kLevel = 7;
    static constexpr int kPressure = 12;
    static constexpr int kLiteral = 2;
    static constexpr int kCount = 30;
    static constexpr int kMissing = 99;
};

// Covers the two ways of counting in one walk: a global item and a literal that belongs to the
// chart. The third operand has no item behind it and must not disturb the other two.
TEST_F(InstructionWalks, ReferencesInAChartArePerDocumentAndMarkTheChartChanged) {
    auto action = Action(kMoveId);
    action->GetOperandList().AddTail(Operand(W3(0x8), kLevel, /*isGlobal=*/1));
    action->GetOperandList().AddTail(Operand(W3(0x1), kLiteral, /*isGlobal=*/0));
    action->GetOperandList().AddTail(Operand(W3(0x8), kMissing, /*isGlobal=*/1));

    action->UpdateReferenceCounts(NxScopeChart, kChart, /*add=*/1);
    // The second add must raise the existing entry for chart 3, not append another. Level
    // therefore ends with a reference count of 2 but a single document reference.
    action->UpdateReferenceCounts(NxScopeChart, kChart, /*add=*/1);
    // Find hands back a copy, so the items are fetched after the updates; copies taken earlier
    // would still show the old counts.
    std::unique_ptr<NxLumenItem> level = Find(kLevel, W3(0x8), NxScopeStrategy, -1);
    std::unique_ptr<NxLumenItem> literal = Find(kLiteral, W3(0x1), NxScopeChart, kChart);
    // A global item keeps the references per document, a chart's own literal in its count.
    EXPECT_EQ(level->GetReferenceCount(), 2);
    EXPECT_EQ(level->GetRefCount(), 0);
    // ASSERT stops the test here because the next line reads entry 0.
    ASSERT_EQ(level->GetDocumentReferences().GetCount(), 1u);
    EXPECT_EQ(level->GetDocumentReferences().GetAt(0)->GetId(), kChart);
    EXPECT_EQ(literal->GetRefCount(), 2);
    EXPECT_TRUE(Document().IsChartChanged(kChart));
    EXPECT_TRUE(Document().IsModified());

    // With add 0 the same walk takes one reference away from each item, so both counts go from 2
    // to 1. GetReferenceCount covers both ways of counting: per document for Level, the plain
    // count for the literal.
    action->UpdateReferenceCounts(NxScopeChart, kChart, /*add=*/0);
    EXPECT_EQ(Find(kLevel, W3(0x8), NxScopeStrategy, -1)->GetReferenceCount(), 1);
    EXPECT_EQ(Find(kLiteral, W3(0x1), NxScopeChart, kChart)->GetReferenceCount(), 1);
}

// An item of the subroutine itself is counted in its plain count and leaves the strategy document
// untouched. Adding a global operand changes that, because its item lives in the strategy.
TEST_F(InstructionWalks, ASubroutinesOwnItemsCountWithoutDocuments) {
    auto condition = std::make_unique<NxCondition>();
    condition->SetIdOfDefinition(kIsGreaterId);
    condition->GetOperandList().AddTail(Operand(W3(0x8), kCount, /*isGlobal=*/0));

    condition->UpdateReferenceCounts(NxScopeSubroutine, kSubroutine, /*add=*/1);
    std::unique_ptr<NxLumenItem> count = Find(kCount, W3(0x8), NxScopeSubroutine, kSubroutine);
    EXPECT_EQ(count->GetRefCount(), 1);
    EXPECT_EQ(count->GetDocumentReferences().GetCount(), 0u);
    // These two checks must come before the global operand is added, since the next update marks
    // the subroutine as changed.
    EXPECT_FALSE(Document().IsChartChanged(kSubroutine));
    EXPECT_FALSE(Document().IsModified());

    // A global operand of a subroutine is counted per document under the subroutine's id.
    condition->GetOperandList().AddTail(Operand(W3(0x8), kLevel, /*isGlobal=*/1));
    // The walk covers both operands again, so Count rises from 1 to 2 while Level gets its first
    // reference.
    condition->UpdateReferenceCounts(NxScopeSubroutine, kSubroutine, /*add=*/1);
    EXPECT_EQ(Find(kCount, W3(0x8), NxScopeSubroutine, kSubroutine)->GetRefCount(), 2);
    std::unique_ptr<NxLumenItem> level = Find(kLevel, W3(0x8), NxScopeStrategy, -1);
    ASSERT_EQ(level->GetDocumentReferences().GetCount(), 1u);
    EXPECT_EQ(level->GetDocumentReferences().GetAt(0)->GetId(), kSubroutine);
    EXPECT_TRUE(Document().IsChartChanged(kSubroutine));

    // One removal undoes one walk: Count falls from 2 to 1 and Level from 1 to 0.
    condition->UpdateReferenceCounts(NxScopeSubroutine, kSubroutine, /*add=*/0);
    EXPECT_EQ(Find(kCount, W3(0x8), NxScopeSubroutine, kSubroutine)->GetRefCount(), 1);
    EXPECT_EQ(Find(kLevel, W3(0x8), NxScopeStrategy, -1)->GetReferenceCount(), 0);
}

// The two walks fill different parts of the package. CollectReferencedItems puts copies of all
// resolved items into the item lists by type, and AddToCopyPackage puts the literals into the
// numeric and string literal lists.
TEST_F(InstructionWalks, CopyingCollectsEachItemOnceAndTheLiteralsIntoTheirLists) {
    StoreStringLiteral("On", 4, NxScopeChart, kChart);
    auto action = Action(kMoveId);
    action->GetOperandList().AddTail(Operand(W3(0x8), kLevel, /*isGlobal=*/1));
    // The same variable is added twice on purpose: its list must still hold one "Level".
    action->GetOperandList().AddTail(Operand(W3(0x8), kLevel, /*isGlobal=*/1));
    // The mask 0x8003 contains bit 0x1, the kind of the stored literal, so the operand resolves by
    // overlap. The literal is then filed under its own kind, which is why the 0x1 list holds one
    // item.
    action->GetOperandList().AddTail(Operand(W3(0x8003), kLiteral, /*isGlobal=*/0)); // several numeric kinds
    action->GetOperandList().AddTail(Operand(W3(0x4), 4, /*isGlobal=*/0));
    action->GetOperandList().AddTail(Operand(W1(0x1), kMissing, /*isGlobal=*/1));

    std::unique_ptr<NxCopyPasteInformation> package = PreparedCopyPackage();
    action->CollectReferencedItems(*package->m_pItemLists, NxScopeChart, kChart);
    action->AddToCopyPackage(*package, NxScopeChart, kChart);

    NxItemListsManager& lists = *package->m_pItemLists;
    ASSERT_EQ(lists.FindListForType(W3(0x8))->GetCount(), 1u);
    EXPECT_EQ(lists.FindListForType(W3(0x8))->GetAt(0)->GetName(), "Level");
    EXPECT_EQ(lists.FindListForType(W3(0x1))->GetCount(), 1u);
    EXPECT_EQ(lists.FindListForType(W3(0x4))->GetCount(), 1u);
    // The analog input operand points at an id that is not stored, so its list stays empty instead
    // of receiving a placeholder.
    EXPECT_EQ(lists.FindListForType(W1(0x1))->GetCount(), 0u);

    ASSERT_EQ(package->m_pNumericLiterals->GetCount(), 1u);
    EXPECT_EQ(package->m_pNumericLiterals->GetAt(0)->GetName(), "25");
    ASSERT_EQ(package->m_pStringLiterals->GetCount(), 1u);
    EXPECT_EQ(package->m_pStringLiterals->GetAt(0)->GetId(), 4);

    // An instruction without operands adds nothing.
    Action(kMoveId)->AddToCopyPackage(*package, NxScopeChart, kChart);
    // The count is still the 1 left by the first action, so the call neither adds to the list nor
    // clears it.
    EXPECT_EQ(package->m_pNumericLiterals->GetCount(), 1u);
}

// An operand is replaced when its mask is exactly one literal kind and the package holds a literal
// with its id. A new literal is then created in the target scope and the operand takes the new id.
TEST_F(InstructionWalks, PastingMakesNewLiteralsOnlyForSingleLiteralKinds) {
    std::unique_ptr<NxCopyPasteInformation> package = PreparedCopyPackage();
    NxNumericLiteral floatLiteral(/*isGlobal=*/0);
    floatLiteral.SetId(40);
    floatLiteral.SetName("3.5");
    floatLiteral.SetTypeMask(W3(0x2));
    package->m_pNumericLiterals->Add(std::make_unique<NxNumericLiteral>(floatLiteral));
    InstructionTestStringLiteral text(/*isGlobal=*/0);
    text.SetId(41);
    text.SetTypeMask(W3(0x4));
    // The length of 3 keeps the byte after the zero, so the comparison below would notice a value
    // cut off at "a".
    text.SetValue(NxVintraString("a\0b", 3));
    package->m_pStringLiterals->Add(text.Clone());

    struct Case {
        NxTypeMask mask;
        int id;
        bool replaced;
    };
    // The order matters: the operands are appended in this sequence and checked against the case
    // with the same index.
    const Case cases[] = {
        {W3(0x2), 40, true},        // a float literal of the package
        {W3(0x8003), 40, false},    // several numeric kinds: not a literal to paste
        {W3(0x4), 41, true},        // a string literal of the package
        {W3(0x1), 77, false},       // the package has no literal 77
        {W3(0x8), kLevel, false},   // not a literal
        {W3(0x4 | 0x40), 41, false} // not exactly the string literal kind
    };
    auto action = Action(kMoveId);
    for (const Case& c : cases)
        action->GetOperandList().AddTail(Operand(c.mask, c.id, /*isGlobal=*/0));

    // The chart already holds the literal "25", so the test compares counts before and after
    // instead of expecting a fixed total.
    int literalsBefore = 0;
    Database().CountItems(literalsBefore, W3(0x8003), NxScopeChart, kChart, /*typeTest=*/0, /*scopeOnly=*/1);
    // The result is 1 although four of the six operands keep their ids. An operand that is not a
    // literal, or whose literal is not in the package, does not count as a failure.
    EXPECT_EQ(action->PasteFromCopyPackage(NxScopeChart, kChart, *package), 1);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const NxOperandSpecifier& operand = *action->GetOperandList().GetAt(i);
        // Pasting changes the id at most; the type mask stays as it was in every case.
        EXPECT_EQ(operand.GetTypeMask(), cases[i].mask);
        if (!cases[i].replaced) {
            EXPECT_EQ(operand.GetOperandId(), cases[i].id) << "operand " << i;
            continue;
        }
        EXPECT_NE(operand.GetOperandId(), cases[i].id) << "operand " << i;
        std::unique_ptr<NxLumenItem> made = Find(operand.GetOperandId(), cases[i].mask, NxScopeChart, kChart);
        // ASSERT is needed because the lines below dereference the item.
        ASSERT_TRUE(made) << "operand " << i;
        EXPECT_EQ(made->GetTypeMask(), cases[i].mask);
        // The operand was added as local, and the literal made for it belongs to the chart, so it
        // must not be global.
        EXPECT_EQ(made->IsGlobal(), 0);
        // Of returns null for an item without a string value, which separates the string literal
        // from the float. The float keeps its value in its name, so the name is compared there.
        if (const NxStringLiteralValue* value = NxStringLiteralValue::Of(*made))
            EXPECT_TRUE(NxVintraString::IsEqual(value->GetValue(), text.GetValue()));
        else
            EXPECT_EQ(made->GetName(), "3.5");
    }
    int literalsAfter = 0;
    Database().CountItems(literalsAfter, W3(0x8003), NxScopeChart, kChart, /*typeTest=*/0, /*scopeOnly=*/1);
    // Two literals were made, but the mask 0x8003 has no bit 0x4, so the string literal is not
    // counted and the difference is 1.
    EXPECT_EQ(literalsAfter, literalsBefore + 1);

    // A second paste of the same instruction makes new literals again.
    auto again = Action(kMoveId);
    // The package still holds literal 40 after the first paste, so it can be pasted repeatedly.
    // The ids must differ, otherwise two instructions would share one literal.
    again->GetOperandList().AddTail(Operand(W3(0x2), 40, /*isGlobal=*/0));
    again->PasteFromCopyPackage(NxScopeChart, kChart, *package);
    EXPECT_NE(again->GetOperandList().GetAt(0)->GetOperandId(),
              action->GetOperandList().GetAt(0)->GetOperandId());
}

// Here the operand qualifies for pasting, but the new literal cannot be stored. The call reports
// this with 0 and leaves the id at 40, so the operand never points at an item that was not
// created.
TEST_F(InstructionWalks, PastingIntoAScopeWithoutLiteralListsReportsItAndKeepsTheOperand) {
    std::unique_ptr<NxCopyPasteInformation> package = PreparedCopyPackage();
    NxNumericLiteral literal(/*isGlobal=*/0);
    literal.SetId(40);
    literal.SetName("1");
    literal.SetTypeMask(W3(0x1));
    package->m_pNumericLiterals->Add(std::make_unique<NxNumericLiteral>(literal));
    auto action = Action(kMoveId);
    action->GetOperandList().AddTail(Operand(W3(0x1), 40, /*isGlobal=*/0));
    // The strategy scope keeps no literals.
    EXPECT_EQ(action->PasteFromCopyPackage(NxScopeStrategy, -1, *package), 0);
    EXPECT_EQ(action->GetOperandList().GetAt(0)->GetOperandId(), 40);
}

// An operand is matched to a record by its id and at least one common kind bit. For a match the
// operand takes the target id and a global flag that depends on the scope kind.
TEST_F(InstructionWalks, RemappingPointsOperandsAtTheirMatchedItems) {
    NxLumenImportItemList<NxLumenImportItem> imports;
    const auto record = [&imports](const NxTypeMask& mask, int source, int target) {
        auto item = std::make_unique<NxLumenImportItem>();
        item->m_TypeMask = mask;
        item->m_SourceId = source;
        item->m_TargetId = target;
        imports.AddTail(std::move(item));
    };
    record(W3(0x8), 7, 70);
    // The operand with mask 0x4 | 0x40 and id 5 matches through bit 0x40 and becomes 50. Its
    // string literal bit does not exclude it, because the mask is not exactly 0x4.
    record(W3(0x40), 5, 50);
    // Records exist for literals 2 and 3 on purpose. Their operands keep their ids because of
    // their kinds, not for want of a record.
    record(W3(0x1), 2, 20);
    record(W3(0x4), 3, 30);

    struct Case {
        NxTypeMask mask;
        int id;
        int remappedId; // -1: unchanged
    };
    const Case cases[] = {
        {W3(0x8), 7, 70},    {W3(0x4 | 0x40), 5, 50}, // shares a kind with the record
        {W3(0x8), 8, -1},                             // no record
        {W3(0x10), 7, -1},                            // a record of another kind
        {W3(0x1), 2, -1},                             // numeric literals are pasted, not remapped
        {W3(0x8003), 2, -1}, {W3(0x4), 3, -1},        // so are string literals
    };
    // Both scope kinds are run because the global flag of a remapped operand differs: 1 in a
    // chart, 0 in a subroutine.
    for (int kind : {NxScopeChart, NxScopeSubroutine}) {
        // A new action is built for each scope kind, since the previous pass has already changed
        // the ids. The operands start with the global flag 7, which remapping never sets, so an
        // untouched operand can be recognized.
        auto action = Action(kMoveId);
        for (const Case& c : cases)
            action->GetOperandList().AddTail(Operand(c.mask, c.id, 7));
        action->RemapOperandIds(kind, imports);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const NxOperandSpecifier& operand = *action->GetOperandList().GetAt(i);
            // The flag check below relies on this: 7 must survive when nothing matched, and be
            // replaced when a record did.
            const bool remapped = cases[i].remappedId >= 0;
            EXPECT_EQ(operand.GetOperandId(), remapped ? cases[i].remappedId : cases[i].id) << i;
            EXPECT_EQ(operand.IsGlobal(), remapped ? (kind == NxScopeSubroutine ? 0 : 1) : 7) << i;
        }
    }
}

// The first two texts of a cross-reference come from the caller and the third is the command name
// from the definition. That is why an instruction without a definition adds none.
TEST_F(InstructionWalks, CrossReferencesNameTheCommandAndSkipLiterals) {
    auto action = Action(kMoveId);
    action->GetOperandList().AddTail(Operand(W3(0x8), kLevel, /*isGlobal=*/1));
    action->GetOperandList().AddTail(Operand(W3(0x1), kLiteral, /*isGlobal=*/0));
    action->GetOperandList().AddTail(Operand(W3(0x8), kMissing, /*isGlobal=*/1));
    // The scope kind is the strategy while the id is that of the chart. Level is still found,
    // although it was stored under id -1.
    action->AddCrossReferences("Plant", "Block 4", NxScopeStrategy, kChart);

    std::unique_ptr<NxLumenItem> level = Find(kLevel, W3(0x8), NxScopeStrategy, -1);
    // The list pointer is null on an item without cross-references, as the check on the literal
    // below shows, so it is tested before it is read.
    ASSERT_TRUE(level->GetCrossReferences());
    ASSERT_EQ(level->GetCrossReferences()->size(), 1u);
    const NxXrefDatum& xref = level->GetCrossReferences()->front();
    EXPECT_EQ(xref.GetFirstText(), "Plant");
    EXPECT_EQ(xref.GetSecondText(), "Block 4");
    EXPECT_EQ(xref.GetThirdText(), "Move");
    EXPECT_FALSE(Find(kLiteral, W3(0x1), NxScopeChart, kChart)->GetCrossReferences());

    // Looked up in the scope given, not by the operand's global flag; without a definition
    // nothing is added.
    auto inSubroutine = std::make_unique<NxCondition>();
    inSubroutine->SetIdOfDefinition(kIsGreaterId);
    inSubroutine->GetOperandList().AddTail(Operand(W3(0x8), kLevel, /*isGlobal=*/1));
    inSubroutine->GetOperandList().AddTail(Operand(W3(0x8), kCount, /*isGlobal=*/0));
    inSubroutine->AddCrossReferences("Sub", "Block 1", NxScopeSubroutine, kSubroutine);
    // Level keeps its single entry from the first walk: its operand is marked global, but the
    // subroutine scope does not contain it. Count is in that scope and gets the entry.
    EXPECT_EQ(Find(kLevel, W3(0x8), NxScopeStrategy, -1)->GetCrossReferences()->size(), 1u);
    ASSERT_TRUE(Find(kCount, W3(0x8), NxScopeSubroutine, kSubroutine)->GetCrossReferences());
    EXPECT_EQ(
        Find(kCount, W3(0x8), NxScopeSubroutine, kSubroutine)->GetCrossReferences()->front().GetThirdText(),
        "Greater?");

    // Level is in the scope given here, so the unchanged count of 1 results from the unknown
    // command 555 alone.
    auto unknown = Action(555);
    unknown->GetOperandList().AddTail(Operand(W3(0x8), kLevel, /*isGlobal=*/1));
    unknown->AddCrossReferences("Plant", "Block 5", NxScopeStrategy, kChart);
    EXPECT_EQ(Find(kLevel, W3(0x8), NxScopeStrategy, -1)->GetCrossReferences()->size(), 1u);
}

// An operand is retyped when its id equals the item's and its mask shares a bit with the item's,
// unless the command is one of those that keep their operand kinds.
TEST_F(InstructionWalks, RetypingSkipsTheCommandsThatKeepTheirOperandKinds) {
    // This item is built locally. Its id and mask are what the cases vary against.
    const InstructionTestItem level("Level", kLevel, W3(0x8));
    struct Case {
        int definitionId;
        int operandId;
        NxTypeMask operandMask;
        int changed;
    };
    // The last two rows mark the edges of the excluded ids: 0 is retyped while -1 is not, and 466
    // is retyped although 465 is not.
    const Case cases[] = {
        {kMoveId, kLevel, W3(0x8), 1},
        {kMoveId, kLevel, W3(0x8 | 0x10), 1}, // shares a kind with the item
        {kMoveId, kLevel + 1, W3(0x8), 0},    // another item
        {kMoveId, kLevel, W3(0x10), 0},       // same id, other kind
        {4, kLevel, W3(0x8), 0},
        {377, kLevel, W3(0x8), 0},
        {465, kLevel, W3(0x8), 0},
        {492, kLevel, W3(0x8), 0},
        {493, kLevel, W3(0x8), 0},
        {560, kLevel, W3(0x8), 0},
        {561, kLevel, W3(0x8), 0},
        {645, kLevel, W3(0x8), 0},
        {646, kLevel, W3(0x8), 0},
        {649, kLevel, W3(0x8), 0},
        {650, kLevel, W3(0x8), 0},
        {-1, kLevel, W3(0x8), 0},
        {-7, kLevel, W3(0x8), 0},
        {0, kLevel, W3(0x8), 1},
        {466, kLevel, W3(0x8), 1},
    };
    for (const Case& c : cases) {
        auto action = Action(c.definitionId);
        action->GetOperandList().AddTail(Operand(c.operandMask, c.operandId, /*isGlobal=*/1));
        // A second operand has the same id but kind 0x40, which shares no bit with the item's 0x8.
        // It must keep its mask whatever happens to the first.
        action->GetOperandList().AddTail(Operand(W3(0x40), kLevel, /*isGlobal=*/1));
        EXPECT_EQ(action->RetypeItemReferences(level, W3(0x4000)), c.changed) << "command " << c.definitionId;
        // The new mask replaces the old one as a whole: an operand with 0x18 ends as 0x4000,
        // without keeping bit 0x10.
        EXPECT_EQ(action->GetOperandList().GetAt(0)->GetTypeMask(), c.changed ? W3(0x4000) : c.operandMask)
            << "command " << c.definitionId;
        EXPECT_EQ(action->GetOperandList().GetAt(1)->GetTypeMask(), W3(0x40));
    }
}

// Level contributes 0x4 and Pressure 0x10, giving 0x14. The operand without an item adds nothing,
// and an action without operands yields 0.
TEST_F(InstructionWalks, RequiredFeaturesAreTheOrOfTheOperandsItems) {
    auto action = Action(kMoveId);
    EXPECT_EQ(action->GetRequiredFeatures(NxScopeChart, kChart), 0);
    action->GetOperandList().AddTail(Operand(W3(0x8), kLevel, /*isGlobal=*/1));
    action->GetOperandList().AddTail(Operand(W1(0x1), kPressure, /*isGlobal=*/1));
    action->GetOperandList().AddTail(Operand(W1(0x1), kMissing, /*isGlobal=*/1));
    EXPECT_EQ(action->GetRequiredFeatures(NxScopeChart, kChart), 0x14);
}

// The operand's global flag picks the scope: 1 looks in the strategy, 0 in the scope passed by the
// caller.
TEST_F(InstructionWalks, OperandItemsFollowTheScopeRule) {
    auto action = Action(kMoveId);
    action->GetOperandList().AddTail(Operand(W3(0x8), kLevel, /*isGlobal=*/1));
    action->GetOperandList().AddTail(Operand(W3(0x1), kLiteral, /*isGlobal=*/0));
    action->GetOperandList().AddTail(Operand(W3(0x8), kLevel, /*isGlobal=*/0)); // local: not in the chart
    EXPECT_EQ(action->GetOperandName(0, NxScopeChart, kChart), "Level");
    EXPECT_EQ(action->GetOperandName(1, NxScopeChart, kChart), "25");
    // Chart 4 was never added, so the local literal cannot be found there and the name is empty.
    EXPECT_EQ(action->GetOperandName(1, NxScopeChart, kChart + 1), "");
    EXPECT_EQ(action->GetOperandItem(2, NxScopeChart, kChart), nullptr);
    // The action has three operands, so index 3 is past the end and gives null, just like an
    // operand whose item is not found.
    EXPECT_EQ(action->GetOperandItem(3, NxScopeChart, kChart), nullptr);
    // 0x10000 has zero in its low 16 bits, so it selects operand 0.
    EXPECT_EQ(action->GetOperandName(0x10000, NxScopeChart, kChart), "Level")
        << "the index is taken as 16 bits";
}

// An instruction matches when its definition exists in the list for its own class, the operand
// counts are equal, and each operand shares a kind with its description.
TEST_F(InstructionWalks, MatchingTheDefinition) {
    struct Case {
        bool action;
        int definitionId;
        std::vector<NxTypeMask> masks;
        bool matches;
    };
    // The first row passes because "To" also accepts W1(0x3), which contains the analog input bit
    // 0x1; "From" would refuse it. The last row has no operands and no definition, and is still
    // not a match.
    const Case cases[] = {
        {true, kMoveId, {W3(0x8), W1(0x1)}, true},
        {true, kMoveId, {W3(0x8), W3(0x40)}, false}, // no kind in common
        {true, kMoveId, {W3(0x8)}, false},           // one operand too few
        {true, kMoveId, {W3(0x8), W3(0x8), W3(0x8)}, false},
        {true, kIsGreaterId, {W3(0x8), W3(0x8)}, false}, // that id is a condition
        {false, kIsGreaterId, {W3(0x8), W3(0x2)}, true},
        {false, 999, {}, false},
    };
    for (const Case& c : cases) {
        // Held by the base class so that actions and conditions go through the same checks; the
        // derived class decides which definitions are searched.
        std::unique_ptr<NxInstruction> instruction;
        if (c.action)
            instruction = std::make_unique<NxAction>();
        else
            instruction = std::make_unique<NxCondition>();
        instruction->SetIdOfDefinition(c.definitionId);
        // All operands use id 1, for which the fixture stores no item. The match depends on masks
        // and counts, not on stored items.
        for (const NxTypeMask& mask : c.masks)
            instruction->GetOperandList().AddTail(Operand(mask, 1, /*isGlobal=*/1));
        EXPECT_EQ(instruction->MatchesDefinition(), c.matches) << c.definitionId << " " << c.masks.size();
    }
    // The id belongs to a real action, but the base class finds no definition for it, so it cannot
    // match.
    NxInstruction plain;
    plain.SetIdOfDefinition(kMoveId);
    EXPECT_EQ(plain.GetDefinition(), nullptr);
    EXPECT_FALSE(plain.MatchesDefinition());
}

// The name comes from the definition found for the instruction's id and class, and is empty when
// there is none.
TEST_F(InstructionWalks, CommandNamesAndCallsByName) {
    NxDefinitionLists& lists = m_app.GetDefinitionLists();
    auto fromSubroutine = std::make_unique<NxActionDefinition>();
    fromSubroutine->SetId(-12);
    fromSubroutine->SetName("FillTank");
    // The origin is what makes a command count as called by name: -12 yields 1, while Move, whose
    // origin is not set here, yields 0.
    fromSubroutine->SetOrigin(NxInstructionDefinition::FromSubroutineFile);
    lists.m_Actions.Add(std::move(fromSubroutine));

    EXPECT_EQ(Action(kMoveId)->GetCommandName(), "Move");
    EXPECT_EQ(Action(kMoveId)->IsCalledByName(), 0);
    EXPECT_EQ(Action(-12)->GetCommandName(), "FillTank");
    EXPECT_EQ(Action(-12)->IsCalledByName(), 1);
    // Id 201 exists only as a condition, so an action with that id has no name, while the
    // condition below gets "Greater?".
    EXPECT_EQ(Action(kIsGreaterId)->GetCommandName(), "");
    EXPECT_EQ(Action(kIsGreaterId)->IsCalledByName(), 0);
    NxCondition condition;
    condition.SetIdOfDefinition(kIsGreaterId);
    EXPECT_EQ(condition.GetCommandName(), "Greater?");
    EXPECT_EQ(NxInstruction().GetCommandName(), "");
    // A plain instruction has no definition and no name, yet it reports itself as available.
    EXPECT_EQ(NxInstruction().IsAvailable(), 1);
}

} // namespace
