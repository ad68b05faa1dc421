/*
 * Lays out, draws, stores and edits a text graphic. ComputeWordBreaks turns the text, font and
 * rectangle width into break positions and a line height; Lines cuts the text at those positions,
 * and MeasureText and Draw work on the pieces. After a change of text, font or width the breaks
 * therefore have to be computed before the text is measured. Justification 1 centres, 2 aligns
 * right and other values align left. From BeginEdit to EndEdit the graphic does not draw itself,
 * and an editor window shows the text.
 */
#include "charts/NxGraphicText.h"

#include "charts/NxGraphicKindCopy.h"
#include "core/NxAppCore.h"
#include "core/NxGraphicDocument.h"
#include "core/NxGrid.h"
#include "core/NxLumenDefaults.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "platform/docview/NxDocument.h"
#include "platform/docview/NxView.h"
#include "platform/gdi/NxGdiArchive.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxPainter.h"
#include "platform/gdi/NxZoomedFontHeight.h"

#include <algorithm>
#include <cstring>

NX_IMPLEMENT_SERIAL(NxGraphicText, NxLumenGraphic, 2 | NxVersionableSchema)

namespace {

NxGraphicDocument* DocumentOf(NxView* view) {
    return view ? dynamic_cast<NxGraphicDocument*>(view->GetDocument()) : nullptr;
}

std::string_view TrimTrailingBlanks(std::string_view line) {
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    return line;
}

} // namespace

NxLogFont NxGraphicText::SystemFont() {
    NxLogFont font;
    font.lfHeight = 16;
    font.lfWeight = 700;
    font.lfPitchAndFamily = 0x22; // variable pitch, swiss
    std::memcpy(font.lfFaceName, "System", 7);
    return font;
}

NxGraphicText::NxGraphicText(const NxRect& rect) : NxLumenGraphic(rect), m_Font(SystemFont()) {}

// The open editor and its view are not copied; they stay with the graphic that began the edit.
NxGraphicText::NxGraphicText(const NxGraphicText& other)
    : NxLumenGraphic(other), m_Font(other.m_Font), m_Justification(other.m_Justification),
      m_bEditing(other.m_bEditing), m_arrWordBreaks(other.m_arrWordBreaks), m_TextHeight(other.m_TextHeight) {
}

NxGraphicText::~NxGraphicText() = default;

NxGraphicText& NxGraphicText::operator=(const NxGraphicText& other) {
    if (this == &other)
        return *this;
    NxLumenGraphic::operator=(other);
    m_Font = other.m_Font;
    m_Justification = other.m_Justification;
    m_bEditing = other.m_bEditing;
    m_arrWordBreaks = other.m_arrWordBreaks;
    m_TextHeight = other.m_TextHeight;
    return *this;
}

void NxGraphicText::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        // The order of these fields is the file format: the reading branch takes them in the same
        // order, and the base class follows in both. The XML calls repeat the stored fields for a
        // dump.
        ar << m_Font << m_Justification << m_TextHeight << static_cast<uint32_t>(m_arrWordBreaks.size());
        for (uint32_t position : m_arrWordBreaks)
            ar << position;
        NxXmlDump::OpenObject("<NxGraphicText>");
        NxXmlDump::WriteElement(&m_Font, "m_Font");
        NxXmlDump::WriteField(&m_Justification, "m_Justification");
        NxXmlDump::WriteField(&m_TextHeight, "m_TextHeight");
        const auto count = static_cast<int32_t>(m_arrWordBreaks.size());
        NxXmlDump::WriteField(&count, "nArraySize");
        NxXmlDump::WriteUintArray(&m_arrWordBreaks, "m_arrWordBreaks");
    } else {
        ar.GetObjectSchema(); // every schema holds the same fields
        uint32_t count = 0;
        ar >> m_Font >> m_Justification >> m_TextHeight >> count;
        m_arrWordBreaks.clear();
        // The count comes from the file: each break is read (and fails at the end of the data)
        // before it is kept.
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t position = 0;
            ar >> position;
            m_arrWordBreaks.push_back(position);
        }
        m_bEditing = 0;
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenGraphic));
    NxLumenGraphic::Serialize(ar);
    if (ar.IsStoring())
        NxXmlDump::CloseObject("</NxGraphicText>");
}

std::unique_ptr<NxLumenGraphic> NxGraphicText::Clone() const {
    return NxCloneGraphicKind(*this);
}

int NxGraphicText::AssignFrom(const NxLumenGraphic& edited) {
    return NxAssignGraphicKind(*this, edited);
}

int NxGraphicText::MatchesKindSelector(int selector) const {
    return selector == 0 || selector == 6 ? 1 : 0;
}

void NxGraphicText::Select(int select, NxGraphicDocument* document) {
    if (m_bEditing)
        return;
    NxLumenGraphic::Select(select, document);
}

void NxGraphicText::SaveAsDefaults(NxLumenDefaults& defaults) {
    defaults.m_szText = {m_rectBounding.Width(), m_rectBounding.Height()};
    defaults.m_fontText = m_Font;
    defaults.m_crefText = m_crefColor;
    defaults.m_TextJustification = m_Justification;
}

void NxGraphicText::SetPropertiesFromDefaults(NxLumenDefaults defaults, NxGraphicDocument* document) {
    m_crefColor = defaults.m_crefText;
    m_Font = defaults.m_fontText;
    m_Justification = defaults.m_TextJustification;
    Invalidate(document);
}

// ---- Layout ----

// Lines are wrapped by measuring growing candidate lines. A word (a run without blanks, CR or
// LF) that does not fit moves to the next line as a whole; a word that begins its line, or
// still does not fit after moving, is broken before the character that did not fit. An LF
// always ends its line; blanks never cause a break (they may stick out), a CR stays at the end
// of its line.
void NxGraphicText::ComputeWordBreaks(NxPainter& painter) {
    const NxLogFont oldFont = painter.SelectFont(m_Font);
    m_arrWordBreaks.clear();
    const std::string_view text = m_strName;
    const size_t length = text.size();
    const int width = m_rectBounding.Width();
    // The line under test is count characters from start, and end is just past it. With 10 units a
    // character and a width of 50, "ab cdef" fails at e, 60 wide; the word began at 3, so start
    // becomes 3 and the lines are "ab " and "cdef". In "abcdefg" the word begins the text, so it
    // is cut at 5 into "abcde" and "fg".
    size_t start = 0;
    size_t count = 1;
    size_t end = 0;
    size_t wordStart = 0;
    bool inWord = false;
    bool moved = false;
    int lineHeight = 0;
    // An empty text skips the loop, leaving no breaks and a line height of 0. A pass moves end on
    // by one at most, so text[end - 1] stays inside the text.
    while (end < length) {
        end = start + count;
        const NxSize size = painter.GetTextExtent(text.substr(start, end - start));
        lineHeight = size.cy;
        const char c = text[end - 1];
        if (c == ' ' || c == '\n' || c == '\r') {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            wordStart = end - 1;
            moved = false;
        }
        if (!((width < size.cx && inWord) || c == '\n')) {
            ++count;
            continue;
        }
        if (!inWord) {
            start = end;
            count = 1;
        } else if (!moved && wordStart != 0 && wordStart != start) {
            count = end - wordStart + 1;
            start = wordStart;
            moved = true;
        } else {
            // The character that did not fit starts the next line. A line of a single character
            // keeps it even when it is too wide; otherwise start would never move on and the loop
            // would not end.
            start = count == 1 ? start + 1 : start + count - 1;
            count = 1;
            moved = true;
        }
        m_arrWordBreaks.push_back(static_cast<uint32_t>(start));
    }
    m_TextHeight = lineHeight;
    painter.SelectFont(oldFont);
}

// The views point into m_strName and hold only until it changes. There is at least one line, an
// empty one for an empty text.
std::vector<std::string_view> NxGraphicText::Lines() const {
    const std::string_view text = m_strName;
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (uint32_t position : m_arrWordBreaks) {
        // Positions can come from a file or belong to an earlier text; one that runs backwards or
        // past the end is skipped, as substr cannot cut there. A break at the very end, as after a
        // closing LF, gives an empty last line.
        if (position < start || position > text.size())
            continue;
        lines.push_back(text.substr(start, position - start));
        start = position;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Needs the breaks and m_TextHeight of a preceding ComputeWordBreaks. The width is that of the
// widest line, and the height is m_TextHeight times the number of lines.
NxSize NxGraphicText::MeasureText(NxPainter& painter) const {
    const NxLogFont oldFont = painter.SelectFont(m_Font);
    NxSize size{0, 0};
    for (std::string_view line : Lines()) {
        if (m_Justification == 2)
            line = TrimTrailingBlanks(line);
        size.cx = std::max(size.cx, painter.GetTextExtent(line).cx);
        size.cy += m_TextHeight;
    }
    painter.SelectFont(oldFont);
    return size;
}

void NxGraphicText::ResizeToText(NxSize size) {
    NxRect& r = m_rectBounding;
    // Keeps the centre or the edge the text is aligned to. From 100 to 200 with a new width of 61,
    // the centre 150 gives a right edge of 180, cut from 180.5, and a left edge of 119, so the
    // width is exactly 61.
    if (m_Justification == 1) {
        r.right = static_cast<int32_t>((r.left + r.right) / 2.0 + size.cx / 2.0);
        r.left = r.right - size.cx;
    } else if (m_Justification == 2) {
        r.left = r.right - size.cx;
    } else {
        r.right = r.left + size.cx;
    }
    r.bottom = r.top + size.cy;
}

void NxGraphicText::RebuildHandles() {
    if (m_bSelected)
        CreateSelectionHandles();
}

// Unlike ResizeToText, this also snaps the fixed point to the grid: the centre by AlignTo8, or the
// top corner on the aligned side by AlignTo16. A selected graphic is invalidated before and after,
// so that both its old and its new area are redrawn, and its handles are rebuilt for the new
// rectangle.
void NxGraphicText::RecalcLayout(NxGraphicDocument* document, NxPainter& painter) {
    if (m_bSelected) {
        Invalidate(document);
        m_SelectionHandles.DeleteAll();
    }
    ComputeWordBreaks(painter);
    const NxSize size = MeasureText(painter);
    NxRect& r = m_rectBounding;
    if (m_Justification == 1) {
        const NxPoint centre = NxGrid::AlignTo8(NxPoint{static_cast<int32_t>((r.left + r.right) / 2.0),
                                                        static_cast<int32_t>((r.top + r.bottom) / 2.0)});
        r.right = centre.x + static_cast<int32_t>(size.cx / 2.0);
        r.left = centre.x - static_cast<int32_t>(size.cx / 2.0);
        r.top = centre.y - static_cast<int32_t>(size.cy / 2.0);
    } else if (m_Justification == 2) {
        const NxPoint corner = NxGrid::AlignTo16(NxPoint{r.right, r.top});
        r.right = corner.x;
        r.top = corner.y;
        r.left = r.right - size.cx;
    } else {
        const NxPoint corner = NxGrid::AlignTo16(NxPoint{r.left, r.top});
        r.left = corner.x;
        r.top = corner.y;
        r.right = r.left + size.cx;
    }
    r.bottom = r.top + size.cy;
    if (m_bSelected) {
        Invalidate(document);
        CreateSelectionHandles();
    }
}

int NxGraphicText::OnFont(NxGraphicDocument* document, NxPainter& painter) {
    int result = 0;
    if (NxAppCore* app = NxGetAppCore()) {
        // The dialog works on copies, so a cancelled choice changes neither font nor colour. The
        // layout below runs either way, and the result tells whether a choice was made.
        NxLogFont font = m_Font;
        NxColorRef color = m_crefColor;
        if (app->GetUiHooks().Charts().ChooseFont(font, color)) {
            m_crefColor = color;
            m_Font = font;
            result = 1;
        }
    }
    ComputeWordBreaks(painter);
    Invalidate(document);
    m_SelectionHandles.DeleteAll();
    ResizeToText(MeasureText(painter));
    RebuildHandles();
    Invalidate(document);
    return result;
}

// ---- Drawing ----

void NxGraphicText::Draw(NxPainter& painter, float zoom, int originX, int originY, int) {
    if (m_bEditing)
        return; // the editor shows the text
    NxRect line = LogicalToDeviceRect(m_rectBounding, zoom, originX, originY);
    NxRect visible = LogicalToDeviceRect(GetExtent(), zoom, originX, originY);
    visible.InflateRect(1, 1);
    if (!painter.RectVisible(visible))
        return;
    NxLogFont font = m_Font;
    // At a small zoom the height can round to 0, which in GDI asks for a default size instead of a
    // tiny one.
    const int32_t scaled = NxZoomedFontHeight(font.lfHeight, zoom);
    // At least one pixel high: a character height stays negative, a cell height positive.
    font.lfHeight = m_Font.lfHeight <= 0 ? std::min(scaled, -1) : std::max(scaled, 1);
    const NxLogFont oldFont = painter.SelectFont(font);
    const NxColorRef oldColor = painter.SetTextColor(m_crefColor);
    const int oldMode = painter.GetBkMode();
    if (oldMode != TRANSPARENT)
        painter.SetBkMode(TRANSPARENT);

    // There is no DT_WORDBREAK, since Lines has already cut the text. DT_NOPREFIX draws an
    // ampersand as it is, and DT_NOCLIP lets text that sticks out of the box still show.
    uint32_t format = DT_EDITCONTROL | DT_NOPREFIX | DT_NOCLIP | DT_EXPANDTABS;
    if (m_Justification == 1)
        format |= DT_CENTER;
    else if (m_Justification == 2)
        format |= DT_RIGHT;
    const int lineHeight = painter.GetTextExtent("TESTgy").cy;
    for (std::string_view text : Lines()) {
        if (m_Justification == 2)
            text = TrimTrailingBlanks(text);
        NxRect box = line;
        painter.DrawText(text, box, format);
        line.OffsetRect(0, lineHeight);
    }
    if (oldMode != TRANSPARENT)
        painter.SetBkMode(oldMode);
    painter.SetTextColor(oldColor);
    if (m_bSelected)
        DrawSelection(painter, zoom, originX, originY, 1);
    painter.SelectFont(oldFont);
}

void NxGraphicText::DrawOutline(NxPainter& painter, float zoom, int originX, int originY) {
    // In this pen mode a second drawing at the same place takes the outline away again.
    const int oldRop = painter.SetROP2(R2_NOTXORPEN);
    painter.Rectangle(LogicalToDeviceRect(GetExtent(), zoom, originX, originY));
    painter.SetROP2(oldRop);
}

// ---- In-place editing ----

void NxGraphicText::BeginEdit(NxView* view, float zoom, int originX, int originY, uint32_t background,
                              int controlId) {
    // Set before the invalidation, so that the redraw leaves the text out. The flag stays set
    // until EndEdit even when no editor could be created.
    m_bEditing = 1;
    m_pEditorView = view;
    Invalidate(DocumentOf(view));
    NxRect rect = LogicalToDeviceRect(m_rectBounding, zoom, originX, originY);
    rect.InflateRect(3, 3);
    NxAppCore* app = NxGetAppCore();
    m_pEditor =
        app ? app->GetUiHooks().Charts().CreateTextEditor(view, rect, background, controlId) : nullptr;
    if (m_pEditor)
        m_pEditor->SetTextFormat(m_strName, zoom, originX, originY, m_Font, m_crefColor, m_Justification);
}

void NxGraphicText::ApplyFormatToEditor(float zoom, int originX, int originY) {
    if (m_pEditor)
        m_pEditor->SetTextFormat(m_strName, zoom, originX, originY, m_Font, m_crefColor, m_Justification);
}

int NxGraphicText::IsEditorModified() const {
    return m_pEditor ? m_pEditor->IsModified() : 0;
}

// Moves the typed text into the graphic. Without relayout the old breaks stay, and Lines skips
// those past the end of a shorter text. The result is the length of the text, so 0 means an empty
// text as well as no editor.
int NxGraphicText::TakeEditorText(NxPainter& painter, int relayout) {
    if (!m_pEditor)
        return 0;
    m_strName = m_pEditor->GetText();
    if (relayout) {
        ComputeWordBreaks(painter);
        ResizeToText(MeasureText(painter));
    }
    return static_cast<int>(m_strName.size());
}

NxLumenString NxGraphicText::GetEditorTextAndRect() {
    if (!m_pEditor)
        return {};
    // The rectangle is taken over from the editor, but m_strName keeps the old text; what becomes
    // of the typed text is left to the caller.
    NxLumenString text = m_pEditor->GetText();
    m_rectBounding = m_pEditor->GetRect();
    return text;
}

// Does not take the text over: TakeEditorText or GetEditorTextAndRect has to run first, or what
// was typed goes with the editor.
void NxGraphicText::EndEdit() {
    m_bEditing = 0;
    if (!m_pEditor)
        return;
    // A view closed mid-edit took the window along; there is nothing of it to redraw.
    if (m_pEditor->HasWindow())
        Invalidate(DocumentOf(m_pEditorView));
    m_pEditor.reset();
    m_pEditorView = nullptr;
}
