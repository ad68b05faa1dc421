#pragma once
// A watch window's document: its rows (NxWatchItem, in row order), column widths, placement and
// docking, kept in a .wth file (NxWatchFile). It has one view (NxWatchView) in a dockable frame
// (NxWatchFrame) and lives only while the strategy is in Debug mode: created, opened and saved
// as a file, saved and closed when the strategy leaves Debug mode, and remembered by the
// strategy so that it opens again.

#include "debugger/engine/NxWatchDocSeam.h"
#include "platform/docview/NxDocument.h"
#include "strategy/watch/NxWatchFile.h"

#include <memory>

class NxDebugRecord;
class NxWatchView;

class NxWatchDoc : public NxDocument, public NxWatchDocSeam {
public:
    static constexpr const char* kNameInUse = "This name is already used for a Watch Window.";
    static constexpr const char* kSaveFailed =
        "Unable to save the watch window.\n\nWould you still like to close the watch window?";

    NxWatchDoc();
    ~NxWatchDoc() override;

    NxWatchItems& Items() { return m_file.m_arrWatchItems; }
    NxWatchFile& File() { return m_file; }
    NxWatchView* GetWatchView() const;

    // The file's name without its extension is the title.
    void SetPathName(const std::string& path) override;

    void Serialize(NxArchive& ar) override;
    // The create dialog: a new name, refused when a file of that name exists.
    int OnNewDocument() override;
    int SaveModified() override;
    void OnCloseDocument() override;
    // Configure (0) and Online (2) stop reading, save and close; returns 1.
    int OnModeChange(int newMode);
    // Copies the frame's dock place into the docking fields when the frame is docked.
    void UpdateDockInfo();

    // Rows: the document takes the entry. Both need the view.
    void AddWatchItem(std::unique_ptr<NxWatchItem> item);
    void InsertWatchItem(std::unique_ptr<NxWatchItem> item, int index);

    // The current row's mark moves to the row; 0 when the row is not one.
    int SetCurrentRow(int row);
    // The row's inspection window (a chart's window, an I/O unit's group, the item's own).
    void InspectRow(int row);
    // Deletes a top-level row, or a portion, group or member row under one; deeper rows and
    // table elements are not deleted.
    void DeleteRow(int row);
    void MoveRowUp(int row);
    void MoveRowDown(int row);
    // The first row of the block after the row's own at the same level; -1 when none.
    int NextSibling(int row) const;
    int PreviousSibling(int row) const;

    // The engine read the target of one element of the pointer table at the row (the index the
    // record's answer carries): the element's row is pointed at it, the item of that name, "NULL"
    // or no value, and shows it, collapsed and expanded again around the change when it was
    // expanded.
    void ShowPointerTableValue(int tableRow, const NxDebugRecord& record, int64_t index);

protected:
    // The question of SaveModified when writing the file failed (answers Yes or No).
    virtual int AskCloseAnyway();

private:
    // The block of the row: itself and the rows after it up to the next of its level or lower.
    int BlockEnd(int row) const;
    void MoveBlocks(int first, int second);

    NxWatchFile m_file;
};

// The hint of a document update over the rows from first up to (not including) last; first -1
// rebuilds every row, last -1 goes to the end.
int64_t NxWatchUpdateHint(int first, int last);
