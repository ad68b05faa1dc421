/*
 * Builds the application that the instruction window tests run against, and the helpers that fill
 * it with data. The BlockTestApp constructor registers item lists for three scopes, opens a chart
 * and a subroutine document, fills the type names and the command catalogue, and last installs the
 * scripted variable editor. The fixture's helpers then store variables and build instructions in
 * those same scopes, so they depend on the constructor having registered the lists first. When a
 * variable is to be created on the fly, the scripted editor stores it in the same database and
 * passes its id back through the pending item and the result parameter.
 */
#include "ui/blocks/BlockDialogTestSupport.h"

#include "core/NxItemListsManager.h"
#include "core/NxNumericLiteral.h"
#include "items/NxStringLiteral.h"

namespace block_test {

int ScriptedVariableHooks::RunEditVariableDialog(int, int, const NxTypeMask& allowedKinds, int scope,
                                                 int owningDocumentId, int& resultId) {
    // Counted and recorded before the early return, so a test can see that the editor was asked
    // for even when it answers Cancel. On that path resultId is left as it was.
    ++m_nCalls;
    m_nScope = scope;
    NxLumenApp* app = NxGetApp();
    NxLumenItem* pending = app ? app->GetItemOnTheFly() : nullptr;
    if (!m_bCreate || !pending)
        return 2;
    // Scope 3 files the variable under the owning document, for example kFiller (-2); other values
    // go to the strategy's lists, whose scope id is -1.
    const int scopeKind = scope == 3 ? NxScopeSubroutine : NxScopeStrategy;
    const int scopeId = scope == 3 ? owningDocumentId : -1;
    std::unique_ptr<NxLumenItem> item;
    // Float wins when both kinds are allowed: the result operand of Add allows kInt | kFloat,
    // 0x18, and 0x18 & 0x10 is not zero. A mask without kFloat gives an integer variable.
    if (allowedKinds.GetWord(3) & kFloat)
        item = std::make_unique<NxFloatVariable>(0.0f, true, NxVariableScope::Global, NxInitKind::OnRun);
    else
        item = std::make_unique<NxIntegerVariable>(0, true, NxVariableScope::Global, NxInitKind::OnRun);
    int id = -1;
    // The id is allocated for the item's own type mask and scope, and the id and name must be on
    // the item before AddItem stores it.
    app->GetDataDude().AllocateItemId(id, item->GetTypeMask(), scopeKind, scopeId);
    item->SetId(id);
    item->SetName(pending->GetName());
    app->GetDataDude().AddItem(*item, nullptr, 0, scopeKind, scopeId, 0);
    // The id goes back by two ways, in the pending item and in resultId, and both must agree.
    pending->SetId(id);
    resultId = id;
    return 1;
}

BlockTestApp::BlockTestApp() {
    NxDataDude& db = GetDataDude();
    // Each pair of scope kind and scope id here is what the helpers pass later: -1 for the
    // strategy, kMixer for the chart, kFiller for the subroutine.
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(1), NxScopeChart, kMixer);
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(2), NxScopeSubroutine, kFiller);
    // Chart() converts the document found for kMixer with an unchecked static_cast, so the
    // document added here has to be a RecordingChartDoc.
    GetChartTemplate()->AddDocument(std::make_unique<RecordingChartDoc>(kMixer));
    auto filler = std::make_unique<CSubroutineDoc>(kFiller);
    // The same path as the loop below builds for the Filler entry. Other gets an entry too, but no
    // open document.
    filler->SetPathName("C:\\Plants\\Filler.isb");
    GetSubroutineDocTemplate()->AddDocument(std::move(filler));
    for (const char* name : {"Filler", "Other"}) {
        auto entry = std::make_unique<NxSubroutineInfo>();
        entry->SetName(name);
        // The first letter tells the two names apart: Filler gets 1 and Other 2. A third name
        // would need its own id here.
        entry->SetId(name[0] == 'F' ? 1 : 2);
        entry->SetFileName(NxFileName(std::string("C:\\Plants\\") + name + ".isb"));
        m_Document.GetIncludedSubroutines().Add(std::move(entry));
    }

    auto& names = GetTypeMaskDefinitions();
    for (const auto& [name, kind] :
         std::vector<std::pair<const char*, uint32_t>>{{"Integer 32 Variable", kInt},
                                                       {"Float Variable", kFloat},
                                                       {"String Variable", kString},
                                                       {"Integer 32 Literal", kIntLit},
                                                       {"Integer 64 Literal", kInt64Lit},
                                                       {"Float Literal", kFloatLit},
                                                       {"String Literal", kStrLit},
                                                       {"Pointer Variable", kPointer}})
        names.Add(std::make_unique<NxTypeMaskDefinition>(name, 0, W3(kind)));
    // These kinds lie outside word 3. W1 fills the second word, and the five-argument form sets
    // words by position, so Digital Unit is bit 0 of the third word.
    names.Add(std::make_unique<NxTypeMaskDefinition>("Chart", 0, W1(0x100)));
    names.Add(std::make_unique<NxTypeMaskDefinition>("Digital Input", 0, NxTypeMask(0x1, 0, 0, 0, 0)));
    names.Add(std::make_unique<NxTypeMaskDefinition>("Analog Input", 0, W1(0x1)));
    names.Add(std::make_unique<NxTypeMaskDefinition>("Digital Pair A", 0, NxTypeMask(0x100, 0, 0, 0, 0)));
    names.Add(std::make_unique<NxTypeMaskDefinition>("Digital Pair B", 0, NxTypeMask(0x40000, 0, 0, 0, 0)));
    names.Add(std::make_unique<NxTypeMaskDefinition>("Digital Other", 0, NxTypeMask(0x200, 0, 0, 0, 0)));
    names.Add(std::make_unique<NxTypeMaskDefinition>("PID Loop", 0, W1(0x4)));
    names.Add(std::make_unique<NxTypeMaskDefinition>("Event/Reaction", 0, W1(0x8)));
    names.Add(std::make_unique<NxTypeMaskDefinition>("Digital Unit", 0, NxTypeMask(0, 0, 0x1, 0, 0)));

    NxDefinitionLists& lists = GetDefinitionLists();
    // The number is what a command gives as its group in its third constructor argument, so Add
    // with 1 belongs to Math. Condition groups are a separate list and start again at 1.
    lists.m_ActionGroups.Add(MakeGroup<NxActionGroupDefinition>("Math", 1));
    lists.m_ActionGroups.Add(MakeGroup<NxActionGroupDefinition>("Pointers", 2));
    lists.m_ActionGroups.Add(MakeGroup<NxActionGroupDefinition>("Legacy", 3));
    lists.m_ActionGroups.Add(MakeGroup<NxActionGroupDefinition>("Subroutines", 4));
    lists.m_ActionGroups.Add(MakeGroup<NxActionGroupDefinition>("Math Extra", 5));
    lists.m_ConditionGroups.Add(MakeGroup<NxConditionGroupDefinition>("Comparison", 1));
    // Operands that are read may be literals, which makes this mask 0x1B; a result needs a
    // variable to be written to, so targets is 0x18.
    const NxTypeMask numbers = W3(kInt | kFloat | kIntLit | kFloatLit);
    const NxTypeMask targets = W3(kInt | kFloat);
    lists.m_Actions.Add(
        std::make_unique<TestAction>("Add", kAddId, 1,
                                     std::vector<std::pair<const char*, NxTypeMask>>{
                                         {"Add", numbers}, {"Plus", numbers}, {"Put Result in", targets}},
                                     "+"));
    lists.m_Actions.Add(std::make_unique<TestAction>(
        "Move", kMoveId, 1,
        std::vector<std::pair<const char*, NxTypeMask>>{
            {"From", W3(kInt | kFloat | kIntLit | kFloatLit | kInt64Lit | kStrLit | kString)},
            {"To", targets}},
        "Move"));
    lists.m_Actions.Add(std::make_unique<TestAction>(
        "No Operands", kNoOperandsId, 1, std::vector<std::pair<const char*, NxTypeMask>>{}, "NoOps"));
    lists.m_Actions.Add(std::make_unique<TestAction>(
        "Move to Pointer", kMoveToPointerId, 2,
        std::vector<std::pair<const char*, NxTypeMask>>{{"Object", W3(kInt | kFloat | kPointer)},
                                                        {"Pointer", W3(kPointer | kInt | kFloat)}},
        "MoveToPointer"));
    lists.m_Actions.Add(std::make_unique<TestAction>(
        "Start Chart", kStartChartId, 2,
        std::vector<std::pair<const char*, NxTypeMask>>{{"Chart", W1(0x100)}}, "StartChart"));
    // The mask is the union of the kinds named above outside word 3, except Chart.
    lists.m_Actions.Add(std::make_unique<TestAction>(
        "Configure", kConfigureId, 2,
        std::vector<std::pair<const char*, NxTypeMask>>{
            {"Object", NxTypeMask(0x1 | 0x100 | 0x200 | 0x40000, 0x1 | 0x4 | 0x8, 0x1, 0, 0)}},
        "Configure"));
    // The 0 is the flags argument, written out because the origin follows it. Legacy Only below
    // does the reverse: it sets a flag and leaves the origin at its default.
    lists.m_Actions.Add(std::make_unique<TestAction>(
        "Pump Start", kPumpStartId, 2, std::vector<std::pair<const char*, NxTypeMask>>{}, "PumpStart", 0,
        NxInstructionDefinition::FromExtensionFile));
    lists.m_Actions.Add(
        std::make_unique<TestAction>("Legacy Only", 110, 3, std::vector<std::pair<const char*, NxTypeMask>>{},
                                     "LegacyOnly", NxInstructionDefinition::RequiresLegacyVintra));
    // The command names repeat those of the included subroutine entries. Filler gets id -10 and
    // Other -11.
    for (const char* subroutine : {"Filler", "Other"})
        lists.m_Actions.Add(std::make_unique<TestAction>(
            subroutine, subroutine[0] == 'F' ? -10 : -11, 4,
            std::vector<std::pair<const char*, NxTypeMask>>{{"Amount", W3(kInt)}}, subroutine, 0,
            NxInstructionDefinition::FromSubroutineFile));
    lists.m_Actions.Add(std::make_unique<TestAction>(
        "Append String", kAppendId, 5,
        std::vector<std::pair<const char*, NxTypeMask>>{{"Text", W3(kStrLit | kString)}}, "AppendString"));
    lists.m_Actions.Add(std::make_unique<TestAction>(
        "Print", kPrintId, 5,
        std::vector<std::pair<const char*, NxTypeMask>>{{"Value", W3(kInt64Lit | kIntLit)}}, "P"));
    lists.m_Conditions.Add(std::make_unique<TestCondition>(
        "Equal?", kEqualId, 1,
        std::vector<std::pair<const char*, NxTypeMask>>{{"Is", numbers}, {"Equal to", numbers}}, "=="));

    // The hooks own the editor; m_pVariables only borrows it so that tests can set the answer and
    // read the counters. Do not use it after another set of variable hooks has been installed.
    m_pVariables = &GetUiHooks().SetVariables(std::make_unique<ScriptedVariableHooks>());
}

// Takes over the item and destroys it on return, so a test that needs it later reads it back with
// Find and the returned id.
int BlockDialogTest::StoreVariable(std::unique_ptr<NxLumenItem> item, const char* name, int kind,
                                   int scopeId) {
    int id = -1;
    Db().AllocateItemId(id, item->GetTypeMask(), kind, scopeId);
    item->SetId(id);
    item->SetName(name);
    Db().AddItem(*item, nullptr, 0, kind, scopeId, 0);
    return id;
}

std::vector<std::string> BlockDialogTest::Literals(uint32_t kinds, int scope, int scopeId) {
    std::vector<std::string> names;
    Db().VisitItems(W3(kinds), scope, scopeId, [&names](NxLumenItem& item) {
        // String literals are listed by value in quotes, so the text 5 appears as "5" and cannot
        // be mistaken for an item named 5.
        if (const auto* literal = dynamic_cast<const NxStringLiteral*>(&item)) {
            names.push_back("\"" + literal->GetValueText() + "\"");
        } else {
            names.push_back(item.GetName());
        }
        return true;
    });
    return names;
}

std::unique_ptr<NxInstruction>
BlockDialogTest::MakeInstruction(int definitionId, std::vector<std::tuple<uint32_t, int, int>> operands,
                                 const char* comment) {
    auto instruction = std::make_unique<NxAction>();
    instruction->SetIdOfDefinition(definitionId);
    instruction->SetDescription(comment);
    for (const auto& [kind, id, global] : operands)
        instruction->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(W3(kind), id, global));
    // Has to follow the loop, because the references counted are those of the operands just added.
    // The deletion test starts from this count of 1 and expects 0 afterwards.
    instruction->UpdateReferenceCounts(NxScopeChart, kMixer, 1);
    return instruction;
}

} // namespace block_test
