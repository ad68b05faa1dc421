#pragma once
// The "Add/Edit Public Access Attribute Representation" dialog: how one variable or table is
// offered to outside clients. It edits a record the caller owns and changes it only on OK; the
// item's kind decides the group of settings shown (none, the two flags, or a representation
// with its index and bit fields).

#include "core/NxLumenString.h"
#include "ui/controls/NxLumenDialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class NxPublicAccessRepresentation;

namespace Ui {
class NxDlgEditPublicAccess;
}

class NxDlgEditPublicAccess : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 9651;
    static constexpr int kMakePublicId = 10551;
    static constexpr int kFrameId = 10552;
    static constexpr int kAllowWriteId = 10553;
    static constexpr int kRepresentAsLabelId = 10554;
    static constexpr int kRepresentAsId = 10555;
    static constexpr int kStartIndexLabelId = 10556;
    static constexpr int kIndexId = 10557;
    static constexpr int kEndIndexLabelId = 10558;
    static constexpr int kEndIndexId = 10559;
    static constexpr int kBitPositionLabelId = 10560;
    static constexpr int kBitPositionId = 10561;
    static constexpr int kTableIndexLabelId = 10562;
    static constexpr int kKindTextId = 10564;
    static constexpr int kNameId = 10567;

    // The kind groups of public access.
    enum class Group { none, flagsOnly, representations };
    static Group GroupOf(uint32_t ownerKind);
    // The "Represent As:" entries of the owner kind (word 3), in setting order: text and setting.
    static std::vector<std::pair<std::string, uint32_t>> RepresentAsEntries(uint32_t ownerKind);

    // ownerKind is word 3 of the owner's kind; tableLength is used for table owners only.
    NxDlgEditPublicAccess(QWidget* parent, int addMode, uint32_t ownerKind, uint32_t tableLength,
                          const NxLumenString& ownerName, NxPublicAccessRepresentation& record);
    ~NxDlgEditPublicAccess() override;

    void OnInitDialog() override;
    void OnOK() override;

private:
    bool IsIntegerVariable() const;
    bool IsTable() const;
    uint32_t SelectedSetting() const;
    void FillRepresentAsCombo(uint32_t setting);
    void OnMakePublic();
    void OnRepresentAsChanged();
    void ShowControls();
    void EnableControls();
    void ArrangeControls();

    std::unique_ptr<Ui::NxDlgEditPublicAccess> m_ui;
    int m_bAddMode;
    uint32_t m_dwOwnerKind;
    uint32_t m_dwTableLength;
    NxLumenString m_strOwnerName;
    NxPublicAccessRepresentation& m_record;
};
