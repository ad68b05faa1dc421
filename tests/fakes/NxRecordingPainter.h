/*
 * Stands in for a real painter: the state setters swap a stored field and hand back the old value,
 * and the drawing methods turn the state of that moment into a text line appended to m_calls. Pen,
 * brush and raster mode must therefore be selected before a figure is drawn, or its line shows the
 * earlier ones. Coordinates are recorded as passed, without applying the window origin. Text goes
 * through Measure, which supplies the height DrawText returns and the rectangle it fills in when
 * only a measurement is asked for.
 */
#pragma once
// A painter that draws nothing and records every figure, line, pixel and text with the state it
// was drawn in, one line per call, for tests to compare:
//   "Rectangle (0,0,97,49) pen 1/0x404060 brush 0x80c0ff rop 13"
//   "DrawText \"12\" (3,3,97,49) 0x20 font -8/700/Arial color 0x000000 bk 1"
// Colours print as the stored 0x00BBGGRR value. Text is measured with a fixed metric: every
// character is half the font height wide (6 when the height is 0), a line is the height high.
// The clip box, the printing flags and the window origin are set by the test.

#include "platform/gdi/NxPainter.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class NxRecordingPainter : public NxPainter {
public:
    // What the test sets.
    NxRect m_clipBox{-100000, -100000, 100000, 100000};
    bool m_bPrinting = false;
    bool m_bPrintPreview = false;
    NxPoint m_windowOrg;

    // What was drawn, in order.
    std::vector<std::string> m_calls;

    const std::vector<std::string>& Calls() const { return m_calls; }
    // Forgets the lines but keeps pen, brush, font, colours and position, so drawing after it goes
    // on with the selected state.
    void Clear() { m_calls.clear(); }
    // The calls that start with the prefix.
    std::vector<std::string> Matching(const std::string& prefix) const {
        std::vector<std::string> found;
        // rfind with start 0 can match only at the beginning: "Rect" finds "Rectangle ..." but not
        // "FillRect ...".
        for (const std::string& call : m_calls)
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }

    static std::string Hex(uint32_t value) {
        // Sixteen bytes are enough: "0x", at most eight digits and the terminator make 11. Six
        // digits are a minimum, so 0xFF prints as 0x0000ff and a value above 0xFFFFFF prints in
        // full.
        char text[16];
        std::snprintf(text, sizeof text, "0x%06x", value);
        return text;
    }
    static std::string Point(NxPoint p) {
        return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    static std::string Rect(const NxRect& r) {
        return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
               "," + std::to_string(r.bottom) + ")";
    }
    // A null pen gives just "null", whatever its width and colour. Styles other than null and dot
    // get no prefix: width 1 and colour 0x404060 give "1/0x404060".
    static std::string PenText(const NxPen& pen) {
        if (pen.style == NxPenStyle::null)
            return "null";
        return (pen.style == NxPenStyle::dot ? "dot " : "") + std::to_string(pen.width) + "/" +
               Hex(pen.color);
    }
    static std::string BrushText(const NxBrush& brush) {
        switch (brush.style) {
        case NxBrushStyle::null:
            return "null";
        case NxBrushStyle::hatched:
            return "hatch" + std::to_string(brush.hatch) + "/" + Hex(brush.color);
        // Leaves the switch for the bare colour below, so a solid brush is the one with no word
        // before its colour.
        case NxBrushStyle::solid:
            break;
        }
        return Hex(brush.color);
    }

    // ---- NxPainter ----

    NxPen SelectPen(const NxPen& pen) override { return Swap(m_pen, pen); }
    NxBrush SelectBrush(const NxBrush& brush) override { return Swap(m_brush, brush); }
    NxLogFont SelectFont(const NxLogFont& font) override { return Swap(m_font, font); }
    int SetROP2(int mode) override { return Swap(m_rop2, mode); }
    NxColorRef SetTextColor(NxColorRef color) override { return Swap(m_textColor, color); }
    // Kept and returned, but no recorded line prints it; a test that cares has to look at
    // m_bkColor.
    NxColorRef SetBkColor(NxColorRef color) override { return Swap(m_bkColor, color); }
    int SetBkMode(int mode) override { return Swap(m_bkMode, mode); }
    int GetBkMode() const override { return m_bkMode; }

    void Rectangle(const NxRect& rect) override { Figure("Rectangle " + Rect(rect)); }
    void Ellipse(const NxRect& rect) override { Figure("Ellipse " + Rect(rect)); }
    void Polygon(const NxPoint* points, int count) override { Figure("Polygon" + Points(points, count)); }
    // Records nothing; the position shows up as the start of the next LineTo.
    void MoveTo(NxPoint point) override { m_position = point; }
    void LineTo(NxPoint point) override {
        // The start has to be printed before m_position moves on. Chained calls then read
        // (0,0)-(5,0), (5,0)-(5,5).
        m_calls.push_back("Line " + Point(m_position) + "-" + Point(point) + " pen " + PenText(m_pen) +
                          " rop " + std::to_string(m_rop2));
        m_position = point;
    }
    void Polyline(const NxPoint* points, int count) override {
        m_calls.push_back("Polyline" + Points(points, count) + " pen " + PenText(m_pen) + " rop " +
                          std::to_string(m_rop2));
        // A LineTo that follows starts at the last point. With an empty list there is no last
        // point to read, and the position stays.
        if (count > 0)
            m_position = points[count - 1];
    }
    void SetPixel(NxPoint point, NxColorRef color) override {
        m_calls.push_back("SetPixel " + Point(point) + " " + Hex(color));
    }
    void FillRect(const NxRect& rect, const NxBrush& brush) override {
        // The brush printed is the argument; the selected pen, brush and raster mode play no part.
        m_calls.push_back("FillRect " + Rect(rect) + " " + BrushText(brush));
    }
    void FrameRect(const NxRect& rect, const NxBrush& brush) override {
        m_calls.push_back("FrameRect " + Rect(rect) + " " + BrushText(brush));
    }
    int DrawText(std::string_view text, NxRect& rect, uint32_t format) override {
        // Wraps only when DT_WORDBREAK is set without DT_SINGLELINE; a width of 0 tells Measure
        // not to wrap. Line feeds split lines in either case.
        const NxSize size =
            Measure(text, (format & DT_SINGLELINE) || !(format & DT_WORDBREAK) ? 0 : rect.Width());
        // Measuring changes the rectangle and records nothing. With font height 0, "ab cd ef" in a
        // rectangle at (3,3) that is 30 wide wraps to 30 by 24, so right becomes 33 and bottom 27.
        if (format & DT_CALCRECT) {
            rect.right = rect.left + size.cx;
            rect.bottom = rect.top + size.cy;
            return size.cy;
        }
        char flags[16];
        std::snprintf(flags, sizeof flags, "0x%x", format);
        // strnlen stops at kFaceSize, so a face name that fills its array without a terminator is
        // still read within bounds. The text goes in as it is, with quotes and line feeds
        // unescaped.
        m_calls.push_back("DrawText \"" + std::string(text) + "\" " + Rect(rect) + " " + flags + " font " +
                          std::to_string(m_font.lfHeight) + "/" + std::to_string(m_font.lfWeight) + "/" +
                          std::string(m_font.lfFaceName, strnlen(m_font.lfFaceName, NxLogFont::kFaceSize)) +
                          " color " + Hex(m_textColor) + " bk " + std::to_string(m_bkMode));
        return size.cy;
    }
    // Recorded and measured as its UTF-8 bytes.
    int DrawUnicodeText(const QString& text, NxRect& rect, uint32_t format) override {
        return DrawText(text.toStdString(), rect, format);
    }
    NxSize GetTextExtent(std::string_view text) override {
        // Taken as one line whatever the text holds: a line feed counts as a character, and so
        // does each byte of a multi-byte one.
        return {CharWidth() * static_cast<int>(text.size()), LineHeight()};
    }

    int GetClipBox(NxRect& box) const override {
        // SelectClipRect, SelectClipPolygon and SelectClipNone are only recorded and leave
        // m_clipBox alone, so the answer here and in RectVisible stays the box the test set.
        box = m_clipBox;
        return box.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
    }
    bool RectVisible(const NxRect& rect) const override {
        // Normalized on a copy, so a rectangle with swapped sides, such as (10,10,0,0), is tested
        // as the area it spans.
        NxRect r = rect;
        r.NormalizeRect();
        return !NxIntersectRect(r, m_clipBox).IsRectEmpty();
    }
    void SelectClipPolygon(const NxPoint* points, int count) override {
        m_calls.push_back("ClipPolygon" + Points(points, count));
    }
    void SelectClipRect(const NxRect& rect) override { m_calls.push_back("ClipRect " + Rect(rect)); }
    void SelectClipNone() override { m_calls.push_back("ClipNone"); }
    NxPoint GetWindowOrg() const override { return m_windowOrg; }
    // A preview counts as printing too, so a test needs to set just m_bPrintPreview to get true
    // from both queries.
    bool IsPrinting() const override { return m_bPrinting || m_bPrintPreview; }
    bool IsPrintPreview() const override { return m_bPrintPreview; }

    // The state now.
    NxPen m_pen;
    NxBrush m_brush;
    NxLogFont m_font;
    int m_rop2 = R2_COPYPEN;
    NxColorRef m_textColor = 0;
    NxColorRef m_bkColor = 0xFFFFFF;
    int m_bkMode = OPAQUE;

private:
    // The old value is copied out before the slot is overwritten, so a caller can restore it by
    // passing it back to the same setter.
    template <class T, class U> static T Swap(T& slot, const U& value) {
        T old = slot;
        slot = value;
        return old;
    }
    void Figure(const std::string& what) {
        m_calls.push_back(what + " pen " + PenText(m_pen) + " brush " + BrushText(m_brush) + " rop " +
                          std::to_string(m_rop2));
    }
    static std::string Points(const NxPoint* points, int count) {
        std::string text;
        // Each point brings its own leading blank, so callers append the result straight to the
        // name, and a count of 0 adds nothing.
        for (int i = 0; i < count; ++i)
            text += " " + Point(points[i]);
        return text;
    }
    // Measured as a font at most 4,096 pixels high: a stored height far beyond any real font's
    // (a damaged file's) keeps the sums of a measure inside int.
    int FontPixels() const {
        // Widened to 64 bits before the sign is turned, because the lowest 32-bit value,
        // -2147483648, has no positive counterpart in 32 bits; here it becomes 2147483648 and is
        // then cut to 4096.
        const int64_t height = m_font.lfHeight;
        return static_cast<int>(std::min<int64_t>(height < 0 ? -height : height, 4096));
    }
    int LineHeight() const { return m_font.lfHeight ? FontPixels() : 12; }
    int CharWidth() const { return std::max(1, m_font.lfHeight ? FontPixels() / 2 : 6); }
    // Lines split at line feeds and, when width > 0, at blanks so each line fits the width.
    NxSize Measure(std::string_view text, int width) const {
        int lines = 0;
        int widest = 0;
        size_t start = 0;
        // The test is <= so that empty text still makes one line, and a closing line feed an empty
        // line after it: "a\n" measures two lines high.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            int column = 0;
            size_t word = start;
            while (word <= end) {
                size_t blank = text.find(' ', word);
                // A blank beyond the line feed belongs to a later line; the clamp ends the last
                // word at the end of this one.
                if (blank == std::string_view::npos || blank > end)
                    blank = end;
                const int wordWidth = static_cast<int>(blank - word) * CharWidth();
                // Column 0 means nothing stands on the line yet, so no blank is added before the
                // first word. Leading blanks therefore measure nothing here, though GetTextExtent
                // counts them.
                const int needed = column ? column + CharWidth() + wordWidth : wordWidth;
                // With characters 6 wide and a width of 30, "ab cd" needs 12 + 6 + 12 = 30 and
                // fits, while "ef" would need 48 and starts the next line. A single word wider
                // than the width is not broken, so the result can be wider than asked.
                if (width > 0 && column && needed > width) {
                    ++lines;
                    widest = std::max(widest, column);
                    column = wordWidth;
                } else {
                    column = needed;
                }
                word = blank + 1;
            }
            ++lines;
            widest = std::max(widest, column);
            start = end + 1;
        }
        return {widest, lines * LineHeight()};
    }

    // Where the next LineTo starts; moved by MoveTo, LineTo and Polyline.
    NxPoint m_position;
};
