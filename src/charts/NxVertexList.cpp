/*
 * Stores, loads, copies and trims the vertices; each one added is handed over as a unique_ptr, so
 * the list becomes its owner.
 */
#include "charts/NxVertexList.h"

#include "core/NxListArchive.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxGdiArchive.h"

NxVertexList::~NxVertexList() {
    DeleteAll();
}

void NxVertexList::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        NxListArchive::StoreVersion(ar, "<NxVertexList>");
        NxListArchive::StoreElements(ar, Elements());
        NxXmlDump::CloseObject("</NxVertexList>");
        return;
    }
    // Loading appends behind whatever the list already holds, so start from an empty list to get
    // just the stored points.
    NxListArchive::SkipVersion(ar);
    NxListArchive::LoadElements<NxConnectionVertex>(
        ar, [this](std::unique_ptr<NxConnectionVertex> vertex) { AppendOwned(std::move(vertex)); });
}

std::unique_ptr<NxVertexList> NxVertexList::Clone() const {
    auto copy = std::make_unique<NxVertexList>();
    for (const NxConnectionVertex* vertex : Elements())
        copy->AppendOwned(vertex->Clone());
    return copy;
}

// Without the guard an empty list would have no last index to take.
void NxVertexList::RemoveTail() {
    if (!IsEmpty())
        TakeOwned(GetCount() - 1);
}
