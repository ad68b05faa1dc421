#pragma once
// The strategy's controller ports, owned by the strategy document: the 33 port records (record
// i has number i) and the serial I/O settings of the control engine's ports, a baud rate and a
// mode word per port (mode -1: not configured for I/O, 0: ASCII, any other value: binary). The
// serial settings exist for ports 0 to 15 (the document's file holds sixteen); other ports
// answer the defaults and keep no setting.

#include "io/NxLumenPort.h"

#include <array>
#include <cstdint>

class NxControllerPorts {
public:
    static constexpr int kPortCount = 33;
    static constexpr int kSerialSettingCount = 16;
    static constexpr int32_t kDefaultBaudRate = 230400;
    static constexpr int32_t kModeNotConfigured = -1;

    NxControllerPorts();

    // The record of port number 0 to 32; null above.
    NxLumenPort* GetPort(int number);
    const NxLumenPort* GetPort(int number) const;

    int32_t GetBaudRate(int port) const;
    int32_t GetMode(int port) const;
    // 0 (nothing kept) for a port without serial settings.
    int SetBaudRate(int port, int32_t baudRate);
    int SetMode(int port, int32_t mode);

private:
    std::array<NxLumenPort, kPortCount> m_Ports;
    std::array<int32_t, kSerialSettingCount> m_BaudRates;
    std::array<int32_t, kSerialSettingCount> m_Modes;
};
