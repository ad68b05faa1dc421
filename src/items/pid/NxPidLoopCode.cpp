// The controller code of a PID loop: its declaration (pass 2), its array entry (pass 3), its
// enable state (pass 4), and the order in which the loops are declared.

#include "items/pid/NxPidLoop.h"

#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "items/NxControllerText.h"
#include "items/NxItemAccess.h"
#include "items/NxLumenVariable.h"
#include "items/pid/NxPidOutputPeriod.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

#include <algorithm>
#include <bit>

namespace words = NxTypeMaskWords;

namespace {

// Holds both the input and the output bit, because a loop may read its input or setpoint from
// either sort of analog point.
const NxTypeMask kAnalogPoints(0, words::kAnalogInputOrOutput, 0, 0, 0);
// Initialisation word of a loop initialised on download.
constexpr int32_t kInitializeOnDownload = 0x40000000;

// The flag word's bits.
constexpr uint32_t kAutoMode = 0x80000000u;
// This bit and the next two mark an end of the loop that is a held value and not an item. A loop
// in auto with host input, setpoint and output gets 0xF0000000.
constexpr uint32_t kHostOutput = 0x40000000u;
constexpr uint32_t kHostInput = 0x20000000u;
constexpr uint32_t kHostSetpoint = 0x10000000u;

// Mode-switch bits of the older loops and the flag bits they set.
struct ModeSwitchBit {
    bool toAuto; // the bit of the switch to auto, else to manual
    uint16_t bit;
    uint32_t flag;
};
// The bit alone does not identify a row: 0x20 stands here twice, giving 0x02000000 from the
// to-auto word and 0x01000000 from the to-manual word.
constexpr ModeSwitchBit kModeSwitchBits[] = {
    {false, 0x8, 0x08000000u},  {false, 0x10, 0x04000000u}, {true, 0x20, 0x02000000u},
    {false, 0x20, 0x01000000u}, {false, 0x80, 0x00800000u},
};
constexpr uint16_t kAutoHoldBit = 0x800;
constexpr uint16_t kAutoResetBit = 0x1;

void ReportMissing(const NxLumenString& loopName, const char* what) {
    NxMessageBox(
        NxFormat("Compile error: The %s of the PID loop \"%s\" cannot be found.", what, loopName.c_str()),
        MB_OK | MB_ICONERROR);
}

} // namespace

// Builds the word from the mode, the three host choices, the mode-switch bits of older loops and
// the option mask. A newer loop in auto with a host setpoint and option mask 0x3 gives 0x80000000
// | 0x10000000 | 0x3 = 0x90000003.
uint32_t NxPidLoop::ComputeFlagWord() const {
    uint32_t flags = 0;
    if (m_Mode == 0)
        flags |= kAutoMode;
    if (m_OutputDataDestination == PidOutputKind::Host)
        flags |= kHostOutput;
    if (m_InputDataSource == PidSourceKind::Host)
        flags |= kHostInput;
    if (m_SetpointDataSource == PidSourceKind::Host)
        flags |= kHostSetpoint;
    if (IsOlderKind()) {
        for (const ModeSwitchBit& bit : kModeSwitchBits) {
            const uint16_t word =
                bit.toAuto ? m_wBitsToChangeOnModeSwitchToAuto : m_wBitsToChangeOnModeSwitchToManual;
            if (word & bit.bit)
                flags |= bit.flag;
        }
        // Hold wins over reset: a to-auto word of 0x801 has both bits and sets 0x1 only.
        if (m_wBitsToChangeOnModeSwitchToAuto & kAutoHoldBit)
            flags |= 0x1;
        else if (m_wBitsToChangeOnModeSwitchToAuto & kAutoResetBit)
            flags |= 0x2;
    }
    // The option mask goes in unshifted for either kind. Its bits 0x1 and 0x2 fall on the hold and
    // reset flags above, so the two meanings stay apart only while an older loop's option mask is
    // 0.
    return flags | m_dwOptionMask;
}

// The source decides how the 32 bits of data are read: as an item id for a point or a loop, as a
// float for the host. Each text ends in a blank so that the next field can follow directly.
bool NxPidLoop::FormatSource(int source, uint32_t data, const char* what, std::string& text) const {
    const char* sigil = nullptr;
    NxTypeMask mask;
    switch (source) {
    case PidSourceKind::Point:
        sigil = "~";
        mask = kAnalogPoints;
        break;
    case PidSourceKind::PidLoop:
        sigil = "|";
        mask = AllPidLoops();
        break;
    case PidSourceKind::Host:
        // The bits are reinterpreted, not converted: 0x3F800000 prints as 1.0000, where a numeric
        // cast would give 1065353216.
        text = NxFormat("%9.4f ", static_cast<double>(std::bit_cast<float>(data)));
        return true;
    default:
        // The caller reuses one string for setpoint and input, so without clearing it the
        // setpoint's text would appear a second time.
        text.clear();
        return true;
    }
    std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(static_cast<int32_t>(data), mask);
    if (!item) {
        ReportMissing(m_strName, what);
        return false;
    }
    text = NxFormat("%s%s ", sigil, item->GetName().c_str());
    return true;
}

bool NxPidLoop::WriteDeclaration(NxTextFileWriter& file) const {
    // The whole declaration is put together first: a loop whose items are missing writes none.
    std::string text = NxFormat("%d ", m_nAlgorithm);
    NxAppendFormat(text, "%9.4f %9.4f ", static_cast<double>(m_fOutputWhenInputLo),
                   static_cast<double>(m_fOutputWhenInputHi));
    NxAppendFormat(text, "%9.4f %9.4f ", static_cast<double>(m_fMinOutputChange),
                   static_cast<double>(m_fMaxOutputChange));
    NxAppendFormat(text, "%9.4f %9.4f ", static_cast<double>(m_fOutputLowerLimit),
                   static_cast<double>(m_fOutputUpperLimit));
    NxAppendFormat(text, "%9.4f %9.4f\n", static_cast<double>(m_fInputLowerLimit),
                   static_cast<double>(m_fInputUpperLimit));
    // The line break differs by kind. The newer fields leave the line open and the gains follow on
    // it, while the older fields end their line after the setpoint clamps.
    if (IsNewerKind()) {
        NxAppendFormat(text, "%9.4f ", static_cast<double>(m_fScanRate));
        NxAppendFormat(text, "%9.4f %9.4f ", static_cast<double>(m_fFeedFwdGain),
                       static_cast<double>(m_fFeedFwd));
    } else if (IsOlderKind()) {
        // Converted to float before dividing, so fractions survive: 250 ms is written as 0.2500.
        const float seconds = static_cast<float>(m_dwScanRate) / 1000.0f;
        NxAppendFormat(text, "%9.4f ", static_cast<double>(seconds));
        NxAppendFormat(text, "%9.4f %9.4f\n", static_cast<double>(m_fSetpointLowerLimit),
                       static_cast<double>(m_fSetpointUpperLimit));
    }
    NxAppendFormat(text, "%9.4f %9.4f %9.4f\n", static_cast<double>(m_fGain), static_cast<double>(m_fTuneI),
                   static_cast<double>(m_fTuneD));

    std::string source;
    // The setpoint comes before the input in the text, the reverse of the record's order.
    if (!FormatSource(m_SetpointDataSource, m_uSetpointData, "setpoint", source))
        return false;
    text += source;
    if (!FormatSource(m_InputDataSource, m_uInputData, "input", source))
        return false;
    text += source;

    bool timeProportional = false;
    float period = 0.0f;
    if (m_OutputDataDestination == PidOutputKind::Point) {
        std::unique_ptr<NxLumenItem> point =
            NxItemAccess::FindStrategyItem(m_IdOutputPoint, m_OutputTypeMask);
        if (!point) {
            ReportMissing(m_strName, "output point");
            return false;
        }
        NxAppendFormat(text, "~%s\n", point->GetName().c_str());
        const auto* output = dynamic_cast<const NxPidOutputPeriod*>(point.get());
        // The period is taken only if the point has the time-proportional bit and its class offers
        // one. It is copied out because the point is destroyed at the end of this block.
        if ((point->GetTypeMask().GetWord(0) & words::kTimeProportionalOutput) && output) {
            timeProportional = true;
            period = output->GetPeriod();
        }
    } else if (m_OutputDataDestination == PidOutputKind::Host) {
        text += "0.0\n";
    }

    const int32_t initialization = m_WhenInitialized == 0 ? kInitializeOnDownload : 0;
    // The flag word is hexadecimal with at least two digits, so 0 becomes $00; the index and the
    // initialisation word are decimal.
    NxAppendFormat(text, "$%02x %d ", ComputeFlagWord(), static_cast<int>(m_byPIDIndex));
    std::unique_ptr<NxLumenItem> unit =
        NxItemAccess::FindStrategyItem(m_IdOfOwningIoUnit, NxItemAccess::AllUnits());
    if (!unit) {
        ReportMissing(m_strName, "I/O unit");
        return false;
    }
    // The first two percent signs print one, the prefix of the unit name: loop Heat on unit Rack,
    // initialised on run, ends in "%Rack 0 PID |Heat". The time-proportional form puts the period
    // before its keyword.
    if (timeProportional)
        NxAppendFormat(text, "%%%s %d %f PID.TPO |%s\n", unit->GetName().c_str(), initialization,
                       static_cast<double>(period), m_strName.c_str());
    else
        NxAppendFormat(text, "%%%s %d PID |%s\n", unit->GetName().c_str(), initialization, m_strName.c_str());
    return file.Write(text);
}

int NxPidLoop::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    // A pass in which a loop has nothing to write counts as success, and the name is not checked
    // for it.
    if (pass != NxControllerPass::Declarations && pass != NxControllerPass::ArrayEntries &&
        pass != NxControllerPass::Enables)
        return 1;
    if (!NxControllerText::CheckItemName(m_strName, "PID loop"))
        return 0;
    switch (pass) {
    case NxControllerPass::Declarations:
        return WriteDeclaration(file) ? 1 : 0;
    case NxControllerPass::ArrayEntries:
        return file.Write(NxFormat(" |%s ,\n", m_strName.c_str())) ? 1 : 0;
    default:
        return file.Write(NxFormat(m_bIsEnabled ? "|%s ENABLE\n" : "|%s DISABLE\n", m_strName.c_str())) ? 1
                                                                                                        : 0;
    }
}

int WritePidLoopDeclarations(NxTextFileWriter& file) {
    NxDataDude* database = NxItemAccess::Database();
    if (!database)
        return 0;
    // Copies of every loop in list (name) order.
    std::vector<std::unique_ptr<NxPidLoop>> remaining;
    const NxTypeMask loops = NxPidLoop::AllPidLoops();
    std::unique_ptr<NxLumenItem> item;
    database->GetFirstItem(item, loops, NxScopeStrategy, -1, /*typeTest=*/0);
    for (; item; database->GetNextItem(item, loops, NxScopeStrategy, -1, /*typeTest=*/0)) {
        if (auto* loop = dynamic_cast<NxPidLoop*>(item.get())) {
            // Ownership moves to the list before the next fetch reuses the pointer; otherwise the
            // loop would have two owners.
            item.release();
            remaining.emplace_back(loop);
        }
    }

    // First the loops that read no other loop, then sweeps that place each loop whose source
    // loops are placed (a loop placed earlier in the same sweep counts).
    std::vector<std::unique_ptr<NxPidLoop>> placed;
    auto readsNoLoop = [](const NxPidLoop& loop) {
        return loop.GetInputSource() != PidSourceKind::PidLoop &&
               loop.GetSetpointSource() != PidSourceKind::PidLoop;
    };
    // Moves the matching loops over in their present order and returns how many. A moved loop
    // leaves the remaining list at once, which lets later loops in the same sweep see it as
    // placed.
    auto moveWhere = [&](auto placeable) {
        size_t moved = 0;
        for (auto it = remaining.begin(); it != remaining.end();) {
            if (placeable(**it)) {
                placed.push_back(std::move(*it));
                it = remaining.erase(it);
                ++moved;
            } else {
                ++it;
            }
        }
        return moved;
    };
    moveWhere(readsNoLoop);
    // A loop that reads itself is still in the list when tested, so it counts as circular. An id
    // that matches no loop does not block here; the declaration then reports the missing item.
    auto unplaced = [&](int source, int id) {
        return source == PidSourceKind::PidLoop &&
               std::any_of(remaining.begin(), remaining.end(),
                           [id](const auto& loop) { return loop->GetId() == id; });
    };
    // If A reads B and B reads C, C is placed beforehand, the first sweep passes over A and places
    // B, and the second places A. Each sweep shortens the list or ends the function, so the loop
    // terminates.
    while (!remaining.empty()) {
        const size_t moved = moveWhere([&](const NxPidLoop& loop) {
            return !unplaced(loop.GetInputSource(), loop.GetInputId()) &&
                   !unplaced(loop.GetSetpointSource(), loop.GetSetpointId());
        });
        if (moved == 0) {
            NxMessageBox("PID Loops with circular references are not allowed", MB_OK | MB_ICONERROR);
            return 0;
        }
    }

    // Stops at the first loop that fails; declarations written before it stay in the file.
    for (const std::unique_ptr<NxPidLoop>& loop : placed) {
        if (!loop->WriteControllerCode(file, NxControllerPass::Declarations))
            return 0;
    }
    return 1;
}
