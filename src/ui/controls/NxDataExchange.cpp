/*
 * Moves values between program variables and the controls of a dialog, one call per value, with
 * m_bSaveAndValidate choosing the direction: when clear, the variable is shown in the control;
 * when set, the control is read into the variable. Text passes through the code page conversion
 * both ways, and numbers are parsed by stricter rules than the C library's. The calls share
 * m_bFailed: the first failed read sets it, and later calls with the same exchange object then
 * return at once, so their order decides which bad field is reported. A null control is skipped
 * without a failure. The forms taking a control id look the control up and forward to the forms
 * taking a widget.
 */
#include "ui/controls/NxDataExchange.h"

#include "core/MessageService.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxCodePageGuard.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxLumenDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Prompts for a number that does not read.
constexpr int kPromptInteger = 61712;
constexpr int kPromptReal = 61713;
constexpr int kPromptByte = 61718;
constexpr int kPromptUnsigned = 61719;

// Number texts are read from at most 31 characters of the field.
constexpr size_t kNumberTextChars = 31;

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

// After the number only blanks may follow.
bool OnlyBlanksFrom(const char* rest) {
    while (IsBlank(*rest))
        ++rest;
    return *rest == '\0';
}

// An integer text: blanks, the number, blanks. An unsigned kind takes no '-'; 0 counts only
// when the text starts with '0'; the value must fit the kind (a short kind: a signed 16-bit
// number, so an unsigned short takes 0 to 32767 only).
bool ReadIntegerText(const std::string& text, bool isSigned, bool isShort, int64_t* value) {
    // The result is written only at the end, so a refused text leaves *value as the caller had it.
    const char* start = text.c_str();
    while (IsBlank(*start))
        ++start;
    // strtoll would accept the minus sign, so it is refused here; this also spares the unsigned
    // kinds a lower bound test further down.
    if (!isSigned && *start == '-')
        return false;
    // Only a sign and digits read as a number.
    const char* digits = start + ((*start == '+' || *start == '-') ? 1 : 0);
    // strtoll skips line breaks and other white space by itself. Requiring a digit here keeps the
    // accepted blanks to spaces and tabs, and guarantees that a number follows.
    if (*digits < '0' || *digits > '9')
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(start, &end, 10);
    // "0" and "007" read, the latter as 7 because the base is fixed at 10; "+0" and "-0" do not,
    // as they start with a sign. "12 a" stops at the blank and is refused for the "a".
    if (errno == ERANGE || (number == 0 && *start != '0') || !OnlyBlanksFrom(end))
        return false;
    if (isShort &&
        (number < std::numeric_limits<int16_t>::min() || number > std::numeric_limits<int16_t>::max()))
        return false;
    if (isSigned &&
        (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()))
        return false;
    if (!isSigned && number > std::numeric_limits<uint32_t>::max())
        return false;
    *value = number;
    return true;
}

// A decimal float text: blanks, sign, digits with a point and an exponent, blanks; 0 counts
// only when the text starts with '0' (so ".0" and "-0" do not read). Infinities, NaN and
// hexadecimal forms do not read, nor a value out of the kind's range.
bool ReadFloatText(const std::string& text, bool isSingle, double* value) {
    const char* start = text.c_str();
    while (IsBlank(*start))
        ++start;
    // The form is scanned by hand because strtod alone would also take "inf", "nan" and "0x1p3".
    // The cursor ends just behind the part that counts as the number.
    const char* cursor = start + ((*start == '+' || *start == '-') ? 1 : 0);
    bool anyDigit = false;
    while (*cursor >= '0' && *cursor <= '9')
        ++cursor, anyDigit = true;
    if (*cursor == '.')
        for (++cursor; *cursor >= '0' && *cursor <= '9'; ++cursor)
            anyDigit = true;
    // Digits on one side of the point are enough: ".5" and "5." pass, a lone "." or sign does not.
    if (!anyDigit)
        return false;
    // The exponent is taken only when it has digits. For "1e" or "1e+" the cursor stays on the
    // "e", and the blank check below refuses the text.
    if (*cursor == 'e' || *cursor == 'E') {
        const char* exponent = cursor + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (*exponent >= '0' && *exponent <= '9') {
            while (*exponent >= '0' && *exponent <= '9')
                ++exponent;
            cursor = exponent;
        }
    }
    if (!OnlyBlanksFrom(cursor))
        return false;
    const std::string number(start, cursor);
    const double read = std::strtod(number.c_str(), nullptr);
    // This also refuses a nonzero number too small for a double: "1e-999" comes out as 0 but
    // starts with "1". "0.0" and "0e5" pass.
    if (read == 0 && *start != '0')
        return false;
    const double limit = isSingle ? std::numeric_limits<float>::max() : std::numeric_limits<double>::max();
    // An overflow in strtod gives infinity, which falls outside the limits. For the single kind
    // the limit is the largest float, about 3.4e38, so "1e39" is refused there but reads as a
    // double.
    if (!(read >= -limit && read <= limit))
        return false;
    *value = read;
    return true;
}

// The text a control shows, before the code page.
QString ShownText(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(control))
        return rich->toPlainText();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    // A null control or another kind of widget ends here too, since qobject_cast gives null for
    // both, and reads as empty text.
    return QString();
}

// A failed exchange after the balloon showed: the control's text selected, focus there.
void FailReading(NxDataExchange& dx, QWidget* control) {
    // From here on the other exchanges using dx do nothing, so the focus stays with the first
    // field that failed.
    dx.m_bFailed = true;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    control->setFocus(Qt::OtherFocusReason);
}

// The failed exchange: the prompt as a balloon at the control, its text selected, focus there.
void FailAt(NxDataExchange& dx, QWidget* control, int promptId) {
    ShowBalloonTextId(control, promptId);
    FailReading(dx, control);
}

// The control of the exchange, or null when the exchange failed before or the control is missing.
QWidget* ExchangeControl(const NxDataExchange& dx, QWidget* control) {
    return dx.m_bFailed ? nullptr : control;
}

// The control with the id in the exchange's dialog.
QWidget* ControlWithId(const NxDataExchange& dx, int id) {
    // After a failure the lookup is skipped; the null result makes the widget form return as well.
    if (dx.m_bFailed || !dx.m_pDlgWnd)
        return nullptr;
    return FindControl(dx.m_pDlgWnd, id);
}

// Rewriting equal text would move the cursor and drop the selection and undo history of an edit
// field, so only a difference is written. The comparison is made on the code page form of the
// shown text.
void LoadText(QWidget* control, const std::string& text) {
    if (GetControlText(control) != text)
        SetControlText(control, text);
}

// The cut is made after the code page conversion, and leading blanks count towards the limit.
std::string NumberText(const QWidget* control) {
    return GetControlText(control).substr(0, kNumberTextChars);
}

// One body for the integer kinds except the byte. isSigned and isShort choose the accepted range
// and must suit T, while format must suit the type of value. A failed read leaves value unchanged.
template <typename T>
void ExchangeInteger(NxDataExchange& dx, QWidget* field, T& value, const char* format, bool isSigned,
                     bool isShort, int promptId) {
    QWidget* control = ExchangeControl(dx, field);
    if (!control)
        return;
    if (!dx.m_bSaveAndValidate) {
        LoadText(control, NxFormat(format, value));
        return;
    }
    int64_t read = 0;
    if (!ReadIntegerText(NumberText(control), isSigned, isShort, &read))
        return FailAt(dx, control, promptId);
    // The range checks in ReadIntegerText have already confined the number to what T holds, so the
    // cast loses nothing.
    value = static_cast<T>(read);
}

// precision counts significant digits and is passed for the "*" in the format. With 6 digits,
// 1.23456789 is shown as 1.23457, and saving the untouched field stores that shorter number.
template <typename T> void ExchangeFloat(NxDataExchange& dx, QWidget* field, T& value, int precision) {
    QWidget* control = ExchangeControl(dx, field);
    if (!control)
        return;
    if (!dx.m_bSaveAndValidate) {
        LoadText(control, NxFormat("%.*g", precision, static_cast<double>(value)));
        return;
    }
    double read = 0;
    // The size of T selects the range, so a float field refuses what would overflow in the cast
    // below.
    if (!ReadFloatText(NumberText(control), sizeof(T) == sizeof(float), &read))
        return FailAt(dx, control, kPromptReal);
    value = static_cast<T>(read);
}

} // namespace

// Converts without checking whether the code page can hold the characters; ReadControlText is the
// form that refuses such text.
std::string GetControlText(const QWidget* control) {
    return NxCodePage::FromUtf16(ShownText(control).toStdU16String());
}

// On failure the balloon is shown, the focus moves and text keeps its old content. There is no
// exchange object here, so a caller within an exchange must set its failed flag itself, as
// DDX_TextString does through FailReading.
bool ReadControlText(QWidget* control, std::string& text) {
    const QString shown = ShownText(control);
    if (const qsizetype at = FindOutsideCodePage(shown); at >= 0) {
        ShowBalloonUnicodeText(control, OutsideCodePageMessage(shown, at));
        control->setFocus(Qt::OtherFocusReason);
        return false;
    }
    text = GetControlText(control);
    return true;
}

// The first matching kind of control takes the text, and other widgets are left alone. For a combo
// box only the edit line is set, so one that is not editable does not change.
void SetControlText(QWidget* control, const std::string& text) {
    const QString shown = NxCodePage::ToQString(text);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(shown);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setEditText(shown);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(shown);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setPlainText(shown);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(shown);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(shown);
}

// Does not use ExchangeInteger because it fails in two ways: "abc", "-1" or 4294967296 bring the
// balloon, while 256 to 4294967295 read as a number and bring the message box.
void DDX_TextByte(NxDataExchange& dx, QWidget* field, uint8_t& value) {
    QWidget* control = ExchangeControl(dx, field);
    if (!control)
        return;
    if (!dx.m_bSaveAndValidate) {
        LoadText(control, NxFormat("%u", static_cast<unsigned>(value)));
        return;
    }
    int64_t read = 0;
    if (!ReadIntegerText(NumberText(control), false, false, &read))
        return FailAt(dx, control, kPromptByte);
    if (read > 255) {
        // A number that reads but is too large is told in a message box.
        NxMessageBox(kPromptByte, MB_OK | MB_ICONEXCLAMATION);
        // Set by hand, since FailAt would add a balloon to the message box. The focus is moved
        // after the box has closed and the text is not selected.
        dx.m_bFailed = true;
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
    value = static_cast<uint8_t>(read);
}

void DDX_TextShort(NxDataExchange& dx, QWidget* field, int16_t& value) {
    ExchangeInteger(dx, field, value, "%hd", true, true, kPromptInteger);
}

void DDX_TextWord(NxDataExchange& dx, QWidget* field, uint16_t& value) {
    ExchangeInteger(dx, field, value, "%hu", false, true, kPromptInteger);
}

void DDX_TextInt(NxDataExchange& dx, QWidget* field, int32_t& value) {
    ExchangeInteger(dx, field, value, "%d", true, false, kPromptInteger);
}

void DDX_TextUInt(NxDataExchange& dx, QWidget* field, uint32_t& value) {
    // 4294967295 still reads; 4294967296 and "-1" fail with the prompt for unsigned numbers.
    ExchangeInteger(dx, field, value, "%u", false, false, kPromptUnsigned);
}

void DDX_TextLong(NxDataExchange& dx, QWidget* field, int32_t& value) {
    ExchangeInteger(dx, field, value, "%ld", true, false, kPromptInteger);
}

void DDX_TextDWord(NxDataExchange& dx, QWidget* field, uint32_t& value) {
    ExchangeInteger(dx, field, value, "%lu", false, false, kPromptUnsigned);
}

void DDX_TextFloat(NxDataExchange& dx, QWidget* field, float& value) {
    ExchangeFloat(dx, field, value, 6);
}

void DDX_TextDouble(NxDataExchange& dx, QWidget* field, double& value) {
    ExchangeFloat(dx, field, value, 15);
}

// The text is read into a local string first, so value survives a failure.
void DDX_TextString(NxDataExchange& dx, QWidget* field, std::string& value) {
    QWidget* control = ExchangeControl(dx, field);
    if (!control)
        return;
    if (!dx.m_bSaveAndValidate) {
        LoadText(control, value);
        return;
    }
    std::string text;
    // ReadControlText has already shown its balloon, so FailReading is used rather than FailAt,
    // which would show another.
    if (!ReadControlText(control, text))
        return FailReading(dx, control);
    value = std::move(text);
}

// size is the whole buffer including the terminating null. A size below 1 leaves no room even for
// that, and the call is skipped without a failure.
void DDX_TextBuffer(NxDataExchange& dx, QWidget* field, char* buffer, int size) {
    QWidget* control = ExchangeControl(dx, field);
    if (!control || size < 1)
        return;
    if (!dx.m_bSaveAndValidate) {
        // strnlen stops at size, so a buffer filled to the end without a null is not read past.
        LoadText(control, std::string(buffer, strnlen(buffer, static_cast<size_t>(size))));
        return;
    }
    std::string text;
    if (!ReadControlText(control, text))
        return FailReading(dx, control);
    // Longer text is cut silently: with size 8, at most 7 bytes are kept. The copy below adds the
    // terminating null and so writes at most size bytes.
    text.resize(std::min(text.size(), static_cast<size_t>(size - 1)));
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

// Any nonzero value checks the box, but saving stores only 0 or 1: a 5 that was loaded comes back
// as 1.
void DDX_Check(NxDataExchange& dx, QAbstractButton* box, int32_t& value) {
    if (!ExchangeControl(dx, box))
        return;
    if (dx.m_bSaveAndValidate)
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value != 0);
}

void DDX_Radio(NxDataExchange& dx, std::initializer_list<QAbstractButton*> buttons, int32_t& index) {
    if (dx.m_bFailed)
        return;
    if (dx.m_bSaveAndValidate) {
        // Stays -1 when no button is checked.
        index = -1;
        int position = 0;
        for (QAbstractButton* button : buttons) {
            if (button && button->isChecked()) {
                index = position;
                return;
            }
            // A null button still takes up a position, so the others keep their numbers: with the
            // second of three missing, the third is still 2.
            ++position;
        }
        return;
    }
    int position = 0;
    for (QAbstractButton* button : buttons) {
        if (button) {
            // An exclusive group keeps one button checked; clearing goes around it.
            const bool exclusive = button->autoExclusive();
            button->setAutoExclusive(false);
            // An index that matches no position, such as -1, leaves the buttons unchecked.
            button->setChecked(position == index);
            button->setAutoExclusive(exclusive);
        }
        ++position;
    }
}

// An index outside the list clears the selection: with 3 entries, 3 or -1 both select nothing.
// Saving with nothing selected stores -1.
void DDX_CBIndex(NxDataExchange& dx, QComboBox* combo, int32_t& index) {
    if (!ExchangeControl(dx, combo))
        return;
    if (dx.m_bSaveAndValidate)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// ---- The forms by control id ----

void DDX_TextByte(NxDataExchange& dx, int id, uint8_t& value) {
    // A null from the lookup is passed on as it is; the widget form then returns with value
    // untouched. The other text forms below work the same way.
    DDX_TextByte(dx, ControlWithId(dx, id), value);
}

void DDX_TextShort(NxDataExchange& dx, int id, int16_t& value) {
    DDX_TextShort(dx, ControlWithId(dx, id), value);
}

void DDX_TextWord(NxDataExchange& dx, int id, uint16_t& value) {
    DDX_TextWord(dx, ControlWithId(dx, id), value);
}

void DDX_TextInt(NxDataExchange& dx, int id, int32_t& value) {
    DDX_TextInt(dx, ControlWithId(dx, id), value);
}

void DDX_TextUInt(NxDataExchange& dx, int id, uint32_t& value) {
    DDX_TextUInt(dx, ControlWithId(dx, id), value);
}

void DDX_TextLong(NxDataExchange& dx, int id, int32_t& value) {
    DDX_TextLong(dx, ControlWithId(dx, id), value);
}

void DDX_TextDWord(NxDataExchange& dx, int id, uint32_t& value) {
    DDX_TextDWord(dx, ControlWithId(dx, id), value);
}

void DDX_TextFloat(NxDataExchange& dx, int id, float& value) {
    DDX_TextFloat(dx, ControlWithId(dx, id), value);
}

void DDX_TextDouble(NxDataExchange& dx, int id, double& value) {
    DDX_TextDouble(dx, ControlWithId(dx, id), value);
}

void DDX_TextString(NxDataExchange& dx, int id, std::string& value) {
    DDX_TextString(dx, ControlWithId(dx, id), value);
}

void DDX_TextBuffer(NxDataExchange& dx, int id, char* buffer, int size) {
    DDX_TextBuffer(dx, ControlWithId(dx, id), buffer, size);
}

void DDX_Check(NxDataExchange& dx, int id, int32_t& value) {
    // A control of another kind becomes null in the cast and is skipped like a missing one,
    // without failing the exchange.
    DDX_Check(dx, qobject_cast<QAbstractButton*>(ControlWithId(dx, id)), value);
}

void DDX_CBIndex(NxDataExchange& dx, int id, int32_t& index) {
    // The cast to QComboBox likewise turns a control of another kind into a skipped exchange,
    // leaving index as it was.
    DDX_CBIndex(dx, qobject_cast<QComboBox*>(ControlWithId(dx, id)), index);
}
