// The three command transactions: the one frame through which every exchange with a control
// engine passes (pick the handle, log, send, retry passing failures, recover from a powerup,
// record the status, ask the user about an error).

#include "debugger/engine/NxDebugDude.h"

#include "core/Faultbook.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "database/NxAppDatabase.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxClock.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

constexpr int kReplyBufferSize = 3500;
constexpr int kErrorTextSize = 200;
constexpr int kMaxRetries = 5;
constexpr int kRetryPauseMs = 500;

// The number of the next logged round, shared by every engine and connection.
std::atomic<int32_t> s_nLogLine{0};

bool IsTransient(int16_t status) {
    return status == LwStatus::busy || status == LwStatus::engineBusy || status == LwStatus::engineQueueFull;
}

bool Contains(const NxStatusList* list, int16_t status) {
    return list && std::find(list->begin(), list->end(), status) != list->end();
}

// The reply buffer of a transaction: the calling thread's own, made once and reused by every
// transaction it runs; a transaction inside another on the same thread (the breakpoints a
// powerup recovery sends again) gets one of its own. Only the first byte is cleared: the
// library ends a text reply with a zero and counts a binary one.
class ReplyBuffer {
public:
    static constexpr size_t kSize = kReplyBufferSize + 1;
    ReplyBuffer() {
        if (t_inUse) {
            m_own = std::make_unique<char[]>(kSize);
            m_data = m_own.get();
        } else {
            t_inUse = true;
            m_data = t_buffer;
        }
        m_data[kSize - 1] = '\0';
    }
    ~ReplyBuffer() {
        if (!m_own)
            t_inUse = false;
    }
    ReplyBuffer(const ReplyBuffer&) = delete;
    ReplyBuffer& operator=(const ReplyBuffer&) = delete;
    char* Clear() {
        m_data[0] = '\0';
        return m_data;
    }
    char* data() const { return m_data; }

private:
    static thread_local char t_buffer[kSize];
    static thread_local bool t_inUse;
    std::unique_ptr<char[]> m_own;
    char* m_data = nullptr;
};

thread_local char ReplyBuffer::t_buffer[ReplyBuffer::kSize];
thread_local bool ReplyBuffer::t_inUse = false;

// Per thread: the failures whose box the user answered Ignore (TakeIgnoredFailures).
thread_local int t_nIgnoredFailures = 0;

} // namespace

// One transaction: its form, what it sends and where its reply goes.
struct NxDebugDude::Exchange {
    Form form;
    const char* data; // the command text, or the binary data
    int dataLength;   // its length in bytes
    int capacity;     // the largest reply the caller takes
    int connection;
    const NxStatusList* filter;
    // Results.
    NxLumenString* replyText = nullptr; // text form
    void* destination = nullptr;        // binary forms: capacity bytes
    int* replyLength = nullptr;
};

int32_t NxDebugDude::Transact(const NxLumenString& command, NxLumenString& reply, int capacity,
                              int connection, const NxStatusList* filter) {
    Exchange exchange{Form::text, command.c_str(), static_cast<int>(command.size()),
                      capacity,   connection,      filter};
    exchange.replyText = &reply;
    return RunTransaction(exchange);
}

int32_t NxDebugDude::TransactBinaryReply(const NxLumenString& command, void* destination, int capacity,
                                         int* length, int connection, const NxStatusList* filter) {
    Exchange exchange{Form::binaryReply, command.c_str(), static_cast<int>(command.size()),
                      capacity,          connection,      filter};
    exchange.destination = destination;
    exchange.replyLength = length;
    return RunTransaction(exchange);
}

int32_t NxDebugDude::TransactBinary(const void* data, int dataLength, void* destination, int capacity,
                                    int* length, int connection) {
    Exchange exchange{Form::binary, static_cast<const char*>(data), dataLength, capacity, connection,
                      nullptr};
    exchange.destination = destination;
    exchange.replyLength = length;
    return RunTransaction(exchange);
}

int16_t NxDebugDude::SendOnce(const Exchange& exchange, LwHandle handle, char* reply, int* replyLength) {
    Linkwire& link = NxGetAppCore()->GetLinkwire();
    // The reply buffer holds 3500 bytes whatever the caller asks for.
    const int capacity = std::clamp(exchange.capacity, 0, kReplyBufferSize);
    *replyLength = 0;
    if (exchange.form == Form::text) {
        // The command goes out as text: it ends at its first zero byte.
        const int16_t status = link.LwTransactText(handle, exchange.data, reply, std::max(capacity, 1));
        *replyLength = static_cast<int>(strnlen(reply, kReplyBufferSize));
        return status;
    }
    return link.LwTransactBinary(handle, exchange.data, exchange.dataLength, reply, capacity, replyLength);
}

int32_t NxDebugDude::RunTransaction(const Exchange& exchange) {
    const int connection = exchange.connection;
    const LwHandle handle = m_ConnectionHelper.GetHandle(connection);
    ReplyBuffer reply;
    const int capacity = std::clamp(exchange.capacity, 0, kReplyBufferSize);
    const int32_t pollingBefore = g_bDebuggerPolling;
    const std::string_view sent(exchange.data ? exchange.data : "", exchange.data ? exchange.dataLength : 0);
    // The log's texts, made only when something is logged or reported.
    NxLumenString prefix;
    NxLumenString dataDump;
    const auto makeTexts = [&] {
        if (!prefix.empty())
            return;
        prefix = NxFormat("{Connection %d} ", connection);
        HexDump(sent.data(), dataDump, static_cast<int>(sent.size()));
    };
    int retries = 0;

    for (;;) {
        // Transmission log.
        NxLumenString number;
        const bool logging = IsLogging();
        if (logging) {
            makeTexts();
            number = NxFormat("%d: ", ++s_nLogLine);
            const NxLumenString head = prefix + "Zel Control Tx " + number;
            if (exchange.form == Form::binary) {
                std::string line = head;
                line.append(sent);
                line.push_back('\0');
                m_Tapline.TlWriteBytes(m_hLog, line.data(), static_cast<int>(line.size()));
            } else {
                m_Tapline.TlWriteLine(m_hLog, (head + exchange.data).c_str());
            }
            m_Tapline.TlWriteLine(m_hLog, (head + dataDump).c_str());
        }

        int length = 0;
        int16_t status = SendOnce(exchange, handle, reply.Clear(), &length);
        if (status == LwStatus::powerupClearExpected) {
            NxMessageBox(2643, MB_OK | MB_ICONINFORMATION);
            PowerupClear(connection);
            status = SendOnce(exchange, handle, reply.Clear(), &length);
            if (exchange.form != Form::binary)
                ResendBreakpoints();
        }
        if (IsTransient(status) && retries < kMaxRetries) {
            GetClock().Sleep(kRetryPauseMs);
            ++retries;
            continue;
        }
        (connection == 1 ? m_nLastStatus1 : m_nLastStatus0) = status;
        // What the library put into the buffer: never more than the capacity handed to it.
        const int received = std::clamp(length, 0, capacity);

        // Reception log.
        if (logging && IsLogging()) {
            makeTexts();
            const NxLumenString head = prefix + "Zel Control Rx " + number;
            NxLumenString replyDump;
            if (exchange.form == Form::text) {
                HexDump(reply.data(), replyDump, received);
                m_Tapline.TlWriteLine(m_hLog, (head + reply.data()).c_str());
            } else {
                HexDump(reply.data(), replyDump, received);
                std::string line = head;
                line.append(reply.data(), static_cast<size_t>(received));
                line.push_back('\0');
                m_Tapline.TlWriteBytes(m_hLog, line.data(), static_cast<int>(line.size()));
            }
            m_Tapline.TlWriteLine(m_hLog, (head + replyDump).c_str());
        }

        if (status == LwStatus::ok) {
            if (exchange.form == Form::text) {
                exchange.replyText->assign(reply.data());
            } else {
                if (exchange.destination && received > 0)
                    std::memcpy(exchange.destination, reply.data(), static_cast<size_t>(received));
                if (exchange.replyLength)
                    *exchange.replyLength = received;
            }
            return status;
        }

        // Failure: the caller gets nothing of the reply.
        if (exchange.form == Form::text) {
            exchange.replyText->clear();
        } else {
            if (exchange.destination && exchange.capacity > 0)
                std::memset(exchange.destination, 0, static_cast<size_t>(exchange.capacity));
            if (exchange.replyLength)
                *exchange.replyLength = length;
        }
        char errorText[kErrorTextSize];
        FbErrorText(static_cast<uint16_t>(status), errorText, kErrorTextSize, 0);
        makeTexts();
        if (logging && IsLogging())
            m_Tapline.TlWriteLine(m_hLog, (prefix + "Zel Control Error " + number + errorText).c_str());

        const bool accepted = Contains(exchange.filter, status);
        if (m_bQuietProbe && status == LwStatus::unknownWord)
            return status;
        // A wait the user's Cancel ended needs no box.
        if (status == LwStatus::cancelled)
            return status;
        if (m_bAborted || accepted)
            return status;
        int32_t noBox = 0;
        if (!m_bErrorBoxShown.compare_exchange_strong(noBox, 1))
            return status; // another thread's box is on screen

        g_bDebuggerPolling = 0;
        NxLumenString text;
        const NxLumenString replyText(reply.data(), strnlen(reply.data(), static_cast<size_t>(received)));
        if (exchange.form == Form::binary) {
            if (status == LwStatus::unknownWord) {
                text = NxFormat(NxStrings::Get(3131).c_str(), errorText,
                                NxFormat("[Binary data]: %s", dataDump.c_str()).c_str(), replyText.c_str());
            } else {
                NxLumenString printable;
                PrintableCopy(sent.data(), printable, static_cast<int>(sent.size()));
                text = NxFormat(
                    NxStrings::Get(3132).c_str(), errorText,
                    NxFormat("[Data]: %s\n\n\n   [Binary Data]: %s", printable.c_str(), dataDump.c_str())
                        .c_str());
            }
        } else if (status == LwStatus::unknownWord) {
            text = NxFormat(NxStrings::Get(3131).c_str(), errorText, exchange.data, replyText.c_str());
        } else {
            text = NxFormat(NxStrings::Get(3132).c_str(), errorText, exchange.data);
        }
        const int answer = NxMessageBox(text, MB_ABORTRETRYIGNORE | MB_ICONWARNING);
        m_bErrorBoxShown = 0;
        g_bDebuggerPolling = pollingBefore;

        if (answer == IDRETRY && !exchange.filter)
            continue;
        if (answer == IDIGNORE)
            ++t_nIgnoredFailures;
        if (answer == IDABORT) {
            g_bDebuggerPolling = 0;
            m_bAborted = 1;
            NotifyAbort();
        }
        return status;
    }
}

int NxDebugDude::TakeIgnoredFailures() {
    return std::exchange(t_nIgnoredFailures, 0);
}

bool NxDebugDude::PowerupClear(int connection) {
    const int16_t status =
        NxGetAppCore()->GetLinkwire().LwPowerupClear(m_ConnectionHelper.GetHandle(connection));
    if (status == LwStatus::ok)
        return true;
    FbShowErrorBox(static_cast<uint16_t>(status), 0, nullptr);
    return false;
}

int16_t NxDebugDude::GetLastStatus(int connection) const {
    if (connection == 0)
        return m_nLastStatus0;
    if (connection == 1)
        return m_nLastStatus1;
    return 0;
}

void NxDebugDude::HexDump(const void* bytes, NxLumenString& text, int length) {
    static const char kDigits[] = "0123456789abcdef";
    text.clear();
    if (!bytes || length <= 0)
        return;
    text.reserve(static_cast<size_t>(length) * 3);
    const auto* data = static_cast<const uint8_t*>(bytes);
    for (int index = 0; index < length; ++index) {
        text.push_back(kDigits[data[index] >> 4]);
        text.push_back(kDigits[data[index] & 0xF]);
        text.push_back(' ');
    }
}

void NxDebugDude::PrintableCopy(const void* bytes, NxLumenString& text, int length) {
    text.clear();
    if (!bytes || length <= 0)
        return;
    const auto* data = static_cast<const uint8_t*>(bytes);
    for (int index = 0; index < length; ++index)
        text.push_back(data[index] >= 0x20 && data[index] <= 0x7E ? static_cast<char>(data[index]) : '.');
}

void NxDebugDude::ResendBreakpoints() {
    NxAppDatabase* app = NxGetAppDatabase();
    if (auto* document = app ? dynamic_cast<CStrategyDoc*>(app->GetStrategyDoc()) : nullptr)
        document->ResendChartBreakpoints();
}
