#pragma once
// The communication library: every exchange with a control engine goes through one of these
// operations. The application holds one implementation (NxAppCore::GetLinkwire): the TCP
// transport of the debugger, or a test's own. Every operation answers a signed 16-bit status,
// 0 for success, unless its comment says otherwise; texts are zero-terminated.
//
// Engines are known by name: the engine definitions (name and address) and the values the
// library keeps per engine name (mode, flag, option word) live in the file
// "ControllerNames.ini" of the controller-names folder.
//
// The library's own windows (the engine-definition editor, the inspection window and the
// message window) open through the application's debugging window hooks.

#include "core/NxLumenString.h"

#include <cstdint>
#include <functional>
#include <vector>

class QObject;

using LwHandle = uint32_t;

// Statuses with a meaning of their own. The engine's statuses come first; the library's own
// (transport) statuses follow, all below -500.
namespace LwStatus {
inline constexpr int16_t ok = 0;
inline constexpr int16_t unknownWord = -1; // the engine does not know a word; the reply holds its answer
inline constexpr int16_t powerupClearExpected = -4; // the engine waits for a powerup clear
inline constexpr int16_t busy = -20;                // passing failures: the transaction sends again
inline constexpr int16_t engineBusy = -433;
inline constexpr int16_t engineQueueFull = -434;
inline constexpr int16_t cancelled = -67; // a download stopped by the cancel query

inline constexpr int16_t invalidHandle = -501;      // handle 0, closed, or not one of this library's
inline constexpr int16_t badDefinition = -502;      // a definition text without name or address
inline constexpr int16_t unknownEngine = -503;      // no definition of that engine name
inline constexpr int16_t addressNotFound = -504;    // the address does not name a host
inline constexpr int16_t connectFailed = -505;      // nothing answered at the address
inline constexpr int16_t replyTimeout = -506;       // no reply within the reply time-out
inline constexpr int16_t connectionClosed = -507;   // the engine closed the connection
inline constexpr int16_t badReply = -508;           // a reply the library cannot read
inline constexpr int16_t replyTooLong = -509;       // the reply does not fit the caller's capacity
inline constexpr int16_t sendFailed = -510;         // the request could not be sent
inline constexpr int16_t fileNotReadable = -511;    // a file to download cannot be read
inline constexpr int16_t badArgument = -512;        // an argument outside its range
inline constexpr int16_t endOfStream = -513;        // a streamed reply has no more blocks
inline constexpr int16_t settingsNotWritten = -514; // the engine values could not be stored
inline constexpr int16_t exchangeUnderWay = -515;   // this thread already waits for a reply on the handle
} // namespace LwStatus

// Sizes of the library's texts and blocks.
inline constexpr int kLwDefinitionSize = 50;         // a definition text, its zero included
inline constexpr int kLwNameSize = 32;               // an engine name, its zero included
inline constexpr int kLwAddressSize = 16;            // an address text, its zero included
inline constexpr int kLwRedundancyStatusSize = 789;  // the redundancy status block
inline constexpr int kLwRedundancyKindOffset = 765;  // int32: 2 when the block carries a start value
inline constexpr int kLwRedundancyStartOffset = 785; // int32: the start value
// Open flags: bit 0 asks for a background (download) link; 4 opens controller 2 of a pair.
inline constexpr uint32_t kLwOpenBackground = 0x1;
inline constexpr uint32_t kLwOpenSecondController = 0x4;
// The option that LwSetOption switches.
inline constexpr int kLwOptionPortSetup = 45;

class Linkwire {
public:
    virtual ~Linkwire() = default;

    // ---- Connections ----

    // Opens a connection to the engine of the definition text; *handle is usable when 0 is
    // answered and 0 otherwise.
    virtual int16_t LwOpen(LwHandle* handle, const char* definition, uint32_t flags) = 0;
    // Opens a connection to the engine defined under that name.
    virtual int16_t LwOpenByName(LwHandle* handle, const char* engineName) = 0;
    // Closes the connection; *handle becomes 0 whatever the status.
    virtual int16_t LwClose(LwHandle* handle) = 0;

    // ---- Definition texts ----

    // Writes the definition text of an engine (kLwDefinitionSize bytes) into out.
    virtual int16_t LwMakeDefinition(char* out, const char* address, const char* engineName) = 0;
    // Lets the user edit a definition text in the library's window; nonzero when accepted
    // (the text then holds the edited definition).
    virtual int LwEditEngineDefinition(char* text, int size) = 0;
    // The engine name (kLwNameSize bytes) and the address (kLwAddressSize bytes) of a text.
    virtual int16_t LwGetDefinitionName(char* out, const char* definition) = 0;
    virtual int16_t LwGetDefinitionAddress(char* out, const char* definition) = 0;

    // ---- Exchanges ----

    // Sends a command text and receives the reply text: at most capacity - 1 bytes and a
    // terminating zero. A longer reply answers replyTooLong with as much as fits.
    virtual int16_t LwTransactText(LwHandle handle, const char* command, char* reply, int capacity) = 0;
    // Sends counted bytes and receives counted bytes: *replyLength is the reply's length, and
    // at most capacity bytes of it are copied. A longer reply answers replyTooLong.
    virtual int16_t LwTransactBinary(LwHandle handle, const void* data, int length, void* reply, int capacity,
                                     int* replyLength) = 0;
    // The next block of a streamed reply; a nonzero status ends the stream.
    virtual int16_t LwReadMore(LwHandle handle, void* buffer, int capacity, int* length) = 0;
    // Ends the exchange under way (code 3).
    virtual int16_t LwEndExchange(LwHandle handle, int code) = 0;
    // Sets the reply time-out in milliseconds and answers the one it replaces.
    virtual int16_t LwSetReplyTimeout(LwHandle handle, int limit, int* previous) = 0;
    // Sets the connection's exchange setting and answers the one it replaces.
    virtual int16_t LwExchangeSetting(LwHandle handle, int value, int* previous, int kind) = 0;
    // Switches an option of the following sends on (nonzero) or off.
    virtual int16_t LwSetOption(LwHandle handle, int option, int on) = 0;
    // Clears the engine's powerup state.
    virtual int16_t LwPowerupClear(LwHandle handle) = 0;
    // While a handle has a cancel query, every wait for a reply that the thread which set it
    // makes on the handle asks the query about every 100 ms (on that thread); an answer of true
    // ends the wait with the status cancelled, and a reply that comes later is dropped. An empty
    // query removes the calling thread's. Our own operation: the maker's library looked only
    // between blocks.
    virtual void LwSetCancelQuery(LwHandle /*handle*/, std::function<bool()> /*query*/) {}

    // ---- The library's windows ----

    // The debugger passes 0, 1, 0, 0: the inspection window of the connection, shown.
    virtual int16_t LwShowInspectWindow(LwHandle handle, int arg1, int arg2, int arg3, int arg4) = 0;
    virtual int16_t LwShowMessages(LwHandle handle, const char* engineName) = 0;

    // ---- Downloads ----
    // Both send the files in order and report to the receiver with WM_DOWNLOAD_PROGRESS
    // (NxDownloadProgressEvent, message number `message`): bar 1's range, step and steps, the
    // cancel query between blocks (an answer of 99 stops with the status cancelled), and
    // last command 5 argument 1 carrying the status, which they also answer. The prefix, the
    // debugger's 0 and 1 of LwDownloadFiles and the values (one per file) go to the engine
    // with each file; flags bit 2 marks a download to a redundant pair.

    virtual int16_t LwDownloadFiles(LwHandle handle, const char* prefix,
                                    const std::vector<NxLumenString>& fileNames, int arg1, int arg2,
                                    QObject* receiver, int message, const std::vector<uint32_t>& values) = 0;
    virtual int16_t LwDownloadRunFiles(LwHandle handle, const char* prefix,
                                       const std::vector<NxLumenString>& fileNames,
                                       const std::vector<uint32_t>& values, QObject* receiver, int message,
                                       uint32_t flags) = 0;

    // ---- Engines by name ----

    // Fills the redundancy status block (kLwRedundancyStatusSize bytes); nonzero when filled.
    virtual int LwReadRedundancyStatus(const char* engineName, uint8_t* block) = 0;
    // The engine's mode (2 a redundant pair); *mode is left as it is when none is stored.
    virtual int16_t LwGetEngineMode(const char* engineName, int* mode) = 0;
    // Nonzero for an engine of the other kind (shown with another image).
    virtual int LwGetEngineFlag(const char* engineName) = 0;
    // The option word stored for the engine (0 when none).
    virtual int16_t LwGetEngineOption(const char* engineName, uint32_t* word) = 0;
    // Stores the option word; nonzero when accepted.
    virtual int LwSetEngineOption(const char* engineName, uint32_t word) = 0;
    // Sends request 1 to 6 to the engine and answers its status.
    virtual int16_t LwSendEngineRequest(const char* engineName, int request) = 0;
};
