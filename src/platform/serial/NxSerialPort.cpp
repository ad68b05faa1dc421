/*
 * Opens a serial device and hands it out as a port object that owns the descriptor and closes it
 * when destroyed. The descriptor is non-blocking, so waiting for input is done by poll in Read,
 * and Write takes what fits at once. A call that would block or is interrupted counts as zero
 * bytes; other failures come back as negative error numbers.
 */
#include "platform/serial/NxSerialPort.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The table runs from fast to slow, so the first rate not above the wanted one is the nearest
// below it: 100000 gives 57600. Anything under 300 still gets 300.
speed_t SpeedOf(int baudRate) {
    static const struct {
        int rate;
        speed_t speed;
    } kRates[] = {{230400, B230400}, {115200, B115200}, {57600, B57600}, {38400, B38400},
                  {19200, B19200},   {9600, B9600},     {4800, B4800},   {2400, B2400},
                  {1200, B1200},     {600, B600},       {300, B300}};
    for (const auto& entry : kRates)
        if (baudRate >= entry.rate)
            return entry.speed;
    return B300;
}

class PosixSerialPort : public NxSerialPort {
public:
    explicit PosixSerialPort(int fd) : m_fd(fd) {}
    ~PosixSerialPort() override { ::close(m_fd); }

    int Read(uint8_t* buffer, size_t size, int waitMs) override {
        pollfd entry{m_fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, waitMs);
        if (ready < 0)
            return errno == EINTR ? 0 : -errno;
        if (ready == 0)
            return 0;
        const ssize_t count = ::read(m_fd, buffer, size);
        if (count < 0)
            return (errno == EAGAIN || errno == EINTR) ? 0 : -errno;
        return static_cast<int>(count);
    }

    int Write(const uint8_t* data, size_t size) override {
        const ssize_t count = ::write(m_fd, data, size);
        if (count < 0)
            return (errno == EAGAIN || errno == EINTR) ? 0 : -errno;
        return static_cast<int>(count);
    }

    int SetParity(NxParity parity) override {
        termios settings{};
        if (::tcgetattr(m_fd, &settings) != 0)
            return errno;
        // All three parity bits are cleared first, so None needs no branch. With CMSPAR set,
        // PARODD selects mark and its absence space.
        settings.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CMSPAR);
        if (parity == NxParity::Mark)
            settings.c_cflag |= PARENB | CMSPAR | PARODD;
        else if (parity == NxParity::Space)
            settings.c_cflag |= PARENB | CMSPAR;
        // TCSANOW does not wait for queued output, so let the transmitter run empty before
        // switching parity.
        return ::tcsetattr(m_fd, TCSANOW, &settings) == 0 ? 0 : errno;
    }

    bool IsTransmitterEmpty() override {
        int pending = 0;
        // A port that cannot report its queue counts as empty, so a caller polling for true is not
        // held forever.
        if (::ioctl(m_fd, TIOCOUTQ, &pending) != 0)
            return true;
        return pending == 0;
    }

private:
    int m_fd;
};

} // namespace

std::unique_ptr<NxSerialPort> NxOpenSerialDevice(const std::string& devicePath, int baudRate, int& error) {
    error = 0;
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    termios settings{};
    if (::ioctl(fd, TIOCEXCL) != 0 || ::tcgetattr(fd, &settings) != 0) {
        // Keep errno before close, which may change it.
        error = errno;
        ::close(fd);
        return nullptr;
    }
    // Binary: no translation, no parity checking, no stripping, no special characters.
    ::cfmakeraw(&settings);
    settings.c_iflag &= ~static_cast<tcflag_t>(INPCK | IGNPAR | PARMRK | ISTRIP | IXON | IXOFF);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | CRTSCTS | PARODD);
    settings.c_cflag |= CS8 | CLOCAL | CREAD | PARENB | CMSPAR;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    ::cfsetispeed(&settings, SpeedOf(baudRate));
    ::cfsetospeed(&settings, SpeedOf(baudRate));
    if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixSerialPort>(fd);
}
