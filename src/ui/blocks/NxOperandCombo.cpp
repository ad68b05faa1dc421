#include "ui/blocks/NxOperandCombo.h"

#include "ui/controls/NxUiHelpers.h"

namespace {

// Characters the closed box is wide enough for.
constexpr int kShownCharacters = 16;

} // namespace

NxOperandCombo::NxOperandCombo(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kShownCharacters);
}

void NxOperandCombo::showPopup() {
    FitComboDropWidth(this);
    QComboBox::showPopup();
}
