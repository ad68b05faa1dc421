/*
 * Checks one typed value by its kind and turns it into the text to send. Strings go to
 * ParseStringEntry, while numbers are trimmed and go through range checks that are handed the
 * field. A caller should use value only when the result is true, since a refused entry may already
 * have changed it.
 */
#include "ui/inspect/NxInspectEntry.h"

#include "core/NxNumberText.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxNumberEntry.h"
#include "ui/inspect/NxInspectTexts.h"

#include <limits>

namespace {

// Texts we author: what a binary or hexadecimal byte entry that does not read is told.
constexpr const char* kBinaryRefusal =
    "Type binary digits (0 and 1), in groups separated by blanks if you like.";
constexpr const char* kHexBytesRefusal = "Type each byte as two hexadecimal digits, separated by blanks.";

// The largest float values the engine takes (float bits 0x7F7FFFFD) and the longest timer.
constexpr float kFloatLimit = 3.4028231e38f;
constexpr float kTimerLimit = 4611686237470720.0f;

} // namespace

bool ReadInspectEntry(QWidget* field, NxInspectValueKind kind, uint32_t displayFormat, int stringWidth,
                      NxLumenString text, NxLumenString& value) {
    using Kind = NxInspectValueKind;
    // Strings are handled before the trim below, so leading and trailing blanks reach
    // ParseStringEntry.
    if (kind == Kind::string) {
        if (ParseStringEntry(text, displayFormat & NxDisplayFormat::kHexStrings, stringWidth, value))
            return true;
        ShowBalloonText(field, kHexBytesRefusal);
        return false;
    }
    text.Trim();
    if (kind == Kind::real || kind == Kind::timer) {
        float number = 0;
        // The check gets value itself, already holding the trimmed text, so the number goes out as
        // typed and not reformatted from the float.
        value = text;
        return kind == Kind::timer
                   ? ValidateFloatText(field, &number, value, "Value", 0.0f, kTimerLimit)
                   : ValidateFloatText(field, &number, value, "Value", -kFloatLimit, kFloatLimit);
    }
    const bool is64 = kind == Kind::integer64;
    // The binary digits become decimal text before the range check reads them: "101" goes on as 5.
    if ((displayFormat & NxDisplayFormat::kBinaryIntegers) &&
        !(is64 ? BinaryTextToDecimal64(text) : BinaryTextToDecimal32(text))) {
        ShowBalloonText(field, kBinaryRefusal);
        return false;
    }
    if (is64) {
        int64_t number = 0;
        if (!ValidateInt64Text(field, &number, text, "Value", std::numeric_limits<int64_t>::min(),
                               std::numeric_limits<int64_t>::max()))
            return false;
        // Written from the parsed number, so an entry such as "0x10" is sent as "16".
        value = NxFormat("%I64d", number);
        return true;
    }
    int32_t number = 0;
    if (!ValidateIntegerText(field, &number, text, "Value", std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max()))
        return false;
    value = NxFormat("%d", number);
    return true;
}
