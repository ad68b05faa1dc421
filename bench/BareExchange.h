#pragma once
// The baseline of the benchmarks that talk to the fake control engine: one request sent and its
// reply read over a plain socket, as the link does it: one recv() for the whole reply, more only
// when it arrives in parts.

#include <sys/socket.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Sends the framed request and reads one reply frame (a 32-bit length, then that many bytes)
// into reply; false on any failure.
inline bool BareExchange(int fd, const std::string& request, std::vector<char>& reply) {
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        return false;
    size_t have = 0;
    size_t want = 4;
    while (have < want) {
        const ssize_t count = recv(fd, reply.data() + have, reply.size() - have, 0);
        if (count <= 0)
            return false;
        have += static_cast<size_t>(count);
        if (have >= 4) {
            uint32_t length = 0;
            std::memcpy(&length, reply.data(), 4);
            want = 4 + length;
            if (want > reply.size())
                return false;
        }
    }
    return true;
}
