#pragma once
// WM_DOWNLOAD_PROGRESS (2045): what a download tells its progress window. wParam carries the
// command in its high 16 bits and the argument in its low 16 bits; lParam a value or a status.
// The event owns its text (command 11), so a text posted and never delivered is freed with the
// event, and a receiver that drains its queue frees them all.
//
// Commands are posted, except the cancel query (command 8), which is sent: the sender waits for
// the receiver's answer (99 to stop, 0 to go on) from the receiver's own thread.

#include "core/NxLumenString.h"

#include <QEvent>

#include <cstdint>
#include <memory>

class QObject;

inline constexpr int WM_DOWNLOAD_PROGRESS = 2045;

class NxDownloadProgressEvent : public QEvent {
public:
    NxDownloadProgressEvent(int message, uint32_t wParam, int64_t lParam,
                            std::unique_ptr<NxLumenString> text = nullptr);

    uint32_t WParam() const { return m_wParam; }
    uint16_t Command() const { return static_cast<uint16_t>(m_wParam >> 16); }
    uint16_t Argument() const { return static_cast<uint16_t>(m_wParam & 0xFFFF); }
    int64_t LParam() const { return m_lParam; }
    // The text of command 11, or null; TakeText hands it over to the receiver.
    const NxLumenString* Text() const { return m_text.get(); }
    std::unique_ptr<NxLumenString> TakeText() { return std::move(m_text); }

    // The receiver's answer to a sent command (the cancel query's 99 or 0).
    int Result() const { return m_nResult; }
    void SetResult(int result) { m_nResult = result; }

    static uint32_t MakeWParam(uint16_t command, uint16_t argument) {
        return static_cast<uint32_t>(command) << 16 | argument;
    }

private:
    uint32_t m_wParam;
    int64_t m_lParam;
    std::unique_ptr<NxLumenString> m_text;
    int m_nResult = 0;
};

// Posts a command to the receiver (nothing when it is null).
void NxPostDownloadProgress(QObject* receiver, int message, uint16_t command, uint16_t argument,
                            int64_t lParam, std::unique_ptr<NxLumenString> text = nullptr);
// Sends a command to the receiver on the receiver's thread and answers its result (0 when the
// receiver is null). The calling thread waits; the receiver's thread must be running its event
// loop unless it is the calling thread.
int NxSendDownloadProgress(QObject* receiver, int message, uint16_t command, uint16_t argument,
                           int64_t lParam);
