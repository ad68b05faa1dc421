#pragma once
// "Manual Chart Import": the choice for one imported item that has no automatic match (use the
// matching item, choose an existing one, create a new one) or aborting the import. The import
// runs in automatic mode only, so nothing opens this dialog yet; it records that a choice was
// made and no more.

#include "core/NxLumenString.h"
#include "ui/controls/NxLumenDialog.h"

class QLineEdit;

class NxDlgManualChartImport : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 5201;
    static constexpr int kItemNameId = 6102;
    static constexpr int kItemTypeId = 6103;
    static constexpr int kUseMatchingId = 6105;
    static constexpr int kChooseExistingId = 6106;
    static constexpr int kCreateNewId = 6107;
    static constexpr int kNoMatchTextId = 6108;

    NxDlgManualChartImport(const NxLumenString& itemName, const NxLumenString& itemType,
                           QWidget* parent = nullptr);

    // Closes with OK only once a choice was made.
    void OnOK() override;
    // Asks before the import is abandoned.
    void reject() override;
    int HasChoice() const { return m_bChoiceMade; }

private:
    void Choose();
    int m_bChoiceMade = 0;
};
