#pragma once
// "View PID Loop" (template 2807): the live tabbed view of a PID loop of the newer units. The
// main page shows the I/O unit's values (XVAL); the tabs hold the plot, the I/O details, the
// feed forward, the engine's values (IVAL) and, for a loop with an algorithm, the explanation
// of the last calculation. It pauses, applies and resumes as the one-page view does, and
// "Save Tuning" writes the live tuning into the strategy.

#include "ui/inspect/NxLiveInspectDialog.h"
#include "ui/inspect/NxPidViewSupport.h"

#include <map>
#include <memory>

class NxDlgViewPidAlgorithmTab;
class NxDlgViewPidIValTab;
class NxDlgViewPidIoDetailsTab;
class NxDlgViewPidMiscDetailsTab;
class NxDlgViewPidPlot;
class NxPidLoop;
class NxUpDownControl;
class QLineEdit;
namespace Ui {
class NxDlgViewPID2;
}

class NxDlgViewPID2 : public NxLiveInspectDialog {
public:
    static constexpr int kTemplateId = 2807;
    static constexpr int kApplyId = 3730;
    static constexpr int kSaveTuningId = 3740;
    static constexpr int kTabsId = 3738;
    static constexpr int kNameId = 3701;
    static constexpr int kErrorId = 3705;
    static constexpr int kCommId = 3707;
    static constexpr int kModeId = 3725;
    static constexpr int kIvalModeId = 3763;
    static constexpr int kCommSpinId = 3428;
    static constexpr int kModeSpinId = 3430;
    static constexpr int kIvalModeSpinId = 3765;
    static constexpr int kMinimumWidth = 605;
    static constexpr int kMinimumHeight = 570;
    static constexpr const char* kPlaceName = "View PID";
    static constexpr const char* kDashes = "-------------------";

    // The window of the loop, shown; null outside Debug mode.
    static NxDlgViewPID2* Open(const NxPidLoop& loop);

    explicit NxDlgViewPID2(const NxPidLoop& loop);
    ~NxDlgViewPID2() override;

    int GetHelpTopicId() const override { return 1; }
    int GetControlHelpId(int) const override { return 0; }
    void OnApply();
    void OnSaveTuning();
    // A spin moved by the user (position 1 or 2).
    void OnSpin(int spinId, int position);
    NxDlgViewPidPlot* Plot() const { return m_pPlot; }
    NxDlgViewPidAlgorithmTab* AlgorithmPage() const { return m_pAlgorithm; }
    const NxPidView::Record& StoredRecord() const { return m_stored; }
    // The title of the algorithm's tab; empty for a loop without one.
    static QString AlgorithmTitle(int algorithm);

protected:
    void OnInitDialog() override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;
    void SetScanning(bool on) override;
    void OnFocusControlChanged(int id) override;
    void changeEvent(QEvent* event) override;

private:
    const NxPidLoop& Loop() const;
    void FillDetails();
    void ShowError();
    void ShowCommEnable();
    void ShowValues();
    void ShowText(QLineEdit* field, const QString& text);
    void ShowMode(QLineEdit* field, NxUpDownControl* spin, bool& force, bool manual);
    // The colour of the main page's input, output or setpoint after a write.
    void OnRangeFieldChanged(QLineEdit* field);
    void OnEdited(QLineEdit* field);
    bool IsValueField(int id) const;
    void Pause();
    void Resume();
    void ClearStored();
    bool Changed(const QLineEdit* field) const;
    // One field's part of Apply, a value of the unit's record (xval) or of the engine's; false
    // ends Apply. out: the value as applied or, unchanged, as it reads.
    bool ApplyField(QLineEdit* field, const char* label, float low, float high, uint64_t bit, bool xval,
                    NxPidView::Changes& changes, float* out);
    void UpdateSaveTuning();

    std::unique_ptr<Ui::NxDlgViewPID2> m_ui;
    NxDlgViewPidPlot* m_pPlot = nullptr;
    NxDlgViewPidIoDetailsTab* m_pIoDetails = nullptr;
    NxDlgViewPidMiscDetailsTab* m_pMiscDetails = nullptr;
    NxDlgViewPidIValTab* m_pIval = nullptr;
    NxDlgViewPidAlgorithmTab* m_pAlgorithm = nullptr;
    NxPidView::Record m_stored{};
    // Whether the stored record is one the engine delivered with status 0 (not cleared since).
    bool m_bStoredGood = false;
    std::map<int, QString> m_editStartTexts;
    bool m_bInitialised = false;
    bool m_bRedirectFocus = false;
    bool m_bWasMinimised = false;
    bool m_bForceRefresh = true;
    bool m_bForceComm = true;
    bool m_bForceModeIval = true;
    bool m_bForceModeXval = true;
};
