#pragma once
// "Inspect Variable" (template 3001): the live value of a 32-bit or 64-bit integer, float,
// timer or string variable in Debug mode, written back with Apply. The window opens compact
// (the value only, read-only); ">>" (or the minimise and maximise boxes) toggles the expanded
// layout, where the value can be edited: the focus in the value field (or the byte list of a
// string) pauses the refresh, Apply writes and resumes, the focus moving elsewhere resumes.
// A value that does not read shows a balloon at its field and sends nothing.

#include "debugger/engine/NxLiveValueRecords.h"
#include "ui/inspect/NxInspectEntry.h"
#include "ui/inspect/NxLiveInspectDialog.h"

#include <memory>

class NxLumenVariable;
namespace Ui {
class NxDlgVariableInspect;
}

class NxDlgVariableInspect : public NxLiveInspectDialog {
public:
    static constexpr int kTemplateId = 3001;
    static constexpr int kNameId = 3902;
    static constexpr int kValueId = 3901;
    static constexpr int kStringValueId = 3903;
    static constexpr int kApplyId = 3907;
    static constexpr int kWatchId = 3916;
    static constexpr int kModeId = 3931;
    static constexpr int kMoreInfoId = 3925;
    static constexpr int kBytesId = 3918;
    static constexpr int kChartId = 3922;
    static constexpr int kSubroutineId = 3924;
    static constexpr int kWidthId = 3906;
    static constexpr int kLayoutId = 3914;

    // Value kinds.
    static constexpr int kIntegerKind = 2;
    static constexpr int kFloatKind = 4;
    static constexpr int kStringKind = 8;

    // Opens the window on a copy of the variable and starts scanning; the window owns itself.
    explicit NxDlgVariableInspect(const NxLumenVariable& variable);
    ~NxDlgVariableInspect() override;

    bool IsCompact() const { return m_bCompact; }
    // The value field in use: 3903 for strings, 3901 otherwise.
    QWidget* ValueField() const;
    // Switches between the compact and the expanded layout.
    void ToggleLayout();

    int GetHelpTopicId() const override { return 19001; }

protected:
    void OnInitDialog() override;
    void OnDestroy() override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;
    void OnDisplayFormatChanged() override;
    void OnFocusControlChanged(int id) override;
    // With one watch window open the variable goes straight into it.
    void OnAddWatch() override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsString() const { return m_nValueKind == kStringKind; }
    bool Is64() const;
    bool IsTimer() const;
    void LayoutControls();
    void UpdateValueReadOnly();
    void ShowString(const NxStringValueRecord& value);
    void ShowNumber(const NxTextValueRecord& value);
    // Shows the context of a local variable; false when there is none (the value shows "N/A").
    bool ShowContext(int32_t chartId, int32_t isGlobal);
    void SetValueText(const NxLumenString& text);
    void SetValueBackground(const QColor& colour);
    void OnValueEdited();
    void OnApply();
    NxInspectValueKind EntryKind() const;
    void OnByteLineSelected(int line);
    void Resume();

    std::unique_ptr<Ui::NxDlgVariableInspect> m_ui;
    int m_nValueKind = kFloatKind;
    NxTextValueRecord m_LastValue;
    NxStringValueRecord m_LastString{};
    bool m_bHasControlChars = false;
    bool m_bCompact = true;
    bool m_bSettingText = false;
    bool m_bHasContext = true;
    int m_nStringWidth = 0;
    QSize m_sizeValueField;
};
