#pragma once
// Clone and AssignFrom of a graphic kind whose copy constructor and assignment copy every
// field: a new copy of the graphic; the edited graphic copied in when it is of the same kind.

#include "core/NxLumenGraphic.h"

#include <memory>

template <class Kind>
std::unique_ptr<NxLumenGraphic> NxCloneGraphicKind(const Kind& graphic) {
    return std::make_unique<Kind>(graphic);
}

template <class Kind>
int NxAssignGraphicKind(Kind& graphic, const NxLumenGraphic& edited) {
    const auto* same = dynamic_cast<const Kind*>(&edited);
    if (!same)
        return 0;
    graphic = *same;
    return 1;
}
