/*
 * Carries text, binary, setting and file requests to engines over TCP, one framed request and its
 * reply at a time per connection. A handle leads through the table, under the table lock, to a
 * shared connection whose own lock is held for the whole exchange: Send writes the frame, and
 * Receive reads until the reply with the request's sequence number arrives. An error that spoils
 * the byte stream closes the socket but keeps the handle, and the next exchange connects again.
 * Definition texts and the controller names folder supply the address of an engine known by name.
 */
#include "debugger/link/LinkwireTcp.h"

#include "core/NxAppCore.h"
#include "debugger/link/NxDownloadProgressEvent.h"
#include "debugger/link/NxLinkFrame.h"
#include "platform/settings/NxControllerNames.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxProgramFolders.h"
#include "platform/system/NxVersionText.h"
#include "platform/text/NxNativePath.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* kSettingsKey = "Software\\Velkor\\Zel Control\\General";
constexpr const char* kFolderValue = "Controller Names Folder";

using Clock = std::chrono::steady_clock;

// A definition text: the engine name, a tab, the address text.
bool SplitDefinition(const char* definition, std::string* name, std::string* address) {
    if (!definition)
        return false;
    // The scan stops at kLwDefinitionSize characters, so a text without a terminating zero is not
    // read beyond the size a definition buffer has.
    const std::string_view text(definition, strnlen(definition, kLwDefinitionSize));
    const size_t tab = text.find('\t');
    if (tab == std::string_view::npos)
        return false;
    *name = std::string(text.substr(0, tab));
    *address = std::string(text.substr(tab + 1));
    // An empty address is accepted, since LwOpen then looks it up by name. Both outputs are filled
    // before this check, so a caller that ignores the result still gets the two parts of an
    // invalid definition.
    return NxControllerNames::IsValidName(*name) &&
           (address->empty() || NxControllerNames::IsValidAddress(*address));
}

// "host" or "host:port".
bool SplitAddress(const std::string& address, std::string* host, std::string* port) {
    // The last colon separates the port: "plc:2001" gives the host "plc" and the port "2001",
    // while "plc" alone takes the default port.
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos) {
        *host = address;
        *port = std::to_string(LinkwireTcp::nDefaultPort);
        return !host->empty();
    }
    *host = address.substr(0, colon);
    *port = address.substr(colon + 1);
    // This check must come before std::stoi, which throws on a text without digits or a number too
    // large for int. Five digits give at most 99999, which fits.
    if (host->empty() || port->empty() || port->size() > 5 ||
        !std::all_of(port->begin(), port->end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return false;
    const int number = std::stoi(*port);
    // Five digits still admit 0 and 65536 to 99999, which are no usable TCP ports.
    return number > 0 && number < 65536;
}

// Cuts the text to size - 1 characters and terminates it: "abcdef" into 4 bytes becomes "abc". The
// size must be at least 1, because size - 1 would wrap around for 0.
void CopyText(const std::string& text, char* out, size_t size) {
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

// Buffers kept between exchanges give their storage back past this size.
constexpr size_t kKeptBufferSize = 64 * 1024;

// The calling thread's buffer for the payload of a text or binary reply, kept between
// exchanges so that a poll does not allocate one per reply (a large reply's storage is given
// back on the next use).
std::vector<uint8_t>& ReplyBuffer() {
    // One buffer per thread, so callers on different threads need no lock. The reference stays
    // usable until the same thread asks again, which empties the buffer.
    thread_local std::vector<uint8_t> payload;
    // Swapping with an empty vector frees the storage; clear alone would keep the capacity of the
    // largest reply so far.
    if (payload.capacity() > kKeptBufferSize)
        std::vector<uint8_t>().swap(payload);
    payload.clear();
    return payload;
}

// Splits the limit into seconds and microseconds: 2500 ms becomes 2 s and 500000 us. A limit of 0
// would mean waiting without end, as the socket options define it.
void SetSocketTimeouts(int fd, int milliseconds) {
    timeval limit{};
    limit.tv_sec = milliseconds / 1000;
    limit.tv_usec = (milliseconds % 1000) * 1000;
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// Connects a blocking socket to the first address that answers within the limit; -1 when
// none does (*status says why).
int ConnectSocket(const std::string& host, const std::string& port, int timeout, int16_t* status) {
    addrinfo hints{};
    // Both IPv4 and IPv6 addresses are wanted; the loop below tries them in the order the resolver
    // returns them.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
        *status = LwStatus::addressNotFound;
        return -1;
    }
    *status = LwStatus::connectFailed;
    // *status already says connectFailed here and keeps that value even when a candidate connects,
    // so the caller must judge success by the descriptor.
    int fd = -1;
    // The limit applies to each address separately: a host with two addresses that do not answer
    // takes up to twice the limit.
    for (addrinfo* candidate = found; candidate && fd < 0; candidate = candidate->ai_next) {
        fd = socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, candidate->ai_protocol);
        if (fd < 0)
            continue;
        // Connect without blocking, so that the limit holds, then go back to blocking.
        const int fileFlags = fcntl(fd, F_GETFL, 0);
        fcntl(fd, F_SETFL, fileFlags | O_NONBLOCK);
        bool connected = connect(fd, candidate->ai_addr, candidate->ai_addrlen) == 0;
        if (!connected && errno == EINPROGRESS) {
            pollfd wait{fd, POLLOUT, 0};
            int ready;
            do
                ready = poll(&wait, 1, timeout);
            while (ready < 0 && errno == EINTR);
            // Becoming writable only says that the attempt has ended. SO_ERROR tells whether it
            // succeeded, so a refused connection is recognized here and not at the first send.
            int error = 0;
            socklen_t size = sizeof error;
            connected = ready == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        if (!connected) {
            close(fd);
            // The descriptor must go back to -1, because the loop condition would otherwise take
            // the closed number for a connection.
            fd = -1;
            continue;
        }
        // Receive may wait in recv itself, which needs a blocking socket for the receive limit to
        // take effect.
        fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK);
        const int on = 1;
        // Sends small frames at once; with Nagle's algorithm on, a short request could wait for
        // the acknowledgement of earlier data.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    freeaddrinfo(found);
    return fd;
}

} // namespace

// The state behind one handle. Shared pointers own it, so it outlives its removal from the table
// while an exchange still uses it. The mutex guards the fields down to tail; the owner is atomic,
// and the cancel query has a lock of its own.
struct LinkwireTcp::Connection {
    std::mutex mutex;
    std::string engineName;
    std::string host;
    std::string port;
    // Kept because the hello of every new connection, later reconnects included, sends them again.
    uint32_t flags = 0;
    // -1 means closed; Exchange then connects before it sends.
    int fd = -1;
    // Runs on across reconnects and is shared by hellos and requests, so that a reply can be
    // matched to the request that caused it.
    uint32_t nextSequence = 1;
    int replyTimeout = nDefaultReplyTimeout;
    // The last value the engine accepted through LwExchangeSetting, which hands it out as the
    // previous one.
    int exchangeSetting = 0;
    // The request being sent (see Send).
    std::string frame;
    // Bytes received and not yet read: [head, tail) of buffer.
    std::vector<uint8_t> buffer;
    // buffer.size() is the room available, not the amount received; only tail says where the
    // received bytes end.
    size_t head = 0;
    size_t tail = 0;
    // The thread that holds the lock for an exchange.
    std::atomic<std::thread::id> owner{};
    // The handle's cancel query and the thread whose waits ask it (guarded by queryMutex).
    std::mutex queryMutex;
    CancelQuery cancelQuery;
    std::thread::id queryThread;

    // Also drops the unread bytes: the beginning of a reply from the old connection would
    // otherwise be parsed as the beginning of the first reply on the new one.
    void CloseSocket() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        head = tail = 0;
    }
};

namespace {

// A connection's lock taken for an exchange: the thread that holds it is known, so that the
// same thread asking again (from a cancel query that pumps events) is refused, not locked out.
template <class Connection> class ExchangeLock {
public:
    // The owner can be compared before the lock is taken, because only the calling thread ever
    // stores its own id: a match means that this thread already holds the lock, and locking a
    // std::mutex twice would be undefined.
    explicit ExchangeLock(Connection& connection) : m_connection(connection) {
        if (m_connection.owner.load() == std::this_thread::get_id())
            return;
        m_lock = std::unique_lock(m_connection.mutex);
        m_connection.owner = std::this_thread::get_id();
    }
    // The body runs before m_lock is destroyed, so the owner is cleared while the mutex is still
    // held. Cleared later, it could wipe out the id of the next holder. A refused lock leaves the
    // owner alone.
    ~ExchangeLock() {
        if (m_lock)
            m_connection.owner = std::thread::id();
    }
    // False when the constructor refused; a caller must test it before it touches the connection.
    explicit operator bool() const { return m_lock.owns_lock(); }

private:
    Connection& m_connection;
    std::unique_lock<std::mutex> m_lock;
};

} // namespace

LinkwireTcp::LinkwireTcp() = default;

LinkwireTcp::~LinkwireTcp() {
    // As in LwClose: the table lock is never held while a connection's lock is taken, since an
    // exchange holds its connection's lock while its cancel query may look a handle up.
    decltype(m_connections) connections;
    {
        std::lock_guard lock(m_mutex);
        // Swapping empties the table in one step, so the table lock is free again before the first
        // connection is closed.
        connections.swap(m_connections);
    }
    for (auto& [handle, connection] : connections) {
        // Waits for an exchange in progress on this connection to finish before its socket is
        // closed.
        std::lock_guard connectionLock(connection->mutex);
        connection->CloseSocket();
    }
}

// An empty folder removes the override, and GetControllerNamesFolder falls back to the setting.
void LinkwireTcp::SetControllerNamesFolder(const QString& folder) {
    std::lock_guard lock(m_mutex);
    m_controllerNamesFolder = folder;
}

// Takes the first that is not empty: the folder set here, the stored setting, then the user data
// folder. The table lock is released before the settings are read, so it covers nothing but the
// member.
QString LinkwireTcp::GetControllerNamesFolder() const {
    {
        std::lock_guard lock(m_mutex);
        if (!m_controllerNamesFolder.isEmpty())
            return m_controllerNamesFolder;
    }
    if (NxAppCore* app = NxGetAppCore()) {
        const std::string folder = app->GetSettings().GetString(kSettingsKey, kFolderValue, "");
        if (!folder.empty())
            return NxNativePath::FromModelPath(folder);
    }
    return GetUserDataFolderPath();
}

// Returns a shared pointer, so the connection stays alive for the caller even if LwClose erases
// the entry meanwhile. Null means an unknown or closed handle.
std::shared_ptr<LinkwireTcp::Connection> LinkwireTcp::Find(LwHandle handle) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_connections.find(handle);
    return found == m_connections.end() ? nullptr : found->second;
}

// ---- Connections ----

int16_t LinkwireTcp::LwOpen(LwHandle* handle, const char* definition, uint32_t flags) {
    if (!handle)
        return LwStatus::badArgument;
    *handle = 0;
    std::string name, address;
    if (!SplitDefinition(definition, &name, &address))
        return LwStatus::badDefinition;
    // A definition may leave its address empty; the names folder then supplies the one stored for
    // the engine.
    if (address.empty() && !NxControllerNames(GetControllerNamesFolder()).ReadAddress(name, &address))
        return LwStatus::unknownEngine;
    return OpenAddress(handle, name, address, flags);
}

// Opens with flags 0 and takes the address from the names folder alone. The handle is set to 0
// first, so it reads 0 after any failed open.
int16_t LinkwireTcp::LwOpenByName(LwHandle* handle, const char* engineName) {
    if (!handle)
        return LwStatus::badArgument;
    *handle = 0;
    std::string address;
    if (!engineName || !NxControllerNames(GetControllerNamesFolder()).ReadAddress(engineName, &address))
        return LwStatus::unknownEngine;
    return OpenAddress(handle, engineName, address, 0);
}

// Connects before the connection enters the table, so a failed open never yields a handle. The
// table lock is not held during the connect, and a slow engine therefore does not hold up calls on
// other handles.
int16_t LinkwireTcp::OpenAddress(LwHandle* handle, const std::string& engineName, const std::string& address,
                                 uint32_t flags) {
    auto connection = std::make_shared<Connection>();
    connection->engineName = engineName;
    connection->flags = flags;
    connection->replyTimeout = m_nDefaultReplyTimeout;
    if (!SplitAddress(address, &connection->host, &connection->port))
        return LwStatus::addressNotFound;
    {
        std::lock_guard connectionLock(connection->mutex);
        const int16_t status = Connect(*connection);
        if (status != LwStatus::ok)
            return status;
    }
    // Taking the number and adding the entry under one lock gives simultaneous opens different
    // handles.
    std::lock_guard lock(m_mutex);
    *handle = m_hNext++;
    m_connections.emplace(*handle, std::move(connection));
    return LwStatus::ok;
}

// Opens the socket and greets the engine. The caller holds the connection's lock; both a first
// open and a reconnect from Exchange come through here.
int16_t LinkwireTcp::Connect(Connection& connection) {
    connection.CloseSocket();
    int16_t status = LwStatus::ok;
    connection.fd = ConnectSocket(connection.host, connection.port, m_nConnectTimeout, &status);
    if (connection.fd < 0)
        return status;
    SetSocketTimeouts(connection.fd, connection.replyTimeout);
    // The engine learns which link this is and may refuse it (a background link it does not
    // allow, for one).
    std::string hello;
    // The hello is the flags as a 32-bit number followed by the engine name, which runs to the end
    // of the request.
    NxLinkFrame::AppendUInt32(hello, connection.flags);
    hello += connection.engineName;
    const uint32_t sequence = connection.nextSequence++;
    // The hello goes out through Send and Receive directly, because Exchange would call Connect
    // again. Its empty cancel query means that the wait for the answer ends only with a reply, an
    // error or the reply limit.
    status = Send(connection, NxLinkFrame::kOpen, sequence, hello);
    if (status == LwStatus::ok)
        status = Receive(connection, NxLinkFrame::kOpen, sequence, nullptr, {});
    // A refused link must not stay open: Exchange takes any open descriptor for a connection that
    // has been greeted and would send requests on it.
    if (status != LwStatus::ok)
        connection.CloseSocket();
    return status;
}

// Removes the entry first, so new calls no longer find the handle, then waits for a running
// exchange before it closes the socket. The caller's handle becomes 0 even when it was unknown.
int16_t LinkwireTcp::LwClose(LwHandle* handle) {
    if (!handle)
        return LwStatus::badArgument;
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_connections.find(*handle);
        if (found != m_connections.end()) {
            connection = found->second;
            m_connections.erase(found);
        }
    }
    *handle = 0;
    if (!connection)
        return LwStatus::invalidHandle;
    std::lock_guard connectionLock(connection->mutex);
    connection->CloseSocket();
    return LwStatus::ok;
}

// ---- Definition texts ----

int16_t LinkwireTcp::LwMakeDefinition(char* out, const char* address, const char* engineName) {
    if (!out)
        return LwStatus::badArgument;
    // The caller's buffer must hold kLwDefinitionSize characters; it stays an empty string when
    // the parts are invalid.
    out[0] = '\0';
    const std::string name = engineName ? engineName : "";
    const std::string where = address ? address : "";
    if (!NxControllerNames::IsValidName(name) ||
        (!where.empty() && !NxControllerNames::IsValidAddress(where)))
        return LwStatus::badDefinition;
    // The name "pump" and the address "plc:2001" give "pump", a tab and "plc:2001", the form
    // SplitDefinition takes apart. A longer text is cut without an error.
    CopyText(name + '\t' + where, out, kLwDefinitionSize);
    return LwStatus::ok;
}

// Returns 1 only when the user's edit was accepted and is valid; in the other cases the text keeps
// its old content.
int LinkwireTcp::LwEditEngineDefinition(char* text, int size) {
    if (!text || size < kLwDefinitionSize)
        return 0;
    std::string name, address;
    // The result is ignored on purpose of the edit: an invalid definition still opens with the
    // parts that could be split off, and one without a tab opens with empty fields.
    SplitDefinition(text, &name, &address);
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return 0;
    NxLumenString editedName = name, editedAddress = address;
    if (!app->GetUiHooks().Debug().EditEngineDefinition(editedName, editedAddress))
        return 0;
    // The new definition is built in a local buffer, because LwMakeDefinition empties its output
    // first and an invalid edit would otherwise erase the caller's text.
    char definition[kLwDefinitionSize];
    if (LwMakeDefinition(definition, editedAddress.c_str(), editedName.c_str()) != LwStatus::ok)
        return 0;
    // The library knows the engine by this name from now on.
    if (!editedAddress.empty())
        NxControllerNames(GetControllerNamesFolder()).WriteAddress(editedName, editedAddress);
    CopyText(definition, text, static_cast<size_t>(size));
    return 1;
}

// The output buffer must hold kLwNameSize characters; it is an empty string after a bad
// definition.
int16_t LinkwireTcp::LwGetDefinitionName(char* out, const char* definition) {
    if (!out)
        return LwStatus::badArgument;
    out[0] = '\0';
    std::string name, address;
    if (!SplitDefinition(definition, &name, &address))
        return LwStatus::badDefinition;
    CopyText(name, out, kLwNameSize);
    return LwStatus::ok;
}

// A definition without an address gives ok and an empty string; the names folder is not consulted
// here. The output buffer must hold kLwAddressSize characters.
int16_t LinkwireTcp::LwGetDefinitionAddress(char* out, const char* definition) {
    if (!out)
        return LwStatus::badArgument;
    out[0] = '\0';
    std::string name, address;
    if (!SplitDefinition(definition, &name, &address))
        return LwStatus::badDefinition;
    CopyText(address, out, kLwAddressSize);
    return LwStatus::ok;
}

// ---- Exchanges ----

int16_t LinkwireTcp::Send(Connection& connection, uint8_t kind, uint32_t sequence, std::string_view request) {
    // Laid out in the connection's own frame buffer (the exchange lock is held), which keeps its
    // storage from one request to the next unless a large request grew it.
    std::string& frame = connection.frame;
    frame.clear();
    frame.reserve(NxLinkFrame::kLengthSize + NxLinkFrame::kRequestHeadSize + request.size());
    NxLinkFrame::AppendRequest(frame, kind, sequence, request);
    // A destructor does the trimming, so it happens on the error return as well as on success.
    struct Trim {
        std::string& frame;
        ~Trim() {
            if (frame.capacity() > kKeptBufferSize)
                std::string().swap(frame);
        }
    } trim{frame};
    size_t sent = 0;
    while (sent < frame.size()) {
        // send may take only part of the frame, so the loop goes on from what was accepted.
        // MSG_NOSIGNAL turns a connection closed by the peer into an error; without it SIGPIPE
        // would end the process by default.
        const ssize_t count = ::send(connection.fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        // An expired send limit ends here too. The socket is closed because part of the frame may
        // be out, and the engine would read the next request as its remainder.
        if (count <= 0) {
            connection.CloseSocket();
            return LwStatus::sendFailed;
        }
        sent += static_cast<size_t>(count);
    }
    return LwStatus::ok;
}

int16_t LinkwireTcp::Receive(Connection& connection, uint8_t kind, uint32_t sequence,
                             std::vector<uint8_t>* payload, const CancelQuery& cancelled) {
    // One deadline covers the whole reply, so one that arrives in many small pieces does not start
    // the limit anew with each piece.
    const auto deadline = Clock::now() + std::chrono::milliseconds(connection.replyTimeout);
    // Without a cancel query the first wait is the receive itself, bounded by the socket's
    // receive limit, which is the reply limit: one system call per reply instead of a poll and
    // a receive. Later waits (the rest of a split reply) poll for what is left of the limit.
    bool receiveWaits = !cancelled && connection.replyTimeout > 0;
    for (;;) {
        NxLinkFrame::Reply reply;
        size_t consumed = 0;
        const std::span<const uint8_t> pending(connection.buffer.data() + connection.head,
                                               connection.tail - connection.head);
        // Parsing comes before waiting, because an earlier receive may already have brought this
        // reply along with another one. An incomplete frame falls through to the waiting below.
        const NxLinkFrame::Parse parse = NxLinkFrame::ParseReply(pending, &reply, &consumed);
        if (parse == NxLinkFrame::Parse::broken) {
            // After a broken frame it is unknown where the next one starts, so the stream cannot
            // be used further.
            connection.CloseSocket();
            return LwStatus::badReply;
        }
        if (parse == NxLinkFrame::Parse::complete) {
            // Only the indexes move here. Setting both to 0 when everything is read spares the
            // next receive from moving bytes.
            connection.head += consumed;
            if (connection.head == connection.tail)
                connection.head = connection.tail = 0;
            // If request 7 timed out and its reply arrives during the wait for reply 8, it is
            // skipped here. This is why a timeout or a cancel can leave the socket open.
            if (reply.sequence != sequence)
                continue; // the late reply of a request that timed out
            if (reply.kind != (kind | NxLinkFrame::kReplyBit)) {
                connection.CloseSocket();
                return LwStatus::badReply;
            }
            if (payload)
                payload->assign(reply.payload.begin(), reply.payload.end());
            // The engine's own status becomes the result. The payload has been handed over by
            // then, even when that status reports a failure.
            return reply.status;
        }
        if (!receiveWaits) {
            const auto now = Clock::now();
            if (now >= deadline)
                return LwStatus::replyTimeout;
            // Wait for bytes in looks of kCancelLookMs when the wait can be cancelled.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
            // With a cancel query the wait is cut into short looks; without one it lasts for all
            // the time left. Rounding up and the minimum of 1 ms keep poll from returning at once,
            // over and over, during the last fraction of a millisecond.
            const int look = static_cast<int>(cancelled ? std::min<int64_t>(left, kCancelLookMs) : left);
            pollfd readable{connection.fd, POLLIN, 0};
            const int ready = poll(&readable, 1, std::max(look, 1));
            if (ready < 0 && errno == EINTR)
                continue;
            // The query is asked only after a look in which no bytes came. If it does not cancel,
            // the loop checks the deadline again.
            if (ready == 0) {
                if (cancelled && cancelled())
                    return LwStatus::cancelled;
                continue;
            }
        }
        // From here on poll does the waiting: a second receive would start the socket's full limit
        // again and could overrun the deadline.
        receiveWaits = false;
        // Make room at the tail: move what is pending to the front, grow when that is not enough.
        if (connection.head > 0) {
            // With head 100 and tail 130, the 30 pending bytes move to the front and the free room
            // grows by 100. The ranges may overlap, hence memmove.
            std::memmove(connection.buffer.data(), connection.buffer.data() + connection.head,
                         connection.tail - connection.head);
            connection.tail -= connection.head;
            connection.head = 0;
        }
        // The first use makes 16384 bytes. Later, with 16384 bytes and tail at 13000, only 3384
        // are free, so the buffer doubles to 32768.
        if (connection.buffer.size() - connection.tail < 4096)
            connection.buffer.resize(std::max<size_t>(connection.buffer.size() * 2, 16384));
        const ssize_t count = ::recv(connection.fd, connection.buffer.data() + connection.tail,
                                     connection.buffer.size() - connection.tail, 0);
        if (count < 0 && errno == EINTR)
            continue;
        // The socket's own receive limit ran out. The connection stays open, and the late reply is
        // skipped by its sequence number.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return LwStatus::replyTimeout;
        // 0 means that the engine closed the connection; a negative count is an error that waiting
        // would not cure.
        if (count <= 0) {
            connection.CloseSocket();
            return LwStatus::connectionClosed;
        }
        connection.tail += static_cast<size_t>(count);
    }
}

// The caller holds the connection's lock. A closed socket is reopened first, but a request that
// fails later is not repeated: its status goes to the caller, since the engine may already have
// acted on it.
int16_t LinkwireTcp::Exchange(Connection& connection, uint8_t kind, std::string_view request,
                              std::vector<uint8_t>* payload, const CancelQuery& cancelled) {
    if (connection.fd < 0) {
        const int16_t status = Connect(connection);
        if (status != LwStatus::ok)
            return status;
    }
    // The subtraction leaves room for the request head, so the whole frame stays within the length
    // limit.
    if (request.size() > NxLinkFrame::kMaxFrameLength - NxLinkFrame::kRequestHeadSize)
        return LwStatus::badArgument;
    const uint32_t sequence = connection.nextSequence++;
    const int16_t status = Send(connection, kind, sequence, request);
    if (status != LwStatus::ok)
        return status;
    return Receive(connection, kind, sequence, payload, cancelled);
}

int16_t LinkwireTcp::HandleExchange(LwHandle handle, uint8_t kind, std::string_view request,
                                    std::vector<uint8_t>* payload) {
    const std::shared_ptr<Connection> connection = Find(handle);
    if (!connection)
        return LwStatus::invalidHandle;
    CancelQuery cancelled;
    {
        // The query is copied, so no query lock is held while it runs and it may itself call
        // LwSetCancelQuery. Only the thread that set the query uses it; waits of other threads on
        // the same handle are not cancellable.
        std::lock_guard queryLock(connection->queryMutex);
        if (connection->queryThread == std::this_thread::get_id())
            cancelled = connection->cancelQuery;
    }
    const ExchangeLock lock(*connection);
    // Reached when the cancel query of a running exchange calls back into the same handle on the
    // same thread.
    if (!lock)
        return LwStatus::exchangeUnderWay;
    return Exchange(*connection, kind, request, payload, cancelled);
}

// Ties the query to the calling thread. Setting one replaces a query that another thread had set
// for this handle.
void LinkwireTcp::LwSetCancelQuery(LwHandle handle, std::function<bool()> query) {
    const std::shared_ptr<Connection> connection = Find(handle);
    if (!connection)
        return;
    std::lock_guard queryLock(connection->queryMutex);
    // An empty query removes only the calling thread's own.
    if (!query && connection->queryThread != std::this_thread::get_id())
        return;
    // The query must be tested before the next line moves it away, since a moved-from
    // std::function has no specified content.
    connection->queryThread = query ? std::this_thread::get_id() : std::thread::id();
    connection->cancelQuery = std::move(query);
}

int16_t LinkwireTcp::LwTransactText(LwHandle handle, const char* command, char* reply, int capacity) {
    if (!command || !reply || capacity <= 0)
        return LwStatus::badArgument;
    // The reply is an empty string from here on, also when no exchange takes place.
    reply[0] = '\0';
    std::vector<uint8_t>& payload = ReplyBuffer();
    int16_t status = HandleExchange(handle, NxLinkFrame::kText, command, &payload);
    // The text ends at its first zero byte, if it has one.
    const size_t length = std::find(payload.begin(), payload.end(), uint8_t(0)) - payload.begin();
    // One byte is kept for the terminating zero: a 10-character text with a capacity of 8 gives 7
    // characters, the zero and replyTooLong.
    const size_t copied = std::min(length, static_cast<size_t>(capacity - 1));
    if (copied)
        std::memcpy(reply, payload.data(), copied);
    reply[copied] = '\0';
    // A failure reported by the exchange takes precedence; replyTooLong only replaces ok.
    if (copied < length && status == LwStatus::ok)
        status = LwStatus::replyTooLong;
    return status;
}

int16_t LinkwireTcp::LwTransactBinary(LwHandle handle, const void* data, int length, void* reply,
                                      int capacity, int* replyLength) {
    if (replyLength)
        *replyLength = 0;
    // A null pointer is allowed when its size is 0, so a caller can send nothing or ignore the
    // reply's content.
    if ((!data && length > 0) || length < 0 || (!reply && capacity > 0) || capacity < 0)
        return LwStatus::badArgument;
    std::vector<uint8_t>& payload = ReplyBuffer();
    int16_t status = HandleExchange(
        handle, NxLinkFrame::kBinary,
        std::string_view(static_cast<const char*>(data), static_cast<size_t>(length)), &payload);
    const size_t copied = std::min(payload.size(), static_cast<size_t>(capacity));
    if (copied)
        std::memcpy(reply, payload.data(), copied);
    // Reports the full size of the reply, not what was copied: 250 bytes into a capacity of 100
    // give 100 bytes, a length of 250 and replyTooLong.
    if (replyLength)
        *replyLength = static_cast<int>(payload.size());
    if (copied < payload.size() && status == LwStatus::ok)
        status = LwStatus::replyTooLong;
    return status;
}

int16_t LinkwireTcp::LwReadMore(LwHandle handle, void* buffer, int capacity, int* length) {
    if (length)
        *length = 0;
    if (!buffer || capacity <= 0)
        return LwStatus::badArgument;
    std::string request;
    // Tells the engine how much room the caller has.
    NxLinkFrame::AppendUInt32(request, static_cast<uint32_t>(capacity));
    std::vector<uint8_t> payload;
    int16_t status = HandleExchange(handle, NxLinkFrame::kReadMore, request, &payload);
    const size_t copied = std::min(payload.size(), static_cast<size_t>(capacity));
    if (copied)
        std::memcpy(buffer, payload.data(), copied);
    // Unlike in LwTransactBinary, this is the number of bytes copied and never exceeds the
    // capacity.
    if (length)
        *length = static_cast<int>(copied);
    if (copied < payload.size() && status == LwStatus::ok)
        status = LwStatus::replyTooLong;
    return status;
}

// Sends the code as a 32-bit number; a negative code travels as its two's complement pattern.
int16_t LinkwireTcp::LwEndExchange(LwHandle handle, int code) {
    std::string request;
    NxLinkFrame::AppendUInt32(request, static_cast<uint32_t>(code));
    return HandleExchange(handle, NxLinkFrame::kEndExchange, request, nullptr);
}

int16_t LinkwireTcp::LwSetReplyTimeout(LwHandle handle, int limit, int* previous) {
    const std::shared_ptr<Connection> connection = Find(handle);
    if (!connection)
        return LwStatus::invalidHandle;
    if (limit <= 0)
        return LwStatus::badArgument;
    // Taking the exchange lock keeps the limit from changing in the middle of a wait on another
    // thread.
    const ExchangeLock lock(*connection);
    if (!lock)
        return LwStatus::exchangeUnderWay;
    if (previous)
        *previous = connection->replyTimeout;
    // Stored as well as applied: Connect gives the stored limit to each new socket, so it survives
    // a reconnect.
    connection->replyTimeout = limit;
    if (connection->fd >= 0)
        SetSocketTimeouts(connection->fd, limit);
    return LwStatus::ok;
}

int16_t LinkwireTcp::LwExchangeSetting(LwHandle handle, int value, int* previous, int kind) {
    const std::shared_ptr<Connection> connection = Find(handle);
    if (!connection)
        return LwStatus::invalidHandle;
    // The lock spans the exchange and the update of the remembered value, so simultaneous callers
    // get previous values in the order of their exchanges. Exchange is called directly because
    // HandleExchange would find the lock held by this thread and refuse.
    const ExchangeLock lock(*connection);
    if (!lock)
        return LwStatus::exchangeUnderWay;
    std::string request;
    NxLinkFrame::AppendUInt32(request, static_cast<uint32_t>(value));
    NxLinkFrame::AppendUInt32(request, static_cast<uint32_t>(kind));
    const int16_t status = Exchange(*connection, NxLinkFrame::kExchangeSetting, request, nullptr);
    // On failure both the remembered value and *previous stay as they were.
    if (status != LwStatus::ok)
        return status;
    if (previous)
        *previous = connection->exchangeSetting;
    connection->exchangeSetting = value;
    return status;
}

int16_t LinkwireTcp::LwSetOption(LwHandle handle, int option, int on) {
    std::string request;
    NxLinkFrame::AppendUInt32(request, static_cast<uint32_t>(option));
    // Any nonzero value is sent as 1.
    NxLinkFrame::AppendUInt32(request, on ? 1u : 0u);
    return HandleExchange(handle, NxLinkFrame::kSetOption, request, nullptr);
}

int16_t LinkwireTcp::LwPowerupClear(LwHandle handle) {
    return HandleExchange(handle, NxLinkFrame::kPowerupClear, {}, nullptr);
}

// ---- The library's windows ----

int16_t LinkwireTcp::LwShowInspectWindow(LwHandle handle, int, int, int, int) {
    if (!Find(handle))
        return LwStatus::invalidHandle;
    // Without an application core nothing is shown, yet the result is ok; only an unknown handle
    // is an error.
    if (NxAppCore* app = NxGetAppCore())
        app->GetUiHooks().Debug().ShowEngineInspectWindow(handle);
    return LwStatus::ok;
}

int16_t LinkwireTcp::LwShowMessages(LwHandle handle, const char* engineName) {
    if (!Find(handle))
        return LwStatus::invalidHandle;
    if (NxAppCore* app = NxGetAppCore())
        app->GetUiHooks().Debug().ShowEngineMessages(handle, engineName ? engineName : "");
    return LwStatus::ok;
}

// ---- Downloads ----

int16_t LinkwireTcp::LwDownloadFiles(LwHandle handle, const char* prefix,
                                     const std::vector<NxLumenString>& fileNames, int arg1, int arg2,
                                     QObject* receiver, int message, const std::vector<uint32_t>& values) {
    // Packs the low byte of each argument: arg1 = 2 and arg2 = 1 give 0x102.
    const uint32_t flags = (static_cast<uint32_t>(arg1) & 0xFF) | (static_cast<uint32_t>(arg2) & 0xFF) << 8;
    return Download(handle, prefix, fileNames, values, flags, receiver, message);
}

int16_t LinkwireTcp::LwDownloadRunFiles(LwHandle handle, const char* prefix,
                                        const std::vector<NxLumenString>& fileNames,
                                        const std::vector<uint32_t>& values, QObject* receiver, int message,
                                        uint32_t flags) {
    // Only the low byte of the caller's flags is kept, then the mark of a run file download is
    // added.
    return Download(handle, prefix, fileNames, values, (flags & 0xFF) | NxLinkFrame::kRunFileDownload,
                    receiver, message);
}

int16_t LinkwireTcp::Download(LwHandle handle, const char* prefix,
                              const std::vector<NxLumenString>& fileNames,
                              const std::vector<uint32_t>& values, uint32_t flags, QObject* receiver,
                              int message) {
    constexpr uint16_t kBar = 1;
    // Every return goes through here, so the receiver gets a closing message with the final
    // status, whether the download succeeded, failed or was cancelled.
    auto finish = [&](int16_t status) {
        NxPostDownloadProgress(receiver, message, 5, 1, status);
        return status;
    };
    const std::string prefixText = prefix ? prefix : "";
    if (!Find(handle))
        return finish(LwStatus::invalidHandle);
    // The chunk header stores the prefix and name lengths in 16 bits.
    if (prefixText.size() > 0xFFFF)
        return finish(LwStatus::badArgument);

    // Every file is read before the first byte goes out, so a missing file sends nothing.
    std::vector<QByteArray> contents;
    int64_t blocks = 0;
    for (const NxLumenString& name : fileNames) {
        QFile file(NxNativePath::FromModelPath(name));
        if (name.size() > 0xFFFF || !file.open(QIODevice::ReadOnly))
            return finish(LwStatus::fileNotReadable);
        contents.push_back(file.readAll());
        // The chunk header stores the total size and the offset in 32 bits, so a larger file
        // cannot be described.
        if (contents.back().size() > 0xFFFFFFFFLL)
            return finish(LwStatus::fileNotReadable);
        // Rounds up: a file one byte longer than two chunks counts as 3 blocks. An empty file
        // counts as 1, because the loop below sends one chunk for it too.
        blocks += std::max<int64_t>(1, (contents.back().size() + nChunkSize - 1) / nChunkSize);
    }
    NxPostDownloadProgress(receiver, message, 3, kBar, 1);
    // The total matches the chunks to come; each acknowledged chunk posts one message 4.
    NxPostDownloadProgress(receiver, message, 1, kBar, blocks);
    NxPostDownloadProgress(receiver, message, 2, kBar, 0);

    for (size_t index = 0; index < fileNames.size(); ++index) {
        const QByteArray& bytes = contents[index];
        const std::string& name = fileNames[index];
        int64_t offset = 0;
        // The body runs at least once, so an empty file is still sent, as one chunk with a header
        // and no data.
        do {
            // Asked before each chunk, and unlike the posted messages this one has an answer: 99
            // cancels. Chunks already sent are not taken back.
            if (NxSendDownloadProgress(receiver, message, 8, 1, 0) == 99)
                return finish(LwStatus::cancelled);
            const int64_t count = std::min<int64_t>(nChunkSize, bytes.size() - offset);
            NxLinkFrame::FileChunkHeader header;
            header.totalSize = static_cast<uint32_t>(bytes.size());
            header.offset = static_cast<uint32_t>(offset);
            // A list of values shorter than the list of files is allowed; the remaining files get
            // 0.
            header.value = index < values.size() ? values[index] : 0;
            header.flags = flags;
            header.prefixLength = static_cast<uint16_t>(prefixText.size());
            header.nameLength = static_cast<uint16_t>(name.size());
            std::string request;
            request.reserve(NxLinkFrame::kFileChunkHeaderSize + prefixText.size() + name.size() + count);
            NxLinkFrame::AppendFileChunkHeader(request, header);
            request += prefixText;
            request += name;
            request.append(bytes.constData() + offset, static_cast<size_t>(count));
            // Each chunk is an exchange of its own and waits for its reply. The lock is free
            // between chunks, so other threads can use the handle during a long download.
            const int16_t status = HandleExchange(handle, NxLinkFrame::kFileChunk, request, nullptr);
            if (status != LwStatus::ok)
                return finish(status);
            NxPostDownloadProgress(receiver, message, 4, kBar, 0);
            offset += count;
        } while (offset < bytes.size());
    }
    return finish(LwStatus::ok);
}

// ---- Engines by name ----

int16_t LinkwireTcp::EngineExchange(const char* engineName, uint8_t kind, std::string_view request,
                                    std::vector<uint8_t>* payload) {
    // Opens a connection for this one request and closes it again whether or not the request
    // succeeded. A null name comes back from LwOpenByName as unknownEngine.
    LwHandle handle = 0;
    int16_t status = LwOpenByName(&handle, engineName);
    if (status != LwStatus::ok)
        return status;
    status = HandleExchange(handle, kind, request, payload);
    LwClose(&handle);
    return status;
}

int LinkwireTcp::LwReadRedundancyStatus(const char* engineName, uint8_t* block) {
    if (!block)
        return 0;
    std::vector<uint8_t> payload;
    // The empty request asks for the status; LwSendEngineRequest uses the same kind with a number.
    // A reply of any other size is refused, so the block is either filled completely or left
    // untouched.
    if (EngineExchange(engineName, NxLinkFrame::kRedundancy, {}, &payload) != LwStatus::ok ||
        payload.size() != static_cast<size_t>(kLwRedundancyStatusSize))
        return 0;
    std::memcpy(block, payload.data(), payload.size());
    return 1;
}

int16_t LinkwireTcp::LwGetEngineMode(const char* engineName, int* mode) {
    uint32_t value = 0;
    // Reads the stored value from the names folder without connecting to the engine. A missing
    // value is reported as unknownEngine.
    if (!engineName || !NxControllerNames(GetControllerNamesFolder()).ReadValue(engineName, "Mode", &value))
        return LwStatus::unknownEngine;
    if (mode)
        *mode = static_cast<int>(value);
    return LwStatus::ok;
}

int LinkwireTcp::LwGetEngineFlag(const char* engineName) {
    uint32_t value = 0;
    // 0 covers a null name and a missing value as well as a stored 0.
    return engineName &&
           NxControllerNames(GetControllerNamesFolder()).ReadValue(engineName, "Flag", &value) && value != 0;
}

int16_t LinkwireTcp::LwGetEngineOption(const char* engineName, uint32_t* word) {
    if (!engineName || !word)
        return LwStatus::badArgument;
    *word = 0;
    // The result is ignored, so an engine without a stored option still gives ok.
    NxControllerNames(GetControllerNamesFolder()).ReadValue(engineName, "Option", word);
    return LwStatus::ok;
}

int LinkwireTcp::LwSetEngineOption(const char* engineName, uint32_t word) {
    return engineName && NxControllerNames(GetControllerNamesFolder()).WriteValue(engineName, "Option", word);
}

int16_t LinkwireTcp::LwSendEngineRequest(const char* engineName, int request) {
    // Only the numbers 1 to 6 go out; others are refused before a connection is opened.
    if (request < 1 || request > 6)
        return LwStatus::badArgument;
    std::string payload;
    NxLinkFrame::AppendUInt32(payload, static_cast<uint32_t>(request));
    return EngineExchange(engineName, NxLinkFrame::kRedundancy, payload, nullptr);
}

namespace {
// The communication library's version, as the About box shows it.
const int kVersionRegistered = RegisterModuleVersion("linkwire.dll", [] { return std::string("R10.5b"); });
} // namespace
