// The block of a PID loop in the database report.

#include "items/pid/NxPidLoop.h"

#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "items/NxItemAccess.h"
#include "platform/text/NxFormat.h"

namespace words = NxTypeMaskWords;

namespace {

// Widths of the label and value columns. Number passes no width, so its formats repeat the 15 as
// %-15.3f; a change of kValueWidth has to be made in those formats too.
constexpr uint32_t kLabelWidth = 19;
constexpr uint32_t kValueWidth = 15;

// Selects the list in which input and setpoint points are looked up by id.
const NxTypeMask kAnalogPoints(0, words::kAnalogInputOrOutput, 0, 0, 0);

// Indexed directly by m_nAlgorithm, so the order must not change. Entry 0 only fills the place
// below the first algorithm: 1 gives "Velocity (Type B - Obsolete)" and 8 gives "Interacting".
const char* const kAlgorithmNames[] = {"",
                                       "Velocity (Type B - Obsolete)",
                                       "ISA (Obsolete)",
                                       "Parallel (Obsolete)",
                                       "Interacting (Obsolete)",
                                       "Velocity (Type C)",
                                       "ISA",
                                       "Parallel",
                                       "Interacting"};

// The name of the strategy item with the id in the list the mask selects; empty when the item
// cannot be found.
NxLumenString NameOf(int id, const NxTypeMask& mask) {
    // The found item is owned here and released on return, which is why the name is handed back by
    // value.
    std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(id, mask);
    return item ? item->GetName() : NxLumenString();
}

// Keeps the fonts and column widths of the entry in one place. It holds only a reference, so the
// report must outlive it.
class EntryWriter {
public:
    explicit EntryWriter(NxRichTextDocument& report) : m_report(report) {}

    void Label(const char* text) { m_report.AppendText(text, NxRichTextDocument::bold, kLabelWidth); }
    void SubLabel(const char* text) {
        // The two blanks are part of the text and count towards the label width: "NAME: " with its
        // indent uses 8 of the 19 characters.
        m_report.AppendString(NxLumenString("  ") + text, NxRichTextDocument::bold, kLabelWidth);
    }
    void Value15(const char* text) { m_report.AppendText(text, NxRichTextDocument::plain, kValueWidth); }
    void Value(const NxLumenString& text) { m_report.AppendString(text); }
    void Number(const char* format, float value) { Value(NxFormat(format, static_cast<double>(value))); }
    void NewLine() { m_report.AppendNewLine(); }

private:
    NxRichTextDocument& m_report;
};

} // namespace

// Both kinds share one sequence of lines but differ in layout: a newer loop gets its setpoint
// directly after the input, an older one after the output clamps. Lines are ended by hand, so each
// branch has to leave the report where the next label may follow.
void NxPidLoop::PrintDatabaseEntry(NxRichTextDocument& report, int withDescription) const {
    const bool newer = IsNewerKind();
    EntryWriter w(report);

    w.Label("NAME: ");
    report.AppendString(m_strName, NxRichTextDocument::italic);
    w.NewLine();
    if (withDescription) {
        w.Label("DESCRIPTION: ");
        w.Value(m_strDescription);
        w.NewLine();
    }
    w.Label("I/O UNIT: ");
    w.Value(NameOf(m_IdOfOwningIoUnit, NxItemAccess::AllUnits()));
    w.NewLine();

    w.Label("MODE: ");
    // A mode other than 0 or 1 prints an empty value instead of a wrong word.
    w.Value15(m_Mode == 0 ? "Auto" : m_Mode == 1 ? "Manual" : "");
    w.Label("SCAN RATE (SEC): ");
    // The label promises seconds, while m_dwScanRate of the older loops is divided by 1000 to get
    // them: 1500 prints as 1.500000.
    w.Number("%f", newer ? m_fScanRate : static_cast<float>(m_dwScanRate) / 1000.0f);
    w.NewLine();

    // The input.
    w.Label("INPUT: ");
    switch (m_InputDataSource) {
    case PidSourceKind::Host:
        w.Value15("Host");
        if (newer) {
            w.NewLine();
            w.SubLabel("INITIAL VALUE: ");
            w.Number("%-15.3f", GetInputHostValue());
        } else {
            // An older loop shows its input scales only here, for a host input, and on the same
            // line. A newer loop shows them further down, whatever its source.
            w.Label("LOW SCALE: ");
            w.Number("%-15.3f", m_fInputLowerLimit);
            w.Label("HI SCALE: ");
            // The last value on the line needs no padding. Before a further label %-15.3f is used,
            // which turns 12.5 into "12.500" and nine blanks.
            w.Number("%0.3f", m_fInputUpperLimit);
        }
        w.NewLine();
        break;
    case PidSourceKind::Point:
        w.Value15("I/O Point");
        if (newer) {
            w.NewLine();
            w.SubLabel("NAME: ");
        } else {
            w.Label("NAME: ");
        }
        w.Value(NameOf(GetInputId(), kAnalogPoints));
        w.NewLine();
        break;
    case PidSourceKind::PidLoop:
        w.Value15("PID Output");
        w.NewLine();
        w.SubLabel("NAME: ");
        // The source decides what the input id refers to: here it is another loop, so it is looked
        // up among the PID loops and not among the analog points.
        w.Value(NameOf(GetInputId(), AllPidLoops()));
        w.NewLine();
        break;
    default:
        break;
    }
    if (newer) {
        w.SubLabel("LOW SCALE: ");
        w.Number("%-15.3f", m_fInputLowerLimit);
        w.Label("HI SCALE: ");
        w.Number("%-15.3f", m_fInputUpperLimit);
        w.Label("SQUARE ROOT: ");
        w.Value(m_dwOptionMask & kSquareRootInput ? "Yes" : "No");
        w.NewLine();

        // The setpoint of the newer loops.
        w.Label("SETPOINT: ");
        switch (m_SetpointDataSource) {
        case PidSourceKind::Host:
            w.Value15("Host");
            w.NewLine();
            w.SubLabel("INITIAL VALUE: ");
            w.Number("%-15.3f", GetSetpointHostValue());
            w.NewLine();
            break;
        case PidSourceKind::Point:
            w.Value15("I/O Point");
            w.NewLine();
            w.SubLabel("NAME: ");
            w.Value(NameOf(GetSetpointId(), kAnalogPoints));
            w.NewLine();
            break;
        case PidSourceKind::PidLoop:
            w.Value15("PID Output");
            w.NewLine();
            w.SubLabel("NAME: ");
            w.Value(NameOf(GetSetpointId(), AllPidLoops()));
            w.NewLine();
            break;
        default:
            break;
        }
    }

    // The output.
    w.Label("OUTPUT: ");
    if (m_OutputDataDestination == PidOutputKind::Point) {
        if (newer) {
            w.Value15("I/O Point");
            w.NewLine();
            w.SubLabel("NAME: ");
        }
        // The loop's own output mask selects the list, not kAnalogPoints, because a loop may also
        // drive a digital output time-proportionally.
        w.Value(NameOf(m_IdOutputPoint, m_OutputTypeMask));
        w.NewLine();
    } else if (m_OutputDataDestination == PidOutputKind::Host) {
        w.Value15("Host");
        w.NewLine();
    }

    // Output changes and clamps.
    if (newer) {
        w.SubLabel("MIN CHANGE RATE: ");
        w.Number("%-15.3f", m_fMinOutputChange);
    }
    w.Label("MAX CHANGE RATE: ");
    w.Number("%-15.3f", m_fMaxOutputChange);
    // An older entry keeps the change rate and both clamps on one line; a newer one starts an
    // indented line for the clamps.
    if (newer) {
        w.NewLine();
        w.SubLabel("LOWER CLAMP: ");
    } else {
        w.Label("LOWER CLAMP: ");
    }
    w.Number("%-15.3f", m_fOutputLowerLimit);
    w.Label("UPPER CLAMP: ");
    w.Number("%0.3f", m_fOutputUpperLimit);
    w.NewLine();

    if (newer) {
        w.SubLabel("SWITCH TO MANUAL MODE WHEN INPUT GOES OUT OF RANGE: ");
        w.Value(m_dwOptionMask & kManualWhenOutOfRange ? "Yes" : "No");
        w.NewLine();
        w.SubLabel("FORCE OUTPUT WHEN INPUT IS OUT OF RANGE (AUTO MODE ONLY): ");
        // The two forced output values are printed only while the option bit is set, since they
        // have no effect to report otherwise.
        if (m_dwOptionMask & kForceOutputWhenOutOfRange) {
            w.Value("Yes");
            w.Value(NxFormat(", under-range %0.3f, over-range %0.3f",
                             static_cast<double>(m_fOutputWhenInputLo),
                             static_cast<double>(m_fOutputWhenInputHi)));
        } else {
            w.Value("No");
        }
        w.NewLine();
    } else if (IsOlderKind()) {
        // The setpoint of the older loops, with its clamps.
        w.Label("SETPOINT: ");
        if (m_SetpointDataSource == PidSourceKind::Host) {
            w.Value15("Host");
            w.Label("LOWER CLAMP: ");
            w.Number("%-15.3f", m_fSetpointLowerLimit);
            w.Label("UPPER CLAMP: ");
            w.Number("%0.3f", m_fSetpointUpperLimit);
            w.NewLine();
        } else if (m_SetpointDataSource == PidSourceKind::Point) {
            w.Value15("I/O Point");
            w.Label("NAME: ");
            w.Value(NameOf(GetSetpointId(), kAnalogPoints));
            w.NewLine();
        }
    }

    w.Label("GAIN: ");
    w.Number("%-15.3f", m_fGain);
    w.Label("TUNE I: ");
    w.Number("%-15.3f", m_fTuneI);
    w.Label("TUNE D: ");
    w.Number("%0.3f", m_fTuneD);
    w.NewLine();

    if (newer) {
        w.Label("ALGORITHM: ");
        // The table has nine entries, so 1 to 8 are accepted. Zero, negative and larger values
        // print an empty name instead of reading outside the table. The cast keeps the comparison
        // signed.
        const bool known = m_nAlgorithm >= 1 && m_nAlgorithm < static_cast<int>(std::size(kAlgorithmNames));
        w.Value15(known ? kAlgorithmNames[m_nAlgorithm] : "");
        w.NewLine();
        w.Label("FEED FORWARD: ");
        w.Number("%-15.3f", m_fFeedFwd);
        w.Label("FEED FWD GAIN: ");
        w.Number("%-15.3f", m_fFeedFwdGain);
        w.NewLine();
    }

    w.Label("ENABLE: ");
    w.Value15(m_bIsEnabled ? "Enabled" : "Disabled");
    if (IsOlderKind()) {
        w.Label("SECURITY: ");
        // Padded to 15 by the format, because Value passes no width and the reference count
        // follows on the same line.
        w.Value(NxFormat("%-15d", static_cast<int>(m_bySecurity)));
    }
    if (newer) {
        w.Label("INITIALIZE: ");
        w.Value15(m_WhenInitialized == 0 ? "DWNLD" : m_WhenInitialized == 1 ? "RUN" : "");
    }
    w.Label("\tREFERENCE COUNT: ");
    w.Value(NxFormat("%d", GetReferenceCount()));
    // The first break ends the reference count line; the other two leave space before whatever is
    // printed next.
    for (int i = 0; i < 3; ++i)
        report.AppendNewLines(1);
}
