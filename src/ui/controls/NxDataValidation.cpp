#include "ui/controls/NxDataValidation.h"

#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxBalloon.h"

#include <QLineEdit>

#include <string>

namespace {

constexpr int kPromptIntegerRange = 61714;

void CheckRange(NxDataExchange& dx, QWidget* control, bool inRange, const std::string& min,
                const std::string& max) {
    if (!dx.m_bSaveAndValidate || dx.m_bFailed || !control || inRange)
        return;
    ShowBalloonText(control, NxFormat(NxStrings::Get(kPromptIntegerRange).c_str(), min.c_str(), max.c_str()));
    dx.m_bFailed = true;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    control->setFocus(Qt::OtherFocusReason);
}

} // namespace

void DDV_MinMaxInt(NxDataExchange& dx, QWidget* control, int32_t value, int32_t min, int32_t max) {
    CheckRange(dx, control, value >= min && value <= max, std::to_string(min), std::to_string(max));
}

void DDV_MinMaxUInt(NxDataExchange& dx, QWidget* control, uint32_t value, uint32_t min, uint32_t max) {
    CheckRange(dx, control, value >= min && value <= max, std::to_string(min), std::to_string(max));
}
