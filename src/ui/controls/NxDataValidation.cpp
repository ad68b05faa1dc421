/*
 * Checks values that a field's exchange has just read and, on a bad one, fails the exchange
 * through Refuse, after which later checks in the same exchange do nothing. The range checks share
 * CheckRange; DDV_MaxChars also acts on loading, where it limits typing instead.
 */
#include "ui/controls/NxDataValidation.h"

#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxBalloon.h"

#include <QLineEdit>

#include <string>

namespace {

constexpr int kPromptIntegerRange = 61714;
constexpr int kPromptTextSize = 61716;

void Refuse(NxDataExchange& dx, QWidget* control, const std::string& prompt) {
    ShowBalloonText(control, prompt);
    dx.m_bFailed = true;
    // Only a line edit has its text selected; another control just gets the focus.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    control->setFocus(Qt::OtherFocusReason);
}

void CheckRange(NxDataExchange& dx, QWidget* control, bool inRange, const std::string& min,
                const std::string& max) {
    if (!dx.m_bSaveAndValidate || dx.m_bFailed || !control || inRange)
        return;
    Refuse(dx, control, NxFormat(NxStrings::Get(kPromptIntegerRange).c_str(), min.c_str(), max.c_str()));
}

} // namespace

void DDV_MinMaxInt(NxDataExchange& dx, QWidget* control, int32_t value, int32_t min, int32_t max) {
    CheckRange(dx, control, value >= min && value <= max, std::to_string(min), std::to_string(max));
}

void DDV_MinMaxUInt(NxDataExchange& dx, QWidget* control, uint32_t value, uint32_t min, uint32_t max) {
    CheckRange(dx, control, value >= min && value <= max, std::to_string(min), std::to_string(max));
}

void DDV_MaxChars(NxDataExchange& dx, QWidget* control, const std::string& value, int count) {
    if (!control || dx.m_bFailed)
        return;
    if (!dx.m_bSaveAndValidate) {
        // setMaxLength cuts a longer text, so the limit is set only when the text fits: with a
        // count of 8, a stored text of 10 characters stays whole and is refused on saving unless
        // shortened.
        if (auto* edit = qobject_cast<QLineEdit*>(control); edit && edit->text().size() <= count)
            edit->setMaxLength(count);
        return;
    }
    if (static_cast<int>(value.size()) > count)
        Refuse(dx, control, NxFormat(NxStrings::Get(kPromptTextSize).c_str(), std::to_string(count).c_str()));
}
