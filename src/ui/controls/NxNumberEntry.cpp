/*
 * Turns typed text into numbers: the text is trimmed, tested for syntax, tested against its bounds
 * and converted. The entry functions read a control and report through RefuseEntry, the text
 * functions take the caller's string and report through RefuseText; both helpers return false, so
 * a check ends by returning the refusal. Integers are range-tested as text and converted
 * afterwards, whereas floats are converted first, since their bounds are compared as values. The
 * window-first overloads merely reorder the arguments. No state is kept between calls.
 */
#include "ui/controls/NxNumberEntry.h"

#include "core/MessageService.h"
#include "core/NxHexText.h"
#include "core/NxNumberText.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxEditControl.h"
#include "ui/controls/NxLumenDialog.h"

#include <QComboBox>
#include <QLineEdit>

#include <cmath>

namespace {

constexpr const char* kInvalidFloat = "Invalid Float";
constexpr const char* kInvalidInteger = "Invalid Integer";
constexpr const char* kInvalidInteger64 = "Invalid Integer 64";
constexpr const char* kInvalidUnsigned = "Invalid Unsigned Integer";

// Message ids: named field, unnamed field.
struct MessagePair {
    int named;
    int unnamed;
};
constexpr MessagePair kFloatSyntax{2200, 2223};
constexpr MessagePair kFloatRange{2217, 2220};
constexpr MessagePair kIntegerSyntax{2201, 2224};
constexpr MessagePair kIntegerRange{2218, 2221};
constexpr MessagePair kInt64Range{2226, 2227};
constexpr MessagePair kUnsignedSyntax{2202, 2225};
constexpr MessagePair kUnsignedRange{2219, 2222};

std::string SyntaxMessage(MessagePair ids, const char* fieldName) {
    return fieldName ? NxFormat(NxStrings::Get(ids.named).c_str(), fieldName) : NxStrings::Get(ids.unnamed);
}

// The bounds go into the message in the order the caller gave them, so a float entry checked with
// low 10 and high 0 passes 10 first, even though it accepts 0 to 10.
template <typename T> std::string RangeMessage(MessagePair ids, const char* fieldName, T low, T high) {
    return fieldName ? NxFormat(NxStrings::Get(ids.named).c_str(), fieldName, low, high)
                     : NxFormat(NxStrings::Get(ids.unnamed).c_str(), low, high);
}

NxLumenString ControlText(const QWidget* control) {
    NxLumenString text = GetControlText(control);
    text.Trim();
    return text;
}

// The refused entry: balloon at the control, its text selected, the focus there.
bool RefuseEntry(QWidget* control, const std::string& message, const char* title) {
    ShowBalloonMessage(control, message, title, NxBalloonIcon::warning);
    // A line edit or an editable combo box gets its text selected; a fixed combo box has a null
    // lineEdit() and, like other controls, just takes the focus.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    if (control)
        control->setFocus(Qt::OtherFocusReason);
    return false;
}

// The refused text: balloon at the window, or a message box without one.
bool RefuseText(QWidget* window, const std::string& message, const char* title) {
    if (window)
        ShowBalloonMessage(window, message, title, NxBalloonIcon::warning);
    else
        NxMessageBox(message, MB_OK);
    return false;
}

bool IsHexValueField(const QWidget* control) {
    const auto* field = dynamic_cast<const NxEditControl*>(control);
    return field && field->GetEffectiveValueKind() == NxEditControl::kHexInteger;
}

// A float text that has the syntax and reads as a finite value.
bool ReadFloatText(const NxLumenString& text, float* value) {
    if (!IsValidNumberText(text, NxFloatText))
        return false;
    float read = 0;
    NxScan(text.c_str(), "%g", &read);
    // A text with valid syntax can still be too large for a float (the largest is about 3.4e38);
    // this catches it before value is written. Refusing NaN here also keeps the callers' range
    // comparisons meaningful.
    if (!std::isfinite(read))
        return false;
    *value = read;
    return true;
}

} // namespace

bool ValidateFloatEntry(float* value, QWidget* control, const char* fieldName, float low, float high,
                        bool alwaysCheck) {
    const NxLumenString text = ControlText(control);
    if (!ReadFloatText(text, value))
        return RefuseEntry(control, SyntaxMessage(kFloatSyntax, fieldName), kInvalidFloat);
    bool inRange = true;
    // With low 10 and high 0 the second branch accepts 5, as 0 <= 5 <= 10. With both bounds 0
    // neither branch runs and the value passes untested. alwaysCheck forces the first branch,
    // which takes the bounds in the order given, so equal bounds then admit that one value.
    if (alwaysCheck || low < high)
        inRange = *value >= low && *value <= high;
    else if (low > high)
        inRange = *value >= high && *value <= low;
    if (!inRange)
        return RefuseEntry(control, RangeMessage(kFloatRange, fieldName, double(low), double(high)),
                           kInvalidFloat);
    return true;
}

bool ValidateIntegerEntry(int32_t* value, QWidget* control, const char* fieldName, int32_t low,
                          int32_t high) {
    const NxLumenString text = ControlText(control);
    // In a hexadecimal value field the text 10 means sixteen; elsewhere it means ten, and the text
    // must itself be recognised as hexadecimal to be read in base 16.
    const bool hex = IsHexValueField(control) || IsHex32Text(text);
    if (!IsValidNumberText(text, hex ? NxHexadecimal : NxSignedDecimal))
        return RefuseEntry(control, SyntaxMessage(kIntegerSyntax, fieldName), kInvalidInteger);
    // Testing the text rather than a converted number lets a value that does not fit in 32 bits be
    // refused before the scan writes anything.
    const bool inRange = hex ? IsHex32TextInRange(text, low, high) : IsIntegerTextInRange(text, low, high);
    if (!inRange)
        return RefuseEntry(control, RangeMessage(kIntegerRange, fieldName, low, high), kInvalidInteger);
    NxScan(text.c_str(), hex ? "%lx" : "%ld", value);
    return true;
}

bool ValidateUnsignedEntry(uint32_t* value, QWidget* control, const char* fieldName, uint32_t low,
                           uint32_t high) {
    const NxLumenString text = ControlText(control);
    // Here the field alone decides the base: unlike in ValidateIntegerEntry, the form of the text
    // is not consulted.
    const bool hex = IsHexValueField(control);
    // A '-' passes the syntax step and is refused by the range step.
    if (!IsValidNumberText(text, hex ? NxHexadecimal : NxSignedDecimal))
        return RefuseEntry(control, SyntaxMessage(kUnsignedSyntax, fieldName), kInvalidUnsigned);
    const bool inRange =
        hex ? IsUnsignedHexTextInRange(text, low, high) : IsUnsignedTextInRange(text, low, high);
    if (!inRange)
        return RefuseEntry(control, RangeMessage(kUnsignedRange, fieldName, low, high), kInvalidUnsigned);
    NxScan(text.c_str(), hex ? "%lx" : "%lu", value);
    return true;
}

bool ValidateFloatText(float* value, NxLumenString& text, const char* fieldName, float low, float high,
                       QWidget* window) {
    // The caller's string stays trimmed even when the check then refuses it.
    text.Trim();
    if (!ReadFloatText(text, value))
        return RefuseText(window, SyntaxMessage(kFloatSyntax, fieldName), kInvalidFloat);
    // Unlike ValidateFloatEntry, this takes the bounds strictly in order: equal bounds admit one
    // value, and low above high admits none.
    if (!(*value >= low && *value <= high))
        return RefuseText(window, RangeMessage(kFloatRange, fieldName, double(low), double(high)),
                          kInvalidFloat);
    return true;
}

bool ValidateIntegerText(int32_t* value, NxLumenString& text, const char* fieldName, int32_t low,
                         int32_t high, QWidget* window) {
    text.Trim();
    // There is no field to ask for its base, so the text alone decides. A recognised hexadecimal
    // text skips the decimal syntax test, which is meant for the other form.
    const bool hex = IsHex32Text(text);
    if (!hex && !IsValidNumberText(text, NxSignedDecimal))
        return RefuseText(window, SyntaxMessage(kIntegerSyntax, fieldName), kInvalidInteger);
    const bool inRange = hex ? IsHex32TextInRange(text, low, high) : IsIntegerTextInRange(text, low, high);
    if (!inRange)
        return RefuseText(window, RangeMessage(kIntegerRange, fieldName, low, high), kInvalidInteger);
    NxScan(text.c_str(), hex ? "%x" : "%ld", value);
    return true;
}

bool ValidateInt64Text(int64_t* value, NxLumenString& text, const char* fieldName, int64_t low, int64_t high,
                       QWidget* window) {
    text.Trim();
    const bool hex = IsHex64Text(text);
    if (!hex && !IsValidNumberText(text, NxSignedDecimal))
        return RefuseText(window, SyntaxMessage(kIntegerSyntax, fieldName), kInvalidInteger64);
    const bool inRange = hex ? IsHex64TextInRange(text, low, high) : IsInt64TextInRange(text, low, high);
    if (!inRange)
        return RefuseText(window, RangeMessage(kInt64Range, fieldName, low, high), kInvalidInteger64);
    NxScan(text.c_str(), hex ? "%I64x" : "%I64d", value);
    return true;
}

bool ValidateFloatText(QWidget* window, float* value, NxLumenString& text, const char* fieldName, float low,
                       float high) {
    // The first argument is a float pointer, so this resolves to the value-first overload and does
    // not call itself.
    return ValidateFloatText(value, text, fieldName, low, high, window);
}

bool ValidateIntegerText(QWidget* window, int32_t* value, NxLumenString& text, const char* fieldName,
                         int32_t low, int32_t high) {
    return ValidateIntegerText(value, text, fieldName, low, high, window);
}

bool ValidateInt64Text(QWidget* window, int64_t* value, NxLumenString& text, const char* fieldName,
                       int64_t low, int64_t high) {
    return ValidateInt64Text(value, text, fieldName, low, high, window);
}
