/*
 * Holds the port records and the serial baud rate and mode of each port behind bounds-checked
 * access. The constructor numbers the records and fills in the defaults, and HasSerialSettings
 * guards the setting arrays in the getters and setters.
 */
#include "io/NxControllerPorts.h"

namespace {

// Ports 16 to 32 have a record but fail here, so SetBaudRate(16, 9600) returns 0 and
// GetBaudRate(16) still gives 230400.
bool HasSerialSettings(int port) {
    return port >= 0 && port < NxControllerPorts::kSerialSettingCount;
}

} // namespace

NxControllerPorts::NxControllerPorts() {
    for (int i = 0; i < kPortCount; ++i)
        m_Ports[static_cast<size_t>(i)].SetPort(static_cast<uint8_t>(i));
    m_BaudRates.fill(kDefaultBaudRate);
    m_Modes.fill(kModeNotConfigured);
}

// A negative number gives null too.
NxLumenPort* NxControllerPorts::GetPort(int number) {
    return number >= 0 && number < kPortCount ? &m_Ports[static_cast<size_t>(number)] : nullptr;
}

const NxLumenPort* NxControllerPorts::GetPort(int number) const {
    return number >= 0 && number < kPortCount ? &m_Ports[static_cast<size_t>(number)] : nullptr;
}

int32_t NxControllerPorts::GetBaudRate(int port) const {
    return HasSerialSettings(port) ? m_BaudRates[static_cast<size_t>(port)] : kDefaultBaudRate;
}

int32_t NxControllerPorts::GetMode(int port) const {
    return HasSerialSettings(port) ? m_Modes[static_cast<size_t>(port)] : kModeNotConfigured;
}

int NxControllerPorts::SetBaudRate(int port, int32_t baudRate) {
    if (!HasSerialSettings(port))
        return 0;
    m_BaudRates[static_cast<size_t>(port)] = baudRate;
    return 1;
}

int NxControllerPorts::SetMode(int port, int32_t mode) {
    if (!HasSerialSettings(port))
        return 0;
    m_Modes[static_cast<size_t>(port)] = mode;
    return 1;
}
