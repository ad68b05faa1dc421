// Control engine replies: any bytes, read as a tape of operation choices and replies (a status,
// a 16-bit length and that many bytes, little-endian), answer the debugger engine's commands
// through a communication library of this target's own: the status queries, the value reads,
// the I/O unit reads with their unpacking, the breakpoint reads and the persistent-value stream.
// Every reply, however long, short or odd, is read within the caller's buffers.

#include "FuzzSupport.h"

#include "charts/NxChart.h"
#include "database/NxDataDude.h"
#include "database/NxVintraController.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxIoUnitRecords.h"
#include "fakes/ScriptedFileDialogService.h"
#include "platform/system/NxClock.h"
#include "strategy/NxBreakpointRecord.h"

#include <cstring>

namespace {

using fuzz::Require;

// The input: operation choices and engine replies, taken in turn.
class Tape : public fuzz::Reader {
public:
    using Reader::Reader;
    // The next reply: false (and a time-out) once the input is used up.
    bool Reply(int16_t& status, std::string& bytes) {
        // A reply needs four bytes, two for the status and two for the length. With fewer left
        // nothing is taken, so one to three leftover bytes can still serve as operation choices.
        if (Left() < 4)
            return false;
        // Separate statements fix the order in which the tape is used up, status before length.
        // The bytes F6 FF read as 0xFFF6, which the cast turns into -10, so negative statuses are
        // reached too.
        status = static_cast<int16_t>(Word());
        bytes.assign(Take(Word()));
        return true;
    }
};

// Shared by RunOperation, which draws choices and indexes, and by TapeLinkwire, which draws
// replies. Both move the same position, so how many bytes a command uses decides where the next
// choice is read.
Tape g_tape;

// The communication library of an engine that answers from the tape, as the TCP library
// answers: the reply's bytes are copied as far as they fit, and a reply longer than the
// caller's capacity answers replyTooLong.
class TapeLinkwire : public Linkwire {
public:
    // Opening takes nothing from the tape, so it succeeds even while the tape is empty, as it is
    // when Engine connects.
    int16_t LwOpen(LwHandle* handle, const char*, uint32_t) override {
        *handle = 1;
        return LwStatus::ok;
    }
    int16_t LwOpenByName(LwHandle* handle, const char*) override { return LwOpen(handle, nullptr, 0); }
    int16_t LwClose(LwHandle* handle) override {
        *handle = 0;
        return LwStatus::ok;
    }
    int16_t LwMakeDefinition(char* out, const char* address, const char* engineName) override {
        std::snprintf(out, kLwDefinitionSize, "%s,%s", engineName, address);
        return LwStatus::ok;
    }
    int LwEditEngineDefinition(char*, int) override { return 0; }
    int16_t LwGetDefinitionName(char* out, const char*) override {
        out[0] = '\0';
        return LwStatus::ok;
    }
    int16_t LwGetDefinitionAddress(char* out, const char*) override {
        out[0] = '\0';
        return LwStatus::ok;
    }
    int16_t LwTransactText(LwHandle, const char*, char* reply, int capacity) override {
        int16_t status = 0;
        std::string bytes;
        if (!g_tape.Reply(status, bytes))
            return LwStatus::replyTimeout;
        // One byte is kept for the closing zero. With a capacity of 10, a 12-byte reply has 9
        // bytes copied and the zero put at index 9. The clamp keeps a capacity of zero or less
        // from becoming a huge unsigned size.
        const size_t room = static_cast<size_t>(std::max(capacity - 1, 0));
        const size_t copied = std::min(bytes.size(), room);
        std::memcpy(reply, bytes.data(), copied);
        if (capacity > 0)
            reply[copied] = '\0';
        // A status from the tape other than 0 wins over the length check, so a cut reply with an
        // error status returns that error and not replyTooLong.
        return status == 0 && bytes.size() > room ? LwStatus::replyTooLong : status;
    }
    int16_t LwTransactBinary(LwHandle, const void*, int, void* reply, int capacity,
                             int* replyLength) override {
        // The request is ignored: whatever was asked, the next reply on the tape answers.
        // LwReadMore draws in the same way, so each further part of an exchange is a reply of its
        // own with its own status.
        return Counted(reply, capacity, replyLength);
    }
    int16_t LwReadMore(LwHandle, void* buffer, int capacity, int* length) override {
        return Counted(buffer, capacity, length);
    }
    int16_t LwEndExchange(LwHandle, int) override { return LwStatus::ok; }
    int16_t LwSetReplyTimeout(LwHandle, int limit, int* previous) override {
        // The old value must be handed out before the new one replaces it, so that a caller can
        // put it back later. The limit is only stored; no call here waits for it.
        if (previous)
            *previous = m_replyTimeout;
        m_replyTimeout = limit;
        return LwStatus::ok;
    }
    int16_t LwExchangeSetting(LwHandle, int value, int* previous, int) override {
        if (previous)
            *previous = m_setting;
        m_setting = value;
        return LwStatus::ok;
    }
    int16_t LwSetOption(LwHandle, int, int) override { return LwStatus::ok; }
    int16_t LwPowerupClear(LwHandle) override { return LwStatus::ok; }
    int16_t LwShowInspectWindow(LwHandle, int, int, int, int) override { return LwStatus::ok; }
    int16_t LwShowMessages(LwHandle, const char*) override { return LwStatus::ok; }
    int16_t LwDownloadFiles(LwHandle, const char*, const std::vector<NxLumenString>&, int, int, QObject*, int,
                            const std::vector<uint32_t>&) override {
        return LwStatus::ok;
    }
    int16_t LwDownloadRunFiles(LwHandle, const char*, const std::vector<NxLumenString>&,
                               const std::vector<uint32_t>&, QObject*, int, uint32_t) override {
        return LwStatus::ok;
    }
    int LwReadRedundancyStatus(const char*, uint8_t*) override { return 0; }
    int16_t LwGetEngineMode(const char*, int*) override { return LwStatus::ok; }
    int LwGetEngineFlag(const char*) override { return 0; }
    int16_t LwGetEngineOption(const char*, uint32_t* word) override {
        *word = 0;
        return LwStatus::ok;
    }
    int LwSetEngineOption(const char*, uint32_t) override { return 1; }
    int16_t LwSendEngineRequest(const char*, int) override { return LwStatus::ok; }

private:
    int16_t Counted(void* destination, int capacity, int* length) {
        int16_t status = 0;
        std::string bytes;
        // On a time-out neither the buffer nor the length is written, so the caller keeps the
        // values it had before the call.
        if (!g_tape.Reply(status, bytes))
            return LwStatus::replyTimeout;
        *length = static_cast<int>(bytes.size());
        // Only what fits is copied, while the length reports the whole reply: 10 bytes into a
        // capacity of 4 copy 4, report 10 and, with status 0, return replyTooLong. No closing zero
        // is added, so a reply of exactly the capacity fits.
        std::memcpy(destination, bytes.data(),
                    std::min(bytes.size(), static_cast<size_t>(std::max(capacity, 0))));
        return status == 0 && static_cast<int>(bytes.size()) > capacity ? LwStatus::replyTooLong : status;
    }

    int m_replyTimeout = 5000;
    int m_setting = 0;
};

// No pause takes time.
class InstantClock : public NxClock {
public:
    // Time moves only when it is read, 10 ms a reading. A loop that waits for 500 ms to pass on
    // this clock therefore ends after about 50 readings, although Sleep returns at once.
    uint32_t GetTickCount() override { return m_tick += 10; }
    void Sleep(int) override {}

private:
    uint32_t m_tick = 0;
};

// The order matters: ReadUnit uses the same index for its array of small records, so a mask added
// or moved here needs its record at the same place there.
const NxTypeMask kUnitKinds[] = {NxTypeMask(0, 0, 0x8, 0, 0),        NxTypeMask(0, 0, 0x2, 0, 0),
                                 NxTypeMask(0, 0, 0x40000, 0, 0),    NxTypeMask(0, 0, 0x80000, 0, 0),
                                 NxTypeMask(0, 0, 0x40000000, 0, 0), NxTypeMask(0, 0, 0x10, 0, 0),
                                 NxTypeMask(0, 0, 0xc000000, 0, 7)};

// One unit read in the form its family and the firmware flag choose, then unpacked for the
// unit dialogs.
void ReadUnit(NxDebugDude& dude) {
    // For example, byte 9 gives index 2, which is the mask 0x40000 and the record f2a.
    const size_t which = g_tape.Byte() % std::size(kUnitKinds);
    const NxTypeMask kind = kUnitKinds[which];
    // The flag is set through a static member and not put back afterwards, so it is not tied to
    // this one read.
    NxDebugDude::SetEngineFirmwareA72OrLater(g_tape.Byte() & 1);
    auto sectioned = std::make_unique<NxSectionedUnitRecord>();
    // Each flag uses up one byte, of which only the lowest bit counts: 6 clears the flag, 7 sets
    // it.
    for (int& flag : sectioned->flags)
        flag = g_tape.Byte() & 1;
    NxSmallUnitRecord<kUnitDataF1a> f1a;
    NxSmallUnitRecord<kUnitDataF1b> f1b;
    NxSmallUnitRecord<kUnitDataF2a> f2a;
    NxSmallUnitRecord<kUnitDataF2b> f2b;
    NxSmallUnitRecord<kUnitDataF2c> f2c;
    NxUnitRecordHeader* smalls[] = {&f1a.header, &f1b.header, &f2a.header, &f2b.header,
                                    &f2c.header, &f2b.header, &f2b.header};
    uint32_t length = 0;
    // Both forms are passed because the read picks between them. Any result but 1 stops here, so a
    // record from a failed read is not unpacked.
    if (dude.ReadIoUnit("Rack", smalls[which], sectioned.get(), &length, kind, 0, -1, -1, NxFileName(), 0) !=
        1)
        return;
    auto view = std::make_unique<NxUnitViewRecord>();
    // This must make the same choice as the read, or the unpacking would look at the record that
    // was not filled. A kind that belongs to both families counts as F1 and uses the small record.
    const bool inSections = NxDebugDude::IsUnitFamilyF2(kind) && !NxDebugDude::IsUnitFamilyF1(kind) &&
                            NxDebugDude::IsEngineFirmwareA72OrLater();
    NxDebugDude::UnpackIoUnitData(kind, view.get(), inSections ? &sectioned->header : smalls[which]);
}

void RunOperation(NxDebugDude& dude, uint8_t choice) {
    const NxFileName none;
    int number = 0;
    NxLumenString text;
    // The remainder maps every byte to an operation: 27 runs case 3, and only a remainder of 23
    // reaches the default. Changing the divisor or the case numbers changes what saved inputs do.
    switch (choice % 24) {
    case 0:
        dude.QueryNumber("x", &number, 0);
        break;
    case 1:
        dude.ReadTaskStatus(&number, 0);
        break;
    case 2:
        dude.ReadSyncData(1, &number, 0);
        break;
    case 3: {
        float seconds = 0;
        dude.ReadTimeSince(5, &seconds, 0);
        dude.ReadSubroutineNumber(5, &number, 0);
        break;
    }
    case 4:
        dude.GetChartDatestamp("Main", text, 0);
        dude.ReadCurrentBlock("Main", text, g_tape.Byte() & 1, 0);
        break;
    case 5: {
        uint32_t status = 0;
        dude.ReadChartStatus("Main", &status, text, 0);
        break;
    }
    case 6: {
        int flowchart = 0;
        int block = 0;
        int extra = 0;
        // The index stays within 0 to 15, so byte 35 gives 3. The next case reads into an array of
        // the same sixteen places.
        dude.ReadBreakpoint(g_tape.Byte() % 16, &flowchart, &block, &extra, 0);
        break;
    }
    case 7: {
        NxBreakpointRecord records[16] = {};
        dude.ReadBreakpoints(records, 0);
        break;
    }
    case 8:
        dude.QueryCrcStamp(text, 0);
        dude.ReadFirmwareRevision(text, 0);
        break;
    case 9: {
        uint32_t word = 0;
        dude.ReadFeatureWord(&word, 0);
        dude.GetReplyTimeout(&number, 0);
        break;
    }
    case 10: {
        NxTextValueRecord record;
        dude.ReadFloatVariableFixed("Level", &record, 0, -1, -1, none, 0);
        dude.ReadInteger64Variable("Total", &record, 0, -1, -1, none, 0);
        break;
    }
    case 11: {
        NxRangeRecord4 record{};
        int32_t first = g_tape.Byte();
        // The count runs from -1 to 50: byte 0 gives -1, byte 1 gives 0 and byte 51 gives 50.
        // Negative and empty ranges are thus tried along with filled ones.
        int32_t count = g_tape.Byte() % 52 - 1;
        dude.ReadTableRange("Curve", &record, &first, &count, 0, -1, -1, none, 0);
        break;
    }
    case 12: {
        NxRangeRecord8 record{};
        int32_t first = g_tape.Byte();
        int32_t count = g_tape.Byte() % 52 - 1;
        dude.ReadInteger64TableRange("Totals", &record, &first, &count, 0, -1, -1, none, 0);
        break;
    }
    case 13: {
        NxStringValueRecord record{};
        uint32_t length = 0;
        dude.ReadStringVariable("Message", &record, &length, 0, -1, -1, none, 0);
        break;
    }
    case 14: {
        NxStringTableRecord record{};
        uint32_t length = 0;
        int32_t index = g_tape.Byte();
        dude.ReadStringTableElement("Names", &record, &length, &index, 0, -1, -1, none, 0);
        break;
    }
    case 15: {
        NxPointerTableRecord record;
        int32_t index = g_tape.Byte();
        dude.ReadPointerTableElement("Pointers", &record, &index, 0, -1, -1, none, 0);
        break;
    }
    case 16: {
        NxHandleRecord record{};
        uint32_t length = 0;
        dude.ReadCommunicationHandle("Port", &record, &length, 0, -1, -1, none, 0);
        break;
    }
    case 17: {
        NxPointRecord record{};
        dude.ReadPoint("Valve", &record, 0, -1, -1, none, 0);
        dude.ReadPointExtended("Valve", &record, 0, -1, -1, none, 0);
        break;
    }
    case 18: {
        uint8_t loop[kPidBlockSize] = {};
        uint32_t length = 0;
        dude.ReadPidLoop("Loop", loop, sizeof loop, &length, 0, 0);
        // Unlike the loop read above, this call is given no size, so the buffer has to be the full
        // kUnitPidBlockSize.
        uint8_t unitLoops[kUnitPidBlockSize] = {};
        dude.ReadUnitPidLoop("Rack", unitLoops, 0);
        break;
    }
    case 19: {
        NxEventReactionBlock block{};
        uint32_t length = 0;
        dude.ReadEventReaction("Alarm", block.bytes, sizeof block.bytes, &length, 0, 0);
        break;
    }
    case 20:
        ReadUnit(dude);
        break;
    case 21: {
        // The answer is queued before the upload starts, so that it is ready when a file name is
        // asked for. The unchecked cast holds only while the service installed by Engine is in
        // place.
        static_cast<ScriptedFileDialogService&>(fuzz::App().GetFileDialogService())
            .QueueSaveAnswer((fuzz::ScratchFolder() + QStringLiteral("/values.nvf")).toStdString());
        dude.UploadPersistentValues(0);
        break;
    }
    case 22: {
        int done = 0;
        dude.BurnStrategy(&done, &number, 0);
        dude.SwapDictionary(g_tape.Byte() & 1, &number);
        break;
    }
    default: {
        NxLumenString reply;
        // The index byte is taken while the arguments are evaluated, so it lies on the tape ahead
        // of the replies to this call.
        dude.ReadFloatTableElement("Curve", &reply, g_tape.Byte(), 0);
        dude.ReadIntegerTableElement("Steps", &reply, g_tape.Byte(), 0);
        NxTextValueRecord record;
        dude.ReadPointerTarget("ToLevel", &record, 0, -1, -1, none, 0);
        break;
    }
    }
}

// The upload of persistent values waits for each block in an event loop, which only ends
// under an application object.
void MakeQtApplication() {
    // QCoreApplication keeps referring to argc and argv for as long as it exists, so they are
    // static and not locals that end with this call.
    static int argc = 1;
    static char name[] = "fuzz_engine_replies";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* const qtApp = new QCoreApplication(argc, argv);
    (void)qtApp;
}

struct Engine {
    Engine() {
        MakeQtApplication();
        NxLumenApp& app = fuzz::App();
        // The library and the clock are set before ConnectController, so that connecting already
        // runs through them.
        app.SetLinkwire(std::make_unique<TapeLinkwire>());
        app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        NxDataDude& db = app.GetDataDude();
        // The strategy's item lists have to be in place before the chart is added to them. The
        // chart is named "Main" because the chart operations ask for that name.
        db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        NxChart chart;
        chart.SetName("Main");
        chart.SetId(5);
        db.AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0);
        dude.SetClock(clock);
        const NxVintraController engine("Plant", "127.0.0.1");
        int connected = 0;
        dude.ConnectController(&engine, 0, &connected);
        Require(dude.IsConnectionOpen(0), "the engine's connection opens");
    }
    // Declared before the debugger object, so the clock is built first and destroyed last and
    // outlives its user.
    InstantClock clock;
    NxDebugDude dude;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once, before the first tape is loaded, so connecting uses up none of the input. The
    // connection and the stored settings carry over from one input to the next.
    static Engine* engine = new Engine;
    g_tape = Tape(fuzz::Bytes(data, size));
    // The empty check guarantees a byte for the choice, though not for what follows: the single
    // byte 00 runs case 0, and a command sent then gets a time-out. The cap of 64 bounds the work
    // for a long input.
    for (int operations = 0; operations < 64 && !g_tape.Empty(); ++operations)
        RunOperation(engine->dude, g_tape.Byte());
    return 0;
}
