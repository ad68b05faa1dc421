/*
 * Puts a framed plain-text editor over a view, grows it with its text and lets the right and
 * bottom edges be dragged. Layout changes of the document ask for a new size, which is held to at
 * least the last size given by the caller or a drag. SetTextFormat stores the zoom and origin that
 * turn the device rectangle into a logical one, so it comes before the rectangle is read. If the
 * window is destroyed before its handle, its destructor calls Keep, and the handle then answers
 * from the stored text, rectangle and modified state.
 */
#include "ui/flowchart/QtTextWin.h"

#include "platform/gdi/NxLogicalMapping.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxCodePageGuard.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxSysColors.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <cmath>
#include <cstring>

namespace {

constexpr int kRightEdge = 1;
constexpr int kBottomEdge = 2;

// 0 is left and 2 is right; every other value is centred.
Qt::Alignment AlignmentOf(int justification) {
    if (justification == 0)
        return Qt::AlignLeft;
    if (justification == 2)
        return Qt::AlignRight;
    return Qt::AlignHCenter;
}

} // namespace

QtTextWin::QtTextWin(QWidget* view, const NxRect& rect, uint32_t background, int controlId)
    : QFrame(view), m_pEditor(new QTextEdit(this)) {
    setProperty(kControlIdProperty, controlId);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(kBorder);
    setMouseTracking(true);
    m_pEditor->setObjectName(QStringLiteral("textEditor"));
    m_pEditor->setProperty(kControlIdProperty, kEditorId);
    m_pEditor->setFrameShape(QFrame::NoFrame);
    m_pEditor->setAcceptRichText(false);
    m_pEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = m_pEditor->palette();
    palette.setColor(QPalette::Base, ToQColor(background));
    m_pEditor->setPalette(palette);
    connect(m_pEditor->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) {
                OnRequestResize(QSize(m_pEditor->width(), static_cast<int>(std::ceil(size.height()))));
            });
    // Created at the size the caller gives: that is the first size "the user gave it".
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    // Set by hand, because Qt holds back the resize event of a hidden widget until it is shown.
    m_CurrentSize = m_MinimumSize = contentsRect().size();
    m_pEditor->setGeometry(contentsRect());
    show();
    m_pEditor->setFocus();
}

QtTextWin::~QtTextWin() {
    // Set before the handler runs, because the handler calls GetText, which must not open a
    // balloon on a closing window. The child editor still exists here, so its text can be read.
    m_bClosing = true;
    if (m_closing)
        m_closing(*this);
}

// A negative lfHeight gives a positive size: -11 at zoom 1.5 is -16.5 + 0.5 = -16, and at 96 dpi
// -16 * 72 * -20 / 96 = 240 twips, or 12 points once the caller divides by 20.
int QtTextWin::TextHeightInTwips(int lfHeight, float zoom, int dpiY) {
    const int n = static_cast<int>(static_cast<double>(lfHeight) * zoom + 0.5);
    return dpiY > 0 ? n * 72 * -20 / dpiY : 0;
}

void QtTextWin::SetTextFormat(const NxLumenString& text, float zoom, int originX, int originY,
                              const NxLogFont& font, uint32_t color, int justification) {
    m_fZoom = zoom;
    m_nOriginX = originX;
    m_nOriginY = originY;
    const QWidget* view = parentWidget() ? parentWidget() : this;
    QFont shown(NxCodePage::ToQString(
        std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName))));
    shown.setPointSizeF(TextHeightInTwips(font.lfHeight, zoom, view->logicalDpiY()) / 20.0);
    shown.setBold(font.lfWeight == 700);
    shown.setItalic(font.lfItalic != 0);
    shown.setUnderline(font.lfUnderline != 0);
    m_pEditor->document()->setDefaultFont(shown);
    QPalette palette = m_pEditor->palette();
    palette.setColor(QPalette::Text, ToQColor(color));
    m_pEditor->setPalette(palette);

    m_strGivenText = text;
    NxLumenString lines = text;
    // Each CR LF pair loses its CR, because Qt separates paragraphs with LF alone; GetText puts
    // the CR back.
    for (size_t at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at))
        lines.erase(at, 1);
    m_pEditor->setPlainText(NxCodePage::ToQString(lines));
    QTextOption option = m_pEditor->document()->defaultTextOption();
    option.setAlignment(AlignmentOf(justification));
    m_pEditor->document()->setDefaultTextOption(option);
    QTextCursor all(m_pEditor->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat paragraph;
    paragraph.setAlignment(AlignmentOf(justification));
    all.mergeBlockFormat(paragraph);
    // Comes after the block format is merged, which marks the document as modified; IsModified
    // then reports later edits only.
    m_pEditor->document()->setModified(false);
    UpdateTextRect();
}

NxLumenString QtTextWin::GetText() {
    UpdateTextRect();
    const QString shown = m_pEditor->toPlainText();
    const std::optional<std::string> typed = NxCodePage::FromQString(shown);
    if (!typed) {
        // Typing cannot bring in a character the code page cannot hold (the code-page filter
        // refuses it); a text that holds one anyway was set by code. The text given is kept, and
        // while the editor stays open the balloon names the character.
        if (!m_bClosing)
            ShowBalloonUnicodeText(m_pEditor, OutsideCodePageMessage(shown, FindOutsideCodePage(shown)));
        return m_strGivenText;
    }
    NxLumenString text = *typed;
    // Resuming at + 2 steps over the pair just made: an LF at 1 becomes CR LF at 1 and 2, and the
    // search goes on at 3.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.insert(at, 1, '\r');
    return text;
}

int QtTextWin::IsModified() const {
    return m_pEditor->document()->isModified() ? 1 : 0;
}

int QtTextWin::IsEmpty() const {
    return m_pEditor->document()->isEmpty() ? 1 : 0;
}

void QtTextWin::GetBorderSize(int& x, int& y) const {
    x = (width() - contentsRect().width()) / 2;
    y = (height() - contentsRect().height()) / 2;
}

void QtTextWin::OnRequestResize(const QSize& wanted) {
    if (wanted == m_CurrentSize)
        return;
    // With a minimum of 100 x 20, a request for 100 x 35 grows the window, and a later one for 100
    // x 12 brings it back to 100 x 20.
    const QSize size = wanted.expandedTo(m_MinimumSize);
    if (size == m_CurrentSize)
        return;
    // Stored before resizing, so that a layout change caused by the resize and asking for the same
    // size ends at the first test.
    m_CurrentSize = size;
    int borderX = 0;
    int borderY = 0;
    GetBorderSize(borderX, borderY);
    m_bResizeRequested = true;
    resize(size.width() + 2 * borderX, size.height() + 2 * borderY);
}

void QtTextWin::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // A resize without the flag came from a drag or the caller, and its size becomes the new
    // minimum. This is settled before setGeometry below, which can lay out the text again and
    // re-enter OnRequestResize.
    if (m_bResizeRequested)
        m_bResizeRequested = false; // the window moved itself
    else
        m_CurrentSize = m_MinimumSize = contentsRect().size();
    UpdateTextRect();
    m_pEditor->setGeometry(contentsRect());
}

void QtTextWin::UpdateTextRect() {
    int borderX = 0;
    int borderY = 0;
    GetBorderSize(borderX, borderY);
    const QRect inner = geometry().adjusted(borderX, borderY, -borderX, -borderY);
    // Right and bottom lie one past QRect's own right() and bottom(): left 10 and width 100 give
    // 110, not 109.
    const NxRect device{inner.left(), inner.top(), inner.left() + inner.width(),
                        inner.top() + inner.height()};
    m_TextRect = DeviceToLogicalRect(device, m_fZoom, m_nOriginX, m_nOriginY);
}

// ---- Dragging the frame ----

int QtTextWin::EdgesAt(const QPoint& at) const {
    // The grip is the last kBorder + 1 columns or rows; the left and top edges don't drag, so the
    // window's origin stays put.
    int edges = 0;
    if (at.x() >= width() - kBorder - 1)
        edges |= kRightEdge;
    if (at.y() >= height() - kBorder - 1)
        edges |= kBottomEdge;
    return edges;
}

void QtTextWin::mousePressEvent(QMouseEvent* event) {
    m_nDragEdges = event->button() == Qt::LeftButton ? EdgesAt(event->position().toPoint()) : 0;
    m_DragStart = event->globalPosition().toPoint();
    m_DragStartSize = size();
    QFrame::mousePressEvent(event);
}

void QtTextWin::mouseMoveEvent(QMouseEvent* event) {
    if (!m_nDragEdges) {
        const int edges = EdgesAt(event->position().toPoint());
        setCursor(edges == (kRightEdge | kBottomEdge) ? Qt::SizeFDiagCursor
                  : edges == kRightEdge               ? Qt::SizeHorCursor
                  : edges == kBottomEdge              ? Qt::SizeVerCursor
                                                      : Qt::ArrowCursor);
        return;
    }
    // Measured from the press, not from the last move, so each event computes the full size anew:
    // 200 wide moved by 30 is 230.
    const QPoint moved = event->globalPosition().toPoint() - m_DragStart;
    QSize size = m_DragStartSize;
    if (m_nDragEdges & kRightEdge)
        size.setWidth(size.width() + moved.x());
    if (m_nDragEdges & kBottomEdge)
        size.setHeight(size.height() + moved.y());
    resize(size.expandedTo(QSize(4 * kBorder, 4 * kBorder)));
}

void QtTextWin::mouseReleaseEvent(QMouseEvent* event) {
    m_nDragEdges = 0;
    QFrame::mouseReleaseEvent(event);
}

// ---- The chart text's handle ----

QtTextWinHandle::QtTextWinHandle(QtTextWin* window) : m_window(window) {
    // The lambda holds this handle's address, so the handler has to be cleared before the handle
    // goes.
    if (window)
        window->SetClosingHandler([this](QtTextWin& closing) { Keep(closing); });
}

QtTextWinHandle::~QtTextWinHandle() {
    if (!m_window)
        return;
    // Cleared first, or the delete would call Keep on a handle already being destroyed.
    m_window->SetClosingHandler(nullptr);
    delete m_window.data();
}

void QtTextWinHandle::Keep(QtTextWin& window) {
    // GetText also updates the window's m_TextRect, so it runs before GetRect.
    m_strText = window.GetText();
    m_TextRect = window.GetRect();
    m_bModified = window.IsModified();
}

void QtTextWinHandle::SetTextFormat(const NxLumenString& text, float zoom, int originX, int originY,
                                    const NxLogFont& font, uint32_t color, int justification) {
    if (m_window)
        m_window->SetTextFormat(text, zoom, originX, originY, font, color, justification);
    else
        m_strText = text;
}

NxLumenString QtTextWinHandle::GetText() {
    return m_window ? m_window->GetText() : m_strText;
}

NxRect QtTextWinHandle::GetRect() const {
    return m_window ? m_window->GetRect() : m_TextRect;
}

int QtTextWinHandle::IsModified() const {
    return m_window ? m_window->IsModified() : m_bModified;
}
