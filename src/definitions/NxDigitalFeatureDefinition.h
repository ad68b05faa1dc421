#pragma once
// One feature of digital inputs (counter, quadrature, pulse measurements ...) or of digital
// outputs (time-proportional output, pulses ...): a record of "dinfeat.zel.def" or
// "doutfeat.zel.def". One line of four to six ','-separated fields:
//   id (hex), flags (hex), name, value label[, second text[, controller word]]
// The id is also the feature's point-kind bits: word 0 of the type mask of a digital point
// with this feature. The feature with id 0 stands for a point without a feature.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "definitions/NxDefinition.h"

class NxDigitalFeatureDefinition : public NxDefinition {
    NX_DECLARE_DYNAMIC(NxDigitalFeatureDefinition)
public:
    NxDigitalFeatureDefinition() = default;

    int ReadRecord(NxTextFileReader& file) override;
    // Reads the record from one line's text (without its line feed).
    int ParseRecordLine(std::string_view line);

    // Word 0 = the feature's id, other words 0.
    NxTypeMask GetTypeMask() const { return m_KindMask; }
    // The label of the feature's value in the digital point's inspection window.
    NxLumenString GetValueLabel() const { return m_strValueLabel; }
    NxLumenString GetSecondText() const { return m_strSecondText; }
    // The word a point declaration writes for a point with this feature.
    NxLumenString GetControllerWord() const { return m_strControllerWord; }

private:
    NxTypeMask m_KindMask;
    NxLumenString m_strValueLabel;
    NxLumenString m_strSecondText;
    NxLumenString m_strControllerWord;
};
