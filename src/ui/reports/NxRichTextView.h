#pragma once

#include "core/NxCommandIds.h"
// The view of a report window: an editable text control in the report font with Find, that
// refuses pasted or dropped pictures and files (text only enters a report) and prints with the
// report's own page margins.

#include <QTextEdit>

#include <array>
#include <string>

class QPrinter;
class QTextCharFormat;

class NxRichTextView : public QTextEdit {
public:
    // Command ids of the view.
    static constexpr int kFindCommand = NxCommandId::kFindInReport;

    explicit NxRichTextView(QWidget* parent = nullptr);

    // The character format of a report style (NxRichTextDocument::Style bits): Courier New 8 pt
    // (the system's fixed-pitch font where it is missing) with the style's effects.
    static QTextCharFormat FormatOfStyle(uint32_t style);
    // The style bits a character format carries.
    static uint32_t StyleOfFormat(const QTextCharFormat& format);
    // The text in the program's code page; a character it cannot hold becomes '?'.
    static std::string ToCodePage(const QString& text);

    // Print margins in hundredths of an inch (left, top, right, bottom); -1 is the printer's
    // unprintable offset on that side. One inch each until set.
    void SetPrintMargins(int left, int top, int right, int bottom) { m_margins = {left, top, right, bottom}; }
    const std::array<int, 4>& GetPrintMargins() const { return m_margins; }
    // The margins in twips for the printer: margin x 1440 / 100, or the printer's offset.
    QMargins PrintMarginsInTwips(const QPrinter& printer) const;

    // The print command: the print dialog, then the document printed; false when the dialog
    // was refused.
    bool OnFilePrint();
    // Prints the text on the printer with the view's margins.
    void PrintTo(QPrinter& printer) const;
    // The Find command: the find dialog of the view.
    void OnEditFind();
    // Finds the next match of the text from the caret; false (and a beep) when there is none.
    bool FindNext(const QString& text, bool matchCase, bool wholeWord, bool up);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    std::array<int, 4> m_margins{100, 100, 100, 100};
};
