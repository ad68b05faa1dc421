/*
 * Plays a control engine on a loopback TCP port, so that client code can be tested over real
 * sockets. AcceptLoop gives each connection a thread running Serve, which reads a frame, has
 * Answer work out the reply and sends it whole or spoilt, as the scripted faults ask. Commands go
 * to the test's rules first and to the built-in answers when no rule matches. One mutex guards the
 * model, rules, faults and logs; reading, writing and delays happen outside it, so a held reply
 * does not block other connections.
 */
#include "engine/FakeControlEngine.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The fake reads frames with its own code, so a fault of the library's framing is not
// mirrored here.
constexpr uint32_t kMaxRequest = 1u << 20;
// Byte offsets of two 32-bit fields in the redundancy block. Neither is a multiple of four, which
// is why PutLe32 writes them byte by byte. The block must hold at least 789 bytes for the second
// to fit.
constexpr size_t kRedundancyKindOffset = 765;
constexpr size_t kRedundancyStartOffset = 785;
// The open flag of a connection for background downloads.
constexpr uint32_t kOpenBackground = 0x1;

// Reads four bytes, lowest first, so 01 02 00 00 gives 513. The caller must have checked that
// offset + 4 lies within bytes. The cast to uint8_t keeps a char above 0x7F from being
// sign-extended over the bytes already read.
uint32_t Le32(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (int index = 3; index >= 0; --index)
        value = value << 8 | static_cast<uint8_t>(bytes[offset + index]);
    return value;
}

void PutLe32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>(value >> shift));
}

void PutLe32(std::vector<uint8_t>& block, size_t offset, int32_t value) {
    for (int index = 0; index < 4; ++index)
        block[offset + index] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * index));
}

// A stream socket may deliver a frame in pieces, so this loops until size bytes have come. False
// means an error or that the peer closed, even if part of the data had arrived.
bool ReadAll(int fd, void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t count = ::recv(fd, bytes, size, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the whole test process.
        const ssize_t count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

std::string ReplyFrame(uint8_t kind, uint32_t sequence, int16_t status, const std::string& payload) {
    std::string frame;
    // The length counts what follows it: kind, four bytes of sequence, two of status and the
    // payload. An empty reply therefore has length 7 and takes 11 bytes on the wire.
    PutLe32(frame, static_cast<uint32_t>(7 + payload.size()));
    frame.push_back(static_cast<char>(kind | 0x80));
    PutLe32(frame, sequence);
    // The status goes out low byte first through an unsigned type, so -2 becomes FE FF.
    frame.push_back(static_cast<char>(static_cast<uint16_t>(status) & 0xFF));
    frame.push_back(static_cast<char>(static_cast<uint16_t>(status) >> 8));
    return frame + payload;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Splits a text into its words, upper case.
std::vector<std::string> UpperWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        for (char& ch : word)
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
        words.push_back(std::move(word));
    }
    return words;
}

// A file chunk as the faults see it: "FILE name", the name without folders.
std::string ChunkCommand(const std::string& payload) {
    // A chunk too short to carry its name is still "FILE", so a fault written for all files hits
    // it as well.
    if (payload.size() < 20)
        return "FILE";
    const size_t prefixLength = static_cast<uint8_t>(payload[16]) | static_cast<uint8_t>(payload[17]) << 8;
    const size_t nameLength = static_cast<uint8_t>(payload[18]) | static_cast<uint8_t>(payload[19]) << 8;
    if (payload.size() < 20 + prefixLength + nameLength)
        return "FILE";
    const std::string name = payload.substr(20 + prefixLength, nameLength);
    // A name "lib/util.f" gives "FILE util.f"; both kinds of slash count as separators.
    const size_t slash = name.find_last_of("/\\");
    return "FILE " + (slash == std::string::npos ? name : name.substr(slash + 1));
}

} // namespace

// State of one connection, shared by its own thread and m_clients. Answer changes the transfer and
// stream fields under m_mutex, while carried belongs to the Serve thread alone.
struct FakeControlEngine::Client {
    int fd = -1;
    int number = 0;
    int64_t carried = 0; // bytes of requests and replies so far
    std::thread thread;
    bool pending = false;                      // opened for a background download
    size_t streamPosition = std::string::npos; // npos: no stream under way
    // Keyed by the name as sent. The parts go away with the connection, so a transfer broken off
    // here cannot be continued on another one.
    std::map<std::string, std::string> partialFiles;
    // Atomic because Serve sets it without holding m_mutex while AcceptLoop may be reading it.
    std::atomic<bool> done{false};
};

FakeControlEngine::FakeControlEngine() : m_redundancy(kRedundancyBlockSize, 0) {}

FakeControlEngine::~FakeControlEngine() {
    Stop();
}

// Binds to the loopback address only. Port 0 lets the system choose a free port, which getsockname
// then reads back for Address. On failure the socket is closed and m_listenFd is -1 again.
bool FakeControlEngine::Start(uint16_t port) {
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    const int on = 1;
    // Lets a fixed port be bound again while old connections on it are still in TIME_WAIT.
    setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 16) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

// Ends the threads in a fixed order: set the flag, wake whatever blocks, join, and only then close
// the sockets. Closing earlier would let the system give a descriptor number to something else
// while a thread still uses it. A second call returns at once, so a test may stop the engine
// before the destructor does.
void FakeControlEngine::Stop() {
    std::vector<std::shared_ptr<Client>> clients;
    {
        std::lock_guard lock(m_mutex);
        if (m_bStopping || m_listenFd < 0)
            return;
        // Set under the same lock that AcceptLoop takes before it adds a client, so a late
        // connection is either in the list copied here or closed by AcceptLoop itself.
        m_bStopping = true;
        clients = m_clients;
        for (const auto& client : clients)
            ::shutdown(client->fd, SHUT_RDWR);
    }
    // Shutting down a socket does not wake a thread waiting on a condition, so delayed and held
    // replies and the clock thread are woken here.
    m_stopping.notify_all();
    m_timeMoved.notify_all();
    ::shutdown(m_listenFd, SHUT_RDWR);
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    if (m_clockThread.joinable())
        m_clockThread.join();
    {
        // The list is copied and the lock released before the joins, because a Serve thread takes
        // m_mutex once more on its way out.
        std::lock_guard lock(m_mutex);
        clients = m_clients;
    }
    for (const auto& client : clients) {
        ::shutdown(client->fd, SHUT_RDWR);
        if (client->thread.joinable())
            client->thread.join();
        ::close(client->fd);
    }
    ::close(m_listenFd);
    m_listenFd = -1;
}

std::string FakeControlEngine::Address() const {
    return "127.0.0.1:" + std::to_string(m_port);
}

void FakeControlEngine::AcceptLoop() {
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // A signal or a client that gave up before being accepted does not end the loop. Other
            // errors do, among them the one that follows when Stop shuts down the listening
            // socket.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        const int on = 1;
        // Sends small replies at once instead of letting Nagle's algorithm hold them back.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::lock_guard lock(m_mutex);
        if (m_bStopping) {
            ::close(fd);
            return;
        }
        // Connections that ended give back their thread and socket.
        std::erase_if(m_clients, [](const std::shared_ptr<Client>& old) {
            if (!old->done)
                return false;
            // Joining while m_mutex is held cannot deadlock, since Serve sets done after its last
            // use of the mutex.
            old->thread.join();
            ::close(old->fd);
            return true;
        });
        auto client = std::make_shared<Client>();
        client->fd = fd;
        // Numbers start at 1 and are not reused; LoadProgram uses 0 for a program loaded by the
        // test itself.
        client->number = ++m_nConnections;
        // The thread holds its own reference to the client, so the object lasts as long as Serve
        // runs.
        client->thread = std::thread([this, client] { Serve(client); });
        m_clients.push_back(std::move(client));
    }
}

// Waits for the model's clock, not for real time: the reply stays held until Tick or a command
// moves NowMs far enough. Returns false when Stop ended the wait.
bool FakeControlEngine::WaitForEngineTime(int64_t untilMs) {
    std::unique_lock lock(m_mutex);
    m_timeMoved.wait(lock, [&] { return m_bStopping || m_model.NowMs() >= untilMs; });
    return !m_bStopping;
}

// Tells whether count more bytes would take this connection past the cut, and how many of them
// still fit. With cutAfter 100 and 90 bytes carried, a frame of 30 is due and allowed becomes 10,
// while a frame of exactly 10 passes. The cut strikes once over all connections, until SetFaults
// arms it again.
bool FakeControlEngine::CutDue(int64_t carried, int64_t count, int64_t* allowed) {
    std::lock_guard lock(m_mutex);
    if (!m_faults.cutAfter || m_bCutDone || carried + count <= *m_faults.cutAfter)
        return false;
    m_bCutDone = true;
    *allowed = std::max<int64_t>(0, *m_faults.cutAfter - carried);
    return true;
}

// Returns true after the full time and false as soon as Stop is under way.
bool FakeControlEngine::SleepUnlessStopping(int milliseconds) {
    std::unique_lock lock(m_mutex);
    return !m_stopping.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                [this] { return m_bStopping; });
}

void FakeControlEngine::Serve(std::shared_ptr<Client> client) {
    int64_t allowed = 0;
    for (;;) {
        uint8_t lengthBytes[4];
        if (!ReadAll(client->fd, lengthBytes, sizeof lengthBytes))
            break;
        const uint32_t length = uint32_t(lengthBytes[0]) | uint32_t(lengthBytes[1]) << 8 |
                                uint32_t(lengthBytes[2]) << 16 | uint32_t(lengthBytes[3]) << 24;
        // The smallest request is one byte of kind and four of sequence. After a length outside
        // the range there is no telling where the next frame starts, so the connection ends.
        if (length < 5 || length > kMaxRequest)
            break;
        std::string frame(length, '\0');
        if (!ReadAll(client->fd, frame.data(), length))
            break;
        // A request that passes the cut is not answered.
        if (CutDue(client->carried, 4 + int64_t(length), &allowed))
            break;
        // The four length bytes count too, on requests as on replies, so the cut can be given in
        // bytes on the wire.
        client->carried += 4 + int64_t(length);
        const uint8_t kind = static_cast<uint8_t>(frame[0]);
        const uint32_t sequence = Le32(frame, 1);
        const std::string payload = frame.substr(5);
        const Reply reply = Answer(*client, kind, payload);
        // Replies held for engine time look at the clock again, in case this command moved it.
        m_timeMoved.notify_all();
        // The client gets no answer, but the connection stays open for its next request.
        if (reply.fault == Fault::drop)
            continue;
        // The real-time delay comes first, then the wait for engine time. Both run after Answer
        // has released m_mutex, so other clients are served meanwhile.
        if (reply.delayMs > 0 && !SleepUnlessStopping(reply.delayMs))
            break;
        if (reply.holdUntilMs >= 0 && !WaitForEngineTime(reply.holdUntilMs))
            break;
        const std::string whole = ReplyFrame(kind, sequence, reply.status, reply.bytes);
        // A reply that passes the cut is sent up to it.
        if (CutDue(client->carried, static_cast<int64_t>(whole.size()), &allowed)) {
            WriteAll(client->fd, whole.substr(0, static_cast<size_t>(allowed)));
            break;
        }
        // Counted in full before the faults below, even when one of them sends less.
        client->carried += static_cast<int64_t>(whole.size());
        if (reply.fault == Fault::close)
            break;
        if (reply.fault == Fault::truncate) {
            // The length field still promises the whole reply. For an empty reply of 11 bytes,
            // half would be 5, so the minimum of 6 sends the length, the kind and one more byte
            // before the connection closes.
            WriteAll(client->fd, whole.substr(0, std::max<size_t>(6, whole.size() / 2)));
            break;
        }
        if (reply.fault == Fault::absurdLength) {
            std::string frameOut;
            // Only the length is replaced; the rest of the reply follows unchanged and the
            // connection stays open.
            PutLe32(frameOut, 0xFFFFFFF0u);
            WriteAll(client->fd, frameOut + whole.substr(4));
            continue;
        }
        if (reply.fault == Fault::malformed) {
            std::string frameOut;
            // This frame is complete by its own length of 3, but holds just the kind and two bytes
            // of the sequence, less than the 7 that a reply header needs.
            PutLe32(frameOut, 3);
            frameOut += whole.substr(4, 3);
            WriteAll(client->fd, frameOut);
            continue;
        }
        if (!WriteAll(client->fd, whole))
            break;
    }
    ::shutdown(client->fd, SHUT_RDWR);
    {
        std::lock_guard lock(m_mutex);
        m_model.EndSession(client->number);
    }
    // Must stay the last step: AcceptLoop joins a client marked done while it holds m_mutex, so
    // setting this before the block above could leave both threads waiting for each other.
    client->done = true;
}

// Runs wholly under m_mutex, so requests of different connections are handled one at a time. It
// must not wait; delays are only noted in the reply for Serve to carry out.
FakeControlEngine::Reply FakeControlEngine::Answer(Client& client, uint8_t kind, const std::string& payload) {
    std::lock_guard lock(m_mutex);
    // Logged before any fault is looked at, so a test also finds the requests that were dropped or
    // answered as busy.
    m_requests.push_back({client.number, kind, payload});
    Reply reply;
    switch (kind) {
    case kOpen: {
        const uint32_t flags = payload.size() >= 4 ? Le32(payload, 0) : 0;
        // A mask of 0 refuses every open; otherwise one shared flag is enough. With mask 0x1, an
        // open with flags 0x3 is refused and one with 0x2 is accepted.
        if (m_bRefuse && (m_refusedFlags == 0 || (flags & m_refusedFlags)))
            reply.status = m_refusedStatus;
        else
            client.pending = (flags & kOpenBackground) != 0;
        return reply;
    }
    case kText:
    case kBinary: {
        // A binary command's text ends at its first carriage return; its data follow.
        const std::string command =
            payload.substr(0, kind == kBinary ? payload.find('\r') : std::string::npos);
        // A command dropped or found busy here reaches neither the rules nor the model, so it has
        // no effect and uses up no scripted reply.
        if (FaultBefore(command, &reply))
            return reply;
        reply = AnswerCommand(client, payload, kind == kBinary);
        FaultAfter(command, &reply);
        return reply;
    }
    case kReadMore: {
        // Hands out the stream in pieces of at most the size the client asks for: 10 bytes read 4
        // at a time come as 4, 4 and 2, and the fourth read gets kEndOfStream. Reading without a
        // stream under way gets the same status.
        const size_t capacity = payload.size() >= 4 ? Le32(payload, 0) : 0;
        if (client.streamPosition == std::string::npos ||
            client.streamPosition >= m_persistentValues.size()) {
            client.streamPosition = std::string::npos;
            reply.status = kEndOfStream;
            return reply;
        }
        reply.bytes = m_persistentValues.substr(client.streamPosition, capacity);
        client.streamPosition += reply.bytes.size();
        return reply;
    }
    case kEndExchange:
        client.streamPosition = std::string::npos;
        return reply;
    case kPowerupClear:
        // The one request that ends the power-up state; until it comes, AnswerCommand turns every
        // text or binary command away.
        m_bPowerup = false;
        return reply;
    case kSetOption:
    case kExchangeSetting:
        return reply;
    case kFileChunk: {
        const std::string command = ChunkCommand(payload);
        if (FaultBefore(command, &reply))
            return reply;
        reply = AnswerChunk(client, payload);
        FaultAfter(command, &reply);
        return reply;
    }
    case kRedundancy:
        // With a payload of four bytes or more this is a write of the start field, with kind set
        // to 2; a shorter one asks for the whole block.
        if (payload.size() >= 4) {
            const int32_t request = static_cast<int32_t>(Le32(payload, 0));
            PutLe32(m_redundancy, kRedundancyKindOffset, 2);
            PutLe32(m_redundancy, kRedundancyStartOffset, request);
        } else {
            reply.bytes.assign(m_redundancy.begin(), m_redundancy.end());
        }
        return reply;
    default:
        reply.status = kUnknownWord;
        return reply;
    }
}

// Collects a file from chunks that must arrive in order. Each has a 20-byte header with the total
// size, the offset and the two lengths, followed by prefix, name and data. Lengths that do not fit
// the payload are refused before anything is cut out of it.
FakeControlEngine::Reply FakeControlEngine::AnswerChunk(Client& client, const std::string& payload) {
    Reply reply;
    if (payload.size() < 20) {
        reply.status = kUnknownWord;
        return reply;
    }
    const uint32_t total = Le32(payload, 0);
    const uint32_t offset = Le32(payload, 4);
    const size_t prefixLength = static_cast<uint8_t>(payload[16]) | static_cast<uint8_t>(payload[17]) << 8;
    const size_t nameLength = static_cast<uint8_t>(payload[18]) | static_cast<uint8_t>(payload[19]) << 8;
    if (payload.size() < 20 + prefixLength + nameLength) {
        reply.status = kUnknownWord;
        return reply;
    }
    const std::string name = payload.substr(20 + prefixLength, nameLength);
    const std::string data = payload.substr(20 + prefixLength + nameLength);
    std::string& file = client.partialFiles[name];
    // A file sent again from its start replaces what an interrupted transfer left.
    if (offset == 0)
        file.clear();
    // A gap, a repeated chunk or data beyond the total discards what was collected, so the client
    // has to begin again at offset 0.
    if (offset != file.size() || offset + data.size() > total) {
        client.partialFiles.erase(name);
        reply.status = kUnknownWord;
        return reply;
    }
    file += data;
    // For a total of 10, a chunk of 6 at offset 0 waits and one of 4 at offset 6 completes the
    // file. A total of 0 completes with its first empty chunk.
    if (file.size() == total) {
        m_files[name] = file;
        m_model.Load({client.number, client.pending}, file);
        // Comes last because file refers to the entry that is erased here.
        client.partialFiles.erase(name);
    }
    return reply;
}

bool FakeControlEngine::FaultMatches(const std::string& fault, const std::string& command) {
    const std::vector<std::string> wanted = UpperWords(fault);
    const std::vector<std::string> words = UpperWords(command);
    // An empty sequence would be found in any command, so a blank fault is made to match nothing.
    if (wanted.empty())
        return false;
    // The fault's words must appear whole, side by side and in order; case and spacing do not
    // matter. "load x" hits "10 LOAD  X" but not "LOADER X".
    return std::search(words.begin(), words.end(), wanted.begin(), wanted.end()) != words.end();
}

bool FakeControlEngine::FaultBefore(const std::string& command, Reply* reply) const {
    auto any = [&](const std::vector<std::string>& faults) {
        return std::any_of(faults.begin(), faults.end(),
                           [&](const std::string& fault) { return FaultMatches(fault, command); });
    };
    // Checked before busy, so a command named in both lists is dropped.
    if (any(m_faults.drops)) {
        reply->fault = Fault::drop;
        return true;
    }
    if (any(m_faults.busy)) {
        reply->status = kBusy;
        return true;
    }
    return false;
}

// Spoils a reply that is already worked out, so the command has taken effect even if the client
// gets a damaged answer.
void FakeControlEngine::FaultAfter(const std::string& command, Reply* reply) const {
    for (const auto& [fault, milliseconds] : m_faults.delays)
        if (FaultMatches(fault, command))
            reply->holdUntilMs = m_model.NowMs() + milliseconds;
    if (std::none_of(m_faults.shorts.begin(), m_faults.shorts.end(),
                     [&](const std::string& fault) { return FaultMatches(fault, command); }))
        return;
    // Nothing can be cut from an empty reply, so its frame is made malformed instead. Other
    // replies keep the first half, rounded down: 9 bytes become 4.
    if (reply->bytes.empty())
        reply->fault = Fault::malformed;
    else
        reply->bytes.resize(reply->bytes.size() / 2);
}

FakeControlEngine::Reply FakeControlEngine::AnswerCommand(Client& client, const std::string& payload,
                                                          bool binary) {
    // A binary command's text ends at its first carriage return; its data follow.
    const size_t cr = binary ? payload.find('\r') : std::string::npos;
    const std::string command = payload.substr(0, cr);
    // Comes before the rules, so a scripted reply is not used up while the engine waits for its
    // power-up clear.
    if (m_bPowerup) {
        Reply reply;
        reply.status = kPowerupClearExpected;
        return reply;
    }
    // The first matching rule wins, in the order they were added, and keeps the command from the
    // model. A pattern has to match the whole command, not a part of it.
    for (CompiledRule& compiled : m_rules) {
        const Rule& rule = compiled.rule;
        const bool matches = rule.match == Match::exact ? command == rule.command
                             : rule.match == Match::prefix
                                 ? command.compare(0, rule.command.size(), rule.command) == 0
                                 : std::regex_match(command, compiled.pattern);
        if (!matches)
            continue;
        // Replies are played in order and the last one repeats: with two, the first command gets
        // reply 0 and all later ones reply 1. The subtraction relies on AddRule refusing a rule
        // without replies.
        const Reply reply = rule.replies[std::min(compiled.next, rule.replies.size() - 1)];
        ++compiled.next;
        return reply;
    }
    return AnswerBuiltIn(client, command, payload, binary);
}

FakeControlEngine::Reply FakeControlEngine::AnswerBuiltIn(Client& client, const std::string& command,
                                                          const std::string& payload, bool /*binary*/) {
    Reply reply;
    if (Trim(command) == "STREAM.PVARS") {
        // Sends no data yet; the client fetches the bytes with kReadMore, starting from here.
        client.streamPosition = 0;
        return reply;
    }
    // The model gets the whole payload, including the data that follow a binary command's text.
    FakeEngineModel::Answer answer = m_model.Execute({client.number, client.pending}, payload);
    reply.status = answer.status;
    reply.bytes = std::move(answer.bytes);
    return reply;
}

bool FakeControlEngine::AddRule(const Rule& rule) {
    if (rule.replies.empty())
        return false;
    CompiledRule compiled{rule, {}, 0};
    if (rule.match == Match::pattern) {
        try {
            // Compiled once and before the lock is taken, so a bad pattern is reported here and
            // not when a command arrives.
            compiled.pattern = std::regex(rule.command);
        } catch (const std::regex_error&) {
            return false;
        }
    }
    std::lock_guard lock(m_mutex);
    m_rules.push_back(std::move(compiled));
    return true;
}

bool FakeControlEngine::AddRule(Match match, const std::string& command, std::vector<Reply> replies) {
    return AddRule(Rule{match, command, std::move(replies)});
}

void FakeControlEngine::ClearRules() {
    std::lock_guard lock(m_mutex);
    m_rules.clear();
}

bool FakeControlEngine::LoadRules(std::istream& in, std::string* error) {
    RulesText parsed;
    // The text is parsed as a whole first, so a parse error changes nothing. A rule refused later
    // stops the load with the rules before it already added.
    if (!ParseRules(in, &parsed, error))
        return false;
    for (size_t index = 0; index < parsed.rules.size(); ++index)
        if (!AddRule(parsed.rules[index])) {
            if (error)
                *error = "rule " + std::to_string(index + 1) + ": bad pattern \"" +
                         parsed.rules[index].command + "\"";
            return false;
        }
    if (parsed.powerup)
        SetPowerup(true);
    // What the text does not mention keeps its present value. The calls here take m_mutex
    // themselves, so it must not be held around them.
    FakeEngineModel::Settings settings = GetSettings();
    settings.memoryBytes = parsed.memoryBytes.value_or(settings.memoryBytes);
    settings.firmware = parsed.firmware.value_or(settings.firmware);
    settings.features = parsed.features.value_or(settings.features);
    settings.tickMs = parsed.tickMs.value_or(settings.tickMs);
    SetSettings(settings);
    for (const auto& [name, value] : parsed.pointValues)
        SetPointValue(name, value);
    if (!parsed.faults.Empty())
        SetFaults(parsed.faults);
    return true;
}

void FakeControlEngine::SetFaults(const Faults& faults) {
    std::lock_guard lock(m_mutex);
    m_faults = faults;
    // Arms the cut again, even when the new faults equal the old ones.
    m_bCutDone = false;
}

FakeControlEngine::Faults FakeControlEngine::GetFaults() const {
    std::lock_guard lock(m_mutex);
    return m_faults;
}

void FakeControlEngine::SetPointValue(const std::string& name, double value) {
    std::lock_guard lock(m_mutex);
    m_model.SetPointValue(name, value);
}

void FakeControlEngine::SetPowerup(bool powerup) {
    std::lock_guard lock(m_mutex);
    m_bPowerup = powerup;
}

bool FakeControlEngine::IsPowerup() const {
    std::lock_guard lock(m_mutex);
    return m_bPowerup;
}

void FakeControlEngine::RefuseOpens(uint32_t flagsMask, int16_t status) {
    // Holds for later opens on any connection until another call replaces the mask and status;
    // connections already open are not affected.
    std::lock_guard lock(m_mutex);
    m_bRefuse = true;
    m_refusedFlags = flagsMask;
    m_refusedStatus = status;
}

bool FakeControlEngine::LearntWord(const std::string& word, std::string* text) const {
    std::lock_guard lock(m_mutex);
    return m_model.PrintedText(word, text);
}

std::vector<int32_t> FakeControlEngine::Table(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    return m_model.Table(name);
}

FakeEngineModel::Settings FakeControlEngine::GetSettings() const {
    std::lock_guard lock(m_mutex);
    return m_model.GetSettings();
}

void FakeControlEngine::SetSettings(const FakeEngineModel::Settings& settings) {
    std::lock_guard lock(m_mutex);
    m_model.GetSettings() = settings;
}

void FakeControlEngine::LoadProgram(const std::string& text) {
    std::lock_guard lock(m_mutex);
    m_model.Load({0, false}, text);
}

void FakeControlEngine::Tick(int count) {
    {
        std::lock_guard lock(m_mutex);
        m_model.Tick(count);
    }
    // Held replies sleep until they are notified, so moving the clock without this would leave
    // them waiting.
    m_timeMoved.notify_all();
}

void FakeControlEngine::StartClock(int intervalMs) {
    // Only the first call with an interval of at least 1 ms starts a clock; later ones do not
    // change its pace. The thread ends when Stop interrupts its sleep.
    if (m_clockThread.joinable() || intervalMs < 1)
        return;
    m_clockThread = std::thread([this, intervalMs] {
        while (SleepUnlessStopping(intervalMs))
            Tick(1);
    });
}

uint32_t FakeControlEngine::TaskStatus(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    return m_model.TaskStatus(name);
}

std::string FakeControlEngine::TaskPosition(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    return m_model.TaskPosition(name);
}

bool FakeControlEngine::IsDefined(const std::string& word) const {
    std::lock_guard lock(m_mutex);
    return m_model.IsDefined(word);
}

std::vector<std::string> FakeControlEngine::SkippedWords() const {
    std::lock_guard lock(m_mutex);
    return m_model.SkippedWords();
}

int FakeControlEngine::LockHolder() const {
    std::lock_guard lock(m_mutex);
    return m_model.LockHolder();
}

bool FakeControlEngine::HasPendingProgram() const {
    std::lock_guard lock(m_mutex);
    return m_model.HasPendingProgram();
}

void FakeControlEngine::SetPersistentValues(const std::string& bytes) {
    std::lock_guard lock(m_mutex);
    // A stream under way keeps its position and goes on in the new bytes, or ends if they are
    // shorter than that.
    m_persistentValues = bytes;
}

void FakeControlEngine::SetRedundancyBlock(const std::vector<uint8_t>& block) {
    std::lock_guard lock(m_mutex);
    m_redundancy = block;
    // A shorter block is filled up with zeros and a longer one is cut, which keeps both field
    // offsets inside it.
    m_redundancy.resize(kRedundancyBlockSize, 0);
}

std::vector<uint8_t> FakeControlEngine::RedundancyBlock() const {
    std::lock_guard lock(m_mutex);
    return m_redundancy;
}

void FakeControlEngine::SetRedundancyStart(int32_t kind, int32_t start) {
    std::lock_guard lock(m_mutex);
    PutLe32(m_redundancy, kRedundancyKindOffset, kind);
    PutLe32(m_redundancy, kRedundancyStartOffset, start);
}

std::map<std::string, std::string> FakeControlEngine::Files() const {
    std::lock_guard lock(m_mutex);
    return m_files;
}

std::vector<FakeControlEngine::Request> FakeControlEngine::Requests() const {
    // Returns a copy, so the test can go through it while connections add more requests.
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::string> FakeControlEngine::Commands() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> commands;
    for (const Request& request : m_requests)
        if (request.kind == kText || request.kind == kBinary)
            commands.push_back(request.bytes);
    return commands;
}

void FakeControlEngine::ClearRequests() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

int FakeControlEngine::ConnectionCount() const {
    // Counts accepted connections, including those that have ended, so a test can notice a
    // reconnect.
    std::lock_guard lock(m_mutex);
    return m_nConnections;
}
