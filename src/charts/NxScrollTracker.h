#pragma once
// Scrolls a flowchart view while the user drags near its edges. The view makes one tracker
// when a drag (or the drawing of a connection) begins and deletes it when the drag ends; its
// two timers call OnSampleTimer every 80 ms and OnScrollTimer every 200 ms. The tracker
// scrolls once per edge band (18 pixels deep) the cursor rests in, but not while the cursor
// moves fast (the user is crossing the band, not resting in it). At most one tracker lives at
// a time.

#include "platform/gdi/NxGdiTypes.h"

#include <array>
#include <cstdint>

class NxScrollTracker {
public:
    // What the tracker asks of its view.
    class Host {
    public:
        virtual ~Host() = default;
        // The cursor position in screen coordinates.
        virtual NxPoint GetCursorPos() const = 0;
        // One line of the view's own horizontal (or vertical) scrolling: code 0 left (up), 1
        // right (down).
        virtual void Scroll(bool horizontal, int code) = 0;
    };

    static constexpr int kBandDepth = 18;
    static constexpr int kSampleTimerId = 22;
    static constexpr int kSampleInterval = 80;
    static constexpr int kScrollTimerId = 23;
    static constexpr int kScrollInterval = 200;
    // Cursor speeds above this (1024ths of a pixel per millisecond) do not scroll.
    static constexpr uint32_t kMaxRestingSpeed = 3071;

    // The bands are taken from the view's client rectangle in screen coordinates, once.
    NxScrollTracker(Host& host, const NxRect& clientOnScreen);
    ~NxScrollTracker();
    NxScrollTracker(const NxScrollTracker&) = delete;
    NxScrollTracker& operator=(const NxScrollTracker&) = delete;

    // Keeps the cursor position with the timer's time; armed once three samples exist.
    void OnSampleTimer(uint32_t timeMs);
    // Scrolls once per band holding the cursor (left, top, right, bottom), unless too fast.
    void OnScrollTimer();
    bool IsArmed() const { return m_bArmed; }
    // The cursor speed over the three samples: 1024ths of a pixel per millisecond.
    uint32_t GetSpeed() const;

    // The living tracker, or null.
    static NxScrollTracker* GetActive();

private:
    struct Sample {
        NxPoint position;
        uint32_t time = 0;
    };
    Host& m_Host;
    std::array<NxRect, 4> m_Bands;
    std::array<Sample, 3> m_Samples{};
    int m_nNextSample = 0;
    bool m_bArmed = false;
};
