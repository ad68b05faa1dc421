#pragma once
// Text fields keep to the program's code page. Model strings are Windows-1252 bytes, so a
// character the page cannot hold ("≤", "Ł", any CJK text) is refused where it is typed or
// pasted, with a balloon naming it, instead of vanishing when the field is read. The dialog base
// guards every text field of a dialog; a text that still holds such a character when it is read
// (set by code, or a field added later) is refused by the exchange (ReadControlText).

#include <QString>
#include <QValidator>

class QLineEdit;
class QPlainTextEdit;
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

// Guards every line edit (also those of editable combo boxes, not those of spin boxes) and
// every plain-text field under the widget; a field guarded before is left as it is.
void GuardCodePage(QWidget* root);
void GuardCodePage(QLineEdit* edit);
void GuardCodePage(QPlainTextEdit* edit);
