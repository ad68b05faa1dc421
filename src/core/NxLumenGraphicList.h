#pragma once
// The owning list of chart graphics, in drawing order: the head is the front-most graphic
// (hit first, drawn last); new graphics go to the tail (the back). It is always built
// unsorted and remembers the graphic that its last name search found and the one that the
// last hit test found; both are forgotten whenever a graphic is added or removed and by every
// change of the drawing order.
//
// The element type is a graphic class: an NxLumenObject kind with its own Clone and Draw. The
// operations of the graphics store (hit tests, selection, moving, drawing order, write-back)
// need the selectable graphic's operations (NxLumenGraphic) and are used on lists of it.
//
// A list that keeps a hit grid (KeepHitGrid: the strategy database's lists of a chart's
// graphics) answers HitTest from it once it holds enough graphics. The grid follows the chain
// (insertions, removals and the drawing order rebuild it) and the list's own operations that
// change graphics; such a list's graphics are changed only through those operations.

#include "core/NxGraphicHitGrid.h"
#include "core/NxLumenObjectList.h"
#include "platform/gdi/NxGdiTypes.h"
#include "platform/text/NxNoCase.h"

#include <string>
#include <unordered_set>

class NxGraphicDocument;
class NxLumenDefaults;
class NxPainter;

template <class T> class NxLumenGraphicList : public NxLumenObjectList<T> {
    using ObjectList = NxLumenObjectList<T>;

public:
    NxLumenGraphicList() : ObjectList(ObjectList::unsorted) {}

    // The graphic that the last name search found, and the one the last hit test found (null
    // when none, or when a graphic was added or removed since).
    T* GetNameSearchResult() const { return m_pNameSearchResult; }
    T* GetHitResult() const { return m_pHitResult; }

    // From now on hit tests go through a grid over the graphics (see above).
    void KeepHitGrid() { m_bKeepHitGrid = true; }

    // nVersion (2), then the whole object-list part (which writes its own nVersion).
    void Serialize(NxArchive& ar) override {
        if (ar.IsStoring()) {
            NxListArchive::StoreVersion(ar, "<NxLumenGraphicList>");
            ObjectList::Serialize(ar);
            NxXmlDump::CloseObject("</NxLumenGraphicList>");
            return;
        }
        NxListArchive::SkipVersion(ar);
        ObjectList::Serialize(ar);
        RefuseRepeatedIds(ar);
    }

    // Appends at the tail (the back).
    void Add(std::unique_ptr<T> graphic) override {
        this->AddTail(std::move(graphic));
        ForgetRememberedGraphics();
    }

    // The first graphic whose name equals the name exactly (case-sensitive), walking with the
    // cursor; remembered as the name-search result. An empty list answers null and keeps the
    // remembered result.
    T* FindByName(std::string_view name) override {
        if (this->IsEmpty())
            return nullptr;
        T* found = nullptr;
        for (T* graphic = this->GetFirst(); graphic; graphic = this->GetNext()) {
            if (ObjectList::NameOf(graphic) == name) {
                found = graphic;
                break;
            }
        }
        m_pNameSearchResult = found;
        return found;
    }

    // Also forgets the remembered graphics, which would otherwise point at deleted ones.
    void DeleteAll() override {
        ObjectList::DeleteAll();
        ForgetRememberedGraphics();
    }

    std::unique_ptr<T> RemoveByName(std::string_view name) override {
        std::unique_ptr<T> graphic = ObjectList::RemoveByName(name);
        ForgetRememberedGraphics();
        return graphic;
    }
    std::unique_ptr<T> RemoveById(int id) override {
        std::unique_ptr<T> graphic = ObjectList::RemoveById(id);
        ForgetRememberedGraphics();
        return graphic;
    }
    // Unlinks the graphic at the 0-based index and hands it over without a lookup by id or name
    // (so also for graphics whose ids changed in place); std::out_of_range outside
    // 0 .. count-1.
    std::unique_ptr<T> TakeAt(size_t index) {
        std::unique_ptr<T> graphic = ObjectList::TakeAt(index);
        ForgetRememberedGraphics();
        return graphic;
    }

    // A new graphic list with a copy of every graphic, in the same order, owned by the caller.
    std::unique_ptr<NxLumenGraphicList> Clone() {
        return std::unique_ptr<NxLumenGraphicList>(static_cast<NxLumenGraphicList*>(CloneList().release()));
    }

    // Draws every graphic from the tail to the head, so the head ends up on top; the arguments
    // go unchanged to each graphic's Draw.
    void DrawAll(NxPainter& painter, float zoom, int originX, int originY, int showBlockIds) {
        if (this->IsEmpty())
            return;
        for (T* graphic = this->GetLast(); graphic; graphic = this->GetPrevious())
            graphic->Draw(painter, zoom, originX, originY, showBlockIds);
    }

    // DrawAll for a painter whose drawing shows only within the logical area: a list that keeps
    // a hit grid asks only the graphics whose reach meets the area, in the same order (each
    // graphic tests its own visibility as before, so the picture is the same).
    void DrawMeeting(const NxRect& area, NxPainter& painter, float zoom, int originX, int originY,
                     int showBlockIds) {
        if (!UsableHitGrid()) {
            DrawAll(painter, zoom, originX, originY, showBlockIds);
            return;
        }
        m_hitGrid.Meeting(area, m_drawPositions);
        for (auto at = m_drawPositions.rbegin(); at != m_drawPositions.rend(); ++at)
            this->GetAt(*at)->Draw(painter, zoom, originX, originY, showBlockIds);
    }

    // ---- The graphics store's operations ----

    // The front-most graphic whose own hit test accepts the point, remembered as the hit
    // result (null, and nothing remembered, when none does).
    T* HitTest(NxPoint point) {
        m_pHitResult = nullptr;
        if (UsableHitGrid()) {
            // The cursor is left where the walk below would leave it.
            const long long at = m_hitGrid.FirstHit(
                point, [this, point](size_t position) { return this->GetAt(position)->HitTest(point) != 0; });
            if (at < 0) {
                this->ClearCursor();
                return nullptr;
            }
            m_pHitResult = this->GetAt(static_cast<size_t>(at));
            this->SetCursor(static_cast<size_t>(at) + 1);
            return m_pHitResult;
        }
        for (T* graphic = this->GetFirst(); graphic; graphic = this->GetNext()) {
            if (graphic->HitTest(point)) {
                m_pHitResult = graphic;
                break;
            }
        }
        return m_pHitResult;
    }
    // Clicking again through stacked graphics: from the graphic after the remembered hit
    // toward the back, the first whose extent holds the point (right and bottom edges
    // outside) becomes the remembered hit. Null when nothing is remembered; at the end the
    // remembered hit is forgotten, so the next call answers null too.
    T* HitTestNext(NxPoint point) {
        if (!m_pHitResult)
            return nullptr;
        this->SetCursorTo(m_pHitResult, 0);
        m_pHitResult = nullptr;
        for (T* graphic = this->GetNext(); graphic; graphic = this->GetNext()) {
            if (graphic->GetExtent().PtInRect(point)) {
                m_pHitResult = graphic;
                break;
            }
        }
        return m_pHitResult;
    }
    // From the graphic after the remembered name-search result, the first whose name equals
    // the name without regard to case, remembered in its place; null when nothing is
    // remembered or at the end (which forgets the remembered result).
    T* FindNextByName(std::string_view name) {
        if (!m_pNameSearchResult)
            return nullptr;
        this->SetCursorTo(m_pNameSearchResult, 0);
        m_pNameSearchResult = nullptr;
        for (T* graphic = this->GetNext(); graphic; graphic = this->GetNext()) {
            if (NxEqualsNoCase(ObjectList::NameOf(graphic), name)) {
                m_pNameSearchResult = graphic;
                break;
            }
        }
        return m_pNameSearchResult;
    }
    // The union of the bounding rectangles (empty ones take no part); (0, 0, 0, 0) for an
    // empty list.
    NxRect GetBounds() const {
        NxRect bounds;
        for (size_t i = 0; i < this->GetCount(); ++i)
            bounds = NxUnionRect(bounds, this->GetAt(i)->GetRectBounding());
        return bounds;
    }
    // Moves every selected graphic, head to tail.
    void OffsetSelected(int dx, int dy) {
        m_hitGrid.Clear();
        for (T* graphic = this->GetFirst(); graphic; graphic = this->GetNext())
            if (graphic->IsSelected())
                graphic->Offset(dx, dy);
    }
    // Selects the graphics of one category (NxLumenGraphic::MatchesKindSelector) and
    // deselects all others, tail to head; selectors outside 0 to 12 change nothing.
    void SelectByKind(int selector, NxGraphicDocument* document) {
        if (selector < 0 || selector > 12)
            return;
        m_hitGrid.Clear();
        for (T* graphic = this->GetLast(); graphic; graphic = this->GetPrevious())
            graphic->Select(graphic->MatchesKindSelector(selector) ? 1 : 0, document);
    }
    // Selects every graphic whose rectangle lies in the band, tail to head.
    void SelectInRect(const NxRect& band, NxGraphicDocument* document) {
        m_hitGrid.Clear();
        for (T* graphic = this->GetLast(); graphic; graphic = this->GetPrevious())
            graphic->SelectIfInside(band, document);
    }
    // Every selected graphic, head to tail, takes the look of its kind from a copy of the
    // record; the walk goes on from the graphic whatever the operation did with the cursor.
    void ApplyDefaultsToSelected(const NxLumenDefaults& defaults, NxGraphicDocument* document) {
        m_hitGrid.Clear();
        for (T* graphic = this->GetFirst(); graphic; graphic = this->GetNext()) {
            if (!graphic->IsSelected())
                continue;
            graphic->SetPropertiesFromDefaults(defaults, document);
            this->SetCursorTo(graphic, 0);
        }
    }
    // Copies the edited graphic into the graphic with its id by the kind's own assignment; 0
    // when no graphic has the id.
    int UpdateGraphic(const T& edited) {
        // The position is asked for only while a grid is to follow (finding it may walk).
        const bool follow = m_hitGrid.IsBuilt();
        int at = -1;
        T* stored = ObjectList::FindById(edited.GetId(), follow ? &at : nullptr);
        if (!stored)
            return 0;
        stored->AssignFrom(edited);
        if (follow && (at < 0 || !m_hitGrid.Update(static_cast<size_t>(at), stored->GetReach())))
            m_hitGrid.Clear();
        return 1;
    }

    // The drawing order (head = front). Each answers 0 without change when no graphic has the
    // id, else 1, and forgets the remembered results. At the end it would leave, a graphic
    // stays where it is.
    int BringForward(int id) {
        return MoveInOrder(id, [](size_t at, size_t) { return at == 0 ? 0 : at - 1; });
    }
    int BringToFront(int id) {
        return MoveInOrder(id, [](size_t, size_t) { return size_t{0}; });
    }
    int SendBackward(int id) {
        return MoveInOrder(id, [](size_t at, size_t count) { return at + 1 < count ? at + 1 : at; });
    }
    int SendToBack(int id) {
        return MoveInOrder(id, [](size_t, size_t count) { return count - 1; });
    }

protected:
    std::unique_ptr<ObjectList> CloneList() override {
        auto copy = std::make_unique<NxLumenGraphicList>();
        for (T* graphic = this->GetFirst(); graphic; graphic = this->GetNext()) {
            if (std::unique_ptr<T> graphicCopy = NxCloneElement(*graphic))
                copy->AddTail(std::move(graphicCopy));
        }
        return copy;
    }

    // Takes the graphic with the id out and puts it back at the index that place gives (from
    // its index and the list's count).
    template <class Place> int MoveInOrder(int id, Place place) {
        int at = -1;
        if (!ObjectList::FindById(id, &at) || at < 0)
            return 0;
        const size_t count = this->GetCount();
        const size_t to = place(static_cast<size_t>(at), count);
        std::unique_ptr<T> graphic = this->TakeAt(static_cast<size_t>(at));
        this->InsertAt(to, std::move(graphic));
        this->ClearCursor();
        ForgetRememberedGraphics();
        return 1;
    }

    // Graphics are found by id, and the walks that go on "after an id" would start over at the
    // first of two equal ids without end: a stored list holding one id twice is damaged.
    void RefuseRepeatedIds(const NxArchive& ar) {
        std::unordered_set<int> seen;
        for (T* graphic = this->GetFirst(); graphic; graphic = this->GetNext())
            if (!seen.insert(graphic->GetId()).second)
                ar.Fail(NxArchiveException::badIndex, "two graphics with the id " + std::to_string(graphic->GetId()));
        this->ClearCursor();
    }

    // The grid, built again when the chain changed since; false for a list that keeps none or
    // is too short to gain from one.
    bool UsableHitGrid() {
        static constexpr size_t kGridFrom = 64;
        if (!m_bKeepHitGrid || this->GetCount() < kGridFrom)
            return false;
        if (!m_hitGrid.IsBuilt() || m_nHitGridChain != this->GetChainVersion()) {
            std::vector<NxRect> reaches;
            reaches.reserve(this->GetCount());
            for (size_t i = 0; i < this->GetCount(); ++i)
                reaches.push_back(this->GetAt(i)->GetReach());
            m_hitGrid.Build(std::move(reaches));
            m_nHitGridChain = this->GetChainVersion();
        }
        return true;
    }

    void ForgetRememberedGraphics() {
        m_pNameSearchResult = nullptr;
        m_pHitResult = nullptr;
    }

    T* m_pNameSearchResult = nullptr;
    T* m_pHitResult = nullptr;
    bool m_bKeepHitGrid = false;
    NxGraphicHitGrid m_hitGrid;
    uint64_t m_nHitGridChain = 0;
    // The positions a DrawMeeting draws (kept for its capacity).
    std::vector<uint32_t> m_drawPositions;
};
