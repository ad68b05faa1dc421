#pragma once
// "View Event/Reaction" (template 2601): the live view of one event/reaction of an I/O unit in
// Debug mode. It shows the event/reaction's own state (communication, scanning, interrupt,
// event occurring and occurred, error), what its event watches (a point, or the unit's
// must-on/must-off masks) and what its reaction drives (a point, another event/reaction, a
// group or a PID loop), as the engine reports them; the state, the event and reaction point
// values can be changed and written back with Apply.
//
// Which fields exist is fixed at opening by the event and reaction definitions: the view first
// resolves everything the event/reaction names (definitions, unit, points, target, PID loop
// and its sources); when something is missing there is no window (IsResolved). The engine reads
// the event/reaction with those parts (GetEventReactionParts).
//
// Editing: the focus in an editable field (tab-stop focus policy) pauses the refresh, which
// stays paused while the focus moves between editable fields and Apply; changed fields turn
// magenta. Apply validates, writes the 19 state bytes and the point records, and scans again
// only when the write succeeded.

#include "debugger/engine/NxIoUnitRecords.h"
#include "ui/inspect/NxLiveInspectDialog.h"

#include <QHash>

#include <array>
#include <memory>

class NxEventDefinition;
class NxEventReaction;
class NxLedControl;
class NxReactionDefinition;
class NxUpDownControl;
class QLabel;
class QLineEdit;
namespace Ui {
class NxDlgViewEventReaction;
}

class NxDlgViewEventReaction : public NxLiveInspectDialog {
public:
    static constexpr int kTemplateId = 2601;
    static constexpr int kCommId = 3501;
    static constexpr int kErrorId = 3502;
    static constexpr int kCompareId = 3507;
    static constexpr int kOccurringIvalId = 3513;
    static constexpr int kOccurringXvalId = 3514;
    static constexpr int kOccurredIvalId = 3515;
    static constexpr int kScanIvalId = 3517;
    static constexpr int kInterruptIvalId = 3519;
    static constexpr int kEventPointNameId = 3526;
    static constexpr int kEventIvalId = 3528;
    static constexpr int kEventXvalId = 3530;
    static constexpr int kTargetId = 3535;
    static constexpr int kReactionIvalId = 3536;
    static constexpr int kReactionXvalId = 3537;
    static constexpr int kPidInputNameId = 3539;
    static constexpr int kPidInputIvalId = 3540;
    static constexpr int kPidInputXvalId = 3541;
    static constexpr int kPidOutputXvalId = 3545;
    static constexpr int kPidSetpointXvalId = 3549;
    static constexpr int kEventUnitStatusLabelId = 3552;
    static constexpr int kEventOnDigitId = 3553;
    static constexpr int kEventLedId = 3585;
    static constexpr int kReactionLedId = 3636;
    static constexpr int kEventOnMaskId = 3652;
    static constexpr int kApplyId = 3655;
    static constexpr int kCommSpinId = 3666;
    static constexpr int kOccurringIvalSpinId = 3656;
    static constexpr int kBinaryId = 3668;
    static constexpr int kHexId = 3669;
    static constexpr int kDecimalId = 3670;
    static constexpr int kEventOffMaskId = 3671;
    static constexpr int kAddWatchId = 3672;

    // Resolves the event/reaction; the window exists only when IsResolved (else delete it).
    explicit NxDlgViewEventReaction(const NxEventReaction& item);
    ~NxDlgViewEventReaction() override;

    bool IsResolved() const { return m_bResolved; }
    int GetHelpTopicId() const override { return 16501; }
    NxEventReactionParts GetEventReactionParts() const override { return m_Parts; }
    void SetDisplayFormat(uint32_t flags) override;

    // 0 decimal, 1 hexadecimal, 2 binary.
    void SetMomoDisplayBase(int base);
    QColor FieldColour(int id) const;
    bool IsEditable(int id) const;
    // The event (0) or reaction (1) group's LED of a point.
    NxLedControl* Led(int group, int point) const;
    // How often each LED was repainted by the refresh.
    int LedPaints(int group, int point) const { return m_LedPaints[group][point]; }
    float EventLow() const { return m_fEventLow; }
    float EventHigh() const { return m_fEventHigh; }
    float PidInputLow() const { return m_fPidInputLow; }
    float PidInputHigh() const { return m_fPidInputHigh; }

    void OnApply();

protected:
    void OnInitDialog() override;
    void OnDestroy() override;
    void SetScanning(bool on) override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;
    void OnFocusControlChanged(int id) override;

private:
    // The window's copy: the item's clone, or for a parameter the object the chart passes;
    // then the definitions, unit, points and targets of that copy.
    bool LoadEventReaction(const NxEventReaction& item);
    bool LoadParts(const NxEventReaction& item);
    void ShowParameterValuesUnavailable();
    const NxEventReaction& Item() const;
    bool EventIsMomo() const;
    bool ReactionIsMomo() const;
    bool ReactionIsPid() const;
    void LayoutFields();
    void CreateMomoArea(int group);
    void ShowMaskDigits(int group, uint32_t value);
    void ShowConfiguredValues();
    QString FormatConfigured(int kind, uint32_t value) const;
    QString FormatByPointKind(const NxTypeMask& kind, const uint8_t* bytes) const;
    void SetFieldReadOnly(QLineEdit* field, bool readOnly);
    void SetColour(QLineEdit* field, const QColor& colour);
    void SetText(QLineEdit* field, const QString& text);
    // Shows a spin position in its field with the texts of position 2 and 1.
    void ShowState(NxUpDownControl* spin, bool on);
    QLineEdit* FieldOfSpin(NxUpDownControl* spin) const;
    QString StateText(NxUpDownControl* spin, int position) const;
    void OnSpin(NxUpDownControl* spin, int position);
    void OnValueChanged(QLineEdit* field);
    void UpdateUnitStatusLeds(int group, const NxEventReactionRecord& values);
    void ShowPidValue(QLineEdit* field, float value, float low, float high);
    bool ReadPointValue(QLineEdit* field, int kind, const char* name, float low, float high, uint8_t* into);

    std::unique_ptr<Ui::NxDlgViewEventReaction> m_ui;
    std::array<std::array<NxLedControl*, 16>, 2> m_Leds{};
    std::array<std::array<QLabel*, 32>, 2> m_Digits{};
    std::array<QLabel*, 2> m_UnitStatusLabels{};
    std::array<QLineEdit*, 4> m_MaskEdits{};
    std::array<std::array<int, 16>, 2> m_LedPaints{};
    bool m_bResolved = false;
    int m_nMomoBase = -1;
    QHash<QLineEdit*, QColor> m_Colours;
    QList<QLineEdit*> m_EditableFields;
    bool m_bApplying = false;
    NxEventReactionRecord m_LastBlock{};
    NxEventReactionParts m_Parts;
    const NxEventDefinition* m_pEventDefinition = nullptr;
    const NxReactionDefinition* m_pReactionDefinition = nullptr;
    std::unique_ptr<NxLumenItem> m_pIoUnit;
    std::unique_ptr<NxLumenItem> m_pEventPoint;
    std::unique_ptr<NxLumenItem> m_pReactionPoint;
    std::unique_ptr<NxLumenItem> m_pTargetEventReaction;
    std::unique_ptr<NxLumenItem> m_pTargetGroup;
    std::unique_ptr<NxLumenItem> m_pPidLoop;
    std::unique_ptr<NxLumenItem> m_pPidInputPoint;
    std::unique_ptr<NxLumenItem> m_pPidSetpointPoint;
    std::unique_ptr<NxLumenItem> m_pPidOutputPoint;
    bool m_bPidInputFromHost = false;
    bool m_bPidSetpointFromHost = false;
    float m_fPidInputHigh = 0, m_fPidInputLow = 0, m_fPidSetpointHigh = 0, m_fPidSetpointLow = 0;
    float m_fPidOutputHigh = 0, m_fPidOutputLow = 0, m_fEventHigh = 0, m_fEventLow = 0;
    float m_fReactionHigh = 0, m_fReactionLow = 0;
};
