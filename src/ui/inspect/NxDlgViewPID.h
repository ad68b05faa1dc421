#pragma once
// "View PID Loop" (template 2852): the live one-page view of a PID loop of the older units. It
// shows the control engine's values (IVAL) beside the I/O unit's (XVAL), the clamps, the
// sources and destination, and a plot of the loop below; values out of their valid ranges are
// orange. Focus in a value field pauses the refresh so the user can edit; Apply sends the
// changed XVAL values as one binary packet and the changed IVAL values as one text, then the
// refresh resumes.

#include "ui/inspect/NxLiveInspectDialog.h"
#include "ui/inspect/NxPidViewSupport.h"

#include <map>
#include <memory>

class NxDlgViewPidPlot;
class NxPidLoop;
class QLineEdit;
namespace Ui {
class NxDlgViewPID;
}

class NxDlgViewPID : public NxLiveInspectDialog {
public:
    static constexpr int kTemplateId = 2852;
    static constexpr int kHelpTopic = 17001;
    static constexpr int kApplyId = 3730;
    static constexpr int kWatchId = 3737;
    static constexpr int kNameId = 3701;
    static constexpr int kErrorId = 3705;
    static constexpr int kCommId = 3707;
    static constexpr int kModeIvalId = 3716;
    static constexpr int kModeXvalId = 3725;
    static constexpr int kCommSpinId = 3428;
    static constexpr int kModeIvalSpinId = 3429;
    static constexpr int kModeXvalSpinId = 3430;
    static constexpr int kRangeTextId = 3731;
    static constexpr const char* kPlaceName = "View PID";
    static constexpr const char* kDashes = "-------------------";

    // The window of the loop, shown; null outside Debug mode.
    static NxDlgViewPID* Open(const NxPidLoop& loop);

    explicit NxDlgViewPID(const NxPidLoop& loop);
    ~NxDlgViewPID() override;

    int GetHelpTopicId() const override { return kHelpTopic; }
    void OnApply();
    // A spin moved by the user (position 1 or 2).
    void OnSpin(int spinId, int position);
    NxDlgViewPidPlot* Plot() const { return m_pPlot; }
    const NxPidView::Record& StoredRecord() const { return m_stored; }
    // The ranges the fields are checked against.
    float ValidInputLow() const { return m_fValidInputLow; }
    float ValidInputHigh() const { return m_fValidInputHigh; }

protected:
    void OnInitDialog() override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;
    void SetScanning(bool on) override;
    void OnFocusControlChanged(int id) override;

private:
    struct ValueField;
    const NxPidLoop& Loop() const;
    void ComputeRanges();
    void ShowError();
    void ShowCommEnable();
    void ShowValues();
    void ShowClamps();
    void ShowValue(QLineEdit* field, float value, bool inRange);
    void ShowMode(QLineEdit* field, class NxUpDownControl* spin, bool& force, bool automatic);
    void OnEditUpdate(QLineEdit* field);
    bool IsValueField(int id) const;
    void Pause();
    void Resume();
    void RecordEditStartTexts();
    bool Changed(const QLineEdit* field) const;
    // One field's part of Apply, a value of the unit's record (xval) or of the engine's; false
    // ends Apply.
    bool ApplyField(QLineEdit* field, float low, float high, uint64_t bit, bool xval,
                    NxPidView::Changes& changes);

    std::unique_ptr<Ui::NxDlgViewPID> m_ui;
    NxDlgViewPidPlot* m_pPlot = nullptr;
    NxPidView::Record m_stored{};
    std::map<int, QString> m_editStartTexts;
    bool m_bForceRefresh = true;
    bool m_bForceComm = true;
    bool m_bForceModeIval = true;
    bool m_bForceModeXval = true;
    // Ranges: the source points' valid and scaled ranges, the output point's range and the
    // maximum change's (span / 100 to span).
    float m_fValidInputLow = 0, m_fValidInputHigh = 0;
    float m_fValidSetpointLow = 0, m_fValidSetpointHigh = 0;
    float m_fInputScaledLow = 0, m_fInputScaledHigh = 0;
    float m_fSetpointScaledLow = 0, m_fSetpointScaledHigh = 0;
    float m_fOutputLow = 0, m_fOutputHigh = 0;
    float m_fMaxChangeLow = 0, m_fMaxChangeHigh = 0;
};
