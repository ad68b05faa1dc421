#pragma once
// Free text on a chart or subroutine flowchart (comments, titles): a selectable graphic with
// its text (the name, lines separated by CR LF as typed), a font, a justification (0 left,
// 1 centred, 2 right) and the positions where its lines wrap to the width of its rectangle.
// It is edited in place through an editor window (NxTextWin) that the user interface makes.
//
// The editor belongs to the object on which editing began: copies and assignments carry the
// editing state but never the editor, so destroying a copy never destroys the original's
// window and a stored text never takes over a working copy's editor.
//
// Stored form (schema 2, any schema read alike): the font (60 bytes), justification and line
// height as DWORDs, the number of word breaks and each break as DWORDs, then the class record
// and part of NxLumenGraphic. A text read from an archive is never being edited.

#include "core/NxLumenGraphic.h"
#include "core/NxTextWin.h"
#include "platform/gdi/NxLogFont.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class NxView;

class NxGraphicText : public NxLumenGraphic {
    NX_DECLARE_SERIAL(NxGraphicText)
public:
    NxGraphicText() : NxGraphicText(NxRect{}) {}
    // The rectangle, the stock system font, left justification, no breaks.
    explicit NxGraphicText(const NxRect& rect);
    // Everything but the editor.
    NxGraphicText(const NxGraphicText& other);
    ~NxGraphicText() override;

    // The graphic part, font, justification, editing flag, breaks and line height; this
    // text's own editor (if any) stays.
    NxGraphicText& operator=(const NxGraphicText& other);

    // The description of the platform's stock system font.
    static NxLogFont SystemFont();

    void Serialize(NxArchive& ar) override;
    // The lines in the font scaled by the zoom; nothing while edited in place.
    void Draw(NxPainter& painter, float zoom, int originX, int originY, int showBlockIds) override;
    void DrawOutline(NxPainter& painter, float zoom, int originX, int originY) override;
    std::unique_ptr<NxLumenGraphic> Clone() const override;
    int AssignFrom(const NxLumenGraphic& edited) override;
    int MatchesKindSelector(int selector) const override;
    // Nothing while edited in place.
    void Select(int select, NxGraphicDocument* document) override;
    void SaveAsDefaults(NxLumenDefaults& defaults) override;
    // Colour, font and justification; the size stays.
    void SetPropertiesFromDefaults(NxLumenDefaults defaults, NxGraphicDocument* document) override;

    void SetFont(const NxLogFont& font) { m_Font = font; }
    const NxLogFont& GetFont() const { return m_Font; }
    void SetJustification(int justification) { m_Justification = justification; }
    int GetJustification() const { return m_Justification; }
    const std::vector<uint32_t>& GetWordBreaks() const { return m_arrWordBreaks; }
    int GetTextHeight() const { return m_TextHeight; }
    int IsEditing() const { return m_bEditing; }
    // The attached editor, or null.
    NxTextWin* GetEditor() const { return m_pEditor.get(); }

    // Wraps the text to the rectangle's width (see NxGraphicText.cpp) and measures the line
    // height.
    void ComputeWordBreaks(NxPainter& painter);
    // The widest line and (breaks + 1) x line height; right-justified lines without their
    // trailing blanks.
    NxSize MeasureText(NxPainter& painter) const;
    // After the user placed or moved the text: wraps, measures and aligns it by its
    // justification (top-left or top-right corner to 16, centre to 8).
    void RecalcLayout(NxGraphicDocument* document, NxPainter& painter);
    // The font dialog; on OK colour and font change (1). Either way the text is wrapped and
    // sized anew.
    int OnFont(NxGraphicDocument* document, NxPainter& painter);

    // ---- In-place editing ----

    // Enters the editing state and opens the editor over the view (the rectangle on the
    // device grown by 3) on the chart's background colour (0x00BBGGRR). Without an editor the
    // text stays in the editing state until EndEdit.
    void BeginEdit(NxView* view, float zoom, int originX, int originY, uint32_t background, int controlId);
    void ApplyFormatToEditor(float zoom, int originX, int originY);
    int IsEditorModified() const;
    // Takes the editor's text; with relayout wraps and sizes the text. The characters read.
    int TakeEditorText(NxPainter& painter, int relayout);
    // The editor's text; the rectangle takes the editor's. Empty without an editor.
    NxLumenString GetEditorTextAndRect();
    // Leaves the editing state and destroys the editor.
    void EndEdit();

private:
    // The lines between the breaks (breaks out of order or past the end are ignored).
    std::vector<std::string_view> Lines() const;
    // Sets the width and height to the measured size, anchored by the justification.
    void ResizeToText(NxSize size);
    void RebuildHandles();

    NxLogFont m_Font;
    int32_t m_Justification = 0;
    std::unique_ptr<NxTextWin> m_pEditor; // never copied
    NxView* m_pEditorView = nullptr;      // the view the editor is a child of
    int32_t m_bEditing = 0;
    std::vector<uint32_t> m_arrWordBreaks;
    int32_t m_TextHeight = 0;
};
