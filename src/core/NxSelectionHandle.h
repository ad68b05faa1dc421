#pragma once
// One grab square around a selected graphic: a 10 x 10 logical square centred on its anchor,
// numbered by its id (1 top left, 2 top right, 3 bottom right, 4 bottom left, 5 top middle,
// 6 right middle, 7 bottom middle, 8 left middle; 0 for a connection's vertex squares). The
// view hit-tests them to start a resize. Never stored.
//
// The squares are plain values held inside their graphic: every selected graphic has eight of
// them (a connection one per vertex), and a graphic is copied whenever it moves between the
// store and the selection, so they must cost no allocation of their own.

#include "platform/gdi/NxGdiTypes.h"

#include <cstddef>
#include <vector>

class NxPainter;

class NxSelectionHandle {
public:
    static constexpr int kSize = 10;

    NxSelectionHandle() = default;
    // The square centred on the anchor, with the handle number as its id.
    NxSelectionHandle(NxPoint anchor, int number)
        : m_rect{anchor.x - kSize / 2, anchor.y - kSize / 2, anchor.x + kSize / 2, anchor.y + kSize / 2},
          m_number(number) {}

    NxRect GetRectBounding() const { return m_rect; }
    NxRect GetExtent() const { return m_rect; }
    int GetId() const { return m_number; }
    // True when the point lies in the square (right and bottom edges outside).
    int HitTest(NxPoint point) const { return m_rect.PtInRect(point) ? 1 : 0; }
    void Offset(int dx, int dy) { m_rect.OffsetRect(dx, dy); }

    // Filled with the selection colour and framed with the selection-text colour; nothing
    // when the square (grown by one pixel) is outside the clipping area.
    void Draw(NxPainter& painter, float zoom, int originX, int originY) const;

private:
    NxRect m_rect;
    int m_number = 0;
};

// The grab squares of one graphic, in the order they were added.
class NxSelectionHandleList {
public:
    size_t GetCount() const { return m_handles.size(); }
    bool IsEmpty() const { return m_handles.empty(); }
    const NxSelectionHandle* GetAt(size_t index) const { return &m_handles[index]; }
    // The first square with the number, or null.
    const NxSelectionHandle* FindById(int number) const {
        for (const NxSelectionHandle& handle : m_handles)
            if (handle.GetId() == number)
                return &handle;
        return nullptr;
    }

    void Add(NxPoint anchor, int number) { m_handles.emplace_back(anchor, number); }
    void Reserve(size_t count) { m_handles.reserve(count); }
    void DeleteAll() { m_handles.clear(); }
    void Offset(int dx, int dy) {
        for (NxSelectionHandle& handle : m_handles)
            handle.Offset(dx, dy);
    }
    // Last added first, as the graphic lists draw.
    void DrawAll(NxPainter& painter, float zoom, int originX, int originY) const {
        for (auto it = m_handles.rbegin(); it != m_handles.rend(); ++it)
            it->Draw(painter, zoom, originX, originY);
    }

private:
    std::vector<NxSelectionHandle> m_handles;
};
