#pragma once
// "Edit PID Loop", the older form (template 902): adds a PID loop of the older kind to one of
// the older I/O units or changes one. The input and setpoint come from a point or the host, the
// output goes to an analog output point whose module range bounds the clamps and the change
// rate; the scan rate is kept in whole milliseconds; square root and averaging are bits of the
// loop's two option words, which the Options button also edits. OK checks the fields with this
// form's messages and hands the working loop to ApplyPidLoopEdit, which stores it.

#include "items/pid/NxPidLoop.h"
#include "items/pid/NxPidLoopEdit.h"
#include "ui/controls/NxLumenDialog.h"
#include "ui/variables/NxPidDialogSupport.h"

#include <memory>
#include <vector>

class QComboBox;

namespace Ui {
class NxDlgEditPID;
}

class NxDlgEditPID : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 902;
    static constexpr int kHelpTopic = 7001;

    static constexpr int kNameId = 1801;
    static constexpr int kDescriptionId = 1828;
    static constexpr int kModeId = 1824;
    static constexpr int kOptionsId = 3;
    static constexpr int kScanRateId = 1812;
    static constexpr int kInputSourceId = 1802;
    static constexpr int kInputPointId = 1803;
    static constexpr int kInputInitialId = 1806;
    static constexpr int kInputInitialLabelId = 1829;
    static constexpr int kInputLowId = 1804;
    static constexpr int kInputHighId = 1805;
    static constexpr int kSquareRootId = 1830;
    static constexpr int kAverageId = 1832;
    static constexpr int kOutputPointId = 1809;
    static constexpr int kMaxChangeId = 1823;
    static constexpr int kLowerClampId = 1810;
    static constexpr int kUpperClampId = 1811;
    static constexpr int kSetpointSourceId = 1813;
    static constexpr int kSetpointPointId = 1814;
    static constexpr int kSetpointInitialId = 1815;
    static constexpr int kSetpointLowerId = 1816;
    static constexpr int kSetpointUpperId = 1817;
    static constexpr int kGainId = 1820;
    static constexpr int kTuneIId = 1821;
    static constexpr int kTuneDId = 1822;
    static constexpr int kEnableId = 1825;

    // Option word bits the form's check boxes set in both words.
    static constexpr uint16_t kSquareRootBit = 0x0800;
    static constexpr uint16_t kAverageBit = 0x0001;

    explicit NxDlgEditPID(const NxPidLoopEdit& edit, QWidget* parent = nullptr);
    ~NxDlgEditPID() override;

    const NxPidLoopEdit& GetEdit() const { return m_edit; }

    void OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    void DoDataExchange(NxDataExchange& dx) override;
    int GetHelpTopicId() const override { return kHelpTopic; }
    void OnFocusControlChanged(int id) override;

private:
    void LoadStoredLoop();
    void FillCodeLists();
    void FillPointLists();
    void ApplyOutputRange(bool apply);
    void ShowInputControls();
    void ShowSetpointControls();

    void OnInputSourceChanged();
    void OnInputPointChanged();
    void OnSetpointSourceChanged();
    void OnSetpointPointChanged();
    void OnOutputPointChanged();
    void OnModeChanged();
    void OnOptions();

    NxPidLists::PointLists PointListControls() const;
    bool CheckMissingPoints(int focusId);
    bool OfferMissing(QComboBox* list);
    // The list's entries and the selection it sets.
    std::vector<NxPidListEntry>& EntriesOf(QComboBox* list);
    int& SelectionOf(QComboBox* list);
    // Reads the controls into the working loop; false after a refusal (its balloon shows).
    bool ReadControls(NxPidLoop& loop);
    bool Refuse(QWidget* control, int messageId);
    bool RefuseText(QWidget* control, const std::string& text);

    std::unique_ptr<Ui::NxDlgEditPID> m_ui;
    NxPidLoopEdit m_edit;
    // The dialog's values; the floats and flags the fields show.
    NxPidLoop m_values;
    float m_fScanRate = 0.1f;
    float m_fInputHost = 0.0f;
    float m_fSetpointHost = 0.0f;
    int32_t m_bSquareRoot = 0;
    int32_t m_bAverage = 0;
    int m_nInputSource = PidSourceKind::Point;
    int m_nInputPointId = -1;
    int m_nSetpointSource = PidSourceKind::Host;
    int m_nSetpointPointId = -1;
    int m_nOutputPointId = -1;
    uint16_t m_wToAuto = 0;
    uint16_t m_wToManual = 0;
    std::vector<NxPidListEntry> m_InputEntries;
    std::vector<NxPidListEntry> m_SetpointEntries;
    std::vector<NxPidListEntry> m_OutputEntries;
};
