#pragma once
// "Select Object Type": the kinds a type mask covers, by name in alphabetical order; OK hands
// back the chosen kind's own mask. OK without touching the list takes the first kind; with no
// kind to offer OK stays disabled.

#include "core/NxTypeMask.h"
#include "ui/controls/NxLumenDialog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ui {
class NxDlgChooseType;
}

class NxDlgChooseType : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4151;
    static constexpr int kTypeListId = 5051;
    static constexpr int kChooseTypeHelpTopic = 24501;

    NxDlgChooseType(NxTypeMask mask, QWidget* parent, uint32_t filter);
    ~NxDlgChooseType() override;

    void OnInitDialog() override;
    int GetHelpTopicId() const override { return kChooseTypeHelpTopic; }

    // The mask given; after OK the chosen kind's.
    NxTypeMask m_TypeMask;
    // The selected entry; -1 until the dialog is initialised.
    int m_nSelection = -1;

private:
    void OnSelectionChanged();
    void OnDoubleClick();

    std::unique_ptr<Ui::NxDlgChooseType> m_ui;
    uint32_t m_nFilter;
    // One mask per kind, in the order the definitions gave them; an entry's data is its index.
    std::vector<NxTypeMask> m_Masks;
};
