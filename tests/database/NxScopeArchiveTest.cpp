// A chart's or subroutine's scope in its document archive: the layouts written (golden files)
// and the older subroutine layouts read.

#include "DatabaseTestSupport.h"
#include "fakes/NxGoldenFile.h"

#include "NxTestPaths.h"
#include "core/NxNumericLiteral.h"
#include "core/NxTypeMaskWords.h"
#include "fakes/NxTestRowName.h"
#include "items/NxIntegerVariable.h"
#include "items/NxStringLiteral.h"
#include "platform/archive/NxArchive.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace NxTypeMaskWords;

// NxGoldenBytes receives the actual bytes along with the name, so a caller passes its result in
// and then compares that same result with what comes back.
std::vector<uint8_t> Golden(const std::string& name, const std::vector<uint8_t>& actual) {
    return NxGoldenBytes("database/" + name, actual);
}

// ASSERT_EQ returns from the function it stands in, which is why this helper is void. A refused
// item ends the helper only, and the calling test runs on with the item absent.
template <class T>
void AddNamed(NxDataDude& db, const char* name, int id, const NxTypeMask& mask, int kind, int scopeId) {
    T item;
    item.SetName(name);
    item.SetId(id);
    item.SetTypeMask(mask);
    ASSERT_EQ(db.AddItem(item, nullptr, 0, kind, scopeId, 0), 1) << name;
}

// Uses EXPECT because ASSERT_EQ cannot stand in a function that returns a value. After a failed
// store the buffer is still returned, so the caller's comparison runs too.
std::vector<uint8_t> Store(NxDataDude& db, int kind, int id) {
    NxArchive ar;
    EXPECT_EQ(db.StoreScopeToArchive(kind, id, ar), 1);
    return ar.GetBuffer();
}

// The subroutine lists written in the table's order, as older programs laid them out.
const NxTypeMask kSubroutineOrder[] = {W2(kAllUnitsLow, kAllUnitsHigh),
                                       W3(kNumericVariables),
                                       W3(kNumericTables),
                                       W3(kStringVariable),
                                       W3(kCommunicationHandle),
                                       W3(kStringTable),
                                       W0(0xF0000000u),
                                       W1(kAnalogInput | kAnalogOutput),
                                       W1(kPidLoops),
                                       W1(kEventReactions),
                                       W3(kNumericLiterals),
                                       W3(kStringLiterals),
                                       W1(kEventReactionGroup),
                                       W1(kChart),
                                       W3(kPointer),
                                       W3(kPointerTable)};
// Kept out of kSubroutineOrder because its place is what differs between the layouts. OlderLayout
// inserts it where the flags say.
const NxTypeMask kSerialChannels = W1(kSerialChannel);

class ScopeArchiveTest : public DatabaseTest {
protected:
    // A subroutine scope with two numeric variables ("Not Available" among them) and a
    // serial-channel list whose next id tells it apart.
    void MakeSubroutine(int id) {
        // The scope has to exist before the next lines, which reach its lists by kind and id.
        ASSERT_EQ(db.AddScope("", NxScopeSubroutine, id, nullptr), 1);
        AddNamed<NxIntegerVariable>(db, "Count", -2, W3(0x8), NxScopeSubroutine, id);
        AddNamed<NxIntegerVariable>(db, "Not Available", -3, W3(0x8), NxScopeSubroutine, id);
        // The serial-channel list gets no items, so names could not show whether it was read from
        // the right place. A next id of 42 coming back does.
        db.GetScopeItemLists(NxScopeSubroutine, id)->FindListForType(kSerialChannels)->SetNextId(42);
    }
    // The lists of the subroutine in the given order, the serial channels after the analog
    // points and/or at the end.
    std::vector<uint8_t> OlderLayout(int id, bool serialAfterAnalog, bool serialAtEnd) {
        // Serializes the live lists of db, so MakeSubroutine must have run for the same id. With
        // both flags false the bytes are the graphics and the sixteen lists of kSubroutineOrder.
        NxArchive ar;
        db.GetScopeGraphics(NxScopeSubroutine, id)->Serialize(ar);
        NxItemListsManager* lists = db.GetScopeItemLists(NxScopeSubroutine, id);
        for (const NxTypeMask& mask : kSubroutineOrder) {
            lists->FindListForType(mask)->Serialize(ar);
            // Matches the analog entry of kSubroutineOrder by its whole mask. If that entry were
            // split into inputs and outputs, the comparison would fail and the serial channels
            // would be left out without an error here.
            if (serialAfterAnalog && mask == W1(kAnalogInput | kAnalogOutput))
                lists->FindListForType(kSerialChannels)->Serialize(ar);
        }
        if (serialAtEnd)
            lists->FindListForType(kSerialChannels)->Serialize(ar);
        return ar.GetBuffer();
    }
    // Loads the bytes into a new database; the archive must be read to its end.
    std::vector<std::string> Load(NxDataDude& into, const std::vector<uint8_t>& bytes, int kind, int id,
                                  int schema, const char* version) {
        // The archive is made over existing bytes, so loading starts at their beginning. A list
        // the loader skips or expects wrongly leaves bytes over, which AtEnd shows even when the
        // names come out right.
        NxArchive ar(bytes);
        EXPECT_EQ(into.LoadScopeFromArchive("", kind, id, nullptr, ar, schema, version), 1);
        EXPECT_TRUE(ar.AtEnd()) << version << " schema " << schema;
        std::vector<std::string> names;
        // The names come out grouped in this order, whatever order the archive has: numeric
        // variables, numeric literals, string literals. Expected results must follow it, as in
        // "12" before "hello".
        for (const NxTypeMask& mask : {W3(kNumericVariables), W3(kNumericLiterals), W3(kStringLiterals)}) {
            NxDataDude::ItemList* list = into.GetScopeItemLists(kind, id)->FindListForType(mask);
            // A scope may have no list for a mask, so a null list counts as an empty one.
            for (size_t i = 0; list && i < list->GetCount(); ++i)
                names.push_back(list->GetAt(i)->GetName());
        }
        return names;
    }
};

TEST_F(ScopeArchiveTest, AChartScopeHoldsItsGraphicsAndLiterals) {
    ASSERT_EQ(db.AddScope("", NxScopeChart, 3, nullptr), 1);
    AddNamed<NxNumericLiteral>(db, "12", 0, W3(0x1), NxScopeChart, 3);
    AddNamed<NxStringLiteral>(db, "hello", 1, W3(0x4), NxScopeChart, 3);
    const std::vector<uint8_t> bytes = Store(db, NxScopeChart, 3);
    EXPECT_EQ(bytes, Golden("chart-scope.bin", bytes));

    NxDataDude other;
    EXPECT_EQ(Load(other, bytes, NxScopeChart, 3, 6, "R10.5b"), (std::vector<std::string>{"12", "hello"}));
    // Storing the loaded copy again must give the same bytes, which also covers content that the
    // names returned by Load do not show.
    EXPECT_EQ(Store(other, NxScopeChart, 3), bytes);
    NxArchive none;
    // Only chart 3 was added, so id 4 is unknown and the store reports 0.
    EXPECT_EQ(db.StoreScopeToArchive(NxScopeChart, 4, none), 0);
    EXPECT_TRUE(none.GetBuffer().empty()) << "nothing is written for a scope that does not exist";
}

TEST_F(ScopeArchiveTest, ASubroutineScopeWritesEighteenListsAndDropsNotAvailableOnLoad) {
    MakeSubroutine(-5);
    const std::vector<uint8_t> bytes = Store(db, NxScopeSubroutine, -5);
    EXPECT_EQ(bytes, Golden("subroutine-scope.bin", bytes));
    // Compares the written bytes with a layout put together list by list, so a change in the
    // writer's order fails here independently of the golden file.
    EXPECT_EQ(bytes, OlderLayout(-5, false, true)) << "the serial channels come last";

    NxDataDude other;
    EXPECT_EQ(Load(other, bytes, NxScopeSubroutine, -5, 6, "R10.5b"), std::vector<std::string>{"Count"});
    EXPECT_EQ(other.GetScopeItemLists(NxScopeSubroutine, -5)->FindListForType(kSerialChannels)->GetNextId(),
              42);
}

// One layout to read: the schema and version handed to the loader, and the two flags that tell
// OlderLayout where to put the serial channels. They must agree, or the loader looks for the list
// where it is not.
struct OlderLayoutRow {
    const char* what;
    int schema;
    const char* version;
    bool serialAfterAnalog;
    bool serialAtEnd;
};
void PrintTo(const OlderLayoutRow& row, std::ostream* os) {
    *os << row.what;
}

class OlderSubroutineLayoutTest : public ScopeArchiveTest,
                                  public ::testing::WithParamInterface<OlderLayoutRow> {};

TEST_P(OlderSubroutineLayoutTest, IsReadWithTheSerialChannelsWhereItHasThem) {
    const OlderLayoutRow& row = GetParam();
    MakeSubroutine(-5);
    NxDataDude other;
    EXPECT_EQ(Load(other, OlderLayout(-5, row.serialAfterAnalog, row.serialAtEnd), NxScopeSubroutine, -5,
                   row.schema, row.version),
              std::vector<std::string>{"Count"});
    // With the list in the bytes, the marker 42 must come back. Without it the list must keep its
    // initial next id, which is taken from a newly made manager instead of being written here as a
    // number.
    const int expectedNextId = row.serialAfterAnalog || row.serialAtEnd
                                   ? 42
                                   : NxItemListsManager(2).FindListForType(kSerialChannels)->GetNextId();
    EXPECT_EQ(other.GetScopeItemLists(NxScopeSubroutine, -5)->FindListForType(kSerialChannels)->GetNextId(),
              expectedNextId);
}

// Three rows share schema 5 yet differ in layout: R10.1a and B10.1b have the serial channels,
// R9.4a does not. The schema alone therefore cannot decide, and the version text must be looked at
// as well.
INSTANTIATE_TEST_SUITE_P(
    Layouts, OlderSubroutineLayoutTest,
    ::testing::Values(OlderLayoutRow{"R10_1a_after_analog_points", 5, "R10.1a", true, false},
                      OlderLayoutRow{"B10_1b_after_analog_points", 5, "B10.1b", true, false},
                      OlderLayoutRow{"schema_5_none", 5, "R9.4a", false, false},
                      OlderLayoutRow{"schema_6_at_the_end", 6, "R10.2a", false, true}),
    NxTestRowName());

} // namespace
