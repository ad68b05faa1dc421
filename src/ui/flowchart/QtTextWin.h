#pragma once
// The in-place editor of a chart text: a text edit (control 1003) in a frame the user can drag
// larger or smaller by its right and bottom edges. It grows as the text needs more lines and
// shrinks back as lines go, but never below the size the user last dragged it to. Its inner
// rectangle is kept in the view's logical coordinates (GetRect).
//
// The window is a child of the view and belongs to it. The chart text being edited holds it
// through QtTextWinHandle, which closes the window when the edit ends and, when the view went
// first (closed mid-edit), answers with what the window held when it went.

#include "core/NxTextWin.h"

#include <QFrame>
#include <QPointer>
#include <QSize>

#include <functional>

class QTextEdit;

class QtTextWin : public QFrame, public NxTextWin {
public:
    static constexpr int kEditorId = 1003;
    static constexpr int kBorder = 3;

    // A child of the view at the device rectangle, the editor on the background colour
    // (0x00BBGGRR) with the focus.
    QtTextWin(QWidget* view, const NxRect& rect, uint32_t background, int controlId);
    ~QtTextWin() override;

    // The character height of the font in twips: n * 72 * -20 / dpiY, n being lfHeight scaled
    // by the zoom and rounded (+0.5, truncated toward zero).
    static int TextHeightInTwips(int lfHeight, float zoom, int dpiY);

    // The text in the zoomed font, its colour (0x00BBGGRR) and justification (0 left, 2 right,
    // centred otherwise); the zoom and origin map the window to the view's logical units.
    void SetTextFormat(const NxLumenString& text, float zoom, int originX, int originY, const NxLogFont& font,
                       uint32_t color, int justification) override;
    // The text with CR LF line ends; the text rectangle is taken again. A text the code page
    // cannot hold is refused (the balloon names the character): the text given is kept.
    NxLumenString GetText() override;
    NxRect GetRect() const override { return m_TextRect; }
    int IsModified() const override;
    int IsEmpty() const;
    // Half of the difference between the window's and its client area's width (height).
    void GetBorderSize(int& x, int& y) const;

    QTextEdit& Editor() const { return *m_pEditor; }
    // Called once from the destructor, while the text edit still exists.
    void SetClosingHandler(std::function<void(QtTextWin&)> handler) { m_closing = std::move(handler); }
    QSize GetCurrentSize() const { return m_CurrentSize; }
    QSize GetMinimumSize() const { return m_MinimumSize; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The editor asks for the size its text needs.
    void OnRequestResize(const QSize& wanted);
    void UpdateTextRect();
    // Which edges a point of the frame drags: bit 1 right, bit 2 bottom.
    int EdgesAt(const QPoint& at) const;

    QTextEdit* m_pEditor = nullptr;
    QSize m_CurrentSize{0, 0};
    QSize m_MinimumSize{0, 0};
    bool m_bResizeRequested = false;
    NxRect m_TextRect;
    // The text SetTextFormat gave, CR LF line ends.
    NxLumenString m_strGivenText;
    bool m_bClosing = false;
    float m_fZoom = 1.0f;
    int m_nOriginX = 0;
    int m_nOriginY = 0;
    int m_nDragEdges = 0;
    QPoint m_DragStart;
    QSize m_DragStartSize;
    std::function<void(QtTextWin&)> m_closing;
};

// The chart text's hold on its editor window (see above).
class QtTextWinHandle : public NxTextWin {
public:
    explicit QtTextWinHandle(QtTextWin* window);
    // Closes the window when it still exists.
    ~QtTextWinHandle() override;
    QtTextWinHandle(const QtTextWinHandle&) = delete;
    QtTextWinHandle& operator=(const QtTextWinHandle&) = delete;

    void SetTextFormat(const NxLumenString& text, float zoom, int originX, int originY, const NxLogFont& font,
                       uint32_t color, int justification) override;
    NxLumenString GetText() override;
    NxRect GetRect() const override;
    int IsModified() const override;
    bool HasWindow() const override { return !m_window.isNull(); }

    // The window; null once the view closed it.
    QtTextWin* Window() const { return m_window; }

private:
    // What the window held when it went.
    void Keep(QtTextWin& window);

    QPointer<QtTextWin> m_window;
    NxLumenString m_strText;
    NxRect m_TextRect;
    int m_bModified = 0;
};
