#pragma once
// The user's choices for printing flowchart graphics: scaled by a percentage of the normal size
// ("Adjust to", 0) or fitted to pages across and down ("Fit to", 1), and whether each page has a
// header. The application keeps one record from start-up to exit, never stored, so every start
// begins with the defaults; a print job works on a copy of it.
//
// The pages and the percentage are kept whatever the mode, so switching back brings the earlier
// values back. The ranges (pages 1..255, percent 1..1000) are the page set-up dialog's to
// enforce, not the record's.

#include "platform/archive/NxObject.h"

#include <cstdint>
#include <memory>

class NxPageSetup : public NxObject {
    NX_DECLARE_SERIAL(NxPageSetup)

public:
    static constexpr int32_t kAdjustTo = 0;
    static constexpr int32_t kFitTo = 1;

    NxPageSetup() = default;
    NxPageSetup(const NxPageSetup&) = default;
    ~NxPageSetup() override = default;

    // Copies the five choices of the other record.
    virtual NxPageSetup& CopyFrom(const NxPageSetup& other);
    // A new record equal to this one; the caller owns it.
    virtual std::unique_ptr<NxPageSetup> Clone() const;

    int32_t m_nScaleMode = kFitTo;
    uint8_t m_byPagesWide = 1;
    uint8_t m_byPagesTall = 1;
    int32_t m_nPercent = 100;
    int32_t m_bPrintHeader = 1;
};
