#pragma once
// Text fields keep to the program's code page. Model strings are Windows-1252 bytes, so a
// character the page cannot hold ("≤", "Ł", any CJK text) is refused where it is typed or
// pasted, with a balloon naming it, instead of vanishing when the field is read.
//
// The refusal comes in two steps. The application's code-page filter (NxCodePageFilter) checks
// every key, composed text, paste key and drop before it reaches a text field, and puts the
// guards below on each field as it is made ready to show; the guards catch what reaches a field
// without such an event (the Paste of its context menu). A text that still holds such a
// character when it is read (set by code) is refused by the exchange (ReadControlText).

#include <QString>
#include <QValidator>

class QLineEdit;
class QObject;
class QWidget;

// The index of the first character of the text the code page cannot hold; -1 when none.
qsizetype FindOutsideCodePage(const QString& text);
// The balloon text naming the character at the index.
QString OutsideCodePageMessage(const QString& text, qsizetype index);

// A line edit's validator that refuses a text with a character outside the code page (and shows
// the balloon at the line edit), then asks the validator the field had before, if any.
class NxCodePageValidator : public QValidator {
public:
    NxCodePageValidator(QLineEdit* edit, const QValidator* inner);
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    QLineEdit* m_pEdit;
    const QValidator* m_pInner;
};

// The text field the object is, or whose viewport it is: a line edit (not a spin box's), an
// editable combo box, a plain or rich text edit, the script editor; null for anything else.
QWidget* TextFieldOf(QObject* object);
// Whether the user can type into the field now: enabled and not read-only.
bool TakesTypedText(const QWidget* field);
// Puts the guard of its kind on a text field: a line edit's validator (again when code set
// another validator since), a text edit's document watch, the script editor's insertion check.
// A field guarded before keeps its guard.
void GuardTextField(QWidget* field);
