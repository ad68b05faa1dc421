/*
 * Answers each message at once with the default its flags imply, keeping only the latest text and
 * flags plus a running count; one mutex guards this state, the error number included.
 */
#include "core/BatchMessageService.h"

int BatchMessageService::Show(const NxMessage& message) {
    std::lock_guard lock(m_mutex);
    m_lastMessage = message.text;
    m_lastFlags = message.flags;
    ++m_count;
    return NxMessageDefaultAnswer(message.flags);
}

std::string BatchMessageService::LastMessage() const {
    // Returned by value, so the copy is made before the lock is released and a later Show cannot
    // change it.
    std::lock_guard lock(m_mutex);
    return m_lastMessage;
}

uint32_t BatchMessageService::LastFlags() const {
    std::lock_guard lock(m_mutex);
    return m_lastFlags;
}

size_t BatchMessageService::MessageCount() const {
    std::lock_guard lock(m_mutex);
    return m_count;
}

int BatchMessageService::ErrorNumber() const {
    // Changes only through SetErrorNumber; showing a message leaves it alone.
    std::lock_guard lock(m_mutex);
    return m_errorNumber;
}

void BatchMessageService::SetErrorNumber(int number) {
    std::lock_guard lock(m_mutex);
    m_errorNumber = number;
}
