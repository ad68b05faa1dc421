/*
 * Turns two sixteen-bit channel masks into rows of three-way values and back. The constructor
 * binds each row's controls by id; OnInitDialog then looks up the unit, hides the rows past its
 * channel count and turns each usable channel's pair of bits into an up-down position. From then
 * on the position holds the value: ShowValue only mirrors it as text, and OnOK builds the words
 * from positions, not from text. m_nChannels links opening and OK, since at -1, with no unit
 * found, nothing is written back.
 */
#include "ui/iounits/NxDlgConfigureMOMO.h"

#include "core/NxTypeMaskWords.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxUpDownControl.h"
#include "ui_NxDlgConfigureMOMO.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace words = NxTypeMaskWords;

namespace {

constexpr int kPlaceNameId = 182;
constexpr int kOnTextId = 600;
constexpr int kOffTextId = 601;
constexpr int kXTextId = 602;

const NxTypeMask kOutputPoints(words::kDigitalOutputs, words::kAnalogOutput, 0, 0, 0);
const NxTypeMask kAnalogPoints(0, words::kAnalogInputOrOutput, 0, 0, 0);
const NxTypeMask kDigitalPoints(words::kDigitalInputsOrOutputs, 0, 0, 0, 0);

QString ValueText(int position) {
    switch (position) {
    case NxDlgConfigureMOMO::kValueOn:
        return NxCodePage::ToQString(NxStrings::Get(kOnTextId));
    case NxDlgConfigureMOMO::kValueOff:
        return NxCodePage::ToQString(NxStrings::Get(kOffTextId));
    case NxDlgConfigureMOMO::kValueX:
        return NxCodePage::ToQString(NxStrings::Get(kXTextId));
    default:
        return QString();
    }
}

} // namespace

NxDlgConfigureMOMO::NxDlgConfigureMOMO(uint16_t* masks, int unitId, int everyChannel, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgConfigureMOMO>()), m_pMasks(masks),
      m_nUnitId(unitId), m_bEveryChannel(everyChannel) {
    m_ui->setupUi(this);
    WireStandardButtons();
    RememberPlace(NxStrings::Get(kPlaceNameId));
    // The sixteen rows are alike: they are reached by their ids.
    for (int n = 0; n < kRowCount; ++n) {
        Row& row = m_Rows[n];
        // Each kind of control has sixteen consecutive ids, so row 3 takes 2902, 2854, 2870 and
        // 2886. Every id has to exist in the template, because the up-down control is used at
        // once.
        row.number = qobject_cast<QLabel*>(FindControl(this, kFirstChannelId + n));
        row.name = qobject_cast<QLineEdit*>(FindControl(this, kFirstNameId + n));
        row.value = qobject_cast<QLineEdit*>(FindControl(this, kFirstValueId + n));
        row.spin = qobject_cast<NxUpDownControl*>(FindControl(this, kFirstSpinId + n));
        row.spin->SetBuddy(row.value);
        // The row number is captured by value, so each connection keeps its own n after the loop
        // has moved on.
        connect(row.spin, &NxUpDownControl::PositionChanged, this, [this, n] { ShowValue(n); });
    }
}

NxDlgConfigureMOMO::~NxDlgConfigureMOMO() = default;

void NxDlgConfigureMOMO::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    const std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    // The words have sixteen bits: a unit with more channels shows its first sixteen.
    m_nChannels = unit ? std::clamp(unit->GetNumPts(), 0, kRowCount) : -1;
    const uint16_t mustOn = m_pMasks ? m_pMasks[0] : 0;
    const uint16_t mustOff = m_pMasks ? m_pMasks[1] : 0;
    for (int n = 0; n < kRowCount; ++n) {
        Row& row = m_Rows[n];
        // When no unit was found m_nChannels is -1, so every row leaves here and the null unit is
        // never used below.
        if (n >= m_nChannels) {
            for (QWidget* control : {static_cast<QWidget*>(row.number), static_cast<QWidget*>(row.name),
                                     static_cast<QWidget*>(row.value), static_cast<QWidget*>(row.spin)})
                control->hide();
            continue;
        }
        const NxIoSlot* slot = unit->GetChannelSlot(n);
        const bool hasPoint = slot && slot->m_nId != -1;
        bool output = false;
        if (hasPoint) {
            output = slot->m_Mask.Intersects(kOutputPoints);
            // The lookup takes a kind as well as an id: analog when the slot's mask meets the
            // analog bits, digital otherwise.
            const NxTypeMask kind = slot->m_Mask.Intersects(kAnalogPoints) ? kAnalogPoints : kDigitalPoints;
            if (std::unique_ptr<NxLumenItem> point = NxIoAccess::FindStrategyItem(slot->m_nId, kind))
                row.name->setText(NxCodePage::ToQString(point->GetName()));
        }
        const bool active = hasPoint && (m_bEveryChannel == 1 || output);
        if (active) {
            const uint16_t bit = static_cast<uint16_t>(1u << n);
            // Must-on is tested first and so wins when both words hold the bit. With mustOn 0x0005
            // and mustOff 0x0006, channels 0 and 2 show On, channel 1 Off and channel 3 X.
            const int value = (mustOn & bit) ? kValueOn : (mustOff & bit) ? kValueOff : kValueX;
            row.spin->SetRange(kValueX, kValueOff);
            row.spin->SetPosition(value);
            ShowValue(n);
        }
        row.name->setEnabled(active);
        row.value->setEnabled(active);
        row.spin->setEnabled(active);
    }
}

void NxDlgConfigureMOMO::ShowValue(int row) {
    m_Rows[row].value->setText(ValueText(m_Rows[row].spin->Position()));
}

void NxDlgConfigureMOMO::OnOK() {
    if (m_pMasks && m_nChannels >= 0) {
        uint16_t mustOn = 0;
        uint16_t mustOff = 0;
        // Going from the last channel down and shifting before each row leaves channel n at bit n.
        // With four channels, row 0 On and row 2 Off, mustOff goes 0, 1, 2, 4 and mustOn ends as
        // 1.
        for (int n = m_nChannels - 1; n >= 0; --n) {
            mustOn = static_cast<uint16_t>(mustOn << 1);
            mustOff = static_cast<uint16_t>(mustOff << 1);
            const int position = m_Rows[n].spin->Position();
            if (position == kValueOn)
                mustOn |= 1;
            else if (position == kValueOff)
                mustOff |= 1;
        }
        m_pMasks[0] = mustOn;
        m_pMasks[1] = mustOff;
    }
    NxLumenDialog::OnOK();
}
