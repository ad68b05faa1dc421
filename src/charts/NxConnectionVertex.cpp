/*
 * Stores and loads one polyline point; loading also checks the coordinates, while storing also
 * writes the point to the XML dump.
 */
#include "charts/NxConnectionVertex.h"

#include "core/NxLumenBaseGraphic.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxGdiArchive.h"

NX_IMPLEMENT_SERIAL(NxConnectionVertex, NxObject, 2)

NxConnectionVertex::~NxConnectionVertex() = default;

void NxConnectionVertex::Serialize(NxArchive& ar) {
    if (ar.IsLoading()) {
        ar >> m_ptCoord;
        // Both coordinates are checked right after the read, before the point is used.
        NxLumenBaseGraphic::CheckCoordinates(ar, {m_ptCoord.x, m_ptCoord.y});
        return;
    }
    ar << m_ptCoord;
    NxXmlDump::OpenObject("<NxConnectionVertex>");
    NxXmlDump::WriteElement(&m_ptCoord, "m_ptCoord");
    NxXmlDump::CloseObject("</NxConnectionVertex>");
}
