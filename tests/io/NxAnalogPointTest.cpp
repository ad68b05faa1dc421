// The analog point: its controller code, stored forms, channel pairs, texts and report rows.

#include "IoCodeTestSupport.h"

#include "core/NxGoldenBytes.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "io/NxAnalogPoint.h"

#include <array>
#include <bit>

using namespace io_test;

namespace {

// An analog module type from its record fields: code word; id; option word (hex); name; units;
// range low; range high; channels; no-range word; the four built-in coefficients.
void AddAnalogType(IoTestApp& app, bool input, const std::string& code, int id, const std::string& option,
                   const std::string& name, const std::string& units, const std::string& low,
                   const std::string& high, int channels, int noRange = 0,
                   const std::string& coefficients = "0;0;0;0") {
    // The low and high bounds are each written twice because the record has two fields for each
    // end of the range. For the current input this gives "4;4;20;20", the same four values the
    // scaling repair test expects back.
    auto definition = std::make_unique<NxAnalogModuleDefinition>();
    const std::string line = code + ";" + std::to_string(id) + ";1;0;FFFFFFFF;" + option + ";" + name + ";" +
                             units + ";" + low + ";" + low + ";" + high + ";" + high + ";" +
                             std::to_string(channels) + ";F;" + std::to_string(noRange) + ";" + coefficients +
                             ";Types";
    // ASSERT leaves this helper only, not the test that called it. A record that fails to parse
    // therefore adds no definition, and the test runs on without that module type.
    ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
    (input ? app.Lists().m_AnalogInputs : app.Lists().m_AnalogOutputs).Add(std::move(definition));
}

// The module types of these tests.
constexpr int kCurrentInput = 500;     // code 12, 4 to 20 mA, 1 channel
// Code 42 is the 2A of the option word, which the record holds in hexadecimal.
constexpr int kVoltageInput = 501;     // code 12, extended-point code 42, -10 to 10 V, 4 channels
constexpr int kVoltageOutput = 600;    // code 12, 0 to 10 V
// The id matters as much as the code: 1500 lies in the 1000 to 11999 band whose code word survives
// scaling on a mixed unit, while 500 lies below it.
constexpr int kScaledCodeInput = 1500; // code 14, keeps its code word when scaled on mixed units
constexpr int kTemperatureInput = 700; // code 12, -40 to 100 Degrees C
constexpr int kFlatInput = 701;        // a range of zero width

// Every test that looks up a module needs these definitions in the application first. The range
// values are used as worked numbers further down, for example 4 to 20 when clamps are mapped onto
// a scale.
void AddModuleTypes(IoTestApp& app) {
    AddAnalogType(app, true, "0x0C", kCurrentInput, "0", "AM: 4-20 mA", "mA", "4", "20", 1);
    AddAnalogType(app, true, "0x0C", kVoltageInput, "2A", "AM: +/-10 V", "V", "-10", "10", 4);
    AddAnalogType(app, false, "0x0C", kVoltageOutput, "0", "AO: 0-10 V", "V", "0", "10", 1);
    AddAnalogType(app, true, "0x0E", kScaledCodeInput, "0", "AM: scaled", "V", "0", "5", 1);
    AddAnalogType(app, true, "0x0C", kTemperatureInput, "0", "AM: ICTD", "Degrees C", "-40", "100", 1);
    // Low and high are both 5, so mapping a clamp onto a scale would divide by 5 - 5 = 0. The
    // failure test relies on this.
    AddAnalogType(app, true, "0x0C", kFlatInput, "0", "AM: flat", "V", "5", "5", 1, 1);
    // The two thermistors differ in their built-in coefficients. With four zeros the point's own
    // coefficients are written, while a module that brings its own set overrides the point's.
    AddAnalogType(app, true, "0xBC", 2199, "0", "AM: thermistor", "Degrees C", "-40", "150", 1, 0, "0;0;0;0");
    AddAnalogType(app, true, "0xBC", 2200, "0", "AM: thermistor 2", "Degrees C", "-40", "150", 1, 0,
                  "0.001;0.0002;3e-07;0");
}

// Builds the point as a free object that the database does not know. Tests that look the point up
// again must pass it to Store, while the code and text tests work on the free object and need just
// the unit and module it names by id.
std::unique_ptr<NxAnalogPoint> MakeAnalog(const char* name, int id, int unitId, int channel, bool input,
                                          int definition) {
    auto point = std::make_unique<NxAnalogPoint>();
    point->SetName(name);
    point->SetId(id);
    point->SetTypeMask(input ? AnalogInput() : AnalogOutput());
    point->SetOwningUnitId(unitId);
    point->SetChannel(channel);
    point->SetDefinitionId(definition);
    point->SetEnabled(1);
    return point;
}

// Runs one pass of the point's code writer into a string, so that a test can compare the exact
// text. The pass number selects what is written: 2 the declaration, 5 the default value, 8 the
// public tag, which leaves the text empty. The return value of the writer goes to result when the
// caller asks for it.
std::string PointCode(NxIoPoint& point, int pass, int extended, int* result = nullptr) {
    std::string text;
    NxTextFileWriter writer(&text);
    const int written = point.WritePointCode(writer, pass, extended);
    if (result)
        *result = written;
    // The writer works through a pointer to the local text, so it is closed before that text is
    // handed back.
    writer.Close();
    return text;
}

// The units of these tests: a legacy analog unit (one channel per module), an Ethernet rack, a
// mixed unit and a unit of the newer module family.
struct Units {
    // Stores four units under ids 1 to 4, which the points name as their owning unit. The local
    // objects are gone when the constructor ends; what counts is the stored form, so a later
    // change to a unit has to be fetched, altered and written back. Channels divided by modules
    // gives the channels per module: 16 / 16 = 1 for the first three, 64 / 4 = 16 for the last.
    explicit Units(IoTestApp& app) {
        auto analog = MakeUnit<NxAnalogIoUnit>(W2(0x1000), 16, 16, 1, "AN1");
        app.Store(*analog);
        auto rack = MakeUnit<NxAnalogIoUnit>(W2(0x2000000), 16, 16, 2, "AR1");
        app.Store(*rack);
        auto mixed = MakeUnit(W2(0x10), 16, 16, 3, "R1");
        app.Store(*mixed);
        auto newer = MakeUnit(W2(0x4000000), 64, 4, 4, "T1");
        // Makes the unit report temperatures in Fahrenheit, which is why its temperature channel
        // is declared with "Degrees F" although the channel type says "Degrees C".
        newer->SetExtraFlag(1);
        // Modules of 16 channels in positions 0 and 1.
        app.AddNewerModule(0x50000099, 16);
        // A channel number on this unit splits by 16: channel 17 is channel 1 of module 1, and
        // channel 4 is channel 4 of module 0. Positions 2 and 3 get no module, so the points here
        // stay on channels below 32.
        newer->SetModuleSlot(0, AnalogInput(), 0x50000099);
        newer->SetModuleSlot(1, AnalogInput(), 0x50000099);
        app.Store(*newer);
    }
};

void AddChannelType(IoTestApp& app, int32_t typeId, const char* name, const char* units, float low,
                    float high, int temperature) {
    // A point on the newer unit takes its range and units from a channel type, found by the
    // point's definition id, instead of from a module type. As in the module records, each end of
    // the range is given twice.
    auto type = std::make_unique<NxTLMChannelDefinition>();
    ASSERT_TRUE(type->SetTypeId(typeId));
    ASSERT_TRUE(type->SetName(name));
    ASSERT_TRUE(type->SetUnits(units));
    ASSERT_TRUE(type->SetRangeValues(low, low, high, high));
    ASSERT_TRUE(type->SetTemperature(temperature));
    app.Lists().m_TLMChannels.Add(std::move(type));
}

// One declaration case. The point is built by make when its row runs, extended is passed on to the
// writer, and code is the complete expected text with its line ends, so an extra line fails the
// row as well.
struct CodeRow {
    const char* what;
    std::function<std::unique_ptr<NxAnalogPoint>()> make;
    int extended;
    std::string code;
};

} // namespace

// Pass 2 of the code writer. In the plain form the first number is the zero scale value of an
// input or the watchdog value of an output, followed by the code word in hexadecimal, the channel
// and the unit name. Scale, coefficients, units and clamps follow as lines of their own, in that
// order, when the point has them.
TEST(AnalogPointCode, Declarations) {
    IoTestApp app;
    AddModuleTypes(app);
    Units units(app);
    AddChannelType(app, 0x60000010, "ICTD", "Degrees C", -40, 100, 1);
    AddChannelType(app, 0x60000011, "Volts", "V", -10, 10, 0);

    const CodeRow rows[] = {
        {"legacy input, no options",
         [] {
             // The baseline for the rows below: 4.0000 is the lower scale value and $C is the
             // module's code 12. With no options and extended off there is no prefix, and the
             // position is the single number 5.
             auto p = MakeAnalog("AI_1", 10, 1, 5, true, kCurrentInput);
             p->SetScaleValues(4, 20);
             return p;
         },
         0, "APOINT    4.0000 $C 5 %AN1 0 POINT ~AI_1\r\n"},
        {"input with the filter: prefix and POINT.TNGX",
         [] {
             // The filter alone forces the prefixed form, even with extended off. The leading 1 is
             // the module's channel count, and the position now takes two numbers, channel 0 and
             // module 5. The weight is followed by the option word $1.
             auto p = MakeAnalog("AI_1", 10, 1, 5, true, kCurrentInput);
             p->SetScaleValues(4, 20);
             p->SetFilter(1, 0.5f);
             return p;
         },
         0, " 1 $40000001 APOINT    4.0000 $C  0  5 %AN1 0 0.500000 $1 POINT.TNGX ~AI_1\r\n"},
        {"input with every option",
         [] {
             // The option values are written in the reverse of the order they are set here: 8
             // samples, gain 2, offset 1.5, filter weight 0.5. The option word before POINT.TNGX
             // grows from $1 to $F.
             auto p = MakeAnalog("AI_1", 10, 1, 5, true, kCurrentInput);
             p->SetScaleValues(4, 20);
             p->SetFilter(1, 0.5f);
             p->SetOffsetGain(1, 1.5f, 2.0f);
             p->SetMovingAverage(1, 8);
             p->SetWatchdogEnabled(1);
             return p;
         },
         0,
         " 1 $40000003 APOINT    4.0000 $C  0  5 %AN1 0 8. 2.000000 1.500000 0.500000 $F POINT.TNGX "
         "~AI_1\r\n"},
        {"extended-point code 42: XPOINT",
         [] {
             // The module's option word supplies the leading 42 and its channel count the 4.
             // Without a filter or other option the line ends in POINT.TNG, not POINT.TNGX.
             auto p = MakeAnalog("AI_2", 10, 1, 5, true, kVoltageInput);
             p->SetScaleValues(-10, 10);
             return p;
         },
         1, "42  4 $40000001 XPOINT  -10.0000 $C  0  5 %AN1 0 POINT.TNG ~AI_2\r\n"},
        {"output on the Ethernet rack: 0x280, never POINT.TNGX",
         [] {
             // $28C is 0x280 for a rack output plus module code 0xC. The plain form counts four
             // positions per module on this unit, so channel 3 becomes 3 * 4 = 12. The filter is
             // set to show that an output ignores it.
             auto p = MakeAnalog("AO_1", 10, 2, 3, false, kVoltageOutput);
             p->SetWatchdogValue(2.5f);
             p->SetFilter(1, 0.5f);
             return p;
         },
         0, "APOINT    2.5000 $28C 12 %AR1 0 POINT ~AO_1\r\n"},
        {"extended output on the Ethernet rack",
         [] {
             // The extended form names channel 0 and module 3 separately, so the factor of four is
             // gone. An output carries $80000001 where inputs carry $40000001. No watchdog value
             // is set, hence 0.0000.
             auto p = MakeAnalog("AO_1", 10, 2, 3, false, kVoltageOutput);
             p->SetFilter(1, 0.5f);
             return p;
         },
         1, " 1 $80000001 APOINT    0.0000 $28C  0  3 %AR1 0 POINT.TNG ~AO_1\r\n"},
        {"input on the Ethernet rack: 0x200",
         [] { return MakeAnalog("AI_3", 10, 2, 0, true, kCurrentInput); }, 0,
         "APOINT    0.0000 $20C 0 %AR1 0 POINT ~AI_3\r\n"},
        {"legacy output: 0x80", [] { return MakeAnalog("AO_2", 10, 1, 1, false, kVoltageOutput); }, 0,
         "APOINT    0.0000 $8C 1 %AN1 0 POINT ~AO_2\r\n"},
        {"scaled on a legacy unit keeps the start code",
         [] {
             // Scaling drops the module code: $8C becomes the bare start code $80. The scale then
             // goes out on its own line, upper value first.
             auto p = MakeAnalog("AO_2", 10, 1, 1, false, kVoltageOutput);
             p->SetScaled(1);
             p->SetScaleValues(0, 100);
             return p;
         },
         0, "APOINT    0.0000 $80 1 %AN1 0 POINT ~AO_2\r\n 100.0000    0.0000 ~AO_2 SET.SCALE\r\n"},
        {"scaled module 1000-11999 on a mixed unit keeps its code word",
         [] {
             // Module id 1500 is inside the band, so $E stays in spite of the scaling. Compare the
             // next row, where the same unit and channel with module 500 give $0.
             auto p = MakeAnalog("AI_4", 10, 3, 2, true, kScaledCodeInput);
             p->SetScaled(1);
             p->SetScaleValues(-5, 5);
             return p;
         },
         0, "APOINT   -5.0000 $E 2 %R1 0 POINT ~AI_4\r\n   5.0000   -5.0000 ~AI_4 SET.SCALE\r\n"},
        {"scaled module below 1000 on a mixed unit: start code",
         [] {
             // The scale values are left at zero. A scale of zero width is written as it stands;
             // it is the module range that must have a width, and that matters once there are
             // clamps to convert.
             auto p = MakeAnalog("AI_4", 10, 3, 2, true, kCurrentInput);
             p->SetScaled(1);
             return p;
         },
         0, "APOINT    0.0000 $0 2 %R1 0 POINT ~AI_4\r\n   0.0000    0.0000 ~AI_4 SET.SCALE\r\n"},
        {"SET.RANGE maps the clamps onto the scale, upper first",
         [] {
             // The module range of 4 to 20 is laid over the scale of 0 to 100. The upper clamp
             // becomes (12 - 4) / (20 - 4) * 100 = 50 and the lower one (4 - 4) / 16 * 100 = 0.
             auto p = MakeAnalog("AI_5", 10, 1, 4, true, kCurrentInput);
             p->SetScaled(1);
             p->SetScaleValues(0, 100);
             p->SetClamps(1, 4, 12);
             return p;
         },
         0,
         "APOINT    0.0000 $0 4 %AN1 0 POINT ~AI_5\r\n 100.0000    0.0000 ~AI_5 SET.SCALE\r\n"
         "  50.0000    0.0000 ~AI_5 SET.RANGE\r\n"},
        {"unscaled clamps as they stand",
         [] {
             // Same clamps as the row above but without scaling, so 12 and 4 are written in module
             // units and there is no SET.SCALE line.
             auto p = MakeAnalog("AI_5", 10, 1, 4, true, kCurrentInput);
             p->SetClamps(1, 4, 12);
             return p;
         },
         0, "APOINT    0.0000 $C 4 %AN1 0 POINT ~AI_5\r\n  12.0000    4.0000 ~AI_5 SET.RANGE\r\n"},
        {"thermistor with the point's coefficients",
         [] {
             // The built-in coefficients of module 2199 are zero, so the four values set here are
             // written. The expected exponents have three digits, where the usual printf form of
             // these numbers would have two.
             auto p = MakeAnalog("T_1", 10, 1, 6, true, 2199);
             p->SetCoefficient(0, 1.5f);
             p->SetCoefficient(1, 2.5f);
             p->SetCoefficient(2, 3.5f);
             p->SetCoefficient(3, 4.5f);
             return p;
         },
         0,
         "APOINT    0.0000 $BC 6 %AN1 0 POINT ~T_1\r\n"
         "1.500000e+000 2.500000e+000 3.500000e+000 4.500000e+000 4 ~T_1 SET.PT.PARMS\r\n"},
        {"thermistor with the module's own coefficients",
         [] {
             // The 9.0 set on the point must not appear: module 2200 brings coefficients of its
             // own. They replace the point's as a set, including the fourth, which is zero.
             auto p = MakeAnalog("T_2", 10, 1, 7, true, 2200);
             p->SetCoefficient(0, 9.0f);
             return p;
         },
         0,
         "APOINT    0.0000 $BC 7 %AN1 0 POINT ~T_2\r\n"
         "1.000000e-003 2.000000e-004 3.000000e-007 0.000000e+000 4 ~T_2 SET.PT.PARMS\r\n"},
        {"newer unit, temperature channel, Fahrenheit",
         [] {
             // The definition id is written in full as the code word. Channel 17 gives channel 1
             // of module 1. The units "mV" set on the point lose to the temperature unit of the
             // I/O unit, and the character 0x16 ends the units text.
             auto p = MakeAnalog("N_1", 10, 4, 17, true, 0x60000010);
             p->SetQualityIndicatorEnabled(1);
             p->SetUnits("mV");
             return p;
         },
         1,
         "16 $40000005 APOINT    0.0000 $60000010  1  1 %T1 0 POINT.TNG ~N_1\r\n~N_1 SET.UNITS Degrees "
         "F\x16\r\n"},
        {"newer unit, special channel type with coefficients, units of one blank",
         [] {
             // This type id is not in the channel list, yet the coefficients are written,
             // including the three left at zero. The two blanks after SET.UNITS are the separator
             // and the default units text, which is itself one blank.
             auto p = MakeAnalog("N_2", 10, 4, 2, true, 0x60000043);
             p->SetCoefficient(3, 1.0f);
             return p;
         },
         1,
         "16 $40000001 APOINT    0.0000 $60000043  2  0 %T1 0 POINT.TNG ~N_2\r\n"
         "0.000000e+000 0.000000e+000 0.000000e+000 1.000000e+000 4 ~N_2 SET.PT.PARMS\r\n~N_2 SET.UNITS  "
         "\x16\r\n"},
        {"newer unit, channel type missing: clamps unconverted",
         [] {
             // With no channel type there is no range to convert from, so the clamps go out as 2
             // and 1 in spite of the scale of 0 to 100. This is not an error: the row still
             // returns 1.
             auto p = MakeAnalog("N_3", 10, 4, 3, true, 0x60000099);
             p->SetUnits("");
             p->SetScaled(1);
             p->SetScaleValues(0, 100);
             p->SetClamps(1, 1, 2);
             return p;
         },
         1,
         "16 $40000001 APOINT    0.0000 $60000099  3  0 %T1 0 POINT.TNG ~N_3\r\n 100.0000    0.0000 ~N_3 "
         "SET.SCALE\r\n"
         "   2.0000    1.0000 ~N_3 SET.RANGE\r\n"},
        {"newer unit, scaled clamps over the channel type's range",
         [] {
             // The channel type runs from -10 to 10, a width of 20. Clamp 0 becomes (0 + 10) / 20
             // * 100 = 50 and clamp 10 becomes 100. The units line stands between the scale and
             // the range.
             auto p = MakeAnalog("N_4", 10, 4, 4, true, 0x60000011);
             p->SetScaled(1);
             p->SetScaleValues(0, 100);
             p->SetClamps(1, 0, 10);
             return p;
         },
         1,
         "16 $40000001 APOINT    0.0000 $60000011  4  0 %T1 0 POINT.TNG ~N_4\r\n 100.0000    0.0000 ~N_4 "
         "SET.SCALE\r\n"
         "~N_4 SET.UNITS  \x16\r\n 100.0000   50.0000 ~N_4 SET.RANGE\r\n"},
    };
    // The points are not stored; the writer finds the unit and the definitions through ids. The
    // trace names the row in a failure, which the similar texts alone would not.
    for (const CodeRow& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<NxAnalogPoint> point = row.make();
        int result = 0;
        EXPECT_EQ(PointCode(*point, 2, row.extended, &result), row.code);
        EXPECT_EQ(result, 1);
    }
    // Checked once for the whole table, so even the row with a missing channel type must stay
    // silent.
    EXPECT_EQ(app.Messages().Count(), 0u);
}

// A declaration that cannot be completed returns 0 and leaves no partial line behind. Missing
// units and missing definitions fail without a message, while bad values each raise one.
TEST(AnalogPointCode, FailuresWriteNothing) {
    IoTestApp app;
    AddModuleTypes(app);
    Units units(app);
    struct Row {
        const char* what;
        std::unique_ptr<NxAnalogPoint> point;
        size_t messages;
    };
    // Both scaling and clamps are needed to reach the failure, because the module range is
    // consulted just when clamps are converted to a scale.
    auto flat = MakeAnalog("F_1", 10, 1, 0, true, kFlatInput);
    flat->SetScaled(1);
    flat->SetClamps(1, 5, 5);
    // The lower scale value is the first number of an input's declaration, so the infinity would
    // land in the code text.
    auto infinite = MakeAnalog("F_2", 10, 1, 0, true, kCurrentInput);
    infinite->SetScaleValues(std::numeric_limits<float>::infinity(), 0);
    // The character 0x16 closes the text after SET.UNITS. Inside the units it would end them early
    // and leave the V to be read as code.
    auto controlUnits = MakeAnalog("F_5", 10, 4, 2, true, 0x60000043);
    controlUnits->SetUnits("m\x16V");
    Row rows[] = {
        {"unit missing", MakeAnalog("F_3", 10, 77, 0, true, kCurrentInput), 0},
        {"units that would end the line", std::move(controlUnits), 1},
        {"module definition missing", MakeAnalog("F_4", 10, 1, 0, true, 4242), 0},
        {"module range of zero width under scaled clamps", std::move(flat), 1},
        {"a value that is not a number", std::move(infinite), 1},
    };
    // The message service is not cleared between rows, so the expected count is a running total:
    // 0, 1, 1, 2, 3.
    size_t messages = 0;
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts at 1 so that the 0 checked below must come from the writer.
        int result = 1;
        EXPECT_EQ(PointCode(*row.point, 2, 0, &result), "");
        EXPECT_EQ(result, 0);
        messages += row.messages;
        EXPECT_EQ(app.Messages().Count(), messages);
    }
    // A writer that was given no target. Pass 3 adds little more than the point's name, but it too
    // reports the failure by returning 0.
    NxTextFileWriter closed;
    EXPECT_EQ(rows[0].point->WritePointCode(closed, 3, 0), 0);
}

// Passes other than the declaration. Each has its own wording for inputs and outputs or its own
// effect outside the text, so both kinds of point are built.
TEST(AnalogPointCode, OtherPasses) {
    IoTestApp app;
    AddModuleTypes(app);
    Units units(app);
    auto input = MakeAnalog("AI_1", 10, 1, 0, true, kCurrentInput);
    auto output = MakeAnalog("AO_1", 11, 1, 1, false, kVoltageOutput);
    // Without a default value the initialization pass has nothing to write; the same call after
    // SetDefaultValue gives a line. An input is set through IN.F!POINT, an output by a plain
    // store.
    EXPECT_EQ(PointCode(*input, 5, 0), "");
    input->SetDefaultValue(1, 3.25f);
    output->SetDefaultValue(1, -1.5f);
    EXPECT_EQ(PointCode(*input, 5, 0), "   3.2500 ~AI_1 IN.F!POINT\r\n");
    EXPECT_EQ(PointCode(*output, 5, 0), "  -1.5000 ~AO_1 @!\r\n");
    // Pass 3 goes through the item's own writer here and yields the name followed by a comma.
    EXPECT_EQ(RunCode(*output, 3), "~AO_1 ,\r\n");
    // The item's own writer forwards without the extended flag.
    EXPECT_EQ(RunCode(*output, 2), PointCode(*output, 2, 0));

    // Public access shows up in pass 8 as an entry in the application's tag list, under "aio." and
    // the name. The code text stays empty, and the pass still counts as successful.
    output->SetPublicAccess();
    int result = 0;
    EXPECT_EQ(PointCode(*output, 8, 0, &result), "");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(app.GetPublicTags().back(), "aio.AO_1");
}

// ---- Stored forms ----

namespace {

// The numbers rise from 1.25 to 18 without a repeat, so two fields swapped in a stored form show
// up as a difference. Flags are set to 1, away from their defaults. The golden bytes and the
// record test below repeat these numbers and must change with them.
void FillEveryField(NxAnalogPoint& p) {
    p.SetDefaultValue(1, 1.25f);
    p.SetWatchdogValue(2.5f);
    p.SetScaled(1);
    p.SetUnits("Bar");
    p.SetReadings(3, 4, 5, 6);
    p.SetScaleValues(7, 8);
    p.SetClamps(1, 9, 10);
    p.SetOffsetGain(1, 11, 12);
    p.SetFilter(1, 13);
    for (int i = 0; i < 4; ++i)
        p.SetCoefficient(i, 14.0f + static_cast<float>(i));
    p.SetMovingAverage(1, 18);
}

// Flattens the numeric fields into one list for comparison, flags as 0 or 1. The order follows the
// archive, block by block, because the schema test cuts the list at fixed positions; a new field
// belongs at the place where its block ends. The units are text and are compared separately.
std::vector<float> Fields(const NxAnalogPoint& p) {
    return {static_cast<float>(p.HasDefaultValue()),
            p.GetDefaultValue(),
            p.GetWatchdogValue(),
            static_cast<float>(p.IsScaled()),
            p.GetLowerRealReading(),
            p.GetLowerScaledReading(),
            p.GetUpperRealReading(),
            p.GetUpperScaledReading(),
            p.GetZeroScaleValue(),
            p.GetFullScaleValue(),
            static_cast<float>(p.IsClamped()),
            p.GetLowerClamp(),
            p.GetUpperClamp(),
            static_cast<float>(p.UsesOffsetGain()),
            p.GetOffset(),
            p.GetGain(),
            static_cast<float>(p.UsesFilter()),
            p.GetFilterWeight(),
            p.GetCoefficient(0),
            p.GetCoefficient(1),
            p.GetCoefficient(2),
            p.GetCoefficient(3),
            static_cast<float>(p.UsesMovingAverage()),
            static_cast<float>(p.GetMovingAverageSamples())};
}

// The analog part of a schema's archive, the values of FillEveryField.
NxGoldenBytes AnalogPart(uint16_t schema) {
    // Floats are stored as their 32 bits, so the expected value is the bit pattern and the
    // comparison is exact.
    auto f = [](float v) { return std::bit_cast<uint32_t>(v); };
    NxGoldenBytes b;
    // The block that each schema from 2 on has: default value, watchdog value, scaling flag and
    // units. The readings and scale values follow it.
    b.NewClass(schema, "NxAnalogPoint").I32(1).U32(f(1.25f)).U32(f(2.5f)).I32(1).Str("Bar");
    for (float v : {3.f, 4.f, 5.f, 6.f, 7.f, 8.f})
        b.U32(f(v));
    // Each later schema appends its block to the end of the analog part: clamps in 3, offset, gain
    // and filter in 4, coefficients in 5, moving average in 6. The tests are cumulative, so schema
    // 5 also writes the blocks of 3 and 4.
    if (schema >= 3)
        b.I32(1).U32(f(9)).U32(f(10));
    if (schema >= 4)
        b.I32(1).U32(f(11)).U32(f(12)).I32(1).U32(f(13));
    if (schema >= 5)
        for (float v : {14.f, 15.f, 16.f, 17.f})
            b.U32(f(v));
    if (schema >= 6)
        b.I32(1).I32(18);
    return b;
}

} // namespace

// Pins the current archive form byte by byte, then reads older forms back. An old archive is put
// together from the analog part of its schema and the point part of the current one, which follows
// the analog part unchanged.
TEST(AnalogPointStorage, ArchiveSchemas) {
    IoTestApp app;
    auto point = MakeAnalog("AI_1", 10, 1, 5, true, kCurrentInput);
    FillEveryField(*point);
    const std::vector<uint8_t> stored = Store(*point);
    const std::vector<uint8_t> analog = AnalogPart(6).Get();
    // Guards the iterator arithmetic below, which would run past the end if the archive were
    // shorter than the analog part.
    ASSERT_GE(stored.size(), analog.size());
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.begin() + static_cast<long>(analog.size())),
              analog);
    const std::vector<uint8_t> pointPart(stored.begin() + static_cast<long>(analog.size()), stored.end());

    auto full = Load<NxAnalogPoint>(stored);
    ASSERT_TRUE(full);
    EXPECT_EQ(Fields(*full), Fields(*point));
    EXPECT_EQ(full->GetUnits(), "Bar");
    EXPECT_EQ(full->GetChannel(), 5);

    // Older schemas keep the defaults of the blocks they lack.
    const NxAnalogPoint defaults;
    // Load also checks that the archive is used up, so a reader that took a block the schema
    // lacks, or skipped one it has, fails there too.
    for (uint16_t schema = 2; schema <= 5; ++schema) {
        SCOPED_TRACE(schema);
        std::vector<uint8_t> bytes = AnalogPart(schema).Get();
        bytes.insert(bytes.end(), pointPart.begin(), pointPart.end());
        auto old = Load<NxAnalogPoint>(bytes);
        ASSERT_TRUE(old);
        std::vector<float> expected = Fields(*point);
        const std::vector<float> initial = Fields(defaults);
        // How many entries of Fields the schema holds. The base block fills 10, clamps add 3,
        // offset, gain and filter add 5, coefficients add 4. For schema 3 the first 13 entries
        // come from the file and the remaining 11 must be defaults.
        const size_t keep = schema == 2 ? 10 : schema == 3 ? 13 : schema == 4 ? 18 : 22;
        std::copy(initial.begin() + static_cast<long>(keep), initial.end(),
                  expected.begin() + static_cast<long>(keep));
        EXPECT_EQ(Fields(*old), expected);
        EXPECT_EQ(old->GetChannel(), 5);
    }
    // The defaults are not all zero: a gain of 1 leaves a value unchanged, and the units are one
    // blank, the form the record test treats as no units.
    EXPECT_EQ(defaults.GetGain(), 1.0f);
    EXPECT_EQ(defaults.GetUnits(), " ");
}

// Fixes the byte offsets of the analog fields in a database record. The fields are packed without
// alignment: the units take 51 bytes from 268, so the next float starts at the odd offset 319.
TEST(AnalogPointStorage, RecordHoldsEveryFieldInItsOwnBytes) {
    IoTestApp app;
    auto point = MakeAnalog("AI_1", 10, 1, 5, true, kCurrentInput);
    FillEveryField(*point);
    const std::vector<uint8_t> bytes = ToRecord(*point, NxAnalogPoint::kRecordSize);
    // The gain stands before the offset, unlike the archive.
    Record expected(NxAnalogPoint::kRecordSize);
    // The bytes before 252 are copied from the record under test, so the comparison says something
    // about the analog fields from 252 on and nothing about the head.
    std::copy_n(bytes.begin(), 252, expected.Bytes().begin());
    expected.I32(252, 1).F32(256, 1.25f).F32(260, 2.5f).I32(264, 1).Text(268, "Bar");
    expected.F32(319, 3).F32(323, 4).F32(327, 5).F32(331, 6).F32(335, 7).F32(339, 8);
    expected.I32(343, 1).F32(347, 9).F32(351, 10).I32(355, 1).F32(359, 12).F32(363, 11);
    expected.I32(367, 1).F32(371, 13).F32(375, 14).F32(379, 15).F32(383, 16).F32(387, 17);
    expected.I32(391, 1).I32(395, 18);
    EXPECT_EQ(FirstDifference(bytes, expected.Bytes()), -1);

    const NxAnalogPoint back(bytes);
    EXPECT_EQ(Fields(back), Fields(*point));
    EXPECT_EQ(back.GetUnits(), "Bar");
    // The last field takes bytes 395 to 398, so a record of 398 bytes is one short. Reading it
    // must throw instead of going past the end.
    EXPECT_THROW(NxAnalogPoint(std::span<const uint8_t>(bytes.data(), 398)), std::out_of_range);

    // A units text longer than the field is cut to 50 bytes and its NUL.
    point->SetUnits(std::string(60, 'u'));
    // The field starts at 268, so 50 characters end at 317 and the NUL stands at 318. Byte 319
    // belongs to the lower real reading and must be the same as before the cut.
    const std::vector<uint8_t> cut = ToRecord(*point, NxAnalogPoint::kRecordSize);
    EXPECT_EQ(cut[318], 0);
    EXPECT_EQ(NxAnalogPoint(cut).GetUnits(), std::string(50, 'u'));
    EXPECT_EQ(cut[319], bytes[319]);
}

// A blank units text is filled in on the way through a record. An unscaled point gets the units of
// its module or, on a newer unit, of its channel type. If the unit or the definition is not found,
// the blank stays.
TEST(AnalogPointStorage, RecordWithoutUnitsTakesThoseOfItsModule) {
    IoTestApp app;
    AddModuleTypes(app);
    Units units(app);
    AddChannelType(app, 0x60000011, "Volts", "V", -10, 10, 0);
    struct Row {
        const char* what;
        int unitId;
        int definition;
        int scaled;
        const char* units;
        const char* loaded;
    };
    const Row rows[] = {
        {"legacy module", 1, kCurrentInput, 0, " ", "mA"},
        {"scaled keeps its own", 1, kCurrentInput, 1, " ", " "},
        {"units of its own", 1, kCurrentInput, 0, "psi", "psi"},
        {"channel type of a newer unit", 4, 0x60000011, 0, " ", "V"},
        {"module missing", 1, 4242, 0, " ", " "},
        {"unit missing", 77, kCurrentInput, 0, " ", " "},
    };
    // The definitions and units must already be in the application, because the lookup takes place
    // during this round trip. The point itself need not be stored.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto point = MakeAnalog("AI_1", 10, row.unitId, 0, true, row.definition);
        point->SetScaled(row.scaled);
        point->SetUnits(row.units);
        EXPECT_EQ(NxAnalogPoint(ToRecord(*point, NxAnalogPoint::kRecordSize)).GetUnits(), row.loaded);
    }
}

// Stores a point with its defaults, fills the fields afterwards and updates the stored item. A
// field left out of the copy would still show its default in the item that is found.
TEST(AnalogPointStorage, CopiesThroughTheItemUpdate) {
    IoTestApp app;
    auto point = MakeAnalog("AI_1", 10, 1, 5, true, kCurrentInput);
    app.Store(*point);
    FillEveryField(*point);
    ASSERT_EQ(app.GetDataDude().UpdateItem(*point, nullptr, /*treeFlag=*/0, NxScopeStrategy, -1,
                                           /*scriptFlag=*/0, /*forceFlag=*/0),
              1);
    std::unique_ptr<NxLumenItem> found = app.Find(10, AnalogInput());
    auto* stored = dynamic_cast<NxAnalogPoint*>(found.get());
    ASSERT_TRUE(stored);
    EXPECT_EQ(Fields(*stored), Fields(*point));
}

// ---- Scaling repaired at open ----

// Older strategies could store analog points with no scaling at all: only a point whose four
// readings are all zero takes its module's range; one set reading keeps the point as it is.
TEST(AnalogScalingRepair, OnlyPointsWithEveryReadingZeroTakeTheirModuleRange) {
    // Runs the repair over stored points and compares the readings afterwards. The second and
    // third rows each set one reading, at opposite ends of the list, so a check that looked at a
    // single field or pair would be caught.
    IoTestApp app;
    AddModuleTypes(app);
    struct Row {
        const char* name;
        int id;
        std::array<float, 4> stored; // lower real, lower scaled, upper real, upper scaled
        std::array<float, 4> expected;
    };
    const Row rows[] = {
        {"all zero", 10, {0, 0, 0, 0}, {4, 4, 20, 20}},
        {"upper scaled set", 11, {0, 0, 0, 5}, {0, 0, 0, 5}},
        {"lower real set", 12, {1, 0, 0, 0}, {1, 0, 0, 0}},
    };
    auto unit = MakeUnit<NxAnalogIoUnit>(W2(0x1000), 16, 16, 1, "AN1");
    // The slot in the unit and the channel of the point must agree, so both use the same counter,
    // and it moves on in MakeAnalog after AttachPoint has used it.
    for (int channel = 0; const Row& row : rows) {
        unit->AttachPoint(AnalogInput(), row.id, channel, kCurrentInput);
        auto point = MakeAnalog(row.name, row.id, 1, channel++, true, kCurrentInput);
        point->SetReadings(row.stored[0], row.stored[1], row.stored[2], row.stored[3]);
        app.Store(*point);
    }
    // Stored after the loop so that the stored unit has the three attached points.
    app.Store(*unit);

    // Works on the stored strategy. The local points are gone by now, so the results have to be
    // fetched again by id.
    app.Document().RepairAnalogScaling();

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto found = app.FindPoint(row.id, AnalogInput());
        auto* point = dynamic_cast<NxAnalogPoint*>(found.get());
        ASSERT_NE(point, nullptr);
        // The module range of 4 to 20 is taken for both the real and the scaled readings, giving
        // {4, 4, 20, 20}.
        EXPECT_EQ((std::array<float, 4>{point->GetLowerRealReading(), point->GetLowerScaledReading(),
                                        point->GetUpperRealReading(), point->GetUpperScaledReading()}),
                  row.expected);
    }
}

// ---- Channel pairs ----

TEST(AnalogPointPairs, FillAndSyncThePairOfChannels) {
    // On this unit kind 16 channels on 8 modules make pairs, and a point on one channel gets a
    // partner on the other. The point sits on channel 3, so its pair is channels 2 and 3.
    IoTestApp app;
    AddModuleTypes(app);
    auto unit = MakeUnit<NxAnalogIoUnit>(W2(0x4000), 16, 8, 1, "PR1");
    auto point = MakeAnalog("AI_1", 10, 1, 3, true, kCurrentInput);
    unit->AttachPoint(AnalogInput(), 10, 3, kCurrentInput);
    app.Store(*unit);
    app.Store(*point);
    // New points are numbered from 20, clear of the point with id 10.
    app.GetDataDude().SetNextItemId(20, AnalogInput(), NxScopeStrategy, -1);

    point->FillChannelGroup();
    // The fill changes the stored unit, not the local one, so it is fetched afresh. The partner
    // pointer leads into this object and is valid as long as it lives.
    std::unique_ptr<NxIoUnit> stored = app.FindUnit(1);
    const NxIoSlot* partner = stored->GetChannelSlot(2);
    ASSERT_NE(partner->m_nId, -1);
    auto copy = app.FindPoint(partner->m_nId, AnalogInput());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "AI_1_0");
    EXPECT_EQ(copy->GetChannel(), 2);
    // Channel 4 starts the next pair and must stay empty.
    EXPECT_EQ(stored->GetChannelSlot(4)->m_nId, -1);
    // A second fill finds the pair occupied.
    point->FillChannelGroup();
    // The same id in the slot shows that no second partner was made in place of the first.
    EXPECT_EQ(app.FindUnit(1)->GetChannelSlot(2)->m_nId, partner->m_nId);

    // The definition is changed on the local point alone; the sync carries it to the stored
    // partner.
    point->SetDefinitionId(kVoltageInput);
    point->SyncChannelGroup();
    EXPECT_EQ(app.FindPoint(partner->m_nId, AnalogInput())->GetDefinitionId(), kVoltageInput);

    // Other unit kinds: nothing.
    auto other = MakeAnalog("AI_9", 11, 2, 1, true, kCurrentInput);
    // One channel per module, so there is no pair to fill. If channels were paired here, channel 1
    // would claim channel 0, which is the slot checked.
    auto legacy = MakeUnit<NxAnalogIoUnit>(W2(0x1000), 16, 16, 2, "AN1");
    app.Store(*legacy);
    other->FillChannelGroup();
    EXPECT_EQ(app.FindUnit(2)->GetChannelSlot(0)->m_nId, -1);
}

// ---- Texts ----

namespace {

// Fills up to the width but does not cut: "UPPER REAL READING: " keeps its 20 characters in a
// column of 10.
std::string Pad(std::string text, size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}
// The padding goes inside the tags, and the tags do not count toward the width.
std::string Bold(const std::string& label, size_t width) {
    return "<b>" + Pad(label, width) + "</b>";
}

} // namespace

// Compares the whole info text, so the order of the rows and the blanks that align them are part
// of the check. Three points cover a plain output, an input with its options in use, and a point
// whose unit is not found.
TEST(AnalogPointTexts, InfoText) {
    IoTestApp app;
    AddModuleTypes(app);
    Units units(app);
    auto output = MakeAnalog("AO_1", 11, 1, 3, false, kVoltageOutput);
    output->SetDescription("Valve");
    NxLumenString text;
    output->FormatInfoText(text);
    EXPECT_EQ(
        text,
        "NAME:              AO_1\nDESCRIPTION:  Valve\nSIGNAL TYPE:   Analog Output\n"
        "TYPE:                 AO: 0-10 V\nI/O UNIT:           AN1\nPOSITION:         Channel 3 on Module 3\n"
        "\nWATCHDOG:     Disabled\nDEFAULT:            None\n"
        "\nFULL RANGE:   0 to 10 V\n");

    // A temperature input on a unit reporting Fahrenheit, with every option, clamps and scaling.
    auto unit = app.FindUnit(1);
    // The flag is set on a fetched object. Without the update below, the point's lookup would
    // still find the unit reporting Celsius.
    static_cast<NxAnalogIoUnit&>(*unit).SetExtraFlag(1);
    ASSERT_EQ(app.GetDataDude().UpdateItem(*unit, nullptr, /*treeFlag=*/0, NxScopeStrategy, -1,
                                           /*scriptFlag=*/0, /*forceFlag=*/0),
              1);
    // Only the module's full range is converted: -40 C is -40 F, and 100 C is 100 * 9 / 5 + 32 =
    // 212 F. Clamps and actual readings keep their stored numbers and just take the "Degrees F"
    // label, while "Percent" goes with the scaled values.
    auto input = MakeAnalog("TT_1", 12, 1, 2, true, kTemperatureInput);
    input->SetFilter(1, 0.25f);
    input->SetOffsetGain(1, 1.5f, 2.0f);
    input->SetMovingAverage(1, 8);
    input->SetDefaultValue(1, 21.5f);
    input->SetClamps(1, -10, 50);
    input->SetScaled(1);
    input->SetUnits("Percent");
    input->SetReadings(-40, 0, 100, 100);
    input->SetScaleValues(0, 100);
    // The same string is reused; the full comparison shows that the call replaces the earlier text
    // instead of adding to it.
    input->FormatInfoText(text);
    EXPECT_EQ(
        text,
        "NAME:              TT_1\nDESCRIPTION:   \nSIGNAL TYPE:   Analog Input\n"
        "TYPE:                 AM: ICTD\nI/O UNIT:           AN1\nPOSITION:         Channel 2 on Module 2\n"
        "\nFILTER WEIGHT: 0.25\nOFFSET:        1.5\nGAIN:          2\n"
        "SIMPLE MOVING AVERAGE: 8 (# of samples)\nDEFAULT:            21.5\n"
        "\nFULL RANGE:   -40 to 212 Degrees F\nCLAMPING:     -10 to 50 Degrees F\n"
        "\nSCALING (ACTUAL):       -40 to 100 Degrees F\n"
        "SCALING (SCALED):         0 to 100 Percent\n"
        "SCALING (EXTRAPOLATED): 0 to 100 Percent\n");

    // The unit missing.
    auto lost = MakeAnalog("AO_2", 13, 77, 3, false, kVoltageOutput);
    // The watchdog row depends on the point alone, so it must still be right when unit, channel
    // and module can no longer be named.
    lost->SetWatchdogEnabled(1);
    lost->SetWatchdogValue(4.5f);
    lost->FormatInfoText(text);
    EXPECT_NE(text.find("I/O UNIT:           Unknown\nPOSITION:         Channel Unknown on Module Unknown\n"
                        "\nWATCHDOG:     Enabled (4.5)\n"),
              std::string::npos)
        << text;
}

// Checks the rows of the database report and their column widths, once with markup and once as
// plain text.
TEST(AnalogPointTexts, ReportRows) {
    IoTestApp app;
    AddModuleTypes(app);
    Units units(app);
    auto input = MakeAnalog("TT_1", 12, 1, 2, true, kTemperatureInput);
    input->SetDescription("Tank");
    input->SetFilter(1, 0.25f);
    input->SetOffsetGain(1, 1.5f, 2.0f);
    input->SetMovingAverage(1, 8);
    input->SetDefaultValue(1, 21.5f);
    input->SetClamps(1, -10, 50);
    input->SetScaled(1);
    // The units are not set on this point, yet the report shows "Degrees C", those of its module.
    // The numbers are printed with three decimals, unlike the shorter form of the info text.
    input->SetReadings(-40, 0, 100, 100);
    input->SetWatchdogEnabled(1);
    // Raises the count to the 1 expected in the last row.
    input->AddReference(-1);
    NxRecordingReport report;
    input->WriteDatabaseReport(report, 1);
    // The usual columns are 18 for the first label, 19 for its value, 10 for the second label and
    // 15 for its value. The option rows use 15 for their single value, and the label of the upper
    // scaled reading uses 15.
    const std::string expected =
        Bold("\tMODULE: ", 18) + Pad("2", 19) + Bold("CHANNEL: ", 10) + Pad("2", 15) + "\r\n" +
        Bold("\tNAME: ", 18) + "<i>TT_1</i>\r\n" + Bold("\tDESCRIPTION: ", 18) + Pad("Tank", 19) + "\r\n" +
        Bold("\tSIGNAL TYPE: ", 18) + Pad("Analog Input", 19) + "\r\n" + Bold("\tTYPE: ", 18) +
        Pad("AM: ICTD", 19) + "\r\n" + Bold("\tFILTER WEIGHT: ", 18) + Pad("0.250", 15) + "\r\n" +
        Bold("\tOFFSET: ", 18) + Pad("1.500", 15) + "\r\n" + Bold("\tGAIN: ", 18) + Pad("2.000", 15) +
        "\r\n" + Bold("\tSIMPLE MOVING AVERAGE: ", 18) + Pad("8", 15) + "\r\n" + Bold("\tDEFAULT: ", 18) +
        Pad("Yes", 19) + Bold("DEFAULT VALUE: ", 10) + Pad("21.500", 15) + "\r\n" + Bold("\tUNITS: ", 18) +
        Pad("Degrees C", 19) + Bold("ENABLE: ", 10) + Pad("Enabled", 15) + "\r\n" +
        Bold("\tLOWER REAL READING: ", 18) + Pad("-40.000", 19) + Bold("UPPER REAL READING: ", 10) +
        Pad("100.000", 15) + "\r\n" + Bold("\tLOWER SCALED READING:", 18) + Pad("0.000", 19) +
        Bold("UPPER SCALED READING: ", 15) + Pad("100.000", 15) + "\r\n" + Bold("\tLOWER CLAMP: ", 18) +
        Pad("-10.000", 19) + Bold("UPPER CLAMP: ", 10) + Pad("50.000", 15) + "\r\n" +
        Bold("\tWATCHDOG: ", 18) + Pad("Enabled", 19) + Bold("WATCHDOG VALUE: ", 10) + Pad("0.000", 15) +
        "\r\n" + Bold("\tREFERENCE COUNT: ", 18) + Pad("1", 19) + "\r\n";
    EXPECT_EQ(MarkedReport(report), expected);

    // An output without options, scaling or clamps has none of their rows.
    auto output = MakeAnalog("AO_1", 11, 1, 3, false, kVoltageOutput);
    // Units are given here, so the row shows the point's own text. With no default value and the
    // watchdog off, both rows remain but end after "No" and "Disabled", without a value column.
    output->SetUnits("V");
    NxRecordingReport plain;
    output->WriteDatabaseReport(plain, 0);
    EXPECT_EQ(plain.Text(), Pad("\tMODULE: ", 18) + Pad("3", 19) + Pad("CHANNEL: ", 10) + Pad("3", 15) +
                                "\r\n" + Pad("\tNAME: ", 18) + "AO_1\r\n" + Pad("\tSIGNAL TYPE: ", 18) +
                                Pad("Analog Output", 19) + "\r\n" + Pad("\tTYPE: ", 18) +
                                Pad("AO: 0-10 V", 19) + "\r\n" + Pad("\tDEFAULT: ", 18) + Pad("No", 19) +
                                "\r\n" + Pad("\tUNITS: ", 18) + Pad("V", 19) + Pad("ENABLE: ", 10) +
                                Pad("Enabled", 15) + "\r\n" + Pad("\tWATCHDOG: ", 18) + Pad("Disabled", 19) +
                                "\r\n" + Pad("\tREFERENCE COUNT: ", 18) + Pad("0", 19) + "\r\n");
}

// No application is created, so the list of watch types must come from the point alone, without
// looking up its unit or module. Inputs and outputs offer the same single entry.
TEST(AnalogPointTexts, OneWatchEntry) {
    for (bool input : {true, false}) {
        auto point = MakeAnalog("A", 1, 1, 0, input, 0);
        std::vector<NxWatchType> types;
        EXPECT_EQ(point->GetWatchTypes(types), 1);
        ASSERT_EQ(types.size(), 1u);
        EXPECT_EQ(types[0].m_nCode, 1);
        EXPECT_EQ(types[0].m_strLabel, "Current Value");
    }
}
