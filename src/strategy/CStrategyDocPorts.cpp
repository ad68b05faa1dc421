// The strategy document's controller ports and their serial I/O settings.

#include "strategy/CStrategyDoc.h"

#include "io/NxControllerPorts.h"

// Each method here hands its arguments unchanged to the port collection in m_pControllerPorts.
// Nothing checks the port number, rate, mode or pointer on the way, so the collection must exist
// before the first call.
NxLumenPort* CStrategyDoc::GetPort(int number) {
    return m_pControllerPorts->GetPort(number);
}

int32_t CStrategyDoc::GetPortBaudRate(int port) const {
    return m_pControllerPorts->GetBaudRate(port);
}

int32_t CStrategyDoc::GetPortMode(int port) const {
    return m_pControllerPorts->GetMode(port);
}

void CStrategyDoc::SetPortBaudRate(int port, int32_t baudRate) {
    m_pControllerPorts->SetBaudRate(port, baudRate);
}

void CStrategyDoc::SetPortMode(int port, int32_t mode) {
    m_pControllerPorts->SetMode(port, mode);
}
