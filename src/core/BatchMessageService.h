#pragma once
// The message service of a batch run: nobody is at the screen, so a message never blocks. Its
// text becomes the batch message (what the results file reports for the step) and the default
// button answers. The error number of the step is kept beside it.

#include "core/MessageService.h"

#include <mutex>

class BatchMessageService : public MessageService {
public:
    int Show(const NxMessage& message) override;

    std::string LastMessage() const;
    uint32_t LastFlags() const;
    size_t MessageCount() const;

    int ErrorNumber() const;
    void SetErrorNumber(int number);

private:
    mutable std::mutex m_mutex;
    std::string m_lastMessage;
    uint32_t m_lastFlags = MB_OK;
    size_t m_count = 0;
    int m_errorNumber = 0;
};
