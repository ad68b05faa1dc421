#include "core/NxNumericLiteral.h"

#include "platform/archive/NxArchive.h"

NX_IMPLEMENT_SERIAL(NxNumericLiteral, NxLumenItem, 2 | NxVersionableSchema)

NxNumericLiteral::NxNumericLiteral(int isGlobal) : NxLumenItem(isGlobal) {}

void NxNumericLiteral::Serialize(NxArchive& ar) {
    // No fields of its own, hence no element of its own in the dump.
    if (ar.IsLoading())
        ar.GetObjectSchema();
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
    NxLumenItem::Serialize(ar);
}

std::unique_ptr<NxLumenItem> NxNumericLiteral::Clone() const {
    return std::make_unique<NxNumericLiteral>(*this);
}
