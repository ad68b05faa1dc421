/*
 * Shows, edits, searches and prints report text in one fixed-pitch font. A report style is a set
 * of effect bits: FormatOfStyle turns it into a character format and StyleOfFormat reads the bits
 * back, so that writing text and exporting it agree on one mapping. Printing lays out a clone of
 * the document for the printer and leaves the view's own layout alone. Pasted or dropped data
 * enters as plain text or not at all.
 */
#include "ui/reports/NxRichTextView.h"

#include "core/NxRichTextDocument.h"
#include "platform/text/NxCodePage.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr double kReportPointSize = 8.0;

// A printer's unprintable offsets in twips (a twip is a twentieth of a point).
QMargins PrinterOffsetsInTwips(const QPrinter& printer) {
    // This is a copy, so changing its units leaves the printer's settings alone. A minimum margin
    // of 12.5 points comes out as 250 twips.
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF points = layout.minimumMargins();
    return QMargins(qRound(points.left() * 20), qRound(points.top() * 20), qRound(points.right() * 20),
                    qRound(points.bottom() * 20));
}

} // namespace

NxRichTextView::NxRichTextView(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("reportView"));
    setLineWrapMode(QTextEdit::NoWrap);
    setAcceptRichText(false);
    // The default font serves text that has no format of its own; the current format serves what
    // is typed at the caret.
    document()->setDefaultFont(FormatOfStyle(NxRichTextDocument::plain).font());
    setCurrentCharFormat(FormatOfStyle(NxRichTextDocument::plain));
}

QTextCharFormat NxRichTextView::FormatOfStyle(uint32_t style) {
    // One format per combination of the four effects, made once.
    static const std::array<QTextCharFormat, 16> formats = [] {
        std::array<QTextCharFormat, 16> made;
        const QStringList families{QStringLiteral("Courier New"),
                                   QFontDatabase::systemFont(QFontDatabase::FixedFont).family()};
        // The array index is the style itself, which needs the four effects to lie in the lowest
        // four bits.
        for (uint32_t effects = 0; effects < made.size(); ++effects) {
            QTextCharFormat& format = made[effects];
            format.setFontFamilies(families);
            format.setFontFixedPitch(true);
            format.setFontStyleHint(QFont::TypeWriter);
            format.setFontPointSize(kReportPointSize);
            format.setFontWeight(effects & NxRichTextDocument::bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(effects & NxRichTextDocument::italic);
            format.setFontUnderline(effects & NxRichTextDocument::underline);
            format.setFontStrikeOut(effects & NxRichTextDocument::strikeOut);
        }
        return made;
    }();
    // The mask drops higher bits, so the index stays below 16 whatever the caller passes.
    return formats[style & 0xF];
}

uint32_t NxRichTextView::StyleOfFormat(const QTextCharFormat& format) {
    uint32_t style = NxRichTextDocument::plain;
    // Weights heavier than bold count as bold too, so they survive as the one bit there is.
    if (format.fontWeight() >= QFont::Bold)
        style |= NxRichTextDocument::bold;
    if (format.fontItalic())
        style |= NxRichTextDocument::italic;
    if (format.fontUnderline())
        style |= NxRichTextDocument::underline;
    if (format.fontStrikeOut())
        style |= NxRichTextDocument::strikeOut;
    return style;
}

std::string NxRichTextView::ToCodePage(const QString& text) {
    if (std::optional<std::string> bytes = NxCodePage::FromQString(text))
        return *bytes;
    // Reached only when the text as a whole cannot be converted. Going one QChar at a time limits
    // the loss to the characters that fail.
    std::string bytes;
    for (const QChar ch : text)
        bytes += NxCodePage::FromQString(QString(ch)).value_or("?");
    return bytes;
}

QMargins NxRichTextView::PrintMarginsInTwips(const QPrinter& printer) const {
    const QMargins offsets = PrinterOffsetsInTwips(printer);
    const int offset[] = {offsets.left(), offsets.top(), offsets.right(), offsets.bottom()};
    int twips[4];
    // Multiplying before dividing keeps the precision: a margin of 33 gives 47520 / 100 = 475
    // twips, while 1440 / 100 taken first would give 462.
    for (int side = 0; side < 4; ++side)
        twips[side] = m_margins[side] == -1 ? offset[side] : m_margins[side] * kTwipsPerInch / 100;
    return QMargins(twips[0], twips[1], twips[2], twips[3]);
}

bool NxRichTextView::OnFilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    PrintTo(printer);
    return true;
}

void NxRichTextView::PrintTo(QPrinter& printer) const {
    // Margins in points (a twip is a twentieth of one); the page's printable area is then
    // the body of every page.
    const QMargins twips = PrintMarginsInTwips(printer);
    // With full page off, the painter's origin and pageRect follow the margins set next, so
    // drawing needs no offset for them.
    printer.setFullPage(false);
    printer.setPageMargins(
        QMarginsF(twips.left() / 20.0, twips.top() / 20.0, twips.right() / 20.0, twips.bottom() / 20.0),
        QPageLayout::Point);

    std::unique_ptr<QTextDocument> copy(document()->clone());
    // The layout must measure its fonts at the printer's resolution, or lines and page breaks
    // would be worked out for the screen.
    copy->documentLayout()->setPaintDevice(&printer);
    // The document's own margin would otherwise add to the page margins.
    copy->setDocumentMargin(0);
    const QRectF body = printer.pageRect(QPrinter::DevicePixel);
    // A page height makes the layout break into pages; pageCount below depends on it.
    copy->setPageSize(body.size());

    QPainter painter(&printer);
    const int pages = copy->pageCount();
    // The printer starts on its first page, so a new page is asked for only between pages.
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer.newPage();
        // With a body 1000 high, page index 2 covers 2000 to 3000 of the document, and the painter
        // moves up by 2000 to bring that slice to the top of the paper.
        const QRectF slice(0, page * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(0, -slice.top());
        copy->drawContents(&painter, slice);
        painter.restore();
    }
}

void NxRichTextView::OnEditFind() {
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Find"));
    auto* text = new QLineEdit(&dialog);
    text->setText(textCursor().selectedText());
    auto* matchCase = new QCheckBox(tr("Match &case"), &dialog);
    auto* wholeWord = new QCheckBox(tr("Match &whole word only"), &dialog);
    auto* up = new QCheckBox(tr("Search &up"), &dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    // A button of the action role does not close the dialog, so the search can be repeated.
    QPushButton* next = buttons->addButton(tr("&Find Next"), QDialogButtonBox::ActionRole);
    next->setDefault(true);
    auto* form = new QFormLayout;
    form->addRow(tr("Fi&nd what:"), text);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(matchCase);
    layout->addWidget(wholeWord);
    layout->addWidget(up);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Capturing locals by reference works because exec below keeps this function running for as
    // long as the dialog can be clicked.
    connect(next, &QPushButton::clicked, &dialog,
            [&] { FindNext(text->text(), matchCase->isChecked(), wholeWord->isChecked(), up->isChecked()); });
    dialog.exec();
}

bool NxRichTextView::FindNext(const QString& text, bool matchCase, bool wholeWord, bool up) {
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (up)
        flags |= QTextDocument::FindBackward;
    // find selects the match, and the next search goes on from there. It does not wrap round, so
    // it fails at the end of the text in its direction; empty text fails without a search.
    if (!text.isEmpty() && find(text, flags))
        return true;
    QApplication::beep();
    return false;
}

// Data that offers a picture or links beside its text is refused whole, text included.
bool NxRichTextView::canInsertFromMimeData(const QMimeData* source) const {
    // Text only: no picture and no file ever enters a report.
    return source && !source->hasImage() && !source->hasUrls() && source->hasText();
}

void NxRichTextView::insertFromMimeData(const QMimeData* source) {
    // Only the plain text is read, so formatting in the source is lost and the text takes the
    // format at the caret.
    if (canInsertFromMimeData(source))
        textCursor().insertText(source->text());
}
