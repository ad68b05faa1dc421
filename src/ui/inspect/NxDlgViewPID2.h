#pragma once
// "View PID Loop" (template 2807): the live tabbed view of a PID loop of the newer units. The
// main page shows the I/O unit's values (XVAL); the tabs hold the plot, the I/O details, the
// feed forward, the engine's values (IVAL) and, for a loop with an algorithm, the explanation
// of the last calculation. It pauses, applies and resumes as the one-page view does, and
// "Save Tuning" writes the live tuning into the strategy.

#include "ui/inspect/NxPidViewDialog.h"

#include <initializer_list>
#include <memory>
#include <utility>

class NxDlgViewPidAlgorithmTab;
class NxDlgViewPidIValTab;
class NxDlgViewPidIoDetailsTab;
class NxDlgViewPidMiscDetailsTab;
class NxPidLoop;
class QLineEdit;
namespace Ui {
class NxDlgViewPID2;
}

class NxDlgViewPID2 : public NxPidViewDialog {
public:
    static constexpr int kTemplateId = 2807;
    static constexpr int kSaveTuningId = 3740;
    static constexpr int kTabsId = 3738;
    static constexpr int kModeId = 3725;
    static constexpr int kIvalModeId = 3763;
    static constexpr int kModeSpinId = 3430;
    static constexpr int kIvalModeSpinId = 3765;
    static constexpr int kMinimumWidth = 605;
    static constexpr int kMinimumHeight = 570;

    // The window of the loop, shown; null outside Debug mode.
    static NxDlgViewPID2* Open(const NxPidLoop& loop);

    explicit NxDlgViewPID2(const NxPidLoop& loop);
    ~NxDlgViewPID2() override;

    int GetHelpTopicId() const override { return 1; }
    int GetControlHelpId(int) const override { return 0; }
    void OnApply() override;
    void OnSaveTuning();
    NxDlgViewPidAlgorithmTab* AlgorithmPage() const { return m_pAlgorithm; }
    // The title of the algorithm's tab; empty for a loop without one.
    static QString AlgorithmTitle(int algorithm);

protected:
    void OnInitDialog() override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;
    void OnFocusControlChanged(int id) override;
    void changeEvent(QEvent* event) override;
    bool IsValueField(int id) const override;
    std::vector<int> EditableFieldIds() const override;
    void ForgetShownRecord() override;
    void ShowError() override;
    void ShowValues() override;

private:
    void FillDetails();
    void ShowText(QLineEdit* field, const QString& text);
    // Each field's value at its offset in the record (the engine's or the unit's) as text.
    void ShowTexts(size_t record, std::initializer_list<std::pair<QLineEdit*, NxPidView::Field>> fields);
    // The colour of the main page's input, output or setpoint after a write.
    void OnRangeFieldChanged(QLineEdit* field);
    void UpdateSaveTuning();

    std::unique_ptr<Ui::NxDlgViewPID2> m_ui;
    NxDlgViewPidIoDetailsTab* m_pIoDetails = nullptr;
    NxDlgViewPidMiscDetailsTab* m_pMiscDetails = nullptr;
    NxDlgViewPidIValTab* m_pIval = nullptr;
    NxDlgViewPidAlgorithmTab* m_pAlgorithm = nullptr;
    // Whether the stored record is one the engine delivered with status 0 (not cleared since).
    bool m_bStoredGood = false;
    bool m_bInitialised = false;
    bool m_bRedirectFocus = false;
    bool m_bWasMinimised = false;
};
