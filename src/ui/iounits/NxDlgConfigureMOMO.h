#pragma once
// "Configure MOMO" (template 1951): an event/reaction's pair of channel masks, the must-on word
// and the must-off word, one row per channel of its I/O unit (at most sixteen, the width of the
// words). A row shows the channel's point and "On" (its bit in the must-on word), "Off" (in the
// must-off word) or "X" (in neither); its up-down control steps the value, wrapping. Rows of
// channels without a point, and on the reaction side channels that hold no output, are
// disabled. OK rebuilds both words from the rows: a bit set in both words comes back as must-on
// only, a disabled row as 0 in both.

#include "ui/controls/NxLumenDialog.h"

#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
class NxUpDownControl;

namespace Ui {
class NxDlgConfigureMOMO;
}

class NxDlgConfigureMOMO : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 1951;
    static constexpr int kHelpTopic = 13501;
    static constexpr int kRowCount = 16;
    // Row n's controls: the channel number, the point's name, the value, its up-down control.
    static constexpr int kFirstChannelId = 2899;
    static constexpr int kFirstNameId = 2851;
    static constexpr int kFirstValueId = 2867;
    static constexpr int kFirstSpinId = 2883;
    // The up-down positions.
    static constexpr int kValueX = 1;
    static constexpr int kValueOn = 2;
    static constexpr int kValueOff = 3;

    // masks[0] the must-on word, masks[1] the must-off word: the caller's, written only by OK.
    // everyChannel 1 (the event side): every channel with a point can be set; 0 (the reaction
    // side): only channels holding an output point.
    NxDlgConfigureMOMO(uint16_t* masks, int unitId, int everyChannel, QWidget* parent);
    ~NxDlgConfigureMOMO() override;

    void OnInitDialog() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

private:
    struct Row {
        QLabel* number;
        QLineEdit* name;
        QLineEdit* value;
        NxUpDownControl* spin;
    };
    void ShowValue(int row);

    std::unique_ptr<Ui::NxDlgConfigureMOMO> m_ui;
    std::array<Row, kRowCount> m_Rows{};
    uint16_t* m_pMasks;
    int m_nUnitId;
    int m_bEveryChannel;
    // The rows shown; -1 while the unit is not found (OK then leaves the words alone).
    int m_nChannels = -1;
};
