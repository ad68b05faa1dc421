// A copy of blocks from one strategy pasted into another: the items the instructions name are
// collected into a copy package, the package goes through its stored bytes, and the paste maps
// it onto the target strategy and re-points the pasted instructions.

#include "PasteTestSupport.h"
#include "fakes/NxPreparedCopyPackage.h"

#include "core/NxNumericLiteral.h"
#include "instructions/NxAction.h"
#include "instructions/NxCopyPasteInformation.h"
#include "instructions/NxOperandSpecifier.h"
#include "platform/archive/NxArchive.h"

namespace paste_test {
namespace {

// One app plays both strategies in turn. What crosses from one to the other is the byte buffer
// alone, so an item the copy failed to collect or the archive failed to write cannot be found by
// the paste.
TEST(PasteEndToEnd, CopiedBlocksArePastedIntoAnotherStrategy) {
    PasteApp app;
    app.AddUnitType("8", 16, 16, /*pidLoops=*/2);
    const NxTypeMask floatPointer = W3(0x80000010u);

    // ---- Source: U1 (DI0, DO1, ER_T), A1 (AI0, AO1, LOOP), F1 and the pointer PF to it ----
    auto digital = MakeErUnit<NxDigitalIoUnit>(W2(0x1), 32, 32, 1, "U1");
    digital->SetChannelSlot(0, DigitalInput(), 10);
    digital->SetChannelSlot(1, DigitalOutput(), 11);
    app.Store(*digital);
    auto analog = MakeErUnit<NxAnalogIoUnit>(W2(0x8), 16, 16, 2, "A1");
    analog->SetChannelSlot(0, AnalogInput(), 20);
    analog->SetChannelSlot(1, AnalogOutput(), 21);
    app.Store(*analog);
    app.Store(*MakePoint(DigitalInput(), 10, 1, 0, -1, "DI0"));
    app.Store(*MakePoint(DigitalOutput(), 11, 1, 1, -1, "DO1"));
    app.Store(*MakePoint(AnalogInput(), 20, 2, 0, -1, "AI0"));
    app.Store(*MakePoint(AnalogOutput(), 21, 2, 1, -1, "AO1"));
    // LOOP has input 20, setpoint 21 and PID index 1. The index is above the first free one, so
    // the renumbering to 0 on the added unit can be seen; ER_T's number 3 below does the same.
    app.Store(*MakeLoop(50, "LOOP", 2, 20, 21, 1));
    auto er = UnitItemsApp::MakeEr(DigitalEr(), 30, "ER_T", 1, 3);
    er->SetEventDefinitionId(kPointTurnsOn);
    er->SetEventOperandId(10);
    er->SetReactionDefinitionId(kTurnPointOn);
    er->SetReactionOperandId(11);
    app.Store(*er);
    NxFloatVariable value(2.5f);
    value.SetName("F1");
    value.SetId(60);
    app.Store(value);
    // The first argument makes PF point to the float with id 60, F1, which the action does not
    // name.
    NxPointerVariable pointer(60, 0, -1, floatPointer);
    pointer.SetName("PF");
    pointer.SetId(61);
    app.Store(pointer);

    // ---- Copy: one block's action names DI0, LOOP, ER_T and PF ----
    auto action = std::make_unique<NxAction>();
    // Four operands have to bring ten items: DI0 and ER_T bring U1 and DO1, LOOP brings A1, AI0
    // and AO1, and PF brings F1.
    const std::pair<NxTypeMask, int> operands[] = {
        {DigitalInput(), 10}, {PidKinds(), 50}, {ErKinds(), 30}, {floatPointer, 61}};
    for (const auto& [mask, id] : operands)
        action->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(mask, id, 1));
    std::unique_ptr<NxCopyPasteInformation> copied = PreparedCopyPackage();
    // The collecting needs both the source strategy still open and the action still owned here;
    // the next line moves the action into the package.
    action->CollectReferencedItems(*copied->m_pItemLists, NxScopeChart, 1);
    copied->m_pInstructions->AddTail(std::move(action));
    NxArchive out;
    // The class goes ahead of the contents, and the reading below has to follow the same order.
    out.WriteClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
    copied->Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();

    // ---- Target: a U1 holding DI0 and DO1, and another F1 ----
    app.NewStrategy();
    auto namesake = MakeErUnit<NxDigitalIoUnit>(W2(0x1), 32, 32, 5, "U1");
    namesake->SetChannelSlot(0, DigitalInput(), 100);
    namesake->SetChannelSlot(1, DigitalOutput(), 101);
    // No rebuild runs in this test, so the count for DI0 and DO1 is set by hand; the check at the
    // end expects 3.
    namesake->SetRefCount(2);
    app.Store(*namesake);
    app.Store(*MakePoint(DigitalInput(), 100, 5, 0, -1, "DI0"));
    app.Store(*MakePoint(DigitalOutput(), 101, 5, 1, -1, "DO1"));
    // Same name as the carried F1 but with 9.0 in place of 2.5. It is not taken as a match: the
    // carried one is added as imp_F1.
    NxFloatVariable other(9.0f);
    other.SetName("F1");
    other.SetId(7);
    app.Store(other);
    // Units start at 40 and the other kinds at a hundred of their own, so an id in the expected
    // table shows which sequence it came from.
    for (auto [mask, next] : {std::pair{Units(), 40},
                              {W1(0x3), 200},
                              {PidKinds(), 300},
                              {ErKinds(), 400},
                              {W3(0x10), 500},
                              {floatPointer, 600}})
        app.SetNextId(mask, next);

    // ---- Paste ----
    std::unique_ptr<NxCopyPasteInformation> pasted = PreparedCopyPackage();
    NxArchive in(bytes);
    in.ReadClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
    pasted->Serialize(in);
    // Bytes left over would mean that reading and writing disagree on the layout, and the results
    // below would say nothing about the paste.
    ASSERT_TRUE(in.AtEnd());
    NxPasteTable table;
    std::vector<NxPasteReportEntry> report;
    MapPastedItems(table, *pasted->m_pItemLists, NxScopeChart, 9, report);
    NxInstruction& instruction = *pasted->m_pInstructions->GetAt(0);
    // The table must be filled before this call, which looks up each operand's new id by its kind
    // and old id.
    instruction.RemapOperandIds(NxScopeChart, table);

    // Each unit is followed by its points, loops and event/reactions, and F1 comes ahead of the
    // pointer to it, whose target 60 is turned into 500.
    EXPECT_EQ(TableText(table), (std::vector<std::string>{
                                    "A1 2->40 added unit -1",
                                    "AI0 20->200 added unit 40",
                                    "AO1 21->201 added unit 40",
                                    "LOOP 50->300 added unit 40",
                                    "U1 1->5 matched unit -1",
                                    "DI0 10->100 matched unit 5",
                                    "DO1 11->101 matched unit 5",
                                    "ER_T 30->400 added unit 5",
                                    "F1 60->500 added unit -1",
                                    "PF 61->600 added unit -1",
                                }));
    // A pointer is named by the first kind its mask meets, the kind it points to.
    EXPECT_EQ(ReportLines(report), (std::vector<std::string>{
                                       "Analog I/O Unit [A1] Was Added",
                                       "Digital Rack I/O Unit [U1] Was Matched",
                                       "Float Variable [F1] Was Added",
                                       "Float Variable [PF] Was Added",
                                   }));
    std::vector<int> ids;
    for (size_t i = 0; i < instruction.GetOperandList().GetCount(); ++i)
        ids.push_back(instruction.GetOperandList().GetAt(i)->GetOperandId());
    EXPECT_EQ(ids, (std::vector<int>{100, 300, 400, 600}));

    // Added items: names, places, operands.
    std::unique_ptr<NxIoUnit> addedUnit = app.FindUnit(40);
    EXPECT_EQ(addedUnit->GetName(), "A1");
    EXPECT_EQ(addedUnit->GetChannelSlot(0)->m_nId, 200);
    EXPECT_EQ(addedUnit->GetChannelSlot(1)->m_nId, 201);
    std::unique_ptr<NxLumenItem> loopItem = app.Find(300, PidKinds());
    const auto& loop = dynamic_cast<const NxPidLoop&>(*loopItem);
    EXPECT_EQ(loop.GetUnitId(), 40);
    EXPECT_EQ(loop.GetPIDIndex(), 0);
    EXPECT_EQ(loop.GetInputId(), 200);
    EXPECT_EQ(loop.GetSetpointId(), 201);
    std::unique_ptr<NxLumenItem> erItem = app.Find(400, ErKinds());
    const auto& pastedEr = dynamic_cast<const NxEventReaction&>(*erItem);
    EXPECT_EQ(pastedEr.GetUnitId(), 5);
    // Number 3 becomes 0, since the target's U1 has no event/reactions yet. The event operand goes
    // from 10 to 100 and the reaction operand from 11 to 101.
    EXPECT_EQ(pastedEr.GetNumber(), 0);
    EXPECT_EQ(pastedEr.GetEventOperandId(), 100);
    EXPECT_EQ(pastedEr.GetReactionOperandId(), 101);
    std::unique_ptr<NxLumenItem> floatItem = app.Find(500, W3(0x10));
    EXPECT_EQ(floatItem->GetName(), "imp_F1");
    EXPECT_EQ(dynamic_cast<const NxLumenVariable&>(*floatItem).GetScope(), NxVariableScope::Global);
    std::unique_ptr<NxLumenItem> pointerItem = app.Find(600, floatPointer);
    EXPECT_EQ(pointerItem->GetName(), "PF");
    EXPECT_EQ(dynamic_cast<const NxPointerVariable&>(*pointerItem).GetInitializerId(), 500);

    // Reference counts by hand: each created point and each added loop or event/reaction holds
    // one on its unit (the matched U1 had two, ER_T adds one); new items start at 0.
    EXPECT_EQ(app.FindUnit(5)->GetReferenceCount(), 3);
    EXPECT_EQ(addedUnit->GetReferenceCount(), 3);
    // The new float 500 is expected at 0 even though pointer 600 names it.
    for (auto [id, mask] : {std::pair{200, W1(0x3)},
                            {201, W1(0x3)},
                            {300, PidKinds()},
                            {400, ErKinds()},
                            {500, W3(0x10)},
                            {600, floatPointer},
                            {100, DigitalInput()}})
        EXPECT_EQ(app.RefCount(id, mask), 0) << id;
}

} // namespace
} // namespace paste_test
