#pragma once
// "View Digital Point" (template 2503): the live view of one digital point in Debug mode. It
// shows the point's state, its latches and its feature value (a count, a measurement, or a
// time-proportional output's period and percent) as IVAL and XVAL, the communication state of
// the point and its I/O unit and, where the unit reports it, the channel's quality. The view
// opens collapsed (one value pair); ">>" or the caption's minimise and maximise boxes toggle
// the expanded layout, where values can be changed and written back with Apply.
//
// Editing. A value field the user may change carries the tab-stop focus policy
// (Qt::StrongFocus); the refresh gives and takes it with the field's spin. The focus in such a
// field pauses the view while it is expanded, and the view stays paused while the focus moves
// between those fields and Apply; anywhere else it resumes and the next record rewrites every
// field. Apply writes the whole record as last received with the user's values laid over it.

#include "ui/inspect/NxLivePointView.h"

#include <array>
#include <memory>

class NxDigitalFeatureDefinition;
class NxDigitalPoint;
class NxTLMChannelDefinition;
class NxUpDownControl;
class QLineEdit;
namespace Ui {
class NxDlgViewDigitalPoint;
}

class NxDlgViewDigitalPoint : public NxLivePointView {
public:
    static constexpr int kTemplateId = 2503;
    static constexpr int kStateIvalId = 3401;
    static constexpr int kStateXvalId = 3402;
    static constexpr int kFeature1IvalId = 3404;
    static constexpr int kFeature1XvalId = 3405;
    static constexpr int kFeature2IvalId = 3407;
    static constexpr int kFeature2XvalId = 3408;
    static constexpr int kFeature3IvalId = 3410;
    static constexpr int kFeature3XvalId = 3411;
    static constexpr int kNameId = 3414;
    static constexpr int kPointStatusId = 3418;
    static constexpr int kUnitStatusId = 3419;
    static constexpr int kApplyId = 3420;
    static constexpr int kStateIvalSpinId = 3422;
    static constexpr int kFeature1IvalSpinId = 3423;
    static constexpr int kFeature2IvalSpinId = 3424;
    static constexpr int kStateXvalSpinId = 3425;
    static constexpr int kFeature1XvalSpinId = 3426;
    static constexpr int kFeature2XvalSpinId = 3427;
    static constexpr int kPointSpinId = 3428;
    static constexpr int kExpandId = 3429;
    static constexpr int kWatchId = 3433;
    static constexpr int kChartId = 3439;
    static constexpr int kSubroutineId = 3441;
    static constexpr int kMoreInfoId = 3451;
    static constexpr int kTypeId = 3453;
    static constexpr int kClearFeature1Id = 3456;
    static constexpr int kClearFeature2Id = 3457;
    static constexpr int kClearFeature3Id = 3458;
    static constexpr int kOpenParentId = 3461;
    static constexpr int kQualityId = 3468;
    static constexpr int kIndexNoteId = 3469;

    // Opens the view on a copy of the point and starts scanning; the view owns itself.
    explicit NxDlgViewDigitalPoint(const NxDigitalPoint& point);
    ~NxDlgViewDigitalPoint() override;

    int GetHelpTopicId() const override { return 15501; }
    int GetControlHelpId(int) const override { return 0; }
    bool IsChannelTypeSet() const override { return m_pChannelDefinition != nullptr; }
    void SetDisplayFormat(uint32_t flags) override;

    // Mode 0 expanded, 1 collapsed.
    void ApplyLayout(int mode) override;
    // The background of a field (one of the ten coloured fields).
    QColor FieldColour(int id) const;
    // Whether the user may change the field now (it takes the focus by Tab).
    bool IsEditable(int id) const;
    const NxPointRecord& LastValues() const { return m_lastValues; }

    // ---- Commands ----
    void OnApply() override;
    // Clear buttons 1 to 3.
    void OnClearFeature(int row);

protected:
    void OnInitDialog() override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;
    void OnFocusControlChanged(int id) override;
    // With one watch window open a point of at most one portion goes straight into it.
    void OnAddWatch() override;

private:
    uint32_t Kind() const;
    bool IsOutput() const { return !m_bIsInput; }
    bool IsTpo() const;
    bool HasFeatureDefinition() const { return m_pFeatureDefinition != nullptr; }
    // The quadrature and high-speed counter features have no state or latches.
    bool HasNoState() const;
    void FindDefinitions(const NxDigitalPoint& point);
    QLineEdit* Field(int slot) const;
    int SlotOf(int id) const;
    void SetFieldColour(int slot, const QColor& colour);
    void SetValueFieldWritable(QLineEdit* field, bool writable);
    void SetFieldText(QLineEdit* field, const QString& text);
    void ShowOnOffValue(int slot, NxUpDownControl* spin, bool on, bool readOnly);
    bool ShowContext(const NxPointRecord& values);
    void ShowValues(const NxPointRecord& values, bool full);
    void ShowFeatureValues(const NxPointRecord& values, bool full);
    QString FormatInteger(int32_t value) const;
    void OnSpin(NxUpDownControl* spin, int position);
    void OnValueEdited(int id);
    void Pause();
    bool ReadFloat(QLineEdit* field, const char* name, float high, NxPointRecord& copy, size_t offset);

    std::unique_ptr<Ui::NxDlgViewDigitalPoint> m_ui;
    bool m_bIsInput = false;
    uint32_t m_uFeature = 0;
    const NxDigitalFeatureDefinition* m_pFeatureDefinition = nullptr;
    const NxTLMChannelDefinition* m_pChannelDefinition = nullptr;
    bool m_bHasIndexChannel = false;
    std::array<QColor, 10> m_crField;
    int m_nLayoutMode = 1;
    bool m_bHasContext = true;
    bool m_bRedundancy = false;
};
