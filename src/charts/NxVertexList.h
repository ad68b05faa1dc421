#pragma once
// The points of a connection's polyline in drawing order, owned by the connection.
//
// Stored form: a 32-bit version (2, read and ignored), the element count, then each vertex as
// an archived object.

#include "charts/NxConnectionVertex.h"
#include "core/NxOwningList.h"

#include <memory>

class NxArchive;

class NxVertexList : public NxOwningList<NxConnectionVertex> {
public:
    NxVertexList() = default;
    ~NxVertexList() override;

    void Serialize(NxArchive& ar);
    // Deletes every vertex.
    void DeleteAll() { DeleteElements(); }
    // A new list with a copy of every vertex, in order.
    std::unique_ptr<NxVertexList> Clone() const;

    void AddTail(NxPoint point) { AppendOwned(std::make_unique<NxConnectionVertex>(point)); }
    // Removes and deletes the last vertex; nothing for an empty list.
    void RemoveTail();
    NxPoint PointAt(size_t index) const { return GetAt(index)->GetPoint(); }
};
