#pragma once
// "Edit PID Loop", the older form (template 902): adds a PID loop of the older kind to one of
// the older I/O units or changes one. The input and setpoint come from a point or the host, the
// output goes to an analog output point whose module range bounds the clamps and the change
// rate; the scan rate is kept in whole milliseconds; square root and averaging are bits of the
// loop's two option words, which the Options button also edits. OK checks the fields with this
// form's messages and hands the working loop to ApplyPidLoopEdit, which stores it.

#include "ui/variables/NxPidEditDialog.h"

#include <memory>
#include <vector>

namespace Ui {
class NxDlgEditPID;
}

class NxDlgEditPID : public NxPidEditDialog {
public:
    static constexpr int kTemplateId = 902;

    static constexpr int kOptionsId = 3;
    static constexpr int kAverageId = 1832;
    static constexpr int kSetpointLowerId = 1816;
    static constexpr int kSetpointUpperId = 1817;

    // Option word bits the form's check boxes set in both words.
    static constexpr uint16_t kSquareRootBit = 0x0800;
    static constexpr uint16_t kAverageBit = 0x0001;

    explicit NxDlgEditPID(const NxPidLoopEdit& edit, QWidget* parent = nullptr);
    ~NxDlgEditPID() override;

    void DoDataExchange(NxDataExchange& dx) override;

private:
    void LoadStoredLoop();
    void FillControls() override;
    std::vector<int> LockedControlIds() const override;
    void FillCodeLists();
    void FillPointLists();
    void ApplyOutputRange(bool apply);
    void ShowInputControls();
    void ShowSetpointControls();

    void OnInputSourceChanged() override;
    void OnInputPointChanged() override;
    void OnSetpointSourceChanged() override;
    void OnSetpointPointChanged() override;
    void OnOutputPointChanged() override;
    void OnOptions();

    bool OfferMissing(QComboBox* list) override;
    // The list's entries and the selection it sets.
    std::vector<NxPidListEntry>& EntriesOf(QComboBox* list);
    int& SelectionOf(QComboBox* list);
    bool ReadControls(NxPidLoop& loop) override;

    std::unique_ptr<Ui::NxDlgEditPID> m_ui;
    // The floats and flags the fields show beside the dialog's values.
    float m_fScanRate = 0.1f;
    float m_fInputHost = 0.0f;
    float m_fSetpointHost = 0.0f;
    int32_t m_bSquareRoot = 0;
    int32_t m_bAverage = 0;
    int m_nInputSource = PidSourceKind::Point;
    int m_nInputPointId = -1;
    int m_nSetpointSource = PidSourceKind::Host;
    int m_nSetpointPointId = -1;
    uint16_t m_wToAuto = 0;
    uint16_t m_wToManual = 0;
};
