// Tag-database records of the variable kinds: golden bytes written from the layouts, and
// record -> object -> record round trips.

#include "ItemsTestSupport.h"

#include "items/NxFloatVariable.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"

#include <gtest/gtest.h>

#include <functional>

using namespace items_test;

namespace {

// One row of the round-trip test. The item comes from a factory, so each case builds a new one
// inside the test loop and the caller owns it, and the expected bytes are written by hand rather
// than taken from the writer under test.
struct RecordCase {
    const char* what;
    std::function<std::unique_ptr<NxLumenItem>()> make;
    std::function<std::unique_ptr<NxLumenItem>(std::span<const uint8_t>)> load;
    Record golden;
};

// Sets the fields that open the record of every variable kind, in the order in which Head takes
// them except that Head has the type mask before the security byte. A value changed here must be
// changed in the golden Head of the same case.
void Describe(NxLumenItem& item, const char* name, int id, int refCount, const char* description,
              uint8_t security) {
    item.SetName(name);
    item.SetId(id);
    item.SetRefCount(refCount);
    item.SetDescription(description);
    item.SetSecurity(security);
}

// In each golden record, the last Head arguments repeat what the item was given: the global flag
// and the two numbers after it are constructor arguments, while the public flags follow from the
// SetPublicAccess calls. The value starts at offset 228. Numeric kinds use 266 bytes with the
// value's text at 236, and string kinds use 1255 bytes with a 16-bit width at 228 and the text at
// 230.
std::vector<RecordCase> RecordCases() {
    std::vector<RecordCase> cases;
    cases.push_back({"float 1.5 on run, published",
                     [] {
                         // The arguments true, 0, 1 reappear in the golden Head as global 1, then
                         // 0 and 1. The value 1.5 is stored as its IEEE single-precision bits,
                         // 0x3FC00000.
                         auto item = std::make_unique<NxFloatVariable>(1.5f, true, 0, 1);
                         Describe(*item, "Flow", 3, 2, "Flow rate", 1);
                         // Read access alone sets publicAccess and leaves publicWrites at 0; the
                         // timer case below grants both.
                         item->SetPublicAccessRead();
                         return std::unique_ptr<NxLumenItem>(std::move(item));
                     },
                     Loader<NxFloatVariable>(),
                     Record(266)
                         .Head("Flow", 3, 2, "Flow rate", 0x10, 1, /*global=*/1, 0, 1, /*publicAccess=*/1,
                               /*publicWrites=*/0)
                         .U32(228, 0x3FC00000)});
    cases.push_back(
        {"32-bit integer keeps its text",
         [] {
             auto item = std::make_unique<NxIntegerVariable>(0, true, 1, 4);
             // Number and text are set together: 26 goes to offset 228 and the text "0x1A" to 236
             // as it was typed. Had the text been rebuilt from the number, the record would hold a
             // decimal "26" instead.
             item->SetInitializeValue(26, "0x1A");
             Describe(*item, "Hex", 4, 0, " ", 0);
             return std::unique_ptr<NxLumenItem>(std::move(item));
         },
         Loader<NxIntegerVariable>(),
         Record(266)
             .Head("Hex", 4, 0, " ", 0x8, 0, /*global=*/1, 1, 4, /*publicAccess=*/0, /*publicWrites=*/0)
             .I32(228, 26)
             .Text(236, "0x1A")});
    cases.push_back(
        {"64-bit integer, low half first",
         [] {
             // No text is given, so the record holds the decimal form of the value,
             // 1311768467463790320. The 64 bits are split into two words: 0x9ABCDEF0 at 228 and
             // 0x12345678 at 232.
             auto item = std::make_unique<NxInteger64Variable>(0x123456789ABCDEF0LL, false, 2, 2);
             Describe(*item, "Big", 5, 1, "", 7);
             return std::unique_ptr<NxLumenItem>(std::move(item));
         },
         Loader<NxInteger64Variable>(),
         Record(266)
             .Head("Big", 5, 1, "", 0x4000, 7, /*global=*/0, 2, 2, /*publicAccess=*/0, /*publicWrites=*/0)
             .U32(228, 0x9ABCDEF0)
             .U32(232, 0x12345678)
             .Text(236, "1311768467463790320")});
    cases.push_back({"up timer fills only the head and the variable part",
                     [] {
                         auto item = NewUpTimer(1);
                         item->SetPublicAccessRead();
                         item->SetPublicAccessWrite();
                         Describe(*item, "Clock", 6, 0, " ", 0);
                         return std::unique_ptr<NxLumenItem>(std::move(item));
                     },
                     Loader<NxTimerVariable>(),
                     Record(266).Head("Clock", 6, 0, " ", 0x2000, 0, /*global=*/1, 0, 1, /*publicAccess=*/1,
                                      /*publicWrites=*/1)});
    cases.push_back(
        {"string width 10",
         [] {
             // The width at offset 228 is the declared 10, not the 5 characters that the value
             // holds now.
             auto item = std::make_unique<NxStringVariable>(NxVintraString("hello", 5), 10);
             Describe(*item, "Msg", 7, 0, " ", 0);
             return std::unique_ptr<NxLumenItem>(std::move(item));
         },
         Loader<NxStringVariable>(),
         Record(1255)
             .Head("Msg", 7, 0, " ", 0x40, 0, /*global=*/1, 0, 0, /*publicAccess=*/0, /*publicWrites=*/0)
             .U16(228, 10)
             .Text(230, "hello")});
    cases.push_back(
        {"string value with an escape-like text is stored unchanged",
         [] {
             // The literal is five characters long: a, a backslash, 4, 1 and b. All five must
             // reach the record, because decoding the backslash sequence would shorten the text.
             auto item = std::make_unique<NxStringVariable>(NxVintraString("a\\41b", 5), 10);
             Describe(*item, "Esc", 8, 0, " ", 0);
             return std::unique_ptr<NxLumenItem>(std::move(item));
         },
         Loader<NxStringVariable>(),
         Record(1255)
             .Head("Esc", 8, 0, " ", 0x40, 0, /*global=*/1, 0, 0, /*publicAccess=*/0, /*publicWrites=*/0)
             .U16(228, 10)
             .Text(230, "a\\41b")});
    return cases;
}

// Checks both directions against the same golden bytes. The second item is loaded from the golden
// record, not from the writer's output, so a mistake made alike in writing and loading cannot
// cancel itself out.
TEST(VariableRecords, GoldenBytesAndRoundTrip) {
    TestApp app;
    for (const RecordCase& c : RecordCases()) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<NxLumenItem> item = c.make();
        const std::vector<uint8_t>& golden = c.golden.Bytes();
        EXPECT_EQ(ToRecord(*item, golden.size()), golden);
        const std::unique_ptr<NxLumenItem> loaded = c.load(golden);
        EXPECT_EQ(ToRecord(*loaded, golden.size()), golden);
        const auto* before = dynamic_cast<const NxLumenVariable*>(item.get());
        const auto* after = dynamic_cast<const NxLumenVariable*>(loaded.get());
        // The casts give null for an item that is not a variable. The assertion leaves the whole
        // test at that point, before the pointers are used, so later cases do not run.
        ASSERT_TRUE(before && after);
        EXPECT_TRUE(after->IsEqualTo(*before));
        EXPECT_EQ(after->GetTypeMask(), before->GetTypeMask());
        EXPECT_EQ(after->GetTypeText(), before->GetTypeText());
    }
}

TEST(VariableRecords, RecordConstructorStartsTheRepresentationCounterAtZero) {
    NxIntegerVariable variable(1);
    variable.SetName("Count");
    // The counter must not be 0 here: with 0, a counter carried over by the record would look the
    // same as one that starts afresh.
    variable.SetLastRepresentationNumber(9);
    const std::vector<uint8_t> record = ToRecord(variable, 266);
    EXPECT_EQ(NxIntegerVariable(record).GetLastRepresentationNumber(), 0u);
}

// One class serves both timer directions, and the mask in the record decides between them: 0x20
// loads as a down timer and 0x2000 as an up timer. The type text and IsDownTimer have to agree on
// it.
TEST(VariableRecords, TimerTypeTextFollowsTheRecordsMask) {
    for (const auto& [word3, text] : {std::pair{0x20u, "Down Timer"}, std::pair{0x2000u, "Up Timer"}}) {
        const Record record = Record(266).Head("T", 1, 0, " ", word3, 0, /*global=*/1, 0, 0,
                                               /*publicAccess=*/0, /*publicWrites=*/0);
        const NxTimerVariable timer(record.Bytes());
        EXPECT_EQ(timer.GetTypeText(), text);
        EXPECT_EQ(timer.IsDownTimer(), word3 == 0x20u);
    }
}

// The text field runs from offset 236 to the end of the 266-byte record, which is 30 bytes: 29
// characters and a NUL. A longer text is not cut, since a cut number would read as another value;
// the decimal form of the number is stored instead.
TEST(VariableRecords, IntegerTextsUpTo29CharactersRoundTripLongerOnesBecomeTheNumber) {
    const std::string fits(29, '7');
    const std::string tooLong = "0x" + std::string(28, '0') + "1F"; // 32 characters
    struct Case {
        std::string text;
        std::string stored;
    } const cases[] = {{fits, fits}, {tooLong, "31"}};
    for (const Case& c : cases) {
        NxIntegerVariable variable;
        variable.SetName("N");
        // The number is 31 for both texts. The row of sevens therefore shows that a fitting text
        // is kept without being compared with the number, while the 32-character hexadecimal text,
        // which does mean 31, comes back as "31".
        variable.SetInitializeValue(31, c.text.c_str());
        const std::vector<uint8_t> record = ToRecord(variable, 266);
        NxLumenString text;
        NxIntegerVariable(record).GetInitializeValueText(text);
        EXPECT_EQ(text, c.stored);

        // The 64-bit kind has the same text field and must keep the same limit, so both kinds run
        // through the same cases.
        NxInteger64Variable wide;
        wide.SetName("N");
        wide.SetInitializeValue(31, c.text.c_str());
        NxInteger64Variable(ToRecord(wide, 266)).GetInitializeValueText(text);
        EXPECT_EQ(text, c.stored);
    }
}

// The value loaded from a handle record is 1024 long although its text has only 14 characters, so
// its length does not end at the first NUL. The text getter still gives just the 14 characters,
// and writing the handle again gives the same record.
TEST(VariableRecords, CommunicationHandleLoadsTheWholeWidthOfItsField) {
    const Record record =
        Record(1255)
            .Head("Port", 2, 0, " ", 0x40000, 0, /*global=*/1, 0, 0, /*publicAccess=*/0, /*publicWrites=*/0)
            .U16(228, 1024)
            .Text(230, "tcp:1.2.3.4:22");
    const NxStreamVariable handle(record.Bytes());
    EXPECT_EQ(handle.GetInitializeValue().GetLength(), 1024);
    NxLumenString text;
    handle.GetInitializeValueText(text);
    EXPECT_EQ(text, "tcp:1.2.3.4:22");
    EXPECT_EQ(handle.GetTypeMask(), W3(0x40000));
    // The type text of a handle is the same as a string's, so code that must tell the two apart
    // has to look at the mask, 0x40000 against 0x40.
    EXPECT_EQ(handle.GetTypeText(), "String");
    EXPECT_EQ(ToRecord(handle, 1255), record.Bytes());
}

TEST(VariableRecords, ValuesNeverReadOrWritePastTheValueField) {
    // A handle record claiming a width of 65535 reads at most the field's 1024 text bytes.
    Record wideHandle =
        Record(1255)
            .Head("Port", 2, 0, " ", 0x40000, 0, /*global=*/1, 0, 0, /*publicAccess=*/0, /*publicWrites=*/0)
            .U16(228, 0xFFFF);
    // 230 + 1025 = 1255, so the filler reaches the last byte of the record and leaves no NUL. A
    // reader that trusted the width of 65535, or searched for a NUL, would run past the buffer.
    wideHandle.Text(230, std::string(1025, 'x'));
    EXPECT_EQ(NxStreamVariable(wideHandle.Bytes()).GetInitializeValue().GetLength(), 1024);

    // A string record without a NUL in its field gives a 1024-byte value.
    Record full =
        Record(1255)
            .Head("S", 1, 0, " ", 0x40, 0, /*global=*/1, 0, 0, /*publicAccess=*/0, /*publicWrites=*/0)
            .U16(228, 2000);
    // Here too the filler takes the place of the closing NUL, and the claimed width of 2000 is
    // larger than the field. The load has to stop at 1024 by the size of the field alone.
    full.Text(230, std::string(1025, 'y'));
    EXPECT_EQ(NxStringVariable(full.Bytes()).GetInitializeValue().GetLength(), 1024);

    // A value wider than the field keeps its first 1024 bytes and the NUL in the record.
    const std::string text(1500, 'z');
    NxStringVariable wide(NxVintraString(text.data(), 1500), 2000);
    wide.SetName("W");
    const std::vector<uint8_t> bytes = ToRecord(wide, 1255);
    // The last text byte is at 230 + 1023 = 1253 and the NUL at 1254, the final byte of the
    // record. Of the 1500 characters 476 are dropped, and loading the record again gives 1024.
    EXPECT_EQ(bytes[230 + 1023], 'z');
    EXPECT_EQ(bytes[230 + 1024], 0);
    EXPECT_EQ(NxStringVariable(bytes).GetInitializeValue().GetLength(), 1024);
}

} // namespace
