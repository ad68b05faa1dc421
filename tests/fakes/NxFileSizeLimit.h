#pragma once
// A full disk for the writes of this process, made by the system itself: while the object
// lives, no file may grow past the given size (RLIMIT_FSIZE), so the real write() that would
// put a byte beyond it writes what fits and then fails (EFBIG), below every buffer of Qt. The
// signal the system sends with that failure is ignored meanwhile. Files already larger stay
// readable; the tests write no other file while it lives.

#include <csignal>

#include <sys/resource.h>

class NxFileSizeLimit {
public:
    explicit NxFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~NxFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    NxFileSizeLimit(const NxFileSizeLimit&) = delete;
    NxFileSizeLimit& operator=(const NxFileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};
