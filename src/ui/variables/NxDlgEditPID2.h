#pragma once
// "Edit PID Loop" (template 903): adds a PID loop of the newer kind to an I/O unit or changes
// one. It edits where the loop reads its input and setpoint (a point, the host, or another loop
// of the unit), where it writes its output (a point or the host), the clamps and change limits,
// the forced output, the algorithm, mode, scan rate, tuning and feed forward. It offers to create
// a point that is typed but missing. OK checks every number against its range with a balloon
// naming the field, builds the working loop and hands it to ApplyPidLoopEdit, which stores it.

#include "core/NxTypeMaskWords.h"
#include "items/pid/NxPidLoop.h"
#include "items/pid/NxPidLoopEdit.h"
#include "ui/controls/NxLumenDialog.h"
#include "ui/variables/NxPidDialogSupport.h"

#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;

namespace Ui {
class NxDlgEditPID2;
}

class NxDlgEditPID2 : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 903;
    static constexpr int kHelpTopic = 7001;

    static constexpr int kNameId = 1801;
    static constexpr int kDescriptionId = 1828;
    static constexpr int kInputSourceId = 1802;
    static constexpr int kInputPointId = 1803;
    static constexpr int kInputInitialId = 1806;
    static constexpr int kInputInitialLabelId = 1829;
    static constexpr int kSquareRootId = 1830;
    static constexpr int kInputLowId = 1804;
    static constexpr int kInputHighId = 1805;
    static constexpr int kSetpointSourceId = 1813;
    static constexpr int kSetpointPointId = 1814;
    static constexpr int kSetpointInitialId = 1815;
    static constexpr int kSetpointInitialLabelId = 1831;
    static constexpr int kOutputDestinationId = 1848;
    static constexpr int kOutputPointId = 1809;
    static constexpr int kLowerClampId = 1810;
    static constexpr int kUpperClampId = 1811;
    static constexpr int kMinChangeId = 1851;
    static constexpr int kMaxChangeId = 1823;
    static constexpr int kManualOnRangeId = 1857;
    static constexpr int kForceOutputId = 1854;
    static constexpr int kUnderRangeId = 1855;
    static constexpr int kOverRangeId = 1856;
    static constexpr int kUnderRangeLabelId = 1858;
    static constexpr int kOverRangeLabelId = 1859;
    static constexpr int kAlgorithmId = 1849;
    static constexpr int kModeId = 1824;
    static constexpr int kScanRateId = 1812;
    static constexpr int kGainId = 1820;
    static constexpr int kTuneIId = 1821;
    static constexpr int kTuneDId = 1822;
    static constexpr int kFeedForwardId = 1845;
    static constexpr int kFeedForwardGainId = 1850;
    static constexpr int kEnableId = 1825;
    static constexpr int kInitializeOnRunId = 2218;
    static constexpr int kInitializeOnDownloadId = 2217;

    // The loop of the edit (m_bNew 0), or a new one on the edit's unit; after OK the edit's loop
    // id names the stored loop.
    explicit NxDlgEditPID2(const NxPidLoopEdit& edit, QWidget* parent = nullptr);
    ~NxDlgEditPID2() override;

    const NxPidLoopEdit& GetEdit() const { return m_edit; }

    void OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    void DoDataExchange(NxDataExchange& dx) override;
    int GetHelpTopicId() const override { return kHelpTopic; }
    // The missing-point check: each point list other than the one taking the focus whose typed
    // name is not listed offers to create the point (nothing when the focus goes to Cancel).
    void OnFocusControlChanged(int id) override;

private:
    // Where the loop reads or writes and what it selects there.
    struct Source {
        int kind = 0;       // PidSourceKind (input, setpoint) or PidOutputKind (output)
        int selection = -1; // a point or loop id
        float host = 0;     // the host's initial value
    };

    void LoadStoredLoop();
    void FillCodeLists();
    void FillInputPoints();
    void FillSetpointPoints();
    void FillSourcePoints(QComboBox* list, std::vector<NxPidListEntry>& entries, Source& source);
    void FillOutputPoints(bool newLoop);
    void ApplyOutputRange(bool apply);
    void ShowInputControls();
    void ShowSetpointControls();
    void ShowOutputControls();

    void OnInputSourceChanged();
    void OnInputPointChanged();
    void OnSetpointSourceChanged();
    void OnSetpointPointChanged();
    void OnOutputDestinationChanged();
    void OnOutputPointChanged();
    void OnModeChanged();

    // False when the user cancelled an offer.
    NxPidLists::PointLists PointListControls() const;
    bool CheckMissingPoints(int focusId);
    // The offer for one list; false when the user cancelled it.
    bool OfferMissing(QComboBox* list);
    void RefillPointListControls();
    // Reads the controls into the working loop; false after a refusal (its balloon shows).
    bool ReadControls(NxPidLoop& loop);
    // A float field into value within [low, high]; false with the field's balloon.
    bool ReadFloat(QLineEdit* field, const char* label, float low, float high, float& value);
    // A refusal by string id at the control: balloon, focus there.
    bool Refuse(QWidget* control, int messageId);

    std::unique_ptr<Ui::NxDlgEditPID2> m_ui;
    NxPidLoopEdit m_edit;
    // The dialog's values: the stored loop's (or a new loop's defaults).
    NxPidLoop m_values;
    Source m_input;
    Source m_setpoint;
    int m_nOutputDestination = 0;
    int m_nOutputPointId = -1;
    NxTypeMask m_OutputMask{0, NxTypeMaskWords::kAnalogOutput, 0, 0, 0};
    bool m_bSquareRoot = false;
    bool m_bForceOutput = false;
    bool m_bManualOnRange = false;
    std::vector<NxPidListEntry> m_InputEntries;
    std::vector<NxPidListEntry> m_SetpointEntries;
    std::vector<NxPidListEntry> m_OutputEntries;
};
