#pragma once
// The communication library over TCP with our framing (NxLinkFrame): one socket per handle,
// blocking sends and receives bounded by the handle's reply time-out.
//
// A handle's operations are serialized by a lock of its own, so the user-interface thread, a
// download worker and the engine thread can share one handle; different handles never wait
// for each other. A reply that comes after its request timed out (or its wait was cancelled)
// is dropped when it arrives. A wait for a reply looks at its cancel query (the handle's, set
// by the waiting thread, or a download's own) every kCancelLookMs, so a cancel ends it within
// that time whatever the reply time-out; an exchange asked for by a thread that already waits
// on the handle (from a cancel query that pumps events) is refused with exchangeUnderWay.
// A reply the library cannot read (a frame of an absurd length, a frame cut off by a closed
// connection) closes the socket: the operation answers its status, and the next operation on
// the handle connects again.

#include "core/Linkwire.h"

#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class LinkwireTcp : public Linkwire {
public:
    // The port of an address text without ":port".
    static constexpr int nDefaultPort = 22001;
    // The bytes of a file sent with one request.
    static constexpr int nChunkSize = 4096;
    static constexpr int nDefaultConnectTimeout = 3000;
    static constexpr int nDefaultReplyTimeout = 5000;
    // How often a wait for a reply asks its cancel query.
    static constexpr int kCancelLookMs = 100;

    LinkwireTcp();
    LinkwireTcp(const LinkwireTcp&) = delete;
    LinkwireTcp& operator=(const LinkwireTcp&) = delete;
    ~LinkwireTcp() override;

    // Time limits in milliseconds: of a connect, and the reply time-out new handles start with.
    void SetConnectTimeout(int milliseconds) { m_nConnectTimeout = milliseconds; }
    void SetDefaultReplyTimeout(int milliseconds) { m_nDefaultReplyTimeout = milliseconds; }

    // The folder of "ControllerNames.ini": the one set here, else the application setting
    // "Controller Names Folder" under "Software\Velkor\Zel Control\General", else the user's
    // data folder.
    void SetControllerNamesFolder(const QString& folder);
    QString GetControllerNamesFolder() const;

    int16_t LwOpen(LwHandle* handle, const char* definition, uint32_t flags) override;
    int16_t LwOpenByName(LwHandle* handle, const char* engineName) override;
    int16_t LwClose(LwHandle* handle) override;

    int16_t LwMakeDefinition(char* out, const char* address, const char* engineName) override;
    int LwEditEngineDefinition(char* text, int size) override;
    int16_t LwGetDefinitionName(char* out, const char* definition) override;
    int16_t LwGetDefinitionAddress(char* out, const char* definition) override;

    int16_t LwTransactText(LwHandle handle, const char* command, char* reply, int capacity) override;
    int16_t LwTransactBinary(LwHandle handle, const void* data, int length, void* reply, int capacity,
                             int* replyLength) override;
    int16_t LwReadMore(LwHandle handle, void* buffer, int capacity, int* length) override;
    int16_t LwEndExchange(LwHandle handle, int code) override;
    int16_t LwSetReplyTimeout(LwHandle handle, int limit, int* previous) override;
    int16_t LwExchangeSetting(LwHandle handle, int value, int* previous, int kind) override;
    int16_t LwSetOption(LwHandle handle, int option, int on) override;
    int16_t LwPowerupClear(LwHandle handle) override;
    void LwSetCancelQuery(LwHandle handle, std::function<bool()> query) override;

    int16_t LwShowInspectWindow(LwHandle handle, int arg1, int arg2, int arg3, int arg4) override;
    int16_t LwShowMessages(LwHandle handle, const char* engineName) override;

    int16_t LwDownloadFiles(LwHandle handle, const char* prefix, const std::vector<NxLumenString>& fileNames,
                            int arg1, int arg2, QObject* receiver, int message,
                            const std::vector<uint32_t>& values) override;
    int16_t LwDownloadRunFiles(LwHandle handle, const char* prefix,
                               const std::vector<NxLumenString>& fileNames,
                               const std::vector<uint32_t>& values, QObject* receiver, int message,
                               uint32_t flags) override;

    int LwReadRedundancyStatus(const char* engineName, uint8_t* block) override;
    int16_t LwGetEngineMode(const char* engineName, int* mode) override;
    int LwGetEngineFlag(const char* engineName) override;
    int16_t LwGetEngineOption(const char* engineName, uint32_t* word) override;
    int LwSetEngineOption(const char* engineName, uint32_t word) override;
    int16_t LwSendEngineRequest(const char* engineName, int request) override;

private:
    struct Connection;
    using CancelQuery = std::function<bool()>;

    std::shared_ptr<Connection> Find(LwHandle handle) const;
    int16_t OpenAddress(LwHandle* handle, const std::string& engineName, const std::string& address,
                        uint32_t flags);
    // Sends one request on the connection (connecting first when its socket is closed) and
    // waits for its reply; the reply's payload is copied to *payload. The caller holds the
    // connection's lock.
    int16_t Exchange(Connection& connection, uint8_t kind, std::string_view request,
                     std::vector<uint8_t>* payload, const CancelQuery& cancelled = {});
    int16_t Connect(Connection& connection);
    int16_t Send(Connection& connection, uint8_t kind, uint32_t sequence, std::string_view request);
    // Waits for the reply of the sequence number; a query that answers true ends the wait with
    // the status cancelled.
    int16_t Receive(Connection& connection, uint8_t kind, uint32_t sequence, std::vector<uint8_t>* payload,
                    const CancelQuery& cancelled);
    // Runs one locked exchange on a handle, its wait cancelled by the handle's query when the
    // calling thread set one.
    int16_t HandleExchange(LwHandle handle, uint8_t kind, std::string_view request,
                           std::vector<uint8_t>* payload);
    // Opens a connection by name for one exchange and closes it again.
    int16_t EngineExchange(const char* engineName, uint8_t kind, std::string_view request,
                           std::vector<uint8_t>* payload);
    int16_t Download(LwHandle handle, const char* prefix, const std::vector<NxLumenString>& fileNames,
                     const std::vector<uint32_t>& values, uint32_t flags, QObject* receiver, int message);

    mutable std::mutex m_mutex; // guards the handle table and the folder
    std::map<LwHandle, std::shared_ptr<Connection>> m_connections;
    LwHandle m_hNext = 1;
    QString m_controllerNamesFolder;
    std::atomic<int> m_nConnectTimeout{nDefaultConnectTimeout};
    std::atomic<int> m_nDefaultReplyTimeout{nDefaultReplyTimeout};
};
