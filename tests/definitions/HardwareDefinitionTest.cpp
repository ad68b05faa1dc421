// The line records of the hardware, group, serial module, event and reaction files.

#include "definitions/NxActionGroupDefinition.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxConditionGroupDefinition.h"
#include "definitions/NxDigitalFeatureDefinition.h"
#include "definitions/NxDigitalModuleDefinition.h"
#include "definitions/NxEventDefinition.h"
#include "definitions/NxIoUnitAddressDefinition.h"
#include "definitions/NxReactionDefinition.h"
#include "definitions/NxSerialModuleDefinition.h"
#include "platform/text/NxTextFileReader.h"

#include <gtest/gtest.h>

namespace {

// Pairs a record line with the result expected from parsing it: 1 when read, 0 when refused.
struct LineCase {
    const char* line;
    int accepted;
};

TEST(NxAnalogModuleDefinition, ReadsTwentyFields) {
    NxAnalogModuleDefinition d;
    // Number bases differ by field: the code word is hexadecimal because of its 0x, so 0x1A is 26;
    // the id 2201 is decimal; module number, unit kinds and option word are hexadecimal without a
    // prefix. Blanks around the texts are removed.
    ASSERT_EQ(
        d.ParseRecordLine("0x1A;2201;2A;0;2000000;2A;AI-V10: +/-10 V input ; V DC ;-10.24;-10;10;10.24;4;F;0;"
                          "1.5;2;3;4e-2; Voltage "),
        1);
    EXPECT_EQ(d.GetCodeWord(), 26u);
    EXPECT_EQ(d.GetId(), 2201);
    EXPECT_EQ(d.GetModuleNumber(), 0x2Au);
    EXPECT_EQ(d.GetFlags(), 0u);
    // The lower 32 bits of the unit kinds go to word 2 of the compatible mask. The type mask stays
    // empty for analog modules, whereas digital and serial modules keep their unit kinds there.
    EXPECT_EQ(d.GetCompatibleUnitMask(), NxTypeMask(0, 0, 0x02000000, 0, 0));
    EXPECT_FALSE(d.GetTypeMask().IsNonEmpty());
    EXPECT_EQ(d.GetOptionWord(), 0x2Au);
    EXPECT_EQ(d.GetExtendedPointCode(), NxAnalogModuleDefinition::ExtendedInputPointCode);
    EXPECT_EQ(d.GetName(), "AI-V10: +/-10 V input");
    EXPECT_EQ(d.GetShortName(), "AI-V10");
    EXPECT_EQ(d.GetUnits(), "V DC");
    EXPECT_FLOAT_EQ(d.GetLowerLimit(), -10.24f);
    EXPECT_FLOAT_EQ(d.GetRangeLow(), -10.0f);
    EXPECT_FLOAT_EQ(d.GetRangeHigh(), 10.0f);
    EXPECT_FLOAT_EQ(d.GetUpperLimit(), 10.24f);
    EXPECT_EQ(d.GetChannelCount(), 4);
    EXPECT_EQ(d.GetChannelMask(), 0xFu);
    EXPECT_EQ(d.GetNoRange(), 0);
    EXPECT_FLOAT_EQ(d.GetCoefficient(0), 1.5f);
    // The coefficients are the four reals before the last text, and an exponent is understood:
    // 4e-2 is 0.04.
    EXPECT_FLOAT_EQ(d.GetCoefficient(3), 0.04f);
    EXPECT_EQ(d.GetLastText(), "Voltage");
    EXPECT_EQ(d.GetTypeDescription(), "Voltage");
}

TEST(NxAnalogModuleDefinition, FieldRules) {
    // Holds the last fifteen fields, from the option word on, so that the cases can vary the first
    // five.
    const std::string tail = ";0;AI;V;0;0;10;10;1;1;0;0;0;0;0;Last";
    struct Case {
        std::string line;
        int accepted;
        uint32_t code;
        uint32_t w2;
        uint32_t w4;
    };
    // The expected columns are the code word and words 2 and 4 of the unit mask. For 100000000 the
    // lower half is 0 and the upper half 1; for 0x400000008 they are 8 and 4. A code word that
    // starts with an unreadable hexadecimal number refuses the record, but decimal text that
    // merely stops early does not: 1A reads as 1.
    const Case cases[] = {
        {"1A;1;1;0;100000000" + tail, 1, 1, 0, 1},                      // decimal without "x": leading digits
        {"0X1A;1;1;0;2005008" + tail, 1, 0, 0x2005008, 0},              // upper-case X is not hexadecimal
        {"188;1;1;0;0x400000008" + tail, 1, 188, 8, 4},                 // 64-bit hex with 0x
        {"xZZ;1;1;0;1" + tail, 0, 0, 0, 0},                             // hex code word without a number
        {"1;1;ZZ;0;1" + tail, 0, 0, 0, 0},                              // module number not hexadecimal
        {"1;1;1;0;G" + tail, 0, 0, 0, 0},                               // unit kinds not hexadecimal
        {"1;1;1;0;1;0;AI;V;0;0;10;10;1;1;0;0;0;0;0", 0, 0, 0, 0},       // last text missing
        {"1;1;1;0;1;0;AI;;0;0;10;10;1;1;0;0;0;0;0;Last", 0, 0, 0, 0},   // ";;" is one separator: fields shift
        {"1;1;1;0;1;;0;AI;V;0;0;10;10;1;1;0;0;0;0;0;Last", 1, 1, 1, 0}, // an empty field disappears
        {"", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        NxAnalogModuleDefinition d;
        EXPECT_EQ(d.ParseRecordLine(c.line), c.accepted) << c.line;
        // For a refused line the expected numbers are fillers, so the fields are not compared.
        if (!c.accepted)
            continue;
        EXPECT_EQ(d.GetCodeWord(), c.code) << c.line;
        EXPECT_EQ(d.GetCompatibleUnitMask().GetWord(2), c.w2) << c.line;
        EXPECT_EQ(d.GetCompatibleUnitMask().GetWord(4), c.w4) << c.line;
    }
    NxAnalogModuleDefinition d;
    ASSERT_EQ(d.ParseRecordLine("1;7;1;10000000;1;0;AI;V;x;0;10;10;260;1;no;0;0;0;0;Last"), 1);
    // The flags field is hexadecimal, and this bit is the one HasDropFlag reports.
    EXPECT_EQ(d.GetFlags(), 0x10000000u);
    EXPECT_TRUE(d.HasDropFlag());
    EXPECT_EQ(d.GetLowerLimit(), 0.0f); // a real without a number reads 0
    EXPECT_EQ(d.GetChannelCount(), 4);  // the low byte of 260
    // The text "no" stands in a number field and reads as 0 without refusing the record.
    EXPECT_EQ(d.GetNoRange(), 0);
}

TEST(NxDigitalModuleDefinition, ReadsNineFieldsAndChecksTheClass) {
    NxDigitalModuleDefinition d;
    // Fields are separated by commas here. The id 605 is decimal, while module number 65 is
    // hexadecimal, hence 0x65 below.
    ASSERT_EQ(d.ParseRecordLine("0x25D,605,65,0,42000, DI-QUAD4: quadrature input ,4,2,1"), 1);
    EXPECT_EQ(d.GetCodeWord(), 0x25Du);
    EXPECT_EQ(d.GetId(), 605);
    EXPECT_EQ(d.GetModuleNumber(), 0x65u);
    EXPECT_EQ(d.GetTypeMask(), NxTypeMask(0, 0, 0x42000, 0, 0));
    EXPECT_EQ(d.GetName(), "DI-QUAD4: quadrature input");
    EXPECT_EQ(d.GetChannelCount(), 4);
    // The point kinds go to word 0 of their mask, the unit kinds above to word 2. The two masks
    // therefore have no bits in common and must not be compared with each other.
    EXPECT_EQ(d.GetPointKinds(), NxTypeMask(2, 0, 0, 0, 0));
    EXPECT_EQ(d.GetModuleClass(), 1);

    // The class must be 1 or 2; 0, 3 and a missing class refuse the record.
    const LineCase cases[] = {
        {"1,1,1,0,1,Name,4,40000000,2", 1},
        {"1,1,1,0,1,Name,4,40000000,3", 0},
        {"1,1,1,0,1,Name,4,40000000,0", 0},
        {"1,1,1,0,1,Name,4,40000000", 0},
        {"1,1,1,0,1,,Name,4,40000000,1", 1}, // ",," is one separator: nothing shifts here
        {"1,1,1,0,1,Name,,4,40000000,1", 1},
        {"1,1,1,0,1,,4,40000000,1", 0}, // an empty name: the fields shift and the class is missing
        {"1,1,1,0,1,Name,4,ZZ,1", 0},
    };
    for (const LineCase& c : cases) {
        NxDigitalModuleDefinition e;
        EXPECT_EQ(e.ParseRecordLine(c.line), c.accepted) << c.line;
    }
}

TEST(NxDigitalFeatureDefinition, ReadsFourToSixFields) {
    NxDigitalFeatureDefinition d;
    // The id is hexadecimal and also serves as the type mask, so 40 is both id 0x40 and bit 0x40
    // of word 0. The fifth and sixth texts may be left out and are then empty.
    ASSERT_EQ(d.ParseRecordLine("40,0, Frequency Measurement ,Hertz"), 1);
    EXPECT_EQ(d.GetId(), 0x40);
    EXPECT_EQ(d.GetTypeMask(), NxTypeMask(0x40, 0, 0, 0, 0));
    EXPECT_EQ(d.GetName(), "Frequency Measurement");
    EXPECT_EQ(d.GetValueLabel(), "Hertz");
    EXPECT_EQ(d.GetSecondText(), "");
    EXPECT_EQ(d.GetControllerWord(), "");

    NxDigitalFeatureDefinition full;
    ASSERT_EQ(full.ParseRecordLine("10000,0,Time-Proportional Output,Period,TPO,TPO"), 1);
    EXPECT_EQ(full.GetSecondText(), "TPO");
    EXPECT_EQ(full.GetControllerWord(), "TPO");

    // Four fields are the minimum, and the first two must be hexadecimal numbers; Q in the second
    // field is enough to refuse the line.
    const LineCase cases[] = {
        {"1,0,Counter", 0}, {"ZZ,0,Counter,Counts", 0}, {"1,Q,Counter,Counts", 0}, {"", 0}};
    for (const LineCase& c : cases) {
        NxDigitalFeatureDefinition e;
        EXPECT_EQ(e.ParseRecordLine(c.line), c.accepted) << c.line;
    }
}

TEST(NxIoUnitAddressDefinition, PartNumbersFollowTheConnectionMask) {
    // The argument is the number of part number columns. Mask 10 is decimal, binary 01010, and
    // marks columns 1 and 3. The record lists parts for marked columns alone, so the first part
    // goes to column 1 and the second to column 3, with empty texts between.
    NxIoUnitAddressDefinition d(5);
    ASSERT_EQ(d.ParseRecordLines("2000;0;ZB-D16F;Digital rack;Digital", "10;ZB-D16F-S;ZB-D16F-E",
                                 "16;4;F;E;F;F00F03FF;6;64;2;4"),
              1);
    EXPECT_EQ(d.GetCode(), 0x2000u);
    EXPECT_EQ(d.GetName(), "ZB-D16F");
    EXPECT_EQ(d.GetTypeDescription(), "Digital rack");
    EXPECT_EQ(d.GetSecondText(), "Digital");
    EXPECT_EQ(d.GetConnectionMask(), 10);
    ASSERT_EQ(d.GetPartNumberCount(), 5);
    const char* parts[] = {"", "ZB-D16F-S", "", "ZB-D16F-E", ""};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(d.GetPartNumber(i), parts[i]) << i;
    // An index past the last column returns an empty text.
    EXPECT_EQ(d.GetPartNumber(5), "");
    EXPECT_EQ(d.GetChannelCount(), 16);
    EXPECT_EQ(d.GetModuleCount(), 4);
    EXPECT_EQ(d.GetOutputPositionMask(), 0xFu);
    EXPECT_EQ(d.GetInputPositionMask(), 0xEu);
    EXPECT_EQ(d.GetFourChannelPositionMask(), 0xFu);
    // Class 1 uses the four-channel positions. Class 2 uses the output and input positions
    // together, F with E giving F. Another class has no positions, so its mask is 0.
    EXPECT_EQ(d.GetPositionMaskForModuleClass(1), 0xFu);
    EXPECT_EQ(d.GetPositionMaskForModuleClass(2), 0xFu);
    EXPECT_EQ(d.GetPositionMaskForModuleClass(3), 0u);
    EXPECT_EQ(d.GetDigitalPointKinds(), 0xF00F03FFu);
    EXPECT_EQ(d.GetOptionWord(), 6u);
    EXPECT_EQ(d.GetEventReactionCount(), 64);
    EXPECT_EQ(d.GetPidLoopCount(), 2);
    EXPECT_EQ(d.GetAddressSpan(), 4);
}

TEST(NxIoUnitAddressDefinition, RefusesIncompleteOrOversizedRecords) {
    struct Case {
        const char* first;
        const char* second;
        const char* third;
        int accepted;
    };
    // The first row shows the smallest layout accepted here: 12 channels in one module, and mask 8
    // marking column 3. Channels and modules must agree with each other: 4 channels over 8 modules
    // would leave less than one channel per module, and channels without modules are refused too.
    // A negative count, as in the last row, is refused like one that is too large.
    const Case cases[] = {
        {"100000000;0;D9;Remote;R", "8;ZB-D9", "12;1;1;1;0;0;2;0;0;1", 1},
        {"8;0;A4;Analog", "2;ZB-A4S", "4;4;F;F;0;0;6;16;4;1", 0},       // second text missing
        {"8;0;A4;Analog;A", "10;ZB-A4S", "4;4;F;F;0;0;6;16;4;1", 0},    // a marked column without a part
        {"8;0;A4;Analog;A", "2;ZB-A4S", "4;4;F;F;0;0;6;16;4", 0},       // address span missing
        {"8;0;A4;Analog;A", "2;ZB-A4S", "4;4;F;F;0;Q;6;16;4;1", 0},     // point kinds not hexadecimal
        {"Q;0;A4;Analog;A", "2;ZB-A4S", "4;4;F;F;0;0;6;16;4;1", 0},     // code not hexadecimal
        {"8;0;A4;Analog;A", "2;ZB-A4S", "1025;32;F;F;0;0;6;16;4;1", 0}, // more channels than a unit holds
        {"8;0;A4;Analog;A", "2;ZB-A4S", "64;33;F;F;0;0;6;16;4;1", 0},   // more module positions
        {"8;0;A4;Analog;A", "2;ZB-A4S", "4;8;F;F;0;0;6;16;4;1", 0},     // no channel for some modules
        {"8;0;A4;Analog;A", "2;ZB-A4S", "4;0;F;F;0;0;6;16;4;1", 0},     // channels without modules
        {"8;0;A4;Analog;A", "2;ZB-A4S", "4;4;F;F;0;0;6;272;4;1", 0},    // more event/reactions
        {"8;0;A4;Analog;A", "2;ZB-A4S", "-4;4;F;F;0;0;6;16;4;1", 0},
    };
    for (const Case& c : cases) {
        NxIoUnitAddressDefinition d(5);
        EXPECT_EQ(d.ParseRecordLines(c.first, c.second, c.third), c.accepted) << c.first << " | " << c.third;
    }
}

TEST(NxIoUnitAddressDefinition, ReadsRecordsSeparatedByBlankLines) {
    // A record spans three lines. The text mixes both kinds of line ends, and several blank lines
    // may stand between records. The second unit sets 10000000 in its flags field, which is the
    // drop flag.
    NxTextFileReader file("8;0;A;Analog;A\r\n2;P1\r\n4;4;F;F;0;0;6;16;4;1\r\n\r\n\r\n"
                          "2;10000000;B;Digital;D\n2;P2\n16;16;FFFF;FFFF;0;F00F03FF;0;16;0;1\n");
    NxIoUnitAddressDefinition first(2);
    NxIoUnitAddressDefinition second(2);
    NxIoUnitAddressDefinition third(2);
    ASSERT_EQ(first.ReadRecord(file), 1);
    ASSERT_EQ(second.ReadRecord(file), 1);
    EXPECT_EQ(first.GetPartNumber(1), "P1");
    EXPECT_EQ(second.GetName(), "B");
    EXPECT_TRUE(second.HasDropFlag());
    // At the end of the file there is no record left and the result is 0, the same value as for a
    // refused record.
    EXPECT_EQ(third.ReadRecord(file), 0);
}

TEST(NxSerialModuleDefinition, ReadsEightFields) {
    NxSerialModuleDefinition d;
    // The unit kinds have nine hexadecimal digits, so 140000330 is split: 0x40000330 goes to word
    // 2 and the leading 1 to word 4. The second and third code words are hexadecimal as well.
    ASSERT_EQ(d.ParseRecordLine("2;11;C1;140000330; SM-485: RS-485 module ;2;2; RS-485/422 "), 1);
    EXPECT_EQ(d.GetId(), 2);
    EXPECT_EQ(d.GetSecondCodeWord(), 0x11u);
    EXPECT_EQ(d.GetModuleNumber(), 0xC1u);
    EXPECT_EQ(d.GetTypeMask(), NxTypeMask(0, 0, 0x40000330, 0, 1));
    EXPECT_EQ(d.GetName(), "SM-485: RS-485 module");
    EXPECT_EQ(d.GetShortName(), "SM-485");
    EXPECT_EQ(d.GetChannelCount(), 2);
    EXPECT_EQ(d.GetThirdCodeWord(), 2u);
    EXPECT_EQ(d.GetTypeDescription(), "RS-485/422");

    // All eight fields are required, and the two code words must be hexadecimal. In the last row
    // the double separator counts as one, so eight fields remain.
    const LineCase cases[] = {
        {"2;11;C1;330;SM;2;2", 0},
        {"2;X;C1;330;SM;2;2;T", 0},
        {"2;11;C1;330;SM;2;Z;T", 0},
        {"2;11;C1;;330;SM;2;2;T", 1},
    };
    for (const LineCase& c : cases) {
        NxSerialModuleDefinition e;
        EXPECT_EQ(e.ParseRecordLine(c.line), c.accepted) << c.line;
    }
}

TEST(NxIoModuleDefinition, ShortNameEndsBeforeTheFirstColon) {
    // Blanks and tabs before the first colon are dropped, and later colons do not matter. Without
    // a colon the name is returned unchanged, trailing blank included. A name that starts with a
    // colon has an empty short name.
    const char* cases[][2] = {
        {"AI-V10: input", "AI-V10"}, {"Name \t: x: y", "Name"}, {"NoColon ", "NoColon "}, {": x", ""}};
    for (const auto& c : cases) {
        NxSerialModuleDefinition d;
        d.SetName(c[0]);
        EXPECT_EQ(d.GetShortName(), c[1]) << c[0];
    }
}

TEST(NxGroupDefinitions, ReadNameAndNumber) {
    NxActionGroupDefinition action;
    ASSERT_EQ(action.ParseRecordLine("Pumps ,3"), 1);
    EXPECT_EQ(action.GetName(), "Pumps");
    EXPECT_EQ(action.GetGroupNumber(), 3);
    // The group number doubles as the id, so lookups by id find groups by number.
    EXPECT_EQ(action.GetId(), 3);

    NxConditionGroupDefinition condition;
    // Leading separators are skipped, so the name is still the first field. A number field without
    // digits reads as 0 and is accepted.
    ASSERT_EQ(condition.ParseRecordLine(",, Timers ,x"), 1);
    EXPECT_EQ(condition.GetName(), "Timers");
    EXPECT_EQ(condition.GetGroupNumber(), 0);

    // Both fields have to be present; a trailing comma does not count as an empty number.
    for (const char* line : {"Pumps", "Pumps,", ",,,", ""}) {
        NxActionGroupDefinition a;
        EXPECT_EQ(a.ParseRecordLine(line), 0) << line;
        NxConditionGroupDefinition c;
        EXPECT_EQ(c.ParseRecordLine(line), 0) << line;
    }
    NxTextFileReader file("Chart,2\n");
    // Reading into a definition that is already filled replaces its values: the id was 3 and
    // becomes 2.
    EXPECT_EQ(action.ReadRecord(file), 1);
    EXPECT_EQ(action.GetId(), 2);
    EXPECT_EQ(action.ReadRecord(file), 0);
}

TEST(NxEventDefinition, DigitalRecordsHaveNineFieldsAnalogTen) {
    NxEventDefinition d;
    // The fifth field chooses the word of the operand mask: 0 puts 4000000F into word 0, while 1
    // in the analog record below puts 3 into word 1.
    ASSERT_EQ(d.ParseRecordLine("3,3,1172007, Counter Reaches Value ,0,4000000F,&Counter,1,&Count "), 1);
    EXPECT_EQ(d.GetCode(), 3);
    EXPECT_EQ(d.GetId(), 3);
    EXPECT_EQ(d.GetUnitTypeMask(), NxTypeMask(0, 0, 0x1172007, 0, 0));
    EXPECT_EQ(d.GetName(), "Counter Reaches Value");
    EXPECT_EQ(d.GetOperandTypeMask(), NxTypeMask(0x4000000F, 0, 0, 0, 0));
    EXPECT_EQ(d.GetOperandPrompt(), "&Counter");
    EXPECT_EQ(d.GetValueType(), 1);
    EXPECT_EQ(d.GetValuePrompt(), "&Count");
    // This flag is the tenth field, which a digital record does not have. It is independent of the
    // value type, which is 1 here while the flag is 0.
    EXPECT_EQ(d.HasValueType(), 0);
    EXPECT_EQ(d.GetFlags(), 0u);

    // The fifth field must lie in the range of the mask choices: 4 and -1 are refused. The analog
    // line is refused with nine fields and accepted with the tenth. A double comma counts as one
    // separator and shifts nothing.
    const LineCase cases[] = {
        {"16,101,2005008,Above,1,3,&Point,3,&Limit", 0}, {"16,101,2005008,Above,1,3,&Point,3,&Limit,1", 1},
        {"1,1,1172007,On,4,1,&Point,0,None", 0},         {"1,1,1172007,On,-1,1,&Point,0,None", 0},
        {"1,1,1172007,On,0,ZZ,&Point,0,None", 1},        {"1,1,Q,On,0,1,&Point,0,None", 1},
        {"1,1,1172007,On,,0,1,&Point,0,None", 1},        {"1,1,1172007,On,0,1,&Point,0", 0},
    };
    for (const LineCase& c : cases) {
        NxEventDefinition e;
        EXPECT_EQ(e.ParseRecordLine(c.line), c.accepted) << c.line;
    }
    NxEventDefinition second;
    ASSERT_EQ(second.ParseRecordLine("16,101,2005008,Above,1,3,&Point,3,&Limit,1"), 1);
    EXPECT_EQ(second.GetOperandTypeMask(), NxTypeMask(0, 3, 0, 0, 0));
    EXPECT_EQ(second.HasValueType(), 1);
}

// Unlike reaction records, an event record whose kinds field holds no hexadecimal number is
// read, with 0 for those kinds.
TEST(NxEventDefinition, UnreadableKindsReadAsZero) {
    // The last row has 1 in its fifth field but just nine fields, and it is still read. The analog
    // line of the previous test, with readable operand kinds 3, was refused at that length.
    const struct {
        const char* line;
        NxTypeMask unitKinds;
        NxTypeMask operandKinds;
    } cases[] = {
        {"1,1,Q,On,0,1,&Point,0,None", NxTypeMask(), NxTypeMask(1, 0, 0, 0, 0)},
        {"1,1,1172007,On,2,ZZ,&Point,0,None", NxTypeMask(0, 0, 0x1172007, 0, 0), NxTypeMask()},
        {"1,1, x9 ,On,1, - ,&Point,0,None", NxTypeMask(), NxTypeMask()},
    };
    for (const auto& c : cases) {
        NxEventDefinition d;
        ASSERT_EQ(d.ParseRecordLine(c.line), 1) << c.line;
        EXPECT_EQ(d.GetUnitTypeMask(), c.unitKinds) << c.line;
        EXPECT_EQ(d.GetOperandTypeMask(), c.operandKinds) << c.line;
        EXPECT_EQ(d.GetValuePrompt(), "None") << c.line;
    }
}

TEST(NxEventDefinition, LongLinesAreReadInTwoParts) {
    // The text before the name is 12 characters long, so the first part of 349 holds 337 of the
    // 360 letters. The other 23 open the second part, where a code is expected.
    const std::string name(360, 'N');
    NxTextFileReader file("1,1,1172007," + name + ",0,1,&Point,0,None\n");
    NxEventDefinition first;
    EXPECT_EQ(first.ReadRecord(file), 0); // the first 349 characters end inside the name
    NxEventDefinition rest;
    EXPECT_EQ(rest.ReadRecord(file), 0); // the rest starts with name characters: no code
    // Both parts together use up the line, so one overlong line costs two refused reads and a
    // record after it would start cleanly at its own line.
    EXPECT_TRUE(file.AtEnd());

    NxTextFileReader ok("1,1,1172007,On,0,1,&Point,0,None\n");
    NxEventDefinition d;
    ASSERT_EQ(d.ReadRecord(ok), 1);
    EXPECT_EQ(d.GetValuePrompt(), "None");
}

TEST(NxReactionDefinition, DigitalRecordsHaveThirteenFieldsAnalogFourteen) {
    NxReactionDefinition d;
    // Compared with an event, a reaction has a float flag in the fifth field, which moves the
    // choice of the operand word to the sixth, and it has a second value type with its prompt. The
    // sixth field 1 puts operand kinds 2 into word 1.
    ASSERT_EQ(d.ParseRecordLine("19,104,2005008,Ramp Output,1,1,2,&Output,1,3,&Endpoint,3,&Rate,1"), 1);
    EXPECT_EQ(d.GetCode(), 19);
    EXPECT_EQ(d.GetId(), 104);
    EXPECT_EQ(d.GetUnitTypeMask(), NxTypeMask(0, 0, 0x2005008, 0, 0));
    EXPECT_EQ(d.GetName(), "Ramp Output");
    EXPECT_EQ(d.IsFloat(), 1);
    EXPECT_EQ(d.GetOperandTypeMask(), NxTypeMask(0, 2, 0, 0, 0));
    EXPECT_EQ(d.GetOperandPrompt(), "&Output");
    EXPECT_EQ(d.ReadsAndHolds(), 1);
    EXPECT_EQ(d.GetValueType(), 3);
    EXPECT_EQ(d.GetValuePrompt(), "&Endpoint");
    EXPECT_EQ(d.GetValue2Type(), 3);
    EXPECT_EQ(d.GetValue2Prompt(), "&Rate");
    // Taken from the fourteenth field, which follows the second value's prompt, and not derived
    // from the two value types.
    EXPECT_EQ(d.HasValueType(), 1);

    // The analog line needs its fourteenth field, the digital one ends after thirteen. A sixth
    // field of 4 names no operand word and is refused. Unreadable operand kinds refuse a reaction,
    // where an event would read them as 0.
    const LineCase cases[] = {
        {"19,104,2005008,Ramp,1,1,2,&Output,0,3,&Endpoint,3,&Rate", 0},
        {"1,2,1172007,On,0,0,10000000,&Output,0,0,None,0,None", 1},
        {"1,2,1172007,On,0,0,10000000,&Output,0,0,None,0", 0},
        {"1,2,1172007,On,0,4,10000000,&Output,0,0,None,0,None", 0},
        {"1,2,1172007,On,0,0,ZZ,&Output,0,0,None,0,None", 0},
    };
    for (const LineCase& c : cases) {
        NxReactionDefinition e;
        EXPECT_EQ(e.ParseRecordLine(c.line), c.accepted) << c.line;
    }
}

} // namespace
