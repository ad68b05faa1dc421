// The graphics of chart and subroutine scopes: the master copies that flowchart documents
// read as copies and write back.

#include "database/NxDataDude.h"

#include "core/CursorService.h"
#include "core/NxLumenDefaults.h"

#include <string_view>

// Gives access to the graphic lists of a scope through one gate: WithGraphics takes the lock,
// finds the list and runs a small function on it. Callers get clones, so changing one leaves the
// list untouched until it goes back through UpdateGraphic or AddGraphic. The next and previous
// calls move a cursor that the list itself keeps, so all walkers of a scope share it and the lock
// does not protect it between calls. A result of 0 covers a strategy or missing scope, while 1
// often says only that the list was there, even if the graphic is null.
template <class Use> int NxDataDude::WithGraphics(int kind, int scopeId, Use use) {
    // Taken before the lookup and held until the return, so the list pointer and the graphics in
    // it are used under the same lock that found them.
    auto lock = Lock();
    GraphicList* graphics = kind == NxScopeStrategy ? nullptr : GetScopeGraphics(kind, scopeId);
    if (!graphics)
        return 0;
    // Runs at once, before the return, which is why the functions passed in may capture their
    // caller's locals and parameters by reference.
    return use(*graphics);
}

namespace {

// A copy of the graphic, or null.
NxDataDude::GraphicCopy CopyOf(const NxLumenGraphic* graphic) {
    return graphic ? graphic->Clone() : nullptr;
}

} // namespace

// The list belongs to the caller. KeepHitGrid is called while it is still empty, so a scope list
// created by another route would miss that setting.
std::unique_ptr<NxDataDude::GraphicList> NxDataDude::NewScopeGraphics() {
    auto graphics = std::make_unique<GraphicList>();
    graphics->KeepHitGrid();
    return graphics;
}

int NxDataDude::AddGraphic(const NxLumenGraphic& graphic, int kind, int scopeId) {
    return WithGraphics(kind, scopeId, [&graphic](GraphicList& graphics) {
        GraphicCopy copy = graphic.Clone();
        // A failed clone leaves the list as it was and gives 0, the same answer as a missing
        // scope.
        if (!copy)
            return 0;
        graphics.Add(std::move(copy));
        return 1;
    });
}

// Unlike most lookups here, an unknown id gives 0: the inner 1 is dropped and the result comes
// from the graphic alone.
int NxDataDude::FindGraphicById(GraphicCopy& graphic, int id, int kind, int scopeId) {
    graphic.reset();
    WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        graphic = CopyOf(graphics.FindById(id));
        return 1;
    });
    return graphic ? 1 : 0;
}

// An empty list gives 0 here, as does GetLastGraphic.
int NxDataDude::GetFirstGraphic(GraphicCopy& graphic, int kind, int scopeId) {
    graphic.reset();
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        graphic = CopyOf(graphics.GetFirst());
        return graphic ? 1 : 0;
    });
}

// At the end of the list the result is still 1 with a null graphic, so a loop must test the
// graphic; testing the result alone would not stop it.
int NxDataDude::GetNextGraphic(GraphicCopy& graphic, int kind, int scopeId) {
    graphic.reset();
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        graphic = CopyOf(graphics.GetNext());
        return 1;
    });
}

// Moves the shared cursor past everything that is not a script block. With two other graphics
// ahead of a script block, one call takes three steps and returns the third; if none is left, the
// graphic is null and the result 1.
int NxDataDude::GetNextScriptBlock(GraphicCopy& graphic, int kind, int scopeId) {
    graphic.reset();
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        // Exactly the script block class: its name, since the database sits below the charts.
        for (const NxLumenGraphic* next = graphics.GetNext(); next; next = graphics.GetNext())
            if (std::string_view(next->GetRuntimeClass()->m_lpszClassName) == "NxScriptBlock") {
                graphic = next->Clone();
                break;
            }
        return 1;
    });
}

int NxDataDude::GetGraphicAfter(GraphicCopy& graphic, int id, int kind, int scopeId) {
    graphic.reset();
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        // Placing the cursor and stepping happen under one lock, so no other caller can move it in
        // between. The cursor stays moved, which also shifts any walk in progress on this scope.
        graphics.SetCursorToId(id, 0);
        graphic = CopyOf(graphics.GetNext());
        return 1;
    });
}

int NxDataDude::GetGraphicBefore(GraphicCopy& graphic, int id, int kind, int scopeId) {
    graphic.reset();
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        graphics.SetCursorToId(id, 1);
        graphic = CopyOf(graphics.GetPrevious());
        return 1;
    });
}

int NxDataDude::GetPreviousGraphic(GraphicCopy& graphic, int kind, int scopeId) {
    graphic.reset();
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        graphic = CopyOf(graphics.GetPrevious());
        return 1;
    });
}

int NxDataDude::GetLastGraphic(GraphicCopy& graphic, int kind, int scopeId) {
    graphic.reset();
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        graphic = CopyOf(graphics.GetLast());
        return graphic ? 1 : 0;
    });
}

int NxDataDude::GetGraphicCount(int& count, int kind, int scopeId) {
    // Cleared first so that a missing scope reads as zero graphics. The result tells the cases
    // apart: an empty list gives count 0 and result 1, a missing one count 0 and result 0.
    count = 0;
    return WithGraphics(kind, scopeId, [&count](GraphicList& graphics) {
        count = static_cast<int>(graphics.GetCount());
        return 1;
    });
}

// Does not separate an empty list from a missing one; both give 0.
int NxDataDude::HasGraphics(int kind, int scopeId) {
    return WithGraphics(kind, scopeId, [](GraphicList& graphics) { return graphics.IsEmpty() ? 0 : 1; });
}

int NxDataDude::HasConnectionTo(int blockId, int kind, int scopeId) {
    return WithGraphics(kind, scopeId, [blockId](GraphicList& graphics) {
        // Goes by index instead of GetFirst and GetNext, and stops at the first match.
        for (size_t i = 0; i < graphics.GetCount(); ++i)
            if (graphics.GetAt(i)->IsConnectionTo(blockId))
                return 1;
        return 0;
    });
}

int NxDataDude::UpdateGraphic(const NxLumenGraphic& edited, int kind, int scopeId) {
    return WithGraphics(kind, scopeId,
                        [&edited](GraphicList& graphics) { return graphics.UpdateGraphic(edited); });
}

// Ownership of what the list gives up passes to the caller, without a clone. The result is 1
// whether or not the id was found, so look at the graphic.
int NxDataDude::RemoveGraphic(GraphicCopy& removed, int id, int kind, int scopeId) {
    removed.reset();
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        removed = graphics.RemoveById(id);
        return 1;
    });
}

// A point that hits nothing gives a null graphic with result 1.
int NxDataDude::HitTestGraphic(GraphicCopy& graphic, int x, int y, int kind, int scopeId) {
    graphic.reset();
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        graphic = CopyOf(graphics.HitTest({x, y}));
        return 1;
    });
}

int NxDataDude::HitTestNextGraphic(GraphicCopy& graphic, int x, int y, int kind, int scopeId) {
    graphic.reset();
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        graphic = CopyOf(graphics.HitTestNext({x, y}));
        return 1;
    });
}

int NxDataDude::FindGraphicByName(GraphicCopy& graphic, const NxLumenString& name, int kind, int scopeId) {
    graphic.reset();
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        graphic = CopyOf(graphics.FindByName(name));
        return 1;
    });
}

int NxDataDude::FindNextGraphicByName(GraphicCopy& graphic, const NxLumenString& name, int kind,
                                      int scopeId) {
    graphic.reset();
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        graphic = CopyOf(graphics.FindNextByName(name));
        return 1;
    });
}

int NxDataDude::GetGraphicsBounds(NxRect& bounds, int kind, int scopeId) {
    bounds = NxRect{};
    WithGraphics(kind, scopeId, [&bounds](GraphicList& graphics) {
        bounds = graphics.GetBounds();
        return 1;
    });
    // The callers ask only for scopes that exist; a missing one answers the empty rectangle.
    return 1;
}

int NxDataDude::DrawGraphics(NxPainter& painter, int kind, int scopeId, float zoom, int originX, int originY,
                             int showBlockIds, const NxRect* area) {
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        // A null area means the whole scope is drawn. The master graphics are drawn directly, with
        // the lock held until painting ends.
        if (area)
            graphics.DrawMeeting(*area, painter, zoom, originX, originY, showBlockIds);
        else
            graphics.DrawAll(painter, zoom, originX, originY, showBlockIds);
        return 1;
    });
}

// Works on the selection held in the list, so selecting a clone has no effect here. The result is
// 1 even when nothing is selected.
int NxDataDude::OffsetSelectedGraphics(int dx, int dy, int kind, int scopeId) {
    return WithGraphics(kind, scopeId, [dx, dy](GraphicList& graphics) {
        graphics.OffsetSelected(dx, dy);
        return 1;
    });
}

int NxDataDude::SelectGraphicsByKind(int selector, NxGraphicDocument* document, int kind, int scopeId) {
    // Built before WithGraphics, so it also spans the wait for the lock, and it lasts until the
    // function returns.
    const NxWaitCursor wait;
    // Two different kinds meet here: this one picks the scope, while the selector picks the
    // graphics within it.
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        graphics.SelectByKind(selector, document);
        return 1;
    });
}

int NxDataDude::SelectGraphicsInRect(int left, int top, int right, int bottom, NxGraphicDocument* document,
                                     int kind, int scopeId) {
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        graphics.SelectInRect({left, top, right, bottom}, document);
        return 1;
    });
}

int NxDataDude::ApplyDefaultsToSelected(const NxLumenDefaults& defaults, NxGraphicDocument* document,
                                        int kind, int scopeId) {
    return WithGraphics(kind, scopeId, [&](GraphicList& graphics) {
        graphics.ApplyDefaultsToSelected(defaults, document);
        return 1;
    });
}

// This and the three calls below pass on the list's own result instead of a fixed 1, so a 0 need
// not mean that the scope is missing.
int NxDataDude::BringGraphicForward(int id, int kind, int scopeId) {
    return WithGraphics(kind, scopeId, [id](GraphicList& graphics) { return graphics.BringForward(id); });
}

int NxDataDude::BringGraphicToFront(int id, int kind, int scopeId) {
    return WithGraphics(kind, scopeId, [id](GraphicList& graphics) { return graphics.BringToFront(id); });
}

int NxDataDude::SendGraphicBackward(int id, int kind, int scopeId) {
    return WithGraphics(kind, scopeId, [id](GraphicList& graphics) { return graphics.SendBackward(id); });
}

int NxDataDude::SendGraphicToBack(int id, int kind, int scopeId) {
    return WithGraphics(kind, scopeId, [id](GraphicList& graphics) { return graphics.SendToBack(id); });
}
