// Tag-database records and archive forms of the tables, the pointer variable and the pointer
// table: golden bytes written from the layouts, round trips, the schema gates and the legacy
// pointer mask.

#include "ItemsTestSupport.h"

#include "core/NxRecordBytes.h"
#include "core/NxXmlDump.h"
#include "items/NxFloatTable.h"
#include "items/NxInteger64Table.h"
#include "items/NxIntegerTable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStringTable.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace items_test;

namespace {

// Gives the fields common to the kinds fixed values. The expected records pass TableHead no name,
// id, reference count or security, so what it writes for them has to agree with the values here;
// change both together. The concrete type is returned so that callers can go on with the kind's
// own setters.
template <class T> std::unique_ptr<T> Described(std::unique_ptr<T> item) {
    item->SetName("T");
    item->SetId(3);
    item->SetRefCount(2);
    item->SetDescription("d");
    item->SetSecurity(9);
    item->SetPublicAccessRead();
    return item;
}

// Pairs an item with the bytes it must produce. Both directions are covered: make feeds the writer
// and load feeds the reader.
struct RecordCase {
    const char* what;
    // Record length in bytes, given as a plain number in the rows. It therefore pins the size
    // independently of each class's kRecordSize constant.
    size_t size;
    std::function<std::unique_ptr<NxLumenItem>()> make;
    std::function<std::unique_ptr<NxLumenItem>(std::span<const uint8_t>)> load;
    // Built from offsets and values alone, without the writer under test, so a mistake shared by
    // writer and reader still shows.
    Record golden;
};

// The offsets in these rows are the stored layout. A changed offset would make existing records
// unreadable, so a failing row is a compatibility matter and not just a test to update.
std::vector<RecordCase> RecordCases() {
    std::vector<RecordCase> cases;
    cases.push_back({"integer table keeps its typed text", 278,
                     [] {
                         auto table = Described(std::make_unique<NxIntegerTable>(true, 0, 1));
                         table->SetNumberOfElements(10);
                         // Number and text are stored side by side: 255 as a word at offset 240,
                         // "0xFF" from offset 248. Keeping the text is what lets the hexadecimal
                         // form survive a reload instead of turning into "255".
                         table->SetInitializeValue(255, "0xFF");
                         return table;
                     },
                     Loader<NxIntegerTable>(),
                     Record(278).TableHead(0x100, 10, 0).U32(240, 255).Text(248, "0xFF")});
    cases.push_back({"float table", 278,
                     [] {
                         auto table = Described(std::make_unique<NxFloatTable>(true, 0, 1));
                         table->SetNumberOfElements(4);
                         // 1.5 is binary 1.1 times 2 to the power 0: exponent field 127 gives
                         // 0x3F800000, and the top fraction bit adds 0x00400000, which makes the
                         // expected 0x3FC00000.
                         table->SetInitializeValue(1.5f);
                         return table;
                     },
                     Loader<NxFloatTable>(), Record(278).TableHead(0x200, 4, 0).U32(240, 0x3FC00000)});
    cases.push_back(
        {"64-bit table, low word first", 278,
         [] {
             auto table = Described(std::make_unique<NxInteger64Table>(true, 0, 1));
             table->SetNumberOfElements(2);
             // -4294967296 is 0xFFFFFFFF00000000, so the two halves differ and a swap would show:
             // low word 0 at offset 240, high word 0xFFFFFFFF at 244. No text is passed, so the
             // one expected at 248 is made from the value.
             table->SetInitializeValue(-4294967296LL);
             return table;
         },
         Loader<NxInteger64Table>(),
         Record(278).TableHead(0x10000, 2, 0).U32(240, 0).U32(244, 0xFFFFFFFF).Text(248, "-4294967296")});
    cases.push_back({"string table", 1267,
                     [] {
                         auto table = Described(std::make_unique<NxStringTable>(true, 0, 1));
                         table->SetNumberOfElements(4);
                         // Must precede the value, which is cut to the width. The record keeps the
                         // width as 16 bits at offset 240, and the text follows directly at 242.
                         table->SetMaxStringLength(16);
                         table->SetInitializeValue(NxVintraString("abc", 3));
                         return table;
                     },
                     Loader<NxStringTable>(),
                     Record(1267).TableHead(0x800, 4, 0).U16(240, 16).Text(242, "abc")});
    // Not a table, so the length given to TableHead is 0. The three numbers 7, 2 and 4 are the
    // constructor's first three arguments in the same order, and the last of them ends the record:
    // 236 plus 4 is 240.
    cases.push_back(
        {"pointer variable", 240,
         [] { return Described(std::make_unique<NxPointerVariable>(7, 2, 4, W3(0x80000010), true, 0, 1)); },
         Loader<NxPointerVariable>(),
         Record(240).TableHead(0x80000010, 0, 0).I32(228, 7).I32(232, 2).I32(236, 4)});
    cases.push_back({"pointer table", 272,
                     [] {
                         // All five mask words differ, so a word written to the wrong offset
                         // cannot go unnoticed. They describe what the table points to and end the
                         // record (268 plus 4 is 272); the table's own kind is the 0x1000 in the
                         // head.
                         auto table = Described(std::make_unique<NxPointerTable>(
                             -1, 3, -6, NxTypeMask(0x1, 0x2, 0x3, 0x10, 0x4), true, 0, 1));
                         table->SetNumberOfElements(5);
                         return table;
                     },
                     Loader<NxPointerTable>(),
                     Record(272)
                         .TableHead(0x1000, 5, 0)
                         .I32(240, -1)
                         .I32(244, 3)
                         .I32(248, -6)
                         .U32(252, 0x1)
                         .U32(256, 0x2)
                         .U32(260, 0x3)
                         .U32(264, 0x10)
                         .U32(268, 0x4)});
    return cases;
}

// Compares bytes first and objects second, since a round trip alone would also pass if writer and
// reader had the same wrong layout.
TEST(TableRecord, MatchesTheLayoutAndRoundTrips) {
    TestApp app;
    for (const RecordCase& c : RecordCases()) {
        // The loop runs all rows in one test, so the trace is what tells which row a failure
        // belongs to.
        SCOPED_TRACE(c.what);
        const std::unique_ptr<NxLumenItem> item = c.make();
        const std::vector<uint8_t> record = ToRecord(*item, c.size);
        EXPECT_EQ(record, c.golden.Bytes());
        const std::unique_ptr<NxLumenItem> loaded = c.load(record);
        // Writing the loaded item again compares all stored fields at once, including those
        // without a getter. A field the reader drops comes out different in the second record.
        EXPECT_EQ(ToRecord(*loaded, c.size), record);
        EXPECT_EQ(dynamic_cast<NxLumenVariable&>(*loaded).GetTypeText(),
                  dynamic_cast<NxLumenVariable&>(*item).GetTypeText());
    }
}

// Two limits that come from the record layout and not from the setters: the objects hold the long
// texts, and the cut happens on the way through the record.
TEST(TableRecord, CutsLongTextsToTheirFields) {
    NxIntegerTable integers;
    // The setter keeps the typed text as it is, without comparing it to the value 1. The text
    // field runs from offset 248 to the end at 278, which is 30 bytes: 29 characters and the
    // ending zero.
    integers.SetInitializeValue(1, std::string(35, '1').c_str());
    const std::vector<uint8_t> record = ToRecord(integers, NxIntegerTable::kRecordSize);
    EXPECT_EQ(NxIntegerTable(record).GetInitializeValueText(), std::string(29, '1'));

    NxStringTable strings;
    // The width has to exceed the 1100 characters below, or the setter would cut the text first
    // and the record's own limit would not be reached.
    strings.SetMaxStringLength(2000);
    const std::string text(1100, 'x');
    // The length parameter is 16 bits wide; 1100 fits, so the cast loses nothing. The assertion
    // matters because a refused value would leave the default in place and the length check would
    // then mislead.
    ASSERT_TRUE(strings.SetInitializeValue(NxVintraString(text.data(), static_cast<uint16_t>(text.size()))));
    const NxStringTable loaded(ToRecord(strings, NxStringTable::kRecordSize));
    // The text field runs from offset 242 to 1267, which is 1025 bytes: 1024 characters and the
    // ending zero. The loaded width of 2000 does not enlarge it.
    EXPECT_EQ(loaded.GetInitializeValue().GetLength(), 1024);
}

// A fresh table and a reloaded one differ here by design of the layout: the record has no length
// for the text, so a value of one zero byte cannot be told from an empty one.
TEST(TableRecord, NewStringTableReloadsWithAnEmptyValue) {
    const NxStringTable table;
    EXPECT_EQ(table.GetInitializeValue().GetLength(), 1); // one zero byte
    const std::vector<uint8_t> record = ToRecord(table, NxStringTable::kRecordSize);
    // Offset 240 is the low byte of the width and 242 is the first text byte.
    EXPECT_EQ(record[240], 0);
    EXPECT_EQ(record[242], 0);
    // The reader ends the text at the first zero byte, which here is the very first one, so the
    // length drops from 1 to 0.
    EXPECT_EQ(NxStringTable(record).GetInitializeValue().GetLength(), 0);
}

// Old pointer records hold a wider set of bits in mask word 2. Loading replaces that mask, and the
// test fixes how narrow the replacement is.
TEST(PointerRecord, LegacyAnalogUnitMaskBecomesTodaysOne) {
    struct MaskCase {
        NxTypeMask stored;
        NxTypeMask loaded;
    };
    // The first row turns 0x51F8 into 0x5008, which clears the bits 0x01F0. All five words take
    // part in the match: one more bit in word 3 or word 4 leaves the mask untouched, since a
    // pointer with such a mask was made to allow those kinds. The last row shows that a mask
    // already in the new form passes unchanged.
    const MaskCase cases[] = {
        {NxTypeMask(0, 0, 0x51F8, 0x80000000, 0), NxTypeMask(0, 0, 0x5008, 0x80000000, 0)},
        // Only that exact mask is old.
        {NxTypeMask(0, 0, 0x51F8, 0x80000010, 0), NxTypeMask(0, 0, 0x51F8, 0x80000010, 0)},
        {NxTypeMask(0, 0, 0x51F8, 0x80000000, 1), NxTypeMask(0, 0, 0x51F8, 0x80000000, 1)},
        {NxTypeMask(0, 0, 0x5008, 0x80000000, 0), NxTypeMask(0, 0, 0x5008, 0x80000000, 0)},
    };
    for (const MaskCase& c : cases) {
        // The old mask gets into the record through the ordinary writer, so no bytes have to be
        // patched by hand.
        const NxPointerVariable written(-1, 0, -1, c.stored);
        const NxPointerVariable loaded(ToRecord(written, NxPointerVariable::kRecordSize));
        EXPECT_EQ(loaded.GetTypeMask(), c.loaded) << c.stored.GetWord(2) << " " << c.stored.GetWord(3);
    }
}

// ---- Archive ----

// The tail of the table "T" of id 3.
VariableTail Tail(const char* typeText, uint32_t word3) {
    // The qualification is needed: this two-argument function hides the one of the same name in
    // items_test, and an unqualified call with four arguments would not compile.
    return items_test::Tail(typeText, word3, "T", 3);
}

// The table part of a table of length 5, debugger index 0, init-all flag set.
NxGoldenBytes& TablePart(NxGoldenBytes& bytes) {
    // The first argument of NewClass is the schema number, here 2 for the table class. The parts
    // of an item follow one another from the derived class to the base, so this must be appended
    // after the kind's own fields and before the tail. The length 5 has to match the one set by
    // Table().
    return bytes.NewClass(2, "NxLumenTable").U32(5).U32(0).I32(1);
}

// Sets the name, id and length that Tail() and TablePart() have built in. Changing one of them
// here without the others breaks the golden cases.
template <class T> std::unique_ptr<T> Table(std::unique_ptr<T> table) {
    table->SetName("T");
    table->SetId(3);
    table->SetNumberOfElements(5);
    return table;
}

// Like the record test, this checks bytes first and then a load and second store. The archive
// layout is a different one: strings carry their length, and classes are named in the stream.
TEST(TableArchive, GoldenBytesOfEveryKind) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<NxLumenVariable>()> make;
        std::function<NxGoldenBytes()> golden;
    };
    const Case cases[] = {
        {"integer table",
         [] {
             auto table = Table(std::make_unique<NxIntegerTable>());
             // The archive also keeps number and typed text, with the text directly after the
             // 32-bit value.
             table->SetInitializeValue(255, "0xFF");
             return table;
         },
         [] {
             NxGoldenBytes bytes;
             // NewClass and the field calls return the same byte buffer, so the inner chain runs
             // first and TablePart appends behind it.
             TablePart(bytes.NewClass(4, "NxIntegerTable").I32(255).Str("0xFF"));
             Tail("Integer 32 Table", 0x100).AppendTo(bytes);
             return bytes;
         }},
        {"float table",
         [] {
             auto table = Table(std::make_unique<NxFloatTable>());
             table->SetInitializeValue(1.5f);
             return table;
         },
         [] {
             NxGoldenBytes bytes;
             // The float is stored as its bit pattern; 0x3FC00000 is 1.5, as in the record case.
             TablePart(bytes.NewClass(3, "NxFloatTable").U32(0x3FC00000));
             Tail("Float Table", 0x200).AppendTo(bytes);
             return bytes;
         }},
        {"string table: the value is an object of its own",
         [] {
             auto table = Table(std::make_unique<NxStringTable>());
             table->SetMaxStringLength(8);
             table->SetInitializeValue(NxVintraString("ab", 2));
             return table;
         },
         [] {
             NxGoldenBytes bytes;
             // Width 8 comes first, then the value as a nested object with its own class record, a
             // 16-bit length of 2 and the two characters. No ending zero is written, unlike in the
             // tag-database record.
             bytes.NewClass(3, "NxStringTable").U16(8).NewClass(2, "NxVintraString").U16(2).Raw("ab");
             TablePart(bytes);
             Tail("String Table", 0x800).AppendTo(bytes);
             return bytes;
         }},
        {"pointer variable",
         [] {
             // Table() cannot be used because a pointer variable has no number of elements, so
             // name and id are set by hand to the values Tail() expects.
             auto pointer = std::make_unique<NxPointerVariable>(7, 2, 4, W3(0x80000010));
             pointer->SetName("T");
             pointer->SetId(3);
             return pointer;
         },
         [] {
             NxGoldenBytes bytes;
             // The three initializer numbers come in constructor order and the tail follows at
             // once, with no table part between.
             bytes.NewClass(1, "NxPointerVariable").I32(7).I32(2).I32(4);
             Tail("Pointer", 0x80000010).AppendTo(bytes);
             return bytes;
         }},
        {"pointer table: the pointed-to kinds before the table part",
         [] { return Table(std::make_unique<NxPointerTable>(-1, 0, -1, W3(0x10))); },
         [] {
             NxGoldenBytes bytes;
             bytes.NewClass(1, "NxPointerTable").I32(-1).I32(0).I32(-1);
             // Classes and objects share one numbering in the stream: the class NxPointerTable
             // takes 1, the table itself 2, and this class therefore 3. An extra object written
             // before it would shift the number used by the reference below.
             bytes.NewClass(3, "NxTypeMask").Mask(0, 0, 0, 0x10, 0);
             TablePart(bytes);
             // The item's own mask reuses the class record written above (index 3).
             bytes.NewClass(3, "NxLumenVariable").Str("Pointer Table").I32(0).I32(0).I32(0).I32(0);
             bytes.NewClass(4, "NxLumenItem").Str(" ").U8(0).I32(1);
             // Two masks must not be mixed up: 0x10 above is the kind pointed to, 0x1000 is the
             // table's own.
             bytes.ClassRef(3).Mask(0, 0, 0, 0x1000, 0).I32(-1);
             bytes.NewClass(2, "NxLumenObject").Str("T").I32(3).I32(0);
             return bytes;
         }},
    };
    TestApp app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<NxLumenVariable> item = c.make();
        const std::vector<uint8_t> bytes = Store(*item);
        EXPECT_EQ(bytes, c.golden().Get());
        // Loaded through the common base on purpose: the concrete class is created from the class
        // name in the bytes, so no case has to name it.
        const std::unique_ptr<NxLumenVariable> loaded = Load<NxLumenVariable>(bytes);
        ASSERT_TRUE(loaded);
        // The second store must repeat the first byte for byte, which shows that the reader
        // restored all archived fields.
        EXPECT_EQ(Store(*loaded), bytes);
    }
}

// The archive puts the high word first, while the tag-database record puts the low word first.
// Code shared between the two forms has to respect that.
TEST(TableArchive, Integer64ValuesRoundTripThroughTheirTwoWords) {
    struct Case {
        int64_t value;
        uint32_t high;
        uint32_t low;
    };
    // 2147483648 has only the top bit of the low word set, so a reader that took the low word as
    // signed would smear the sign over the high word and return a negative number. -1 fills both
    // words, and 4294967296 is a lone 1 in the high word, which shows their order.
    const Case cases[] = {{2147483648LL, 0, 0x80000000}, {-1, 0xFFFFFFFF, 0xFFFFFFFF}, {4294967296LL, 1, 0}};
    for (const Case& c : cases) {
        NxInteger64Table table;
        table.SetInitializeValue(c.value);
        NxGoldenBytes bytes;
        bytes.NewClass(2, "NxInteger64Table").U32(c.high).U32(c.low).Str(std::to_string(c.value));
        std::vector<uint8_t> stored = Store(table);
        stored.resize(bytes.Get().size()); // the table part and below are not this test's matter
        EXPECT_EQ(stored, bytes.Get()) << c.value;
        // Stores the table afresh, because the earlier bytes were cut to the part being compared
        // and are no longer a complete object.
        const std::unique_ptr<NxInteger64Table> loaded = Load<NxInteger64Table>(Store(table));
        EXPECT_EQ(loaded->GetInitializeValue(), c.value);
        EXPECT_EQ(loaded->GetInitializeValueText(), std::to_string(c.value));
    }
}

// Each byte sequence names an older schema number for the kind's own class, while the table part
// and the tail keep their current form. Fields that the older schema lacks must not be read from
// the stream, or the reader would take the bytes of the next part for them.
TEST(TableArchive, OlderSchemasKeepTheNewTableValues) {
    struct Case {
        const char* what;
        std::function<NxGoldenBytes()> bytes;
        std::function<void(const NxLumenVariable&)> check;
    };
    const Case cases[] = {
        {"float table of schema 2 has no value",
         [] {
             NxGoldenBytes bytes;
             // Schema 2 goes straight from the class record to the table part, where schema 3 has
             // the float in between.
             TablePart(bytes.NewClass(2, "NxFloatTable"));
             Tail("Float Table", 0x200).AppendTo(bytes);
             return bytes;
         },
         [](const NxLumenVariable& item) {
             EXPECT_EQ(dynamic_cast<const NxFloatTable&>(item).GetInitializeValue(), 0.0f);
         }},
        {"integer table of schema 3 makes its text from the value",
         [] {
             NxGoldenBytes bytes;
             // Schema 3 has the 32-bit value but no text, so the text has to be built after
             // reading: -12 becomes "-12".
             TablePart(bytes.NewClass(3, "NxIntegerTable").I32(-12));
             Tail("Integer 32 Table", 0x100).AppendTo(bytes);
             return bytes;
         },
         [](const NxLumenVariable& item) {
             const auto& table = dynamic_cast<const NxIntegerTable&>(item);
             EXPECT_EQ(table.GetInitializeValue(), -12);
             EXPECT_EQ(table.GetInitializeValueText(), "-12");
         }},
        {"integer table of schema 2 has neither",
         [] {
             NxGoldenBytes bytes;
             // With neither value nor text in the stream, the object keeps what its constructor
             // set, and the text reads "0".
             TablePart(bytes.NewClass(2, "NxIntegerTable"));
             Tail("Integer 32 Table", 0x100).AppendTo(bytes);
             return bytes;
         },
         [](const NxLumenVariable& item) {
             EXPECT_EQ(dynamic_cast<const NxIntegerTable&>(item).GetInitializeValueText(), "0");
         }},
        {"64-bit table of schema 1",
         [] {
             NxGoldenBytes bytes;
             // The current schema of this class is 2, which brought the two words and the text.
             TablePart(bytes.NewClass(1, "NxInteger64Table"));
             Tail("Integer 64 Table", 0x10000).AppendTo(bytes);
             return bytes;
         },
         [](const NxLumenVariable& item) {
             const auto& table = dynamic_cast<const NxInteger64Table&>(item);
             EXPECT_EQ(table.GetInitializeValue(), 0);
             EXPECT_EQ(table.GetInitializeValueText(), "0");
         }},
        {"string table of schema 2 reads only its width",
         [] {
             NxGoldenBytes bytes;
             // The width 12 is the whole of the kind's data here. No value object follows it, so
             // the reader must not look for an object tag.
             TablePart(bytes.NewClass(2, "NxStringTable").U16(12));
             Tail("String Table", 0x800).AppendTo(bytes);
             return bytes;
         },
         [](const NxLumenVariable& item) {
             const auto& table = dynamic_cast<const NxStringTable&>(item);
             EXPECT_EQ(table.GetMaxStringLength(), 12);
             // Length 1 is the single zero byte of a new string table: the constructor's value is
             // still there.
             EXPECT_EQ(table.GetInitializeValue().GetLength(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<NxLumenVariable> loaded = Load<NxLumenVariable>(c.bytes().Get());
        ASSERT_TRUE(loaded);
        // The name sits in the last part of the stream. Reading it correctly shows that the reader
        // stayed in step through all the parts before it.
        EXPECT_EQ(loaded->GetName(), "T");
        c.check(*loaded);
    }
}

TEST(TableArchive, StringTableRefusesAValueItDoesNotOwnAlone) {
    // The value tag is a reference to the object read first (the table itself), so two owners
    // would hold one object.
    NxGoldenBytes bytes;
    // The second number stands where the value object's tag belongs. Index 1 is the class and
    // index 2 the table being read.
    bytes.NewClass(3, "NxStringTable").U16(8).U16(2);
    NxArchive in(bytes.Get());
    // ReadObject hands over a raw owning pointer. Deleting it keeps the test from leaking if the
    // expected exception does not come.
    EXPECT_THROW(delete in.ReadObject(), NxArchiveException);

    NxGoldenBytes nullValue;
    // Tag 0 is a null object. A table needs a value object of its own, so this is refused in the
    // same way.
    nullValue.NewClass(3, "NxStringTable").U16(8).U16(0);
    NxArchive nullIn(nullValue.Get());
    EXPECT_THROW(delete nullIn.ReadObject(), NxArchiveException);
}

TEST(TableArchive, XmlDumpHasTheElementsOfEachClass) {
    NxInteger64Table wide;
    // Both halves of -1 are 0xFFFFFFFF, hence 4294967295 twice in the expected list.
    wide.SetInitializeValue(-1);
    NxStringTable strings;
    strings.SetMaxStringLength(16);
    ASSERT_TRUE(strings.SetInitializeValue(NxVintraString("ab", 2)));
    NxPointerTable pointers(7, 0, -1, W3(0x10));
    std::ostringstream dump;
    {
        // Stores are dumped as long as this object lives. The inner block ends it before the text
        // is read.
        NxXmlDumpScope scope(dump);
        Store(wide);
        Store(strings);
        Store(pointers);
    }
    const std::string text = dump.str();
    size_t at = 0;
    for (const char* tag : {"<NxInteger64Table>",
                            "<nInitializeValuePart>4294967295</nInitializeValuePart>",
                            "<nInitializeValuePart>4294967295</nInitializeValuePart>",
                            "<m_strInitializeValue>",
                            "<NxLumenTable>",
                            "<m_dwNumberOfElements>0</m_dwNumberOfElements>",
                            "<m_bInitAllEntriesToSameValue>1",
                            "</NxLumenTable>",
                            "</NxInteger64Table>",
                            "<NxStringTable>",
                            "<m_wMaxStringLength>16</m_wMaxStringLength>",
                            "<m_parrmstrInitializeValues>",
                            "ab",
                            "</m_parrmstrInitializeValues>",
                            "<NxLumenTable>",
                            "</NxStringTable>",
                            "<NxPointerTable>",
                            "<*m_parridInitializers>7</*m_parridInitializers>",
                            "<*m_parrInitializerScopes>0",
                            "<*m_parridInitializerDocs>-1",
                            "<NxTypeMask>",
                            "<NxLumenTable>",
                            "</NxPointerTable>"}) {
        // The search continues from the last match, so the tags must come in this order, while
        // other text may stand between them. That leaves room for new elements but not for moving
        // a class's part.
        const size_t found = text.find(tag, at);
        ASSERT_NE(found, std::string::npos) << tag << "\n" << text;
        at = found;
    }
}

} // namespace

// A length read from a file is bounded before anything is built from it: the archive raises
// its count error and the record is refused, both naming the table. The longest table the
// dialog allows still loads.
TEST(TableLength, BeyondTheLongestTableAFileIsRefused) {
    // Lists the five table kinds with both of their loaders. The pointer variable has no length
    // and is not among them.
    struct Kind {
        const char* name;
        size_t recordSize;
        std::function<std::unique_ptr<NxLumenTable>()> make;
        std::function<std::unique_ptr<NxLumenItem>(std::span<const uint8_t>)> load;
    };
    const Kind kinds[] = {
        {"float table", NxFloatTable::kRecordSize, [] { return std::make_unique<NxFloatTable>(); },
         Loader<NxFloatTable>()},
        {"integer table", NxIntegerTable::kRecordSize, [] { return std::make_unique<NxIntegerTable>(); },
         Loader<NxIntegerTable>()},
        {"integer 64 table", NxInteger64Table::kRecordSize,
         [] { return std::make_unique<NxInteger64Table>(); }, Loader<NxInteger64Table>()},
        {"string table", NxStringTable::kRecordSize, [] { return std::make_unique<NxStringTable>(); },
         Loader<NxStringTable>()},
        {"pointer table", NxPointerTable::kRecordSize, [] { return std::make_unique<NxPointerTable>(); },
         Loader<NxPointerTable>()},
    };
    // The smallest refused length, the largest positive signed number, and all bits set. The last
    // one would be -1 if compared as signed and would slip under an upper limit.
    const uint32_t lengths[] = {NxLumenTable::kMaxNumberOfElements + 1, 0x7FFFFFFF, 0xFFFFFFFF};
    for (const Kind& kind : kinds) {
        for (uint32_t length : lengths) {
            SCOPED_TRACE(std::string(kind.name) + " of " + std::to_string(length) + " elements");
            std::unique_ptr<NxLumenTable> table = kind.make();
            table->SetName("Huge");
            // The setter accepts a length beyond the limit, so the ordinary writers can produce
            // the bad input; the check belongs to loading.
            table->SetNumberOfElements(length);
            try {
                NxArchive in(Store(*table));
                delete in.ReadObject();
                // Without this line a load that succeeds would leave the try block quietly and the
                // test would pass.
                ADD_FAILURE() << "the archive loaded";
            } catch (const NxArchiveException& e) {
                // The cause separates the length check from other archive errors, such as running
                // out of bytes.
                EXPECT_EQ(e.GetCause(), NxArchiveException::badCount);
                // The length lies before the name in the archive, so a message that names the
                // table can be made only after the rest of the item has been read.
                EXPECT_NE(std::string(e.what()).find("\"Huge\""), std::string::npos) << e.what();
            }
            // Writing the record raises nothing; the refusal has to come from the load below.
            const std::vector<uint8_t> record = ToRecord(*table, kind.recordSize);
            try {
                kind.load(record);
                ADD_FAILURE() << "the record loaded";
            } catch (const NxRecordException& e) {
                EXPECT_NE(std::string(e.what()).find("\"Huge\""), std::string::npos) << e.what();
            }
        }
        SCOPED_TRACE(std::string(kind.name) + " of the longest length");
        std::unique_ptr<NxLumenTable> longest = kind.make();
        longest->SetName("Longest");
        longest->SetNumberOfElements(NxLumenTable::kMaxNumberOfElements);
        // The limit itself is a valid length, so the check must be "greater than". One element
        // more is the first refused length above.
        EXPECT_EQ(Load<NxLumenTable>(Store(*longest))->GetNumberOfElements(),
                  NxLumenTable::kMaxNumberOfElements);
        // The unique_ptr returned by load is a temporary that lives until the end of the full
        // expression, which is long enough for the getter.
        EXPECT_EQ(
            static_cast<NxLumenTable&>(*kind.load(ToRecord(*longest, kind.recordSize))).GetNumberOfElements(),
            NxLumenTable::kMaxNumberOfElements);
    }
}
