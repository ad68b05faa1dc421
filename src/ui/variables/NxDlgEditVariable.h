#pragma once
// The "Add Variable" / "Edit Variable" dialog: one variable or table's name, description,
// kind, table length, string width, initial value and initialisation, the kinds a pointer
// points to and the item it starts at, and its public access. It works on an NxVariableEdit:
// OK checks the fields for the chosen kind, builds the item and hands the record to the model
// (ApplyVariableEdit), which stores it. Cancel stores nothing.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "items/NxVariableEdit.h"
#include "ui/controls/NxLumenDialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class NxPublicAccessRepresentation;

namespace Ui {
class NxDlgEditVariable;
}

class NxDlgEditVariable : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 1301;
    static constexpr int kHelpTopic = 9501;
    static constexpr int kNameId = 2201;
    static constexpr int kDescriptionId = 2202;
    static constexpr int kTypeId = 2203;
    static constexpr int kTableLengthLabelId = 2204;
    static constexpr int kTableLengthId = 2205;
    static constexpr int kStringWidthLabelId = 2206;
    static constexpr int kStringWidthId = 2207;
    static constexpr int kDownloadId = 2217;
    static constexpr int kRunId = 2218;
    static constexpr int kInitialValueId = 2222;
    static constexpr int kInitGroupId = 2227;
    static constexpr int kInitialValueLabelId = 2228;
    static constexpr int kPointerTypeId = 2229;
    static constexpr int kPointerTypeLabelId = 2230;
    static constexpr int kInitialItemId = 2231;
    static constexpr int kPersistentId = 2235;
    static constexpr int kRedundantId = 2236;
    static constexpr int kPublicGroupId = 2237;
    static constexpr int kMakePublicId = 2238;
    static constexpr int kAllowWriteId = 2239;
    static constexpr int kRepresentationListId = 2240;
    static constexpr int kAddRepresentationId = 2241;
    static constexpr int kModifyRepresentationId = 2242;
    static constexpr int kRemoveRepresentationId = 2243;

    // The one-line text of a representation in the list.
    static NxLumenString GetRepresentationText(const NxPublicAccessRepresentation& representation);
    // The Type entries the allowed kinds offer, in list order: text and kind (word 3).
    static std::vector<std::pair<std::string, uint32_t>> TypeEntries(const NxTypeMask& allowed, int scope);

    // addMode 1 adds an item of the allowed kinds (itemId unused); 0 edits the item with the id
    // and kind in the scope.
    NxDlgEditVariable(QWidget* parent, int addMode, int itemId, const NxTypeMask& mask, int scope,
                      int owningDocumentId);
    ~NxDlgEditVariable() override;

    // False when the item to edit was not found (the dialog is of no use then).
    bool IsUsable() const { return m_bUsable; }
    // After OK: the stored item's id.
    int GetResultId() const { return m_edit.resultId; }
    const NxVariableEdit& GetEdit() const { return m_edit; }

    void OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

private:
    uint32_t SelectedKind() const;
    bool IsOwnerReadOnly() const;
    uint32_t GetScopeFeatureFlags() const;
    int GetInitKindFromButtons() const;
    void FillTypeList(const NxTypeMask& allowed);
    void FillPointerTypes();
    void FillInitialItems();
    void ResetInitialValue();
    void CheckDefaultInitButton();
    void ClearInitButtons();
    void ShowPublicAccessControls();
    void UpdatePublicAccessButtons();
    void FillRepresentationList();
    void ArrangeControls();
    // Table Length read for a representation's range; false (with its balloon) when invalid.
    bool ReadTableLengthForRepresentation(uint32_t* length);

    void OnSelchangeType();
    void OnSelchangePointerType();
    void OnInitButtonClicked();
    void OnRedundantClicked();
    void OnAddRepresentation();
    void OnModifyRepresentation();
    void OnRemoveRepresentation();

    // OK's steps: the item of the selected kind built from the fields (null, with the field's
    // message shown, when a field is refused), and its common fields.
    std::unique_ptr<NxLumenVariable> BuildVariable();
    bool ApplyCommonFields(NxLumenVariable& variable);
    void ShowNameBalloon(int stringId);

    std::unique_ptr<Ui::NxDlgEditVariable> m_ui;
    NxVariableEdit m_edit;
    bool m_bUsable = true;
    NxTypeMask m_maskPointerTarget;
    NxTypeMask m_maskStartPointerTarget;
    int m_idStartInitializer = -1;
};
