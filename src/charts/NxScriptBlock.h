#pragma once
// The script block: a block whose behaviour is VelkScript source text (m_strCode, lines ended
// by CR LF) instead of catalogue instructions. Drawn as an elongated hexagon; one exit like
// an action block. Its item references are counted by the script compiler's scanner
// (NxScriptScanner), which also answers the features the script needs.
//
// Every operation on the text first and last checks it for four NUL characters in a row (when
// the application's option is on): a finding is reported in a message box and appended to a
// diagnostic file in the user's data folder, and the NULs are replaced by a visible marker.
//
// Stored form (schema 3): the code as an archive string, the exit flag as a DWORD, then the
// class record and part of NxInstructionBlock. Schema 1 has no exit flag; schemas 1 and 2 get
// their line ends fixed on reading.

#include "charts/NxSingleExitBlock.h"

#include <QString>

#include <array>
#include <string_view>

class NxItemListsManager;
class NxLumenItem;

class NxScriptBlock : public NxSingleExitBlock {
    NX_DECLARE_SERIAL(NxScriptBlock)
public:
    NxScriptBlock() = default;
    NxScriptBlock(const NxRect& rect, const NxLogFont& font, NxColorRef fontColor, int justification,
                  NxColorRef color);
    NxScriptBlock(const NxScriptBlock& other) = default;
    ~NxScriptBlock() override;

    // The block assignment, then the exit flag, the code and the find position.
    NxScriptBlock& operator=(const NxScriptBlock& other) = default;

    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenGraphic> Clone() const override;
    int AssignFrom(const NxLumenGraphic& edited) override;
    int MatchesKindSelector(int selector) const override;
    void DrawOutline(NxPainter& painter, float zoom, int originX, int originY) override;
    void SaveAsDefaults(NxLumenDefaults& defaults) override;
    void SetPropertiesFromDefaults(NxLumenDefaults defaults, NxGraphicDocument* document) override;

    // The modeless script editor at the line: an open editor of this block is raised instead
    // of a second one. Answers 1 when a new editor was opened.
    int Edit(NxView* view, int line) override;
    // The first 20 lines of the code, then "[ n additional lines ]".
    void GetTipText(NxLumenString& title, NxLumenString& body) const override;
    // The requirement bits of the commands the script names (the scanner's feature pass).
    int GetRequiredFeatures(int scopeKind, int scopeId) const override;
    // The debugger's script tab: a line above 0 opens it (once) and marks the line, 1 when it
    // was opened by this call; 0 or less closes it.
    int ShowCurrentLine(int line) override;
    void DrawAsDebugPosition(NxPainter& painter, float zoom, int originX, int originY,
                             int showBlockIds) override;

    const NxLumenString& GetCode() const { return m_strCode; }
    void SetCode(const NxLumenString& code) { m_strCode = code; }
    // The end offset (in the text with CR LF as LF) of the last find-and-replace hit in the
    // block; not stored in files.
    int GetFindPosition() const { return m_nFindPosition; }
    void SetFindPosition(int position) { m_nFindPosition = position; }

    // Puts every item the code names, with what those items refer to, into a copy package's
    // lists (CollectCopiedItem): each name is looked up in any list of the strategy scope for a
    // chart's block, of the subroutine's scope for a subroutine's.
    void CollectReferencedItems(NxItemListsManager& lists) const;
    // Turns every line end (LF, CR or CR LF) into CR LF when the text holds any that is not
    // CR LF; a text already in CR LF form stays as it is.
    void FixNewLines();
    // Replaces every name the compiler would read that equals oldName (case ignored) by
    // newName, through the installed script scanner (none installed: nothing is replaced);
    // when any was replaced the block is written back and its document marked modified and in
    // need of a compile. Answers 1.
    int ReplaceItemName(const NxLumenString& oldName, const NxLumenString& newName);
    // Adds (add nonzero) or removes one reference per item name of the script; with an I/O
    // unit only that unit's items.
    void UpdateRefCounts(int add, const NxLumenItem* ioUnit);
    // The modal editor of find and replace, starting at the scanner's last token (or at the
    // 0-based line and column when a line of 0 or more is given); the block's references are
    // taken out while it runs (not in Debug mode).
    void EditModal(int findPosition, int line = -1, int column = 0);
    // Set while a modal editor runs; find and replace clears it when it closes that editor to
    // open the next one inside its loop.
    static bool& ModalEditorRunning();
    // The debugger's script tab was cancelled: the document forgets it.
    void ForgetDebugEditor();
    void WriteReportEntry(NxRichTextDocument& report) const;
    // The four-NULs check of the code (see above); 1 when found.
    int CheckFourNulls(const char* context, int showMessage);

    // The diagnostic file's base path: the user's data folder and "DiagFourNulls - " with the
    // open strategy's name ("NoStrategy" without one).
    static QString DiagnosticBasePath();
    // Set by every Serialize call; the item rename clears it to learn whether a chart it
    // opens holds script blocks.
    static int& ScriptBlockSerialized();

    // The hexagon of a rectangle, optionally one unit inside (the debugger's look).
    static std::array<NxPoint, 6> Hexagon(const NxRect& rect, int inset);

protected:
    int BlockIdLeftInset() const override { return 11; }
    void DrawShape(NxPainter& painter, float zoom, int originX, int originY) override;

private:
    std::array<NxPoint, 6> DeviceHexagon(float zoom, int originX, int originY, int inset) const;
    // The check on a text of this block (the code or a copy of it).
    int CheckFourNullsIn(NxLumenString& code, const char* context, int showMessage) const;
    // Writes the block back and brings the document's working copy in line.
    void WriteBack() const;

    NxLumenString m_strCode;
    int32_t m_nFindPosition = 0;
};
