#pragma once
// A selectable chart graphic (block, connection, text). The strategy database keeps the master
// copy of every graphic of a chart or subroutine in the scope's graphic list; a flowchart
// document keeps a working copy of each selected graphic in its selection list and writes it
// back when the graphic is deselected. Selection adds eight grab squares (NxSelectionHandle,
// held by value) around the rectangle; the selected flag and the squares are never stored, so a loaded
// graphic is unselected.
//
// Stored form (schema 2): nothing of its own, then the class record and part of
// NxLumenBaseGraphic.

#include "core/NxLumenBaseGraphic.h"
#include "core/NxLumenGraphicList.h"
#include "core/NxSelectionHandle.h"

#include <cstdint>
#include <memory>

class NxLumenDefaults;

class NxLumenGraphic : public NxLumenBaseGraphic {
    NX_DECLARE_SERIAL(NxLumenGraphic)
public:
    using HandleList = NxSelectionHandleList;

    NxLumenGraphic();
    explicit NxLumenGraphic(const NxRect& rect);
    // Copies the selected flag and the other's grab squares.
    NxLumenGraphic(const NxLumenGraphic& other);
    ~NxLumenGraphic() override;

    // The base part, the selected flag and the other's grab squares.
    NxLumenGraphic& operator=(const NxLumenGraphic& other);

    void Serialize(NxArchive& ar) override;

    // A selected graphic also reaches over its corner squares 1 and 3 (5 units on every side).
    NxRect GetExtent() const override;
    // Also moves the grab squares.
    void Offset(int dx, int dy) override;
    // Also rebuilds the grab squares when selected.
    void SetRect(int left, int top, int right, int bottom) override;

    // ---- Virtual operations of selectable graphics, in slot order ----

    // Moves the top-left corner onto the 8-unit grid, keeping the size (blocks; a connection
    // aligns its bend points).
    virtual void AlignToGrid(NxGraphicDocument* document);
    // Replaces the grab squares by the eight of the current rectangle.
    virtual void CreateSelectionHandles();
    // Selects (flag nonzero) or deselects the graphic in the document: see the selection
    // protocol in NxLumenGraphic.cpp. Selecting a selected graphic or deselecting an
    // unselected one does nothing.
    virtual void Select(int select, NxGraphicDocument* document);
    // Stores the graphic's look into the defaults record of its kind; the base stores nothing.
    virtual void SaveAsDefaults(NxLumenDefaults& defaults);
    // Takes the look of its kind from a copy of the defaults record; the base takes nothing.
    virtual void SetPropertiesFromDefaults(NxLumenDefaults defaults, NxGraphicDocument* document);
    // With drawFrame a one-pixel frame in the selection colour around the rectangle, then the
    // grab squares.
    virtual void DrawSelection(NxPainter& painter, float zoom, int originX, int originY, int drawFrame);

    // A new copy of the most derived class, owned by the caller.
    virtual std::unique_ptr<NxLumenGraphic> Clone() const;
    // The kind's own assignment from an edited graphic of the same kind (how the strategy
    // database and a selection list write a graphic back): 1 when it was copied, 0 when the
    // edited graphic is of another kind (then nothing is copied). The base copies nothing.
    virtual int AssignFrom(const NxLumenGraphic& edited);
    // True when the graphic belongs to a category of the select-by-kind command: 0 every
    // graphic, 1 action blocks, 2 script blocks, 3 condition blocks, 4 continue blocks, 5 Sync
    // blocks, 6 texts, 7 connections, 8-12 connections leaving an exit of kind 1, 4, 2, 3, 5.
    // The base answers for 0 only.
    virtual int MatchesKindSelector(int selector) const;
    // True when the graphic is a connection leading to the block with the id; the base answers 0.
    virtual int IsConnectionTo(int blockId) const;

    // ---- Plain operations ----

    int IsSelected() const { return m_bSelected; }
    // Selects the graphic when both its top-left and bottom-right corners lie in the band
    // (right and bottom edges of the band outside).
    void SelectIfInside(const NxRect& band, NxGraphicDocument* document);
    const HandleList& GetSelectionHandles() const { return m_SelectionHandles; }

protected:
    // Sets the new rectangle of a block whose size or place changes by a command: repaints the
    // old area, reroutes the block's connections when this is the document's own working copy,
    // sets the rectangle and repaints the new area.
    void MoveToRect(const NxRect& rect, NxGraphicDocument* document);
    // True when the document's selection holds this very object (not just one with its id).
    bool IsWorkingCopyIn(NxGraphicDocument* document) const;

    int32_t m_bSelected = 0;
    HandleList m_SelectionHandles;
};
