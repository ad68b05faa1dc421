#pragma once
// One grab square around a selected graphic: a 10 x 10 logical square centred on its anchor,
// numbered by its id (1 top left, 2 top right, 3 bottom right, 4 bottom left, 5 top middle,
// 6 right middle, 7 bottom middle, 8 left middle; 0 for a connection's vertex squares). The
// view hit-tests them to start a resize. Never stored.

#include "core/NxLumenBaseGraphic.h"

#include <memory>

class NxSelectionHandle : public NxLumenBaseGraphic {
    NX_DECLARE_SERIAL(NxSelectionHandle)
public:
    static constexpr int kSize = 10;

    NxSelectionHandle() = default;
    // The square centred on the anchor, with the handle number as its id.
    NxSelectionHandle(NxPoint anchor, int number);
    NxSelectionHandle(const NxSelectionHandle& other) = default;
    ~NxSelectionHandle() override;

    // Filled with the selection colour and framed with the selection-text colour; nothing
    // when the square (grown by one pixel) is outside the clipping area.
    void Draw(NxPainter& painter, float zoom, int originX, int originY, int showBlockIds) override;

    std::unique_ptr<NxSelectionHandle> Clone() const { return std::make_unique<NxSelectionHandle>(*this); }
};
