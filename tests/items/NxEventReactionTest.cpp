// The event/reaction: stored forms, copies, controller code (with every shipped definition),
// references, restore and report block; the definition pair it reads by kind.

#include "UnitItemsTestSupport.h"

#include "core/NxGoldenBytes.h"
#include "core/NxRecordBytes.h"
#include "fakes/NxTestRowName.h"
#include "items/NxDeletedItemList.h"
#include "items/NxLumenVariable.h"
#include "items/events/NxOperandKinds.h"

#include <set>

using namespace unit_items_test;

namespace {

// Event and reaction definition ids of the shipped files.
enum : int {
    // Event ids and reaction ids are separate number ranges, so 1 and 4 occur in both groups with
    // different meanings. Give an event id to the event setters and a reaction id to the reaction
    // setters; the compiler does not tell them apart.
    kPointTurnsOn = 1,
    kCounterReaches = 3,
    kInputsMatch = 4,
    kValueAboveLimit = 101,
    kOddValueType = 9, // added by a test: value type 7
    kReactionNone = 1,
    kSetOutputs = 4,
    kClearCounter = 5,
    kAddToCounter = 8,
    kRampOutput = 104,
};

// The event/reaction most tests start from: on U1 at position 20, counting DI0 to 7 and adding
// -3 to it.
std::unique_ptr<NxEventReaction> CounterEr(int id = 31, const char* name = "ER1") {
    auto item = UnitItemsApp::MakeEr(DigitalEr(), id, name, kDigitalUnit, 20);
    item->SetEventDefinitionId(kCounterReaches);
    item->SetEventOperandId(kInputPoint);
    item->SetEventValue(7);
    item->SetReactionDefinitionId(kAddToCounter);
    item->SetReactionOperandId(kInputPoint);
    // The value is held as a plain 32-bit word, so -3 becomes 0xFFFFFFFD here. The value type of
    // the definition decides later whether the word is written as a number, a float or a pair of
    // masks.
    item->SetReactionValue(static_cast<uint32_t>(-3));
    return item;
}

// The own fields of a new item in the archive.
NxGoldenBytes& NewItemFields(NxGoldenBytes& b) {
    // Five ids start at -1, meaning not set, and the other fields at 0. The comparison is byte for
    // byte, so a field added to the class must be added here at the place where it is serialized.
    b.I32(-1).I32(-1).I32(-1).U8(0);
    b.I32(0).I32(0).I32(-1).I32(0).I32(0).I32(-1).I32(0).I32(0).I32(0).I32(0).I32(0);
    return b;
}

// Appends the base class parts, which follow the own fields in the archive, so call it after those
// are written. It hands back the same object for chaining. The 0x08 in the second mask word is the
// digital event/reaction kind.
NxGoldenBytes& ItemPart(NxGoldenBytes& b, const char* name, int32_t id) {
    return b.NewClass(4, "NxLumenItem")
        .Str(" ")
        .U8(0)
        .I32(1)
        .NewClass(3, "NxTypeMask")
        .Mask(0, 0x08, 0, 0, 0)
        .I32(-1)
        .NewClass(2, "NxLumenObject")
        .Str(name)
        .I32(id)
        .I32(0);
}

} // namespace

// ---- Definitions by kind ----

TEST(EventReactionDefinitions, PairByItemKindAndUnitKind) {
    // The kind is a bit in one particular word of the mask: 0x08 and 0x10 in word 1 lead to the
    // digital and analog definitions, while 0x20 in that word or 0x08 in word 2 leads to none.
    EXPECT_EQ(NxDefinitionLists::PairOfEventReactionKind(W1(0x08)), NxDefinitionLists::DigitalUnitPair);
    EXPECT_EQ(NxDefinitionLists::PairOfEventReactionKind(W1(0x10)), NxDefinitionLists::AnalogUnitPair);
    EXPECT_EQ(NxDefinitionLists::PairOfEventReactionKind(W1(0x20)), NxDefinitionLists::NoPair);
    EXPECT_EQ(NxDefinitionLists::PairOfEventReactionKind(W2(0x08)), NxDefinitionLists::NoPair);
    EXPECT_EQ(NxDefinitionLists::PairOfUnitKind(0x00010000), NxDefinitionLists::DigitalUnitPair);
    EXPECT_EQ(NxDefinitionLists::PairOfUnitKind(0x02000000), NxDefinitionLists::AnalogUnitPair);
    EXPECT_EQ(NxDefinitionLists::PairOfUnitKind(0x10), NxDefinitionLists::NoPair);
    UnitItemsApp app;
    EXPECT_EQ(app.Lists().FindEventDefinition(NxDefinitionLists::NoPair, kPointTurnsOn), nullptr);
    // A definition id means something only within its pair: id 1 is in the digital list, so the
    // same number looked up in the analog list gives null.
    EXPECT_EQ(app.Lists().FindEventDefinition(NxDefinitionLists::AnalogUnitPair, kPointTurnsOn), nullptr);
    ASSERT_NE(app.Lists().FindEventDefinition(NxDefinitionLists::DigitalUnitPair, kPointTurnsOn), nullptr);
}

// ---- Stored forms ----

TEST(EventReactionArchive, NewItemGoldenAndRoundTrip) {
    UnitItemsApp app;
    NxEventReaction item;
    // Only kind, name and id are set below, so the golden bytes pin down the values the
    // constructor gives to the other stored fields.
    item.SetTypeMask(DigitalEr());
    item.SetName("E");
    item.SetId(7);
    NxGoldenBytes expected;
    expected.NewClass(3, "NxEventReaction");
    NewItemFields(expected);
    ItemPart(expected, "E", 7);
    EXPECT_EQ(FirstDifference(Store(item), expected.Get()), -1);

    auto full = CounterEr();
    full->SetInterruptOnEvent(1);
    full->SetEnabled(1);
    auto loaded = Load<NxEventReaction>(Store(*full));
    ASSERT_TRUE(loaded);
    // Comparing the two archives covers the stored fields without naming them. A field that is
    // neither written nor read would not show up here; the golden bytes and the record tests have
    // to catch that.
    EXPECT_EQ(Store(*loaded), Store(*full));
}

TEST(EventReactionArchive, OlderSchemasHoldTheDefinitionIdsOnly) {
    UnitItemsApp app;
    for (uint16_t schema : {1, 2}) {
        SCOPED_TRACE(schema);
        NxGoldenBytes b;
        // The two numbers are the event and the reaction definition id, with the base class part
        // directly behind them. What the old form does not hold keeps its constructor value, hence
        // the -1 for unit and operand below.
        b.NewClass(schema, "NxEventReaction").I32(3).I32(8);
        ItemPart(b, "OLD", 5);
        auto item = Load<NxEventReaction>(b.Get());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetEventDefinitionId(), 3);
        EXPECT_EQ(item->GetReactionDefinitionId(), 8);
        EXPECT_EQ(item->GetUnitId(), -1);
        EXPECT_EQ(item->GetEventOperandId(), -1);
        EXPECT_EQ(item->GetName(), "OLD");
    }
    // Read with no schema (the value -1): every field.
    auto source = CounterEr();
    NxArchive out;
    // Calling Serialize directly writes no class header, so the reader learns no schema. A test
    // for old forms written as "schema below 3" would also catch -1 and drop the unit, the
    // position and the values.
    source->Serialize(out);
    NxArchive in(out.GetBuffer());
    NxEventReaction item;
    item.Serialize(in);
    EXPECT_EQ(item.GetUnitId(), kDigitalUnit);
    EXPECT_EQ(item.GetNumber(), 20);
    EXPECT_EQ(item.GetReactionValue(), static_cast<uint32_t>(-3));
}

TEST(EventReactionRecord, ValuesOnlyUnderTheirValueTypes) {
    UnitItemsApp app;
    // Value type 4: the must-on word, then the must-off word.
    auto masks = UnitItemsApp::MakeEr(DigitalEr(), 31, "ER1", kDigitalUnit, 20);
    masks->SetEventDefinitionId(kInputsMatch);
    // The must-on mask is the upper half of the word and the must-off mask the lower, so 0x0005
    // and 0x0002 make 0x00050002, the form that the controller code test expects as $00050002.
    masks->SetEventValue(NxEventReaction::MustOnOffValue(0x0005, 0x0002));
    masks->SetEventValueType(9);
    masks->SetReactionDefinitionId(kReactionNone); // value types 0
    masks->SetReactionValue(0x1234);
    masks->SetReactionValue2(0x5678);
    masks->SetScanOnRun(1);
    masks->SetEnabled(1);
    std::vector<uint8_t> bytes = ToRecord(*masks, NxEventReaction::kRecordSize);

    Record expected(NxEventReaction::kRecordSize);
    expected.Head("ER1", 31, 0, DigitalEr());
    // The position takes a single byte at 216, so the four-byte fields behind it start at odd
    // offsets: 217, 221, 225, 229. They cannot be read through a structure with default alignment.
    expected.I32(212, kDigitalUnit).U8(216, 20).I32(217, 0).I32(221, 1).I32(225, kInputsMatch).I32(229, -1);
    // The masks are stored as two 16-bit words, must-on first: 05 00 02 00. Writing 0x00050002 as
    // one little-endian 32-bit number would give 02 00 05 00 and exchange the masks.
    expected.U8(233, 0x05).U8(234, 0x00).U8(235, 0x02).U8(236, 0x00).I32(237, 9);
    expected.I32(241, kReactionNone).I32(245, -1).I32(253, 0).I32(265, 1);
    EXPECT_EQ(FirstDifference(bytes, expected.Bytes()), -1);

    NxEventReaction loaded(bytes);
    EXPECT_EQ(loaded.GetEventValue(), NxEventReaction::MustOnOffValue(5, 2));
    EXPECT_EQ(loaded.GetReactionValue(), 0u);
    EXPECT_EQ(ToRecord(loaded, NxEventReaction::kRecordSize), bytes);

    // Value type 0 in the record reads 0 whatever the bytes hold.
    std::vector<uint8_t> dirty = bytes;
    // The bytes are changed behind the item's back, because an item whose reaction has value type
    // 0 would not write them. Reading has to consult the definition as well, not just copy the
    // number.
    NxRecordBytes::PutUInt32(dirty, NxEventReaction::kReactionValueOffset, 0xFFFF);
    EXPECT_EQ(NxEventReaction(dirty).GetReactionValue(), 0u);

    // Types 1 to 3 carry the values: a counter value and a signed amount.
    auto counter = CounterEr();
    bytes = ToRecord(*counter, NxEventReaction::kRecordSize);
    EXPECT_EQ(NxRecordBytes::GetUInt32(bytes, NxEventReaction::kEventValueOffset), 7u);
    EXPECT_EQ(NxRecordBytes::GetInt32(bytes, NxEventReaction::kReactionValueOffset), -3);
    EXPECT_EQ(NxEventReaction(bytes).GetReactionValue(), static_cast<uint32_t>(-3));
}

TEST(EventReactionRecord, MissingDefinitionsNeitherWriteNorReadValues) {
    UnitItemsApp app;
    struct Case {
        const char* what;
        NxTypeMask kind;
        int eventDefinition;
    };
    // All three cases end without an event definition: id 77 is in no list, kind 0x20 has no pair
    // of lists, and id 3 is looked up among the analog events, where it is not found. Without a
    // definition there is no value type, so the value is written as 0.
    for (const Case& c : {Case{"unknown definition", DigitalEr(), 77}, Case{"kind of no family", W1(0x20), 3},
                          Case{"analog kind, digital definition", AnalogEr(), 3}}) {
        SCOPED_TRACE(c.what);
        auto item = CounterEr();
        item->SetTypeMask(c.kind);
        item->SetEventDefinitionId(c.eventDefinition);
        std::vector<uint8_t> bytes = ToRecord(*item, NxEventReaction::kRecordSize);
        EXPECT_EQ(NxRecordBytes::GetUInt32(bytes, NxEventReaction::kEventValueOffset), 0u);
        // Even a number that is present in the record is ignored when its value type cannot be
        // found, so 99 reads as 0.
        NxRecordBytes::PutUInt32(bytes, NxEventReaction::kEventValueOffset, 99);
        EXPECT_EQ(NxEventReaction(bytes).GetEventValue(), 0u);
        // A copy keeps its values.
        EXPECT_EQ(NxEventReaction(*item).GetEventValue(), 7u);
        EXPECT_EQ(item->GetReactionTargetId(), -1);
    }
}

// ---- Copies ----

TEST(EventReactionCopy, AssignmentKeepsValuesOfUnsetDefinitions) {
    UnitItemsApp app;
    auto target = CounterEr();
    NxEventReaction edited(*target);
    // Assignment takes the definition id in any case but the value only when the edited item has a
    // definition. The event value therefore stays 7 instead of becoming 100, while the reaction,
    // whose definition is still set, takes 200. The copy constructor used above makes no such
    // distinction.
    edited.SetEventDefinitionId(-1);
    edited.SetEventValue(100);
    edited.SetReactionValue(200);
    edited.SetScanOnRun(1);
    *target = edited;
    EXPECT_EQ(target->GetEventValue(), 7u);
    EXPECT_EQ(target->GetReactionValue(), 200u);
    EXPECT_EQ(target->IsScanOnRun(), 1);
    EXPECT_EQ(target->GetEventDefinitionId(), -1);

    // The item update writes an edited copy back with it.
    app.StoreStrategy();
    app.Store(*CounterEr());
    auto copy = CounterEr();
    copy->SetEventValue(11);
    copy->SetNumber(21);
    ASSERT_EQ(app.GetDataDude().UpdateItem(*copy, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    auto stored = app.Find(31, NxEventReaction::AllEventReactions());
    auto* er = dynamic_cast<NxEventReaction*>(stored.get());
    ASSERT_TRUE(er);
    EXPECT_EQ(er->GetEventValue(), 11u);
    EXPECT_EQ(er->GetNumber(), 21);
}

TEST(EventReactionItem, SmallOperations) {
    UnitItemsApp app;
    NxEventReaction fresh;
    // An operand that is not set is held as -1 and compared like any other id, so asking for -1
    // matches a new item. Callers should rule out -1 first if that is not wanted.
    EXPECT_TRUE(fresh.UsesItem(-1));
    auto item = CounterEr();
    EXPECT_TRUE(item->UsesItem(kInputPoint));
    EXPECT_FALSE(item->UsesItem(kOutputPoint));
    EXPECT_EQ(item->GetReactionTargetId(), -1);
    // The operand id alone does not make a target. With the previous reaction the operand was a
    // point and the answer was -1; this definition makes the operand an event/reaction, and its id
    // is returned.
    item->SetReactionDefinitionId(6); // enable event/reaction
    item->SetReactionOperandId(kTargetEr);
    EXPECT_EQ(item->GetReactionTargetId(), kTargetEr);
    std::vector<NxWatchType> types;
    EXPECT_EQ(item->GetWatchTypes(types), 1);
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[3].m_nCode, 8);
    EXPECT_EQ(types[3].m_strLabel, "Interrupt");
    EXPECT_EQ(NxEventReaction::StripAccelerator("&Must On/Off"), "Must On/Off");
    // A single ampersand marks the accelerator key and is dropped, while a doubled one stands for
    // a literal ampersand and leaves one behind.
    EXPECT_EQ(NxEventReaction::StripAccelerator("A&&B"), "A&B");
    EXPECT_EQ(item->EditWithDialog(kDigitalUnit, 20), -1);
}

// ---- Controller code ----

class EventReactionCode : public ::testing::Test {
protected:
    void SetUp() override { app.StoreStrategy(); }
    UnitItemsApp app;
};

TEST_F(EventReactionCode, PassesOneToThree) {
    auto item = CounterEr();
    item->SetSecurity(2);
    // Pass 2 needs the item in the database: for an item that is not stored it writes its lines
    // and still answers 0, as the last failure case below shows.
    app.Store(*item);
    EXPECT_EQ(RunPass(*item, 1).text, "2 E/R %~ER1\n");
    // The four lines are unit, event and flags; event operand and value; reaction operand and
    // values; position, group and name. The reaction number written is not the definition id: id 8
    // is written as 7, and further down id 5 as 4 and id 104 as 19.
    const PassOutput definition = RunPass(*item, 2);
    EXPECT_EQ(definition.result, 1);
    EXPECT_EQ(definition.text, "%U1 3 0\n"
                               "~DI0 7 0 \n"
                               "7 ~DI0 -3 0 \n"
                               "20 )G1 %~ER1 EventReaction\n");
    EXPECT_EQ(RunPass(*item, 3).text, " %~ER1 ,\n");
    for (int pass : {0, 4, 5, 6, 7, 8}) {
        const PassOutput other = RunPass(*item, pass);
        EXPECT_EQ(other.result, 1) << pass;
        EXPECT_EQ(other.text, "") << pass;
    }
    NxTextFileWriter closed;
    EXPECT_EQ(item->WriteControllerCode(closed, 1), 0);
}

TEST_F(EventReactionCode, FlagsValuesAndGroupWord) {
    struct Case {
        const char* what;
        std::function<void(NxEventReaction&)> edit;
        int line; // the line of the four to check
        const char* text;
    };
    // The flags add up: 64 for interrupt and 128 for scan on run make 192. The last two cases test
    // the edges of group G1, which holds position 31 but not 15; without a group the word is 0. A
    // reaction of value type -1 writes -1 for both values, whatever the item holds.
    const Case cases[] = {
        {"no flags", [](NxEventReaction&) {}, 0, "%U1 3 0"},
        {"interrupt", [](NxEventReaction& e) { e.SetInterruptOnEvent(1); }, 0, "%U1 3 64"},
        {"scan on run", [](NxEventReaction& e) { e.SetScanOnRun(1); }, 0, "%U1 3 128"},
        {"both", [](NxEventReaction& e) { e.SetScanOnRun(1), e.SetInterruptOnEvent(1); }, 0, "%U1 3 192"},
        {"must-on and must-off masks, no operand",
         [](NxEventReaction& e) {
             // The item still has DI0 as its event operand from CounterEr, yet 0 is written in its
             // place: the definition decides whether an operand exists, not the id stored in the
             // item.
             e.SetEventDefinitionId(kInputsMatch);
             e.SetEventValue(NxEventReaction::MustOnOffValue(0x0005, 0x0002));
         },
         1, "0 $00050002 0 "},
        {"value type -1", [](NxEventReaction& e) { e.SetReactionDefinitionId(kClearCounter); }, 2,
         "4 ~DI0 -1 -1 "},
        {"float value and value-type selection",
         [](NxEventReaction& e) {
             // Kind, unit and both definitions have to change family together, since definitions
             // are looked up by family. An analog definition on a digital unit would not be found
             // and the pass would fail.
             e.SetTypeMask(AnalogEr());
             e.SetUnitId(kAnalogUnit);
             e.SetEventDefinitionId(kValueAboveLimit);
             e.SetEventOperandId(kAnalogIn);
             e.SetEventValue(FloatWord(1.5f));
             e.SetEventValueType(2);
             e.SetReactionDefinitionId(kRampOutput);
             e.SetReactionOperandId(kAnalogOut);
             e.SetReactionValueType(2);
             e.SetReactionValue(FloatWord(9.0f));
             e.SetReactionValue2(FloatWord(0.25f));
         },
         1, "~AI0    1.5000 18 "},
        {"reaction selection replaces its first value",
         [](NxEventReaction& e) {
             e.SetTypeMask(AnalogEr());
             e.SetUnitId(kAnalogUnit);
             e.SetEventDefinitionId(kValueAboveLimit);
             e.SetEventOperandId(kAnalogIn);
             e.SetReactionDefinitionId(kRampOutput);
             e.SetReactionOperandId(kAnalogOut);
             e.SetReactionValueType(2);
             // This 9.0 must not appear in the text. The selection of 2 is written as 18 in the
             // place of the first value, and the second value, 0.25, still follows it.
             e.SetReactionValue(FloatWord(9.0f));
             e.SetReactionValue2(FloatWord(0.25f));
         },
         2, "19 ~AO1 18    0.2500 "},
        {"no group holds the position", [](NxEventReaction& e) { e.SetNumber(15); }, 3,
         "15 0 %~ER1 EventReaction"},
        {"last position of the group", [](NxEventReaction& e) { e.SetNumber(31); }, 3,
         "31 )G1 %~ER1 EventReaction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = CounterEr();
        c.edit(*item);
        app.Store(*item);
        const PassOutput output = RunPass(*item, 2);
        EXPECT_EQ(output.result, 1);
        std::vector<std::string> lines;
        // Only text closed by a line feed counts as a line, so a piece left unfinished at the end
        // is not listed.
        for (size_t start = 0, end; (end = output.text.find('\n', start)) != std::string::npos;
             start = end + 1)
            lines.push_back(output.text.substr(start, end - start));
        ASSERT_EQ(lines.size(), 4u) << output.text;
        EXPECT_EQ(lines[static_cast<size_t>(c.line)], c.text);
        // The cases all use id 31, so the item has to leave the database before the next case
        // stores its own.
        app.Remove(item->GetId(), NxEventReaction::AllEventReactions());
    }
}

TEST_F(EventReactionCode, EveryFailureLeavesTheLinesWrittenBeforeIt) {
    // An event of a value type the controller does not know.
    auto odd = std::make_unique<NxEventDefinition>();
    // The item finds this definition under id 9 like a shipped one and writes the unit line with
    // it, then fails at value type 7 when the event value is due.
    ASSERT_EQ(odd->ParseRecordLine("9,9,1172007,Odd,0,0, ,7, "), 1);
    app.Lists().m_Events[0].Add(std::move(odd));

    struct Case {
        const char* what;
        std::function<void(NxEventReaction&)> edit;
        bool store;
        const char* text;
    };
    // A result of 0 does not mean that nothing was written: the text shows how far the pass came.
    // A lookup that fails in the middle of the first line leaves "%U1 " without a line feed, and a
    // missing operand leaves whole lines only. "%M1 " shows that the family comes from the unit,
    // not from the item's kind.
    const Case cases[] = {
        {"unit missing", [](NxEventReaction& e) { e.SetUnitId(99); }, true, ""},
        {"event definition missing", [](NxEventReaction& e) { e.SetEventDefinitionId(77); }, true, "%U1 "},
        {"event operand missing", [](NxEventReaction& e) { e.SetEventOperandId(99); }, true, "%U1 3 0\n"},
        {"event value type unknown", [](NxEventReaction& e) { e.SetEventDefinitionId(kOddValueType); }, true,
         "%U1 9 0\n"},
        {"unit of neither family", [](NxEventReaction& e) { e.SetUnitId(kOtherUnit); }, true, "%M1 "},
        {"reaction definition missing", [](NxEventReaction& e) { e.SetReactionDefinitionId(77); }, true,
         "%U1 3 0\n~DI0 7 0 \n"},
        {"reaction operand missing", [](NxEventReaction& e) { e.SetReactionOperandId(kOutputPoint + 100); },
         true, "%U1 3 0\n~DI0 7 0 \n"},
        {"item not stored", [](NxEventReaction&) {}, false,
         "%U1 3 0\n~DI0 7 0 \n7 ~DI0 -3 0 \n20 )G1 %~ER1 EventReaction\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = CounterEr();
        c.edit(*item);
        if (c.store)
            app.Store(*item);
        const PassOutput output = RunPass(*item, 2);
        EXPECT_EQ(output.result, 0);
        EXPECT_EQ(output.text, c.text);
        if (c.store)
            app.Remove(item->GetId(), NxEventReaction::AllEventReactions());
    }
}

// Every shipped event and reaction compiles in an event/reaction on a unit of its family, and
// together they use every value type, both families and every operand kind set.
TEST_F(EventReactionCode, EveryShippedDefinitionCompiles) {
    const int operandIds[] = {kInputPoint, kOutputPoint, kAnalogIn, kAnalogOut, kTargetEr, kGroup, kLoop};
    // Picks the first stored item whose kind fits the definition, or -1 when none does. That is
    // right for a definition without an operand; for one that needs an operand the compile below
    // would fail, so a gap in the id list shows up.
    auto operandFor = [&](const NxTypeMask& kinds) {
        for (int id : operandIds)
            if (std::unique_ptr<NxLumenItem> item = app.Find(id, kinds))
                return id;
        return -1;
    };
    std::set<int> valueTypes;
    std::set<const NxOperandKinds::KindSet*> eventSets, reactionSets;
    // The id is raised before use, so the first item gets 101. The items stay stored for the rest
    // of the test, so id and name must differ from one to the next, while they can all share
    // position 3.
    int id = 100;
    for (int pair : {NxDefinitionLists::DigitalUnitPair, NxDefinitionLists::AnalogUnitPair}) {
        const bool digital = pair == NxDefinitionLists::DigitalUnitPair;
        // An empty list would let the loops below run zero times and test no definition of this
        // family, so it has to stop the test here.
        ASSERT_GT(app.Lists().m_Events[pair].GetCount(), 0u);
        ASSERT_GT(app.Lists().m_Reactions[pair].GetCount(), 0u);
        const auto& events = app.Lists().m_Events[pair];
        const auto& reactions = app.Lists().m_Reactions[pair];
        for (size_t e = 0; e < events.GetCount(); ++e) {
            for (size_t r = 0; r < reactions.GetCount(); ++r) {
                const NxEventDefinition* event = events.GetAt(e);
                const NxReactionDefinition* reaction = reactions.GetAt(r);
                SCOPED_TRACE(event->GetName() + " / " + reaction->GetName());
                ++id;
                const std::string name = "E" + std::to_string(id);
                auto item = UnitItemsApp::MakeEr(digital ? DigitalEr() : AnalogEr(), id, name.c_str(),
                                                 digital ? kDigitalUnit : kAnalogUnit, 3);
                item->SetEventDefinitionId(event->GetId());
                item->SetEventOperandId(operandFor(event->GetOperandTypeMask()));
                item->SetReactionDefinitionId(reaction->GetId());
                item->SetReactionOperandId(operandFor(reaction->GetOperandTypeMask()));
                app.Store(*item);
                EXPECT_EQ(RunPass(*item, 2).result, 1);
                valueTypes.insert(
                    {event->GetValueType(), reaction->GetValueType(), reaction->GetValue2Type()});
                eventSets.insert(NxOperandKinds::FindKindSet(NxOperandKinds::Order::eventCode,
                                                             event->GetOperandTypeMask()));
                reactionSets.insert(NxOperandKinds::FindKindSet(NxOperandKinds::Order::reactionCode,
                                                                reaction->GetOperandTypeMask()));
            }
        }
    }
    // The sets guard the shipped files rather than the code: if the last definition of some value
    // type disappeared, a branch of the writer would go untested, and this comparison would fail.
    EXPECT_EQ(valueTypes, (std::set<int>{-1, 0, 1, 2, 3, 4}));
    // Every set of each order, and the definitions without an operand.
    EXPECT_EQ(eventSets.size(), 4u + 1);
    EXPECT_EQ(reactionSets.size(), 6u + 1);
}

// ---- References and restore ----

class EventReactionReferences : public ::testing::Test {
protected:
    void SetUp() override {
        app.StoreStrategy();
        // Points on channels 2, 3 and 17 of U1 besides DI0 and DO1.
        auto unit = app.FindUnit(kDigitalUnit);
        for (int channel : {2, 3, 17}) {
            // Point and unit have to name each other: the slot holds the id 60 + channel, so
            // channels 2, 3 and 17 get 62, 63 and 77, and the point carries the unit and channel.
            unit->SetChannelSlot(channel, DigitalInput(), 60 + channel);
            app.Store(*MakePoint(DigitalInput(), 60 + channel, kDigitalUnit, channel, -1,
                                 ("DI" + std::to_string(channel)).c_str()));
        }
        // The slots were set on the unit in hand; this update puts them into the strategy, where
        // the walk over the masks looks channels up.
        ASSERT_EQ(app.GetDataDude().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    }
    // The event's inputs: channels 0 and 2 on, channel 0 off; the reaction's outputs: channel 3
    // on, channel 1 off. No 16-bit mask names channel 17.
    std::unique_ptr<NxEventReaction> MaskEr() {
        auto item = UnitItemsApp::MakeEr(DigitalEr(), 32, "ER2", kDigitalUnit, 1);
        item->SetEventDefinitionId(kInputsMatch);
        item->SetEventValue(NxEventReaction::MustOnOffValue(0x0005, 0x0001));
        item->SetReactionDefinitionId(kSetOutputs);
        item->SetReactionValue(NxEventReaction::MustOnOffValue(0x0008, 0x0002));
        return item;
    }
    // Gives the counts in the fixed order DI0, DO1, DI2, DI3, DI17, which is how the expected
    // lists below are to be read.
    std::vector<int> Counts() {
        std::vector<int> counts;
        const int ids[] = {kInputPoint, kOutputPoint, 62, 63, 77};
        for (int id : ids)
            counts.push_back(app.RefCount(id, W0(0xF0000000)));
        return counts;
    }
    UnitItemsApp app;
};

TEST_F(EventReactionReferences, OperandsAndMaskPointsOncePerMask) {
    auto masks = MaskEr();
    masks->AdjustReferenceCounts(1);
    // DI0 by two masks, DO1 (channel 1) by the reaction's must-off mask, DI2 and DI3 once,
    // DI17 never.
    EXPECT_EQ(Counts(), (std::vector<int>{2, 1, 1, 1, 0}));
    // Taking references away has to follow the same walk as adding them, including the second
    // reference to DI0, or counts would be left over.
    masks->AdjustReferenceCounts(0);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0, 0, 0}));

    auto counter = CounterEr();
    counter->SetReactionDefinitionId(6); // enable event/reaction ER_T
    counter->SetReactionOperandId(kTargetEr);
    counter->AdjustReferenceCounts(1);
    EXPECT_EQ(app.RefCount(kInputPoint, W0(0xF0000000)), 1);
    EXPECT_EQ(app.RefCount(kTargetEr, NxEventReaction::AllEventReactions()), 1);
    // The owning unit is not counted by this call; its reference comes from CheckOwningUnit, as
    // the group's restore test shows.
    EXPECT_EQ(app.RefCount(kDigitalUnit, W2(0xFFFF733F, 7)), 0);
}

TEST_F(EventReactionReferences, AMissingOperandStopsTheWalk) {
    auto item = MaskEr();
    // This event needs an operand, and item 99 does not exist, so the walk ends there. The
    // reaction's masks would otherwise have counted DI3 and DO1.
    item->SetEventDefinitionId(kCounterReaches);
    item->SetEventOperandId(99);
    item->AdjustReferenceCounts(1);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(EventReactionRestore, BringsBackUnitOperandsAndMaskPoints) {
    for (int restore : {1, 0}) {
        SCOPED_TRACE(restore);
        UnitItemsApp fresh;
        fresh.StoreStrategy();
        NxDataDude& database = fresh.GetDataDude();
        // U1 with DI0 and the point on channel 2 deleted; the unit's slot 2 is empty.
        std::unique_ptr<NxLumenItem> unit = fresh.Remove(kDigitalUnit, W2(0xFFFF733F, 7));
        std::unique_ptr<NxLumenItem> inputPoint = fresh.Remove(kInputPoint, DigitalInput());
        ASSERT_TRUE(unit && inputPoint);
        fresh.Document().AddDeletedItem(std::move(unit));
        fresh.Document().AddDeletedItem(std::move(inputPoint));
        // This point was never stored: it exists in the deleted list alone, and the unit's slot 2
        // knows nothing of it. The restore has to find it by unit and channel.
        fresh.Document().AddDeletedItem(MakePoint(DigitalInput(), 62, kDigitalUnit, 2, -1, "DI2"));

        auto item = CounterEr();
        item->SetReactionDefinitionId(kSetOutputs);
        // 0x0004 is bit 2, so the reaction needs the point on channel 2, the one that has to come
        // back from the deleted items.
        item->SetReactionValue(NxEventReaction::MustOnOffValue(0x0004, 0));
        // The first round brings the items back. The second finds them present and must add one
        // more reference without storing them again, whatever the restore argument is.
        for (int round = 0; round < 2; ++round)
            item->CheckOwningUnit(restore);

        auto stored = fresh.FindUnit(kDigitalUnit);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->GetChannelSlot(2)->m_nId, 62);
        EXPECT_EQ(fresh.RefCount(kInputPoint, W0(0xF0000000)), 2); // one per round
        EXPECT_EQ(fresh.RefCount(62, W0(0xF0000000)), 2);
        // The argument decides only about the list: with 1 the three entries are taken off it,
        // with 0 they stay, although the items are back in the strategy either way.
        EXPECT_EQ(fresh.Document().GetDeletedItems().GetCount(), restore ? 0u : 3u);
        int points = 0;
        database.CountItems(points, W0(0xF0000000), NxScopeStrategy, -1, 0, 1);
        EXPECT_EQ(points, 3); // DI0, DO1, DI2: none twice
    }
}

// ---- Report ----

TEST(EventReactionReport, DetailsBlock) {
    UnitItemsApp app;
    app.StoreStrategy();
    auto item = CounterEr();
    item->SetDescription("Counts");
    item->SetScanOnRun(1);
    item->SetEnabled(1);
    item->SetSecurity(3);
    NxRecordingReport report;
    item->PrintDetails(report, 1);
    // Labels are padded to 20 characters. The operand and value labels, such as Counter and
    // Amount, vary with the chosen event or reaction, while those in capitals belong to the block
    // itself.
    auto row = [](const char* label, const std::string& value) { return Label(label, 20) + value + "\r\n"; };
    EXPECT_EQ(report.Text(), row("NAME: ", "ER1") + row("DESCRIPTION: ", "Counts") + row("I/O UNIT: ", "U1") +
                                 row("SCAN ON RUN: ", "Yes") + row("INTERRUPT ON EVENT: ", "No") +
                                 row("EVENT TYPE: ", "Counter Reaches Value") + row("Counter", "DI0") +
                                 row("Count", "7") + row("REACTION TYPE: ", "Add to Counter") +
                                 row("Counter", "DI0") + row("Amount", "-3") + row("ENABLE: ", "Enabled") +
                                 row("SECURITY: ", "3") + row("\tREFERENCE COUNT: ", "0") + "\r\n\r\n");
    ASSERT_GE(report.Runs().size(), 2u);
    EXPECT_EQ(report.Runs()[0].style, NxRichTextDocument::bold);
    EXPECT_EQ(report.Runs()[1], (NxRecordingReport::Run{"ER1", NxRichTextDocument::italic}));

    // Masks without an operand; a missing operand ends the block after its label.
    auto masks = UnitItemsApp::MakeEr(DigitalEr(), 32, "ER2", kDigitalUnit, 1);
    masks->SetEventDefinitionId(kInputsMatch);
    masks->SetEventValue(NxEventReaction::MustOnOffValue(5, 2));
    masks->SetReactionDefinitionId(kClearCounter);
    masks->SetReactionOperandId(99);
    NxRecordingReport second;
    masks->PrintDetails(second, 0);
    // The one event value prints as two rows, 5 and 2. The reaction's operand 99 cannot be found,
    // so its label stands alone and the enable and reference count rows are left out, but the
    // closing blank lines are still written.
    EXPECT_EQ(second.Text(), row("NAME: ", "ER2") + row("I/O UNIT: ", "U1") + row("SCAN ON RUN: ", "No") +
                                 row("INTERRUPT ON EVENT: ", "No") +
                                 row("EVENT TYPE: ", "Inputs Match Pattern") + row("MUST ON MASK: ", "5") +
                                 row("MUST OFF MASK: ", "2") + row("REACTION TYPE: ", "Clear Counter") +
                                 row("Counter", "") + "\r\n\r\n");
}
