#pragma once
// "View PID Loop" (template 2852): the live one-page view of a PID loop of the older units. It
// shows the control engine's values (IVAL) beside the I/O unit's (XVAL), the clamps, the
// sources and destination, and a plot of the loop below; values out of their valid ranges are
// orange. Focus in a value field pauses the refresh so the user can edit; Apply sends the
// changed XVAL values as one binary packet and the changed IVAL values as one text, then the
// refresh resumes.

#include "ui/inspect/NxPidViewDialog.h"

#include <memory>

class NxPidLoop;
class QLineEdit;
namespace Ui {
class NxDlgViewPID;
}

class NxDlgViewPID : public NxPidViewDialog {
public:
    static constexpr int kTemplateId = 2852;
    static constexpr int kHelpTopic = 17001;
    static constexpr int kWatchId = 3737;
    static constexpr int kModeIvalId = 3716;
    static constexpr int kModeXvalId = 3725;
    static constexpr int kModeIvalSpinId = 3429;
    static constexpr int kModeXvalSpinId = 3430;
    static constexpr int kRangeTextId = 3731;

    // The window of the loop, shown; null outside Debug mode.
    static NxDlgViewPID* Open(const NxPidLoop& loop);

    explicit NxDlgViewPID(const NxPidLoop& loop);
    ~NxDlgViewPID() override;

    int GetHelpTopicId() const override { return kHelpTopic; }
    void OnApply() override;
    // The ranges the fields are checked against.
    float ValidInputLow() const { return m_fValidInputLow; }
    float ValidInputHigh() const { return m_fValidInputHigh; }

protected:
    void OnInitDialog() override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;
    bool IsValueField(int id) const override;
    std::vector<int> EditableFieldIds() const override;
    void ForgetShownRecord() override;
    void ShowValues() override;

private:
    // A column of value fields: the engine's (IVAL) or the unit's (XVAL).
    struct Column {
        QLineEdit* scanRate;
        QLineEdit* input;
        QLineEdit* output;
        QLineEdit* setpoint;
        QLineEdit* gain;
        QLineEdit* integral;
        QLineEdit* derivative;
        QLineEdit* maxChange;
    };
    void ComputeRanges();
    void ShowClamps();
    void ShowValue(QLineEdit* field, float value, bool inRange);
    // The column from the record at offset; the engine's scan rate must be positive, and the
    // setpoint stays within its range.
    void ShowColumn(const Column& column, size_t offset, bool positiveScanRate, float setpointLow,
                    float setpointHigh);

    std::unique_ptr<Ui::NxDlgViewPID> m_ui;
    // Ranges: the source points' valid and scaled ranges, the output point's range and the
    // maximum change's (span / 100 to span).
    float m_fValidInputLow = 0, m_fValidInputHigh = 0;
    float m_fValidSetpointLow = 0, m_fValidSetpointHigh = 0;
    float m_fInputScaledLow = 0, m_fInputScaledHigh = 0;
    float m_fSetpointScaledLow = 0, m_fSetpointScaledHigh = 0;
    float m_fOutputLow = 0, m_fOutputHigh = 0;
    float m_fMaxChangeLow = 0, m_fMaxChangeHigh = 0;
};
