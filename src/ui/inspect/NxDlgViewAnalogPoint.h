#pragma once
// "View Analog Point" (template 2551): the live view of one analog point in Debug mode: its
// internal and external values, whether the point and its I/O unit are enabled and, on units of
// the newer family, the channel's quality and engineering units. An external value outside the
// point's valid range shows on orange. The view opens collapsed (IVAL and XVAL only); ">>" or
// the caption's minimise and maximise boxes toggle the expanded layout, where IVAL, an
// output's XVAL and the point's enable state can be changed and written back with Apply.
//
// The valid range comes from the point's channel type or module definition (lowest reading,
// range low, range high, highest reading), carried over to the point's scaling in proportion;
// a subroutine parameter's range is every float. Pausing follows the digital point view: the
// focus in an editable field (tab-stop focus policy) pauses while expanded, and the view stays
// paused while the focus moves between those fields and Apply.

#include "ui/inspect/NxLivePointView.h"

#include <memory>

class NxAnalogModuleDefinition;
class NxAnalogPoint;
class NxTLMChannelDefinition;
class QLineEdit;
namespace Ui {
class NxDlgViewAnalogPoint;
}

// The valid range of a point: low and high as the point's values go (high below low with
// reversed scaling).
struct NxAnalogValidRange {
    float low = 0.0f;
    float high = 0.0f;
    // Whether the value lies in the range, in the order the ends give; never for a NaN.
    bool Contains(float value) const;
    // From the definition's four readings (lowest, range low, range high, highest) and the
    // point's scaling (scaled: the values at range low and range high). A zero-width range
    // falls back to the scaled values.
    static NxAnalogValidRange FromReadings(float lowest, float rangeLow, float rangeHigh, float highest,
                                           bool scaled, float scaledLow, float scaledHigh);
};

class NxDlgViewAnalogPoint : public NxLivePointView {
public:
    static constexpr int kTemplateId = 2551;
    static constexpr int kNameId = 3454;
    static constexpr int kPointStatusId = 3458;
    static constexpr int kUnitStatusId = 3459;
    static constexpr int kIvalId = 3463;
    static constexpr int kXvalId = 3464;
    static constexpr int kApplyId = 3465;
    static constexpr int kPointSpinId = 3466;
    static constexpr int kExpandId = 3468;
    static constexpr int kWatchId = 3473;
    static constexpr int kChartId = 3479;
    static constexpr int kSubroutineId = 3481;
    static constexpr int kMoreInfoId = 3488;
    static constexpr int kOpenParentId = 3489;
    static constexpr int kTypeId = 3493;
    static constexpr int kUnitsId = 3495;
    static constexpr int kQualityId = 3496;

    // The XVAL tooltip while its value is outside the valid range.
    static const char* const kOutOfRangeTip;

    // Opens the view on a copy of the point and starts scanning; the view owns itself.
    explicit NxDlgViewAnalogPoint(const NxAnalogPoint& point);
    ~NxDlgViewAnalogPoint() override;

    int GetHelpTopicId() const override { return 16001; }
    int GetControlHelpId(int) const override { return 0; }
    bool IsChannelTypeSet() const override { return m_pChannelDefinition != nullptr; }

    const NxAnalogValidRange& ValidRange() const { return m_Range; }
    // The background a value or status field shows.
    QColor FieldColour(int id) const;
    bool IsEditable(int id) const;

    void OnApply() override;

protected:
    void OnInitDialog() override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;
    void OnFocusControlChanged(int id) override;
    // With one watch window open the point goes straight into it.
    void OnAddWatch() override;

private:
    bool IsParameter() const { return m_bInspectIsParam != 0; }
    void ApplyLayout(int mode) override;
    void ComputeValidRange();
    bool ShowContext(const NxPointRecord& values);
    void UpdateXvalColour();
    void SetColour(QLineEdit* field, QColor& member, const QColor& colour);
    void Repaint(QLineEdit* field);
    void SetWritable(QLineEdit* field, bool writable);
    void OnSpin(int position);
    void OnEdited(QLineEdit* field);

    std::unique_ptr<Ui::NxDlgViewAnalogPoint> m_ui;
    bool m_bIsInput = false;
    const NxTLMChannelDefinition* m_pChannelDefinition = nullptr;
    const NxAnalogModuleDefinition* m_pModuleDefinition = nullptr;
    NxAnalogValidRange m_Range;
    QColor m_crUnitStatus;
    QColor m_crPointStatus;
    QColor m_crIval;
    QColor m_crXval;
};
