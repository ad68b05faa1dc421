#pragma once
// Data exchange between a dialog's controls and its fields (DoDataExchange), in one place for
// every dialog and option page. Each routine comes in two forms: one takes the control itself
// (`DDX_TextInt(dx, m_ui->countEdit, m_nCount)`, what a form-backed dialog writes), the other the
// control id, found in the exchange's dialog. A missing control (null, or an id the dialog does
// not have) exchanges nothing; after a field failed, the rest of the exchange is skipped.

#include <cstdint>
#include <initializer_list>
#include <string>

class NxLumenDialog;
class QAbstractButton;
class QComboBox;
class QWidget;

// One data exchange between a dialog's controls and its fields.
struct NxDataExchange {
    NxLumenDialog* m_pDlgWnd = nullptr;
    bool m_bSaveAndValidate = false; // true: controls -> fields; false: fields -> controls
    bool m_bFailed = false;          // a field did not read; the rest of the exchange is skipped
};

// ---- Text fields ----
// Each moves one field to or from the text of the control. Loading formats the value and sets
// the text only when it differs; saving reads at most 31 characters, and a text that does not
// read shows the prompt for its kind as a balloon at the control, selects the text, gives the
// control the focus and fails the exchange. A text field with a character the code page cannot
// hold fails alike, its balloon naming the character (ReadControlText).
void DDX_TextByte(NxDataExchange& dx, QWidget* control, uint8_t& value);
void DDX_TextShort(NxDataExchange& dx, QWidget* control, int16_t& value);
void DDX_TextWord(NxDataExchange& dx, QWidget* control, uint16_t& value);
void DDX_TextInt(NxDataExchange& dx, QWidget* control, int32_t& value);
void DDX_TextUInt(NxDataExchange& dx, QWidget* control, uint32_t& value);
void DDX_TextLong(NxDataExchange& dx, QWidget* control, int32_t& value);
void DDX_TextDWord(NxDataExchange& dx, QWidget* control, uint32_t& value);
void DDX_TextFloat(NxDataExchange& dx, QWidget* control, float& value);
void DDX_TextDouble(NxDataExchange& dx, QWidget* control, double& value);
void DDX_TextString(NxDataExchange& dx, QWidget* control, std::string& value);
// The text cut to size - 1 characters and terminated.
void DDX_TextBuffer(NxDataExchange& dx, QWidget* control, char* buffer, int size);

void DDX_TextByte(NxDataExchange& dx, int id, uint8_t& value);
void DDX_TextShort(NxDataExchange& dx, int id, int16_t& value);
void DDX_TextWord(NxDataExchange& dx, int id, uint16_t& value);
void DDX_TextInt(NxDataExchange& dx, int id, int32_t& value);
void DDX_TextUInt(NxDataExchange& dx, int id, uint32_t& value);
void DDX_TextLong(NxDataExchange& dx, int id, int32_t& value);
void DDX_TextDWord(NxDataExchange& dx, int id, uint32_t& value);
void DDX_TextFloat(NxDataExchange& dx, int id, float& value);
void DDX_TextDouble(NxDataExchange& dx, int id, double& value);
void DDX_TextString(NxDataExchange& dx, int id, std::string& value);
void DDX_TextBuffer(NxDataExchange& dx, int id, char* buffer, int size);

// ---- Check boxes, radio groups, combo boxes ----
// A 0/1 value to or from a check box.
void DDX_Check(NxDataExchange& dx, QAbstractButton* box, int32_t& value);
void DDX_Check(NxDataExchange& dx, int id, int32_t& value);
// The index of the checked button of a group, in the order given; -1 when none is checked
// (loading -1 or an index out of range clears every button).
void DDX_Radio(NxDataExchange& dx, std::initializer_list<QAbstractButton*> buttons, int32_t& index);
// The index of a combo box's current entry; -1 when none.
void DDX_CBIndex(NxDataExchange& dx, QComboBox* combo, int32_t& index);
void DDX_CBIndex(NxDataExchange& dx, int id, int32_t& index);

// The text of a control that shows one (line edits, editable combo boxes, labels, buttons,
// plain and rich text edits), in the program's code page; SetControlText the reverse. Characters
// the page cannot hold are refused where they are typed (NxCodePageFilter); one set by code reads
// as '?'.
std::string GetControlText(const QWidget* control);
// The control's text in the code page, for what is stored or sent. A text with a character the
// page cannot hold shows a balloon naming it at the control, gives the control the focus and
// answers false, the text left as it was: never a shortened or empty text.
bool ReadControlText(QWidget* control, std::string& text);
void SetControlText(QWidget* control, const std::string& text);
