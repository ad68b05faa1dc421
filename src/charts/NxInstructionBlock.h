#pragma once
// The block of a chart or subroutine flowchart: the base of the action, condition, continue,
// Sync and script blocks. It holds the block's instructions in execution order, the font,
// colour and justification of its name, the debugger's breakpoint words, the number of
// continue blocks that jump to it and its owner (the chart or subroutine id and kind). It
// draws the shared parts of every block (name, number, breakpoint frames, the debugger's
// highlight) and carries the instruction walks for reference counting, retyping and required
// features.
//
// Every kind draws in the same sequence (Draw): the debugger position, or the kind's shape,
// its name and, from zoom 0.5 with block numbers on, its number; then the selection and the
// breakpoint frames. A kind gives its shape (DrawShape, DrawOutline, DrawAsDebugPosition),
// its text box (GetTextRect), its number's place (DrawBlockId) and its exits.
//
// Exits: exit 1 is the only exit of action, Sync and script blocks and the TRUE exit of a
// condition block; exit 2 the FALSE exit. HasFreeExit answers the free-exit bits: 1 exit 1
// unused, 2 exit 2 unused, 4 a continue block without a target.
//
// Stored form (schema 2, any schema read alike): the name font (60 bytes), the process-wide
// block default font (60 bytes), font colour, justification, both breakpoint words (always
// written and read as 0), the continue count, owner id and owner kind; the instruction list's
// own part; then the class record and part of NxLumenGraphic. A block loaded for a subroutine
// document takes that document's id as its owner.

#include "core/NxInstructionObjectList.h"
#include "core/NxLumenGraphic.h"
#include "instructions/NxInstruction.h"
#include "platform/gdi/NxLogFont.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class NxFlowchartDocument;
class NxLumenDefaults;
class NxRichTextDocument;
class NxView;

class NxInstructionBlock : public NxLumenGraphic {
    NX_DECLARE_SERIAL(NxInstructionBlock)
public:
    using InstructionList = NxInstructionObjectList<NxInstruction>;

    // Owner kinds.
    enum OwnerKind : int32_t { ownerChart = 1, ownerSubroutine = 2 };
    // Breakpoint bits.
    static constexpr uint16_t kBlockBreakpoint = 0x1;
    static constexpr uint16_t kInstructionBreakpoint = 0x2;

    // The font the flowchart documents give new blocks: the one of the block loaded last.
    static NxLogFont& BlockDefaultFont();
    // Its value before any block was loaded: all zero but output precision 2 and clip
    // precision 1, no face name.
    static NxLogFont InitialBlockDefaultFont();

    // Rectangle (0, 0, 0, 0), no instructions, owner -1 of kind 1 (creation by the archive).
    NxInstructionBlock();
    NxInstructionBlock(const NxRect& rect, const NxLogFont& font, NxColorRef fontColor, int justification,
                       NxColorRef color);
    // Every field; the instructions are copies.
    NxInstructionBlock(const NxInstructionBlock& other);
    ~NxInstructionBlock() override;

    // The block assignment: the graphic part, every own field, copies of the instructions.
    NxInstructionBlock& operator=(const NxInstructionBlock& other);

    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenGraphic> Clone() const override;
    void Draw(NxPainter& painter, float zoom, int originX, int originY, int showBlockIds) override;

    // ---- Block operations, in slot order ----

    // The colour of the debugger's highlight: while the owner's document reports a running
    // step mode (status bits 0x1 and 0x4 set, 0x10 clear) a green that pulses from 128 to 240
    // and back in steps of 16, one step per call; otherwise orange 0x80FF.
    virtual NxColorRef GetCurrentBlockColor();
    // The free-exit bits; the base has no exit.
    virtual int HasFreeExit() const;
    // "Block " and the id.
    virtual void SetDefaultName();
    // The midpoint of the side nearest to the point, sides tried left, top, right, bottom;
    // on a tie the earlier side stays.
    virtual NxPoint GetNearestConnectionPoint(int x, int y) const;
    // The block's instruction dialog, modal over the view; answers the dialog's result.
    virtual int Edit(NxView* view, int argument);
    // The block's name in its text box (nothing below zoom 0.2).
    virtual void DrawContents(NxPainter& painter, float zoom, int originX, int originY);
    // The title of the code preview; the kinds add their instructions' previews to the body.
    virtual void GetTipText(NxLumenString& title, NxLumenString& body) const;
    // A clip region for the name: the kind fills region (device points of a polygon), keeps
    // the painter's clip box and its region type, and answers 1; the base answers 0.
    virtual int GetClipRegion(NxPainter& painter, NxRect& savedClipBox, std::vector<NxPoint>& region,
                              int& clipState, float zoom, int originX, int originY);
    // The area the name is laid out in (logical units); the base answers (0, 0, 0, 0).
    virtual NxRect GetTextRect() const;
    // The OR of every instruction's required features and its definition's flags.
    virtual int GetRequiredFeatures(int scopeKind, int scopeId) const;
    virtual int GetOwnerId() const { return m_OwningChartOrSubId; }
    virtual int GetOwnerKind() const { return m_ChartOrSub; }
    // Mark an exit unused or used; 1 when it changed. The base has no exit and answers 0.
    virtual int ClearExit(int exit);
    virtual int SetExit(int exit);
    // Shows the debugger's current instruction line in the block's editor tab (line above 0)
    // or closes the tab (line 0 or less); 1 when the tab was opened or closed by the call.
    // The base has no tab and answers 0.
    virtual int ShowCurrentLine(int line);
    // Red frames around a block with a block breakpoint: one, from zoom 0.3 two, from 0.9 three.
    virtual void DrawBreakpoint(NxPainter& painter, float zoom, int originX, int originY);
    // The block number; the base draws none.
    virtual void DrawBlockId(NxPainter& painter, float zoom, int originX, int originY);
    // Nothing: no block kind draws an overlay.
    virtual void DrawOverlay(NxPainter& painter, float zoom, int originX, int originY);
    // The block drawn as the debugger's current position.
    virtual void DrawAsDebugPosition(NxPainter& painter, float zoom, int originX, int originY,
                                     int showBlockIds);

    // ---- Fields ----

    InstructionList& GetInstructionList() { return *m_pInstructionList; }
    const InstructionList& GetInstructionList() const { return *m_pInstructionList; }
    void SetOwnerId(int id) { m_OwningChartOrSubId = id; }
    void SetOwnerKind(int kind) { m_ChartOrSub = kind; }
    const NxLogFont& GetDescriptionFont() const { return m_fontDescriptionFont; }
    void SetDescriptionFont(const NxLogFont& font) { m_fontDescriptionFont = font; }
    NxColorRef GetDescriptionFontColor() const { return m_crefDescriptionFontColor; }
    void SetDescriptionFontColor(NxColorRef color) { m_crefDescriptionFontColor = color; }
    int GetDescriptionJustification() const { return m_DescriptionJustification; }
    void SetDescriptionJustification(int justification) { m_DescriptionJustification = justification; }
    int IsCurrentBlock() const { return m_bIsCurrentBlock; }
    void SetIsCurrentBlock(int current) { m_bIsCurrentBlock = current; }

    // Breakpoints: bit 1 counts the instruction breakpoints and stays set until the count
    // drops to 0.
    void SetBreakpointFlags(uint16_t bits);
    void ClearBreakpointFlags(uint16_t bits);
    void ClearBreakpoints() { m_wBreakpointIndicator = m_wNumInstructionBreakpoints = 0; }
    uint16_t GetBreakpointIndicator() const { return m_wBreakpointIndicator; }
    uint16_t GetInstructionBreakpointCount() const { return m_wNumInstructionBreakpoints; }
    int HasBlockBreakpoint() const { return (m_wBreakpointIndicator & kBlockBreakpoint) ? 1 : 0; }
    int HasInstructionBreakpoint() const { return (m_wBreakpointIndicator & kInstructionBreakpoint) ? 1 : 0; }
    int HasAnyBreakpoint() const { return HasBlockBreakpoint() | HasInstructionBreakpoint(); }

    // The continue blocks that jump to this one; the count never goes below 0.
    void AddContinueBlockRef() { ++m_wNumContinueBlockRefs; }
    void RemoveContinueBlockRef() {
        if (m_wNumContinueBlockRefs > 0)
            --m_wNumContinueBlockRefs;
    }
    void ClearContinueBlockRefs() { m_wNumContinueBlockRefs = 0; }
    int GetContinueBlockRefCount() const { return m_wNumContinueBlockRefs; }

    // The open document of the owner (kept once found); null when it is not open.
    NxFlowchartDocument* GetOwnerDocument();

    // ---- Walks over the instructions ----

    // Adds (add nonzero) or removes the references of every instruction in the owner's scope;
    // a subroutine call also records (drops) its use in the strategy's usage lists.
    void UpdateReferenceCounts(int add) const;
    // Gives the new kind to every operand naming the item; 1 when any changed.
    int RetypeItemReferences(const NxLumenItem& item, NxTypeMask newMask);

    // ---- Commands the block carries out ----

    // The Name Block dialog: on OK the name (a blank when left empty); 1 on OK. The block is
    // repainted in the view's document either way.
    int EditName(NxView* view);
    // The font dialog for the name's font and colour; 1 on OK.
    int EditFont(NxView* view);

protected:
    // The kind's shape in its normal look (pen and brush selected and restored by the kind).
    virtual void DrawShape(NxPainter& painter, float zoom, int originX, int originY);

    // One group of the defaults record: the members of one block kind.
    struct DefaultsGroup {
        NxSize& size;
        NxColorRef& color;
        NxLogFont& font;
        NxColorRef& fontColor;
        int32_t& justification;
    };
    // Stores the block's size, colour, font, font colour and justification in the group.
    void SaveLookAsDefaults(const DefaultsGroup& group) const;
    // Takes colour, font, font colour, justification and size (from the top-left corner) from
    // the group; reroutes the connections when this is the document's own working copy.
    void TakeLookFromDefaults(const DefaultsGroup& group, NxGraphicDocument* document);

    // How a kind's debug-position look picks its hatch: black, or green following the pulse
    // level as GetCurrentBlockColor left it.
    enum class DebugHatch { Black, Pulse };
    // The debugger's current-position look every kind shares: the kind's outline drawn by
    // drawShape with a 3-pixel pen and a diagonal-cross hatch on white, then the contents and,
    // from zoom 0.5, the block number. Skipped when the block is outside the painter's clip
    // (the pulse then does not advance). The pen is GetCurrentBlockColor unless the kind
    // gives a fixed one.
    void DrawDebugPositionAs(NxPainter& painter, float zoom, int originX, int originY, int showBlockIds,
                             DebugHatch hatch, const std::function<void()>& drawShape,
                             std::optional<NxColorRef> fixedPen = std::nullopt);

    // The number caption at the text box (logical) with the format flags.
    void DrawBlockIdAt(NxPainter& painter, float zoom, int originX, int originY, const NxRect& box,
                       uint32_t format);
    // The instruction-list tab of action and condition blocks (ShowCurrentLine).
    int ShowInstructionTab(int line);
    // The strategy's mode (0 when no strategy is open).
    static int StrategyMode();

    // The shared report layout: the heading line, one line per exit, the instructions.
    void WriteReportHeading(NxRichTextDocument& report, const char* title) const;
    static void WriteReportExit(NxRichTextDocument& report, const char* label, const NxLumenGraphic* next,
                                const char* noExit);
    void WriteReportInstructions(NxRichTextDocument& report, const char* noInstructions) const;
    // The ".\n.\n.\n[ %d additional instructions ]" line when there are more than five.
    void AppendMoreInstructions(NxLumenString& body) const;
    // The destination of the first connection in the owner's scope that leaves this block,
    // and for sourceKind > 0 leaves it through that kind of exit: a copy, or null.
    std::unique_ptr<NxLumenGraphic> FindExitDestination(int sourceKind) const;

    std::unique_ptr<InstructionList> m_pInstructionList; // always present
    int32_t m_nPulseLevel = 128;
    int32_t m_nPulseStep = 32;
    NxLogFont m_fontDescriptionFont;
    NxColorRef m_crefDescriptionFontColor = 0;
    int32_t m_DescriptionJustification = 0;
    uint16_t m_wBreakpointIndicator = 0;
    uint16_t m_wNumInstructionBreakpoints = 0;
    int32_t m_bIsCurrentBlock = 0;
    uint16_t m_wNumContinueBlockRefs = 0;
    int32_t m_OwningChartOrSubId = -1;
    int32_t m_ChartOrSub = ownerChart;
    NxFlowchartDocument* m_pOwnerDocument = nullptr; // a cache, not owned
};
