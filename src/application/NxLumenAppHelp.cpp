/*
 * Passes help requests to the installed handler; without one they are dropped.
 */
#include "application/NxLumenApp.h"

void NxLumenApp::WinHelp(uint32_t data, unsigned command) {
    if (m_helpHandler)
        m_helpHandler(data, command);
}
