#pragma once
// A serial port of the machine, opened on a device path ("/dev/ttyS0", a pty's slave): raw
// binary mode, 8 data bits, one stop bit, no flow control. Parity can be switched between
// writes, mark and space included (the addressed framing of the serial I/O units sends the
// address byte under mark parity and the rest under space parity). The operations are virtual
// so that a test can watch the port's use.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum class NxParity { None, Mark, Space };

class NxSerialPort {
public:
    virtual ~NxSerialPort() = default;

    // Waits up to waitMs for input and reads what has arrived, at most size bytes: the count
    // (0 when nothing came), or minus the system's error number.
    virtual int Read(uint8_t* buffer, size_t size, int waitMs) = 0;
    // Writes what the port takes now: the count, or minus the system's error number.
    virtual int Write(const uint8_t* data, size_t size) = 0;
    // 0, or the system's error number.
    virtual int SetParity(NxParity parity) = 0;
    // True once every byte written has left the port.
    virtual bool IsTransmitterEmpty() = 0;
};

// Opens the device for reading and writing, exclusively, at the baud rate (the nearest rate the
// system knows at or below it) with space parity. Null when it cannot be opened or set up
// (error holds the system's error number).
std::unique_ptr<NxSerialPort> NxOpenSerialDevice(const std::string& devicePath, int baudRate, int& error);
