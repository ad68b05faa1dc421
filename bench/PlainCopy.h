#pragma once
// The baseline of the benchmarks that write files: a file copied into a new one with the
// system's read() and write() and nothing else (no sync, no temporary, no line-end mapping).

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

// Copies from into to (created or truncated); false on any failure. bytes grows by the size.
inline bool PlainCopy(const std::string& from, const std::string& to, std::vector<char>& buffer,
                      size_t& bytes) {
    if (buffer.size() < 64 * 1024)
        buffer.resize(64 * 1024);
    const int in = open(from.c_str(), O_RDONLY);
    if (in < 0)
        return false;
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = out >= 0;
    while (ok) {
        const ssize_t got = read(in, buffer.data(), buffer.size());
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = write(out, buffer.data(), static_cast<size_t>(got)) == got;
        bytes += static_cast<size_t>(got);
    }
    close(in);
    if (out >= 0)
        ok = close(out) == 0 && ok;
    return ok;
}
