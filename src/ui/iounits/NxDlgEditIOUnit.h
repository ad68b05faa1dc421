#pragma once
// "Edit I/O Unit" (add mode: "Add I/O Unit"): the editor of one I/O unit. The controls edit a
// working copy (NxIoUnitEntries); OK has the model check the entries (NxIoUnitEdit) and shows a
// refusal as a balloon at its field, asks before a change of the unit's type, offers the
// automatic module detection for a new unit of the newer module family, and stores the committed
// unit. The unit handed in is never changed.

#include "strategy/NxIoUnitEdit.h"
#include "ui/controls/NxLumenDialog.h"
#include "ui/iounits/NxIoUnitTypeRows.h"

#include <memory>
#include <vector>

namespace Ui {
class NxDlgEditIOUnit;
}

class CStrategyDoc;
class NxIoUnit;
class NxLumenPort;

class NxDlgEditIOUnit : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 651;
    static constexpr int kNameId = 1551;
    static constexpr int kDescriptionId = 1566;
    static constexpr int kTypeId = 1560;
    static constexpr int kPrimaryAddressId = 1573;
    static constexpr int kLoopbackId = 1609;
    static constexpr int kSecondaryAddressId = 1577;
    static constexpr int kEthernetPortId = 1574;
    static constexpr int kPortId = 1563;
    static constexpr int kSerialAddressId = 1606;
    static constexpr int kPortNoteId = 1608;
    static constexpr int kEnableId = 1559;
    static constexpr int kTriesId = 1576;
    static constexpr int kSecondsPerTryId = 1575;
    static constexpr int kFahrenheitId = 1567;
    static constexpr int kCelsiusId = 1568;
    static constexpr int kWatchdogId = 1604;
    static constexpr int kWatchdogSecondsId = 1557;

    // addMode 1 with no unit: a new unit; 0: edits a copy of the unit.
    NxDlgEditIOUnit(QWidget* parent, int addMode, const NxIoUnit* unit);
    ~NxDlgEditIOUnit() override;

    // The unit OK stored (null before).
    const NxIoUnit* GetCommittedUnit() const { return m_committed.get(); }
    // The working copy every control edits.
    const NxIoUnit& GetWorkingUnit() const { return *m_entries.working; }

    void OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    void DoDataExchange(NxDataExchange& dx) override;
    int GetHelpTopicId() const override { return 4501; }

    void OnTypeChanged();
    void OnPortChanged();
    void OnLoopback();
    void UpdateLayout();

private:
    CStrategyDoc* Document() const;
    const NxIoUnitAddressDefinition* SelectedType() const;
    void FillTypeList();
    // A new unit asked for by an operand takes a type of the operand's kind.
    void TakeTheKindAskedFor();
    void FillPortList(uint8_t connectionKinds);
    void FillSerialAddresses(const NxLumenPort& port);
    void ShowPortNote(const NxLumenPort& port);
    int PortKind() const;
    void ApplyControlsToUnit(const std::string& name);
    void ShowRefusal(const NxIoUnitRefusal& refusal);
    QWidget* ControlOf(NxIoUnitField field) const;
    // The detection of a new unit's modules; false when the user cancelled it (stay in the editor).
    bool RunModuleDetection(NxIoUnit& committed, std::string& report);
    // After the module detection: the new unit's entry becomes the strategy tree's selection.
    static void SelectInStrategyTree(const NxIoUnit& unit, CStrategyDoc& document);

    std::unique_ptr<Ui::NxDlgEditIOUnit> m_ui;
    NxIoUnitEntries m_entries;
    std::unique_ptr<NxIoUnit> m_committed;
    std::vector<NxIoUnitTypeRow> m_typeRows;
    int m_nOlderProductsEntry = -1;
    uint8_t m_byPortKindsShown = 0;
    bool m_bRedundancy = false;
    // Exchanged with the controls.
    std::string m_strPrimaryAddress;
    std::string m_strDescription;
    std::string m_strEthernetPort;
    float m_fWatchdogTimeout = 0.5f;
    float m_fCommunicationTimeout = 1.0f;
    uint32_t m_nTries = 3;
};
