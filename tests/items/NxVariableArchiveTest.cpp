// Archive forms of the variable kinds: golden bytes, round trips, and hand-made objects of older
// schemas on both sides of the schema gates.

#include "ItemsTestSupport.h"

#include "core/NxXmlDump.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace items_test;

namespace {

// Checks the stored form of variable objects from both directions. Each ArchiveCase pairs a
// function that builds an object with one that spells out the bytes it must store to, and the
// round-trip test stores, compares, loads and stores again. The later tests write byte sequences
// by hand to load older schemas, to refuse newer ones and to cut data short. The last one stores
// objects while an XML dump is active and checks the order of the elements.
struct ArchiveCase {
    const char* what;
    std::function<std::unique_ptr<NxLumenVariable>()> make;
    std::function<NxGoldenBytes()> golden;
};

// The expected bytes follow one pattern: a class header with schema and class name, then the
// fields of the kind, then the common tail. Tail takes the type text, the type mask, the name and
// the id. Cases set further tail fields just where the object departs from the defaults.
std::vector<ArchiveCase> ArchiveCases() {
    std::vector<ArchiveCase> cases;
    cases.push_back({"float with public flags",
                     [] {
                         // The constructor arguments are value, global flag, scope and
                         // initialisation kind, so the 1 at the end is what tail.initKind repeats
                         // below.
                         auto item = std::make_unique<NxFloatVariable>(1.5f, true, 0, 1);
                         item->SetName("Flow");
                         item->SetId(3);
                         item->SetPublicAccessRead();
                         item->SetPublicAccessWrite();
                         return std::unique_ptr<NxLumenVariable>(std::move(item));
                     },
                     [] {
                         NxGoldenBytes bytes;
                         // 0x3FC00000 is the IEEE 754 single-precision pattern of 1.5: sign 0,
                         // exponent field 127, and the top fraction bit set for the half.
                         bytes.NewClass(2, "NxFloatVariable").U32(0x3FC00000);
                         VariableTail tail = Tail("Float", 0x10, "Flow", 3);
                         tail.initKind = 1;
                         tail.publicAccess = 1;
                         tail.publicAccessWrites = 1;
                         tail.AppendTo(bytes);
                         return bytes;
                     }});
    cases.push_back({"32-bit integer with its text",
                     [] {
                         auto item = std::make_unique<NxIntegerVariable>(0, true, 1, 4);
                         // The text is kept beside the number, so the way the value was written
                         // survives storing. 0x1A is 26, yet the archive must hold "0x1A" and not
                         // "26".
                         item->SetInitializeValue(26, "0x1A");
                         item->SetName("Hex");
                         item->SetId(4);
                         item->SetSecurity(9);
                         return std::unique_ptr<NxLumenVariable>(std::move(item));
                     },
                     [] {
                         NxGoldenBytes bytes;
                         bytes.NewClass(3, "NxIntegerVariable").I32(26).Str("0x1A");
                         VariableTail tail = Tail("Integer 32", 0x8, "Hex", 4);
                         tail.scope = 1;
                         tail.initKind = 4;
                         tail.security = 9;
                         tail.AppendTo(bytes);
                         return bytes;
                     }});
    cases.push_back({"64-bit -1 as two all-ones halves",
                     [] {
                         auto item = std::make_unique<NxInteger64Variable>(-1);
                         item->SetName("Big");
                         return std::unique_ptr<NxLumenVariable>(std::move(item));
                     },
                     [] {
                         NxGoldenBytes bytes;
                         bytes.NewClass(3, "NxInteger64Variable").U32(0xFFFFFFFF).U32(0xFFFFFFFF).Str("-1");
                         // No id was set on the object, so the tail is expected to carry -1, the
                         // id of an item that has none yet.
                         Tail("Integer 64", 0x4000, "Big", -1).AppendTo(bytes);
                         return bytes;
                     }});
    cases.push_back({"64-bit 0x80000000: the low half is not a sign",
                     [] {
                         // The value is 2 to the power of 31, which sets just the top bit of the
                         // low half. If that half were widened as a signed number, the upper half
                         // would fill with ones and the value would load as -2147483648.
                         auto item = std::make_unique<NxInteger64Variable>(0x80000000LL);
                         item->SetName("Big");
                         return std::unique_ptr<NxLumenVariable>(std::move(item));
                     },
                     [] {
                         NxGoldenBytes bytes;
                         // The high half comes first: 0, then 0x80000000. The text that follows is
                         // the full decimal value.
                         bytes.NewClass(3, "NxInteger64Variable").U32(0).U32(0x80000000).Str("2147483648");
                         Tail("Integer 64", 0x4000, "Big", -1).AppendTo(bytes);
                         return bytes;
                     }});
    cases.push_back({"down timer",
                     [] {
                         auto item = std::make_unique<NxTimerVariable>();
                         item->SetName("T1");
                         item->SetPublicAccessRead();
                         return std::unique_ptr<NxLumenVariable>(std::move(item));
                     },
                     [] {
                         NxGoldenBytes bytes;
                         // A timer has no fields of its own in the archive, so the tail follows
                         // the class header directly.
                         bytes.NewClass(2, "NxTimerVariable");
                         VariableTail tail = Tail("Down Timer", 0x20, "T1", -1);
                         tail.publicAccess = 1;
                         tail.AppendTo(bytes);
                         return bytes;
                     }});
    cases.push_back({"string with its value object",
                     [] {
                         // The length is passed explicitly because the value holds a zero byte in
                         // the middle. All four bytes, including the one after the zero, must
                         // reach the archive.
                         auto item = std::make_unique<NxStringVariable>(NxVintraString("hi\0x", 4), 8);
                         item->SetName("Msg");
                         return std::unique_ptr<NxLumenVariable>(std::move(item));
                     },
                     [] {
                         NxGoldenBytes bytes;
                         // The width of 8 comes first, then the value as a nested object with its
                         // own class header, a 16-bit length and the raw bytes without a
                         // terminator.
                         bytes.NewClass(2, "NxStringVariable").U16(8).NewClass(2, "NxVintraString").U16(4);
                         bytes.Raw(std::string_view("hi\0x", 4));
                         Tail("String", 0x40, "Msg", -1).AppendTo(bytes);
                         return bytes;
                     }});
    cases.push_back({"communication handle around the string form",
                     [] {
                         auto item = std::make_unique<NxStreamVariable>();
                         item->SetName("Port");
                         return std::unique_ptr<NxLumenVariable>(std::move(item));
                     },
                     [] {
                         NxGoldenBytes bytes;
                         // Two headers follow each other because the handle wraps the stored form
                         // of its string base class. The width 1024 is the handle's default, and
                         // an empty value is still written as an object of length 0.
                         bytes.NewClass(1, "NxStreamVariable").NewClass(2, "NxStringVariable").U16(1024);
                         bytes.NewClass(2, "NxVintraString").U16(0);
                         Tail("String", 0x40000, "Port", -1).AppendTo(bytes);
                         return bytes;
                     }});
    return cases;
}

TEST(VariableArchive, GoldenBytesAndRoundTrip) {
    TestApp app;
    for (const ArchiveCase& c : ArchiveCases()) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<NxLumenVariable> item = c.make();
        const std::vector<uint8_t> bytes = Store(*item);
        EXPECT_EQ(bytes, c.golden().Get());
        // Loading goes through the base type, so the class name in the bytes has to pick the
        // concrete class. The runtime class check below confirms that it did.
        const std::unique_ptr<NxLumenVariable> loaded = Load<NxLumenVariable>(bytes);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetRuntimeClass(), item->GetRuntimeClass());
        EXPECT_TRUE(loaded->IsEqualTo(*item));
        // IsEqualTo passes over some fields, such as the description, so equality alone could miss
        // a loss. Storing the loaded copy again compares whatever the archive holds.
        EXPECT_EQ(Store(*loaded), bytes);
    }
}

TEST(VariableArchive, SixtyFourBitHalvesLoadBack) {
    // The values exercise the split into halves: both all ones, just the top bit of the low half,
    // a low half of zero with a high half of 1, and the two ends of the range.
    for (int64_t value : {int64_t{-1}, int64_t{0x80000000LL}, int64_t{4294967296LL}, INT64_MIN, INT64_MAX}) {
        NxInteger64Variable variable(value);
        variable.SetName("Big");
        EXPECT_EQ(Load<NxInteger64Variable>(Store(variable))->GetInitializeValue(), value);
    }
}

// Objects stored before the value text (integer schemas 1 and 2) and before the public flags
// (variable schema 2).
TEST(VariableArchive, OlderSchemasLoadWithTheirDefaults) {
    struct Case {
        const char* what;
        NxGoldenBytes bytes;
        const char* text;
    };
    VariableTail oldTail = Tail("Integer 32", 0x8, "Old", 2);
    // The tail must be written in the older layout as well, since the variable part carries its
    // own schema, separate from that of the integer class.
    oldTail.variableSchema = 2;
    NxGoldenBytes int32Schema2;
    int32Schema2.NewClass(2, "NxIntegerVariable").I32(-12);
    oldTail.AppendTo(int32Schema2);

    VariableTail oldTail64 = Tail("Integer 64", 0x4000, "Old", 2);
    oldTail64.variableSchema = 2;
    NxGoldenBytes int64Schema1;
    // The halves are high 1 and low 0, which gives 1 * 2^32 + 0 = 4294967296. Reading them in the
    // wrong order would give 1.
    int64Schema1.NewClass(1, "NxInteger64Variable").U32(0x00000001).U32(0x00000000);
    oldTail64.AppendTo(int64Schema1);

    const Case cases[] = {{"32-bit schema 2", int32Schema2, "-12"},
                          {"64-bit schema 1", int64Schema1, "4294967296"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<NxLumenVariable> loaded = Load<NxLumenVariable>(c.bytes.Get());
        ASSERT_TRUE(loaded);
        NxLumenString text;
        loaded->GetInitializeValueText(text);
        // These bytes hold a number but no text, so the text has to be produced from the number:
        // -12 becomes "-12".
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(loaded->IsPublicAccessRead(), 0);
        EXPECT_EQ(loaded->IsPublicAccessWrite(), 0);
        EXPECT_EQ(loaded->GetName(), "Old");
    }
}

TEST(VariableArchive, VariableSchema2LeavesBothPublicFlagsClear) {
    VariableTail tail = Tail("Down Timer", 0x20, "T", 1);
    tail.variableSchema = 2;
    // A kind other than the default 0 shows that the field is really read from the older tail and
    // not left at its initial value.
    tail.initKind = 1;
    NxGoldenBytes bytes;
    bytes.NewClass(2, "NxTimerVariable");
    tail.AppendTo(bytes);
    const auto timer = Load<NxTimerVariable>(bytes.Get());
    EXPECT_EQ(timer->IsPublicAccessRead(), 0);
    EXPECT_EQ(timer->IsPublicAccessWrite(), 0);
    // The kind and the type text are checked too, so that a reader which skips the flags but loses
    // its place in the tail is noticed.
    EXPECT_EQ(timer->GetInitKind(), 1);
    EXPECT_EQ(timer->GetTypeText(), "Down Timer");
}

TEST(VariableArchive, SchemasNewerThanTheProgramAreRefused) {
    const struct {
        const char* what;
        NxGoldenBytes bytes;
    } cases[] = {
        {"32-bit schema 4", NxGoldenBytes().NewClass(4, "NxIntegerVariable").I32(1).Str("1")},
        {"64-bit schema 4", NxGoldenBytes().NewClass(4, "NxInteger64Variable").U32(0).U32(1).Str("1")},
        {"float schema 3 (the float's schema is strict)",
         NxGoldenBytes().NewClass(3, "NxFloatVariable").U32(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NxArchive in(c.bytes.Get());
        // ReadObject hands over the object it returns. The delete frees it if no exception comes,
        // so a failing expectation does not leak as well.
        EXPECT_THROW(delete in.ReadObject(), NxArchiveException);
    }
}

TEST(VariableArchive, CutShortDataRaisesAnArchiveError) {
    NxIntegerVariable variable(5);
    variable.SetName("Count");
    const std::vector<uint8_t> bytes = Store(variable);
    // The cut moves in steps of 7 from an empty archive upwards and stays below the full size, so
    // it falls both inside fields and between them.
    for (size_t size = 0; size < bytes.size(); size += 7) {
        NxArchive in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)));
        EXPECT_THROW(delete in.ReadObject(), NxArchiveException) << size;
    }
}

TEST(VariableArchive, XmlDumpHasOneElementPerClass) {
    NxInteger64Variable wide(-1);
    wide.SetName("Big");
    NxStreamVariable handle;
    handle.SetName("Port");
    NxTimerVariable timer;
    timer.SetName("T");
    NxIntegerVariable narrow(3);
    narrow.SetName("N");
    std::ostringstream dump;
    {
        // The inner block ends the dump scope before the text is read, and the four objects are
        // stored while the scope is alive.
        NxXmlDumpScope scope(dump);
        Store(wide);
        Store(handle);
        Store(timer);
        Store(narrow);
    }
    const std::string text = dump.str();
    size_t at = 0;
    // The tags must appear in this order, each search starting after the previous hit. The value
    // part is listed twice because -1 is stored as two halves of 0xFFFFFFFF, each printed unsigned
    // as 4294967295.
    for (const char* tag :
         {"<NxInteger64Variable>", "<nInitializeValuePart>4294967295</nInitializeValuePart>",
          "<nInitializeValuePart>4294967295</nInitializeValuePart>", "<m_strInitializeValue>",
          "<NxLumenItem>", "</NxInteger64Variable>", "<NxStreamVariable>", "<NxStringVariable>",
          "<m_wMaxStringLength>1024</m_wMaxStringLength>", "</NxStringVariable>", "</NxStreamVariable>",
          "<NxTimerVariable>", "</NxTimerVariable>", "<NxIntegerVariable>",
          "<m_nInitializeValue>3</m_nInitializeValue>", "</NxIntegerVariable>"}) {
        const size_t found = text.find(tag, at);
        // This has to stop the test, because adding 1 to npos wraps to 0 and the next search would
        // start again from the beginning.
        ASSERT_NE(found, std::string::npos) << tag << "\n" << text;
        at = found + 1;
    }
    // The base variable class gets no element of its own, although NxLumenItem does. No float was
    // stored, so its tag must be absent as well.
    EXPECT_EQ(text.find("<NxLumenVariable>"), std::string::npos);
    EXPECT_EQ(text.find("<NxFloatVariable>"), std::string::npos);
}

} // namespace
