#include "core/NxLumenGraphic.h"

NX_IMPLEMENT_DYNAMIC(NxLumenGraphic, NxLumenObject, 2)

NxLumenGraphic::~NxLumenGraphic() = default;

std::unique_ptr<NxLumenGraphic> NxLumenGraphic::Clone() const {
    return std::make_unique<NxLumenGraphic>(*this);
}
