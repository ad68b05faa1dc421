#pragma once
// One point of a connection's polyline, in logical chart units.
//
// Stored form (schema 2): x and y as two 32-bit values.

#include "platform/archive/NxObject.h"
#include "platform/gdi/NxGdiTypes.h"

#include <memory>

class NxConnectionVertex : public NxObject {
    NX_DECLARE_SERIAL(NxConnectionVertex)
public:
    NxConnectionVertex() = default;
    explicit NxConnectionVertex(NxPoint point) : m_ptCoord(point) {}
    NxConnectionVertex(const NxConnectionVertex& other) = default;
    NxConnectionVertex& operator=(const NxConnectionVertex& other) = default;
    ~NxConnectionVertex() override;

    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxConnectionVertex> Clone() const { return std::make_unique<NxConnectionVertex>(*this); }

    NxPoint GetPoint() const { return m_ptCoord; }
    void SetPoint(NxPoint point) { m_ptCoord = point; }

private:
    NxPoint m_ptCoord;
};
