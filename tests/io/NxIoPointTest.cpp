// The I/O point base: its record with the derived unit fields, its archive, the normalisation of
// its definition code, the frame of its controller code, its restore and its editor entry
// points.

#include "IoTestSupport.h"

#include "core/NxXmlDump.h"
#include "io/NxChannelRenumbering.h"
#include "items/NxDeletedItemList.h"
#include "platform/text/NxTextFileWriter.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace io_test;

namespace {

// Holds the point base to known bytes, texts and stored items. SamplePoint gives one fully set
// point, and PointRecord and PointArchive spell out the bytes it must produce, so a change to one
// of its values has to be made there too. TaggedPoint and RunPass drive the controller code pass
// by pass. The restore tests let a point find its unit in the database or among the deleted items.
// The PointEditing tests set the answer of a hooked editor, then check which editor was called and
// what the unit's slots hold.
std::unique_ptr<NxIoPoint> SamplePoint(int32_t definition = 601) {
    auto point = MakePoint(DigitalInput(), 12, 3, 33, definition, "P1");
    point->SetRefCount(1);
    point->SetSecurity(2);
    point->SetEnabled(1);
    point->SetWatchdogEnabled(1);
    point->SetQualityIndicatorEnabled(1);
    point->SetPublicAccess();
    return point;
}

// The words from 212 on start with unit id, definition and channel and must match SamplePoint.
// Capacity at 224 and high density at 236 are not set on the point; they are worked out from its
// unit and module when the record is written, so the caller supplies them.
Record PointRecord(int32_t definition, int32_t capacity, int32_t highDensity) {
    Record r(NxIoPoint::kPointPartSize);
    r.Head("P1", 12, 1, DigitalInput()).U8(207, 2);
    return r.I32(212, 3)
        .I32(216, definition)
        .I32(220, 33)
        .I32(224, capacity)
        .I32(228, 1)
        .I32(232, 1)
        .I32(236, highDensity)
        .I32(240, 1)
        .I32(244, 1)
        .I32(248, 0);
}

struct RecordCase {
    const char* name;
    NxTypeMask unitKind; // empty: no unit
    int moduleChannels;  // the point's module definition; 0: none
    int capacity;
    int highDensity;
};

class PointRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(PointRecordTest, DerivesTheUnitFields) {
    const RecordCase& c = GetParam();
    IoTestApp app;
    if (c.moduleChannels)
        app.AddDigitalModule(true, 601, c.moduleChannels);
    if (c.unitKind.IsNonEmpty()) {
        // Has 512 channels in every case, while the expected capacity is 1024, 512 or 64: it
        // follows the unit's kind and not its channel count.
        auto unit = MakeUnit(c.unitKind, 512, 16, 3);
        app.Store(*unit);
    }
    const std::vector<uint8_t> record = ToRecord(*SamplePoint(), NxIoPoint::kPointPartSize);
    EXPECT_EQ(FirstDifference(record, PointRecord(601, c.capacity, c.highDensity).Bytes()), -1);
    const NxIoPoint loaded(record);
    EXPECT_EQ(ToRecord(loaded, NxIoPoint::kPointPartSize), record);
}

// High density is 1 on the first two families even with a 4-channel module or none. On kind 0x10
// it depends on the module: 16 channels give 1, 4 or none give 0. Without a unit both fields are
// 0.
INSTANTIATE_TEST_SUITE_P(Units, PointRecordTest,
                         ::testing::Values(RecordCase{"NewerFamily", W2(0x04000000), 4, 1024, 1},
                                           RecordCase{"RemoteFamily", W2(0, 2), 0, 1024, 1},
                                           RecordCase{"WideRackSixteenChannelModule", W2(0x10), 16, 512, 1},
                                           RecordCase{"WideRackFourChannelModule", W2(0x10), 4, 512, 0},
                                           RecordCase{"WideRackNoModule", W2(0x10), 0, 512, 0},
                                           RecordCase{"LegacyUnit", W2(0x1), 16, 64, 0},
                                           RecordCase{"UnitDeleted", NxTypeMask(), 16, 0, 0}),
                         [](const ::testing::TestParamInfo<RecordCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(IoPoint, RecordRenumbersOnlyThePointsOfWidenedUnits) {
    IoTestApp app;
    auto channelOf = [](int32_t stored, int32_t unitId) {
        Record r = PointRecord(601, 0, 0);
        r.I32(220, stored).I32(212, unitId);
        return NxIoPoint(r.Bytes()).GetChannel();
    };
    EXPECT_EQ(channelOf(5, 3), 5);
    app.Document().GetChannelRenumbering().AddWidenedUnit(3);
    // A stored number counts 4 channels per module and becomes one of 32 per module: 5 is module
    // 1, channel 1, so 32 + 1 = 33, and 9 is module 2, channel 1, so 64 + 1 = 65.
    EXPECT_EQ(channelOf(5, 3), 33);
    EXPECT_EQ(channelOf(9, 3), 65);
    EXPECT_EQ(channelOf(9, 4), 9); // a unit stored with its 512 channels
    // Closing the strategy forgets the widened units, so the same record gives 9 again.
    app.CloseStrategy();
    EXPECT_EQ(channelOf(9, 3), 9);
}

TEST(IoPoint, DefinitionCodesAreNormalisedWhereverTheyEnter) {
    IoTestApp app;
    const int32_t old = 3000;
    const int32_t current = 0x60000014;
    // Three ways in are checked with the same code: the record, the copy constructor and the
    // archive each turn 3000 into 0x60000014.
    EXPECT_EQ(NxIoPoint(PointRecord(old, 0, 0).Bytes()).GetDefinitionId(), current);
    auto point = SamplePoint(old);
    EXPECT_EQ(NxIoPoint(*point).GetDefinitionId(), current);
    EXPECT_EQ(Load<NxIoPoint>(Store(*point))->GetDefinitionId(), current);
    NxIoPoint assigned;
    assigned = *point; // assignment copies as it is
    EXPECT_EQ(assigned.GetDefinitionId(), old);

    app.AddDigitalModule(true, 2012, 4);
    const NxIoModuleDefinition* merged = app.Lists().m_DigitalInputs.FindById(2012);
    // The module is found under 2012, yet the point takes 2011: the constructor normalises the
    // module's id too.
    const NxIoPoint fromModule("A", 3, 4, merged);
    EXPECT_EQ(fromModule.GetDefinitionId(), 2011);
    EXPECT_EQ(fromModule.IsEnabled(), 1);
    // The cast picks the constructor that takes a definition. A null one leaves the point with
    // definition -1.
    EXPECT_EQ(NxIoPoint("B", 3, 4, static_cast<const NxIoModuleDefinition*>(nullptr)).GetDefinitionId(), -1);
}

NxGoldenBytes PointArchive(uint16_t schema, int32_t channel) {
    NxGoldenBytes b;
    b.NewClass(schema, "NxIoPoint").I32(3).I32(601);
    // Before schema 3 the channel is a single byte, so it cannot hold more than 255.
    if (schema < 3)
        b.U8(static_cast<uint8_t>(channel));
    else
        b.I32(channel);
    b.I32(1).I32(1);
    // Schema 4 adds quality indicator, public access and public writes, in that order.
    if (schema >= 4)
        b.I32(1).I32(1).I32(0);
    return b.NewClass(4, "NxLumenItem")
        .Str(" ")
        .U8(2)
        .I32(1)
        .NewClass(3, "NxTypeMask")
        .Mask(0x40000000, 0, 0, 0, 0)
        .I32(-1)
        .NewClass(2, "NxLumenObject")
        .Str("P1")
        .I32(12)
        .I32(1);
}

TEST(IoPoint, ArchiveSchemas) {
    IoTestApp app;
    auto point = SamplePoint();
    // Fits a byte but lies above 127, so a signed read of the old schema would give a negative
    // channel.
    point->SetChannel(200);
    EXPECT_EQ(Store(*point), PointArchive(4, 200).Get());

    auto old = Load<NxIoPoint>(PointArchive(2, 200).Get());
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GetChannel(), 200);
    EXPECT_EQ(old->GetPublicAccess(), 0);
    EXPECT_EQ(old->IsQualityIndicatorEnabled(), 0);
    EXPECT_EQ(old->IsWatchdogEnabled(), 1);
    // With the two flags that schema 2 lacks set by hand, the old point must store as the current
    // one does.
    old->SetQualityIndicatorEnabled(1);
    old->SetPublicAccess();
    EXPECT_EQ(Store(*old), PointArchive(4, 200).Get());
    // 70000 needs more than 16 bits, so it shows that the whole word is read.
    auto three = Load<NxIoPoint>(PointArchive(3, 70000).Get());
    ASSERT_TRUE(three);
    EXPECT_EQ(three->GetChannel(), 70000);
    EXPECT_EQ(three->GetPublicAccessWrites(), 0);

    std::ostringstream out;
    {
        // While the scope lives, storing writes XML to out. It ends before the text is read.
        NxXmlDumpScope scope(out);
        Store(*point);
    }
    EXPECT_EQ(out.str().substr(0, out.str().find("\t<NxLumenItem>")),
              "<NxIoPoint>\n"
              "\t<m_IdOfOwningIoUnit>3</m_IdOfOwningIoUnit>\n"
              "\t<m_IdOfDefinition>601</m_IdOfDefinition>\n"
              "\t<m_nChannel>200</m_nChannel>\n"
              "\t<m_bIsEnabled>1</m_bIsEnabled>\n"
              "\t<m_bIsWatchdogEnabled>1</m_bIsWatchdogEnabled>\n"
              "\t<m_bIsQualityIndicatorEnabled>1</m_bIsQualityIndicatorEnabled>\n"
              "\t<m_bPublicAccess>1</m_bPublicAccess>\n"
              "\t<m_bPublicAccessWrites>0</m_bPublicAccessWrites>\n");
    EXPECT_EQ(out.str().substr(out.str().size() - 13), "</NxIoPoint>\n");
}

TEST(IoPoint, StatusTexts) {
    // 65535 has a text of its own. -1 and 65536 give Bad, so the code is compared as a full int:
    // cut to 16 bits they would read as 65535 and 0.
    const struct {
        int code;
        const char* text;
    } cases[] = {{0, "Good"},
                 {1, "Divide by zero"},
                 {6, "Value out of range - Low"},
                 {9, "Open circuit / blown fuse"},
                 {12, "Digital channel stuck OFF"},
                 {13, "Bad"},
                 {-1, "Bad"},
                 {65535, "Unresolved error"},
                 {65536, "Bad"}};
    for (const auto& c : cases)
        EXPECT_EQ(NxIoPoint::GetStatusText(c.code), c.text) << c.code;
}

// ---- Controller code ----

// A point kind that writes its public tag name in pass 8, as the analog and digital points do.
class TaggedPoint : public NxIoPoint {
public:
    using NxIoPoint::NxIoPoint;
    // Pass 8 adds a tag name and writes no line; the other passes go to the base.
    int WritePointCode(NxTextFileWriter& file, int pass, int extended) override {
        if (pass == 8)
            return AddPublicTagName(NxPublicTagForm::AnalogPoint);
        return NxIoPoint::WritePointCode(file, pass, extended);
    }
};

// Goes in through WriteControllerCode, which must reach the point's own WritePointCode; the tags
// of TaggedPoint show that it does.
std::string RunPass(NxIoPoint& point, int pass, int* result) {
    std::string text;
    NxTextFileWriter writer(&text);
    *result = point.WriteControllerCode(writer, pass);
    writer.Close();
    return text;
}

TEST(IoPoint, ArrayEntryIsTheOnlyLineOfTheBase) {
    IoTestApp app;
    auto point = SamplePoint();
    for (int pass = 0; pass <= 8; ++pass) {
        int result = 0;
        EXPECT_EQ(RunPass(*point, pass, &result), pass == 3 ? "~P1 ,\r\n" : "") << pass;
        EXPECT_EQ(result, 1) << pass;
    }
    // Never opened, so pass 3 has nowhere to write and must return 0.
    NxTextFileWriter closed;
    EXPECT_EQ(point->WritePointCode(closed, 3, 0), 0);
    // A name that would break the line stops the compile.
    point->SetName("P 1\n");
    int result = 1;
    EXPECT_EQ(RunPass(*point, 3, &result), "");
    EXPECT_EQ(result, 0);
    // One message, from the bad name; the closed writer above reported none.
    EXPECT_EQ(app.Messages().Count(), 1u);
}

TEST(IoPoint, PublicTagNames) {
    // Write access counts just together with public access: the third case sets it alone and gets
    // no tag.
    const struct {
        bool access;
        bool writes;
        std::vector<NxLumenString> tags;
    } cases[] = {{true, false, {"aio.T1"}}, {true, true, {"aio.T1.rw"}}, {false, true, {}}};
    for (const auto& c : cases) {
        IoTestApp app;
        TaggedPoint point;
        point.SetName("T1");
        if (c.access)
            point.SetPublicAccess();
        if (c.writes)
            point.SetPublicAccessWrites();
        int result = 0;
        RunPass(point, 8, &result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(app.GetPublicTags(), c.tags);
    }
}

TEST(IoPoint, PositionWordsOfTheDeclarations) {
    IoTestApp app;
    auto wide = MakeUnit(W2(0x40000000), 512, 16, 3, "HUB1");
    auto point = SamplePoint();
    point->SetChannel(37);
    // 512 channels over 16 modules is 32 each, so 37 is channel 5 of module 1, written 5 1. The 2
    // after the unit is the security value of SamplePoint.
    EXPECT_EQ(point->FormatPositionWords(*wide), " 5  1 %HUB1 2 POINT.TNG ~P1\n");
    EXPECT_EQ(point->FormatExtendedPositionWords(*wide), " 5  1 %HUB1 2 ");
    EXPECT_EQ(point->FormatExtendedDeclarationEnd(0x1A), "$1A POINT.TNGX ~P1\n");
    // Legacy point index: 32 channels per module mapped back to 4, x 4 on the 0x02000000 kind.
    const struct {
        NxTypeMask kind;
        int channels;
        int modules;
        int channel;
        int index;
    } cases[] = {{W2(0x40000000), 512, 16, 33, 5},
                 {W2(0x40000000), 512, 16, 37, 4},
                 {W2(0x02000000), 16, 16, 3, 12},
                 {W2(0x10), 64, 16, 7, 7},
                 {W2(0x1), 16, 16, 7, 7}};
    // 33 is module 1, channel 1, so 1 x 4 + 1 = 5. 37 is channel 5 of module 1, past the first
    // four, and is expected at 4, the module's first index. On kind 0x02000000 channel 3 gives 3 x
    // 4 = 12.
    for (const auto& c : cases) {
        auto unit = MakeUnit(c.kind, c.channels, c.modules, 3, "HUB1");
        point->SetChannel(c.channel);
        EXPECT_EQ(point->GetLegacyPointIndex(*unit), c.index) << c.channel;
    }
    // Uses the channel 7 left by the last case above: 7 x 4 = 28.
    EXPECT_EQ(point->FormatLegacyPosition(*MakeUnit(W2(0x02000000), 16, 16, 3, "HUB1")),
              "28 %HUB1 2 POINT ~P1\n");
}

// ---- Restore ----

TEST(IoPoint, RestoreAttachesToTheUnitInTheDatabase) {
    IoTestApp app;
    auto unit = MakeUnit<NxDigitalIoUnit>(W2(0x1), 16, 16, 3);
    app.Store(*unit);
    auto point = MakePoint(DigitalInput(), 12, 3, 4, 1);
    // Writes to the stored unit: slot 4 gets the point and the unit's reference count becomes 1.
    // The point itself need not be stored.
    point->CheckOwningUnit(1);
    auto stored = app.FindUnit(3);
    EXPECT_EQ(stored->GetChannelSlot(4)->m_nId, 12);
    EXPECT_EQ(stored->GetRefCount(), 1);
}

TEST(IoPoint, RestoreBringsTheUnitBackFromTheDeletedItems) {
    // Both values bring the unit into the database. With 1 it leaves the deleted items, with 0 it
    // stays there as well, which gives the counts 1 and 2.
    for (int restore : {1, 0}) {
        SCOPED_TRACE(restore);
        IoTestApp app;
        NxDeletedItemList& deleted = app.Document().GetDeletedItems();
        // A deleted point with the unit's id is not the unit.
        app.Document().AddDeletedItem(MakePoint(DigitalInput(), 3, 9, 0, -1, "A_POINT"));
        app.Document().AddDeletedItem(MakeUnit<NxDigitalIoUnit>(W2(0x1), 16, 16, 3, "B_UNIT"));
        auto point = MakePoint(DigitalInput(), 12, 3, 4, 1);
        point->CheckOwningUnit(restore);
        auto stored = app.FindUnit(3);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->GetName(), "B_UNIT");
        EXPECT_EQ(stored->GetChannelSlot(4)->m_nId, 12);
        EXPECT_EQ(deleted.GetCount(), restore ? 1u : 2u);

        // Restoring again finds the unit in the database: it is never added twice.
        auto other = MakePoint(DigitalInput(), 13, 3, 5, 1, "P2");
        other->CheckOwningUnit(restore);
        int units = 0;
        app.GetDataDude().CountItems(units, W2(0xFFFF733F, 7), NxScopeStrategy, -1, 0, 1);
        EXPECT_EQ(units, 1);
        EXPECT_EQ(app.FindUnit(3)->GetChannelSlot(5)->m_nId, 13);
    }
    // Without the unit anywhere nothing happens.
    IoTestApp app;
    MakePoint(DigitalInput(), 12, 3, 4, 1)->CheckOwningUnit(1);
    EXPECT_FALSE(app.FindUnit(3));
}

// ---- Editor entry points ----

class PointEditing : public ::testing::Test {
protected:
    // One unit of each sort: digital with id 3, analog with id 4 and mixed with id 5. The kind of
    // a new point follows from the first two but not from the third.
    void SetUp() override {
        digital = MakeUnit<NxDigitalIoUnit>(W2(0x1), 16, 16, 3, "D1");
        app.Store(*digital);
        analog = MakeUnit<NxAnalogIoUnit>(W2(0x8), 4, 4, 4, "A1");
        app.Store(*analog);
        mixed = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x10), 64, 16, 5, "M1");
        app.Store(*mixed);
    }
    // The editor stores a point with the id on the channel when it answers OK.
    void EditorStores(const NxTypeMask& kind, int id, int unitId, int channel) {
        app.Hooks().m_answer = 1;
        app.Hooks().m_resultId = id;
        // Captures the arguments by value, because it runs later, when this call has returned.
        app.Hooks().m_onOk = [this, kind, id, unitId, channel] {
            auto point = MakePoint(kind, id, unitId, channel, 1, "NEW");
            app.Store(*point);
        };
    }

    IoTestApp app;
    std::unique_ptr<NxIoUnit> digital, analog, mixed;
};

struct Notified : NxIoUnitChangeNotify {
    // Keeps the ids in order, so a second or wrong notification shows.
    void OnIoUnitChanged(int unitId) override { units.push_back(unitId); }
    std::vector<int> units;
};

TEST_F(PointEditing, AddPointAtChannelStoresTheUnitAndNotifies) {
    EditorStores(DigitalInput(), 7, 3, 4);
    Notified notify;
    EXPECT_EQ(NxIoPoint::AddPointAtChannel(3, 4, &notify), 7);
    EXPECT_EQ(app.FindUnit(3)->GetChannelSlot(4)->m_nId, 7);
    EXPECT_EQ(notify.units, std::vector<int>{3});
    ASSERT_EQ(app.Hooks().m_calls.size(), 1u);
    const auto& call = app.Hooks().m_calls[0];
    EXPECT_EQ(call.editor, "digital");
    EXPECT_EQ(call.addMode, 1);
    EXPECT_EQ(call.channel, 4);
    ASSERT_EQ(app.Document().m_questions.size(), 1u);
    // The document is asked about the location with the mask of the digital kinds for a digital
    // unit, and with W1(0x3) for the analog one below.
    EXPECT_EQ(app.Document().m_questions[0].kind, W0(0xF0000000));
    EXPECT_EQ(app.Document().m_questions[0].position, 4);

    EditorStores(AnalogOutput(), 8, 4, 2);
    EXPECT_EQ(NxIoPoint::AddPointAtChannel(4, 2, nullptr), 8);
    EXPECT_EQ(app.Hooks().m_calls.back().editor, "analog");
    EXPECT_EQ(app.Document().m_questions.back().kind, W1(0x3));
}

TEST_F(PointEditing, AddPointAtChannelRefusals) {
    // editorCalls tells where a refusal falls: 0 means before the editor opens, 1 after it has
    // run.
    const struct {
        const char* name;
        int unitId;
        int channel;
        int answer;
        int refuseLocation;
        size_t editorCalls;
    } cases[] = {
        {"MissingUnit", 9, 0, 1, 0, 0},     {"ChannelBelowZero", 3, -1, 1, 0, 0},
        {"ChannelAtCount", 3, 16, 1, 0, 0}, {"MixedUnit", 5, 0, 1, 0, 0},
        {"LocationRefused", 3, 0, 1, 1, 0}, {"Cancelled", 3, 0, 2, 0, 1},
        {"PointNotStored", 3, 0, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.Hooks().m_calls.clear();
        app.Hooks().m_answer = c.answer;
        app.Hooks().m_resultId = 99; // nothing stored under it
        // Drops the storing step, so an OK leaves id 99 without a point.
        app.Hooks().m_onOk = nullptr;
        app.Document().m_refuseLocation = c.refuseLocation;
        EXPECT_EQ(NxIoPoint::AddPointAtChannel(c.unitId, c.channel, nullptr), -1);
        EXPECT_EQ(app.Hooks().m_calls.size(), c.editorCalls);
    }
    EXPECT_EQ(app.FindUnit(3)->CountUsedChannels(), 0);
}

TEST_F(PointEditing, AddPointOfKindAtChannelTakesTheCallersKind) {
    EditorStores(AnalogInput(), 9, 5, 8);
    // The mixed unit, refused by AddPointAtChannel, works here because the caller names the kind.
    EXPECT_EQ(NxIoPoint::AddPointOfKindAtChannel(AnalogInput(), 6, 5, 8), 9);
    EXPECT_EQ(app.Hooks().m_calls.back().editor, "analog");
    EXPECT_EQ(app.Hooks().m_calls.back().option, 6);
    EXPECT_EQ(app.FindUnit(5)->GetChannelSlot(8)->m_nId, 9);

    EditorStores(DigitalOutput(), 10, 3, 1);
    EXPECT_EQ(NxIoPoint::AddPointOfKindAtChannel(DigitalOutput(), 6, 3, 1), 10);
    EXPECT_EQ(app.Hooks().m_calls.back().editor, "digital");
    EXPECT_EQ(app.Hooks().m_calls.back().option, 1); // the unit has no module slots

    app.Hooks().m_calls.clear();
    // This kind belongs to neither editor: -1 comes back and nothing opens.
    EXPECT_EQ(NxIoPoint::AddPointOfKindAtChannel(W1(0x400), 0, 5, 8), -1);
    EXPECT_TRUE(app.Hooks().m_calls.empty());
}

TEST_F(PointEditing, EditPointAtChannel) {
    auto point = MakePoint(DigitalInput(), 7, 5, 9, 1);
    app.Store(*point);
    auto unit = app.FindUnit(5);
    unit->AttachPoint(DigitalInput(), 7, 9, 601);
    app.GetDataDude().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);

    // An unknown unit gives 0, but a channel past the end, a cancel and an id without a point give
    // -1.
    EXPECT_EQ(point->EditPointAtChannel(99, 9), 0);
    EXPECT_EQ(point->EditPointAtChannel(5, 64), -1);
    app.Hooks().m_answer = 2;
    EXPECT_EQ(point->EditPointAtChannel(5, 9), -1);
    const auto& call = app.Hooks().m_calls.back();
    EXPECT_EQ(call.editor, "digital");
    EXPECT_EQ(call.addMode, 0);
    EXPECT_EQ(call.pointId, 7);
    EXPECT_EQ(call.moduleKinds, DigitalInput()); // the module slot of a module-based unit

    app.Hooks().m_answer = 1;
    app.Hooks().m_resultId = 7;
    EXPECT_EQ(point->EditPointAtChannel(5, 9), 7);
    EXPECT_EQ(app.FindUnit(5)->GetRefCount(), 1); // put back on its channel, still one reference
    app.Hooks().m_resultId = 55;
    EXPECT_EQ(point->EditPointAtChannel(5, 9), -1);
}

TEST_F(PointEditing, ConfigurePointsDialogByUnitKind) {
    // Four requests leave three calls: -1 opens the dialog without a unit, recorded as 0, the
    // mixed unit opens its module points, the digital unit its points, and the unknown 99 nothing.
    NxIoUnit::OpenConfigurePointsDialog(-1);
    NxIoUnit::OpenConfigurePointsDialog(5);
    NxIoUnit::OpenConfigurePointsDialog(3);
    NxIoUnit::OpenConfigurePointsDialog(99);
    std::vector<std::string> editors;
    for (const auto& call : app.Hooks().m_calls)
        editors.push_back(call.editor + " " + std::to_string(call.unitId));
    EXPECT_EQ(editors, (std::vector<std::string>{"configure io 0", "module points 5", "points 3"}));
    EXPECT_EQ(app.Hooks().m_calls.back().pointId, -1);
}

} // namespace
