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
constexpr size_t kRedundancyKindOffset = 765;
constexpr size_t kRedundancyStartOffset = 785;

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
    PutLe32(frame, static_cast<uint32_t>(7 + payload.size()));
    frame.push_back(static_cast<char>(kind | 0x80));
    PutLe32(frame, sequence);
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

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool ParseInt(const std::string& text, long long* value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    *value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

} // namespace

struct FakeControlEngine::Client {
    int fd = -1;
    int number = 0;
    std::thread thread;
    size_t streamPosition = std::string::npos; // npos: no stream under way
    std::map<std::string, std::string> partialFiles;
    std::atomic<bool> done{false};
};

FakeControlEngine::FakeControlEngine() : m_redundancy(kRedundancyBlockSize, 0) {}

FakeControlEngine::~FakeControlEngine() {
    Stop();
}

bool FakeControlEngine::Start(uint16_t port) {
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    const int on = 1;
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

void FakeControlEngine::Stop() {
    std::vector<std::shared_ptr<Client>> clients;
    {
        std::lock_guard lock(m_mutex);
        if (m_bStopping || m_listenFd < 0)
            return;
        m_bStopping = true;
        clients = m_clients;
        for (const auto& client : clients)
            ::shutdown(client->fd, SHUT_RDWR);
    }
    m_stopping.notify_all();
    ::shutdown(m_listenFd, SHUT_RDWR);
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    {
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
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        const int on = 1;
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
            old->thread.join();
            ::close(old->fd);
            return true;
        });
        auto client = std::make_shared<Client>();
        client->fd = fd;
        client->number = ++m_nConnections;
        client->thread = std::thread([this, client] { Serve(client); });
        m_clients.push_back(std::move(client));
    }
}

bool FakeControlEngine::SleepUnlessStopping(int milliseconds) {
    std::unique_lock lock(m_mutex);
    return !m_stopping.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                [this] { return m_bStopping; });
}

void FakeControlEngine::Serve(std::shared_ptr<Client> client) {
    for (;;) {
        uint8_t lengthBytes[4];
        if (!ReadAll(client->fd, lengthBytes, sizeof lengthBytes))
            break;
        const uint32_t length = uint32_t(lengthBytes[0]) | uint32_t(lengthBytes[1]) << 8 |
                                uint32_t(lengthBytes[2]) << 16 | uint32_t(lengthBytes[3]) << 24;
        if (length < 5 || length > kMaxRequest)
            break;
        std::string frame(length, '\0');
        if (!ReadAll(client->fd, frame.data(), length))
            break;
        const uint8_t kind = static_cast<uint8_t>(frame[0]);
        const uint32_t sequence = Le32(frame, 1);
        const std::string payload = frame.substr(5);
        const Reply reply = Answer(*client, kind, payload);
        if (reply.delayMs > 0 && !SleepUnlessStopping(reply.delayMs))
            break;
        const std::string whole = ReplyFrame(kind, sequence, reply.status, reply.bytes);
        if (reply.fault == Fault::close)
            break;
        if (reply.fault == Fault::truncate) {
            WriteAll(client->fd, whole.substr(0, std::max<size_t>(6, whole.size() / 2)));
            break;
        }
        if (reply.fault == Fault::absurdLength) {
            std::string frameOut;
            PutLe32(frameOut, 0xFFFFFFF0u);
            WriteAll(client->fd, frameOut + whole.substr(4));
            continue;
        }
        if (reply.fault == Fault::malformed) {
            std::string frameOut;
            PutLe32(frameOut, 3);
            frameOut += whole.substr(4, 3);
            WriteAll(client->fd, frameOut);
            continue;
        }
        if (!WriteAll(client->fd, whole))
            break;
    }
    ::shutdown(client->fd, SHUT_RDWR);
    client->done = true;
}

FakeControlEngine::Reply FakeControlEngine::Answer(Client& client, uint8_t kind, const std::string& payload) {
    std::lock_guard lock(m_mutex);
    m_requests.push_back({client.number, kind, payload});
    Reply reply;
    switch (kind) {
    case kOpen: {
        const uint32_t flags = payload.size() >= 4 ? Le32(payload, 0) : 0;
        if (m_bRefuse && (m_refusedFlags == 0 || (flags & m_refusedFlags)))
            reply.status = m_refusedStatus;
        return reply;
    }
    case kText:
    case kBinary:
        return AnswerCommand(client, payload, kind == kBinary);
    case kReadMore: {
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
        m_bPowerup = false;
        return reply;
    case kSetOption:
    case kExchangeSetting:
        return reply;
    case kFileChunk: {
        if (payload.size() < 20) {
            reply.status = kUnknownWord;
            return reply;
        }
        const uint32_t total = Le32(payload, 0);
        const uint32_t offset = Le32(payload, 4);
        const size_t prefixLength = static_cast<uint8_t>(payload[16]) | static_cast<uint8_t>(payload[17])
                                                                            << 8;
        const size_t nameLength = static_cast<uint8_t>(payload[18]) | static_cast<uint8_t>(payload[19]) << 8;
        if (payload.size() < 20 + prefixLength + nameLength) {
            reply.status = kUnknownWord;
            return reply;
        }
        const std::string name = payload.substr(20 + prefixLength, nameLength);
        const std::string data = payload.substr(20 + prefixLength + nameLength);
        std::string& file = client.partialFiles[name];
        if (offset != file.size() || offset + data.size() > total) {
            client.partialFiles.erase(name);
            reply.status = kUnknownWord;
            return reply;
        }
        file += data;
        if (file.size() == total) {
            m_files[name] = file;
            LearnDefinitions(file);
            client.partialFiles.erase(name);
        }
        return reply;
    }
    case kRedundancy:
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

FakeControlEngine::Reply FakeControlEngine::AnswerCommand(Client& client, const std::string& payload,
                                                          bool binary) {
    // A binary command's text ends at its first carriage return; its data follow.
    const size_t cr = binary ? payload.find('\r') : std::string::npos;
    const std::string command = payload.substr(0, cr);
    if (m_bPowerup) {
        Reply reply;
        reply.status = kPowerupClearExpected;
        return reply;
    }
    for (CompiledRule& compiled : m_rules) {
        const Rule& rule = compiled.rule;
        const bool matches = rule.match == Match::exact ? command == rule.command
                             : rule.match == Match::prefix
                                 ? command.compare(0, rule.command.size(), rule.command) == 0
                                 : std::regex_match(command, compiled.pattern);
        if (!matches)
            continue;
        const Reply reply = rule.replies[std::min(compiled.next, rule.replies.size() - 1)];
        ++compiled.next;
        return reply;
    }
    return AnswerBuiltIn(client, command, payload, binary);
}

FakeControlEngine::Reply FakeControlEngine::AnswerBuiltIn(Client& client, const std::string& command,
                                                          const std::string& payload, bool binary) {
    Reply reply;
    const std::string text = Trim(command);
    const std::vector<std::string> words = Words(text);
    if (words.empty() || words[0] == "\\")
        return reply;
    if (words[0] == ":") {
        LearnDefinitions(text);
        return reply;
    }
    if (words.size() == 4 && words[2].size() > 1 && words[2][0] == '}' &&
        (words[3] == "TABLE!" || words[3] == "TRange!")) {
        long long first = 0, second = 0;
        if (ParseInt(words[0], &first) && ParseInt(words[1], &second) && second >= 0 && second < (1 << 24)) {
            std::vector<int32_t>& table = m_tables[words[2].substr(1)];
            if (words[3] == "TABLE!") {
                if (table.size() <= static_cast<size_t>(second))
                    table.resize(static_cast<size_t>(second) + 1, 0);
                table[static_cast<size_t>(second)] = static_cast<int32_t>(first);
                return reply;
            }
            // "end start }T TRange!\r" and the elements' bytes.
            const size_t cr = payload.find('\r');
            const std::string data =
                binary && cr != std::string::npos ? payload.substr(cr + 1) : std::string();
            if (first >= second && first < (1 << 24)) {
                if (table.size() < static_cast<size_t>(first))
                    table.resize(static_cast<size_t>(first), 0);
                for (long long index = second; index < first; ++index) {
                    const size_t at = static_cast<size_t>(index - second) * 4;
                    if (at + 4 > data.size())
                        break;
                    table[static_cast<size_t>(index)] = static_cast<int32_t>(Le32(data, at));
                }
                return reply;
            }
        }
    }
    if (text == "STREAM.PVARS") {
        client.streamPosition = 0;
        return reply;
    }
    const auto learnt = m_words.find(words[0]);
    if (learnt != m_words.end()) {
        reply.bytes = learnt->second;
        return reply;
    }
    reply.status = kUnknownWord;
    reply.bytes = words[0] + " ?";
    return reply;
}

void FakeControlEngine::LearnDefinitions(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::string definition = Trim(line);
        if (definition.size() < 2 || definition[0] != ':' || definition[1] != ' ')
            continue;
        std::istringstream in(definition.substr(2));
        std::string name;
        if (!(in >> name))
            continue;
        // The body prints the text between '." ' and the next '"'.
        std::string printed;
        const size_t open = definition.find(".\" ");
        if (open != std::string::npos) {
            const size_t close = definition.find('"', open + 3);
            if (close != std::string::npos)
                printed = definition.substr(open + 3, close - open - 3);
        }
        m_words[name] = printed;
    }
}

bool FakeControlEngine::AddRule(const Rule& rule) {
    if (rule.replies.empty())
        return false;
    CompiledRule compiled{rule, {}, 0};
    if (rule.match == Match::pattern) {
        try {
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
    std::vector<Rule> rules;
    bool powerup = false;
    if (!ParseRules(in, &rules, &powerup, error))
        return false;
    for (size_t index = 0; index < rules.size(); ++index)
        if (!AddRule(rules[index])) {
            if (error)
                *error =
                    "rule " + std::to_string(index + 1) + ": bad pattern \"" + rules[index].command + "\"";
            return false;
        }
    if (powerup)
        SetPowerup(true);
    return true;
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
    std::lock_guard lock(m_mutex);
    m_bRefuse = true;
    m_refusedFlags = flagsMask;
    m_refusedStatus = status;
}

bool FakeControlEngine::LearntWord(const std::string& word, std::string* text) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_words.find(word);
    if (found == m_words.end())
        return false;
    if (text)
        *text = found->second;
    return true;
}

std::vector<int32_t> FakeControlEngine::Table(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_tables.find(name);
    return found == m_tables.end() ? std::vector<int32_t>{} : found->second;
}

void FakeControlEngine::SetPersistentValues(const std::string& bytes) {
    std::lock_guard lock(m_mutex);
    m_persistentValues = bytes;
}

void FakeControlEngine::SetRedundancyBlock(const std::vector<uint8_t>& block) {
    std::lock_guard lock(m_mutex);
    m_redundancy = block;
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
    std::lock_guard lock(m_mutex);
    return m_nConnections;
}
