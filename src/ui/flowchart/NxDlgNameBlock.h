#pragma once
// "Name Block": a block's name in a multi-line field justified as the block shows it; Enter
// starts a new line. The name's line breaks are CR LF.

#include "core/NxLumenString.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgNameBlock;
}

class NxDlgNameBlock : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 2301;
    static constexpr int kNameId = 3251;
    static constexpr int kHelpTopic = 22501;

    // name: in and out; alignment 0 left, 1 centre, 2 right.
    NxDlgNameBlock(NxLumenString* name, int alignment, QWidget* parent);
    ~NxDlgNameBlock() override;

    void OnInitDialog() override;
    void DoDataExchange(NxDataExchange& exchange) override;
    int GetHelpTopicId() const override { return kHelpTopic; }

private:
    NxLumenString* m_pName;
    int m_nAlignment;
    std::unique_ptr<Ui::NxDlgNameBlock> m_ui;
};
