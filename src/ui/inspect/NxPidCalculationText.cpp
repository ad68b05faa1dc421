/*
 * Explains the last calculation of a PID loop as text, each formula followed by the same formula
 * with its figures. BuildPidCalculationText sends algorithms 1 and 5 to Velocity and 2 to 4 and 6
 * to 8 to Positional, and both read the 192-byte record through Figures. Each first looks for a
 * state in which the figures would not account for the output, and then returns a reason with the
 * bare formulas. Otherwise it recomputes the intermediate sums that it does not read from the
 * record and prints them beside the recorded terms.
 */
#include "ui/inspect/NxPidCalculationText.h"

#include "platform/text/NxFormat.h"

#include <cstring>

namespace {

// The record's figures; computed values stay single precision, as the unit computes them.
struct Figures {
    // Keeps a view and no copy, so the record must outlive this object.
    explicit Figures(std::span<const uint8_t, 192> record) : bytes(record) {}
    // Copies the bytes because the record need not be aligned for a float and a pointer cast would
    // break the aliasing rules. The offset counts bytes and is not checked; 188 is the last that
    // fits.
    float F(size_t offset) const {
        float value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    int32_t I(size_t offset) const {
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    std::span<const uint8_t, 192> bytes;
};

constexpr const char* kManual = "Calculations unavailable when in manual mode.\r\n";
constexpr const char* kForcedUnder =
    "Calculations unavailable due to output being forced by underrange input.\r\n";
constexpr const char* kForcedOver =
    "Calculations unavailable due to output being forced by overrange input.\r\n";
constexpr const char* kUnder = "Calculations unavailable due to underrange input.\r\n";
constexpr const char* kOver = "Calculations unavailable due to overrange input.\r\n";
constexpr const char* kMaxChange = "Calculations unavailable due to output maximum change feature.\r\n";
constexpr const char* kMinChange = "Calculations unavailable due to output minimum change feature.\r\n";
constexpr const char* kWindup = "Calculations unavailable due to anti-integral windup feature.\r\n";

constexpr uint32_t kUnderRange = 0x1;
constexpr uint32_t kOverRange = 0x2;
// Comes together with one of the range bits, which then tells which side forced the output.
constexpr uint32_t kForced = 0x4;

// Underrange wins when both range bits are set. With neither, the line is empty and the caller's
// text begins with its formulas.
std::string ForcedLine(uint32_t bits) {
    if (bits & kUnderRange)
        return kForcedUnder;
    if (bits & kOverRange)
        return kForcedOver;
    return {};
}

// Builds the text of the forms that compute a change of the output and add it to the last output.
// The terms, the error and the earlier process values come from the record, while the change
// itself is worked out here.
std::string Velocity(int algorithm, const Figures& f) {
    const float pv = f.F(0), feedFwd = f.F(8), output = f.F(12), gain = f.F(16), tuneI = f.F(20),
                tuneD = f.F(24);
    const float tuneFF = f.F(28), scanTime = f.F(56), err = f.F(112), termP = f.F(116), termI = f.F(120);
    const float termD = f.F(124), span = f.F(132), err1 = f.F(136), pv1 = f.F(140), pv2 = f.F(144);
    const float lastOutput = f.F(148);
    const int32_t mode = f.I(68);
    const auto bits = static_cast<uint32_t>(f.I(156));
    // Any one of these states is enough to drop the figures. Manual mode is named first, then a
    // forced output, then a plain range error: bits 0x6 give the forced overrange line, 0x2 the
    // plain overrange line. In the last branch a range bit must be set, so "not under" means over.
    if (mode != 0 || (bits & (kForced | kUnderRange | kOverRange))) {
        std::string text;
        if (mode != 0)
            text = kManual;
        else if (bits & kForced)
            text = ForcedLine(bits);
        else
            text = bits & kUnderRange ? kUnder : kOver;
        return text +
               "\r\nErr = PV - SP\r\n\r\nTermP = Err - Err1\r\n\r\nTermI = TuneI * ScanTime * Err\r\n\r\n"
               "TermD = TuneD / ScanTime * (PV - 2 * PV1 + PV2)\r\n\r\n"
               "OutputChange = Gain * Span * (TermP + TermI + TermD)\r\n\r\n"
               "Output = OutputChecks( LastOutput + OutputChange + FeedFwd * TuneFF )\r\n";
    }
    const float sum = termP + termI + termD;
    const float outputChange = gain * span * sum;
    // The change of the change of PV: with PV 52, PV1 51 and PV2 49 it is 52 - 102 + 49 = -1, so a
    // rise that slows down gives a negative value.
    const float secondDifference = pv - 2 * pv1 + pv2;
    // Algorithm 5 takes its proportional term from the change of PV and not of the error, so the
    // printed formula and its operands have to change together.
    const bool typeC = algorithm == 5;
    const std::string termPLine = typeC ? NxFormat("TermP = PV - PV1\r\n%f = %f - %f", termP, pv, pv1)
                                        : NxFormat("TermP = Err - Err1\r\n%f = %f - %f", termP, err, err1);
    return NxFormat("Err = PV - SP = %f\r\n\r\n", err) + termPLine +
           NxFormat("\r\n\r\nTermI = TuneI * ScanTime * Err\r\n%f = %f * %f * %f\r\n\r\n", termI, tuneI,
                    scanTime, err) +
           NxFormat(
               "TermD = TuneD / ScanTime * (PV - 2 * PV1 + PV2)\r\n%f = %f / %f * (%f - 2 * %f + %f)\r\n",
               termD, tuneD, scanTime, pv, pv1, pv2) +
           NxFormat("%f = %f / %f * (%f)\r\n\r\n", termD, tuneD, scanTime, secondDifference) +
           NxFormat(
               "OutputChange = Gain * Span * (TermP + TermI + TermD)\r\n%f = %f * %f * (%f + %f + %f)\r\n",
               outputChange, gain, span, termP, termI, termD) +
           NxFormat("%f = %f * %f * (%f)\r\n\r\n", outputChange, gain, span, sum) +
           NxFormat("Output = OutputChecks( LastOutput + OutputChange + FeedFwd * TuneFF )\r\n"
                    "%f = OutputChecks( %f + %f + %f * %f )",
                    output, lastOutput, outputChange, feedFwd, tuneFF);
}

// Builds the text of the forms that compute the whole output from an integral and do not add to
// the last output. The three families differ only in how gain and derivative enter TempOutput.
std::string Positional(int algorithm, const Figures& f) {
    const float pv = f.F(0), feedFwd = f.F(8), output = f.F(12), gain = f.F(16), tuneI = f.F(20),
                tuneD = f.F(24);
    const float tuneFF = f.F(28), maxChange = f.F(32), minChange = f.F(36), lowerClamp = f.F(48);
    const float upperClamp = f.F(52), scanTime = f.F(56), termP = f.F(116), termI = f.F(120),
                termD = f.F(124);
    const float integral = f.F(128), span = f.F(132), pv1 = f.F(140);
    const int32_t mode = f.I(68);
    const auto bits = static_cast<uint32_t>(f.I(156));
    // Maps 2, 3, 4 and 6, 7, 8 to 0, 1, 2. Algorithm 5 would give 3, past the end of kTempOutput,
    // so it must not be passed in.
    const int family = (algorithm - 2) % 4; // 0 ISA, 1 parallel, 2 interacting

    // An exact comparison: only an output equal to one of the clamps counts as held there.
    const bool windup = output == lowerClamp || output == upperClamp;
    const bool maxFeature = maxChange != 0;
    const bool minFeature = minChange != 0;
    // A change limit other than 0 is enough by itself, whether or not it altered this output.
    if (windup || mode != 0 || (bits & (kForced | kUnderRange | kOverRange)) || minFeature || maxFeature) {
        std::string text;
        // The first match names the reason, so a change limit hides a plain range error: maxChange
        // 5 with bits 0x1 gives the maximum change line. Windup comes last because it is the only
        // condition left by then.
        if (mode != 0)
            text = kManual;
        else if (bits & kForced)
            text = ForcedLine(bits);
        else if (maxFeature)
            text = kMaxChange;
        else if (minFeature)
            text = kMinChange;
        else if (bits & (kUnderRange | kOverRange))
            text = bits & kUnderRange ? kUnder : kOver;
        else
            text = kWindup;
        static const char* const kTempOutput[] = {
            "TempOutput = Gain * Span * (TermP + TermI + TermD)\r\n",
            "TempOutput = Span * (Gain * TermP + TermI + TermD)\r\n",
            "TempOutput = Gain * Span * (TermP + TermI) * (1 + TermD)\r\n",
        };
        return text +
               "\r\nIntegral = LastIntegral + Err\r\n\r\nTermP = Err = PV - SP\r\n\r\n"
               "TermI = TuneI * ScanTime * Integral\r\n\r\nTermD = TuneD / ScanTime * (PV - PV1)\r\n\r\n" +
               kTempOutput[family] + "\r\nOutput = OutputChecks( TempOutput + FeedFwd * TuneFF )\r\n";
    }

    float tempOutput = 0;
    std::string tempText;
    // With gain 2, span 1 and terms P 3, I 1, D 0.5, family 0 gives 2 * 4.5 = 9, family 1 gives 6
    // + 1 + 0.5 = 7.5 and family 2 gives 2 * (4 * 1.5) = 12.
    if (family == 0) {
        const float sum = termP + termI + termD;
        tempOutput = gain * span * sum;
        tempText =
            NxFormat("TempOutput = Gain * Span * (TermP + TermI + TermD)\r\n%f = %f * %f * (%f + %f + %f)\r\n"
                     "%f = %f * %f * (%f)\r\n",
                     tempOutput, gain, span, termP, termI, termD, tempOutput, gain, span, sum);
    } else if (family == 1) {
        // The gain acts on the proportional term alone, so it belongs inside the sum and only the
        // span multiplies the whole.
        const float sum = gain * termP + termI + termD;
        tempOutput = sum * span;
        tempText =
            NxFormat("TempOutput = Span * (Gain * TermP + TermI + TermD)\r\n%f = %f * (%f * %f + %f + %f)\r\n"
                     "%f = %f * (%f)\r\n",
                     tempOutput, span, gain, termP, termI, termD, tempOutput, span, sum);
    } else {
        const float product = (termP + termI) * (1 + termD);
        tempOutput = gain * span * product;
        const std::string temp = NxFormat("%f", tempOutput);
        tempText = NxFormat("TempOutput = Gain * Span * ((TermP + TermI) * (1 + TermD))\r\n"
                            "%s = %f * %f * ((%f + %f) * (1 + %f)\r\n%s = %f * %f * (%f)\r\n",
                            temp.c_str(), gain, span, termP, termI, termD, temp.c_str(), gain, span, product);
    }
    const std::string temp = NxFormat("%f", tempOutput);
    // The output is the recorded figure and TempOutput the one computed above. OutputChecks is
    // printed as a name and not evaluated, so the two sides of that line need not be equal.
    return NxFormat(
               "Integral = LastIntegral + Err\r\nIntegral = %f\r\n\r\nTermP = Err = PV - SP  = %f\r\n\r\n",
               integral, termP) +
           NxFormat("TermI = TuneI * ScanTime * Integral\r\n%f = %f * %f * %f\r\n\r\n", termI, tuneI,
                    scanTime, integral) +
           NxFormat("TermD = TuneD / ScanTime * (PV - PV1)\r\n%f = %f / %f * (%f - %f)\r\n%f = %f / %f * "
                    "(%f)\r\n\r\n",
                    termD, tuneD, scanTime, pv, pv1, termD, tuneD, scanTime, pv - pv1) +
           tempText +
           NxFormat("\r\nOutput = OutputChecks( TempOutput + FeedFwd * TuneFF )\r\n%f = OutputChecks( %s + "
                    "%f * %f )",
                    output, temp.c_str(), feedFwd, tuneFF);
}

} // namespace

// Gives no text for an algorithm outside 1 to 8, so the caller must test the result.
std::optional<std::string> BuildPidCalculationText(int algorithm, std::span<const uint8_t, 192> xval) {
    const Figures figures(xval);
    if (algorithm == 1 || algorithm == 5)
        return Velocity(algorithm, figures);
    // Algorithm 5 has already returned above, which keeps the family index in Positional within 0
    // to 2.
    if (algorithm >= 2 && algorithm <= 8)
        return Positional(algorithm, figures);
    return std::nullopt;
}
