#pragma once
// One cross-reference of an item: the chart, the block and the instruction that refer to it.
// Items gather these during a reference-count run; the printed listing consumes them.
// Nothing of it is stored.

#include "core/NxLumenString.h"
#include "platform/archive/NxObject.h"

class NxXrefDatum : public NxObject {
    NX_DECLARE_SERIAL(NxXrefDatum)
public:
    NxXrefDatum() = default;
    NxXrefDatum(NxLumenString first, NxLumenString second, NxLumenString third);
    NxXrefDatum(const NxXrefDatum&) = default;
    NxXrefDatum& operator=(const NxXrefDatum&) = default;
    ~NxXrefDatum() override = default;

    // The referencing chart.
    NxLumenString GetFirstText() const { return m_strFirst; }
    // The referencing block, each CR LF pair of a multi-line block name turned into one blank.
    NxLumenString GetSecondText() const;
    // The referencing instruction.
    NxLumenString GetThirdText() const { return m_strThird; }

    // Stores nothing.
    void Serialize(NxArchive& ar) override;

private:
    NxLumenString m_strFirst;
    NxLumenString m_strSecond;
    NxLumenString m_strThird;
};
