// The PID loop: construction, copy, stored forms, references, restore and the dialog entry
// points. Its controller code is in NxPidLoopCode.cpp, its report block in NxPidLoopReport.cpp.

#include "items/pid/NxPidLoop.h"

#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "core/UiHooks.h"
#include "database/NxItemCopyTable.h"
#include "items/NxItemAccess.h"
#include "platform/archive/NxArchive.h"
#include "platform/system/NxSmallHelpers.h"

#include <bit>

namespace words = NxTypeMaskWords;

// Schema 4 is the one from which the archive holds the output type mask. Another stored field
// needs a higher number here and a schema test in the loading half of Serialize.
NX_IMPLEMENT_SERIAL(NxPidLoop, NxLumenItem, 4 | NxVersionableSchema)

namespace {

// The casts are unchecked, so both items must really be PID loops when this is called.
void CopyLoop(NxLumenItem& stored, const NxLumenItem& edited) {
    static_cast<NxPidLoop&>(stored).CopyFrom(static_cast<const NxPidLoop&>(edited));
}

const NxItemCopyTable::Registration kCopyRow(NxItemCopyTable::Row{20, NxPidLoop::AllPidLoops(),
                                                                  &NxItemCopyAccepts<NxPidLoop>, &CopyLoop});

// Analog points, the sources of the input and the setpoint.
const NxTypeMask kAnalogPoints(0, words::kAnalogInput | words::kAnalogOutput, 0, 0, 0);

// A range test on the numbers of the source kinds: the number given to a new kind decides whether
// ToRecord writes its data word.
bool HoldsData(int source) {
    return source >= PidSourceKind::Point && source <= PidSourceKind::PidLoop;
}

} // namespace

NxTypeMask NxPidLoop::AllPidLoops() {
    return NxTypeMask(0, words::kPidLoops, 0, 0, 0);
}

NxPidLoop::NxPidLoop(int isGlobal) : NxLumenItem(isGlobal) {}

NxPidLoop::NxPidLoop(const NxPidLoop& other) = default;

// Reads each field from the offset ToRecord writes it to. The two data words are read whatever the
// source is, although ToRecord writes them only for a source that holds data, so they mean
// something only together with their source.
NxPidLoop::NxPidLoop(std::span<const uint8_t> record) : NxLumenItem(record) {
    using namespace NxRecordBytes;
    m_IdOfOwningIoUnit = GetInt32(record, kUnitOffset);
    m_byPIDIndex = GetUInt8(record, kIndexOffset);
    m_WhenInitialized = GetInt32(record, kWhenInitializedOffset);
    m_InputDataSource = GetInt32(record, kInputSourceOffset);
    m_uInputData = GetUInt32(record, kInputDataOffset);
    m_SetpointDataSource = GetInt32(record, kSetpointSourceOffset);
    m_uSetpointData = GetUInt32(record, kSetpointDataOffset);
    m_OutputDataDestination = GetInt32(record, kOutputDestinationOffset);
    m_IdOutputPoint = GetInt32(record, kOutputPointOffset);
    // The mask lies in the record as five consecutive 32-bit words, at 0, 4, 8, 12 and 16 bytes
    // from its offset; the word loop in ToRecord lays them out the same way.
    m_OutputTypeMask =
        NxTypeMask(GetUInt32(record, kOutputMaskOffset), GetUInt32(record, kOutputMaskOffset + 4),
                   GetUInt32(record, kOutputMaskOffset + 8), GetUInt32(record, kOutputMaskOffset + 12),
                   GetUInt32(record, kOutputMaskOffset + 16));
    m_fScanRate = GetFloat(record, kScanRateOffset);
    m_fGain = GetFloat(record, kGainOffset);
    m_fTuneI = GetFloat(record, kTuneIOffset);
    m_fTuneD = GetFloat(record, kTuneDOffset);
    m_fFeedFwd = GetFloat(record, kFeedForwardOffset);
    m_fFeedFwdGain = GetFloat(record, kFeedForwardGainOffset);
    m_Mode = GetInt32(record, kModeOffset);
    // The array order is the record layout, ten floats four bytes apart: m_fMaxOutputChange has
    // index 6 and so sits at kLimitsOffset + 24. ToRecord repeats this order, and changing it in
    // one place would swap the limits of stored loops.
    float* limits[] = {&m_fInputLowerLimit,    &m_fInputUpperLimit,  &m_fSetpointLowerLimit,
                       &m_fSetpointUpperLimit, &m_fOutputLowerLimit, &m_fOutputUpperLimit,
                       &m_fMaxOutputChange,    &m_fMinOutputChange,  &m_fOutputWhenInputLo,
                       &m_fOutputWhenInputHi};
    for (size_t i = 0; i < std::size(limits); ++i)
        *limits[i] = GetFloat(record, kLimitsOffset + 4 * i);
    m_bIsEnabled = GetInt32(record, kEnabledOffset);
    m_dwOptionMask = GetUInt32(record, kOptionMaskOffset);
    m_nAlgorithm = GetInt32(record, kAlgorithmOffset);
    m_dwScanRate = GetUInt32(record, kScanRateMsOffset);
    m_wBitsToChangeOnModeSwitchToAuto = GetUInt16(record, kBitsToAutoOffset);
    m_wBitsToChangeOnModeSwitchToManual = GetUInt16(record, kBitsToManualOffset);
}

NxPidLoop::~NxPidLoop() = default;

NxPidLoop& NxPidLoop::CopyFrom(const NxPidLoop& other) {
    if (this != &other)
        *this = other;
    return *this;
}

std::unique_ptr<NxLumenItem> NxPidLoop::Clone() const {
    return std::make_unique<NxPidLoop>(*this);
}

// ---- Sources ----

float NxPidLoop::GetInputHostValue() const {
    // The data word holds an item id or the bits of a float, depending on the source, so this
    // value is meaningful only while the source is Host. A word of 0x41200000 reads as 10.0.
    return std::bit_cast<float>(m_uInputData);
}

float NxPidLoop::GetSetpointHostValue() const {
    return std::bit_cast<float>(m_uSetpointData);
}

// Source and data word are set together because the word cannot be interpreted without its source.
// Neither this nor the other setters below touch reference counts; that is left to the caller.
void NxPidLoop::SetInputItem(int source, int itemId) {
    m_InputDataSource = source;
    m_uInputData = static_cast<uint32_t>(itemId);
}

void NxPidLoop::SetInputHost(float value) {
    m_InputDataSource = PidSourceKind::Host;
    // Keeps the exact bits of the float: 10.0 is stored as 0x41200000, not as the integer 10, so
    // fractions survive.
    m_uInputData = std::bit_cast<uint32_t>(value);
}

void NxPidLoop::SetSetpointItem(int source, int itemId) {
    m_SetpointDataSource = source;
    m_uSetpointData = static_cast<uint32_t>(itemId);
}

void NxPidLoop::SetSetpointHost(float value) {
    m_SetpointDataSource = PidSourceKind::Host;
    m_uSetpointData = std::bit_cast<uint32_t>(value);
}

// The kinds must be those of the point itself: the reference and restore methods look the point up
// with this mask, and UsesPoint compares it for equality.
void NxPidLoop::SetOutputPoint(int pointId, const NxTypeMask& pointKinds) {
    m_OutputDataDestination = PidOutputKind::Point;
    m_IdOutputPoint = pointId;
    m_OutputTypeMask = pointKinds;
}

// The former point id and mask stay in the fields and are still stored. UsesPoint,
// AdjustReferenceCounts and CheckOwningUnit test the destination first and so ignore them.
void NxPidLoop::SetOutputToHost() {
    m_OutputDataDestination = PidOutputKind::Host;
}

// ---- Stored forms ----

void NxPidLoop::Serialize(NxArchive& ar) {
    float* const limits[] = {&m_fInputLowerLimit,    &m_fInputUpperLimit,  &m_fSetpointLowerLimit,
                             &m_fSetpointUpperLimit, &m_fOutputLowerLimit, &m_fOutputUpperLimit,
                             &m_fMaxOutputChange,    &m_fMinOutputChange,  &m_fOutputWhenInputLo,
                             &m_fOutputWhenInputHi};
    // Runs parallel to the limits array above: the name at an index labels the limit at the same
    // index in the dump, so both must be reordered together.
    static const char* const kLimitNames[] = {
        "m_fInputLowerLimit",   "m_fInputUpperLimit",  "m_fSetpointLowerLimit", "m_fSetpointUpperLimit",
        "m_fOutputLowerLimit",  "m_fOutputUpperLimit", "m_fMaxOutputChange",    "m_fMinOutputChange",
        "m_fOutputWhenInputLo", "m_fOutputWhenInputHi"};

    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxPidLoop>");
        // The order of these insertions is the stream format, and the loading half has to extract
        // in exactly the same order. The dump calls between them have no counterpart when loading.
        ar << m_IdOfOwningIoUnit << m_byPIDIndex << m_InputDataSource << m_uInputData << m_SetpointDataSource
           << m_uSetpointData << m_OutputDataDestination;
        NxXmlDump::WriteField(&m_IdOfOwningIoUnit, "m_IdOfOwningIoUnit");
        NxXmlDump::WriteField(&m_byPIDIndex, "m_byPIDIndex");
        NxXmlDump::WriteField(&m_InputDataSource, "m_InputDataSource");
        const int32_t inputId = GetInputId();
        const int32_t setpointId = GetSetpointId();
        NxXmlDump::WriteField(&inputId, "m_uInputData.PointId");
        NxXmlDump::WriteField(&m_SetpointDataSource, "m_SetpointDataSource");
        NxXmlDump::WriteField(&setpointId, "m_uSetpointData.PointId");
        NxXmlDump::WriteField(&m_OutputDataDestination, "m_OutputDataDestination");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
        m_OutputTypeMask.Serialize(ar);
        ar << m_IdOutputPoint << m_fScanRate << m_dwScanRate << m_fGain << m_fTuneI << m_fTuneD << m_Mode;
        NxXmlDump::WriteField(&m_IdOutputPoint, "m_IdOutputPoint");
        NxXmlDump::WriteField(&m_fScanRate, "m_fScanRate");
        NxXmlDump::WriteField(&m_dwScanRate, "m_dwScanRate");
        NxXmlDump::WriteField(&m_fGain, "m_fGain");
        NxXmlDump::WriteField(&m_fTuneI, "m_fTuneI");
        NxXmlDump::WriteField(&m_fTuneD, "m_fTuneD");
        NxXmlDump::WriteField(&m_Mode, "m_Mode");
        for (size_t i = 0; i < std::size(limits); ++i) {
            ar << *limits[i];
            NxXmlDump::WriteField(limits[i], kLimitNames[i]);
        }
        // The feed-forward gain goes before the feed-forward value here, the reverse of the record
        // code. The record finds fields by offset, so order is free there, but in the stream it is
        // not.
        ar << m_wBitsToChangeOnModeSwitchToAuto << m_wBitsToChangeOnModeSwitchToManual << m_fFeedFwdGain
           << m_fFeedFwd << m_dwOptionMask << m_nAlgorithm << m_WhenInitialized << m_bIsEnabled;
        NxXmlDump::WriteField(&m_wBitsToChangeOnModeSwitchToAuto, "m_wBitsToChangeOnModeSwitchToAuto");
        NxXmlDump::WriteField(&m_wBitsToChangeOnModeSwitchToManual, "m_wBitsToChangeOnModeSwitchToManual");
        NxXmlDump::WriteField(&m_fFeedFwdGain, "m_fFeedFwdGain");
        NxXmlDump::WriteField(&m_fFeedFwd, "m_fFeedFwd");
        NxXmlDump::WriteField(&m_dwOptionMask, "m_dwOptionMask");
        NxXmlDump::WriteField(&m_nAlgorithm, "m_nAlgorithm");
        NxXmlDump::WriteField(&m_WhenInitialized, "m_WhenInitialized");
        NxXmlDump::WriteField(&m_bIsEnabled, "m_bIsEnabled");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
        NxLumenItem::Serialize(ar);
        NxXmlDump::CloseObject("</NxPidLoop>");
        return;
    }

    // Taken before the fields because it decides whether a type mask follows the output
    // destination.
    const uint32_t schema = ar.GetObjectSchema();
    ar >> m_IdOfOwningIoUnit >> m_byPIDIndex >> m_InputDataSource >> m_uInputData >> m_SetpointDataSource >>
        m_uSetpointData >> m_OutputDataDestination;
    // Loops stored before the output kinds existed keep the analog output.
    if (schema >= 4) {
        // In an older stream the output point id comes next instead, so reading a mask from it
        // would shift every later field.
        ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
        m_OutputTypeMask.Serialize(ar);
    }
    ar >> m_IdOutputPoint >> m_fScanRate >> m_dwScanRate >> m_fGain >> m_fTuneI >> m_fTuneD >> m_Mode;
    for (float* limit : limits)
        ar >> *limit;
    ar >> m_wBitsToChangeOnModeSwitchToAuto >> m_wBitsToChangeOnModeSwitchToManual >> m_fFeedFwdGain >>
        m_fFeedFwd >> m_dwOptionMask >> m_nAlgorithm >> m_WhenInitialized >> m_bIsEnabled;
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
    NxLumenItem::Serialize(ar);
}

void NxPidLoop::ToRecord(std::span<uint8_t> record) const {
    using namespace NxRecordBytes;
    NxLumenItem::ToRecord(record);
    PutInt32(record, kUnitOffset, m_IdOfOwningIoUnit);
    PutUInt8(record, kIndexOffset, m_byPIDIndex);
    PutInt32(record, kWhenInitializedOffset, m_WhenInitialized);
    PutInt32(record, kInputSourceOffset, m_InputDataSource);
    // For a source without data the word is skipped, and those bytes of the record stay as they
    // were after the item part was written.
    if (HoldsData(m_InputDataSource))
        PutUInt32(record, kInputDataOffset, m_uInputData);
    PutInt32(record, kSetpointSourceOffset, m_SetpointDataSource);
    if (HoldsData(m_SetpointDataSource))
        PutUInt32(record, kSetpointDataOffset, m_uSetpointData);
    PutInt32(record, kOutputDestinationOffset, m_OutputDataDestination);
    PutInt32(record, kOutputPointOffset, m_IdOutputPoint);
    for (int word = 0; word < NxTypeMask::kWordCount; ++word)
        PutUInt32(record, kOutputMaskOffset + 4 * static_cast<size_t>(word), m_OutputTypeMask.GetWord(word));
    PutFloat(record, kScanRateOffset, m_fScanRate);
    PutFloat(record, kGainOffset, m_fGain);
    PutFloat(record, kTuneIOffset, m_fTuneI);
    PutFloat(record, kTuneDOffset, m_fTuneD);
    PutFloat(record, kFeedForwardOffset, m_fFeedFwd);
    PutFloat(record, kFeedForwardGainOffset, m_fFeedFwdGain);
    PutInt32(record, kModeOffset, m_Mode);
    const float limits[] = {m_fInputLowerLimit,    m_fInputUpperLimit,  m_fSetpointLowerLimit,
                            m_fSetpointUpperLimit, m_fOutputLowerLimit, m_fOutputUpperLimit,
                            m_fMaxOutputChange,    m_fMinOutputChange,  m_fOutputWhenInputLo,
                            m_fOutputWhenInputHi};
    for (size_t i = 0; i < std::size(limits); ++i)
        PutFloat(record, kLimitsOffset + 4 * i, limits[i]);
    PutInt32(record, kEnabledOffset, m_bIsEnabled);
    PutUInt32(record, kOptionMaskOffset, m_dwOptionMask);
    PutInt32(record, kAlgorithmOffset, m_nAlgorithm);
    PutUInt32(record, kScanRateMsOffset, m_dwScanRate);
    // The maximum output change is stored twice, among the limits and at this offset. The record
    // constructor reads the one among the limits, so both must be written from the same field.
    PutFloat(record, kMaxChangeCopyOffset, m_fMaxOutputChange);
    PutUInt16(record, kBitsToAutoOffset, m_wBitsToChangeOnModeSwitchToAuto);
    PutUInt16(record, kBitsToManualOffset, m_wBitsToChangeOnModeSwitchToManual);
}

// ---- Points, unit and references ----

int NxPidLoop::UsesPoint(int pointId, const NxTypeMask& pointMask) const {
    // An id alone does not identify a point, so the caller's mask is tested too. For input and
    // setpoint it is enough that the mask meets the analog kinds.
    const bool analogPoint = pointMask.Intersects(kAnalogPoints);
    if (m_InputDataSource == PidSourceKind::Point && GetInputId() == pointId && analogPoint)
        return 1;
    if (m_SetpointDataSource == PidSourceKind::Point && GetSetpointId() == pointId && analogPoint)
        return 1;
    // The output can be of other kinds than analog, so the mask must equal the stored one. A
    // matching id with one differing mask bit does not count as use.
    if (m_OutputDataDestination == PidOutputKind::Point && m_IdOutputPoint == pointId &&
        m_OutputTypeMask == pointMask)
        return 1;
    return 0;
}

// Applies the change to the points the loop names at the time of the call, in the order input,
// setpoint, output. A point that cannot be adjusted ends the walk: when the input fails, setpoint
// and output keep their counts. A point named in two roles is adjusted twice. Because the current
// fields are used, references to old points have to be given back before the sources are changed.
void NxPidLoop::AdjustReferenceCounts(int add) {
    if (m_InputDataSource == PidSourceKind::Point &&
        !NxItemAccess::AdjustReference(GetInputId(), kAnalogPoints, add))
        return;
    if (m_SetpointDataSource == PidSourceKind::Point &&
        !NxItemAccess::AdjustReference(GetSetpointId(), kAnalogPoints, add))
        return;
    if (m_OutputDataDestination == PidOutputKind::Point)
        NxItemAccess::AdjustReference(m_IdOutputPoint, m_OutputTypeMask, add);
}

// Brings back the unit first and then each point the loop names; sources and destinations that are
// not points are passed over.
void NxPidLoop::CheckOwningUnit(int restore) {
    NxItemAccess::RestoreUnitReference(m_IdOfOwningIoUnit, restore);
    if (m_InputDataSource == PidSourceKind::Point)
        NxItemAccess::RestoreDeletedItem(kAnalogPoints, GetInputId(), restore);
    if (m_SetpointDataSource == PidSourceKind::Point)
        NxItemAccess::RestoreDeletedItem(kAnalogPoints, GetSetpointId(), restore);
    if (m_OutputDataDestination == PidOutputKind::Point)
        NxItemAccess::RestoreDeletedItem(m_OutputTypeMask, m_IdOutputPoint, restore);
    // Must come after the restores, since the walk stops at the first point it cannot adjust and
    // would leave the later ones uncounted. The unit is not part of it; RestoreUnitReference has
    // dealt with that above.
    AdjustReferenceCounts(1);
}

int NxPidLoop::QueryOwningUnit(int kind, int id) {
    return NxItemAccess::QueryUnitOwner(m_IdOfOwningIoUnit, kind, id);
}

// Appends to the list without clearing it. The position of a label gives its bit: Input is 1,
// Output 2, Setpoint 4 and so on up to Loop Mode with 128, so inserting a label in the middle
// renumbers those after it.
int NxPidLoop::GetWatchTypes(std::vector<NxWatchType>& types) {
    static const char* const kLabels[] = {"Input",    "Output",     "Setpoint",  "Gain",
                                          "Integral", "Derivative", "Scan Rate", "Loop Mode"};
    for (size_t i = 0; i < std::size(kLabels); ++i)
        types.push_back(NxWatchType{1 << i, kLabels[i]});
    return 1;
}

// ---- Windows ----

NxInspectionWindow* NxPidLoop::Inspect() {
    NxAppCore* app = NxGetAppCore();
    // The plot control is checked only when there is an application core. Null tells the caller
    // that no window was opened, which is also the result for a loop of neither kind.
    if (!app || !CheckPlotControlInstalled())
        return nullptr;
    if (IsOlderKind())
        return app->GetUiHooks().Debug().OpenPidView(*this);
    if (IsNewerKind())
        return app->GetUiHooks().Debug().OpenPidView2(*this);
    return nullptr;
}

// Edits the stored loop with this object's id in the dialog for its kind. The result is the id the
// dialog hands back, or -1 when it was not accepted.
int NxPidLoop::EditWithDialog(int unitId, int pidIndex) {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return -1;
    StrategyUiHooks& hooks = app->GetUiHooks().Strategy();
    int resultId = -1;
    // Starts as a refusal, so a loop of neither kind runs no dialog and gives -1; only the answer
    // 1 lets the id through.
    int answer = 2;
    if (IsOlderKind())
        answer = hooks.RunEditPidDialog(/*addMode=*/0, unitId, pidIndex, m_Id, resultId, /*notify=*/nullptr);
    else if (IsNewerKind())
        answer = hooks.RunEditPid2Dialog(/*addMode=*/0, unitId, pidIndex, m_Id, resultId, /*notify=*/nullptr);
    return answer == 1 ? resultId : -1;
}

// Uses nothing of the object it is called on: the unit's kind, not the loop's, picks the dialog. A
// missing unit returns -1 without a message.
int NxPidLoop::AddWithDialog(int unitId, int pidIndex) {
    NxAppCore* app = NxGetAppCore();
    std::unique_ptr<NxLumenItem> unit = NxItemAccess::FindStrategyItem(unitId, NxItemAccess::AllUnits());
    if (!app || !unit)
        return -1;
    const NxTypeMask kind = unit->GetTypeMask();
    const uint32_t word2 = kind.GetWord(2);
    // Any bit in word 4 counts as remote, and such a unit passes the support test whatever its
    // word 2 holds.
    const bool remote = kind.GetWord(4) != 0;
    if (!(word2 & words::kPidCapableUnits) && !remote) {
        NxMessageBox("This I/O unit does not support PID loops.");
        return -1;
    }
    StrategyUiHooks& hooks = app->GetUiHooks().Strategy();
    int resultId = -1;
    // As in EditWithDialog, this stays a refusal when no branch below runs. The older units are
    // tested first, so a unit whose word 2 meets both masks gets the older dialog. The dialogs
    // receive -1 as the item id because the loop does not exist yet.
    int answer = 2;
    // The older units have a dialog of their own, the units with a PID mode the newer one.
    if (word2 & words::kOlderAnalogPidUnits)
        answer = hooks.RunEditPidDialog(/*addMode=*/1, unitId, pidIndex, -1, resultId, /*notify=*/nullptr);
    else if ((word2 & words::kUnitsWithPidMode) || remote)
        answer = hooks.RunEditPid2Dialog(/*addMode=*/1, unitId, pidIndex, -1, resultId, /*notify=*/nullptr);
    return answer == 1 ? resultId : -1;
}

void NxPidLoop::ConfigureWithDialog(int unitId) {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    // Without a unit there are no loops to list, so -1 opens the general I/O configuration instead
    // of the PID one.
    if (unitId == -1)
        app->GetUiHooks().Io().RunConfigureIoDialog(0);
    else
        app->GetUiHooks().Strategy().RunConfigurePidDialog(unitId, -1);
}
