/*
 * Hands out representation numbers that count upward per owning variable, with the last number
 * used stored in the owner. NumberNewRepresentation changes the two objects in memory only, while
 * the renumbering pass looks up each owner in the database and writes it back when its last number
 * has changed.
 */
#include "items/NxPublicAccessNumbering.h"

#include "database/NxDataDude.h"
#include "items/NxLumenVariable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "database/NxStrategyDocumentSeam.h"

#include <cstdint>
#include <limits>
#include <memory>

int32_t NumberNewRepresentation(NxPublicAccessRepresentation& representation, NxLumenVariable& owner) {
    const uint32_t last = owner.GetLastRepresentationNumber();
    // Numbers stay positive int32 values; an owner that has used them all gets none.
    if (last >= static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        return 0;
    // An owner whose last number is 4 gives 5 and then remembers 5. When the numbers are used up,
    // neither object is changed.
    const uint32_t next = last + 1;
    owner.SetLastRepresentationNumber(next);
    representation.m_nRepresentationNumber = static_cast<int32_t>(next);
    return representation.m_nRepresentationNumber;
}

// Also reached as SynchronizePublicAccessNumbers (after the tag database is read) and as the
// strategy database's RenumberPublicAccessRepresentations: one implementation.
int RenumberPublicAccessRepresentations(NxPublicAccessRepresentationList& representations,
                                        NxDataDude& database, NxStrategyDocumentSeam* document) {
    int numbered = 0;
    for (size_t i = 0; i < representations.GetCount(); ++i) {
        NxPublicAccessRepresentation& representation = *representations.GetAt(i);
        // The owner is fetched anew on each turn, after earlier changes were written back. Two
        // unnumbered representations of an owner at 4 therefore get 5 and 6.
        std::unique_ptr<NxLumenItem> copy;
        database.FindItemById(copy, representation.m_IdOfOwner, representation.m_OwnerTypeMask,
                              NxScopeStrategy, -1);
        auto* owner = dynamic_cast<NxLumenVariable*>(copy.get());
        if (!owner)
            continue;

        if (representation.IsNumbered()) {
            const auto number = static_cast<uint32_t>(representation.m_nRepresentationNumber);
            if (number <= owner->GetLastRepresentationNumber())
                continue;
            owner->SetLastRepresentationNumber(number);
        } else {
            if (NumberNewRepresentation(representation, *owner) == 0)
                continue;
            ++numbered;
        }
        database.UpdateItem(*owner, document, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/0,
                            /*forceFlag=*/0);
    }

    // Raising an owner's last number to match an existing representation is not counted, so that
    // alone does not mark the document.
    if (numbered > 0 && document) {
        document->SetModifiedFlag(/*modified=*/1);
        document->SetNeedsCompile(/*needsCompile=*/1);
    }
    return numbered;
}
