#pragma once
// The colouring of VelkScript in the script editor: reserved words, commands, comments (to the
// line end and between "/*" and "*/"), strings and characters, numbers, operators and inline
// controller code, in the colours of the language file (NxScriptLanguage). A comment or an
// inline code part that goes on over several lines carries its state from line to line in
// QScintilla's line states.

#include "language/NxScriptLanguage.h"

#include <Qsci/qscilexercustom.h>

class NxScriptLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    // The styles; each shows in the colour of its colour index (ColorIndexOfStyle).
    enum Style {
        stylePlainText = 0,
        styleReservedWord = 1,
        styleCommand = 2,
        styleLineComment = 3,
        styleString = 4,
        styleNumber = 5,
        styleOperator = 6,
        styleInlineCode = 7,
        styleBlockComment = 9,
        styleCount = 10
    };

    // The language is the caller's and outlives the lexer.
    NxScriptLexer(const NxScriptLanguage& language, QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    void styleText(int start, int end) override;

    static int ColorIndexOfStyle(int style);

private:
    const NxScriptLanguage& m_Language;
};
