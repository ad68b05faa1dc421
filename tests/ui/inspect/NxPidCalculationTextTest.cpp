// The PID calculation page's texts: the equations with the unit's figures per algorithm, and
// each reason the figures cannot be shown.

#include "ui/inspect/NxPidCalculationText.h"
#include "PidTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using F = PidRecord::Field;

// A loop in automatic mode with simple figures: input 40, error -10.
PidRecord Figures() {
    PidRecord record;
    // The setpoint stays 0 although input 40 and error -10 would imply 50. The text must therefore
    // take Err from the record, as computing 40 - 0 would print 40.
    record.Xval(F::input, 40)
        .Xval(F::output, 9.95f)
        .Xval(F::gain, 2)
        .Xval(F::tuneI, 0.5f)
        .Xval(F::tuneD, 0.1f);
    record.Xval(F::scanTime, 0.2f)
        .Xval(F::err, -10)
        .Xval(F::termP, -2)
        .Xval(F::termI, -1)
        .Xval(F::termD, 0.5f);
    record.Xval(F::span, 0.01f).Xval(F::err1, -8).Xval(F::pv1, 41).Xval(F::pv2, 43).Xval(F::lastOutput, 10);
    // With the lower clamp left at 0, the outputs 9.95 and 1.8 lie strictly between the clamps, so
    // the anti-windup reason does not replace the figures.
    record.Xval(F::upperClamp, 100);
    return record;
}

// The positional algorithms' figures: integral 5, TermP = Err, TermI 0.5, TermD -0.5.
PidRecord PositionalFigures() {
    PidRecord record = Figures();
    // TermI is 0.5 * 0.2 * 5 = 0.5 and TermD is 0.1 / 0.2 * (40 - 41) = -0.5. The output 1.8 is
    // not the result of the equation, which gives -0.2, so it shows that the page prints the
    // record's output.
    record.Xval(F::termP, -10)
        .Xval(F::termI, 0.5f)
        .Xval(F::termD, -0.5f)
        .Xval(F::integral, 5)
        .Xval(F::output, 1.8f);
    return record;
}

// Only the I/O unit's half of the record is passed on: 192 bytes from offset 195, which ends
// exactly at the record's 387. "(none)" stands for a missing result and so stays distinct from an
// empty text.
std::string Text(int algorithm, const PidRecord& record) {
    const std::span<const uint8_t, 192> xval(record.bytes.data() + PidRecord::kXval, 192);
    return BuildPidCalculationText(algorithm, xval).value_or("(none)");
}

TEST(PidCalculationText, VelocityTypeBWithFigures) {
    // The bracket of TermD is 40 - 2 * 41 + 43 = 1, the terms add up to -2 - 1 + 0.5 = -2.5, and 2
    // * 0.01 * -2.5 = -0.05 takes the last output from 10 to 9.95.
    EXPECT_EQ(Text(1, Figures()),
              "Err = PV - SP = -10.000000\r\n\r\n"
              "TermP = Err - Err1\r\n-2.000000 = -10.000000 - -8.000000\r\n\r\n"
              "TermI = TuneI * ScanTime * Err\r\n-1.000000 = 0.500000 * 0.200000 * -10.000000\r\n\r\n"
              "TermD = TuneD / ScanTime * (PV - 2 * PV1 + PV2)\r\n"
              "0.500000 = 0.100000 / 0.200000 * (40.000000 - 2 * 41.000000 + 43.000000)\r\n"
              "0.500000 = 0.100000 / 0.200000 * (1.000000)\r\n\r\n"
              "OutputChange = Gain * Span * (TermP + TermI + TermD)\r\n"
              "-0.050000 = 2.000000 * 0.010000 * (-2.000000 + -1.000000 + 0.500000)\r\n"
              "-0.050000 = 2.000000 * 0.010000 * (-2.500000)\r\n\r\n"
              "Output = OutputChecks( LastOutput + OutputChange + FeedFwd * TuneFF )\r\n"
              "9.950000 = OutputChecks( 10.000000 + -0.050000 + 0.000000 * 0.000000 )");
    // Type C differs in the proportional term only.
    std::string typeC = Text(1, Figures());
    const std::string typeB = "TermP = Err - Err1\r\n-2.000000 = -10.000000 - -8.000000";
    // Only the right side changes. The -2 on the left is the record's TermP, although 40 - 41 is
    // -1. If type B's lines were not found, replace would throw and the test would fail here.
    typeC.replace(typeC.find(typeB), typeB.size(), "TermP = PV - PV1\r\n-2.000000 = 40.000000 - 41.000000");
    EXPECT_EQ(Text(5, Figures()), typeC);
}

TEST(PidCalculationText, PositionalAlgorithmsWithFigures) {
    // The terms add up to -10 + 0.5 - 0.5 = -10, and 2 * 0.01 * -10 gives the TempOutput of -0.2.
    const std::string isa =
        "Integral = LastIntegral + Err\r\nIntegral = 5.000000\r\n\r\n"
        "TermP = Err = PV - SP  = -10.000000\r\n\r\n"
        "TermI = TuneI * ScanTime * Integral\r\n0.500000 = 0.500000 * 0.200000 * 5.000000\r\n\r\n"
        "TermD = TuneD / ScanTime * (PV - PV1)\r\n-0.500000 = 0.100000 / 0.200000 * (40.000000 - "
        "41.000000)\r\n"
        "-0.500000 = 0.100000 / 0.200000 * (-1.000000)\r\n\r\n"
        "TempOutput = Gain * Span * (TermP + TermI + TermD)\r\n"
        "-0.200000 = 2.000000 * 0.010000 * (-10.000000 + 0.500000 + -0.500000)\r\n"
        "-0.200000 = 2.000000 * 0.010000 * (-10.000000)\r\n\r\n"
        "Output = OutputChecks( TempOutput + FeedFwd * TuneFF )\r\n"
        "1.800000 = OutputChecks( -0.200000 + 0.000000 * 0.000000 )";
    EXPECT_EQ(Text(2, PositionalFigures()), isa);
    EXPECT_EQ(Text(6, PositionalFigures()), isa);

    // Here the gain multiplies TermP alone: 2 * -10 + 0.5 - 0.5 = -20, times 0.01 is -0.2. That
    // equals the result above only because TermI and TermD cancel out, so the equation's wording
    // is what tells the algorithms apart.
    const std::string parallel = Text(7, PositionalFigures());
    EXPECT_NE(parallel.find("TempOutput = Span * (Gain * TermP + TermI + TermD)\r\n"
                            "-0.200000 = 0.010000 * (2.000000 * -10.000000 + 0.500000 + -0.500000)\r\n"
                            "-0.200000 = 0.010000 * (-20.000000)\r\n\r\nOutput"),
              std::string::npos)
        << parallel;
    EXPECT_EQ(parallel, Text(3, PositionalFigures()));

    // (-10 + 0.5) * (1 - 0.5) = -4.75, and 2 * 0.01 * -4.75 = -0.095.
    const std::string interacting = Text(8, PositionalFigures());
    EXPECT_NE(
        interacting.find("TempOutput = Gain * Span * ((TermP + TermI) * (1 + TermD))\r\n"
                         "-0.095000 = 2.000000 * 0.010000 * ((-10.000000 + 0.500000) * (1 + -0.500000)\r\n"
                         "-0.095000 = 2.000000 * 0.010000 * (-4.750000)\r\n\r\nOutput"),
        std::string::npos)
        << interacting;
    // The algorithm's own TempOutput must be carried on into the Output line.
    EXPECT_NE(interacting.find("= OutputChecks( -0.095000 + "), std::string::npos);
}

TEST(PidCalculationText, ReasonLinesComeBeforeTheBareEquations) {
    const std::string manual = "Calculations unavailable when in manual mode.\r\n";
    const std::string forcedUnder =
        "Calculations unavailable due to output being forced by underrange input.\r\n";
    const std::string forcedOver =
        "Calculations unavailable due to output being forced by overrange input.\r\n";
    const std::string under = "Calculations unavailable due to underrange input.\r\n";
    const std::string over = "Calculations unavailable due to overrange input.\r\n";
    const std::string maxChange = "Calculations unavailable due to output maximum change feature.\r\n";
    const std::string minChange = "Calculations unavailable due to output minimum change feature.\r\n";
    const std::string windup = "Calculations unavailable due to anti-integral windup feature.\r\n";
    // Status bit 1 is underrange, 2 overrange and 4 forced output, so 5 and 6 are forced output
    // with a cause. Rows that set two conditions fix the order of precedence: manual and forced
    // output win over maximum change, maximum over minimum change, minimum change over underrange,
    // and underrange over windup.
    const struct {
        int algorithm;
        // Each lambda has a type of its own; std::function lets them share one array.
        std::function<void(PidRecord&)> change;
        std::string firstLine;
    } cases[] = {
        {1, [](PidRecord& r) { r.XvalInt(F::mode, 1); }, manual},
        {1, [](PidRecord& r) { r.XvalInt(F::statusBits, 5); }, forcedUnder},
        {5, [](PidRecord& r) { r.XvalInt(F::statusBits, 6); }, forcedOver},
        {1, [](PidRecord& r) { r.XvalInt(F::statusBits, 4); }, ""}, // forced alone: no reason line
        {1, [](PidRecord& r) { r.XvalInt(F::statusBits, 1); }, under},
        {5, [](PidRecord& r) { r.XvalInt(F::statusBits, 2); }, over},
        {2, [](PidRecord& r) { r.XvalInt(F::mode, 1).Xval(F::maxChange, 1); }, manual},
        {6, [](PidRecord& r) { r.XvalInt(F::statusBits, 6).Xval(F::maxChange, 1); }, forcedOver},
        {3, [](PidRecord& r) { r.XvalInt(F::statusBits, 4); }, ""},
        {7, [](PidRecord& r) { r.Xval(F::maxChange, 1).Xval(F::minChange, 1); }, maxChange},
        {4, [](PidRecord& r) { r.Xval(F::minChange, 0.5f).XvalInt(F::statusBits, 1); }, minChange},
        {8, [](PidRecord& r) { r.XvalInt(F::statusBits, 1).Xval(F::output, 100); }, under},
        {2, [](PidRecord& r) { r.Xval(F::output, 100); }, windup}, // at the upper clamp
        {6, [](PidRecord& r) { r.Xval(F::output, 0); }, windup},   // at the lower clamp
    };
    for (const auto& c : cases) {
        // The velocity algorithms 1 and 5 get the plain figures, the others the positional ones.
        // Each case works on a fresh record, so no change carries over to the next.
        PidRecord record = c.algorithm == 1 || c.algorithm == 5 ? Figures() : PositionalFigures();
        c.change(record);
        const std::string text = Text(c.algorithm, record);
        // Each reason ends with its own line break and is followed by an empty line. With an empty
        // firstLine the comparison is of two characters, so the text has to start with the empty
        // line itself.
        EXPECT_EQ(text.substr(0, c.firstLine.size() + 2), c.firstLine + "\r\n")
            << c.algorithm << ": " << text;
        // Figures are printed with six decimals and the records hold whole numbers such as -10, so
        // any figures in the text would show up as ".000000".
        EXPECT_EQ(text.find(".000000"), std::string::npos) << "no figures: " << text;
    }
    // A velocity loop of type C in manual shows type B's equations.
    PidRecord record = Figures();
    record.XvalInt(F::mode, 1);
    // The bare text ends with a line break, unlike the text with figures.
    EXPECT_EQ(Text(5, record),
              manual +
                  "\r\nErr = PV - SP\r\n\r\nTermP = Err - Err1\r\n\r\nTermI = TuneI * ScanTime * Err\r\n\r\n"
                  "TermD = TuneD / ScanTime * (PV - 2 * PV1 + PV2)\r\n\r\n"
                  "OutputChange = Gain * Span * (TermP + TermI + TermD)\r\n\r\n"
                  "Output = OutputChecks( LastOutput + OutputChange + FeedFwd * TuneFF )\r\n");
    // The bare positional equations end with the algorithm's own TempOutput line.
    record = PositionalFigures();
    // Any reason would bring up the bare equations; the minimum change is simply set to a value
    // other than 0.
    record.Xval(F::minChange, 1);
    EXPECT_NE(Text(4, record).find("TempOutput = Gain * Span * (TermP + TermI) * (1 + TermD)\r\n\r\nOutput = "
                                   "OutputChecks( TempOutput + FeedFwd * TuneFF )\r\n"),
              std::string::npos);
}

TEST(PidCalculationText, OtherAlgorithmsGiveNothing) {
    // The values lie on both sides of the known algorithms 1 to 8, plus a negative one.
    for (int algorithm : {0, 9, -1})
        EXPECT_EQ(Text(algorithm, Figures()), "(none)") << algorithm;
}

} // namespace
