// The PID loop records (PIDLOOP, PIDVINTRA) of the tag database import.

#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "io/NxIoUnit.h"
#include "items/pid/NxPidLoop.h"
#include "platform/text/NxNoCase.h"
#include "tools/tags/NxTagDatabaseFile.h"
#include "tools/tags/NxTagImport.h"
#include "tools/tags/NxTagImportTexts.h"

using namespace NxTagFile;
namespace Texts = ImportTexts;

// The fields of a PID loop record, by meaning. A PIDVINTRA record carries no option mask,
// scan rate in seconds, minimum output change, output values for a bad input, algorithm, feed
// forward or initialisation word; a PIDLOOP record no scan rate in milliseconds, setpoint
// limits or mode-switch bits.
struct NxTagImport::PidRecord {
    // Selects the field layout in ReadPidRecord and the family's own members in ApplyPidRecord.
    // Members that belong to the other layout keep the defaults below and are not copied to the
    // loop.
    bool newerFamily = true;
    // Used for a new loop only; an updated loop keeps its index.
    uint8_t index = 0;
    NxLumenString name;
    // A loop of that name exists and the unit record updates: the record updates it.
    bool updating = false;
    NxLumenString description;
    bool enabled = false;
    // Kept as raw text and not checked while reading; ApplyPidRecord turns it into a number.
    std::string mode;
    uint32_t optionMask = 0;
    float scanRate = 0.0f;
    uint32_t scanRateMs = 0;
    float inputLow = 0.0f;
    float inputHigh = 0.0f;
    // Decides how inputText is read: as the value itself for the host word, otherwise as the name
    // of a loop or point. The setpoint pair works the same way.
    std::string inputWord;
    std::string inputText;
    float setpointLow = 0.0f;
    float setpointHigh = 0.0f;
    std::string setpointWord;
    std::string setpointText;
    float outputLow = 0.0f;
    float outputHigh = 0.0f;
    float minChange = 0.0f;
    float maxChange = 0.0f;
    float outputWhenLow = 0.0f;
    float outputWhenHigh = 0.0f;
    // The PIDVINTRA layout has no output word, so this default sends ApplyPidOutput to the lookup
    // of a point by name.
    std::string outputWord = kSourceIo;
    std::string outputText;
    float gain = 0.0f;
    float tuneI = 0.0f;
    float tuneD = 0.0f;
    std::string algorithm;
    float feedForwardGain = 0.0f;
    float feedForward = 0.0f;
    std::string initialisation;
    uint16_t bitsToAuto = 0;
    uint16_t bitsToManual = 0;
};

namespace {

namespace words = NxTypeMaskWords;

bool IsWord(std::string_view field, std::string_view word) {
    return NxEqualsNoCase(field, word);
}

} // namespace

// Searches the strategy scope and hands the caller its own item, or null when there is none. With
// exact set, the found item's whole type mask must equal kinds; without it, the database's own
// match is enough.
std::unique_ptr<NxLumenItem> NxTagImport::FindByName(std::string_view name, const NxTypeMask& kinds,
                                                     bool exact) {
    std::unique_ptr<NxLumenItem> item;
    m_database.FindItemByName(item, NxLumenString(name), kinds, NxScopeStrategy, -1);
    if (item && exact && item->GetTypeMask() != kinds)
        return nullptr;
    return item;
}

// Reads the whole record before it creates or loads a loop, so a line refused halfway leaves no
// partly filled loop behind. Both paths then share ApplyPidRecord and differ only in how the loop
// is obtained and stored.
NxTagImport::Outcome NxTagImport::PidLoopRecord(bool newerFamily) {
    NxIoUnit* unit = CurrentUnit();
    // Without a current unit the record is passed over: its fields are not read and the line still
    // counts as accepted.
    if (!unit)
        return Outcome::accepted;
    PidRecord record;
    record.newerFamily = newerFamily;
    const Outcome read = ReadPidRecord(record);
    if (read != Outcome::accepted)
        return read;
    const bool updating = record.updating;
    // Serves both as the exact filter when an existing loop is looked up and as the type mask of a
    // new one.
    const NxTypeMask family = newerFamily ? NewerPidLoops() : OlderPidLoops();
    std::unique_ptr<NxPidLoop> loop;
    if (updating) {
        // The name check in ReadPidRecord asks for all PID loops, while this lookup accepts one
        // family exactly. A name held by a loop of the other family therefore ends here, accepted
        // but without a change.
        std::unique_ptr<NxLumenItem> item = FindByName(record.name, family, /*exact=*/true);
        if (!dynamic_cast<NxPidLoop*>(item.get()))
            return Outcome::accepted;
        // The cast above has proved the type, so the static cast is valid; release gives up the
        // old owner first and the loop has one owner throughout.
        loop.reset(static_cast<NxPidLoop*>(item.release()));
    } else {
        // Unit, name, type mask and index are set for a new loop only. An existing loop keeps its
        // own, even if the current unit is a different one.
        loop = std::make_unique<NxPidLoop>(1);
        loop->SetUnitId(m_unitId);
        loop->SetName(record.name);
        loop->SetTypeMask(family);
        loop->SetPIDIndex(record.index);
    }
    ApplyPidRecord(record, *loop);
    if (updating) {
        m_database.UpdateItem(*loop, m_app.GetStrategyDoc(), /*treeFlag=*/0, NxScopeStrategy, -1,
                              /*scriptFlag=*/0, /*forceFlag=*/0);
        return Outcome::accepted;
    }
    // Loops of both families draw their ids from the newer family's list.
    int id = -1;
    // If no id can be allocated, the loop keeps the id it was constructed with and is still added.
    if (m_database.AllocateItemId(id, NewerPidLoops(), NxScopeStrategy, -1))
        loop->SetId(id);
    // Only a new loop changes the unit: the update path above returns before the reference is
    // added and the unit is marked.
    m_database.AddItem(*loop, m_app.GetStrategyDoc(), /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0);
    unit->AddReference(-1);
    MarkUnitChanged();
    return Outcome::accepted;
}

// Takes the fields strictly in file order, so the order of the statements is the record format. On
// any outcome but accepted, r may be half filled and must not be used.
NxTagImport::Outcome NxTagImport::ReadPidRecord(PidRecord& r) {
    std::string_view f;
    // The helpers share the view f, and each take overwrites it; a value has to be converted or
    // copied before the next one. In the chains below, || runs them left to right and stops at the
    // first field that cannot be taken.
    const auto number = [&](float& value) {
        if (!Take(f))
            return false;
        value = ReadFloatField(f);
        return true;
    };
    const auto text = [&](std::string& value) {
        if (!Take(f))
            return false;
        value = f;
        return true;
    };
    // A source word the record's family does not know rejects the line.
    const auto sourceWord = [&](std::string& value, const char* refusal, bool loopAllowed) {
        // A field that cannot be taken rejects the line without a text, whereas an unknown word
        // goes through Fail with the given refusal.
        if (!text(value))
            return Outcome::rejected;
        const bool known = IsWord(value, kSourceIo) || IsWord(value, kSourceHost) ||
                           (loopAllowed && IsWord(value, kSourcePid));
        return known ? Outcome::accepted : Fail(Effect::rejects, refusal, value);
    };

    if (!Take(f))
        return Outcome::rejected;
    // Only the low eight bits are kept: 257 becomes 1.
    r.index = static_cast<uint8_t>(ReadDecimalField(f));
    if (!Take(f))
        return Outcome::rejected;
    r.name = NxLumenString(f);
    if (!CheckName(r.name, Texts::kPidNameFormat, f))
        return Outcome::rejected;
    const NameHolder holder = WhoHolds(r.name, NxPidLoop::AllPidLoops());
    // A name held by something other than a PID loop is refused even when updating; one held by a
    // PID loop is refused only when updating is off.
    if (holder == NameHolder::other || (holder == NameHolder::ofKinds && !m_update))
        return Fail(Effect::rejects, Texts::kPidNameUsed, f);
    r.updating = holder == NameHolder::ofKinds;
    std::string description;
    if (!text(description))
        return Outcome::rejected;
    r.description = NxLumenString(description);
    if (!Take(f))
        return Outcome::rejected;
    r.enabled = IsTrueField(f);
    if (!text(r.mode))
        return Outcome::rejected;

    Outcome word = Outcome::accepted;
    // The newer family's layout is read completely inside this branch, which returns at its end.
    // What follows it is the other layout alone.
    if (r.newerFamily) {
        if (!Take(f))
            return Outcome::rejected;
        r.optionMask = static_cast<uint32_t>(ReadCodeField(f));
        if (!number(r.scanRate) || !number(r.inputLow) || !number(r.inputHigh))
            return Outcome::rejected;
        // The outcome is passed on as sourceWord gave it, since a refusal comes from Fail and need
        // not be turned into a plain rejection here.
        if ((word = sourceWord(r.inputWord, Texts::kPidInputWord, true)) != Outcome::accepted)
            return word;
        if (!text(r.inputText))
            return Outcome::rejected;
        if ((word = sourceWord(r.setpointWord, Texts::kPidSetpointWord, true)) != Outcome::accepted)
            return word;
        if (!text(r.setpointText) || !number(r.outputLow) || !number(r.outputHigh) || !number(r.minChange) ||
            !number(r.maxChange) || !number(r.outputWhenLow) || !number(r.outputWhenHigh))
            return Outcome::rejected;
        // An output cannot go to another loop, so the PID word is refused here although input and
        // setpoint accept it.
        if ((word = sourceWord(r.outputWord, Texts::kPidOutputWord, false)) != Outcome::accepted)
            return word;
        if (!text(r.outputText) || !number(r.gain) || !number(r.tuneI) || !number(r.tuneD) ||
            !text(r.algorithm) || !number(r.feedForwardGain) || !number(r.feedForward) ||
            !text(r.initialisation))
            return Outcome::rejected;
        return Outcome::accepted;
    }
    // Two fields of this layout are taken but not kept. They still have to be consumed, or each
    // later field would be read one place too early.
    float unused = 0.0f;
    if (!Take(f))
        return Outcome::rejected;
    r.scanRateMs = static_cast<uint32_t>(ReadDecimalField(f));
    if (!number(unused) || !number(r.inputLow) || !number(r.inputHigh))
        return Outcome::rejected;
    if ((word = sourceWord(r.inputWord, Texts::kVintraInputWord, false)) != Outcome::accepted)
        return word;
    if (!text(r.inputText) || !number(unused) || !number(r.setpointLow) || !number(r.setpointHigh))
        return Outcome::rejected;
    if ((word = sourceWord(r.setpointWord, Texts::kVintraSetpointWord, false)) != Outcome::accepted)
        return word;
    // The order differs from the other layout: the maximum change comes before the output limits,
    // and no minimum change or output word is present.
    if (!text(r.setpointText) || !number(r.maxChange) || !number(r.outputLow) || !number(r.outputHigh) ||
        !text(r.outputText) || !number(r.gain) || !number(r.tuneI) || !number(r.tuneD))
        return Outcome::rejected;
    if (!Take(f))
        return Outcome::rejected;
    r.bitsToAuto = static_cast<uint16_t>(ReadDecimalField(f));
    if (!Take(f))
        return Outcome::rejected;
    r.bitsToManual = static_cast<uint16_t>(ReadDecimalField(f));
    return Outcome::accepted;
}

// Writes the record onto a new or an existing loop alike. Settings that the record's layout lacks
// are left as the loop has them, which is what lets an update preserve them.
void NxTagImport::ApplyPidRecord(const PidRecord& r, NxPidLoop& loop) {
    loop.SetDescription(r.description);
    loop.m_bIsEnabled = r.enabled;
    // Only the automatic word, in upper or lower case, gives 0; other text gives 1 and is not
    // refused.
    loop.m_Mode = IsWord(r.mode, kAuto) ? 0 : 1;
    loop.m_fInputLowerLimit = r.inputLow;
    loop.m_fInputUpperLimit = r.inputHigh;
    loop.m_fOutputLowerLimit = r.outputLow;
    loop.m_fOutputUpperLimit = r.outputHigh;
    loop.m_fMaxOutputChange = r.maxChange;
    loop.m_fGain = r.gain;
    loop.m_fTuneI = r.tuneI;
    loop.m_fTuneD = r.tuneD;
    if (r.newerFamily) {
        loop.m_dwOptionMask = r.optionMask;
        loop.m_fScanRate = r.scanRate;
        loop.m_fMinOutputChange = r.minChange;
        loop.m_fOutputWhenInputLo = r.outputWhenLow;
        loop.m_fOutputWhenInputHi = r.outputWhenHigh;
        loop.m_nAlgorithm = AlgorithmOfWord(r.algorithm);
        loop.m_fFeedFwdGain = r.feedForwardGain;
        loop.m_fFeedFwd = r.feedForward;
        loop.SetWhenInitialized(IsWord(r.initialisation, kOnDownload) ? 0 : 1);
    } else {
        // The record has no initialisation word: the loop keeps its own.
        loop.m_dwScanRate = r.scanRateMs;
        loop.m_fSetpointLowerLimit = r.setpointLow;
        loop.m_fSetpointUpperLimit = r.setpointHigh;
        loop.m_wBitsToChangeOnModeSwitchToAuto = r.bitsToAuto;
        loop.m_wBitsToChangeOnModeSwitchToManual = r.bitsToManual;
    }
    ApplyPidSource(r, loop, /*setpoint=*/false);
    ApplyPidSource(r, loop, /*setpoint=*/true);
    ApplyPidOutput(r, loop);
}

// The setpoint flag picks both the record's word and text and the loop's matching setters, so
// input and setpoint follow the same rules.
void NxTagImport::ApplyPidSource(const PidRecord& r, NxPidLoop& loop, bool setpoint) {
    const std::string& word = setpoint ? r.setpointWord : r.inputWord;
    const std::string& text = setpoint ? r.setpointText : r.inputText;
    const auto setItem = [&](int source, int id) {
        setpoint ? loop.SetSetpointItem(source, id) : loop.SetInputItem(source, id);
    };
    if (IsWord(word, kSourceHost)) {
        const float value = ReadFloatField(text);
        setpoint ? loop.SetSetpointHost(value) : loop.SetInputHost(value);
        return;
    }
    // A source not found keeps the loop's former data word.
    const int former = setpoint ? loop.GetSetpointId() : loop.GetInputId();
    if (IsWord(word, kSourcePid)) {
        // The search sees only what the database holds now. A new loop that names itself is not
        // found, because PidLoopRecord adds it after this call.
        const std::unique_ptr<NxLumenItem> source = FindByName(text, NewerPidLoops(), /*exact=*/true);
        // The source kind follows the record even when the name is unknown; only the id falls back
        // to the former one, together with a warning.
        setItem(PidSourceKind::PidLoop, source ? source->GetId() : former);
        if (!source)
            ReportPidWarning(setpoint ? Texts::kSetpointLoopMissing : Texts::kInputLoopMissing, text);
        return;
    }
    const std::unique_ptr<NxLumenItem> source = FindByName(text, AnalogPoints());
    setItem(PidSourceKind::Point, source ? source->GetId() : former);
    if (!source)
        ReportPidWarning(setpoint ? Texts::kSetpointPointMissing : Texts::kInputPointMissing, text);
}

void NxTagImport::ApplyPidOutput(const PidRecord& r, NxPidLoop& loop) {
    if (IsWord(r.outputWord, kSourceHost)) {
        loop.SetOutputToHost();
        return;
    }
    // An analog output point, else a digital output point of that name.
    std::unique_ptr<NxLumenItem> point = FindByName(r.outputText, AnalogPoints());
    // The lookup is not exact and may return an analog input. Comparing word 1 for equality
    // discards it, and the digital outputs are tried instead.
    if (!point || point->GetTypeMask().GetWord(1) != words::kAnalogOutput) {
        point = FindByName(r.outputText, DigitalOutputs());
        if (point && !(point->GetTypeMask().GetWord(0) & words::kDigitalOutputs))
            point.reset();
    }
    if (point) {
        // The mask goes along with the id because the point may be analog or digital.
        loop.SetOutputPoint(point->GetId(), point->GetTypeMask());
        return;
    }
    // With no usable point, the former id and mask are set again, so the output is a point even if
    // the loop had a host output before.
    loop.SetOutputPoint(loop.GetOutputPointId(), loop.GetOutputTypeMask());
    ReportPidWarning(Texts::kOutputPointMissing, r.outputText);
}
