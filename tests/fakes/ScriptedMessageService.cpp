/*
 * Stands in for the user in front of message boxes: Show logs the message, then takes the oldest
 * queued answer and checks it against the buttons that the message's flags allow. One mutex guards
 * both the log and the script, and the readers hand out copies, so a test can look while other
 * threads still show messages.
 */
#include "fakes/ScriptedMessageService.h"

#include <algorithm>
#include <stdexcept>

void ScriptedMessageService::QueueAnswer(int answer) {
    std::lock_guard lock(m_mutex);
    m_script.push_back(answer);
}

size_t ScriptedMessageService::PendingAnswers() const {
    std::lock_guard lock(m_mutex);
    return m_script.size();
}

int ScriptedMessageService::Show(const NxMessage& message) {
    std::lock_guard lock(m_mutex);
    m_messages.push_back(message);
    if (m_script.empty())
        return NxMessageDefaultAnswer(message.flags);
    const int answer = m_script.front();
    // The answer is taken before it is checked, so one that does not fit is used up too, and its
    // message is already in the log.
    m_script.pop_front();
    const std::vector<int> buttons = NxMessageAnswers(message.flags);
    if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end())
        throw std::logic_error("scripted answer " + std::to_string(answer) +
                               " is not a button of the message \"" + message.text + "\"");
    return answer;
}

std::vector<NxMessage> ScriptedMessageService::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<std::string> ScriptedMessageService::Texts() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (const NxMessage& message : m_messages)
        texts.push_back(message.text);
    return texts;
}

size_t ScriptedMessageService::Count() const {
    std::lock_guard lock(m_mutex);
    return m_messages.size();
}

NxMessage ScriptedMessageService::Last() const {
    std::lock_guard lock(m_mutex);
    return m_messages.empty() ? NxMessage{} : m_messages.back();
}

void ScriptedMessageService::Clear() {
    std::lock_guard lock(m_mutex);
    m_messages.clear();
    m_script.clear();
}
