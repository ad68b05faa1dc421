#pragma once
// A message service for tests: it records every message and answers from a script, or with the
// default button when the script is empty. Safe to call from any thread.

#include "core/MessageService.h"

#include <deque>
#include <mutex>

class ScriptedMessageService : public MessageService {
public:
    // Answers the next message with answer; an answer that is not one of that message's buttons
    // raises std::logic_error, so a wrong script fails the test at the message it was meant for.
    void QueueAnswer(int answer);
    size_t PendingAnswers() const;

    int Show(const NxMessage& message) override;

    std::vector<NxMessage> Messages() const;
    std::vector<std::string> Texts() const;
    size_t Count() const;
    // The last message, or an empty one when none was shown.
    NxMessage Last() const;
    // Forgets the messages and the answers not used.
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::deque<int> m_script;
    std::vector<NxMessage> m_messages;
};
