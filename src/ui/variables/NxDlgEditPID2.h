#pragma once
// "Edit PID Loop" (template 903): adds a PID loop of the newer kind to an I/O unit or changes
// one. It edits where the loop reads its input and setpoint (a point, the host, or another loop
// of the unit), where it writes its output (a point or the host), the clamps and change limits,
// the forced output, the algorithm, mode, scan rate, tuning and feed forward. It offers to create
// a point that is typed but missing. OK checks every number against its range with a balloon
// naming the field, builds the working loop and hands it to ApplyPidLoopEdit, which stores it.

#include "core/NxTypeMaskWords.h"
#include "ui/variables/NxPidEditDialog.h"

#include <memory>
#include <vector>

namespace Ui {
class NxDlgEditPID2;
}

class NxDlgEditPID2 : public NxPidEditDialog {
public:
    static constexpr int kTemplateId = 903;

    static constexpr int kSetpointInitialLabelId = 1831;
    static constexpr int kOutputDestinationId = 1848;
    static constexpr int kMinChangeId = 1851;
    static constexpr int kManualOnRangeId = 1857;
    static constexpr int kForceOutputId = 1854;
    static constexpr int kUnderRangeId = 1855;
    static constexpr int kOverRangeId = 1856;
    static constexpr int kUnderRangeLabelId = 1858;
    static constexpr int kOverRangeLabelId = 1859;
    static constexpr int kAlgorithmId = 1849;
    static constexpr int kFeedForwardId = 1845;
    static constexpr int kFeedForwardGainId = 1850;
    static constexpr int kInitializeOnRunId = 2218;
    static constexpr int kInitializeOnDownloadId = 2217;

    // The loop of the edit (m_bNew 0), or a new one on the edit's unit; after OK the edit's loop
    // id names the stored loop.
    explicit NxDlgEditPID2(const NxPidLoopEdit& edit, QWidget* parent = nullptr);
    ~NxDlgEditPID2() override;

    void DoDataExchange(NxDataExchange& dx) override;

private:
    // Where the loop reads or writes and what it selects there.
    struct Source {
        int kind = 0;       // PidSourceKind (input, setpoint) or PidOutputKind (output)
        int selection = -1; // a point or loop id
        float host = 0;     // the host's initial value
    };

    void LoadStoredLoop();
    void FillControls() override;
    std::vector<int> LockedControlIds() const override;
    void FillCodeLists();
    void FillInputPoints();
    void FillSetpointPoints();
    void FillSourcePoints(QComboBox* list, std::vector<NxPidListEntry>& entries, Source& source);
    void FillOutputPoints(bool newLoop);
    void ApplyOutputRange(bool apply);
    void ShowInputControls();
    void ShowSetpointControls();
    void ShowOutputControls();

    void OnInputSourceChanged() override;
    void OnInputPointChanged() override;
    void OnSetpointSourceChanged() override;
    void OnSetpointPointChanged() override;
    void OnOutputDestinationChanged();
    void OnOutputPointChanged() override;

    bool OfferMissing(QComboBox* list) override;
    void RefillPointListControls();
    bool ReadControls(NxPidLoop& loop) override;
    // A float field into value within [low, high]; false with the field's balloon.
    bool ReadFloat(QLineEdit* field, const char* label, float low, float high, float& value);

    std::unique_ptr<Ui::NxDlgEditPID2> m_ui;
    Source m_input;
    Source m_setpoint;
    int m_nOutputDestination = 0;
    NxTypeMask m_OutputMask{0, NxTypeMaskWords::kAnalogOutput, 0, 0, 0};
    bool m_bSquareRoot = false;
    bool m_bForceOutput = false;
    bool m_bManualOnRange = false;
};
