/*
 * Puts a recorder in front of a real TCP link, so a test can drive the debugger over it and then
 * ask what was sent. The two transact calls pass through Record before they are forwarded;
 * LwSetReplyTimeout is forwarded first, because its status decides what is remembered. The
 * remaining overrides only delegate. One mutex guards the records, and it is not held while a call
 * runs in the TCP library, so the records can be read while a command waits for its reply.
 */
#pragma once
// The TCP communication library with a record of what the debugger asked of it: every command
// with its reply capacity, and every reply time-out set. The engine sees the same requests.

#include "debugger/link/LinkwireTcp.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class RecordingLinkwire : public Linkwire {
public:
    // The defaulted comparison lets a test compare a whole list of expected commands at once; a
    // different capacity alone makes two entries unequal.
    struct Sent {
        std::string command;
        int capacity = 0;
        bool operator==(const Sent&) const = default;
    };

    RecordingLinkwire() = default;
    // Calls made directly on this object bypass the recording.
    LinkwireTcp& Tcp() { return m_tcp; }

    // Returns a copy made under the lock, so commands sent later do not change what the caller
    // holds.
    std::vector<Sent> SentCommands() const {
        std::lock_guard lock(m_mutex);
        return m_sent;
    }
    std::vector<int> ReplyTimeouts() const {
        std::lock_guard lock(m_mutex);
        return m_timeouts;
    }
    // The reply time-out set on the connection when the command last went (-1: the command did
    // not go, or no time-out had been set on its connection).
    int ReplyTimeoutWhenSent(const std::string& command) const {
        std::lock_guard lock(m_mutex);
        // Walks backwards so that the latest of several equal commands wins. The index is
        // unsigned, so it is tested before it is decremented: three entries give 2, 1, 0, and an
        // empty list ends the loop at once.
        for (size_t i = m_sent.size(); i-- > 0;)
            if (m_sent[i].command == command)
                return m_limitsWhenSent[i];
        return -1;
    }
    // Forgets the history but keeps m_limits, since clearing the records does not change the
    // connections. With 5000 set on a handle before Clear, the next command on it is still
    // recorded with 5000.
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_sent.clear();
        m_limitsWhenSent.clear();
        m_timeouts.clear();
    }

    int16_t LwTransactText(LwHandle handle, const char* command, char* reply, int capacity) override {
        // Recorded before sending, so a command that fails is listed too. A null command is
        // recorded as empty text but forwarded as null.
        Record(handle, command ? command : "", capacity);
        return m_tcp.LwTransactText(handle, command, reply, capacity);
    }
    int16_t LwTransactBinary(LwHandle handle, const void* data, int length, void* reply, int capacity,
                             int* replyLength) override {
        // The explicit length keeps zero bytes inside the data; a negative length is recorded as
        // no bytes.
        Record(handle, std::string(static_cast<const char*>(data), static_cast<size_t>(std::max(length, 0))),
               capacity);
        return m_tcp.LwTransactBinary(handle, data, length, reply, capacity, replyLength);
    }
    int16_t LwSetReplyTimeout(LwHandle handle, int limit, int* previous) override {
        const int16_t status = m_tcp.LwSetReplyTimeout(handle, limit, previous);
        std::lock_guard lock(m_mutex);
        // Every requested limit is listed, even a refused one, but only status 0 changes the limit
        // noted beside later commands.
        m_timeouts.push_back(limit);
        if (status == 0)
            m_limits[handle] = limit;
        return status;
    }

    // Everything else goes to the TCP library as it is.
    int16_t LwOpen(LwHandle* handle, const char* definition, uint32_t flags) override {
        return m_tcp.LwOpen(handle, definition, flags);
    }
    int16_t LwOpenByName(LwHandle* handle, const char* engineName) override {
        return m_tcp.LwOpenByName(handle, engineName);
    }
    int16_t LwClose(LwHandle* handle) override { return m_tcp.LwClose(handle); }
    int16_t LwMakeDefinition(char* out, const char* address, const char* engineName) override {
        return m_tcp.LwMakeDefinition(out, address, engineName);
    }
    int LwEditEngineDefinition(char* text, int size) override {
        return m_tcp.LwEditEngineDefinition(text, size);
    }
    int16_t LwGetDefinitionName(char* out, const char* definition) override {
        return m_tcp.LwGetDefinitionName(out, definition);
    }
    int16_t LwGetDefinitionAddress(char* out, const char* definition) override {
        return m_tcp.LwGetDefinitionAddress(out, definition);
    }
    int16_t LwReadMore(LwHandle handle, void* buffer, int capacity, int* length) override {
        return m_tcp.LwReadMore(handle, buffer, capacity, length);
    }
    int16_t LwEndExchange(LwHandle handle, int code) override { return m_tcp.LwEndExchange(handle, code); }
    int16_t LwExchangeSetting(LwHandle handle, int value, int* previous, int kind) override {
        return m_tcp.LwExchangeSetting(handle, value, previous, kind);
    }
    int16_t LwSetOption(LwHandle handle, int option, int on) override {
        return m_tcp.LwSetOption(handle, option, on);
    }
    int16_t LwPowerupClear(LwHandle handle) override { return m_tcp.LwPowerupClear(handle); }
    void LwSetCancelQuery(LwHandle handle, std::function<bool()> query) override {
        m_tcp.LwSetCancelQuery(handle, std::move(query));
    }
    int16_t LwShowInspectWindow(LwHandle handle, int arg1, int arg2, int arg3, int arg4) override {
        return m_tcp.LwShowInspectWindow(handle, arg1, arg2, arg3, arg4);
    }
    int16_t LwShowMessages(LwHandle handle, const char* engineName) override {
        return m_tcp.LwShowMessages(handle, engineName);
    }
    int16_t LwDownloadFiles(LwHandle handle, const char* prefix, const std::vector<NxLumenString>& fileNames,
                            int arg1, int arg2, QObject* receiver, int message,
                            const std::vector<uint32_t>& values) override {
        return m_tcp.LwDownloadFiles(handle, prefix, fileNames, arg1, arg2, receiver, message, values);
    }
    int16_t LwDownloadRunFiles(LwHandle handle, const char* prefix,
                               const std::vector<NxLumenString>& fileNames,
                               const std::vector<uint32_t>& values, QObject* receiver, int message,
                               uint32_t flags) override {
        return m_tcp.LwDownloadRunFiles(handle, prefix, fileNames, values, receiver, message, flags);
    }
    int LwReadRedundancyStatus(const char* engineName, uint8_t* block) override {
        return m_tcp.LwReadRedundancyStatus(engineName, block);
    }
    int16_t LwGetEngineMode(const char* engineName, int* mode) override {
        return m_tcp.LwGetEngineMode(engineName, mode);
    }
    int LwGetEngineFlag(const char* engineName) override { return m_tcp.LwGetEngineFlag(engineName); }
    int16_t LwGetEngineOption(const char* engineName, uint32_t* word) override {
        return m_tcp.LwGetEngineOption(engineName, word);
    }
    int LwSetEngineOption(const char* engineName, uint32_t word) override {
        return m_tcp.LwSetEngineOption(engineName, word);
    }
    int16_t LwSendEngineRequest(const char* engineName, int request) override {
        return m_tcp.LwSendEngineRequest(engineName, request);
    }

private:
    // Both lists grow under the same lock, so one index always names a command and its limit.
    void Record(LwHandle handle, std::string command, int capacity) {
        std::lock_guard lock(m_mutex);
        m_sent.push_back({std::move(command), capacity});
        // Uses find because operator[] would insert a limit of 0 for a handle that has none,
        // hiding the -1 case.
        const auto limit = m_limits.find(handle);
        m_limitsWhenSent.push_back(limit == m_limits.end() ? -1 : limit->second);
    }

    LinkwireTcp m_tcp;
    // Mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    std::vector<Sent> m_sent;
    // The limit in force for each sent command, beside m_sent.
    std::vector<int> m_limitsWhenSent;
    std::vector<int> m_timeouts;
    // The last accepted limit for each handle, read by Record.
    std::map<LwHandle, int> m_limits;
};
