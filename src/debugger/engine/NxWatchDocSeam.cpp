/*
 * Hands the view's published request to the engine's thread as a copy, under one lock and only
 * while registered and ready.
 */
#include "debugger/engine/NxWatchDocSeam.h"

std::optional<NxWatchScanRequest> NxWatchDocSeam::TakeScanRequest() {
    std::lock_guard lock(m_mutex);
    if (!m_pWindow || m_bParentIconic || !m_bReady || !m_request)
        return std::nullopt;
    m_bReady = false;
    return m_request;
}

void NxWatchDocSeam::SetRegistered(bool registered) {
    std::lock_guard lock(m_mutex);
    m_bReady = registered;
    m_bRegistered = registered;
}
