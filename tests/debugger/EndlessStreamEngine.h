#pragma once
// A hostile control engine of the test's own: it speaks the link's framing on 127.0.0.1 and
// answers every request with status 0, the command "STREAM.PVARS" with the reply the test
// gives, and every read-more with a full block of bytes: its persistent-value stream never
// ends. It is bounded all the same: after the number of replies the test allows it closes its
// connections, and it stops at a deadline, so a client that never stops reading cannot hold
// the test.

#include "debugger/link/NxLinkFrame.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

class EndlessStreamEngine {
public:
    // From the read-more numbered stallAt on (1 the first; 0 never), the engine answers nothing
    // more and keeps the connection.
    explicit EndlessStreamEngine(std::string streamReply, int maxReplies = 100000,
                                 std::chrono::seconds lifetime = std::chrono::seconds(60), int stallAt = 0)
        : m_streamReply(std::move(streamReply)), m_maxReplies(maxReplies), m_stallAt(stallAt),
          m_deadline(std::chrono::steady_clock::now() + lifetime) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 4);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~EndlessStreamEngine() {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    EndlessStreamEngine(const EndlessStreamEngine&) = delete;
    EndlessStreamEngine& operator=(const EndlessStreamEngine&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
    // The blocks of the stream sent so far.
    int Blocks() const { return m_blocks; }
    // Requests of the kind received so far.
    int Received(uint8_t kind) const { return m_received[kind]; }

private:
    static constexpr uint32_t kBlock = 512;

    // The reply to one request.
    std::string Answer(uint8_t kind, uint32_t sequence, std::string_view payload) {
        ++m_received[kind];
        std::string body;
        if (kind == NxLinkFrame::kReadMore) {
            const uint32_t capacity =
                payload.size() >= 4
                    ? NxLinkFrame::ReadUInt32(reinterpret_cast<const uint8_t*>(payload.data()))
                    : 0;
            body.assign(std::min(capacity, kBlock), 'v');
            ++m_blocks;
        } else if ((kind == NxLinkFrame::kText || kind == NxLinkFrame::kBinary) &&
                   payload == "STREAM.PVARS") {
            body = m_streamReply;
        }
        std::string frame;
        NxLinkFrame::AppendUInt32(frame, static_cast<uint32_t>(NxLinkFrame::kReplyHeadSize + body.size()));
        frame.push_back(static_cast<char>(kind | NxLinkFrame::kReplyBit));
        NxLinkFrame::AppendUInt32(frame, sequence);
        NxLinkFrame::AppendUInt16(frame, 0);
        return frame + body;
    }

    // Answers the whole requests at the front of the bytes; false once the connection must end.
    bool Serve(int fd, std::string& bytes) {
        while (bytes.size() >= NxLinkFrame::kLengthSize) {
            const uint32_t length = NxLinkFrame::ReadUInt32(reinterpret_cast<const uint8_t*>(bytes.data()));
            if (length < NxLinkFrame::kRequestHeadSize || length > NxLinkFrame::kMaxFrameLength)
                return false;
            if (bytes.size() < NxLinkFrame::kLengthSize + length)
                return true;
            const auto* head = reinterpret_cast<const uint8_t*>(bytes.data()) + NxLinkFrame::kLengthSize;
            const std::string_view payload(bytes.data() + NxLinkFrame::kLengthSize +
                                               NxLinkFrame::kRequestHeadSize,
                                           length - NxLinkFrame::kRequestHeadSize);
            if (head[0] == NxLinkFrame::kReadMore && m_stallAt > 0 &&
                m_received[NxLinkFrame::kReadMore] + 1 >= m_stallAt) {
                ++m_received[head[0]];
                bytes.erase(0, NxLinkFrame::kLengthSize + length);
                continue;
            }
            const std::string reply = Answer(head[0], NxLinkFrame::ReadUInt32(head + 1), payload);
            bytes.erase(0, NxLinkFrame::kLengthSize + length);
            if (++m_replies > m_maxReplies)
                return false;
            for (size_t sent = 0; sent < reply.size();) {
                const ssize_t count = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (count <= 0)
                    return false;
                sent += static_cast<size_t>(count);
            }
        }
        return true;
    }

    void Run() {
        std::map<int, std::string> clients;
        while (!m_stop && std::chrono::steady_clock::now() < m_deadline) {
            std::vector<pollfd> entries{{m_listener, POLLIN, 0}};
            for (const auto& [fd, bytes] : clients)
                entries.push_back({fd, POLLIN, 0});
            if (::poll(entries.data(), entries.size(), 50) <= 0)
                continue;
            for (const pollfd& entry : entries) {
                if (!(entry.revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                if (entry.fd == m_listener) {
                    const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                    if (client >= 0)
                        clients[client];
                    continue;
                }
                char buffer[4096];
                const ssize_t count = ::recv(entry.fd, buffer, sizeof buffer, 0);
                std::string& bytes = clients[entry.fd];
                if (count > 0)
                    bytes.append(buffer, static_cast<size_t>(count));
                if (count <= 0 || !Serve(entry.fd, bytes)) {
                    ::close(entry.fd);
                    clients.erase(entry.fd);
                }
            }
        }
        for (const auto& [fd, bytes] : clients)
            ::close(fd);
    }

    std::string m_streamReply;
    int m_maxReplies;
    int m_stallAt;
    std::chrono::steady_clock::time_point m_deadline;
    int m_listener = -1;
    int m_port = 0;
    int m_replies = 0;
    std::atomic<int> m_blocks{0};
    std::atomic<int> m_received[256] = {};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
