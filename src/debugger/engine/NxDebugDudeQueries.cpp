// The status queries: the strategy's stamps, the status of the strategy, its tasks and single
// charts, the block a chart stands in, breakpoints, memory, the firmware revision and the
// connection's reply time-out.

#include "debugger/engine/NxDebugDude.h"

#include "core/Faultbook.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"

#include <cstring>

namespace {

// The suspended-block reply cut to its position: the leading digits and '_', then line 0.
NxLumenString SuspendedPosition(const NxLumenString& reply) {
    // The cut comes at the first character that is neither a digit nor '_': "12_7 3" becomes "12_7
    // 0". A reply made up of such characters alone is taken whole, because substr accepts npos as
    // its end, and an empty reply becomes " 0".
    const size_t end = reply.find_first_not_of("0123456789_");
    return NxLumenString(reply.substr(0, end)) + " 0";
}

// Texts of our own: a firmware revision the engine does not report, a feature word cut short.
constexpr const char* kNoFirmwareRevision =
    "The control engine did not report its firmware revision (the command \"Rev\").\n\n"
    "Debug mode needs it to choose the commands the engine understands.";
constexpr const char* kShortFeatureWord =
    "The control engine answered its feature word (the command \"F\") with %d bytes instead of 4.";

// A reply without a leading number gives 0, so callers cannot tell it from a real zero.
int32_t DecimalOf(const NxLumenString& reply) {
    int32_t value = 0;
    NxScan(reply.c_str(), "%d", &value);
    return value;
}

} // namespace

// Sends a word that takes no arguments and hands back the reply as it came. True means status 0;
// on false the reply holds no usable text.
bool NxDebugDude::QueryText(const char* command, NxLumenString& reply, bool quiet, int connection) {
    // The exchange keeps the flag's earlier value, so a quiet query made inside another quiet
    // section does not end that section when it puts the flag back.
    const int32_t quietBefore = quiet ? m_bQuietProbe.exchange(1) : 0;
    const auto status = static_cast<int16_t>(Transact(command, reply, 1025, connection));
    if (quiet)
        m_bQuietProbe = quietBefore;
    return status == 0;
}

// ---- Numbers ----

bool NxDebugDude::ReadTaskStatus(int* status, int connection) {
    *status = 0;
    // The mode chooses both the command and the scan format below; the two must stay matched, as
    // the longer command is expected to answer two numbers.
    const bool pair = m_ConnectionHelper.GetMode() == ControllerConnectionHelper::redundantPair;
    NxLumenString reply;
    if (static_cast<int16_t>(
            Transact(pair ? "ANY.TASKS? 1 SYNC.DATA ." : "ANY.TASKS?", reply, 20, connection)) != 0)
        return false;
    // For a pair, "3 1" gives task status 3 and redundancy state 1. The reply "3" gives status 3
    // and leaves m_nRedundancyState as it was.
    int32_t tasks = 0;
    int32_t state = 0;
    const int read = NxScan(reply.c_str(), pair ? "%d %d" : "%d", &tasks, &state);
    // A redundant pair's reply with one number gives the task status but no redundancy state.
    if (read >= 1)
        *status = tasks;
    if (pair && read == 2)
        m_nRedundancyState = state;
    // True says that the exchange worked. A reply without a number still returns true, with
    // *status at 0.
    return true;
}

// Reduces the task status to 0 or 1, so a reply of "4" gives 1. It sends the short command in
// redundant mode too and therefore leaves m_nRedundancyState alone.
bool NxDebugDude::HasRunningTasks(int* running, int connection) {
    *running = 0;
    NxLumenString reply;
    if (static_cast<int16_t>(Transact("ANY.TASKS?", reply, 20, connection)) != 0)
        return false;
    *running = DecimalOf(reply) != 0 ? 1 : 0;
    return true;
}

// The name goes in behind '&': a chart called Main is asked with "&Main CALL.DEPTH .".
bool NxDebugDude::ReadCallDepth(const NxLumenString& name, int* depth, int connection) {
    return QueryNumber(NxFormat("&%s CALL.DEPTH .", name.c_str()), depth, connection);
}

bool NxDebugDude::ReadFreeMemory(int* bytes, int connection) {
    return QueryNumber("AVAIL . ", bytes, connection);
}

bool NxDebugDude::ReadErrorCount(int* count, int connection) {
    *count = 0;
    // The 0 stored above stays in place when the exchange fails, so the result must be checked
    // before the count is believed.
    NxLumenString reply;
    if (static_cast<int16_t>(Transact(" ERRORCOUNT@ .", reply, 3500, connection)) != 0)
        return false;
    *count = DecimalOf(reply);
    return true;
}

bool NxDebugDude::ReadTimeSince(int chartId, float* seconds, int connection) {
    *seconds = 0;
    NxLumenString name;
    // An id without a chart counts as success with 0 seconds; false is kept for a failed exchange.
    if (!FindChartName(chartId, name))
        return true;
    NxLumenString reply;
    if (static_cast<int16_t>(Transact(NxFormat("&%s SINCE F.", name.c_str()), reply, 1025, connection)) != 0)
        return false;
    // Scanned straight into the caller's float, which keeps its 0 if the reply holds no number.
    NxScan(reply.c_str(), "%f", seconds);
    return true;
}

bool NxDebugDude::ReadSubroutineNumber(int chartId, int* number, int connection) {
    *number = -1;
    NxLumenString name;
    // Here too an unknown chart returns true, and the -1 set above tells the caller that there is
    // no number. Otherwise the reply is raised by one: "0" gives 1 and "-1" gives 0.
    if (!FindChartName(chartId, name))
        return true;
    NxLumenString reply;
    if (static_cast<int16_t>(Transact(NxFormat("&%s SubNumb.", name.c_str()), reply, 1025, connection)) != 0)
        return false;
    *number = DecimalOf(reply) + 1;
    return true;
}

// ---- Texts and positions ----

bool NxDebugDude::GetChartDatestamp(const NxLumenString& name, NxLumenString& datestamp, int connection) {
    // An unknown word is an expected answer here, so the probe is quiet while the name is looked
    // up, and the earlier flag value returns before the status is judged.
    const int32_t quietBefore = m_bQuietProbe.exchange(1);
    const auto status =
        static_cast<int16_t>(Transact(NxFormat("'%s", name.c_str()), datestamp, 1025, connection));
    m_bQuietProbe = quietBefore;
    // An engine without the chart's datestamp word answers -1: the chart is new to it.
    return status == 0 || status == LwStatus::unknownWord;
}

// The level comes first in the command, as in "2 &Main CUR.BLOCK?". The reply is passed on uncut,
// unlike the suspended positions below.
bool NxDebugDude::ReadCurrentBlockAtLevel(int level, const NxLumenString& name, NxLumenString& position,
                                          int connection) {
    return static_cast<int16_t>(
               Transact(NxFormat("%d &%s CUR.BLOCK?", level, name.c_str()), position, 200, connection)) == 0;
}

bool NxDebugDude::ReadCurrentBlock(const NxLumenString& name, NxLumenString& position, int suspended,
                                   int connection) {
    // Both texts must hold exactly one %s, since the same NxFormat call fills either. The second
    // is the command of ReadCurrentBlockAtLevel with level 0.
    const char* format = suspended ? "&%s SUSP.BLOCK?" : "0 &%s CUR.BLOCK?";
    const auto status =
        static_cast<int16_t>(Transact(NxFormat(format, name.c_str()), position, 200, connection));
    // The cut is made whatever the status was, so after a failure the position may read " 0".
    // Callers must go by the result and not by the text.
    if (suspended)
        position = SuspendedPosition(position);
    return status == 0;
}

// Differs from ReadCurrentBlock in the command for a chart that is not suspended: BLOCK? without a
// level instead of CUR.BLOCK? at level 0.
bool NxDebugDude::ReadBlockPosition(const NxLumenString& name, NxLumenString& position, int suspended,
                                    int connection) {
    const char* format = suspended ? "&%s SUSP.BLOCK?" : "&%s BLOCK?";
    const auto status =
        static_cast<int16_t>(Transact(NxFormat(format, name.c_str()), position, 200, connection));
    if (suspended)
        position = SuspendedPosition(position);
    return status == 0;
}

bool NxDebugDude::QueryCrcStamp(NxLumenString& stamp, int connection) {
    return QueryText("CRCSTAMP", stamp, /*quiet=*/true, connection);
}

bool NxDebugDude::QueryFileName(NxLumenString& stamp, int connection) {
    return QueryText("FILENAME", stamp, /*quiet=*/true, connection);
}

bool NxDebugDude::QueryDateStamp(NxLumenString& stamp, int connection) {
    return QueryText("DATESTAMP", stamp, /*quiet=*/true, connection);
}

// Asked without the quiet flag, unlike the other three stamps; a quiet section opened by the
// caller stays in force.
bool NxDebugDude::QueryTimeStamp(NxLumenString& stamp, int connection) {
    return QueryText("TIMESTAMP", stamp, /*quiet=*/false, connection);
}

bool NxDebugDude::ReadChartStatus(const NxLumenString& name, uint32_t* status, NxLumenString& position,
                                  int connection) {
    if (QueryBinaryNumber(NxFormat("&%s ?BITSTAT .", name.c_str()), status, connection) != 0)
        return false;
    // A position is asked for when bit 0x01 is set together with 0x02 or 0x10: 0x03 sends
    // SUSP.BLOCK?, 0x11 sends BLOCK?, and 0x01 alone leaves the caller's text untouched. A failed
    // position query empties the text but does not fail the call, because the status word itself
    // was read.
    if ((*status & 0x01) && (*status & (0x02 | 0x10)) &&
        !ReadBlockPosition(name, position, (*status & 0x02) != 0, connection))
        position.clear();
    return true;
}

// ---- Breakpoints ----

bool NxDebugDude::ReadBreakpoint(int slot, int* flowchartId, int* blockId, int* extra, int connection) {
    *flowchartId = -1;
    *blockId = -1;
    *extra = -1;
    NxLumenString reply;
    if (static_cast<int16_t>(
            Transact(NxFormat("%d BP@ >NAME .NAME SPACE . ", slot), reply, 1025, connection)) != 0)
        return false;
    // Parsed into locals first, so the caller's three values stay at -1 unless the whole reply is
    // understood.
    int block = -1;
    int flowchart = -1;
    int number = -1;
    if (!reply.ParseCodeLocation(&block, &flowchart, &number))
        return false;
    *flowchartId = flowchart;
    *blockId = block;
    *extra = number;
    return true;
}

bool NxDebugDude::ReadBreakpointLocation(int slot, int* flowchartId, int* blockId, int connection) {
    int extra = -1;
    return ReadBreakpoint(slot, flowchartId, blockId, &extra, connection);
}

// The caller must provide room for kBreakpointSlots records, since every slot is written.
bool NxDebugDude::ReadBreakpoints(NxBreakpointRecord* records, int connection) {
    for (int slot = 0; slot < kBreakpointSlots; ++slot) {
        NxBreakpointRecord& record = records[slot];
        int flowchart = -1;
        int block = -1;
        int extra = -1;
        // A slot that cannot be read or parsed gets a default record, which wipes what the caller
        // had there, and the loop goes on with the next slot.
        if (!ReadBreakpoint(slot, &flowchart, &block, &extra, connection)) {
            record = NxBreakpointRecord();
            continue;
        }
        record.flowchartId = flowchart;
        record.blockId = block;
        // A positive third number makes kind 2 and is kept: 3 gives kind 2 with extra 3. With 0 or
        // -1 the record gets kind 1 and extra -1.
        record.kind = extra > 0 ? 2 : 1;
        record.extra = extra > 0 ? extra : -1;
    }
    return true;
}

// ---- Stamps, firmware, features ----

bool NxDebugDude::DefineCrcStamp(const NxLumenString& stamp, int connection, int withLock) {
    if (withLock && !AcquireEngineLock(5, connection))
        return false;
    // Defines the word that QueryCrcStamp later sends: stamp AB12 goes out as : CRCSTAMP ." AB12 "
    // ; and the word then prints it. The blank after ." is needed to separate the word from its
    // text, and the stamp must hold no double quote, which would end the text.
    const bool defined = Send(NxFormat(": CRCSTAMP .\" %s \" ;", stamp.c_str()), 1025, connection);
    // Released whether or not the definition succeeded; the result was saved first so that it
    // outlives the release.
    if (withLock)
        ReleaseEngineLock(connection);
    return defined;
}

bool NxDebugDude::ReadFirmwareRevision(NxLumenString& revision, int connection) {
    // Keeps the earlier polling state, as polling may already have been off; each way out puts
    // this value back instead of simply switching polling on.
    const int32_t polling = g_bDebuggerPolling.exchange(0);
    Linkwire& link = NxGetAppCore()->GetLinkwire();
    const LwHandle handle = m_ConnectionHelper.GetHandle(connection);
    int previous = 0;
    // Puts 0 in place for the query and keeps the replaced value, which the second exchange below
    // restores.
    const int16_t setting = link.LwExchangeSetting(handle, 0, &previous, 1);
    // Nothing but the polling flag has been changed yet, so that is all this exit has to put back.
    if (setting != 0) {
        FbShowErrorBox(static_cast<uint16_t>(setting), 0, nullptr);
        g_bDebuggerPolling = polling;
        return false;
    }
    const int32_t quietBefore = m_bQuietProbe.exchange(1);
    NxLumenString reply;
    const auto status = static_cast<int16_t>(Transact("Rev", reply, 10, connection));
    m_bQuietProbe = quietBefore;
    int replaced = 0;
    // The link setting, the quiet flag and polling are all restored before the status is looked
    // at, so none of the returns below, nor the message box, can leave them changed.
    link.LwExchangeSetting(handle, previous, &replaced, 1);
    g_bDebuggerPolling = polling;
    // Trimmed before the test for emptiness, so that an answer of blanks alone also counts as no
    // revision.
    reply.Trim();
    // The quiet probe hides an engine that does not know the word, and an empty answer is no
    // revision either: say so, or the caller fails without a word.
    if ((status == 0 && reply.empty()) || status == LwStatus::unknownWord) {
        NxMessageBox(kNoFirmwareRevision, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (status != 0)
        return false;
    // Written on success alone; after false the caller's text is unchanged.
    revision = reply;
    return true;
}

bool NxDebugDude::ReadFeatureWord(uint32_t* word, int connection) {
    *word = 0xFFFFFFFFu;
    Linkwire& link = NxGetAppCore()->GetLinkwire();
    const LwHandle handle = m_ConnectionHelper.GetHandle(connection);
    int previous = 0;
    if (link.LwExchangeSetting(handle, 0, &previous, 1) != 0)
        return false;
    uint8_t bytes[4] = {};
    int length = 0;
    // At most 4 bytes are accepted, and the length received is checked after the link setting is
    // back. Until the copy at the end, *word keeps 0xFFFFFFFF, which is what callers find after
    // any failure.
    const auto status = static_cast<int16_t>(TransactBinaryReply("F", bytes, 4, &length, connection));
    int replaced = 0;
    link.LwExchangeSetting(handle, previous, &replaced, 1);
    if (status != 0)
        return false;
    // A shorter reply would leave bytes of the word unset.
    if (length != static_cast<int>(sizeof bytes)) {
        NxMessageBox(NxFormat(kShortFeatureWord, length), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The bytes are taken in this machine's own order: 01 00 00 00 reads as 1 on a little-endian
    // host.
    std::memcpy(word, bytes, sizeof bytes);
    return true;
}

// ---- The reply time-out ----

bool NxDebugDude::GetReplyTimeout(int* milliseconds, int connection) {
    Linkwire& link = NxGetAppCore()->GetLinkwire();
    const LwHandle handle = m_ConnectionHelper.GetHandle(connection);
    // The current value is learned by replacing it: with 5000 in force, this call sets 100 and
    // delivers 5000, and the second call sets 5000 again. The time-out is therefore briefly 100
    // while it is being read.
    if (link.LwSetReplyTimeout(handle, 100, milliseconds) != 0)
        return false;
    int replaced = 0;
    return link.LwSetReplyTimeout(handle, *milliseconds, &replaced) == 0;
}

bool NxDebugDude::SetReplyTimeout(int milliseconds, int connection) {
    const LwHandle handle = m_ConnectionHelper.GetHandle(connection);
    // Without a handle there is no connection to set, so the link is not called at all.
    if (!handle)
        return false;
    int replaced = 0;
    return NxGetAppCore()->GetLinkwire().LwSetReplyTimeout(handle, milliseconds, &replaced) == 0;
}

bool NxDebugDude::ReadSubroutineParameter(int, int, NxLumenString&, int) {
    return true;
}
